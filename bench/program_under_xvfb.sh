# Sourced by the benchmark scripts that run the built program: the program, its interface
# libraries and version file copied into a fresh program folder ($folder), a private X server
# started on a display it picks itself (start_server) and the program started offline there,
# returning once its main window is up (start_program). Everything ends with the script.
# Needs $program; sets $xvfb_pid, $program_pid and DISPLAY.
[ -x "$program" ] || { echo "no program at $program" >&2; exit 2; }
for tool in Xvfb xdotool; do command -v $tool >/dev/null || { echo "needs $tool" >&2; exit 2; }; done

folder=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
  [ -z "$program_pid" ] || kill -9 "$program_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || { kill -9 "$xvfb_pid"; wait "$xvfb_pid"; } 2>/dev/null || true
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

# Xvfb writes the number of the display it took into the pipe once it takes clients.
start_server() {
  exec 3<>"$folder/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t 10 number <&3 || { echo "Xvfb did not start" >&2; exit 1; }
  exec 3>&-
  export DISPLAY=":$number"
}

start_program() {
  (cd "$folder" && exec ./VX4E >/dev/null 2>&1) &
  program_pid=$!
  timeout 20 xdotool search --sync --onlyvisible --name "VX4E Manager" >/dev/null || { echo "no main window" >&2; exit 1; }
}

# CPU seconds the threads of process $1 have run so far (from the scheduler's nanosecond
# counts: clock ticks are too coarse for an idle program).
cpu_seconds() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {printf "%.4f", ns / 1e9}'; }
