#!/usr/bin/env bash
# Refreshes the README's pictures from the end-to-end tests: builds, runs the start and page
# scenarios (the real editor on a virtual display against the simulated box) and cuts the window
# out of the screens they saved, where each says it stood, into docs/screenshots/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" normal
out="$root/build/test-output"
# One scenario a run: each moves its process into a network of its own after starting its X server.
for scenario in Start Pages; do
  (cd "$out" && "$root/build/tests/e2e/test_e2e" --gtest_filter="EndToEnd.$scenario")
done
dest="$root/docs/screenshots"
mkdir -p "$dest"
# screen picture -> README picture
pictures=(
  "e2e-music-page.png:music-page.png"
  "e2e-page-5.png:output-page.png"
  "e2e-system-settings.png:system-settings.png"
  "e2e-search.png:search.png"
)
for pair in "${pictures[@]}"; do
  from="$out/${pair%%:*}" to="$dest/${pair##*:}"
  where="${from%.png}.origin"
  [[ -f "$from" && -f "$where" ]] || { echo "missing $from or $where" >&2; exit 1; }
  # Where the window stood on the screen when the scenario saved it.
  read -r left top < "$where"
  pngtopnm "$from" | pamcut -left "$left" -top "$top" -width 1200 -height 607 | pnmtopng > "$to"
  echo "$to"
done
