#!/usr/bin/env bash
# Makes the local ad server's creatives (icons, banners, short MP4s and catalogue.json) with
# the content generator. The output is byte-identical on every run; commit it.
# Usage: tools/content_gen/make_creatives.sh [FOLDER]   (default: tools/zubo_server/creatives)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$(realpath -m "${1:-$root/tools/zubo_server/creatives}")
work=$root/build/content-work
build=$root/build/content-gen

packages=(build-essential cmake ninja-build pkg-config nlohmann-json3-dev libcairo2-dev librsvg2-dev libpng-dev
  fonts-comic-neue ffmpeg pngquant)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIBLO_CONTENT_GEN=ON >/dev/null
cmake --build "$build" --target kiblo-content-gen

rm -rf "$out" "$work/creatives"
"$build/tools/content_gen/kiblo-content-gen" --creatives "$out" --work "$work"

# 2 s at 15 frames per second, small and plain H.264 so every player opens it.
for frames in "$work"/creatives/*/; do
  slug=$(basename "$frames")
  ffmpeg -nostdin -loglevel error -y -framerate 15 -i "$frames/frame%03d.png" \
    -c:v libx264 -preset slow -crf 30 -pix_fmt yuv420p -threads 1 -x264-params threads=1:lookahead-threads=1 \
    -movflags +faststart -map_metadata -1 -fflags +bitexact -flags:v +bitexact "$out/${slug}_video.mp4"
done

find "$out" -name '*.png' -print0 | sort -z | xargs -0 -n 16 \
  pngquant --quality 80-98 --speed 1 --strip --skip-if-larger --force --ext .png || true
du -sh "$out"
