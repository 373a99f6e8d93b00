#!/usr/bin/env bash
# bench/idle_and_exit.sh [program] [seconds] [exits]
# Starts the built program offline in a fresh program folder under a private X server, lets it
# settle, then measures over `seconds` (default 20) how much of one core the idle program uses
# and how often its threads wake; then ends it with SIGTERM (as File > Exit, without asking)
# and measures how long the exit takes, backups and settings saved; `exits` times (default 5)
# in all, with the median. Run it on an optimised build (the default RelWithDebInfo or Release)
# on a quiet machine for numbers to compare.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=${1:-$here/../build/bin/VX4E}
seconds=${2:-20}
exits=${3:-5}
settle=3
[ -x "$program" ] || { echo "no program at $program" >&2; exit 2; }
for tool in Xvfb xdotool; do command -v $tool >/dev/null || { echo "needs $tool" >&2; exit 2; }; done

folder=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
  [ -z "$program_pid" ] || kill -9 "$program_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$folder"
}
trap cleanup EXIT

# The program with its interface libraries and version file, in a folder of its own.
built=$(dirname "$program")
cp "$program" "$folder/VX4E"
cp "$built"/*.so "$built/VERSION.DAT" "$folder/"
mkdir -p "$folder/runtime" && chmod 700 "$folder/runtime"

# Xvfb picks a free display and writes its number into the pipe.
mkfifo "$folder/display"
exec 3<>"$folder/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 10 number <&3 || { echo "Xvfb did not start" >&2; exit 1; }
exec 3>&-
export DISPLAY=":$number" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$folder/runtime"
unset WAYLAND_DISPLAY

start_program() {
  (cd "$folder" && exec ./VX4E >/dev/null 2>&1) &
  program_pid=$!
  timeout 20 xdotool search --sync --onlyvisible --name "VX4E Manager" >/dev/null || { echo "no main window" >&2; exit 1; }
  sleep "$settle"
}
# Ends the program with SIGTERM; leaves the seconds until it had gone in $seconds_taken and
# its exit code in $status.
end_program() {
  local start end
  status=0
  start=$(date +%s%N)
  kill -TERM "$program_pid"
  wait "$program_pid" || status=$?
  end=$(date +%s%N)
  program_pid=
  seconds_taken=$(awk -v ns=$((end - start)) 'BEGIN {printf "%.3f", ns / 1e9}')
}

start_program

# CPU time in clock ticks (user + system of every thread) and the threads' context switches.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$program_pid/stat"; }
wakeups() { cat /proc/"$program_pid"/task/*/status | awk '/^(non)?voluntary_ctxt_switches/ {n += $2} END {print n}'; }
ticks_per_second=$(getconf CLK_TCK)
cpu0=$(cpu_ticks); wake0=$(wakeups)
sleep "$seconds"
cpu1=$(cpu_ticks); wake1=$(wakeups)
awk -v c=$((cpu1 - cpu0)) -v hz="$ticks_per_second" -v s="$seconds" -v w=$((wake1 - wake0)) \
  'BEGIN {printf "idle: %.2f %% of a core, %.1f thread wake-ups a second, over %d s\n", 100 * c / hz / s, w / s, s}'

times=()
for run in $(seq 1 "$exits"); do
  [ "$run" = 1 ] || start_program
  end_program
  echo "exit $run after SIGTERM: $seconds_taken s, exit code $status"
  times+=("$seconds_taken")
done
printf '%s\n' "${times[@]}" | sort -n | awk '{t[NR] = $1} END {printf "exit, median of %d: %.3f s\n", NR, t[int((NR + 1) / 2)]}'
echo "backup files saved: $(ls "$folder"/DATA/BACKUP | wc -l), settings: $(wc -c <"$folder/VX4E.ini") bytes"
