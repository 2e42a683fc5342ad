#!/usr/bin/env bash
# Sets up, builds and runs every test twice: a normal build, then a build with AddressSanitizer and
# UndefinedBehaviorSanitizer. Both halves run even when the first fails (or the include check does);
# any failure or sanitizer finding fails the run. However the run ends, its last line is the
# verdict: a failed run's names every step that failed, an interrupted one's says so and where.
set -uo pipefail
# Started with SIGINT ignored (in the background of a script without job control), the shell could
# not trap it, yet ninja and ctest still stop on Ctrl+C: the run would take a stopped step for a
# failed one and go on. Start again with SIGINT at its default, so that the trap below holds.
# SIGHUP ignored (nohup) stays ignored: such a run goes on to its end (see `run` below).
if [[ -n "$(trap -p INT)" ]]; then exec env --default-signal=INT "$BASH" "${BASH_SOURCE[0]}" "$@"; fi
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

usage() {
  cat <<'EOF'
usage: scripts/test.sh [--help]

Installs the packages that are missing (scripts/setup.sh), checks the layers' includes
(scripts/check_includes.sh), then builds and runs every test twice:
  1. the normal build (gcc, build/): every target, then every test;
  2. the sanitizer build (clang with AddressSanitizer and UndefinedBehaviorSanitizer,
     build-sanitize/): the targets its tests run, then those tests.
Both halves run even when the first fails; with CI=true (.ci/run sets it) a compiler warning fails
the build it is in. The last line is the verdict: "== all tests passed ...", or "== FAILED: ..."
naming every step that failed, or "== INTERRUPTED ..." when the run was stopped (Ctrl+C, or SIGINT,
SIGTERM or SIGHUP to the script); the exit status is 0 only when everything ran and passed. Started
with `nohup scripts/test.sh &`, the run goes on to its end when the terminal closes.

How long: from a fresh clone on two cores about 24 minutes, even with the machine's other cores
busy (the builds about 9, the normal tests 7, the sanitizer tests 8); the line before the verdict
gives each step's time. With the build trees kept, a run after a small change takes mostly the
tests' time (about 15 minutes on two cores). ZORBEL_JOBS sets how many
compilers and tests run at once (default: every core).
EOF
}
if (($# > 0)); then
  if [[ $# == 1 && ("$1" == --help || "$1" == -h) ]]; then
    usage
    exit 0
  fi
  echo "scripts/test.sh: unknown argument: $1" >&2
  usage >&2
  exit 2
fi

failed=()
step="setup"
interrupted=""
# How long each step took, for the line before the verdict: "setup 0:04, ..., in all 24:31".
timings=()
step_began=$SECONDS
minutes() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }
begin() {
  timings+=("$step $(minutes $((SECONDS - step_began)))")
  step="$1"
  step_began=$SECONDS
  echo "== $step"
}
verdict() {
  local status=$?
  timings+=("$step $(minutes $((SECONDS - step_began)))")
  echo "== times: $(printf '%s, ' "${timings[@]}")in all $(minutes $SECONDS)"
  if [[ -n "$interrupted" ]]; then
    local before=""
    ((${#failed[@]} > 0)) && before="$(printf ', %s' "${failed[@]}")" && before="; failed before it: ${before:2}"
    echo "== INTERRUPTED by $interrupted during the $step${before}: not every test ran"
    exit "$status"
  fi
  if ((status != 0 && ${#failed[@]} == 0)); then failed=("test.sh itself (exit status $status)"); fi
  if ((${#failed[@]} > 0)); then
    local list
    list="$(printf ', %s' "${failed[@]}")"
    echo "== FAILED: ${list:2}"
    exit 1
  fi
  echo "== all tests passed (normal and sanitizer builds)"
}
trap verdict EXIT

# Each step runs in the background in a session of its own, and the script waits for it. So the
# script's traps run at once, even while a step runs (bash holds a trap until a foreground command
# ends), and they stop the step's whole process group before the verdict. And a hang-up sent to the
# script's group (the terminal closing on `nohup scripts/test.sh &`) never reaches the step: ninja
# takes SIGHUP even when it was ignored at its start, and ctest starts each test with SIGHUP at its
# default, so either would end, and the run fail, though the run itself ignores it.
step_pid=""
run() {
  # Started in the background without job control, a command has SIGINT ignored: set it back.
  setsid env --default-signal=INT,QUIT "$@" &
  step_pid=$!
  local status=0
  wait "$step_pid" || status=$?
  step_pid=""
  return "$status"
}
# Sends the signal to the running step's process group and waits until the group has ended: what
# is still there five seconds after the signal is killed. (A process that has ended but that nobody
# has reaped yet still counts, so the wait has its bound.)
stop_step() {
  [[ -n "$step_pid" ]] || return 0
  kill -s "$1" -- "-$step_pid" 2>/dev/null
  wait "$step_pid" 2>/dev/null
  local tries=0
  while kill -0 -- "-$step_pid" 2>/dev/null && ((tries++ < 70)); do
    if ((tries == 50)); then kill -s KILL -- "-$step_pid" 2>/dev/null; fi
    sleep 0.1
  done
  step_pid=""
}
# A signal ends the run (as it would without a trap) with 128 + its number; the verdict names it.
trap 'interrupted=SIGINT; stop_step INT; exit 130' INT
trap 'interrupted=SIGTERM; stop_step TERM; exit 143' TERM
trap 'interrupted=SIGHUP; stop_step HUP; exit 129' HUP

# Without the packages nothing below can be trusted. A user's sudo may ask for a password on the
# terminal, which a session of its own has not: then the setup runs in the foreground.
if ((EUID == 0)); then
  run "$root/scripts/setup.sh" || { failed+=("setup"); exit 1; }
else
  "$root/scripts/setup.sh" || { failed+=("setup"); exit 1; }
fi
begin "layer includes"
run "$root/scripts/check_includes.sh" || failed+=("layer includes")
jobs="${ZORBEL_JOBS:-$(nproc)}"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for kind in normal sanitize; do
  dir="$root/build"; [[ "$kind" == sanitize ]] && dir="$root/build-sanitize"
  begin "$kind build"
  if ! run "$root/scripts/build.sh" "$kind"; then
    failed+=("$kind build")
    continue
  fi
  begin "$kind tests"
  # ctest's pool "cpu" counts eighths of a core (tests/CMakeLists.txt says what each test takes):
  # as much work as there are jobs, and beside it the tests that mostly wait for the program on a
  # display, three a core at most ("screens").
  mkdir -p "$dir"
  spec="$dir/cpu-pool.json"
  printf '{"version": {"major": 1, "minor": 0}, "local": [{"cpu": [{"id": "0", "slots": %d}], "screens": [{"id": "0", "slots": %d}]}]}\n' \
    $((8 * jobs)) $((3 * jobs)) >"$spec"
  run ctest --test-dir "$dir" --output-on-failure -j $((8 * jobs)) --resource-spec-file "$spec" ||
    failed+=("$kind tests")
done
