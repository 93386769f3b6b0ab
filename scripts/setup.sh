#!/usr/bin/env bash
# Installs the Debian packages that are missing (nothing when all are there), with apt-get,
# through sudo when not run as root.
#   scripts/setup.sh program   what building and running the program needs
#   scripts/setup.sh tests     that, and what the tests, the benchmarks and the format check need
set -euo pipefail

# The compiler, the build tools, the libraries the program is built on (the Wayland backend's with
# libdecor's plugin that draws title bars where the compositor draws none; ATK and atk-bridge,
# through which screen readers see the window), and the fonts it draws its text with.
program=(build-essential cmake ninja-build pkg-config libsdl2-dev libcairo2-dev libpango1.0-dev
         libicu-dev libstb-dev libpng-dev libjpeg62-turbo-dev libgif-dev fonts-liberation fonts-lato fonts-dejavu-core
         libwayland-dev wayland-protocols libxkbcommon-dev xkb-data libdecor-0-dev libdecor-0-plugin-1-cairo
         libatk1.0-dev libatk-bridge2.0-dev)
# GoogleTest and Google Benchmark; the X server the window tests run the program under, with
# the core fonts SDL's message box asks the server for (a desktop's X server has its own); the
# tools those tests drive and inspect a real window with, and a window manager to see it through;
# the compositor the Wayland tests run the program under (nested in Xvfb) and its clipboard tools;
# the desktop-entry checker for the install test, the fixed clock of the demo window's test; the
# format checker; zenity, through which SDL shows a message box when its own fails (the signals
# must end that box too); the layering check's Python and the shell scripts' checker; xrdb, which
# sets the X resources (Xft.dpi) the scaled window's test reads; a session bus, the accessibility
# bus and registry, and the Python bindings the screen-reader test reads the window with.
tests=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xfonts-base xauth xdotool x11-utils openbox
       imagemagick xclip desktop-file-utils faketime clang-format-14 zenity python3 shellcheck weston
       wl-clipboard x11-xserver-utils dbus at-spi2-core python3-pyatspi)

case "${1:-}" in
  program) packages=("${program[@]}") ;;
  tests) packages=("${program[@]}" "${tests[@]}") ;;
  *) echo "usage: scripts/setup.sh program|tests" >&2; exit 2 ;;
esac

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
