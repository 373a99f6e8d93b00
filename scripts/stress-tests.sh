#!/usr/bin/env bash
# scripts/stress-tests.sh [runs]: the whole suite on a machine kept busy, to find the tests
# that pass only when it is idle. Builds like ./test, keeps every core spinning, then runs the
# suite `runs` times (default 3) with twice as many jobs as there are cores, the JACK-server
# tests on their own afterwards as ./test runs them. Prints each test that failed and in how
# many runs; fails when any did. A test that fails here waits for a time or for one value and
# asserts on another: mend what it waits for, never give it a retry or a longer sleep.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DVX4E_BUILD_TESTS=ON >/dev/null
cmake --build build
. scripts/jack-tests.sh
cores=$(nproc)
jobs=$(( 2 * cores ))

hogs=()
trap 'kill "${hogs[@]}" 2>/dev/null || true' EXIT
trap 'exit 130' INT TERM
for _ in $(seq "$cores"); do
  sh -c 'while :; do :; done' &
  hogs+=($!)
done

# The names ctest lists under "The following tests FAILED:", one a line.
failed_tests() {
  awk '/The following tests FAILED:/ { on = 1; next }
       on && /^[ \t]+[0-9]+ - / { sub(/^[ \t]+[0-9]+ - /, ""); print; next }
       { on = 0 }' "$1"
}
cd build
mkdir -p stress
: >stress/failures
for run in $(seq "$runs"); do
  log="stress/run-$run.log"
  start=$SECONDS
  ctest --output-on-failure -j "$jobs" -E "$jack_tests" >"$log" 2>&1 || true
  ctest --output-on-failure -j "$jack_jobs" -R "$jack_tests" --repeat until-pass:2 >>"$log" 2>&1 || true
  failed_tests "$log" >>"stress/failures"
  echo "Run $run of $runs ($jobs jobs, $cores cores busy): $(failed_tests "$log" | wc -l) failed in $(( SECONDS - start )) s; log build/$log"
done

if [ -s stress/failures ]; then
  echo "Failed (runs out of $runs, test, how):"
  sort stress/failures | uniq -c | sort -rn
  exit 1
fi
echo "No test failed in $runs runs."
