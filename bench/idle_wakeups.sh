#!/usr/bin/env bash
# bench/idle_wakeups.sh [program] [seconds] [yardstick]
# How often the idle program's threads wake: starts the built program offline in a fresh
# program folder under a private X server, lets it settle, then counts the voluntary context switches
# of each of its threads over `seconds` (default 10) from /proc/<pid>/task/*/status, and
# prints them a second, with the threads that wake most (name and thread id), and the share
# of a core the program used meanwhile. Then does the same for `yardstick`
# (default build/bin/bench_plain_window, a plain Qt window with nothing in it) on the same
# server, so the two figures come from the same minute of a shared machine.
set -euo pipefail
export LC_ALL=C   # one sort order for join
here=$(cd "$(dirname "$0")" && pwd)
program=${1:-$here/../build/bin/VX4E}
seconds=${2:-10}
yardstick=${3:-$(dirname "$program")/bench_plain_window}
settle=3
source "$here/program_under_xvfb.sh"
start_server

# "tid name wake-ups" for every thread of process $1: its voluntary context switches (a thread
# that goes to sleep and is woken). Preemptions by other processes count as involuntary ones and
# say nothing of the program, so a busy machine does not inflate the figure.
thread_switches() {
  local task
  for task in /proc/"$1"/task/*; do
    awk -v tid="${task##*/}" -v name="$(tr ' ' _ <"$task/comm" 2>/dev/null)" \
      '/^voluntary_ctxt_switches/ {n += $2} END {if (name != "") print tid, name, n}' "$task/status" 2>/dev/null || true
  done
}
# Counts the wake-ups and the CPU time of process $2 over $seconds and prints them under the
# label $1.
measure() {
  local label=$1 pid=$2 before after cpu0 cpu1
  cpu0=$(cpu_seconds "$pid"); before=$(thread_switches "$pid")
  sleep "$seconds"
  cpu1=$(cpu_seconds "$pid"); after=$(thread_switches "$pid")
  # Threads that ended in between drop out; threads that started count from zero.
  join -a 2 <(sort <<<"$before") <(sort <<<"$after") 2>/dev/null |
    awk -v s="$seconds" -v label="$label" -v c0="$cpu0" -v c1="$cpu1" '
    { d = NF == 5 ? $5 - $3 : $3; total += d; if (d > 0) by[$2 " " $1] = d }
    END {
      printf "%s: %.1f thread wake-ups a second, %.2f %% of a core, over %d s\n", label, total / s, 100 * (c1 - c0) / s, s
      for (t in by) printf "  %7.1f/s  %s\n", by[t] / s, t | "sort -rn | head -8"
    }'
}

start_program
sleep "$settle"
measure "idle program" "$program_pid"
kill -TERM "$program_pid"; wait "$program_pid" 2>/dev/null || true
program_pid=

if [ -x "$yardstick" ]; then
  "$yardstick" >/dev/null 2>&1 &
  plain_pid=$!
  timeout 20 xdotool search --sync --onlyvisible --name "plain window" >/dev/null || { echo "the yardstick shows no window" >&2; exit 1; }
  sleep "$settle"
  measure "plain Qt window" "$plain_pid"
  kill -TERM "$plain_pid"; wait "$plain_pid" 2>/dev/null || true
else
  echo "no yardstick at $yardstick (build bench_plain_window)"
fi
