#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the Debian package with cpack, checks its name, contents and dependencies, unpacks it with
# dpkg-deb -x into a temporary folder and glosses a sentence with the unpacked glossets-cli.
# Usage: package_test.sh BUILD_FOLDER PACKAGE_FOLDER (the package is left there for the lintian test).
set -euo pipefail
build=$1 out=$2
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
if [ ! -f "$build/data/cdicteuc.xjdx" ]; then echo "no generated data: skipped"; exit 77; fi
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out.log" 2>&1 || { cat "$out.log"; fail "cpack failed"; }
rm -rf "$out/_CPack_Packages"
shopt -s nullglob
debs=("$out"/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "cpack made ${#debs[@]} packages: ${debs[*]}"
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
[ "$(basename "$deb")" = "glossets_${version}_$(dpkg --print-architecture).deb" ] || fail "package named $(basename "$deb")"
echo "package: $deb"

contents=$(dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./||')
has() { grep -qx "$1" <<<"$contents" || fail "the package lacks $1"; }
for f in usr/bin/glossets-cli usr/libexec/glossets/glossets-cli usr/share/doc/glossets/copyright \
  usr/share/doc/glossets/changelog.gz; do
  has "$f"
done
for f in cdicteuc cdicteuc.xjdx cdictentries cdictwords b2jtab.tbl suptab.tbl kanarom.cnv NOTICE-cedict.txt; do has "usr/share/glossets/$f"; done
if grep -qx usr/libexec/glossets/glossets <<<"$contents"; then
  for f in usr/bin/glossets usr/share/applications/glossets.desktop usr/share/icons/hicolor/scalable/apps/glossets.svg; do
    has "$f"
  done
fi
# Every program in bin has its man page, compressed as Debian wants it.
for program in $(grep '^usr/bin/.' <<<"$contents"); do has "usr/share/man/man1/$(basename "$program").1.gz"; done
grep '^usr/share/man/.*[^/]$' <<<"$contents" | grep -v '\.gz$' && fail "man pages left uncompressed"

depends=$(dpkg-deb -f "$deb" Depends)
if grep -qx usr/libexec/glossets/glossets <<<"$contents"; then
  grep -q 'libqt6widgets6' <<<"$depends" || fail "Depends names no Qt 6 widgets: $depends"
fi
grep -q 'fonts-' <<<"$depends" || fail "Depends names no CJK font: $depends"
grep -q 'fonts-dejavu-core' <<<"$depends" || fail "Depends names no font with the readings' marks: $depends"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
# The copyright file that Package.CopyrightIsMachineReadable checks is the one shipped.
cmp -s "$root/usr/share/doc/glossets/copyright" "$build/package/copyright" || fail "the package's copyright file differs"
# The man pages name the data folder where the package puts it, whatever prefix the build was made for.
for page in "$root"/usr/share/man/man1/*.gz; do
  zgrep -q '/usr/share/glossets' "$page" || fail "$(basename "$page") does not name /usr/share/glossets"
  zgrep -q '/usr/local' "$page" && fail "$(basename "$page") names /usr/local"
done
cd /
got=$(printf '我們是學生' | "$root/usr/bin/glossets-cli" --plain)
expected=('我们    我们 [wo3 men5] /we; us' '是    是 [shi4] /to be' '学生    学生 [xue2 sheng5] /student/')
mapfile -t lines <<<"$got"
[ ${#lines[@]} -eq ${#expected[@]} ] || fail "the unpacked glossets-cli gave ${#lines[@]} lines: $got"
for i in "${!expected[@]}"; do
  [[ ${lines[$i]} == "${expected[$i]}"* ]] || fail "line $((i + 1)) is ${lines[$i]}, not ${expected[$i]}..."
done
echo "the unpacked glossets-cli glosses:"
echo "$got"
# By default the word list, in the characters typed.
words=$(printf '我們是學生' | "$root/usr/bin/glossets-cli")
grep -qx '學生  \[xué sheng\] student; schoolchild' <<<"$words" || fail "the unpacked glossets-cli's word list: $words"
echo "$words"
