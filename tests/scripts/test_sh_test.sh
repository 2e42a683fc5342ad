#!/usr/bin/env bash
# scripts/test.sh, run against stand-ins for the scripts it calls and for ctest, which note each run
# and fail where a case says. test_sh_test.sh <source root> halves: it runs both halves (normal and
# sanitizer) whatever the first one or the include check did, and however it fails, its last line
# names what failed. test_sh_test.sh <source root> stops: stopped with Ctrl+C at any step it fails,
# says it was interrupted and runs nothing more, --help tells what it does without running it, and
# any other argument is refused. test_sh_test.sh <source root> signals: a signal to the script's
# own process stops the running step at once, and a run under nohup outlives a hang-up sent to its
# process group.
set -uo pipefail
source_root="$1"
cases="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/repo" "$tmp/bin"
cp -r "$source_root/scripts" "$tmp/repo/"
for script in "$tmp"/repo/scripts/*.sh; do
  [[ "$(basename "$script")" == test.sh ]] && continue
  printf '#!/bin/sh\nexit 0\n' >"$script"
done
# "<step> stopped": the step runs until it is stopped, as a long one is with Ctrl+C. Like ninja and
# ctest it takes SIGINT and SIGTERM itself (even when they were ignored at its start), notes which
# one came and exits with a status. "<step> waits": the step runs until the test lets it end
# (SIGUSR1); like ninja it takes SIGHUP even when it was ignored at its start, as a test that ctest
# started with SIGHUP at its default dies of it: it then notes the hang-up and fails. Either writes
# its process id to "running" once it runs; the stub is a child of the step's script, so only a
# signal to the step's whole process group reaches it.
cat >"$tmp/bin/stoppable" <<STUB
#!/bin/sh
case ",\$FAIL," in
  *",\$1 stopped,"*)
    exec perl -e 'sub note { open(my \$f, ">", "$tmp/stopped"); print \$f \$_[0]; close \$f; exit 2 }
                  \$SIG{INT} = \$SIG{TERM} = \$SIG{HUP} = \&note;
                  open(my \$f, ">", "$tmp/running"); print \$f \$\$; close \$f; sleep 30; exit 0' ;;
  *",\$1 waits,"*)
    exec perl -e '\$SIG{HUP} = sub { open(my \$f, ">", "$tmp/hungup"); close \$f; exit 2 };
                  \$SIG{USR1} = sub { exit 0 };
                  open(my \$f, ">", "$tmp/running"); print \$f \$\$; close \$f; sleep 30; exit 1' ;;
esac
exit 0
STUB
cat >"$tmp/repo/scripts/setup.sh" <<STUB
#!/bin/sh
stoppable setup || exit
case ",\$FAIL," in *,setup,*) exit 1 ;; esac
STUB
cat >"$tmp/repo/scripts/check_includes.sh" <<STUB
#!/bin/sh
case ",\$FAIL," in *",layer includes,"*) exit 1 ;; esac
STUB
cat >"$tmp/repo/scripts/build.sh" <<STUB
#!/bin/sh
echo "build \$1" >>"$tmp/runs"
stoppable "\$1 build" || exit
case ",\$FAIL," in *",\$1 build,"*) exit 1 ;; esac
STUB
cat >"$tmp/bin/ctest" <<STUB
#!/bin/sh
kind=normal
case "\$2" in *-sanitize) kind=sanitize ;; esac
echo "tests \$kind" >>"$tmp/runs"
stoppable "\$kind tests" || exit
case ",\$FAIL," in *",\$kind tests,"*) exit 1 ;; esac
STUB
chmod +x "$tmp"/repo/scripts/*.sh "$tmp/bin/ctest" "$tmp/bin/stoppable"

failures=0
# How a stopped run was started ("started" below): "terminal", from an interactive shell, as a job of
# its own; "script", in the background of a script without job control (a wrapper, a CI job), which
# starts it with SIGINT ignored while ninja and ctest still take it; "nohup", as `nohup
# scripts/test.sh &` from an interactive shell starts it: a job of its own with SIGHUP ignored.
started=terminal
# The signal that stops a run, and whom it is sent to: "group", the run's whole process group, as a
# terminal sends Ctrl+C; "script", the script's own process alone, as a supervisor's `kill PID`.
signal=INT
to=group
# The failing steps (comma-separated), the expected exit status, the runs, the last line; then the
# arguments of scripts/test.sh. A step "... stopped" is stopped with the signal above while it runs,
# and must have been stopped by it rather than run to its end. A step "... waits" gets a hang-up
# sent to the run's whole group while it runs (as the terminal's closing sends it), and then may end.
check() {
  local fail="$1" want_status="$2" want_runs="$3" want_last="$4" out status
  shift 4
  : >"$tmp/runs"
  rm -f "$tmp/running" "$tmp/out" "$tmp/stopped" "$tmp/hungup"
  local what="case '${fail:-none}'${*:+ $*} (started from a $started)"
  if [[ "$fail" == *stopped* || "$fail" == *waits* ]]; then
    local run
    if [[ "$started" == script ]]; then
      FAIL="$fail" PATH="$tmp/bin:$PATH" setsid "$tmp/repo/scripts/test.sh" "$@" >"$tmp/out" 2>&1 &
      run=$!
    else
      local nohup=()
      [[ "$started" == nohup ]] && nohup=(nohup)
      # Job control gives it a process group of its own and leaves SIGINT as it is.
      set -m
      FAIL="$fail" PATH="$tmp/bin:$PATH" "${nohup[@]}" "$tmp/repo/scripts/test.sh" "$@" >"$tmp/out" 2>&1 &
      run=$!
      set +m
    fi
    for _ in $(seq 300); do [[ -s "$tmp/running" ]] && break; sleep 0.1; done
    if [[ "$fail" == *waits* ]]; then
      kill -HUP -- "-$run"
      kill -USR1 "$(cat "$tmp/running")" 2>/dev/null
    elif [[ "$to" == group ]]; then
      kill -s "$signal" -- "-$run"
      what+=", SIG$signal to its group"
    else
      kill -s "$signal" "$run"
      what+=", SIG$signal to the script alone"
    fi
    wait "$run"
    status=$?
  else
    FAIL="$fail" PATH="$tmp/bin:$PATH" "$tmp/repo/scripts/test.sh" "$@" >"$tmp/out" 2>&1
    status=$?
  fi
  out="$(cat "$tmp/out")"
  local runs
  runs="$(tr '\n' ',' <"$tmp/runs")"
  if [[ $status != "$want_status" || "$runs" != "$want_runs" ||
        ("$want_last" != "*" && "$(tail -n 1 <<<"$out")" != "$want_last") ]]; then
    echo "$what: status $status, runs $runs, output:"
    echo "$out"
    failures=$((failures + 1))
  fi
  if [[ "$fail" == *stopped* && "$(cat "$tmp/stopped" 2>/dev/null)" != "$signal" ]]; then
    echo "$what: the running step was not stopped by the signal"
    failures=$((failures + 1))
  fi
  if [[ -e "$tmp/hungup" ]]; then
    echo "$what: the hang-up reached the running step"
    failures=$((failures + 1))
  fi
}
case "$cases" in
  halves)
    check "" 0 "build normal,tests normal,build sanitize,tests sanitize," "== all tests passed (normal and sanitizer builds)"
    check "normal tests" 1 "build normal,tests normal,build sanitize,tests sanitize," "== FAILED: normal tests"
    check "normal build" 1 "build normal,build sanitize,tests sanitize," "== FAILED: normal build"
    check "sanitize tests" 1 "build normal,tests normal,build sanitize,tests sanitize," "== FAILED: sanitize tests"
    check "setup" 1 "" "== FAILED: setup"
    check "layer includes" 1 "build normal,tests normal,build sanitize,tests sanitize," "== FAILED: layer includes"
    # Several steps fail: one verdict names them all.
    check "layer includes,normal build,sanitize tests" 1 "build normal,build sanitize,tests sanitize," \
      "== FAILED: layer includes, normal build, sanitize tests"
    ;;
  stops)
    # Stopped at any step, however it was started: nothing more runs, and the verdict says so, with
    # what failed before.
    for started in terminal script; do
      check "setup stopped" 130 "" "== INTERRUPTED by SIGINT during the setup: not every test ran"
      check "normal build stopped" 130 "build normal," \
        "== INTERRUPTED by SIGINT during the normal build: not every test ran"
      check "normal tests stopped" 130 "build normal,tests normal," \
        "== INTERRUPTED by SIGINT during the normal tests: not every test ran"
      check "layer includes,sanitize build stopped" 130 "build normal,tests normal,build sanitize," \
        "== INTERRUPTED by SIGINT during the sanitize build; failed before it: layer includes: not every test ran"
      check "sanitize tests stopped" 130 "build normal,tests normal,build sanitize,tests sanitize," \
        "== INTERRUPTED by SIGINT during the sanitize tests: not every test ran"
    done
    started=terminal
    # --help runs nothing and says what the run does and how long it takes.
    check "" 0 "" "*" --help
    grep -q "usage: scripts/test.sh" "$tmp/out" && grep -q "minutes" "$tmp/out" ||
      { echo "--help: $(cat "$tmp/out")"; failures=$((failures + 1)); }
    # The time it gives for a whole run is the sum of the times it gives for its parts.
    help="$(tr -s '\n ' '  ' <"$tmp/out")"
    if [[ "$help" =~ on\ two\ cores\ about\ ([0-9]+)\ minutes.*\(the\ builds\ about\ ([0-9]+),\ the\ normal\ tests\ ([0-9]+),\ the\ sanitizer\ tests\ ([0-9]+)\) ]]; then
      m=("${BASH_REMATCH[@]}")
      ((m[1] == m[2] + m[3] + m[4])) ||
        { echo "--help: about ${m[1]} minutes in all, yet ${m[2]} + ${m[3]} + ${m[4]} for the parts"; failures=$((failures + 1)); }
    else
      echo "--help gives no time for the whole run and for its parts: $help"
      failures=$((failures + 1))
    fi
    # Anything else is refused before anything runs.
    check "" 2 "" "*" --fast
    grep -q "unknown argument: --fast" "$tmp/out" || { echo "--fast: $(cat "$tmp/out")"; failures=$((failures + 1)); }
    check "" 2 "" "*" --help extra
    ;;
  signals)
    # A signal to the script alone (a supervisor's `kill -INT PID`) stops the running step, the
    # whole of it, at once, however the run was started: the step must not run on to its end first.
    to=script
    started=terminal
    check "normal build stopped" 130 "build normal," \
      "== INTERRUPTED by SIGINT during the normal build: not every test ran"
    started=script
    check "layer includes,sanitize tests stopped" 130 "build normal,tests normal,build sanitize,tests sanitize," \
      "== INTERRUPTED by SIGINT during the sanitize tests; failed before it: layer includes: not every test ran"
    started="nohup"
    check "normal build stopped" 130 "build normal," \
      "== INTERRUPTED by SIGINT during the normal build: not every test ran"
    signal=TERM
    check "normal tests stopped" 143 "build normal,tests normal," \
      "== INTERRUPTED by SIGTERM during the normal tests: not every test ran"
    signal=HUP
    started=terminal
    check "sanitize build stopped" 129 "build normal,tests normal,build sanitize," \
      "== INTERRUPTED by SIGHUP during the sanitize build: not every test ran"
    # Under nohup the terminal's hang-up, sent to the run's group, reaches neither a build nor the
    # tests: the run goes on to its end.
    started="nohup"
    for step in "normal build" "normal tests"; do
      check "$step waits" 0 "build normal,tests normal,build sanitize,tests sanitize," \
        "== all tests passed (normal and sanitizer builds)"
    done
    ;;
  *) echo "usage: $0 <source root> halves|stops|signals" >&2; exit 2 ;;
esac
exit $((failures > 0))
