#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The build that scripts/run.sh makes (-DGLOSSETS_TESTS=OFF -DGLOSSETS_BENCH=OFF) configures with GoogleTest and
# Google Benchmark out of reach, and has no test program; with the tests on, a missing GoogleTest stops it.
# Usage: lean_configure_test.sh CMAKE SOURCE_DIR
set -euo pipefail
cmake=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
unreachable=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)

"$cmake" -S "$source" -B "$work/lean" -G Ninja -DGLOSSETS_TESTS=OFF -DGLOSSETS_BENCH=OFF -DGLOSSETS_FUZZ=OFF \
  "${unreachable[@]}" >"$work/lean.log" 2>&1 || { cat "$work/lean.log"; fail "the build without tests needs a test tool"; }
grep -qE 'gtest|_tests' "$work/lean/build.ninja" && fail "the build without tests has test programs"

"$cmake" -S "$source" -B "$work/full" -G Ninja -DGLOSSETS_TESTS=ON "${unreachable[@]}" >"$work/full.log" 2>&1 &&
  fail "the build with tests configured without GoogleTest"
echo "the build without tests needs neither GoogleTest nor Google Benchmark"
