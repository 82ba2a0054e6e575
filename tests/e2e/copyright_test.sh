#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The package's copyright file in Debian's machine-readable format: its header, a copyright and a licence in
# each Files paragraph, a text for every licence named, and the licence that each installed file gets (the
# last Files paragraph whose pattern matches it).
# Usage: copyright_test.sh COPYRIGHT_FILE
set -euo pipefail
set -f  # the Files patterns are matched against paths here, never against the folder's files
file=$1
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

[ "$(head -1 "$file")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "the first line is not the format's: $(head -1 "$file")"
# A field's line starts with its name; a continuation starts with one space; a paragraph ends at an empty line.
bad=$(grep -nE '^ +$|[[:space:]]$' "$file" || true)
[ -z "$bad" ] || fail "blank continuation lines (an empty line in a text is \" .\") or trailing blanks: $bad"
bad=$(grep -nvE '^$|^[A-Za-z-]+: ?|^ [^ ]|^  +[^ ]' "$file" || true)
[ -z "$bad" ] || fail "lines that are neither a field nor a continuation: $bad"

# One line per paragraph: KIND|FILES|COPYRIGHT|LICENSE|LINES OF LICENCE TEXT (a field may be empty).
paragraphs=$(awk '
  function flush() {
    if (seen) printf "%s|%s|%s|%s|%d\n", kind, files, copyright, licence, text
    seen = 0; kind = "header"; files = ""; copyright = ""; licence = ""; text = 0; field = ""
  }
  BEGIN { flush() }
  /^$/ { flush(); next }
  /^[A-Za-z-]+:/ {
    seen = 1
    field = $1; value = $0; sub(/^[A-Za-z-]+: */, "", value)
    if (field == "Files:") { kind = "files"; files = value }
    else if (field == "Copyright:") copyright = value
    else if (field == "License:") { licence = value; if (kind == "header") kind = "licence" }
    next
  }
  /^ / { if (field == "Files:") files = files " " substr($0, 2); if (field == "License:") text++ }
  END { flush() }' "$file")

grep -q '^header' <<<"$paragraphs" || fail "no header paragraph"
declare -A texts=()
while IFS='|' read -r kind files copyright licence text; do
  case $kind in
    files)
      [ -n "$copyright" ] || fail "Files: $files has no Copyright"
      [ -n "$licence" ] || fail "Files: $files has no License"
      ;;
    licence)
      [ "$text" -gt 0 ] || fail "License: $licence has no text"
      texts[$licence]=1
      ;;
  esac
done <<<"$paragraphs"
while IFS='|' read -r kind files copyright licence text; do
  [ "$kind" = files ] || continue
  for name in ${licence// and / }; do
    [ -n "${texts[$name]:-}" ] || fail "the licence $name of Files: $files has no License paragraph with its text"
  done
done <<<"$paragraphs"

# The licence of a path: that of the last Files paragraph with a matching pattern (* and ? also match "/").
licence_of() {
  local path=$1 found=""
  while IFS='|' read -r kind files copyright licence text; do
    [ "$kind" = files ] || continue
    for pattern in $files; do
      # shellcheck disable=SC2053
      if [[ $path == $pattern ]]; then found=$licence; fi
    done
  done <<<"$paragraphs"
  echo "$found"
}
expected=(
  "usr/libexec/glossets/glossets-cli|MIT and Unicode-DFS-2016"
  "usr/libexec/glossets/glossets|MIT and Unicode-DFS-2016"
  "usr/bin/glossets-cli|MIT"
  "usr/share/man/man1/glossets-cli.1.gz|MIT"
  "usr/share/glossets/cdicteuc|CC-BY-SA-4.0"
  "usr/share/glossets/cdicteuc.xjdx|CC-BY-SA-4.0"
  "usr/share/glossets/data-report.txt|CC-BY-SA-4.0"
  "usr/share/glossets/b2jtab.tbl|CC-BY-SA-4.0 and Unicode-DFS-2016"
  "usr/share/glossets/suptab.tbl|CC-BY-SA-4.0 and Unicode-DFS-2016"
  "usr/share/glossets/kanarom.cnv|MIT"
  "usr/share/glossets/cdictwords|CC-BY-SA-4.0 and MIT and CC-BY-4.0 and Unicode-DFS-2016"
  "data/kanarom.txt|MIT"
  "engine/search.cpp|MIT"
)
for row in "${expected[@]}"; do
  path=${row%%|*} want=${row#*|}
  got=$(licence_of "$path")
  [ "$got" = "$want" ] || fail "$path is under \"$got\", not \"$want\""
done
echo "copyright: machine-readable, ${#texts[@]} licence texts, each file under its licence"
