#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs lintian on the package that package_test.sh made; any error or warning fails. Skipped without
# lintian or without the package.
set -euo pipefail
out=$1
command -v lintian >/dev/null 2>&1 || { echo "skipped: lintian is not installed"; exit 77; }
shopt -s nullglob
debs=("$out"/*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "skipped: no package in $out"; exit 77; }
lintian --fail-on error,warning --info "${debs[0]}"
echo "lintian: no errors or warnings in ${debs[0]}"
