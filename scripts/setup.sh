#!/usr/bin/env bash
# Installs every Debian package the project needs. Idempotent; run as root (or through sudo).
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format git ccache
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # platform layer
  libsdl2-dev libfreetype-dev libfontconfig-dev libpng-dev libjpeg62-turbo-dev zlib1g-dev
  libxxhash-dev
  libvorbis-dev libmpg123-dev libavformat-dev libavcodec-dev libavutil-dev libswscale-dev
  libswresample-dev
  # fonts the logical face names map to; simplified Chinese for the GBK texts
  fonts-ipafont-gothic fonts-ipafont-mincho fonts-ipaexfont-gothic fonts-noto-cjk
  # display server for the windowed smoke tests, tools that make test media
  xvfb xauth sox vorbis-tools lame ffmpeg
  # the sample title's voices
  espeak-ng
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
