#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need. Safe to run again: packages already
# present are left alone and the package lists are fetched only when something is missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config ccache
  zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libasound2-dev libglm-dev libstb-dev libgl-dev libegl-dev libgl1-mesa-dri
  nlohmann-json3-dev
  clang libclang-rt-14-dev clang-format-14 clang-tidy-14
  libsndfile1-dev libopenmpt-dev libfluidsynth-dev timgm6mb-soundfont
  libavcodec-dev libavformat-dev libavutil-dev libswresample-dev libespeak-ng-dev
  libimgui-dev fonts-dejavu-core
  xvfb jq
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "setup: installing ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
