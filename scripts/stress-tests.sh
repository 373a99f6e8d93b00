#!/usr/bin/env bash
# scripts/stress-tests.sh [runs]: the whole suite on a machine kept busy, to find the tests
# that pass only when it is idle. Builds like ./test, keeps every core spinning, then runs the
# suite `runs` times (default 3) with twice as many jobs as there are cores, the JACK-server
# tests on their own afterwards as ./test runs them. Prints each test that failed and in how
# many runs, a JACK-server test that passed only on its second run among them; fails when any
# did. A test that fails here waits for a time or for one value and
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

# Every test with a run that did not pass, one a line with how its runs ended: ctest prints
# each run's result, also the first run of a JACK-server test that passed on its second, which
# its final list of failures leaves out.
failed_tests() {
  awk 'match($0, /Test +#[0-9]+: /) {
         rest = substr($0, RSTART + RLENGTH)
         name = rest; sub(/ .*/, "", name)
         # The result is the last word before the time; a name may hold blanks and dots of its
         # own (a parameter printed after it).
         result = rest; sub(/ +[0-9.]+ sec$/, "", result)
         words = split(result, word, / +/); result = word[words]; sub(/^\.*\**/, "", result)
         if (name in how) {
           how[name] = how[name] ", " result
         } else {
           order[++n] = name
           how[name] = result
         }
         if (result != "Passed" && result !~ /Skipped|Disabled/) failed[name] = 1
       }
       END { for (i = 1; i <= n; ++i) if (order[i] in failed) print order[i] " (" how[order[i]] ")" }' "$1"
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
