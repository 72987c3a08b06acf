#!/usr/bin/env bash
# Makes each item's spoken name ("Pretzel!") with espeak-ng in the cheers' friendly voice,
# at the loudness of every other sound, as _ItemsSO/<theme>/<item>.ogg next to its record.
# Usage: make_voices.sh SCRATCH CONTENT (the item records must be there already).
set -euo pipefail
work=$(realpath -m "$1")
content=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=loudness.sh
. "$here/loudness.sh"
mkdir -p "$work/voices"
cd "$work/voices"
find "$content/_ItemsSO" -mindepth 2 -maxdepth 2 -name '*.json' -print0 | sort -z |
  while IFS= read -r -d '' record; do
    grep -q '"type": "Item"' "$record" || continue
    name=$(basename "$record" .json)
    # Slower and a little lower than the cheers, so that the word stays clear.
    espeak-ng -v en-us+f3 -p 75 -s 130 -a 100 -w name_raw.wav "$name!"
    sx name_raw.wav -r "$rate" name.wav gain -3 pitch 200 reverb 10 silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse
    encode name.wav "${record%.json}.ogg"
  done
