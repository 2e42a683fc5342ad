#!/usr/bin/env bash
# Sets up, builds and runs every test twice: a normal build, then a build with
# AddressSanitizer and UndefinedBehaviorSanitizer. Both halves run even when the first fails; any
# failure or sanitizer finding in either fails the run, and the end says which half failed.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" || exit 1
echo "== layer includes"
"$root/scripts/check_includes.sh" || exit 1
jobs="${ZORBEL_JOBS:-$(nproc)}"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=()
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
if ((${#failed[@]} > 0)); then
  printf '== FAILED: %s\n' "${failed[@]}"
  exit 1
fi
echo "== all tests passed (normal and sanitizer builds)"
