#!/usr/bin/env bash
# The real program read by a screen reader: under Xvfb, inside a session bus of its own
# (dbus-run-session) with the accessibility bus switched on, screen_reader_check.py reads it
# through AT-SPI as Orca would, in English and in Russian.
#   xvfb_screen_reader_test.sh <gdipcalendar> <x11_close_window> <output folder>
# Exit 77 (skipped) when Xvfb, xdotool, dbus-run-session, the accessibility bus or pyatspi is
# missing.
set -euo pipefail
program=$1
out=$3
source "$(dirname "$0")/xvfb_common.sh"
command -v dbus-run-session >/dev/null || { echo "skipped: dbus-run-session is not installed"; exit 77; }
command -v gdbus >/dev/null || { echo "skipped: gdbus is not installed"; exit 77; }
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "skipped: at-spi2-core is not installed"; exit 77; }
/usr/bin/python3 -c "import pyatspi" 2>/dev/null || { echo "skipped: python3-pyatspi is not installed"; exit 77; }
start_xvfb 1280x900x24
export TZ=UTC
unset NO_AT_BRIDGE
for locale in en_US.UTF-8 ru_RU.UTF-8; do
  dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/screen_reader_check.py" "$program" "$locale" \
    >"$out/check-$locale.log" 2>"$out/bus-$locale.log" || { cat "$out/check-$locale.log"; tail -20 "$out/bus-$locale.log"; exit 1; }
  cat "$out/check-$locale.log"
done
echo "PASS"
