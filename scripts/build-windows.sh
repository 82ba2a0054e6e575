#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Windows programs into build-win/ (glossets.exe, glossets-cli.exe, their tests and the data files
# beside them) with MinGW-w64, after the Linux build in build/, which it makes first when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
  { echo "build-windows.sh: needs Debian's mingw-w64 (bash scripts/setup.sh installs it)" >&2; exit 1; }
[ -x build/tools/rc/glossets-rc ] && [ -f build/codepages/codetables.cpp ] && [ -f build/data/cdicteuc ] ||
  bash scripts/build.sh
cmake -S windows -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLOSSETS_HOST_BUILD="$PWD/build" -DGLOSSETS_WINDOWS_TESTS=ON >/dev/null
cmake --build build-win -j"${GLOSSETS_JOBS:-$(nproc)}"
