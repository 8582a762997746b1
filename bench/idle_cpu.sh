#!/usr/bin/env bash
# The windowed game's CPU use while nothing happens on screen, under a virtual X server.
# Not run by CI. Needs Xvfb and xdotool (Debian: apt-get install xvfb xdotool).
#   bench/idle_cpu.sh [BUILD_DIR] [SECONDS]
# Starts the game in a window on a private virtual display, lets it reach its still title screen
# and reports the CPU time of its main thread and of the whole process as a share of one core;
# then starts a new game with keys (easy, no sound) and reports the same for the player standing
# in the cottage.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
secs=${2:-10}
for t in Xvfb xdotool; do
  command -v $t >/dev/null || { echo "idle_cpu: needs $t (apt-get install xvfb xdotool)" >&2; exit 2; }
done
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
measure() {  # what: the main thread's and the process's share of a core over $secs seconds
  local m0 p0 m1 p1
  m0=$(ticks "/proc/$gpid/task/$gpid/stat")
  p0=$(ticks "/proc/$gpid/stat")
  sleep "$secs"
  m1=$(ticks "/proc/$gpid/task/$gpid/stat")
  p1=$(ticks "/proc/$gpid/stat")
  kill -0 "$gpid" 2>/dev/null || { echo "idle_cpu: the game ended early:" >&2; cat "$tmp/game.log" >&2; exit 1; }
  awk -v m=$((m1 - m0)) -v p=$((p1 - p0)) -v hz="$hz" -v s="$secs" -v what="$1" 'BEGIN {
    printf "idle windowed game, %s, over %d s: main thread %.1f%% of a core, whole process %.1f%%\n",
           what, s, 100 * m / hz / s, 100 * p / hz / s }'
}
measure "still title"

# A new game as a player starts it: the start screen, new game, no sound, the first look and
# "decide" for the name, yes, the difficulty's explanation paged on, easy, the layout hint.
key() { DISPLAY=":$disp" xdotool key --clearmodifiers "$@"; sleep 0.6; }
key Return; key Return; sleep 1; key Down; key Return; sleep 2
key Return; sleep 1; key Return; sleep 1; key Down; key Down; key Return; sleep 1; key Return; sleep 2
for _ in $(seq 8); do key Return; done
sleep 2; key Return; sleep 1; key Return; sleep 4
measure "still field (the cottage at a new game)"
