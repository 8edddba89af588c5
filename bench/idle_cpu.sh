#!/usr/bin/env bash
# Whole-process CPU of the game in a window on a still screen: Xvfb, the
# default 540 x 960 window, a fresh data folder, a script that reaches the
# screen and waits there; utime + stime from /proc/PID/stat over SECONDS
# once the screen has settled, as a share of one core.
#
#   bench/idle_cpu.sh TINTO [SECONDS]
#
# Prints one line per screen: the first start's agreement, the categories
# (past the agreement and the tutorial) and the profile.
set -euo pipefail
tinto=$(realpath "$1")
seconds=${2:-10}
settle=4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

display=
for n in $(seq 140 199); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
    display=":$n"
    break
  fi
done
[ -n "$display" ] || { echo "idle_cpu.sh: no free display" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x1280x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# A data folder past the agreement and the tutorial, made by a headless run.
played="$work/played"
mkdir -p "$played"
printf 'wait 1.5\ntap @accept\nwait 3.5\ntap @tutorial_skip\nwait 1\nexpect screen categories\nquit\n' \
  >"$work/played.script"
"$tinto" --headless --data-dir "$played" --script "$work/played.script" >/dev/null 2>&1

# NAME FOLDER [X Y]: the game on FOLDER in a window, without a script (a
# scripted window keeps a fixed clock); X Y, window pixels, is clicked once
# the screen has come up.
measure() {
  local name=$1 data=$2 x=${3:-} y=${4:-}
  DISPLAY=$display "$tinto" --data-dir "$data" >/dev/null 2>&1 &
  local pid=$!
  sleep 4
  if [ -n "$x" ]; then
    local window
    window=$(DISPLAY=$display xdotool search --sync --pid "$pid" | head -n 1)
    DISPLAY=$display xdotool mousemove --window "$window" "$x" "$y" click 1
  fi
  sleep "$settle"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "idle_cpu.sh: the $name run ended early" >&2
    return 1
  fi
  local before after
  before=$(cpu_ticks "$pid")
  sleep "$seconds"
  after=$(cpu_ticks "$pid")
  if [ -n "${IDLE_CPU_SHOTS:-}" ]; then
    DISPLAY=$display xwd -silent -id "$(DISPLAY=$display xdotool search --pid "$pid" | head -n 1)" \
      >"$IDLE_CPU_SHOTS/$name.xwd" || true
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v n="$name" -v t=$((after - before)) -v hz="$ticks" -v s="$seconds" \
    'BEGIN { printf "%-12s %5.1f %% of a core\n", n, 100 * t / hz / s }'
}

mkdir -p "$work/fresh"
measure agreement "$work/fresh"
measure categories "$played"
# The profile tab, bottom right of the 540 x 960 window.
measure profile "$played" 450 920
