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
# Then the idle-linked and spectrum rows (idle_and_spectrum below): the linked editor and gui_idle
# run side by side and are measured over the same windows; between windows the editor's spectrum
# is switched on and off by a click on its button, fed a recorded tone through SDL's disk audio
# input, so idle and spectrum windows alternate:
#   idle_cpu_percent, idle_wakeups_per_s            linked editor, idle   / gui_idle
#   spectrum_cpu_percent, spectrum_wakeups_per_s    linked editor, spectrum on / the same editor idle
# Each figure is the median of the rounds.
#
# Then the start and memory rows (start_and_pages below), the editor against sdl_window (a bare SDL
# window of the main window's size) on the same display, one after the other in each round:
#   start_to_first_frame_s  from start until the first painted frame is on the screen (frameprobe)
#   peak_mb_every_page      peak resident memory (VmHWM) after every page was shown by a click on
#                           its button, as a user visits them (the anchor: after its first frame)
# Each figure is the median of START_ROUNDS rounds (default 5), after a warm-up round; the start
# row also gives the median of the rounds' own ratios.
#
# Then the drag rows (drag_row below), the linked editor against sdl_window --follow (a bare SDL
# window that redraws and shows the graph's plot area at each mouse move), the same drag of a band
# handle on the same display, one after the other in each round:
#   cpu_ms_per_move              processor time of all threads over a drag, per mouse move
#   renders_per_presented_frame  the graph's renders over the frames that reached the screen
# Each figure is the median of DRAG_ROUNDS rounds (default 5) of DRAG_MOVES moves (default 400).
# A round in which the anchor drew nothing (it says when it first follows the pointer) is not
# counted; a row with no such round says so instead of giving a ratio.
#
# Then the window move row (move_row below): the program's own move of its main window (the display
# has no window manager), pressed on the title strip and moved along the drag rows' path:
#   cpu_ms_per_move_step         processor time of all threads over the move, per mouse move
# against the same move of DRAG_BEFORE (an older zorbel), run after it in the same way, where given
# (the box serves one link at a time, so the two editors run one after the other).
#
# The start and drag rows are given for each scale of WHOLE_PROGRAM_SCALES (default "1 2"): the
# editor runs with ZORBEL_SCALE set to it (its windows drawn that many times larger), clicked and
# dragged at the same places of its own, and the anchor sdl_window shows its window and plot area
# at the same scale. The drag rows take the scale the editor says it drew at (it lowers a scale at
# which its window would not fit the screen).
#
#   bench/whole_program.sh [build-dir] [idle-seconds] [rounds]
# WHOLE_PROGRAM_SECTIONS picks the sections to run (default "idle spectrum start drag move");
# START_BEFORE=<an older zorbel> adds that binary to each start round, DRAG_BEFORE=<an older zorbel>
# to each drag round, so a change is measured side by side.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
idle="${2:-30}"
rounds="${3:-3}"
settle=25  # link-up and read-back at one request per tick take well under this
sections=" ${WHOLE_PROGRAM_SECTIONS:-idle spectrum start drag move} "
want() { [[ "$sections" == *" $1 "* ]]; }

work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

display=":$((300 + $$ % 300))"
# Large enough for the editor at scale 2.
Xvfb "$display" -screen 0 2560x1440x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY="$display"

# The box's port is fixed; another run holding it is waited for.
for _ in $(seq 600); do ss -ltn 2>/dev/null | grep -q ':8899 ' || break; sleep 1; done
"$build/tests/boxsim/boxsim" --tcp 8899 --quiet >/dev/null &
box=$!
pids+=("$box")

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

# The anchor gui_idle is stopped by this script when its windows are over; the time it is given
# only keeps a stray copy from living on, and is far more than any run of these sections takes.
anchor_lifetime=86400

mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
if want idle; then
  read -r ps pc pw pm < <(measure "$build/zorbel")
  read -r as ac aw am < <(measure "$build/tests/gui/gui_idle" "$anchor_lifetime")
  printf '%-20s %10s %10s %8s\n' measure editor anchor ratio
  for row in "start_to_window_s $ps $as" "cpu_percent $pc $ac" "wakeups_per_s $pw $aw" "peak_mb $pm $am"; do
    set -- $row
    awk -v n="$1" -v a="$2" -v b="$3" 'BEGIN {printf "%-20s %10s %10s %8.2f\n", n, a, b, (b > 0 ? a / b : 0)}'
  done
