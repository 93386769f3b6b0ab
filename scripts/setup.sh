#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only those that are missing),
# then configures and builds into the given folder (default: build).
#   scripts/setup.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
shift || true

# xfonts-base: SDL draws its message boxes with the X server's core fonts, which Xvfb lacks
# without it; the rest after xvfb is what the tests drive and inspect a real window with.
packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libcairo2-dev libpango1.0-dev
          libicu-dev libstb-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-liberation fonts-lato
          fonts-dejavu-core xvfb xfonts-base xauth xdotool x11-utils imagemagick xclip)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cd "$root"
cmake -S . -B "$build" -G Ninja "$@" >/dev/null
cmake --build "$build"
