#!/usr/bin/env bash
# Runs lintian on the package that package_test.sh made; any error fails. Skipped without lintian or package.
set -euo pipefail
out=$1
command -v lintian >/dev/null 2>&1 || { echo "skipped: lintian is not installed"; exit 77; }
shopt -s nullglob
debs=("$out"/*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "skipped: no package in $out"; exit 77; }
lintian --fail-on error --info "${debs[0]}"
echo "lintian: no errors in ${debs[0]}"
