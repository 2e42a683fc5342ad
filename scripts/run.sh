#!/usr/bin/env bash
# Sets up, builds and starts the editor:
#   scripts/run.sh          the editor alone (it searches for a box on USB, serial ports and TCP)
#   scripts/run.sh --demo   first starts the simulated box on 127.0.0.1:8899, the editor's default
#                           address and port, so the editor finds a box, reads it back and takes edits
# Without a display the editor runs on a virtual display (Xvfb) and a screenshot is saved to
# build/zorbel-screenshot.png once the window is up (with --demo: once the read-back is done).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
demo=0
for arg in "$@"; do
  case "$arg" in
    --demo) demo=1 ;;
    *) echo "usage: $0 [--demo]" >&2; exit 2 ;;
  esac
done

"$root/scripts/setup.sh"
"$root/scripts/build.sh" normal
exe="$root/build/zorbel"
boxsim="$root/build/tests/boxsim/boxsim"
boxlog="$root/build/boxsim.log"
# The last request of the read-back: hidden system item 34.
readback_done="F5 C0 04 B0 1E 22"

if [[ $demo == 1 ]]; then
  "$boxsim" --tcp 8899 >"$boxlog" 2>&1 &
  boxpid=$!
  trap 'kill "$boxpid" 2>/dev/null || true' EXIT
  for _ in $(seq 1 50); do
    grep -q "^tcp 127.0.0.1:8899" "$boxlog" && break
    kill -0 "$boxpid" 2>/dev/null || { cat "$boxlog" >&2; echo "The simulated box did not start." >&2; exit 1; }
    sleep 0.1
  done
  echo "Simulated box on 127.0.0.1:8899 (its requests go to $boxlog)."
fi

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  "$exe"
  exit $?
fi

echo "No display: starting the editor on a virtual display."
shot="$root/build/zorbel-screenshot.png"
xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
  exe="$1"; shot="$2"; demo="$3"; boxlog="$4"; done_mark="$5"
  "$exe" & pid=$!
  if [[ $demo == 1 ]]; then
    for _ in $(seq 1 600); do
      grep -q "$done_mark" "$boxlog" && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    sleep 1
  else
    sleep "${ZORBEL_SCREENSHOT_DELAY:-3}"
  fi
  if kill -0 "$pid" 2>/dev/null; then
    xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > "$shot"
    kill "$pid"; wait "$pid" 2>/dev/null || true
  else
    wait "$pid"; status=$?
    xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > "$shot"
    exit "$status"
  fi
' _ "$exe" "$shot" "$demo" "$boxlog" "$readback_done"
echo "Screenshot saved to $shot"
