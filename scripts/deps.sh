#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when any is missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  nlohmann-json3-dev libtweeny-dev libstb-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libvorbis-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev libopenh264-dev
  libcurl4-openssl-dev nettle-dev libv4l-dev libcpp-httplib-dev libssl-dev zlib1g-dev libbrotli-dev
  libcairo2-dev fonts-sil-andika ffmpeg xvfb xauth
  libpng-dev libsqlite3-dev
  xdotool x11-utils curl
  clang libclang-rt-14-dev
  desktop-file-utils appstream man-db
  chromium
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
