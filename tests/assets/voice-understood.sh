#!/bin/sh
# A speech recogniser, asked to pick one of the English deck's names, must hear the voice's clips
# as those names: each card's name, and the name at the end of each pair's clip. Debian's
# recogniser has only US English; the other decks are for their speakers to check
# (assets/voice-phonemes.txt). Skips (77) without pocketsphinx.
#   voice-understood.sh <catalogue.txt> <voice clips folder>
set -eu
catalogue=$1 clips=$2/en
model=/usr/share/pocketsphinx/model/en-us
if ! command -v pocketsphinx_continuous >/dev/null || [ ! -d "$model" ] ||
    ! command -v opusdec >/dev/null || ! command -v sox >/dev/null; then
    echo "pocketsphinx with its en-us model, opusdec and sox are needed; skipped"
    exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
names=$(awk '$1 == "kepek" { print tolower($9) }' "$catalogue")
# The closed set: the deck's names, in the recogniser's own pronunciations; "narwhal" is not in
# its dictionary.
{
    printf '#JSGF V1.0;\ngrammar names;\npublic <name> = '
    echo $names | sed 's/ / | /g'
    printf ';\n'
} >"$tmp/names.gram"
for n in $names; do
    grep -E "^$n(\([0-9]\))? " "$model/cmudict-en-us.dict" || true
done >"$tmp/names.dict"
grep -q '^narwhal ' "$tmp/names.dict" || echo 'narwhal N AA R W AH L' >>"$tmp/names.dict"
heard=0 total=0 report=""
i=0
for n in $names; do
    for kind in n p; do
        [ "$kind" = p ] && [ $i -eq 0 ] && continue
        clip=$(printf '%s/%s%02d.opus' "$clips" $kind $i)
        opusdec --quiet --rate 16000 "$clip" "$tmp/clip.wav" 2>/dev/null
        # A pair's clip ends with the name: its last second, after the letter.
        if [ $kind = p ]; then
            sox "$tmp/clip.wav" -b 16 "$tmp/said.wav" reverse trim 0 0.9 reverse
        else
            sox "$tmp/clip.wav" -b 16 "$tmp/said.wav"
        fi
        got=$(pocketsphinx_continuous -infile "$tmp/said.wav" -jsgf "$tmp/names.gram" \
            -dict "$tmp/names.dict" -logfn /dev/null 2>/dev/null | tail -n 1)
        total=$((total + 1))
        if [ "$got" = "$n" ]; then heard=$((heard + 1)); else report="$report $kind$i:$n->'$got'"; fi
    done
    i=$((i + 1))
done
echo "understood $heard of $total clips${report:+; misheard:$report}"
# Measured here: 23 of 25 names at the engine's usual pace, more at the game's slower one.
[ $((heard * 100)) -ge $((total * 85)) ]
