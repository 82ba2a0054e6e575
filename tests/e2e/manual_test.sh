#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The manual pages as man shows them in the C locale (ASCII) and in C.UTF-8: no troff warning, nothing but ASCII
# in the C locale, and every example of glossets-cli's page runs there as printed, glossing its text.
# Usage: manual_test.sh GLOSSETS_CLI DATA_DIR PAGE.1.gz...
set -euo pipefail
cli=$(realpath "$1") data=$(realpath "$2")
shift 2
command -v man >/dev/null 2>&1 || { echo "skipped: man is not installed"; exit 77; }
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for page in "$@"; do
  [ -f "$page" ] || { echo "skipped: $page was not made"; exit 77; }
  for locale in C C.UTF-8; do
    shown=$work/$(basename "$page" .1.gz).$locale
    env -i PATH="$PATH" LANG=$locale MANWIDTH=80 man --warnings -l "$page" >"$shown" 2>"$shown.err" ||
      fail "man -l $page under LANG=$locale failed: $(cat "$shown.err")"
    [ ! -s "$shown.err" ] || fail "man -l $page under LANG=$locale warns: $(cat "$shown.err")"
    [ -s "$shown" ] || fail "man -l $page under LANG=$locale shows nothing"
    if [ $locale = C ] && LC_ALL=C grep -n '[^[:print:][:space:]]' "$shown"; then
      fail "$page under LANG=C shows bytes that are not ASCII (above)"
    fi
  done
done

[ -f "$data/cdicteuc.xjdx" ] || { echo "no generated data: the examples are not run"; exit 0; }
# The examples: the indented lines of the EXAMPLES section, run one after another by sh in a folder with an
# article, with glossets-cli reading the build's data.
printf '中華民國的學生\n' >"$work/article.txt"
cat >"$work/glossets-cli" <<EOF
#!/bin/sh
exec "$cli" --data "$data" "\$@"
EOF
chmod +x "$work/glossets-cli"
for locale in C C.UTF-8; do
  shown=$work/glossets-cli.$locale
  [ -f "$shown" ] || continue
  sed -n '/^EXAMPLES/,/^[A-Z]/{/^         */p}' "$shown" | sed 's/^ *//' >"$work/examples.$locale"
  command -v jq >/dev/null 2>&1 || sed -i '/| jq /d' "$work/examples.$locale"
  runs=$(grep -c 'glossets-cli' "$work/examples.$locale" || true)
  [ "$runs" -ge 3 ] || fail "the page under LANG=$locale shows $runs examples: $(cat "$work/examples.$locale")"
  got=$(cd "$work" && env -i PATH="$work:$PATH" LANG=$locale sh -eu "$work/examples.$locale" 2>&1) ||
    fail "the examples under LANG=$locale fail: $got"
  students=$(grep -c 'student' <<<"$got" || true)
  # The start of the text, the whole article, and every line of the word: each glosses the word for student.
  [ "$students" -ge 3 ] || fail "the examples under LANG=$locale gloss \"student\" $students times: $got"
  echo "LANG=$locale: $runs examples run"
done
