#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every folder includes only the folders that its CMakeLists.txt says it may use ("# May use: a/ b/"), and no
# folder includes another folder's inside.h. A folder without a CMakeLists.txt of its own follows the nearest
# one above it, or a "# name/ may use:" line of another; tests/, fuzz/ and bench/ are not checked.
# Usage: layout_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
# The tracked files in a git checkout, every file elsewhere (an unpacked source tarball).
files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then git ls-files "$@"
  else local patterns=(); for p in "$@"; do patterns+=(-o -name "$p"); done
    find . -type f \( "${patterns[@]:1}" \) -not -path './build*' | sed 's|^\./||'; fi
}
declare -A allowed
while IFS= read -r file; do
  dir=$(dirname "$file")
  while IFS= read -r line; do
    folder=$dir
    if [[ $line =~ ^#\ ([a-z/]+)/[,\ ].*may\ use: ]]; then folder=${BASH_REMATCH[1]}; fi
    uses=${line#*may use:}
    uses=${uses#*May use:}
    allowed[$folder]=$(grep -oE '[a-z][a-z/]*/' <<<"$uses" | sed 's|/$||' | tr '\n' ' ' || true)
  done < <(grep -E '^# ([a-z/]+/[, ].*may use:|May use:)' "$file" || true)
done < <(files '*CMakeLists.txt' | grep -vE '^(tests|fuzz|bench)/')

# The folder whose rule covers a path: the longest folder with a rule that holds it.
rule_of() {
  local d=$1
  while [ "$d" != . ] && [ -z "${allowed[$d]+set}" ]; do d=$(dirname "$d"); done
  echo "$d"
}

status=0
while IFS= read -r source; do
  own=$(rule_of "$(dirname "$source")")
  [ "$own" != . ] || { echo "$source: no CMakeLists.txt at or above its folder says which folders it may use"; status=1; continue; }
  while IFS= read -r included; do
    if [ -f "$(dirname "$source")/$included" ]; then
      target=$(realpath -m --relative-to=. "$(dirname "$source")/$included")
    elif [ -f "$included" ]; then
      target=$included
    else
      continue  # a generated or system header
    fi
    folder=$(rule_of "$(dirname "$target")")
    # A folder's own files, and a backend below the layer it implements, share the folder's inside.h.
    if [ "$folder" = "$own" ] || [[ $own == "$folder"/* ]]; then continue; fi
    if [ "$(basename "$target")" = inside.h ]; then
      echo "$source includes $target, the inside header of $folder/"; status=1
    fi
    ok=0
    for use in ${allowed[$own]}; do
      [[ $folder == "$use" || $folder == "$use"/* ]] && ok=1
    done
    [ $ok = 1 ] || { echo "$source ($own/) includes $target ($folder/), not among: ${allowed[$own]:-none}"; status=1; }
  done < <(sed -nE 's/^#include "([^"]+)".*/\1/p' "$source")
done < <(files '*.cpp' '*.h' | grep -vE '^(tests|fuzz|bench)/')
[ $status = 0 ] && echo "every folder includes only the folders it may use"
exit $status
