#!/usr/bin/env bash
# bench/display_loss.sh [program] [runs]
# The program's end when SIGTERM and the loss of its X server come together, `runs` times
# (default 10): each run starts the built program offline under a private X server, then
# sends SIGTERM and ends the server at the same moment. Every run must end with code 0 (no
# crash) and leave every backup file whole (the size a clean exit writes).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=${1:-$here/../build/bin/VX4E}
runs=${2:-10}
source "$here/program_under_xvfb.sh"

start() {
  start_server
  start_program
}
# Waits for the program, then ends the server if it still runs; the program's exit code is
# left in $status.
finish() {
  status=0
  { wait "$program_pid"; } 2>/dev/null || status=$?
  program_pid=
  { kill -9 "$xvfb_pid"; wait "$xvfb_pid"; } 2>/dev/null || true
  xvfb_pid=
}
sizes() { (cd "$folder/DATA/BACKUP" && stat -c '%n %s' * | sort); }

# A first run ended by SIGTERM alone gives the backups their whole sizes.
start
kill -TERM "$program_pid"
finish
[ "$status" = 0 ] || { echo "the first, plain SIGTERM exit failed" >&2; exit 1; }
whole=$(sizes)

failed=0
for run in $(seq 1 "$runs"); do
  start
  sleep 0.$((RANDOM % 5))
  kill -TERM "$program_pid"; kill -9 "$xvfb_pid"
  finish
  if [ "$status" != 0 ]; then echo "run $run: exit code $status"; failed=1; fi
  if [ "$(sizes)" != "$whole" ]; then echo "run $run: backup files not whole"; failed=1; fi
done
[ "$failed" = 0 ] && echo "$runs runs: every exit code 0, every backup file whole"
exit "$failed"
