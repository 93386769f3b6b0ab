#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test: the normal build, then
# the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer. Tests that need a
# real display run under Xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)
"$root/scripts/setup.sh" tests

# The tree's rules, before anything is built: one format for every C++ file; each folder
# includes only from the folders below it; the shell scripts pass shellcheck (.shellcheckrc);
# the commits since the rule began have a short subject and a body.
"$root/scripts/format.sh" --check
"$root/scripts/check_layers.py"
find scripts bench tests -name '*.sh' -print0 | xargs -0 shellcheck
"$root/scripts/check_commits.sh"

# Both builds make every warning an error: the tree is warning-free and stays so.
cmake -S . -B build -G Ninja -DRYX_TESTS=ON -DRYX_BENCH=ON -DRYX_WERROR=ON >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DRYX_TESTS=ON -DRYX_SANITIZE=ON -DRYX_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
  -DRYX_WERROR=ON >/dev/null
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp" \
  UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
