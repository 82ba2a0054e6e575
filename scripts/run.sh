#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds, makes the data, and runs the main job: the window where a display exists, else the
# glosses of a sample sentence in the terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
sample="中華民國的學生用電腦"
if [ -n "${DISPLAY:-}" ] && [ -x build/tools/desktop/glossets ]; then
  printf '%s' "$sample" | xclip -selection clipboard 2>/dev/null || true
  echo "Opening Glossets; the sample sentence is on the clipboard: pick File > Get Glossets."
  cd build/data && exec ../tools/desktop/glossets
fi
echo "Glosses of: $sample"
echo
printf '%s\n' "$sample" | build/tools/cli/glossets-cli --data build/data
echo
echo "All dictionary lines for 學生:"
printf '%s\n' "$sample" | build/tools/cli/glossets-cli --data build/data --single 學生
echo
echo "No display here. On a desktop, run: (cd build/data && ../tools/desktop/glossets)"
echo "or, after 'cmake --install build', the 'glossets' launcher."
