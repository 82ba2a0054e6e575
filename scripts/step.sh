# SPDX-License-Identifier: MIT
# Sourced by run.sh and test.sh: `step WHAT COMMAND...` says WHAT, runs the command with its output appended to
# the log that $log names, and on a failure shows the log's last lines and stops.
step() {
  local what=$1
  shift
  echo "$what"
  if ! "$@" >>"$log" 2>&1; then
    echo "That failed. The last lines of $log:"
    tail -n 25 "$log" | sed 's/^/  /'
    echo "The whole log: $log"
    exit 1
  fi
}
