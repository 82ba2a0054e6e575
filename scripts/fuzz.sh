#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz targets into build-fuzz/ and runs each for SECONDS (default 60), several at once; prints each
# target's executions and coverage, and every crash with its input file. Exits 1 when any target failed.
#   scripts/fuzz.sh [SECONDS]         FUZZ_JOBS=N runs at most N targets at once (default: the cores)
#   scripts/fuzz.sh --replay RUNS     each target over its corpus, then RUNS executions from seed 1
# FUZZ_BUILD_DIR names another build folder (CI replays from build-asan/); FUZZ_TARGETS picks some targets.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=time
amount=${1:-60}
if [ "${1:-}" = "--replay" ]; then
  mode=replay
  amount=${2:?--replay needs a number of executions}
fi
build=${FUZZ_BUILD_DIR:-build-fuzz}
jobs=${FUZZ_JOBS:-$(nproc)}
targets=${FUZZ_TARGETS:-$(ls fuzz/corpus)}

if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLOSSETS_FUZZ=ON \
    -DGLOSSETS_DESKTOP=OFF -DGLOSSETS_DATA=OFF -DGLOSSETS_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j"$jobs" --target fuzzers

# Absolute paths: the targets work in a data folder of their own.
work="$PWD/$build/fuzz-runs"
rm -rf "$work"
mkdir -p "$work"

# One target: its log, its new inputs and its crash files stay in $work/NAME.
run_target() {
  local name=$1 dir="$work/$1"
  # The data folder of a target that dies stays behind in $dir/tmp, which the next run removes.
  mkdir -p "$dir/corpus" "$dir/crashes" "$dir/tmp"
  local args=(-print_final_stats=1 -close_fd_mask=3 -timeout=60 -rss_limit_mb=4096 -artifact_prefix="$dir/crashes/")
  [ -f "fuzz/$name.dict" ] && args+=(-dict="$PWD/fuzz/$name.dict")
  if [ "$mode" = replay ]; then
    args+=(-seed=1 -runs="$amount")
  else
    args+=(-max_total_time="$amount")
  fi
  TMPDIR="$dir/tmp" "$build/fuzz/fuzz_$name" "${args[@]}" "$dir/corpus" "$PWD/fuzz/corpus/$name" >"$dir/log" 2>&1
}

running=0
for name in $targets; do
  run_target "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

failed=0
for name in $targets; do
  log="$work/$name/log"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -Eo 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1 || true)
  crashes=$(ls "$work/$name/crashes" 2>/dev/null || true)
  if [ -n "$crashes" ] || [ -z "$execs" ]; then
    failed=1
    echo "fuzz_$name: FAILED after ${execs:-?} executions (${cov:-no coverage line}); log: $log"
    grep -E '^(SUMMARY|==[0-9]+==ERROR)|fuzz check failed' "$log" | head -5 | sed 's/^/    /' || true
    for file in $crashes; do echo "    input: $work/$name/crashes/$file"; done
  else
    echo "fuzz_$name: ${execs} executions, ${cov}"
  fi
done
exit $failed
