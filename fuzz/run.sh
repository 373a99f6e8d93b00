#!/usr/bin/env bash
# Builds the fuzz targets with clang, writes the seed corpus with the saver and fuzzes the
# whole-system file validator for the given number of seconds (default 60).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${FUZZ_BUILD_DIR:-$here/../build-fuzz}
seconds=${1:-60}
"$here/../scripts/install-deps.sh" --fuzz
cxx=$(command -v clang++ || command -v clang++-14)

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$build" -j3
corpus="$build/corpus/system_file_check"
"$build/write_system_file_seeds" "$corpus"
"$build/fuzz_system_file_check" -max_total_time="$seconds" -max_len=131072 "$corpus"
# The range checks start from an empty corpus: every input is a record of some kind.
mkdir -p "$build/corpus/range_check"
"$build/fuzz_range_check" -max_total_time="$seconds" -max_len=20481 "$build/corpus/range_check"
