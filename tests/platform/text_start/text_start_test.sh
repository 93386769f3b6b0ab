#!/usr/bin/env bash
# Fonts made ready on a thread beside other work measure and draw as fonts made where they are
# first used: text_start_check prints the same both ways.
#   text_start_test.sh <text_start_check> <output folder>
set -euo pipefail
check=$1
out=$2
mkdir -p "$out"
"$check" >"$out/plain.txt"
"$check" beside >"$out/beside.txt"
[ "$(wc -l <"$out/plain.txt")" -eq 14 ] || { echo "FAIL: the check printed: $(cat "$out/plain.txt")"; exit 1; }
if ! diff -u "$out/plain.txt" "$out/beside.txt"; then
  echo "FAIL: fonts made ready beside differ from fonts made where first used"
  exit 1
fi
