#!/usr/bin/env bash
# The drag row's anchor (sdl_window --follow) at the editor's scale: its window is the main window's
# size at that scale, and a drag over the place where the editor shows its graph's plot at that scale
# has it draw, which it says on standard error. Runs on an Xvfb display of its own.
#   bench/anchor_test.sh <sdl_window>
set -uo pipefail
anchor="$1"
for p in Xvfb xdotool xwininfo; do command -v "$p" >/dev/null || { echo "$p is missing"; exit 77; }; done
tmp="$(mktemp -d)"
server=""
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

exec 3>"$tmp/displayfd"
Xvfb -displayfd 3 -screen 0 2560x1440x24 -nolisten tcp -noreset >/dev/null 2>&1 &
server=$!
exec 3>&-
for _ in $(seq 600); do [ -s "$tmp/displayfd" ] && break; sleep 0.1; done
[ -s "$tmp/displayfd" ] || { echo "no Xvfb display"; exit 1; }
export DISPLAY=":$(head -1 "$tmp/displayfd")"

# Every wait ends by a deadline, and each call of a tool is given a while: now and then one waits
# on and on for a window that has gone.
px() { awk -v v="$1" -v s="$2" 'BEGIN {print int(v * s + 0.5)}'; }
failures=0
for scale in 1 1.5 2; do
  # A start that ends before its window shows (the display refused it for a moment on a crowded
  # machine) says why and is tried again, up to three times.
  info=""
  for _ in 1 2 3; do
    ZORBEL_SCALE="$scale" "$anchor" --follow 2>"$tmp/log" &
    program=$!
    end=$((SECONDS + 120))
    while ((SECONDS < end)) && kill -0 "$program" 2>/dev/null; do
      info=$(timeout 10 xwininfo -name sdl_window 2>/dev/null)
      grep -q "IsViewable" <<<"$info" && break
      info=""
      sleep 0.2
    done
    [ -n "$info" ] && break
    if kill -0 "$program" 2>/dev/null; then break; fi
    wait "$program"
    echo "scale $scale: the anchor ended (exit $?) before its window showed: $(cat "$tmp/log")"
    program=""
  done
  if [ -z "$info" ]; then
    echo "scale $scale: no window"
    failures=$((failures + 1))
  else
    size="$(sed -n 's/.*Width: //p' <<<"$info")x$(sed -n 's/.*Height: //p' <<<"$info")"
    want="$(px 1200 "$scale")x$(px 607 "$scale")"
    [ "$size" = "$want" ] || { echo "scale $scale: the window is $size, not $want"; failures=$((failures + 1)); }
    # Over the middle of the editor's plot (units 35..950 across, 350..587 down, in the window
    # wherever it stands), moving as a drag does, until the anchor has drawn or two minutes have passed.
    left=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    top=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    drew=0
    step=0
    end=$((SECONDS + 120))
    while ((SECONDS < end)); do
      timeout 10 xdotool mousemove "$((left + $(px $((492 + step++ % 20)) "$scale")))" "$((top + $(px 468 "$scale")))"
      grep -q "followed the pointer" "$tmp/log" && { drew=1; break; }
      sleep 0.1
    done
    ((drew)) || { echo "scale $scale: the anchor drew nothing for a drag over the plot"; failures=$((failures + 1)); }
  fi
  if [ -n "$program" ]; then
    kill "$program"
    wait "$program" 2>/dev/null
  fi
  program=""
done
((failures == 0)) && echo "anchor follows the drag at every scale"
exit $((failures > 0))
