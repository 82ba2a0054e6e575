#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Windows programs with MinGW-w64 (glossets.exe, glossets-cli.exe, their tests and the data files
# beside them): for 64-bit Windows into build-win/ and for 32-bit Windows into build-win32/, after the Linux
# build in build/, which it makes first when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
for compiler in x86_64-w64-mingw32-g++-posix i686-w64-mingw32-g++-posix; do
  command -v $compiler >/dev/null ||
    { echo "build-windows.sh: needs Debian's mingw-w64 ($compiler; bash scripts/setup.sh installs it)" >&2; exit 1; }
done
[ -x build/tools/rc/glossets-rc ] && [ -f build/codepages/codetables.cpp ] && [ -f build/data/cdicteuc ] ||
  bash scripts/build.sh
# FOLDER TOOLCHAIN: one architecture's build.
build_for() {
  cmake -S windows -B "$1" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/$2.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLOSSETS_HOST_BUILD="$PWD/build" -DGLOSSETS_WINDOWS_TESTS=ON >/dev/null
  cmake --build "$1" -j"${GLOSSETS_JOBS:-$(nproc)}"
}
build_for build-win mingw-w64-x86_64
build_for build-win32 mingw-w64-i686
