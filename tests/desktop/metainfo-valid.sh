#!/usr/bin/env bash
# The software-centre listing as Debian's two AppStream checkers read it. appstreamcli, every
# hint shown (pedantic), must have nothing to say; appstream-util, the older checker whose limits
# (a caption of at most 50 characters, for one) some software centres still apply, must pass it.
# Usage: metainfo-valid.sh appstreamcli|appstream-util METAINFO_FILE
set -euo pipefail
checker=$1 file=$2

case $checker in
appstreamcli)
    status=0
    output=$(appstreamcli validate --pedantic --no-net "$file" 2>&1) || status=$?
    printf '%s\n' "$output"
    # <developer> came with AppStream 1.0, which deprecates the <developer_name> before it;
    # the 0.16 of Debian 12 notes the tag it does not know yet. That note, there, is the only
    # one let pass.
    version=$(appstreamcli --version | sed -n 's/^AppStream version: *//p')
    allowed='^$'
    if dpkg --compare-versions "${version:-0}" lt 1.0; then
        allowed='^I: [^ ]*: unknown-tag developer$'
    fi
    hints=$(grep -E '^[EWIP]: ' <<<"$output" | grep -Ev "$allowed" || true)
    [ "$status" -eq 0 ] || { echo "FAIL: appstreamcli $version exits $status"; exit 1; }
    [ -z "$hints" ] || { echo "FAIL: appstreamcli $version has hints"; exit 1; }
    ;;
appstream-util)
    # Not a build need: the package build goes without it.
    command -v appstream-util >/dev/null ||
        { echo "SKIP: appstream-util is not installed (package appstream-util)"; exit 77; }
    # It judges a file by its name, which must end in .metainfo.xml.
    appstream-util validate --nonet "$file"
    ;;
*)
    echo "unknown checker $checker" >&2
    exit 2
    ;;
esac
