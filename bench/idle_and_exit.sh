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
source "$here/program_under_xvfb.sh"
start_server

# The program once it has settled after its start.
start_settled() {
  start_program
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

start_settled

# The threads' context switches.
wakeups() { cat /proc/"$program_pid"/task/*/status | awk '/^(non)?voluntary_ctxt_switches/ {n += $2} END {print n}'; }
cpu0=$(cpu_seconds "$program_pid"); wake0=$(wakeups)
sleep "$seconds"
cpu1=$(cpu_seconds "$program_pid"); wake1=$(wakeups)
awk -v c0="$cpu0" -v c1="$cpu1" -v s="$seconds" -v w=$((wake1 - wake0)) \
  'BEGIN {printf "idle: %.2f %% of a core, %.1f thread wake-ups a second, over %d s\n", 100 * (c1 - c0) / s, w / s, s}'

times=()
for run in $(seq 1 "$exits"); do
  [ "$run" = 1 ] || start_settled
  end_program
  echo "exit $run after SIGTERM: $seconds_taken s, exit code $status"
  times+=("$seconds_taken")
done
printf '%s\n' "${times[@]}" | sort -n | awk '{t[NR] = $1} END {printf "exit, median of %d: %.3f s\n", NR, t[int((NR + 1) / 2)]}'
echo "backup files saved: $(ls "$folder"/DATA/BACKUP | wc -l), settings: $(wc -c <"$folder/VX4E.ini") bytes"
