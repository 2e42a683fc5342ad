#!/usr/bin/env bash
# Sets up, builds and starts the editor:
#   scripts/run.sh          the editor alone (it searches for a box on USB, serial ports and TCP)
#   scripts/run.sh --demo   first starts the simulated box on 127.0.0.1:8899, the editor's default
#                           address and port, holding what a new box holds, so the editor finds a
#                           box, reads it back and takes edits
# Only what it starts is built (the editor, and the simulated box for --demo); scripts/test.sh
# builds the tests and benchmarks. Once the editor's window is up the script prints how long that
# took from the command.
# Without a display the editor runs on a virtual display (Xvfb) and a screenshot is saved to
# build/zorbel-screenshot.png once the window is up (with --demo: once the read-back is done).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Set when the script runs itself again on a virtual display: the time it was first started.
started="${ZORBEL_RUN_STARTED:-$(date +%s%N)}"
usage() {
  cat <<'EOF'
usage: scripts/run.sh [--demo | --help]

Installs the packages that are missing (scripts/setup.sh), builds the editor in build/ (only what
it starts: scripts/test.sh builds the tests) and starts it. The editor searches for the box on USB,
the serial ports and TCP; once its window is up, the script says how long that took from the
command.
  --demo   first starts the simulated box on 127.0.0.1:8899, the editor's default address and
           port, holding what a new box holds: the editor finds it, reads it back and takes edits
           (the box's requests go to build/boxsim.log)
  --help   prints this and exits
Without a display the editor runs on a virtual display (Xvfb), and a screenshot is saved to
build/zorbel-screenshot.png once the window is up (with --demo: once the read-back is done).
EOF
}
demo=0
for arg in "$@"; do
  case "$arg" in
    --demo) demo=1 ;;
    --help | -h) usage; exit 0 ;;
    *) echo "scripts/run.sh: unknown argument: $arg" >&2; usage >&2; exit 2 ;;
  esac
done

say() { echo "run: $*"; }

exe="$root/build/zorbel"
boxsim="$root/build/tests/boxsim/boxsim"
boxlog="$root/build/boxsim.log"
shot="$root/build/zorbel-screenshot.png"
# The last request of the read-back: hidden system item 34.
readback_done="F5 C0 04 B0 1E 22"

if [[ -z "${ZORBEL_RUN_STARTED:-}" ]]; then
  say "checking that the packages the editor needs are installed"
  "$root/scripts/setup.sh"
  targets=(zorbel)
  ((demo)) && targets+=(boxsim)
  say "building ${targets[*]} in build/ (a first build takes a few minutes; scripts/test.sh builds the tests)"
  "$root/scripts/build.sh" normal "${targets[@]}"
  if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    say "no display: starting the editor on a virtual display"
    ZORBEL_RUN_STARTED="$started" exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
  fi
fi
virtual="${ZORBEL_RUN_STARTED:+1}"

if ((demo)); then
  say "starting the simulated box"
  "$boxsim" --tcp 8899 --demo >"$boxlog" 2>&1 &
  boxpid=$!
  trap 'kill "$boxpid" 2>/dev/null || true' EXIT
  for _ in $(seq 1 50); do
    grep -q "^tcp 127.0.0.1:8899" "$boxlog" && break
    kill -0 "$boxpid" 2>/dev/null || { cat "$boxlog" >&2; echo "The simulated box did not start." >&2; exit 1; }
    sleep 0.1
  done
  say "simulated box on 127.0.0.1:8899 (its requests go to $boxlog)"
fi

# Says, once the editor's first window is up on the X display, how long that took from the command.
# The editor's process id arrives in the file $1.
report_window() {
  local pid=""
  [[ -n "${DISPLAY:-}" ]] && command -v xdotool >/dev/null || return 0
  for _ in $(seq 1 6000); do
    [[ -n "$pid" ]] || pid="$(cat "$1" 2>/dev/null)"
    if [[ -n "$pid" ]]; then
      kill -0 "$pid" 2>/dev/null || return 0
      if [[ -n "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)" ]]; then
        local ms=$((($(date +%s%N) - started) / 1000000))
        say "the editor's window is up, $((ms / 1000)).$(printf '%03d' $((ms % 1000))) s after the command"
        return 0
      fi
    fi
    sleep 0.1
  done
}

say "starting the editor"
pidfile="$(mktemp)"
if [[ -z "$virtual" ]]; then
  # The editor runs in the foreground, so that Ctrl+C in the terminal reaches it.
  report_window "$pidfile" &
  status=0
  (echo "$BASHPID" >"$pidfile" && exec "$exe") || status=$?
  rm -f "$pidfile"
  exit "$status"
fi

(echo "$BASHPID" >"$pidfile" && exec "$exe") &
pid=$!
report_window "$pidfile"
rm -f "$pidfile"

if ((demo)); then
  for _ in $(seq 1 600); do
    grep -q "$readback_done" "$boxlog" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  sleep 1
else
  sleep "${ZORBEL_SCREENSHOT_DELAY:-3}"
fi
status=0
if kill -0 "$pid" 2>/dev/null; then
  xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$shot"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
else
  wait "$pid" || status=$?
  xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$shot"
fi
say "screenshot saved to $shot"
exit "$status"
