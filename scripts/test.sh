#!/usr/bin/env bash
# Sets up, builds and runs every test twice: a normal build, then a build with
# AddressSanitizer and UndefinedBehaviorSanitizer. Both halves run even when the first fails (or the
# include check does); any failure or sanitizer finding fails the run. However the run ends, its
# last line is the verdict, and a failed run's names every step that failed.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
failed=()
verdict() {
  local status=$?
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

# Without the packages nothing below can be trusted.
"$root/scripts/setup.sh" || { failed+=("setup"); exit 1; }
echo "== layer includes"
"$root/scripts/check_includes.sh" || failed+=("layer includes")
jobs="${ZORBEL_JOBS:-$(nproc)}"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for kind in normal sanitize; do
  dir="$root/build"; [[ "$kind" == sanitize ]] && dir="$root/build-sanitize"
  echo "== $kind build"
  if ! "$root/scripts/build.sh" "$kind"; then
    failed+=("$kind build")
    continue
  fi
  echo "== $kind tests"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" || failed+=("$kind tests")
done
