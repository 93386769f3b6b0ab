#!/usr/bin/env bash
# The tree's one format, as .clang-format describes it, applied by Debian's clang-format-14 (what
# scripts/setup.sh tests installs), so that every machine formats alike.
#   scripts/format.sh                    reformats the C++ files that differ, in place
#   scripts/format.sh --check            changes nothing; lists the files that differ and fails
#                                        (status 1) when there is any
#   scripts/format.sh [--check] FILE...  the same for these files only
# The files are the repository's .cpp and .h files, tracked or new, less what .gitignore leaves
# out. A table whose layout says more than the format can be kept with // clang-format off/on.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

check=false
if [ "${1:-}" = "--check" ]; then
  check=true
  shift
fi
tool=clang-format-14
command -v "$tool" >/dev/null || { echo "format: $tool is not installed (scripts/setup.sh tests installs it)" >&2; exit 2; }

if (($#)); then
  files=("$@")
else
  mapfile -t files < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h')
fi

differ=()
for f in "${files[@]}"; do
  [ -f "$f" ] || { echo "format: no file $f" >&2; exit 2; }
  if ! "$tool" --style=file "$f" | cmp -s - "$f"; then
    differ+=("$f")
  fi
done

if $check; then
  if ((${#differ[@]})); then
    printf '%s\n' "${differ[@]}"
    echo "format: ${#differ[@]} of ${#files[@]} files differ from .clang-format (scripts/format.sh fixes them)" >&2
    exit 1
  fi
  exit 0
fi
for f in "${differ[@]}"; do
  "$tool" --style=file -i "$f"
  echo "formatted $f"
done
