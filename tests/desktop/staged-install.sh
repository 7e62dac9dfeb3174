#!/usr/bin/env bash
# Installs the build into a throw-away root, as a package build does, and checks that every file
# the desktop needs is there, in the form the desktop expects.
# Usage: staged-install.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1 id=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
share=$root/usr/share
failed=0
fail() { echo "FAIL: $*"; failed=1; }

[ -x "$root/usr/games/pairlings" ] || fail "usr/games/pairlings missing or not executable"
for f in applications/$id.desktop metainfo/$id.metainfo.xml icons/hicolor/scalable/apps/$id.svg \
         doc/pairlings/copyright man/man6/pairlings.6; do
    [ -s "$share/$f" ] || fail "usr/share/$f missing or empty"
done
# A theme picks an icon by the folder it lies in, so each picture must be the size its folder says.
for size in 16 32 48 64 128 256 512; do
    png=$share/icons/hicolor/${size}x${size}/apps/$id.png
    if [ ! -s "$png" ]; then
        fail "icon ${size}x${size} missing"
        continue
    fi
    file -b "$png" | grep -q "^PNG image data, $size x $size," \
        || fail "icon ${size}x${size} is $(file -b "$png")"
done
grep -q '<svg' "$share/icons/hicolor/scalable/apps/$id.svg" || fail "scalable icon is not SVG"

# The installed entry names a program and an icon that the install holds.
entry=$share/applications/$id.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ -x "$root/usr/games/${exec_line%% *}" ] || fail "Exec=$exec_line is not an installed program"
[ "$(sed -n 's/^Icon=//p' "$entry")" = "$id" ] || fail "Icon= is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$share/metainfo/$id.metainfo.xml" \
    || fail "the metainfo does not launch $id.desktop"

# What a software centre reads: the listing together with its entry and icons.
appstreamcli validate-tree --no-net "$root/usr" || fail "appstreamcli validate-tree"

[ "$failed" -eq 0 ] && echo "staged install complete: $(find "$root" -type f | wc -l) files"
exit "$failed"
