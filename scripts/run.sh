#!/usr/bin/env bash
# Installs what the program needs, builds only the program and starts it. Arguments are passed
# to it (scripts/run.sh /ih, scripts/run.sh --help).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" program
cd "$root"
# A first configure leaves the tests and benchmarks out, so that it needs none of their
# packages; a build folder the test command has set up keeps them (only the program is built).
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -G Ninja -DRYX_TESTS=OFF -DRYX_BENCH=OFF >/dev/null
else
  cmake -S . -B build >/dev/null
fi
cmake --build build --target gdipcalendar
exec "$root/build/app/gdipcalendar" "$@"
