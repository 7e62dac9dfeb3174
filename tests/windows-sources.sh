#!/bin/sh
# Every source a Windows build compiles, read by MinGW-w64's compiler with the project's warnings
# as errors: the code behind Q_OS_WIN and _WIN32 (the registry store, the decoder's DLL, the
# voice tool's process start) is compiled by no build on this machine otherwise. There is no Qt for
# Windows here, so this machine's Qt headers stand in for it; the C and C++ libraries, and
# <windows.h>, are MinGW's own. A check of the sources, not a Windows build: nothing is linked.
#
# Usage: windows-sources.sh SOURCE_DIR GENERATED_INCLUDE_DIR QT_INCLUDE_DIR OPUSFILE_INCLUDE_DIR
# Exit status 77 without the compiler.
set -u
source_dir=$1 generated=$2 qt=$3 opusfile=$4
compiler=x86_64-w64-mingw32-g++-posix
if ! command -v "$compiler" >/dev/null 2>&1; then
    echo "SKIP: $compiler is missing (scripts/test installs it)"
    exit 77
fi
# Debian 13's Qt leaves out its headers' Windows parts (Debian 12's ships them).
if [ ! -f "$qt/QtGui/qwindowdefs_win.h" ]; then
    echo "SKIP: these Qt headers have no Windows parts (QtGui/qwindowdefs_win.h)"
    exit 77
fi

# The decoder's headers include <ogg/ogg.h> from the system's include folder, which must not
# come before MinGW's own: only the ogg folder is lent to the compiler.
lent=$(mktemp -d) || exit 1
trap 'rm -rf "$lent"' EXIT
ogg=$(dirname "$opusfile")/ogg
[ -d "$ogg" ] && ln -s "$ogg" "$lent/ogg"

cd "$source_dir" || exit 1
# What only other systems build: the INI file stands where Windows has the registry, and
# PulseAudio's client library where Windows has Qt Multimedia.
sources=$(find game store assets ui -name '*.cpp' ! -path store/inifile.cpp \
          ! -path ui/platform/pulseoutput.cpp | sort)
failed=0
checked=0
for file in $sources; do
    checked=$((checked + 1))
    if ! "$compiler" -std=c++20 -fsyntax-only -Werror -Wall -Wextra -Wpedantic -Wshadow \
            -Wconversion -Wno-sign-conversion -DUNICODE -D_UNICODE \
            -DPAIRLINGS_APP_ID='"windows-check"' -DPAIRLINGS_VERSION='"0"' \
            -I. -I"$generated" -isystem "$qt" -isystem "$qt/QtCore" -isystem "$qt/QtGui" \
            -isystem "$qt/QtWidgets" -isystem "$qt/QtSvg" -isystem "$qt/QtMultimedia" \
            -isystem "$opusfile" -isystem "$lent" "$file"; then
        echo "FAIL: $file"
        failed=$((failed + 1))
    fi
done
echo "$checked sources checked, $failed failed"
[ "$failed" -eq 0 ] && [ "$checked" -gt 0 ]
