#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test: the normal build, then
# the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer. Tests that need a
# real display run under Xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)
"$root/scripts/setup.sh" tests

# One format for the whole tree: a file that differs fails the run before anything is built.
"$root/scripts/format.sh" --check

cmake -S . -B build -G Ninja -DRYX_TESTS=ON -DRYX_BENCH=ON >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DRYX_TESTS=ON -DRYX_SANITIZE=ON -DRYX_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp" \
  UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
