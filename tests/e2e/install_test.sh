#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a temporary prefix, checks the desktop entry and icon, and glosses through the
# installed launcher, from another folder.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
if [ ! -f "$build/data/cdicteuc.xjdx" ]; then echo "no generated data: skipped"; exit 77; fi
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in cdicteuc cdicteuc.xjdx cdictentries cdictwords b2jtab.tbl suptab.tbl kanarom.cnv NOTICE-cedict.txt; do
  [ -f "$prefix/share/glossets/$f" ] || { echo "missing installed data file $f"; exit 1; }
done
pages=glossets-cli.1.gz
[ ! -e "$prefix/bin/glossets" ] || pages="$pages glossets.1.gz"
for page in $pages; do
  [ -f "$prefix/share/man/man1/$page" ] || { echo "missing installed manual page $page"; exit 1; }
done
if ! zcat "$prefix/share/man/man1/glossets-cli.1.gz" | grep -q -- 'json'; then
  echo "the manual page of glossets-cli does not list its options"; exit 1
fi
# With the desktop program, its desktop entry starts the installed launcher and names the installed icon.
if [ -x "$prefix/libexec/glossets/glossets" ]; then
  entry=$prefix/share/applications/glossets.desktop
  [ -f "$entry" ] || { echo "missing installed desktop entry"; exit 1; }
  [ -f "$prefix/share/icons/hicolor/scalable/apps/glossets.svg" ] || { echo "missing installed icon"; exit 1; }
  exec_line=$(sed -n 's/^Exec=//p' "$entry")
  [ -x "$prefix/bin/${exec_line%% *}" ] || { echo "the desktop entry runs $exec_line, not an installed launcher"; exit 1; }
  grep -qx 'Icon=glossets' "$entry" || { echo "the desktop entry names another icon"; exit 1; }
fi
cd /
all=$(printf '學生\n' | "$prefix/bin/glossets-cli" --all)
case "$all" in
  "學生    学生 [xué sheng] /student/"*) ;;
  *) echo "unexpected --all output: $all"; exit 1 ;;
esac
out=$(printf '學生' | "$prefix/bin/glossets-cli" --plain)
case "$out" in
  "学生    学生 [xue2 sheng5] /student/"*) echo "installed launcher glosses: $out" ;;
  *) echo "unexpected output: $out"; exit 1 ;;
esac
# The word list by default, through a symbolic link to the launcher in another folder, and from the installed
# program itself, which finds the installed data from its own path.
links=$(mktemp -d)
trap 'rm -rf "$prefix" "$links"' EXIT
ln -s "$prefix/bin/glossets-cli" "$links/glossets-cli"
ln -s "$links/glossets-cli" "$links/again"
for program in "$links/glossets-cli" "$links/again" "$prefix/libexec/glossets/glossets-cli"; do
  out=$(printf '學生' | "$program" 2>&1) || { echo "$program failed: $out"; exit 1; }
  [ "$out" = "學生  [xué sheng] student; schoolchild" ] || { echo "unexpected word list from $program: $out"; exit 1; }
done
echo "the word list through links and from the installed program: $out"
