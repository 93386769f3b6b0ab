#!/usr/bin/env bash
# clang-tidy with the tree's checks (.clang-tidy, tests/.clang-tidy) over the C++ sources, as a
# build folder compiles them; fails on any finding.
#   scripts/tidy.sh [build] [file...]   the given files, or every source of the tree that the
#                                       build folder (build/ by default) compiles
# The whole tree takes about 12 CPU minutes, too long for the test command; run it before
# merging a change to C++ code, or on what the change touches:
#   scripts/tidy.sh build $(git diff --name-only main -- '*.cpp')
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
shift || true
[ -f "$build/compile_commands.json" ] || { echo "tidy: no $build/compile_commands.json (configure $build first)" >&2; exit 2; }
tidy=$(command -v run-clang-tidy-14 || command -v run-clang-tidy) || { echo "tidy: run-clang-tidy is not installed (Debian: clang-tidy-14)" >&2; exit 2; }
# clang 14's front end, which Debian's clang-tidy is, does not parse these yet (lambdas that
# capture structured bindings, aggregates initialised with parentheses: C++20 that GCC 12 has).
unparsed=(tests/app/ProgramResourcesTest.cpp tests/calendar/CalendarElementTest.cpp
          tests/elements/EditElementTest.cpp tests/toolkit/InputTest.cpp)
if (($#)); then
  files=("$@")
else
  # Every source of the tree's own folders that the build compiles (not the ones it generates).
  mapfile -t files < <(python3 - "$build/compile_commands.json" "$root" <<'LIST'
import json, os, re, sys
root = sys.argv[2]
for entry in sorted({e["file"] for e in json.load(open(sys.argv[1]))}):
    rel = os.path.relpath(entry, root)
    if re.match(r"(platform|runtime|toolkit|elements|gdip|calendar|clock|app|tests|bench)/", rel):
        print(rel)
LIST
  )
fi
patterns=()
for f in "${files[@]}"; do
  skip=0
  for u in "${unparsed[@]}"; do [ "$f" = "$u" ] && skip=1; done
  ((skip)) || patterns+=("^$(realpath "$f")\$")
done
"$tidy" -p "$build" -j "$(nproc)" -quiet "${patterns[@]}" 2>&1 | sed '/^clang-tidy[-0-9]* /d; /^[0-9]* warnings\? generated\.$/d; /^Suppressed [0-9]* warnings/d; /^Use -header-filter/d'
exit "${PIPESTATUS[0]}"
