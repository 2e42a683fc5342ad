#!/usr/bin/env bash
# scripts/run.sh, run against stand-ins for the scripts it calls: --help says what it does and runs
# nothing, and an unknown argument is refused before anything runs.
set -uo pipefail
source_root="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/repo"
cp -r "$source_root/scripts" "$tmp/repo/"
for script in "$tmp"/repo/scripts/*.sh; do
  [[ "$(basename "$script")" == run.sh ]] && continue
  printf '#!/bin/sh\necho "%s" >>"%s/runs"\n' "$(basename "$script")" "$tmp" >"$script"
done
failures=0
# The arguments, the expected exit status, text the standard output and the standard error must hold
# (empty: that stream says nothing).
check() {
  local args="$1" want_status="$2" want_out="$3" want_err="$4" status
  rm -f "$tmp/runs"
  # shellcheck disable=SC2086 # the arguments are split on purpose
  "$tmp/repo/scripts/run.sh" $args >"$tmp/out" 2>"$tmp/err" </dev/null
  status=$?
  local what="run.sh $args"
  [[ $status == "$want_status" ]] || { echo "$what: status $status"; failures=$((failures + 1)); }
  [[ -e "$tmp/runs" ]] && { echo "$what ran $(tr '\n' ' ' <"$tmp/runs")"; failures=$((failures + 1)); }
  local stream want
  for stream in out err; do
    [[ $stream == out ]] && want="$want_out" || want="$want_err"
    local told=1
    if [[ -z "$want" ]]; then [[ -s "$tmp/$stream" ]] && told=0; else grep -qF -- "$want" "$tmp/$stream" || told=0; fi
    if ((!told)); then
      echo "$what: standard $stream, wanted \"$want\":"
      cat "$tmp/$stream"
      failures=$((failures + 1))
    fi
  done
}
check --help 0 "usage: scripts/run.sh [--demo | --help]" ""
check -h 0 "--demo   first starts the simulated box on 127.0.0.1:8899" ""
check --fast 2 "" "scripts/run.sh: unknown argument: --fast"
check "--demo --fast" 2 "" "usage: scripts/run.sh"
exit $((failures > 0))