fi

# ---- Idle linked and spectrum rows -------------------------------------------------------------

# Where the spectrum button of the tool strip lies in the editor's main window (window pixels):
# the strip starts 300 pixels down, the button 8 x 3 dialog units into it, 38 x 14 units large.
spectrum_button=(47 318)

# A tone for the spectrum input, 16-bit stereo 44.1 kHz: 440 Hz and 3 kHz over a little noise,
# long enough for every spectrum window.
make_tone() {
  python3 - "$1" "$2" <<'PY'
import math, random, struct, sys
path, seconds = sys.argv[1], int(sys.argv[2])
rate = 44100
random.seed(1)
one = bytearray()
for i in range(rate):  # one second, repeated
    v = 9000 * math.sin(2 * math.pi * 440 * i / rate) + 4000 * math.sin(2 * math.pi * 3000 * i / rate)
    v = int(v + random.uniform(-800, 800))
    one += struct.pack('<hh', v, v)
with open(path, 'wb') as f:
    for _ in range(seconds):
        f.write(one)
PY
}

# "cpu-ticks switches" of each process given, one line each.
sample() { for p in "$@"; do echo "$(cpu_ticks "$p") $(switches "$p")"; done; }

# Measures the given processes over one window of $idle seconds: "cpu-percent wakeups-per-s" each.
window() {
  local t0 t1 a b
  t0=$(date +%s.%N)
  a=$(sample "$@")
  sleep "$idle"
  b=$(sample "$@")
  t1=$(date +%s.%N)
  paste -d' ' <(echo "$a") <(echo "$b") |
    awk -v d="$(awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}')" -v hz="$ticks_per_s" \
      '{printf "%.2f %.1f\n", 100 * ($3 - $1) / hz / d, ($4 - $2) / d}'
}

median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2)}'; }

click_spectrum() { xdotool mousemove --window "$1" "${spectrum_button[0]}" "${spectrum_button[1]}" click 1; }

# Nanoseconds of processor time each thread of the editor has used: "tid ns".
thread_ns() { for t in "$@"; do echo "$t $(awk '{print $1}' "/proc/$editor_pid/task/$t/schedstat" 2>/dev/null || echo 0)"; done; }

# The threads of a window: the UI thread, the audio capture thread (SDL's, fed by its disk driver
# here), the recorder's worker (the transform) and the rest (link, timers), as ms of CPU per s.
# Prints "ui capture transform rest".
thread_window() {
  local before after t0 t1
  local -a tids
  mapfile -t tids < <(ls "/proc/$editor_pid/task")
  t0=$(date +%s.%N)
  before=$(thread_ns "${tids[@]}")
  sleep "$idle"
  after=$(thread_ns "${tids[@]}")
  t1=$(date +%s.%N)
  paste -d' ' <(echo "$before") <(echo "$after") | while read -r tid a _ b; do
    name=$(cat "/proc/$editor_pid/task/$tid/comm" 2>/dev/null)
    role=rest
    if [ "$tid" = "$editor_pid" ]; then role=ui
    elif [[ "$name" == SDLAudio* ]]; then role=capture
    elif ! grep -qx "$tid" <<<"$idle_tids"; then role=transform
    fi
    echo "$role $((b - a))"
  done | awk -v d="$(awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}')" \
    '{ns[$1] += $2} END {printf "%.3f %.3f %.3f %.3f\n", ns["ui"] / 1e6 / d, ns["capture"] / 1e6 / d, ns["transform"] / 1e6 / d, ns["rest"] / 1e6 / d}'
}

