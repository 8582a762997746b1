#!/usr/bin/env bash
# The windowed game's CPU use while nothing happens on screen, under a virtual X server.
# Not run by CI. Needs Xvfb (Debian: apt-get install xvfb).
#   bench/idle_cpu.sh [BUILD_DIR] [SECONDS]
# Starts the game in a window on a private virtual display, lets it reach its still title screen,
# then reports the CPU time of its main thread and of the whole process as a share of one core.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
secs=${2:-10}
command -v Xvfb >/dev/null || { echo "idle_cpu: needs Xvfb (apt-get install xvfb)" >&2; exit 2; }
[ -x "$build/orvel" ] || { echo "idle_cpu: no $build/orvel; build first" >&2; exit 2; }

tmp=$(mktemp -d)
xpid= gpid=
cleanup() {
  [ -n "$gpid" ] && kill "$gpid" 2>/dev/null || true
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# A display number nobody uses.
disp=77
while [ -e "/tmp/.X11-unix/X$disp" ] || [ -e "/tmp/.X$disp-lock" ]; do disp=$((disp + 1)); done
Xvfb ":$disp" -screen 0 1280x1024x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xpid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$disp" ] && break; sleep 0.1; done

DISPLAY=":$disp" SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$tmp/data" "$build/orvel" >"$tmp/game.log" 2>&1 &
gpid=$!
sleep 6  # start-up, loader and the title's fade-in

ticks() {  # utime + stime of a /proc stat file, in clock ticks
  awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "$1"
}
hz=$(getconf CLK_TCK)
m0=$(ticks "/proc/$gpid/task/$gpid/stat")
p0=$(ticks "/proc/$gpid/stat")
sleep "$secs"
m1=$(ticks "/proc/$gpid/task/$gpid/stat")
p1=$(ticks "/proc/$gpid/stat")
kill -0 "$gpid" 2>/dev/null || { echo "idle_cpu: the game ended early:" >&2; cat "$tmp/game.log" >&2; exit 1; }
awk -v m=$((m1 - m0)) -v p=$((p1 - p0)) -v hz="$hz" -v s="$secs" 'BEGIN {
  printf "idle windowed game over %d s: main thread %.1f%% of a core, whole process %.1f%%\n",
         s, 100 * m / hz / s, 100 * p / hz / s }'
