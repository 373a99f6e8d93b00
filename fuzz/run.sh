#!/usr/bin/env bash
# fuzz/run.sh [seconds] [target...]
# Builds the fuzz targets with clang and the sanitizers, writes the seeds with the program's
# own writers and runs each target for the given seconds (default 60), all at once. Inputs
# that fail land in fuzz/crashes/<target>/; replay them in the normal build with
# `ctest -R replay` once the decoder is fixed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${FUZZ_BUILD_DIR:-$here/../build-fuzz}
jobs=${FUZZ_JOBS:-3}
seconds=${1:-60}
shift || true
# Each target, the writer of its seeds (none: an empty corpus) and its longest input.
declare -A writer=([system_file_check]=write_system_file_seeds [frame_unpack]=write_link_seeds
                   [serial_frames]=write_link_seeds [usb_sysex]=write_link_seeds [range_check]=)
declare -A max_len=([system_file_check]=131072 [frame_unpack]=1024 [serial_frames]=8192
                    [usb_sysex]=8192 [range_check]=20481)
if [ $# -gt 0 ]; then targets=("$@"); else targets=(system_file_check range_check frame_unpack serial_frames usb_sysex); fi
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

pids=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  crashes="$here/crashes/$target"
  mkdir -p "$corpus" "$crashes" "$seeds/$target"
  "$build/bin/fuzz_$target" -max_total_time="$seconds" -max_len="${max_len[$target]}" -artifact_prefix="$crashes/" \
    "$corpus" "$seeds/$target" >"$build/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "${targets[$i]}: clean"
  else
    status=1
    echo "${targets[$i]}: FAILED, see $build/${targets[$i]}.log and $here/crashes/${targets[$i]}/"
  fi
done
exit $status