# One run of the rows for the editor binary $1, labelled $2.
idle_and_spectrum() {
  local program="$1" label="$2"
  local tone="$work/tone.raw" editor anchor win threads0 threads1 r idle_tids editor_pid
  local -a ie_c ie_w ia_c ia_w se_c se_w it_u it_r st_u st_c st_t st_r
  make_tone "$tone" $(((2 * idle + 4) * rounds + settle + 30))
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILEIN="$tone" SDL_DISKAUDIOFILE=/dev/null \
    HOME="$work/home" XDG_RUNTIME_DIR="$work/run" "$program" >"$work/log.spectrum" 2>&1 &
  editor=$!
  editor_pid=$editor
  pids+=("$editor")
  HOME="$work/home" XDG_RUNTIME_DIR="$work/run" "$build/tests/gui/gui_idle" "$anchor_lifetime" >/dev/null 2>&1 &
  anchor=$!
  pids+=("$anchor")
  for _ in $(seq 600); do
    win=$(xdotool search --onlyvisible --pid "$editor" 2>/dev/null | head -1)
    [ -n "$win" ] && break
    sleep 0.05
  done
  sleep "$settle"
  ss -tnp state established '( dport = :8899 )' 2>/dev/null | grep -q "pid=$editor," ||
    echo "the editor holds no link to the box: the idle rows are not the linked editor's" >&2
  for r in $(seq "$rounds"); do
    read -r ec ew ac aw < <(window "$editor" "$anchor" | paste -d' ' - -)
    kill -0 "$anchor" 2>/dev/null || echo "spectrum round $r: the anchor gui_idle ended within the window" >&2
    ie_c+=("$ec") ie_w+=("$ew") ia_c+=("$ac") ia_w+=("$aw")
    threads0=$(ls "/proc/$editor/task" | wc -l)
    idle_tids=$(ls "/proc/$editor/task")
    click_spectrum "$win"
    sleep 2
    threads1=$(ls "/proc/$editor/task" | wc -l)
    ((threads1 > threads0)) || echo "spectrum round $r: no capture thread started" >&2
    read -r ec ew < <(window "$editor")
    se_c+=("$ec") se_w+=("$ew")
    # Per thread, in a window of its own right after (the totals above stay as they were measured).
    read -r u c t o < <(thread_window)
    st_u+=("$u") st_c+=("$c") st_t+=("$t") st_r+=("$o")
    click_spectrum "$win"
    sleep 1
    read -r u c t o < <(thread_window)
    it_u+=("$u") it_r+=("$(awk -v a="$c" -v b="$t" -v c="$o" 'BEGIN {print a + b + c}')")
  done
  kill "$editor" "$anchor" 2>/dev/null
  wait "$editor" "$anchor" 2>/dev/null || true
  local i_c i_w
  i_c=$(median "${ie_c[@]}")
  i_w=$(median "${ie_w[@]}")
  echo
  [ -n "$label" ] && echo "$label"
  printf '%-24s %10s %10s %8s\n' "measure ($rounds x ${idle}s)" editor anchor ratio
  for row in "idle_cpu_percent $i_c $(median "${ia_c[@]}")" "idle_wakeups_per_s $i_w $(median "${ia_w[@]}")" \
    "spectrum_cpu_percent $(median "${se_c[@]}") $i_c" "spectrum_wakeups_per_s $(median "${se_w[@]}") $i_w"; do
    set -- $row
    awk -v n="$1" -v a="$2" -v b="$3" 'BEGIN {printf "%-24s %10s %10s %8.2f\n", n, a, b, (b > 0 ? a / b : 0)}'
  done
  echo "(idle anchor: gui_idle; spectrum anchor: the same editor idle, in the windows between)"
  echo "per thread, ms of CPU per s (medians):  ui  capture  transform  rest"
  echo "  spectrum on                  $(median "${st_u[@]}")  $(median "${st_c[@]}")  $(median "${st_t[@]}")  $(median "${st_r[@]}")"
  echo "  idle                         $(median "${it_u[@]}")  -  -  $(median "${it_r[@]}")"
}

# SPECTRUM_BEFORE=<an older zorbel>: its run alternates with this build's, so the change is
# measured side by side (each against its own idle windows).
if want spectrum; then
  for pass in $(seq "${SPECTRUM_PASSES:-1}"); do
    idle_and_spectrum "$build/zorbel" "${SPECTRUM_BEFORE:+this build (pass $pass):}"
    [ -n "${SPECTRUM_BEFORE:-}" ] && idle_and_spectrum "$SPECTRUM_BEFORE" "before ($SPECTRUM_BEFORE, pass $pass):"
  done
fi

# ---- Start and memory rows ---------------------------------------------------------------------

