#!/usr/bin/env bash
# bench/start_to_window.sh [program] [runs] [yardstick]
# What a start costs the machine up to the first window: starts the built program offline in
# a program folder under a private X server, `runs` times (default 10, after one start not
# counted that lays out the data folder), and takes the CPU time its threads have used when
# its main window is on screen and has painted (from /proc/<pid>/task/*/schedstat: polled
# every 10 ms until the window maps, then until the process is idle). In
# turn with each start, the same for `yardstick` (default build/bin/bench_plain_window, a
# plain Qt window), so that a drifting machine moves both alike. Prints the medians and
# their ratio.
set -euo pipefail
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
program=${1:-$here/../build/bin/VX4E}
runs=${2:-10}
yardstick=${3:-$(dirname "$program")/bench_plain_window}
[ -x "$yardstick" ] || { echo "no yardstick at $yardstick (build bench_plain_window)" >&2; exit 2; }
yardstick=$(realpath "$yardstick")
source "$here/program_under_xvfb.sh"
start_server

# A window is mapped before it has painted: the first paint is over once the process has used
# less than this much CPU in one settle interval after the window showed.
settle_interval=0.05
settled_cpu=0.0005
# Starts `$1` (run in $folder), waits for its window titled $2 and then for its first paint to
# be over; prints its CPU seconds by then.
start_cpu() {
  local command=$1 title=$2 pid cpu before
  (cd "$folder" && exec $command >/dev/null 2>&1) &
  pid=$!
  until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || { echo "$command ended before its window showed" >&2; exit 1; }
    sleep 0.01
  done
  cpu=$(cpu_seconds "$pid")
  while
    before=$cpu
    sleep "$settle_interval"
    cpu=$(cpu_seconds "$pid")
    awk -v a="$before" -v b="$cpu" -v d="$settled_cpu" 'BEGIN {exit !(b - a >= d)}'
  do :; done
  kill -TERM "$pid"; wait "$pid" 2>/dev/null || true
  echo "$before"
}

start_cpu ./VX4E "VX4E Manager" >/dev/null
program_cpu=(); plain_cpu=()
for _ in $(seq 1 "$runs"); do
  program_cpu+=("$(start_cpu ./VX4E "VX4E Manager")")
  plain_cpu+=("$(start_cpu "$yardstick" "plain window")")
done
median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
p=$(median "${program_cpu[@]}"); q=$(median "${plain_cpu[@]}")
awk -v p="$p" -v q="$q" -v n="$runs" 'BEGIN {printf "CPU to the first window, median of %d: program %.3f s, plain Qt window %.3f s, ratio %.2f\n", n, p, q, p / q}'
