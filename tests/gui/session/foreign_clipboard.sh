#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the desktop tests that need a real X server (ForeignClipboard.*) on a display of their own under Xvfb.
# Usage: foreign_clipboard.sh GUI_TESTS
set -euo pipefail
# The copied text goes between programs as UTF-8: a UTF-8 locale of the tests' own, whatever the caller's.
export LC_ALL=C.UTF-8
for tool in Xvfb xclip; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
tests=$(realpath "$1")
work=$(mktemp -d)
server=
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
# Xvfb picks a free display and writes its number once it accepts connections.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
server=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
cd "$work"
DISPLAY=":$(head -1 "$work/display")" QT_QPA_PLATFORM=xcb "$tests" --gtest_filter='ForeignClipboard.*'
