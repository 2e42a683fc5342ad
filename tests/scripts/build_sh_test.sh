#!/usr/bin/env bash
# scripts/build.sh on a small project of one source that draws a compiler warning: under CI
# (CI=true) the warning fails the build, elsewhere it is shown and the program is built.
set -uo pipefail
source_root="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/repo/scripts"
cp "$source_root/scripts/build.sh" "$tmp/repo/scripts/"
cat >"$tmp/repo/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(warned LANGUAGES CXX)
add_executable(warned warned.cpp)
CMAKE
printf '#warning "a warning"\nint main() { return 0; }\n' >"$tmp/repo/warned.cpp"
failures=0
# What CI is set to, whether build.sh must succeed, and whether the program must exist.
check() {
  local ci="$1" want_ok="$2" want_built="$3" status
  rm -rf "$tmp/repo/build"
  CI="$ci" ZORBEL_JOBS=1 "$tmp/repo/scripts/build.sh" normal >"$tmp/out" 2>&1
  status=$?
  local what="CI=$ci build.sh"
  local ok=no
  ((status == 0)) && ok=yes
  [[ $ok == "$want_ok" ]] || { echo "$what: status $status"; cat "$tmp/out"; failures=$((failures + 1)); }
  grep -q 'a warning' "$tmp/out" || { echo "$what did not show the warning"; failures=$((failures + 1)); }
  local built=no
  [[ -x "$tmp/repo/build/warned" ]] && built=yes
  [[ $built == "$want_built" ]] || { echo "$what: program built: $built"; failures=$((failures + 1)); }
}
check true no no
check "" yes yes
check false yes yes
exit $((failures > 0))
