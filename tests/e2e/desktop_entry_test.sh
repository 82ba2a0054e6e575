#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the desktop entry with desktop-file-validate: no error and no warning (hints are allowed).
# Skipped where the tool is not installed (scripts/setup.sh installs desktop-file-utils).
set -euo pipefail
entry=$1
command -v desktop-file-validate >/dev/null 2>&1 || { echo "skipped: desktop-file-validate is not installed"; exit 77; }
status=0
out=$(desktop-file-validate "$entry" 2>&1) || status=$?
echo "$out"
[ "$status" -eq 0 ] || { echo "desktop-file-validate failed with status $status"; exit 1; }
if grep -Eq '(error|warning): ' <<<"$out"; then echo "desktop-file-validate warns"; exit 1; fi
echo "desktop entry valid: $entry"
