#!/bin/sh
# The committed list of what the voice says must be what the decks say now: a deck line changed
# without the list is a change no speaker of the language has seen. The list names the engine's
# version it was made with; another version may say a word otherwise (espeak-ng 1.52 does for two
# of them), which is no change to the decks, so the list is compared only with that version.
#   voice-phonemes-current.sh <voicegen> <source dir> <espeak-ng>
set -eu
voicegen=$1 source=$2 espeak=$3
list=$source/assets/voice-phonemes.txt
made=$(sed -n 's/^# Made with espeak-ng \(.*\)$/\1/p' "$list")
here=$("$espeak" --version | sed -n 's/.*text-to-speech: *\([^ ]*\).*/\1/p')
if [ -n "$made" ] && [ "$made" != "$here" ]; then
    echo "skipped: assets/voice-phonemes.txt was made with espeak-ng $made, this is $here"
    exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$voicegen" phonemes "$source/assets/catalogue.txt" "$source/assets/decks" "$tmp/now.txt" "$espeak"
if ! cmp -s "$list" "$tmp/now.txt"; then
    echo "assets/voice-phonemes.txt is stale; bring it up to date with"
    echo "  cmake --build --preset ci --target voice_phonemes"
    diff "$list" "$tmp/now.txt" || true
    exit 1
fi
