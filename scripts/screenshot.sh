#!/usr/bin/env bash
# Draws the README's picture of the window: the program's own window on the in-memory screen at
# a fixed date and time (22 December 2026, 10:10:30, so that the clock shows its classic pose),
# saved as docs/window.png. Run it again after changing how anything looks.
#   scripts/screenshot.sh [build-dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
cd "$root"
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DRYX_TESTS=OFF -DRYX_BENCH=OFF >/dev/null
cmake --build "$build" --target gdipsnapshot
LC_ALL=C.UTF-8 "$build/app/gdipsnapshot" --time 2026-12-22T10:10:30 docs/window.png
echo "wrote docs/window.png"
