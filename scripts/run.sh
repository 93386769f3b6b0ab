#!/usr/bin/env bash
# Sets up, builds and starts the program. Arguments are passed to it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" build
exec "$root/build/app/gdipcalendar" "$@"
