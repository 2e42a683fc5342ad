#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh [normal|sanitize] [target...]
# With targets it builds only those (and what they need), else everything.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kind="${1:-normal}"
shift || true
case "$kind" in
  normal)   dir="$root/build";          extra=() ;;
  # The sanitizer build uses clang, so that both compilers check every change.
  sanitize) dir="$root/build-sanitize"; extra=(-DZORBEL_SANITIZE=ON -DZORBEL_BUILD_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug
                                                -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  *) echo "usage: $0 [normal|sanitize] [target...]" >&2; exit 2 ;;
esac
jobs="${ZORBEL_JOBS:-$(nproc)}"
# Ninja starts a target's sources before the libraries it links are done, which keeps every core
# busy; a tree configured by another generator is started afresh, as cmake cannot switch one.
generator=()
if command -v ninja >/dev/null; then
  generator=(-G Ninja)
  if [[ -f "$dir/CMakeCache.txt" ]] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
    echo "build.sh: $dir was made by another generator: building it afresh with Ninja"
    rm -rf "$dir"
  fi
fi
# CI (CI=true, as .ci/run sets) takes every compiler warning for an error, in both builds. Elsewhere
# warnings are only shown, so a newer compiler's new warning never stops scripts/run.sh; a tree once
# built so keeps it (cmake -DCMAKE_COMPILE_WARNING_AS_ERROR=OFF turns it off).
werror=()
[[ "${CI:-}" == true ]] && werror=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
cmake -S "$root" -B "$dir" "${generator[@]}" "${extra[@]}" "${werror[@]}" >/dev/null
targets=()
(($# > 0)) && targets=(--target "$@")
cmake --build "$dir" -j "$jobs" "${targets[@]}"
