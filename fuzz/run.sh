#!/usr/bin/env bash
# fuzz/run.sh [seconds] [target...]
# Builds the fuzz targets with clang and the sanitizers, writes the seeds with the program's
# own writers and runs each target for the given seconds (default 60), at most FUZZ_PARALLEL
# (default 3) at once. Inputs that fail land in fuzz/crashes/<target>/; replay them in the
# normal build with `ctest -R replay` once the decoder is fixed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${FUZZ_BUILD_DIR:-$here/../build-fuzz}
jobs=${FUZZ_JOBS:-3}
parallel=${FUZZ_PARALLEL:-3}
seconds=${1:-60}
shift || true
# Each target, the writer of its seeds (none: an empty corpus) and its longest input.
declare -A writer=([system_file_check]=write_system_file_seeds [frame_unpack]=write_link_seeds
                   [serial_frames]=write_link_seeds [usb_sysex]=write_link_seeds [range_check]=
                   [receive]=write_store_seeds [simulation]=write_store_seeds
                   [data_files]=write_store_seeds [settings]=write_store_seeds
                   [system_file_load]=write_system_file_seeds)
declare -A max_len=([system_file_check]=131072 [frame_unpack]=1024 [serial_frames]=8192
                    [usb_sysex]=8192 [range_check]=20481 [receive]=65536 [simulation]=512
                    [data_files]=65536 [settings]=8192 [system_file_load]=131072)
all=(system_file_check system_file_load range_check frame_unpack serial_frames usb_sysex receive simulation data_files
     settings)
if [ $# -gt 0 ]; then targets=("$@"); else targets=("${all[@]}"); fi
writers=()
for target in "${targets[@]}"; do
  [ -n "${max_len[$target]:-}" ] || { echo "unknown target $target" >&2; exit 2; }
  [ -z "${writer[$target]}" ] || writers+=("${writer[$target]}")
done
mapfile -t writers < <(printf '%s\n' "${writers[@]}" | sort -u | grep .)
"$here/../scripts/install-deps.sh" --fuzz
cxx=$(command -v clang++ || command -v clang++-14)

cmake -S "$here/.." -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=Debug \
  -DVX4E_FUZZ=ON -DVX4E_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target "${writers[@]}" "${targets[@]/#/fuzz_}"
seeds="$build/seeds"
for w in "${writers[@]}"; do "$build/bin/$w" "$seeds"; done

# The store's targets start a program folder per run; in memory its files cost no disk.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=${TMPDIR:-/dev/shm}; fi
# Runs one target; its result goes to $build/<target>.result.
run_target() {
  local target=$1 corpus="$build/corpus/$1" crashes="$here/crashes/$1"
  mkdir -p "$corpus" "$crashes" "$seeds/$target"
  if "$build/bin/fuzz_$target" -max_total_time="$seconds" -max_len="${max_len[$target]}" -artifact_prefix="$crashes/" \
      "$corpus" "$seeds/$target" >"$build/$target.log" 2>&1; then
    echo "$target: clean" >"$build/$target.result"
  else
    echo "$target: FAILED, see $build/$target.log and $crashes/" >"$build/$target.result"
  fi
}
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$parallel" ]; then wait -n || true; running=$((running - 1)); fi
  run_target "$target" &
  running=$((running + 1))
done
wait
status=0
for target in "${targets[@]}"; do
  cat "$build/$target.result"
  grep -q clean "$build/$target.result" || status=1
done
exit $status
