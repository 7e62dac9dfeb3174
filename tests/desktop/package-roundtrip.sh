#!/usr/bin/env bash
# The Debian package on this very machine: builds it with scripts/package (which runs the
# display-free suites), holds it to lintian, installs it with apt, runs its autopkgtest
# (debian/tests: the installed game on an X server of the test's own, its version, its window and
# a turned card), then purges the package again. The purge runs whatever step fails, so the machine is left as it
# was found.
# Usage: package-roundtrip.sh SOURCE_DIR APP_ID
set -euo pipefail
source=$(cd "$1" && pwd) id=$2
skip=77

[ "$(id -u)" -eq 0 ] || { echo "SKIP: installing a package needs root"; exit $skip; }
command -v autopkgtest >/dev/null || { echo "SKIP: needs autopkgtest"; exit $skip; }
# The package is installed machine-wide: test runs from other checkouts on this machine wait
# their turn instead of finding, or removing, each other's install.
exec 9>/run/lock/pairlings-package-roundtrip.lock
flock -w 600 9 || { echo "FAIL: another package test held the lock for 10 minutes"; exit 1; }
if dpkg-query -W -f='${Status}' pairlings 2>/dev/null | grep -q 'ok installed'; then
    echo "SKIP: a pairlings package is installed here already; it is not ours to remove"
    exit $skip
fi
for f in /usr/games/pairlings /usr/bin/pairlings; do
    if [ -e "$f" ]; then
        echo "SKIP: $f exists outside any package; installing would overwrite it"
        exit $skip
    fi
done

fail() { echo "FAIL: $*"; exit 1; }
# Another apt run on the machine holds the lock for a while; wait for it rather than fail.
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=120 -y -q "$@"; }

work=$(mktemp -d)
chmod 755 "$work" # apt reads a local package as its own unprivileged user
mkdir -p "$work/home/.config"
installed=0
cleanup() {
    local status=$?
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

# The package tools and lintian keep nothing in the user's home: give them one of their own.
echo "building the package (scripts/package)"
HOME=$work/home "$source/scripts/package" >"$work/package.log" 2>&1 \
    || { tail -40 "$work/package.log"; fail "scripts/package"; }
deb=$(sed -n 's/^The package: *//p' "$work/package.log")
[ -f "$deb" ] || { tail -5 "$work/package.log"; fail "scripts/package named no package"; }
dbgsym=$(sed -n 's/^Its debug symbols: *//p' "$work/package.log")
changes=${deb%.deb}.changes
echo "built $(basename "$deb")"

echo "lintian"
HOME=$work/home "$source/scripts/lib/lintian-check" "$changes" "$source/debian/control" \
    || fail "lintian has something to say"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Section)" = games ] || fail "section $(field Section)"
depends=$(field Depends)
names=$(tr ',' '\n' <<<"$depends" | awk '{print $1}')
# Debian 13 renamed Qt's core library for its 64-bit time (libqt6core6t64).
for dep in libc6 'libstdc\+\+6' 'libqt6core6(t64)?' libqt6gui6 libqt6widgets6 fonts-liberation \
           fonts-dejavu-core; do
    grep -qxE "$dep" <<<"$names" || fail "Depends lacks $dep: $depends"
done
grep -qw qt6-wayland <<<"$(field Recommends)" || fail "Recommends lacks qt6-wayland"
contents=$(dpkg-deb -c "$deb")
for f in ./usr/games/pairlings ./usr/share/applications/$id.desktop \
         ./usr/share/metainfo/$id.metainfo.xml ./usr/share/icons/hicolor/48x48/apps/$id.png \
         ./usr/share/icons/hicolor/scalable/apps/$id.svg ./usr/share/man/man6/pairlings.6.gz \
         ./usr/share/doc/pairlings/changelog.gz ./usr/share/doc/pairlings/copyright; do
    grep -q " $f\$" <<<"$contents" || fail "the package lacks $f"
done

# The program is stripped; its symbols are in the debug package, found by the build id.
mkdir "$work/unpacked"
dpkg-deb -x "$deb" "$work/unpacked"
file -b "$work/unpacked/usr/games/pairlings" | grep -q ', stripped' || fail "the program is not stripped"
build_id=$(readelf -n "$work/unpacked/usr/games/pairlings" | sed -n 's/.*Build ID: *//p')
[ -n "$build_id" ] || fail "the program has no build id"
grep -q " ./usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug\$" <<<"$(dpkg-deb -c "$dbgsym")" \
    || fail "$(basename "$dbgsym") lacks the symbols of build id $build_id"

echo "installing"
installed=1 # from here on, whatever happens, the package is removed again
apt_get install --no-install-recommends "$deb" >"$work/apt.log" 2>&1 \
    || { cat "$work/apt.log"; fail "apt-get install"; }
[ -x /usr/games/pairlings ] || fail "/usr/games/pairlings not installed"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY /usr/games/pairlings --version)" = "pairlings $(field Version)" ] \
    || fail "the installed program's --version does not name the package's version"
man -w pairlings | grep -qx /usr/share/man/man6/pairlings.6.gz || fail "man does not find pairlings(6)"

# The package's own tests, from its debian/ alone, against the package just installed.
echo "autopkgtest"
mkdir "$work/tree"
cp -a "$source/debian" "$work/tree/"
HOME=$work/home autopkgtest -B --output-dir "$work/autopkgtest" "$deb" "$work/tree/" -- null \
    >"$work/autopkgtest.log" 2>&1 || { cat "$work/autopkgtest.log"; fail "autopkgtest"; }
grep -E '^start-and-turn +PASS' "$work/autopkgtest.log" \
    || { cat "$work/autopkgtest.log"; fail "autopkgtest: start-and-turn did not pass"; }

echo "removing"
apt_get remove --purge pairlings >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get remove"; }
installed=0
[ ! -e /usr/games/pairlings ] || fail "/usr/games/pairlings left behind"
[ ! -e "/usr/share/applications/$id.desktop" ] || fail "the desktop entry left behind"
[ ! -e /usr/share/doc/pairlings ] || fail "/usr/share/doc/pairlings left behind"
echo "built, checked, installed, tested and purged"
