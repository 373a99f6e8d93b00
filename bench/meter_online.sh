#!/usr/bin/env bash
# bench/meter_online.sh [program] [windows] [seconds]
# What the level meters cost online: starts the built program in a fresh program folder
# under a private X server against the serial console double (console_double beside the
# program, streaming a meter frame of changed levels every 60 ms for what the program asks,
# and echoing its Console Setup writes as a console does), connects it with a DOWNLOAD,
# opens the METER function's first tab (56 level meters, the most any page shows) and takes
# the share of a core the program uses in each of `windows` windows of `seconds` (default 12
# of 5 s). The same for the UTILITY function's PREFERENCE page (no meter), in two turns of
# half the windows each, so that a drifting machine moves both alike. Prints the medians,
# their ratio and how many windows of each went over 5 %.
# Needs console_double beside the program: the tests' build or the benchmarks' has it.
set -euo pipefail
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
program=${1:-$here/../build/bin/VX4E}
windows=${2:-12}
seconds=${3:-5}
double=$(dirname "$program")/console_double
[ -x "$double" ] || { echo "no console double at $double (build console_double)" >&2; exit 2; }
settle=3
over_pct=5
source "$here/program_under_xvfb.sh"

double_pid=
trap '[ -z "$double_pid" ] || kill "$double_pid" 2>/dev/null || true; cleanup' EXIT
start_server

# The double prints its port on the first line and each meter request the program sends on
# stderr ("meter request: area 4 address 1100 length 112").
"$double" --meters --echo-setup "$folder/VERSION.DAT" >"$folder/double.port" 2>"$folder/double.log" &
double_pid=$!
for _ in $(seq 1 50); do [ -s "$folder/double.port" ] && break; sleep 0.1; done
port=$(head -n 1 "$folder/double.port")
[ -n "$port" ] || { echo "the console double gave no port" >&2; exit 1; }
printf '[HOST]\nDEVICE=%s\n' "$port" >"$folder/VX4E.ini"
start_program

# Clicks in the view's coordinates (the 800 x 600 client area at the window's bottom).
geometry=$(xdotool search --onlyvisible --name "VX4E Manager" getwindowgeometry --shell | head -n 5)
window_x=$(sed -n 's/^X=//p' <<<"$geometry"); window_y=$(sed -n 's/^Y=//p' <<<"$geometry")
window_height=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
view_x=$window_x; view_y=$((window_y + window_height - 600))
click() { xdotool mousemove --sync $((view_x + $1)) $((view_y + $2)) click 1; }
# Whether a meter request matching the pattern $1 came after line $2 of the log, waiting up
# to $3 s for it.
requested() {
  local pattern=$1 after=$2 limit=$3
  for _ in $(seq 1 $((limit * 10))); do
    tail -n +"$((after + 1))" "$folder/double.log" | grep -Eq "meter request: $pattern" && return 0
    sleep 0.1
  done
  return 1
}
requests() { grep -c "meter request" "$folder/double.log" || true; }

# FUNCTION, then CONNECTION in the function menu, then DOWNLOAD in its popup; a click before
# the popup's first paint is lost, so it is given until the popup goes.
click 754 79; sleep 1
click 260 494
popup=$(timeout 10 xdotool search --sync --onlyvisible --name '^CONNECTION$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$popup")"
for _ in $(seq 1 10); do
  sleep 0.5
  xdotool mousemove --sync $((X + 203)) $((Y + 129)) click 1
  sleep 0.5
  xdotool search --onlyvisible --name '^CONNECTION$' >/dev/null 2>&1 || break
done
# Online and idle once the program asks for its first meters (not for the stop of a setup).
requested "area [0-9]+ address [1-9A-E]" 0 120 || { echo "the program did not come online" >&2; exit 1; }

# Shows function $1 from the function menu (its button in a row of eight), then the tab at
# strip x $2, until the program asks for the meters matching the pattern $3. A click the
# program is not ready for is lost, so the clicks are given three times.
show_page() {
  local function=$1 tab_x=$2 pattern=$3 before
  before=$(requests)
  for _ in 1 2 3; do
    click 754 79; sleep 1
    click $((62 + 96 * (function % 8))) $((134 + 130 * (function / 8))); sleep 1
    click "$tab_x" 82
    if requested "$pattern" "$before" 5; then sleep "$settle"; return; fi
  done
  echo "function $function: no meter request matching '$pattern'" >&2; exit 1
}
meter_page() { show_page 6 40 "area [0-9]+ address 1[01]00 length 112"; }
reference_page() { show_page 4 40 "area [0-9]+ address 4800 length 4"; }

# Prints the share of a core (percent) the program used in each of $1 windows.
measure() {
  local n=$1 before after
  for _ in $(seq 1 "$n"); do
    before=$(cpu_seconds "$program_pid")
    sleep "$seconds"
    after=$(cpu_seconds "$program_pid")
    awk -v a="$before" -v b="$after" -v s="$seconds" 'BEGIN {printf "%.3f\n", 100 * (b - a) / s}'
  done
}

half=$(((windows + 1) / 2))
meter=(); reference=()
for _ in 1 2; do
  meter_page; meter+=($(measure "$half"))
  reference_page; reference+=($(measure "$half"))
done
median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
over() { printf '%s\n' "$@" | awk -v o="$over_pct" '$1 > o {n++} END {print n + 0}'; }
m=$(median "${meter[@]}"); r=$(median "${reference[@]}")
echo "METER tab, 56 meters, windows of $seconds s (%): ${meter[*]}"
echo "UTILITY PREFERENCE, no meter (%):      ${reference[*]}"
awk -v m="$m" -v r="$r" -v mo="$(over "${meter[@]}")" -v ro="$(over "${reference[@]}")" -v n="${#meter[@]}" -v o="$over_pct" 'BEGIN {
  printf "online CPU, median of %d windows: METER page %.2f %% of a core, page without meters %.2f %%, ratio %.2f; windows over %d %%: %d and %d of %d\n", n, m, r, m / r, o, mo, ro, n
}'
kill -TERM "$program_pid"; wait "$program_pid" 2>/dev/null || true
program_pid=
