#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures and builds into build/: everything (programs, data files, tests, benchmarks), or with --run only the
# programs and the data files, so that neither GoogleTest nor Google Benchmark is needed. Targets named after the
# options are built alone. The same folder serves both: each run turns the tests and benchmarks on or off.
set -euo pipefail
cd "$(dirname "$0")/.."
options=(-DGLOSSETS_TESTS=ON -DGLOSSETS_BENCH=ON)
if [ "${1:-}" = --run ]; then
  options=(-DGLOSSETS_TESTS=OFF -DGLOSSETS_BENCH=OFF -DGLOSSETS_FUZZ=OFF)
  shift
fi
targets=()
[ $# -eq 0 ] || targets=(--target "$@")
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build build -j"$(nproc)" ${targets[@]+"${targets[@]}"}
