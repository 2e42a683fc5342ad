#!/usr/bin/env bash
# Whole-program figures, which no in-process benchmark can give: the real editor on an Xvfb
# display of its own, linked over TCP to the simulated box on 127.0.0.1:8899 (the program's
# default address), against the anchor gui_idle (one dialog of our own controls with one 1 ms
# timer, on the same display kind), each run the same way one after the other:
#   start_to_window_s  from start until the main window is mapped and shown
#   cpu_percent        processor time over wall time while idle (after linking and read-back)
#   wakeups_per_s      context switches of all threads per second while idle
#   peak_mb            peak resident memory (VmHWM) at the end
# and the ratio of the editor's figure to the anchor's.
#
# Then the start and memory rows (start_and_pages below), the editor against sdl_window (a bare SDL
# window of the main window's size) on the same display, one after the other in each round:
#   start_to_first_frame_s  from start until the first painted frame is on the screen (frameprobe)
#   peak_mb_every_page      peak resident memory (VmHWM) after every page was shown by a click on
#                           its button, as a user visits them (the anchor: after its first frame)
# Each figure is the median of START_ROUNDS rounds (default 5).
#
#   bench/whole_program.sh [build-dir] [idle-seconds]
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
idle="${2:-30}"
settle=25  # link-up and read-back at one request per tick take well under this

work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

display=":$((300 + $$ % 300))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY="$display"

# The box's port is fixed; another run holding it is waited for.
for _ in $(seq 600); do ss -ltn 2>/dev/null | grep -q ':8899 ' || break; sleep 1; done
"$build/tests/boxsim/boxsim" --tcp 8899 --quiet >/dev/null &
pids+=($!)

ticks_per_s="$(getconf CLK_TCK)"
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ {n += $2} END {print n}'; }

# Runs one program: prints "start cpu wakeups peak" for it.
measure() {
  local start end pid t0 c0 s0 c1 s1
  start=$(date +%s.%N)
  HOME="$work/home" XDG_RUNTIME_DIR="$work/run" "$@" >"$work/log.$(basename "$1")" 2>&1 &
  pid=$!
  pids+=("$pid")
  for _ in $(seq 600); do
    xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1 && break
    sleep 0.02
  done
  end=$(date +%s.%N)
  sleep "$settle"
  t0=$(date +%s.%N)
  c0=$(cpu_ticks "$pid")
  s0=$(switches "$pid")
  sleep "$idle"
  c1=$(cpu_ticks "$pid")
  s1=$(switches "$pid")
  t1=$(date +%s.%N)
  peak=$(awk '/VmHWM/ {print $2 / 1024}' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v s="$start" -v e="$end" -v t0="$t0" -v t1="$t1" -v c="$((c1 - c0))" -v w="$((s1 - s0))" \
    -v hz="$ticks_per_s" -v p="$peak" \
    'BEGIN {printf "%.3f %.2f %.1f %.1f\n", e - s, 100 * c / hz / (t1 - t0), w / (t1 - t0), p}'
}

mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
read -r ps pc pw pm < <(measure "$build/zorbel")
read -r as ac aw am < <(measure "$build/tests/gui/gui_idle" $((settle + idle + 5)))
printf '%-20s %10s %10s %8s\n' measure editor anchor ratio
for row in "start_to_window_s $ps $as" "cpu_percent $pc $ac" "wakeups_per_s $pw $aw" "peak_mb $pm $am"; do
  set -- $row
  awk -v n="$1" -v a="$2" -v b="$3" 'BEGIN {printf "%-20s %10s %10s %8.2f\n", n, a, b, (b > 0 ? a / b : 0)}'
done

# ---- Start and memory rows ---------------------------------------------------------------------

# Where the page buttons lie on the screen (the main window sits at 0,0 without a frame): the page
# bar's eleven, the effect page's echo A, echo B and reverb, and the right panel's two.
page_bar_y=59
page_bar_x=(104 170 235 300 366 431 496 561 627 694 39)
effect_x=52
effect_y=(122 150 178)
right_panel_y=58
right_panel_x=(1137 1023)

median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2)}'; }

peak_mb() { awk '/VmHWM/ {print $2 / 1024}' "/proc/$1/status"; }

click_at() {
  xdotool mousemove "$1" "$2" click 1
  sleep 0.4  # the page shows and paints
}

# Every page once, as a user opens them; the effect page's own three while it is shown.
visit_every_page() {
  local x y
  for x in "${page_bar_x[@]}"; do
    click_at "$x" "$page_bar_y"
    if [ "$x" = "${page_bar_x[4]}" ]; then
      for y in "${effect_y[@]}"; do click_at "$effect_x" "$y"; done
    fi
  done
  for x in "${right_panel_x[@]}"; do click_at "$x" "$right_panel_y"; done
}

# Starts a program, waits for its first frame and, for the editor, visits every page; prints
# "seconds-to-first-frame peak-mb" and ends the program.
start_once() {
  local visit="$1" start pid first
  shift
  start=$(date +%s.%N)
  HOME="$work/home" XDG_RUNTIME_DIR="$work/run" "$@" >>"$work/log.start.$(basename "$1")" 2>&1 &
  pid=$!
  pids+=("$pid")
  first=$("$build/bench/frameprobe" "$pid" "$start" 60) || first=nan
  if [ "$visit" = visit ]; then
    sleep 5  # the pages exist, the link is up and the read-back is through
    visit_every_page
  fi
  sleep 1
  echo "$first $(peak_mb "$pid")"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

start_and_pages() {
  local r
  local -a ef em af am
  for ((r = 0; r < ${START_ROUNDS:-5}; ++r)); do
    read -r f m < <(start_once visit "$build/zorbel")
    ef+=("$f")
    em+=("$m")
    read -r f m < <(start_once none "$build/bench/sdl_window")
    af+=("$f")
    am+=("$m")
  done
  for row in "start_to_first_frame_s $(median "${ef[@]}") $(median "${af[@]}")" \
    "peak_mb_every_page $(median "${em[@]}") $(median "${am[@]}")"; do
    set -- $row
    awk -v n="$1" -v a="$2" -v b="$3" 'BEGIN {printf "%-22s %10.3f %10.3f %8.2f\n", n, a, b, (b > 0 ? a / b : 0)}'
  done
}

start_and_pages
