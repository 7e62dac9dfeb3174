#!/usr/bin/env bash
# The translations are complete and current: lupdate, run over the sources on a copy of every
# .ts file, finds no text that is new (unfinished) or gone from the program (vanished), and no
# message is left without its translation.
# Usage: translations-current.sh SOURCE-DIR LUPDATE
set -euo pipefail
src=$1 lupdate=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
shopt -s nullglob
files=("$src"/translations/pairlings_*.ts)
[ ${#files[@]} -gt 0 ] || { echo "no translations in $src/translations" >&2; exit 1; }
cp "${files[@]}" "$tmp"/
cd "$src"
status=0
for ts in "$tmp"/*.ts; do
    name=$(basename "$ts")
    # English, the source texts' language, keeps only the plural forms.
    only=()
    [ "$name" = pairlings_en.ts ] && only=(-pluralonly)
    "$lupdate" -silent -locations none "${only[@]}" -I . ui store game -ts "$ts"
    if grep -n -B3 -E 'type="(unfinished|vanished|obsolete)"|<translation></translation>|<translation/>' "$ts"; then
        echo "$name: the messages above are unfinished, vanished or empty;" \
             "run: cmake --build --preset ci --target update_translations, then translate" >&2
        status=1
    fi
done
exit $status
