#!/usr/bin/env bash
# Makes the game's named sounds with sox and espeak-ng, brings them to one loudness and
# encodes them as Ogg Vorbis (loudness.sh). Usage: make_sounds.sh SCRATCH CONTENT (SCRATCH holds BGM.wav).
set -euo pipefail
work=$1
out=$2/Sounds
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=loudness.sh
. "$here/loudness.sh"
mkdir -p "$work/sounds" "$out"
cd "$work/sounds"
tone() { sx -n -r $rate -c 1 "$@"; }

# Button: a short bubbly pop.
tone button.wav synth 0.12 sine 480-1300 fade q 0.003 0.12 0.08

# OpenEgg: a wooden knock with a crackle of shell.
tone knock.wav synth 0.18 sine 210-95 fade q 0.002 0.18 0.14
tone crackle.wav synth 0.09 brownnoise highpass 1500 fade q 0.001 0.09 0.07
sx -m -v 1 knock.wav -v 0.8 crackle.wav openegg.wav

# SpawnItem: a rising sparkle arpeggio.
parts=()
i=0
for note in C6 E6 G6 C7 E7; do
  tone "n$i.wav" synth 0.35 pluck "$note" fade q 0.002 0.35 0.3 pad "$(echo "$i * 0.065" | bc)"
  parts+=(-v 0.5 "n$i.wav")
  i=$((i + 1))
done
sx -m "${parts[@]}" spawn_dry.wav
sx spawn_dry.wav spawn.wav reverb 30 50 60 norm -3

# ItemToCollection: a soft whoosh sliding down into a chime.
tone swoosh.wav synth 0.5 pinknoise band 1800 1200 fade q 0.08 0.5 0.3
tone slide.wav synth 0.5 sine 1500-600 fade q 0.01 0.5 0.35
tone chime.wav synth 0.5 pluck E7 fade q 0.002 0.5 0.45 pad 0.38
sx -m -v 0.5 swoosh.wav -v 0.35 slide.wav -v 0.7 chime.wav collect.wav

# Camera: a shutter, click and clack.
tone click1.wav synth 0.025 whitenoise highpass 2500 fade q 0.001 0.025 0.02
tone click2.wav synth 0.04 whitenoise highpass 1800 fade q 0.001 0.04 0.035 pad 0.09
tone thunk.wav synth 0.06 sine 300-120 fade q 0.001 0.06 0.05 pad 0.09
sx -m click1.wav click2.wav -v 0.6 thunk.wav camera.wav

# Wow and Hooray: a cheerful voice, pitched up a little and given some room.
espeak-ng -v en-us+f3 -p 85 -s 125 -a 180 -w wow_raw.wav "Wooow!"
espeak-ng -v en-us+f3 -p 85 -s 140 -a 180 -w hooray_raw.wav "Hoo-ray!"
sx wow_raw.wav -r $rate wow.wav pitch 250 reverb 20 silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse
sx hooray_raw.wav -r $rate hooray.wav pitch 250 reverb 20 silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse

sx "$work/BGM.wav" bgm.wav

encode button.wav "$out/Button.ogg"
encode openegg.wav "$out/OpenEgg.ogg"
encode spawn.wav "$out/SpawnItem.ogg"
encode wow.wav "$out/Wow.ogg"
encode hooray.wav "$out/Hooray.ogg"
encode collect.wav "$out/ItemToCollection.ogg"
encode bgm.wav "$out/BGM.ogg"
encode camera.wav "$out/Camera.ogg"
