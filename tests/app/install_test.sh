#!/usr/bin/env bash
# The install puts the program where a desktop finds it: the binary in bin/, a valid menu entry in
# share/applications/ and the icon in every size of the hicolor theme, named as the entry says.
#   install_test.sh <build folder> <output folder>
set -euo pipefail
build=$1
prefix=$2/prefix
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*"; exit 1; }
[ -x "$prefix/bin/gdipcalendar" ] || fail "no bin/gdipcalendar"
entry=$prefix/share/applications/gdipcalendar.desktop
[ -f "$entry" ] || fail "no share/applications/gdipcalendar.desktop"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "the desktop entry does not validate"
fi
grep -qx 'Exec=gdipcalendar' "$entry" || fail "the entry does not start gdipcalendar"
icon=$(sed -n 's/^Icon=//p' "$entry")
for size in 16 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  # The PNG header's width and height, big-endian at bytes 16..23.
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size}x${size} icon is ${w}x${h}"
done
"$prefix/bin/gdipcalendar" --version >/dev/null || fail "the installed program does not answer --version"
echo "ok: installed under $prefix"
