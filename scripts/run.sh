#!/usr/bin/env bash
# Sets up, builds and starts the editor. Without a display it runs on a virtual one (Xvfb)
# and saves a screenshot to build/zorbel-screenshot.png.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" normal
exe="$root/build/zorbel"

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$exe"
fi

echo "No display: starting the editor on a virtual display."
shot="$root/build/zorbel-screenshot.png"
xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
  "$1" & pid=$!
  sleep "${ZORBEL_SCREENSHOT_DELAY:-5}"
  if kill -0 "$pid" 2>/dev/null; then
    xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > "$2"
    kill "$pid"; wait "$pid" 2>/dev/null || true
  else
    wait "$pid"; status=$?
    xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > "$2"
    exit "$status"
  fi
' _ "$exe" "$shot"
echo "Screenshot saved to $shot"
