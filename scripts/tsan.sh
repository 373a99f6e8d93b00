#!/usr/bin/env bash
# scripts/tsan.sh: the thread-checker run. Builds everything with ThreadSanitizer in its own
# folder (default build-tsan) and runs the serial line test, the composition tests of
# tests/app, the library windows' roads under the line's writes and the receive thread's and
# meters' tests, each executable as one process. Any report fails the run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${TSAN_BUILD_DIR:-$here/build-tsan}
cmake -S "$here" -B "$build" -G Ninja -DVX4E_BUILD_TESTS=ON -DVX4E_TSAN=ON >/dev/null
cmake --build "$build" -j "${TSAN_JOBS:-3}" --target test_threads test_line test_app test_library zep
export TSAN_OPTIONS="suppressions=$here/tests/tsan.supp halt_on_error=1 exitcode=66 ${TSAN_OPTIONS:-}"
export QT_QPA_PLATFORM=offscreen
# The tests that build the program's composition over a running receive thread.
composition='CompositionTest.*:ImageLockComposition.*:IoModelComposition.*:ListsComposition.*:TopBarCompositionTest.*:SceneMemoryViewTest.*:UserKeysPaneTest.*:MeterPathTest.*:OptionDialogTest.*'
"$build/bin/test_threads"
"$build/bin/test_line"
"$build/bin/test_app" --gtest_filter="$composition"
"$build/bin/test_library" --gtest_filter='LibraryLineWritesTest.*'
echo "No report from the thread checker."
