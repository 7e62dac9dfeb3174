#!/usr/bin/env bash
# A private sound server for the tests and benchmarks, in a folder of their own, never the real
# user's: PulseAudio with a null sink, or PipeWire with wireplumber and pipewire-pulse and a null
# sink loaded through it. Every process it starts is recorded by PID in DIR/pids and stopped by it.
#
#   soundserver.sh start KIND DIR   KIND: pulse (null sink without rewinds), pulse-default (the
#                                   null sink as the default configuration loads it), pipewire
#   soundserver.sh stop DIR         stops everything started in DIR, newest first
#   soundserver.sh down DIR         stops the server only; its socket path stays the same
#   soundserver.sh up DIR           starts the same server again on the same socket
#
# Whoever starts a server owns it: should that process end without stopping it (a test killed
# by a timeout), a watcher stops it a second later.
#
# The sink is called "ci". Clients use PULSE_SERVER=unix:DIR/run/pulse/native with a client.conf
# that never spawns a server (DIR/client.conf, for PULSE_CLIENTCONFIG). Exits 2 when the server
# cannot be started here (missing programs), 1 on a failure to start.
set -uo pipefail

cmd=${1:-}
case "$cmd" in
start) kind=${2:?kind}; dir=${3:?dir} ;;
stop | down | up) dir=${2:?dir}; kind=$(cat "$dir/kind" 2>/dev/null) ;;
*) echo "usage: $0 start KIND DIR | stop DIR | down DIR | up DIR" >&2; exit 64 ;;
esac
dir=$(cd "$dir" && pwd) || exit 1
run=$dir/run
home=$dir/home

need() {
    local p
    for p in "$@"; do
        command -v "$p" >/dev/null || { echo "soundserver: $p is not installed" >&2; exit 2; }
    done
}

# Processes of the server, started in the background; their PIDs go to DIR/pids (and to
# DIR/server-pids for those that "down" stops).
launch() {
    local role=$1 log=$2
    shift 2
    env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/.config" \
        XDG_STATE_HOME="$home/.local/state" XDG_RUNTIME_DIR="$run" PIPEWIRE_RUNTIME_DIR="$run" \
        PULSE_RUNTIME_PATH="$run/pulse" PULSE_CLIENTCONFIG="$dir/client.conf" \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$run/bus" "$@" >>"$dir/$log" 2>&1 &
    echo $! >>"$dir/pids"
    [ "$role" = server ] && echo $! >>"$dir/server-pids"
    return 0
}

client() {
    env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$run" \
        PULSE_SERVER="unix:$run/pulse/native" PULSE_CLIENTCONFIG="$dir/client.conf" \
        timeout 5 "$@"
}

wait_until() {
    local i
    for i in $(seq 100); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    return 1
}

stop_pids() {
    local file=$1 pid
    [ -f "$file" ] || return 0
    # Newest first: the pulse front end before the session manager before the daemon.
    for pid in $(tac "$file"); do
        kill "$pid" 2>/dev/null
    done
    for pid in $(tac "$file"); do
        for _ in $(seq 40); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.05
        done
        kill -KILL "$pid" 2>/dev/null
    done
    if [ "$file" = "$dir/server-pids" ] && [ -f "$dir/pids" ]; then
        grep -vxF -f "$file" "$dir/pids" >"$dir/pids.new"
        mv "$dir/pids.new" "$dir/pids"
    fi
    rm -f "$file"
}

server_up() {
    case "$kind" in
    pulse | pulse-default)
        local sink="module-null-sink sink_name=ci"
        [ "$kind" = pulse ] && sink="$sink norewinds=1"
        launch server pulse.log pulseaudio --daemonize=no --system=false -n --exit-idle-time=-1 \
            --disallow-exit --log-target=stderr \
            --load="module-native-protocol-unix auth-anonymous=1 socket=$run/pulse/native" \
            --load="$sink"
        wait_until client pactl set-default-sink ci || return 1
        ;;
    pipewire)
        launch server pipewire.log pipewire
        wait_until test -S "$run/pipewire-0" || return 1
        launch server wireplumber.log wireplumber
        launch server pipewire-pulse.log pipewire-pulse
        wait_until client pactl info || return 1
        wait_until client pw-metadata -r "$run/pipewire-0" -n default 0 || true
        client pactl load-module module-null-sink sink_name=ci >/dev/null || return 1
        wait_until client pactl set-default-sink ci || return 1
        # The default is set through the session manager; wait until the server reports it.
        wait_until sh -c "env -i PATH=/usr/bin:/bin XDG_RUNTIME_DIR='$run' \
            PULSE_SERVER='unix:$run/pulse/native' PULSE_CLIENTCONFIG='$dir/client.conf' \
            pactl get-default-sink | grep -qx ci" || return 1
        ;;
    *)
        echo "soundserver: unknown kind $kind" >&2
        return 1
        ;;
    esac
}

case "$cmd" in
start)
    case "$kind" in
    pulse | pulse-default) need pulseaudio pactl parec ;;
    pipewire) need pipewire wireplumber pipewire-pulse dbus-daemon pactl parec pw-metadata ;;
    esac
    mkdir -p "$run/pulse" "$home/.config"
    chmod 700 "$run" "$run/pulse"
    echo "$kind" >"$dir/kind"
    printf 'autospawn = no\n' >"$dir/client.conf"
    if [ "$kind" = pipewire ]; then
        # A session bus of its own (wireplumber leaves without one), and a session manager kept
        # off every real device: no ALSA, camera or Bluetooth monitors.
        cat >"$dir/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$run/bus</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
        launch bus dbus.log dbus-daemon --nofork --nopidfile --config-file="$dir/bus.conf"
        wait_until test -S "$run/bus" || { stop_pids "$dir/pids"; exit 1; }
        wp=$home/.config/wireplumber
        mkdir -p "$wp/main.lua.d" "$wp/bluetooth.lua.d"
        cat >"$wp/main.lua.d/90-enable-all.lua" <<'EOF'
load_module("metadata")
default_access.enable()
device_defaults.enable()
stream_defaults.enable()
load_script("intended-roles.lua")
EOF
        : >"$wp/bluetooth.lua.d/90-enable-all.lua"
    fi
    if ! server_up; then
        echo "soundserver: $kind did not start; logs in $dir" >&2
        stop_pids "$dir/pids"
        exit 1
    fi
    owner=$PPID
    (
        while kill -0 "$owner" 2>/dev/null; do sleep 1; done
        "$0" stop "$dir"
    ) >/dev/null 2>&1 </dev/null &
    echo $! >"$dir/watcher-pid"
    ;;
stop)
    if [ -f "$dir/watcher-pid" ]; then
        watcher=$(cat "$dir/watcher-pid")
        rm -f "$dir/watcher-pid"
        [ "$watcher" = "$PPID" ] || kill "$watcher" 2>/dev/null
    fi
    stop_pids "$dir/pids"
    rm -f "$dir/server-pids"
    ;;
down) stop_pids "$dir/server-pids" ;;
up) server_up || { echo "soundserver: $kind did not start again" >&2; exit 1; } ;;
esac
exit 0
