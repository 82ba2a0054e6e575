#!/usr/bin/env bash
# Sets up, builds, makes the data, and runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
echo "Glossets is built. The glossing programs are not in place yet; running the tests instead."
ctest --test-dir build
