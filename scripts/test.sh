#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds (the Windows programs too), and runs every test: the suite under AddressSanitizer and UBSan
# with the fuzz targets replayed over their corpora, then the whole suite of the normal build, the Windows
# programs' tests under Wine among it. Fails when any part fails.
set -euo pipefail
cd "$(dirname "$0")/.."
# What the package installs print goes to a log, as in run.sh; on a failure its last lines are shown.
mkdir -p build
log=build/test.log
: >"$log"
# shellcheck source=scripts/step.sh
source scripts/step.sh
missing=$(bash scripts/setup.sh --missing)
if [ -n "$missing" ]; then
  # sudo, where it asks, asks on the terminal.
  step "Installing: $missing (the progress goes to $log)" bash scripts/setup.sh
fi
bash scripts/build.sh
bash scripts/build-windows.sh
jobs=$(nproc)
status=0

# The headless suite and the fuzz targets in one sanitizer build (the heap checks by malloc statistics are
# left to the normal build, whose allocator they see).
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLOSSETS_FUZZ=ON \
  -DGLOSSETS_DESKTOP=OFF -DGLOSSETS_DATA=OFF -DGLOSSETS_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
# The layer answers bus errors on mapped files itself and leaves all others to end the process, which the
# tests check; AddressSanitizer's own handler would report them instead.
if ASAN_OPTIONS=handle_sigbus=0 ctest --test-dir build-asan --quiet --output-log build-asan/ctest.log -j"$jobs"; then
  echo "sanitizer build: every test passes ($(grep -Eo 'out of [0-9]+' build-asan/ctest.log | tail -1))"
else
  status=1
  echo "sanitizer build: FAILED; log in build-asan/ctest.log"
  grep -E '\*\*\*Failed|\*\*\*Exception|\*\*\*Timeout|Failure|ERROR: AddressSanitizer|runtime error' build-asan/ctest.log | head -40
fi
# Each fuzz target over its corpus, then a fixed number of executions from a fixed seed.
FUZZ_BUILD_DIR=build-asan FUZZ_JOBS="$jobs" bash scripts/fuzz.sh --replay 20000 || status=1

[ -x /usr/lib/wine/wine ] ||
  echo "test.sh: no wine32 (architecture i386) here: the tests of the 32-bit Windows programs are skipped"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j"$jobs" || status=1
exit $status
