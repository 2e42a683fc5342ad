#!/usr/bin/env bash
# Builds the fuzz targets with clang (tree build-fuzz/) and runs each for a while:
#   scripts/fuzz.sh [seconds per target, default 60] [target ...]
# Seeds come from the simulated box and from files the model saves; the corpus grows in
# build-fuzz/corpus/<target>/. An input that fails goes to build-fuzz/findings/<target>/: once the
# fault is mended, copy it to fuzz/regressions/<target>/ so the normal test run replays it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$root/build-fuzz"
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(stream_decoder hid_decoder preset_file hidden_mode_file)
jobs="${ZORBEL_JOBS:-$(nproc)}"

CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -DZORBEL_FUZZ=ON -DZORBEL_BUILD_BENCHMARKS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" -j "$jobs" --target fuzz_seeds "${targets[@]/#/fuzz_}"
"$dir/fuzz/fuzz_seeds" "$dir/seeds"

for t in "${targets[@]}"; do
  mkdir -p "$dir/corpus/$t" "$dir/findings/$t"
  echo "== $t: ${seconds}s"
  "$dir/fuzz/fuzz_$t" "$dir/corpus/$t" "$dir/seeds/$t" "$root/fuzz/regressions/$t" \
    -max_total_time="$seconds" -max_len=20000 -print_final_stats=1 \
    -artifact_prefix="$dir/findings/$t/"
done
