# What the chroot scripts share: the package mirror, a minimal Debian kept as a base, a layer over
# it for one run that is thrown away afterwards, and commands inside it. Sourced, not run; as
# root. The caller sets `trap pairlings_chroot_cleanup EXIT`.

# The mirror that serves this machine's own release, from apt's sources in either format, checked
# to serve RELEASE too.
pairlings_mirror() { # RELEASE
    local release=$1 codename mirror
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    _pairlings_sources() { local f; for f in "$@"; do [ -f "$f" ] && cat "$f"; done; true; }
    mirror=$(_pairlings_sources /etc/apt/sources.list /etc/apt/sources.list.d/*.list |
        awk -v c="$codename" '$1 == "deb" { for (i = 2; i <= NF; ++i) if ($i ~ /^[a-z]+:\/\//) { if ($(i + 1) == c) { print $i; exit } break } }')
    if [ -z "$mirror" ]; then
        mirror=$(_pairlings_sources /etc/apt/sources.list.d/*.sources |
            awk -v c="$codename" '
                /^[ \t]*$/ { if (uri && hit) { print uri; exit } uri = ""; hit = 0; next }
                /^URIs:/ { uri = $2 }
                /^Suites:/ { for (i = 2; i <= NF; ++i) if ($i == c) hit = 1 }
                END { if (uri && hit) print uri }' | head -1)
    fi
    [ -n "$mirror" ] || { echo "no apt source for $codename found in /etc/apt" >&2; return 1; }
    mirror=${mirror%/}
    if ! curl -sfI "$mirror/dists/$release/Release" >/dev/null 2>&1 &&
        ! wget -q --spider "$mirror/dists/$release/Release" 2>/dev/null; then
        echo "the mirror $mirror does not serve $release ($mirror/dists/$release/Release)" >&2
        return 1
    fi
    echo "$mirror"
}

# A command in a chroot, with an environment of its own and no more.
pairlings_in() { # ROOT COMMAND...
    local r=$1
    shift
    chroot "$r" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"
}
pairlings_apt_in() { # ROOT APT-GET-ARGUMENTS...
    local r=$1
    shift
    pairlings_in "$r" env DEBIAN_FRONTEND=noninteractive apt-get -y -q --no-install-recommends "$@"
}

# A minimal Debian (debootstrap minbase) kept in BASE, and whatever PACKAGES it is to hold; made
# afresh when BASE holds anything else (a folder of an older script), brought up to date when it
# is there.
pairlings_chroot_base() { # BASE RELEASE MIRROR [PACKAGE...]
    local base=$1 release=$2 mirror=$3
    shift 3
    local want="minbase $*"
    if [ "$(cat "$base/.pairlings-base" 2>/dev/null)" != "$want" ]; then
        echo "Debian $release from $mirror into $base ($want)"
        rm -rf "$base"
        mkdir -p "$base"
        debootstrap --variant=minbase "$release" "$base" "$mirror"
        cp /etc/resolv.conf "$base/etc/resolv.conf"
        pairlings_apt_in "$base" update
        [ $# -eq 0 ] || pairlings_apt_in "$base" install "$@"
        pairlings_apt_in "$base" clean
        echo "$want" >"$base/.pairlings-base"
    else
        cp /etc/resolv.conf "$base/etc/resolv.conf"
        pairlings_apt_in "$base" update
        pairlings_apt_in "$base" dist-upgrade
        pairlings_apt_in "$base" autoremove --purge
        pairlings_apt_in "$base" clean
    fi
}

PAIRLINGS_MOUNTED=()
pairlings_chroot_cleanup() {
    local i
    for ((i = ${#PAIRLINGS_MOUNTED[@]} - 1; i >= 0; --i)); do
        umount "${PAIRLINGS_MOUNTED[i]}" 2>/dev/null || umount -l "${PAIRLINGS_MOUNTED[i]}" \
            2>/dev/null || true
    done
    PAIRLINGS_MOUNTED=()
}

# This run's layer over BASE, in BASE.run/root (sets PAIRLINGS_ROOT), with /proc, /dev/pts,
# /dev/shm and /tmp of its own. Without overlayfs, a copy of BASE.
pairlings_chroot_layer() { # BASE
    local base=$1 run=$1.run
    local root=$run/root
    # Whatever an earlier run left mounted there (one killed before its clean-up) goes first:
    # removing the folder must never reach through a mount into this machine's own files.
    awk -v r="$run/" 'index($2, r) == 1 { print $2 }' /proc/mounts | sort -r |
        while read -r m; do umount -l "$m" || true; done
    if awk -v r="$run/" 'index($2, r) == 1 { found = 1 } END { exit !found }' /proc/mounts; then
        echo "$run still has mounts; not removing it" >&2
        return 1
    fi
    rm -rf --one-file-system "$run"
    mkdir -p "$run/upper" "$run/work" "$root"
    if mount -t overlay overlay -o "lowerdir=$base,upperdir=$run/upper,workdir=$run/work" \
        "$root" 2>/dev/null; then
        PAIRLINGS_MOUNTED+=("$root")
    else
        rmdir "$root"
        cp -a "$base" "$root"
    fi
    PAIRLINGS_ROOT=$root
    pairlings_mount_in proc proc /proc
    pairlings_mount_in devpts devpts /dev/pts newinstance,ptmxmode=0666
    pairlings_mount_in tmpfs tmpfs /dev/shm mode=1777
    pairlings_mount_in tmpfs tmpfs /tmp mode=1777
}
pairlings_mount_in() { # TYPE SOURCE TARGET [OPTIONS], in PAIRLINGS_ROOT
    mkdir -p "$PAIRLINGS_ROOT$3"
    mount -t "$1" ${4:+-o "$4"} "$2" "$PAIRLINGS_ROOT$3"
    PAIRLINGS_MOUNTED+=("$PAIRLINGS_ROOT$3")
}
pairlings_bind_in() { # HOST_PATH TARGET, in PAIRLINGS_ROOT
    mkdir -p "$PAIRLINGS_ROOT$2"
    mount --bind "$1" "$PAIRLINGS_ROOT$2"
    PAIRLINGS_MOUNTED+=("$PAIRLINGS_ROOT$2")
}
