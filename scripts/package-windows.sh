#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the Windows installer glossets-VERSION-ARCH-setup.exe and the zip glossets-VERSION-windows-ARCH.zip in a
# Windows build folder (ARCH x64 or x86, by its programs), from the programs that scripts/build-windows.sh made
# and the data files of the normal build.
# Usage: scripts/package-windows.sh [WINDOWS_BUILD_FOLDER [DATA_FOLDER]]: build-win and then build-win32 when no
# folder is named, and build/data.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Folders given are taken from where the command runs, the defaults from the top folder.
if [ $# -eq 0 ]; then
  for build in build-win build-win32; do bash "$0" "$root/$build"; done
  exit
fi
win=$(realpath "$1")
data=$(realpath "${2:-$root/build/data}")
cd "$root"
fail() {
  echo "package-windows: $*" >&2
  exit 1
}

# The one version, that of the top CMakeLists.txt.
version=$(sed -n 's/^project(Glossets VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "no project version in CMakeLists.txt"
command -v makensis >/dev/null 2>&1 || fail "makensis is missing (Debian package nsis)"
command -v zip >/dev/null 2>&1 || fail "zip is missing (Debian package zip)"
for f in glossets.exe glossets-cli.exe glossets.ico; do
  [ -f "$win/$f" ] || fail "$win/$f is missing: run scripts/build-windows.sh first"
done
# The architecture, by the machine type in the window program's PE header (014c: 32-bit x86).
pe_header=$(od -An -tu4 -j60 -N4 "$win/glossets.exe" | tr -d ' ')
if [ "$(od -An -tx2 -j$((pe_header + 4)) -N2 "$win/glossets.exe" | tr -d ' ')" = 014c ]; then
  arch=x86 triple=i686-w64-mingw32
else
  arch=x64 triple=x86_64-w64-mingw32
fi
command -v $triple-strip >/dev/null 2>&1 || fail "$triple-strip is missing (Debian package mingw-w64)"
for f in cdicteuc cdicteuc.xjdx cdictwords b2jtab.tbl suptab.tbl kanarom.cnv; do
  [ -f "$data/$f" ] || fail "$data/$f is missing: run scripts/build.sh first"
done
[ -f LICENSE ] || fail "LICENSE is missing"

# The staged folder is what both packages hold: the programs, the licence (CR LF, for the reader's editor) and
# the data files beside the programs, where the window finds them (not the data report: it holds the build's
# own figures).
name=glossets-$version-windows-$arch
work=$win/package
stage=$work/$name
rm -rf "$work"
mkdir -p "$stage"
# Without their debugging information, as the Debian package has them.
for program in glossets.exe glossets-cli.exe; do
  $triple-strip -o "$stage/$program" "$win/$program"
done
sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"
find "$data" -maxdepth 1 -type f ! -name data-report.txt ! -name NOTICE-cedict.txt -exec cp {} "$stage/" \;
# The notice as a Windows reader opens it: CR LF, and the licence named as the package has it, not by the
# Linux package's path.
sed -e 's|(the file LICENSE of the source, and /usr/share/doc/glossets/copyright)|(LICENSE.txt beside the programs)|' \
  -e 's/$/\r/' "$data/NOTICE-cedict.txt" >"$stage/NOTICE-cedict.txt"
grep -q '/usr/' "$stage/NOTICE-cedict.txt" && fail "the notice names a Linux path: $(grep '/usr/' "$stage/NOTICE-cedict.txt")"

# The installer's two lists, both from the staged folder, which holds files only: each file to put in place,
# and each file to remove by name.
(
  cd "$stage"
  echo 'SetOutPath "$INSTDIR"'
  for f in *; do echo "File \"$stage/$f\""; done
) >"$work/install-files.nsh"
(
  cd "$stage"
  for f in *; do echo "Delete \"\$INSTDIR\\$f\""; done
) >"$work/uninstall-files.nsh"

# The page shows the program's licence and then the data files' notices.
{
  cat LICENSE
  echo
  tr -d '\r' <"$stage/NOTICE-cedict.txt"
} | sed 's/$/\r/' >"$work/licence-page.txt"

size_kb=$(du -sk "$stage" | cut -f1)
# Only this version's packages stay in the folder.
rm -f "$win"/glossets-*-setup.exe "$win"/glossets-*-windows-*.zip
setup=$win/glossets-$version-$arch-setup.exe
makensis -V2 -DVERSION="$version" -DARCH=$arch -DLISTS="$work" -DSIZE_KB="$size_kb" -DLICENCE_PAGE="$work/licence-page.txt" \
  -DICON="$win/glossets.ico" -DOUTFILE="$setup" "$root/package/windows/glossets.nsi"

zipfile=$win/$name.zip
(cd "$work" && zip -q -r -X -9 "$zipfile" "$name")
echo "made $setup"
echo "made $zipfile"
