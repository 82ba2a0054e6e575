#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds and makes the data with nothing that only the tests need, then runs the main job: the window
# where a display exists, else the glosses of a sample sentence in the terminal. What the installs and the build
# print goes to build/run.log; on a failure its last lines are shown.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build
log=build/run.log
: >"$log"
started=$SECONDS

# shellcheck source=scripts/step.sh
source scripts/step.sh

missing=$(bash scripts/setup.sh --run --missing)
if [ -n "$missing" ]; then
  # sudo, where it asks, asks on the terminal.
  step "Installing: $missing" bash scripts/setup.sh --run
fi
step "Building glossets-cli in build/" bash scripts/build.sh --run glossets-cli
step "Building the desktop program and making the data files in build/data (the first time: a few minutes)" \
  bash scripts/build.sh --run
seconds=$((SECONDS - started))
echo "Ready in $((seconds / 60)) min $((seconds % 60)) s; the build's output is in $log."
echo

sample="中華民國的學生用電腦"
if [ -n "${DISPLAY:-}" ] && [ -x build/tools/desktop/glossets ]; then
  printf '%s' "$sample" | xclip -selection clipboard 2>/dev/null || true
  echo "Opening Glossets; the sample sentence is on the clipboard: pick File > Get Glossets."
  cd build/data && exec ../tools/desktop/glossets
fi
echo "The word list of: $sample"
echo
printf '%s\n' "$sample" | build/tools/cli/glossets-cli --data build/data
echo
echo "More: build/tools/cli/glossets-cli --help (--all for every entry of each word, --json for scripts)."
echo "No display here. On a desktop, run: (cd build/data && ../tools/desktop/glossets)"
echo "or, after 'cmake --install build', the 'glossets' launcher."
