#!/usr/bin/env bash
# The Debian package on this very machine: builds it, installs it with apt, starts the installed
# game and waits for its window, then removes the package again. The removal runs whatever step
# fails, so the machine is left as it was found.
# Usage: package-roundtrip.sh BUILD_DIR APP_ID
set -euo pipefail
build=$(cd "$1" && pwd) id=$2
skip=77

[ "$(id -u)" -eq 0 ] || { echo "SKIP: installing a package needs root"; exit $skip; }
[ -n "${DISPLAY:-}" ] || { echo "SKIP: needs an X server (scripts/test starts one)"; exit $skip; }
if dpkg-query -W -f='${Status}' pairlings 2>/dev/null | grep -q 'ok installed'; then
    echo "SKIP: a pairlings package is installed here already; it is not ours to remove"
    exit $skip
fi
if [ -e /usr/bin/pairlings ]; then
    echo "SKIP: /usr/bin/pairlings exists outside any package; installing would overwrite it"
    exit $skip
fi

fail() { echo "FAIL: $*"; exit 1; }
# Another apt run on the machine holds the lock for a while; wait for it rather than fail.
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=120 -y -q "$@"; }

work=$(mktemp -d)
chmod 755 "$work" # apt reads a local package as its own unprivileged user
pid=
installed=0
cleanup() {
    local status=$?
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    if [ "$installed" -eq 1 ]; then
        echo "removing the package"
        apt_get remove --purge pairlings >/dev/null 2>&1 || dpkg --purge pairlings >/dev/null 2>&1 \
            || true
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP # a test run stopped half-way cleans up too

echo "building the package"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/pairlings_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no pairlings_*.deb"
deb=${debs[0]}
echo "built $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = pairlings ] || fail "package name $(field Package)"
[ "$(field Section)" = games ] || fail "section $(field Section)"
depends=$(field Depends)
echo "Depends: $depends"
# The libraries come from dpkg-shlibdeps, the fonts from the package's own list.
names=$(tr ',' '\n' <<<"$depends" | awk '{print $1}')
for dep in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 fonts-liberation \
           fonts-dejavu-core; do
    grep -qxF "$dep" <<<"$names" || fail "Depends lacks $dep"
done
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/pairlings ./usr/share/applications/$id.desktop \
         ./usr/share/metainfo/$id.metainfo.xml ./usr/share/icons/hicolor/48x48/apps/$id.png \
         ./usr/share/icons/hicolor/scalable/apps/$id.svg; do
    grep -q " $f\$" <<<"$contents" || fail "the package lacks $f"
done

echo "installing"
installed=1 # from here on, whatever happens, the package is removed again
apt_get install --no-install-recommends "$deb" >"$work/apt.log" 2>&1 \
    || { cat "$work/apt.log"; fail "apt-get install"; }
[ -x /usr/bin/pairlings ] || fail "/usr/bin/pairlings not installed"

echo "starting /usr/bin/pairlings on $DISPLAY"
mkdir -p "$work/home/.config"
HOME=$work/home XDG_CONFIG_HOME=$work/home/.config QT_QPA_PLATFORM=xcb \
    PULSE_SERVER=$work/no-sound-server /usr/bin/pairlings &
pid=$!
shown=
for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || fail "the installed program ended before showing its window"
    shown=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true)
    [ -n "$shown" ] && break
    sleep 0.1
done
[ -n "$shown" ] || fail "no window of the installed program within 20 s"
echo "its window is up: $shown"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=

echo "removing"
apt_get remove --purge pairlings >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get remove"; }
installed=0
[ ! -e /usr/bin/pairlings ] || fail "/usr/bin/pairlings left behind"
[ ! -e "/usr/share/applications/$id.desktop" ] || fail "the desktop entry left behind"
echo "installed, started and removed"
