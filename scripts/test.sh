#!/usr/bin/env bash
# Sets up, builds and runs every test twice: a normal build, then a build with
# AddressSanitizer and UndefinedBehaviorSanitizer. Any failure or sanitizer finding fails the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
echo "== layer includes"
"$root/scripts/check_includes.sh" || exit 1
jobs="${ZORBEL_JOBS:-$(nproc)}"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for kind in normal sanitize; do
  echo "== $kind build"
  "$root/scripts/build.sh" "$kind"
  dir="$root/build"; [[ "$kind" == sanitize ]] && dir="$root/build-sanitize"
  echo "== $kind tests"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
done