# Where the page buttons lie in the main window (it has no frame): the page bar's eleven, the effect
# page's echo A, echo B and reverb, and the right panel's two.
page_bar_y=59
page_bar_x=(104 170 235 300 366 431 496 561 627 694 39)
effect_x=52
effect_y=(122 150 178)
right_panel_y=58
right_panel_x=(1137 1023)

peak_mb() { awk '/VmHWM/ {print $2 / 1024}' "/proc/$1/status"; }

# The top-left pixel on the screen of process PID's visible window titled TITLE: "x y"; nothing
# when it shows none.
window_origin() {
  local w
  w=$(xdotool search --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null | head -1)
  [ -n "$w" ] && xdotool getwindowgeometry "$w" | sed -n 's/^ *Position: \(-\?[0-9]*\),\(-\?[0-9]*\).*/\1 \2/p'
}

# Where the editor's main window stands (start_once reads it): click_at counts from there.
origin_x=0 origin_y=0

# Clicks at X,Y of the editor's own coordinates, shown at the scale of the run.
click_at() {
  xdotool mousemove \
    "$(awk -v v="$1" -v s="${ZORBEL_SCALE:-1}" -v o="$origin_x" 'BEGIN {print o + int(v * s + 0.5)}')" \
    "$(awk -v v="$2" -v s="${ZORBEL_SCALE:-1}" -v o="$origin_y" 'BEGIN {print o + int(v * s + 0.5)}')" click 1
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
    read -r origin_x origin_y < <(window_origin "$pid" "Zorbel Editor") ||
      echo "no main window of the editor to visit the pages on" >&2
    visit_every_page
  fi
  sleep 1
  echo "$first $(peak_mb "$pid")"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

start_row() {
  awk -v n="$1" -v a="$2" -v b="$3" 'BEGIN {printf "%-22s %10.3f %10.3f %8.2f\n", n, a, b, (b > 0 ? a / b : 0)}'
}

# The median of the rounds' own ratios, each start against the anchor's start of its round: a load
# that comes and goes over the run moves both sides of a round alike.
round_ratio() {
  local -a a=($1) b=($2) q=()
  local i
  for ((i = 0; i < ${#a[@]} && i < ${#b[@]}; ++i)); do
    q+=("$(awk -v x="${a[i]}" -v y="${b[i]}" 'BEGIN {print (y > 0 ? x / y : 0)}')")
  done
  printf '%-22s %30.2f
' "  round ratios, median" "$(median "${q[@]}")"
}

# A first round only warms what every start reads (the programs' files, the display's first
# clients) and is not counted. Each round starts the programs in another order, so none of them
# always runs first or right after the editor's page visits.
start_and_pages() {
  local r k f m
  local -a ef em af am bf bm kinds=(editor anchor)
  [ -n "${START_BEFORE:-}" ] && kinds=(editor before anchor)
  for ((r = -1; r < ${START_ROUNDS:-5}; ++r)); do
    for ((k = 0; k < ${#kinds[@]}; ++k)); do
      case "${kinds[(k + r + 1) % ${#kinds[@]}]}" in
        editor)
          read -r f m < <(start_once visit "$build/zorbel")
          ((r >= 0)) && ef+=("$f") && em+=("$m") ;;
        before)
          read -r f m < <(start_once visit "$START_BEFORE")
          ((r >= 0)) && bf+=("$f") && bm+=("$m") ;;
        anchor)
          read -r f m < <(start_once none "$build/bench/sdl_window")
          ((r >= 0)) && af+=("$f") && am+=("$m") ;;
      esac
    done
  done
  start_row start_to_first_frame_s "$(median "${ef[@]}")" "$(median "${af[@]}")"
  round_ratio "${ef[*]}" "${af[*]}"
  start_row peak_mb_every_page "$(median "${em[@]}")" "$(median "${am[@]}")"
  if [ -n "${START_BEFORE:-}" ]; then
    echo "before ($START_BEFORE), same rounds, same anchor:"
    start_row start_to_first_frame_s "$(median "${bf[@]}")" "$(median "${af[@]}")"
    round_ratio "${bf[*]}" "${af[*]}"
    start_row peak_mb_every_page "$(median "${bm[@]}")" "$(median "${am[@]}")"
  fi
}

scales="${WHOLE_PROGRAM_SCALES:-1 2}"

# Runs a section once for each scale, its rows under a line that names the scale.
at_each_scale() {
  local s
  for s in $scales; do
    echo
    echo "scale $s:"
    ZORBEL_SCALE="$s" "$@"
  done
}

want start && at_each_scale start_and_pages

# ---- Drag rows -----------------------------------------------------------------------------------

# A user's drag: the pointer rests on a band's handle, presses, moves DRAG_MOVES times at 92 moves
# per second (dragprobe's path, through the plot), releases. The editor is linked to a box that
# holds a new box's settings (boxsim --demo): peak bands spread along the 0 dB line, so the drag
# reshapes the curve and each 150 ms sends the band's values to the box, as it does for a user.
# The zero memory of the other sections' box holds only bypassed bands, stacked in one corner.
# The editor runs with the frame log (ZORBEL_FRAME_LOG), whose lines count its renders and
# presented frames; writing them costs the editor a little of the processor time measured.
drag_moves="${DRAG_MOVES:-400}"
drag_rate=92

# Processor time of all threads of a process so far, in nanoseconds.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{n += $1} END {printf "%.0f\n", n}'; }

frame_lines() { grep -c "frame: $2" "$1" 2>/dev/null || true; }

# One drag by a process's window from X,Y: prints "cpu-ms-per-move moves-per-s renders presented"
# (the counts from the frame log LOG, which may be /dev/null).
drag_once() {
  local pid="$1" x="$2" y="$3" log="$4" c0 c1 r0 r1 p0 p1 rate
  xdotool mousemove "$x" "$y"
  sleep 0.3
  xdotool mousemove "$((x + 1))" "$y"  # the graph takes the band it hovers
  sleep 0.5
  r0=$(frame_lines "$log" "graph rendered")
  p0=$(frame_lines "$log" presented)
  c0=$(cpu_ns "$pid")
  xdotool mousedown 1
  rate=$("$build/bench/dragprobe" move "$((x + 1))" "$y" "$drag_moves" "$drag_rate")
  xdotool mouseup 1
  sleep 0.3  # the last move's paint and the last notice to the box
  c1=$(cpu_ns "$pid")
  r1=$(frame_lines "$log" "graph rendered")
  p1=$(frame_lines "$log" presented)
  awk -v c="$((c1 - c0))" -v n="$drag_moves" -v rate="$rate" -v r="$((r1 - r0))" -v p="$((p1 - p0))" \
    'BEGIN {printf "%.4f %s %d %d\n", c / 1e6 / n, rate, r, p}'
}

# Starts a program with a home of its own (two editors are then no second copy of one another) and
# waits until its window shows; prints its pid.
start_shown() {
  local log="$1" home="$2" pid
  shift 2
  mkdir -p "$home/home" "$home/run"
  chmod 700 "$home/run"
  HOME="$home/home" XDG_RUNTIME_DIR="$home/run" "$@" >"$log" 2>&1 &
  pid=$!
  for _ in $(seq 600); do
    xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1 && break
    sleep 0.05
  done
  echo "$pid"
}

# One drag of the editor PID (its window raised over the others) from the handle dragprobe finds:
# prints "cpu-ms-per-move moves-per-s renders presented x y" (x y: where the drag started).
editor_drag() {
  local pid="$1" log="$2" x y
  xdotool search --onlyvisible --pid "$pid" 2>/dev/null | while read -r w; do xdotool windowraise "$w"; done
  sleep 1  # the raised window shows
  read -r x y < <("$build/bench/dragprobe" find) || return 1
  echo "$(drag_once "$pid" "$x" "$y" "$log") $x $y"
}

renders_per_frame() { awk -v r="$1" -v p="$2" 'BEGIN {printf "%.3f", (p > 0 ? r / p : 0)}'; }

# The rows for the editor's figure $1, the anchor's $2 (empty: the anchor drew in no round) and
# the editor's renders per presented frame $3.
drag_rows() {
  if [ -z "$2" ]; then
    printf '%-30s %10.3f %10s %8s\n' cpu_ms_per_move "$1" - -
    echo "(no ratio: the anchor drew nothing in any round)"
  else
    awk -v a="$1" -v b="$2" 'BEGIN {printf "%-30s %10.3f %10.3f %8.2f\n", "cpu_ms_per_move", a, b, (b > 0 ? a / b : 0)}'
  fi
  printf '%-30s %10s %10s %8s\n' renders_per_presented_frame "$3" - -
}

# Runs last: it puts its own box in place of the shared one. With DRAG_BEFORE=<an older zorbel> that
# binary runs beside the editor, linked to the same box, and drags in the same rounds.
drag_row() {
  local editor before="" anchor r c rate rn pn x y
  local -a ec=() ac=() er=() rates=() rn_all=() pn_all=() bc=() br=()
  kill "$box" 2>/dev/null
  wait "$box" 2>/dev/null
  for _ in $(seq 100); do ss -ltn 2>/dev/null | grep -q ':8899 ' || break; sleep 0.1; done
  "$build/tests/boxsim/boxsim" --tcp 8899 --quiet --demo >/dev/null &
  box=$!
  pids+=("$box")
  if [ -n "${DRAG_BEFORE:-}" ]; then
    before=$(ZORBEL_FRAME_LOG=1 start_shown "$work/log.drag.before" "$work/before" "$DRAG_BEFORE")
    pids+=("$before")
  fi
  editor=$(ZORBEL_FRAME_LOG=1 start_shown "$work/log.drag" "$work" "$build/zorbel")
  pids+=("$editor")
  sleep "$settle"
  # Both editors and the anchor are dragged at one place of their windows, which stand as one, so
  # that dragprobe finds the raised one's handles alone.
  local ex=0 ey=0 ax ay w
  read -r ex ey < <(window_origin "$editor" "Zorbel Editor") || echo "no main window of the editor" >&2
  if [ -n "$before" ]; then
    w=$(xdotool search --onlyvisible --pid "$before" --name '^Zorbel Editor$' 2>/dev/null | head -1)
    [ -n "$w" ] && xdotool windowmove --sync "$w" "$ex" "$ey"
  fi
  # The scale the editor drew at, for the handles dragprobe looks for and for the anchor.
  local shown
  shown=$(sed -n 's/.*windows drawn at scale \([0-9.]*\).*/\1/p' "$work/log.drag" | head -1)
  if [ -n "$shown" ] && [ "$shown" != "${ZORBEL_SCALE:-1}" ]; then
    echo "the editor drew at scale $shown, not ${ZORBEL_SCALE:-1}: its window fits the screen only so" >&2
    export ZORBEL_SCALE="$shown"
  fi
  for p in "$editor" $before; do
    ss -tnp state established '( dport = :8899 )' 2>/dev/null | grep -q "pid=$p," ||
      echo "editor $p holds no link to the box: the drag rows are not the linked editor's" >&2
  done
  for ((r = 1; r <= ${DRAG_ROUNDS:-5}; ++r)); do
    if ! read -r c rate rn pn x y < <(editor_drag "$editor" "$work/log.drag"); then
      echo "drag round $r: no band handle on the screen" >&2
      break
    fi
    ((rn > 0 && pn > 0)) || echo "drag round $r: the graph rendered $rn times, $pn frames presented" >&2
    ec+=("$c") rates+=("$rate") er+=("$(renders_per_frame "$rn" "$pn")") rn_all+=("$rn") pn_all+=("$pn")
    if [ -n "$before" ] && read -r c _ rn pn _ _ < <(editor_drag "$before" "$work/log.drag.before"); then
      bc+=("$c") br+=("$(renders_per_frame "$rn" "$pn")")
    fi
    anchor=$(start_shown "$work/log.anchor" "$work" "$build/bench/sdl_window" --follow)
    pids+=("$anchor")
    sleep 0.5
    ax=0 ay=0
    read -r ax ay < <(window_origin "$anchor" sdl_window)
    read -r c rate _ _ < <(drag_once "$anchor" "$((x - ex + ax))" "$((y - ey + ay))" /dev/null)
    rates+=("$rate")
    if grep -q "followed the pointer" "$work/log.anchor"; then
      ac+=("$c")
    else
      echo "drag round $r: the anchor drew nothing (the drag at $((x - ex + ax)),$((y - ey + ay)) missed its plot)" >&2
    fi
    kill "$anchor"
    wait "$anchor" 2>/dev/null
  done
  kill "$editor" $before
  wait "$editor" $before 2>/dev/null || true
  ((${#ec[@]} > 0)) || return
  echo
  printf '%-30s %10s %10s %8s\n' "measure (${#ec[@]} x $drag_moves moves)" editor anchor ratio
  local anchor_ms=""
  ((${#ac[@]} > 0)) && anchor_ms=$(median "${ac[@]}")
  drag_rows "$(median "${ec[@]}")" "$anchor_ms" "$(median "${er[@]}")"
  echo "(per drag: $(median "${rn_all[@]}") renders, $(median "${pn_all[@]}") frames presented;" \
    "moves per second reached: $(median "${rates[@]}"); anchor: sdl_window --follow)"
  if ((${#bc[@]} > 0)); then
    echo "before ($DRAG_BEFORE), same rounds, same anchor:"
    drag_rows "$(median "${bc[@]}")" "$anchor_ms" "$(median "${br[@]}")"
  fi
}

want drag && at_each_scale drag_row

# ---- Window move row -----------------------------------------------------------------------------

# Where the main window's title strip is pressed for a move (window units, clear of its buttons).
title_grab=(300 30)

# One move of the main window of editor PID by its title strip, the window first put at 200,200:
# prints the processor time per mouse move (ms); nothing when the window stayed where it was.
window_move_once() {
  local pid="$1" w ox oy nx ny c
  w=$(xdotool search --onlyvisible --pid "$pid" --name '^Zorbel Editor$' 2>/dev/null | head -1)
  [ -n "$w" ] || return 1
  xdotool windowmove --sync "$w" 200 200
  sleep 1  # the program has taken its window's place
  read -r ox oy < <(window_origin "$pid" "Zorbel Editor") || return 1
  c=$(drag_once "$pid" \
    "$(awk -v v="${title_grab[0]}" -v s="${ZORBEL_SCALE:-1}" -v o="$ox" 'BEGIN {print o + int(v * s + 0.5)}')" \
    "$(awk -v v="${title_grab[1]}" -v s="${ZORBEL_SCALE:-1}" -v o="$oy" 'BEGIN {print o + int(v * s + 0.5)}')" \
    /dev/null | awk '{print $1}')
  read -r nx ny < <(window_origin "$pid" "Zorbel Editor")
  if [ "$nx $ny" = "$ox $oy" ]; then
    echo "editor $pid: its window did not move (still at $ox,$oy)" >&2
    return 1
  fi
  echo "$c"
}

# DRAG_ROUNDS moves of program $1's window, linked to the box (one editor at a time: the box
# serves one link); prints each move's figure on a line.
window_moves() {
  local editor r c
  editor=$(start_shown "$work/log.move.$2" "$work/$2" "$1")
  pids+=("$editor")
  sleep "$settle"
  ss -tnp state established '( dport = :8899 )' 2>/dev/null | grep -q "pid=$editor," ||
    echo "editor $editor holds no link to the box: the move row is not the linked editor's" >&2
  for ((r = 1; r <= ${DRAG_ROUNDS:-5}; ++r)); do
    if c=$(window_move_once "$editor") && [ -n "$c" ]; then echo "$c"; else echo "move round $r of $1: no move" >&2; fi
  done
  kill "$editor"
  wait "$editor" 2>/dev/null || true
}

move_row() {
  local -a ec=() bc=()
  mapfile -t ec < <(window_moves "$build/zorbel" this)
  [ -n "${DRAG_BEFORE:-}" ] && mapfile -t bc < <(window_moves "$DRAG_BEFORE" before)
  ((${#ec[@]} > 0)) || return
  echo
  printf '%-30s %10s %10s %8s\n' "measure (${#ec[@]} x $drag_moves moves)" editor before ratio
  if ((${#bc[@]} > 0)); then
    awk -v a="$(median "${ec[@]}")" -v b="$(median "${bc[@]}")" \
      'BEGIN {printf "%-30s %10.3f %10.3f %8.2f\n", "cpu_ms_per_move_step", a, b, (b > 0 ? a / b : 0)}'
  else
    printf '%-30s %10.3f %10s %8s\n' cpu_ms_per_move_step "$(median "${ec[@]}")" - -
  fi
}

want move && at_each_scale move_row
