#!/usr/bin/env bash
# Makes content/ from scratch: installs the generator's tools, builds and runs it, makes
# the sounds, the items' spoken names and the intro video, shrinks the pictures and checks the result.
# Usage: tools/content_gen/run.sh [CONTENT_DIR]   (default: the repository's content/)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
content=$(realpath -m "${1:-$root/content}")
work=$root/build/content-work
build=$root/build/content-gen
here=$root/tools/content_gen

packages=(build-essential cmake ninja-build pkg-config nlohmann-json3-dev libcairo2-dev librsvg2-dev libpng-dev
  fonts-comic-neue sox espeak-ng ffmpeg pngquant bc)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Twemoji's SVG sources, pinned so that every run draws the same pictures.
twemoji=$work/npm/node_modules/@twemoji/svg
if [ ! -f "$twemoji/1f355.svg" ]; then
  mkdir -p "$work/npm"
  npm install --prefix "$work/npm" --no-audit --no-fund --no-save @twemoji/svg@15.0.0
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIBLO_CONTENT_GEN=ON >/dev/null
cmake --build "$build" --target kiblo-content-gen kiblo-content

# Everything but the hand-written documents is made anew.
mkdir -p "$content"
find "$content" -mindepth 1 -maxdepth 1 ! -name FORMAT.md ! -name LICENSES.md -exec rm -rf {} +
rm -rf "$work/video" "$work/sounds" "$work/voices" "$work/preview"
"$build/tools/content_gen/kiblo-content-gen" --out "$content" --twemoji "$twemoji" --work "$work"

"$here/make_sounds.sh" "$work" "$content"
"$here/make_voices.sh" "$work" "$content"

# Constrained Baseline (no B-pictures, one reference picture): the game decodes it with
# OpenH264 instead of FFmpeg, a fraction of the memory; crf 23 keeps the picture as close to
# the frames as the High profile at 24 did.
mkdir -p "$content/Intro"
ffmpeg -nostdin -loglevel error -y -framerate 25 -i "$work/video/frame%03d.png" \
  -c:v libx264 -profile:v baseline -preset slow -refs 1 -crf 23 -pix_fmt yuv420p -threads 1 -x264-params threads=1:lookahead-threads=1 \
  -movflags +faststart -map_metadata -1 -fflags +bitexact -flags:v +bitexact "$content/Intro/Intro.mp4"

# Palette pictures are a third of the size and look the same; pngquant is deterministic.
find "$content" -name '*.png' -print0 | sort -z | xargs -0 -P "$(nproc)" -n 16 \
  pngquant --quality 80-98 --speed 1 --strip --skip-if-larger --force --ext .png || true

"$build/tools/content_check/kiblo-content" check "$content"

# The local ad server's creatives, made with the same generator.
"$here/make_creatives.sh"
du -sh "$content"
