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
[ -x "$program" ] || { echo "no program at $program" >&2; exit 2; }
for tool in Xvfb xdotool; do command -v $tool >/dev/null || { echo "needs $tool" >&2; exit 2; }; done

folder=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
  [ -z "$program_pid" ] || kill -9 "$program_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill -9 "$xvfb_pid" 2>/dev/null || true
  rm -rf "$folder"
}
trap cleanup EXIT

built=$(dirname "$program")
cp "$program" "$folder/VX4E"
cp "$built"/*.so "$built/VERSION.DAT" "$folder/"
mkdir -p "$folder/runtime" && chmod 700 "$folder/runtime"
mkfifo "$folder/display"
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$folder/runtime"
unset WAYLAND_DISPLAY

# Starts Xvfb and the program; returns once the main window is up.
start() {
  exec 3<>"$folder/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t 10 number <&3 || { echo "Xvfb did not start" >&2; exit 1; }
  exec 3>&-
  export DISPLAY=":$number"
  (cd "$folder" && exec ./VX4E >/dev/null 2>&1) &
  program_pid=$!
  timeout 20 xdotool search --sync --onlyvisible --name "VX4E Manager" >/dev/null || { echo "no main window" >&2; exit 1; }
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
