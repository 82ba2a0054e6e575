#!/usr/bin/env bash
# Installs the build into a temporary prefix and glosses through the installed launcher, from another folder.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
if [ ! -f "$build/data/cdicteuc.xjdx" ]; then echo "no generated data: skipped"; exit 77; fi
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in cdicteuc cdicteuc.xjdx b2jtab.tbl suptab.tbl kanarom.cnv NOTICE-cedict.txt; do
  [ -f "$prefix/share/glossets/$f" ] || { echo "missing installed data file $f"; exit 1; }
done
cd /
out=$(printf '學生' | "$prefix/bin/glossets-cli")
case "$out" in
  "学生    学生 [xue2 sheng5] /student/"*) echo "installed launcher glosses: $out" ;;
  *) echo "unexpected output: $out"; exit 1 ;;
esac
