#!/bin/sh
# The RYX_NO_CACHES switch as the program reads it from its environment: a snapshot of the window
# after some ticks is the same picture with every cache bypassed, and a value that is neither 1
# nor 0 is reported on standard error (the caches staying on).
# Usage: no_caches_test.sh GDIPSNAPSHOT WORK_FOLDER
set -eu
snapshot=$1
work=$2
mkdir -p "$work"
args="--time 2026-12-22T10:10:30 --advance 2500"
# shellcheck disable=SC2086 # the options are words
env -u RYX_NO_CACHES "$snapshot" $args "$work/cached.png"
# shellcheck disable=SC2086
RYX_NO_CACHES=1 "$snapshot" $args "$work/uncached.png"
cmp "$work/cached.png" "$work/uncached.png"
# shellcheck disable=SC2086
RYX_NO_CACHES=yes "$snapshot" $args "$work/odd.png" 2>"$work/odd.err"
grep -q '^RYX_NO_CACHES: "yes" is neither 1 nor 0; the caches stay on$' "$work/odd.err"
cmp "$work/cached.png" "$work/odd.png"
echo "same picture with and without the caches"
