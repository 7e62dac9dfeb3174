#!/bin/sh
# The committed list of what the voice says must be what the decks say now: a deck line changed
# without the list is a change no speaker of the language has seen.
#   voice-phonemes-current.sh <voicegen> <source dir> <espeak-ng>
set -eu
voicegen=$1 source=$2 espeak=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$voicegen" phonemes "$source/assets/catalogue.txt" "$source/assets/decks" "$tmp/now.txt" "$espeak"
if ! cmp -s "$source/assets/voice-phonemes.txt" "$tmp/now.txt"; then
    echo "assets/voice-phonemes.txt is stale; bring it up to date with"
    echo "  cmake --build --preset ci --target voice_phonemes"
    diff "$source/assets/voice-phonemes.txt" "$tmp/now.txt" || true
    exit 1
fi
