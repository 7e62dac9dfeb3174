#!/bin/sh
# The voice is spoken and compressed again, afresh in a folder of its own, and every clip must
# come out byte for byte as the build made it: a package rebuilt from the same source is the
# same package.
#   voice-reproducible.sh <voicegen> <source dir> <build's asset output> <espeak-ng> <opusenc>
set -eu
voicegen=$1 source=$2 built=$3 espeak=$4 opusenc=$5
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$voicegen" clips "$source/assets/catalogue.txt" "$source/assets/decks" "$tmp" "$espeak" "$opusenc"
count=$(find "$tmp/voice" -name '*.opus' | wc -l)
[ "$count" -gt 0 ] || { echo "no clips made"; exit 1; }
diff -r "$built/voice" "$tmp/voice" && cmp "$built/voice.qrc" "$tmp/voice.qrc"
echo "$count clips, the same bytes in both builds"
