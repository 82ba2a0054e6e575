#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows packages of one architecture under Wine, in the run's prefix: the installer run silently into a
# chosen folder, its glossets-cli.exe glossing as the Linux glossets-cli does, the icon in glossets.exe, the
# Start-menu entry and the uninstaller in the list of programs; the uninstaller removing every installed file
# and entry and nothing of the user's; a second install going under Program Files; an upgrade over an older
# version; an install for the current user only; the zip's glossets-cli.exe glossing from the unpacked folder.
# Usage: packages_test.sh STATE WINDOWS_BUILD LINUX_CLI DATA, after scripts/package-windows.sh, with STATE
# naming the prefix that wine.sh made.
set -euo pipefail
state=$1 win=$2 cli=$3 data=$4
for tool in /usr/lib/wine/wine64 unzip icotool wrestool strings; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
shopt -s nullglob
setups=("$win"/glossets-*-setup.exe)
zips=("$win"/glossets-*-windows-*.zip)
[ ${#setups[@]} -eq 1 ] && [ ${#zips[@]} -eq 1 ] || { echo "skipped: no packages in $win"; exit 77; }
setup=${setups[0]} zipfile=${zips[0]}
stage=$win/package/$(basename "$zipfile" .zip)
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
[ -f "$state" ] || fail "no Wine prefix: Windows.WinePrefix did not run"
# Arguments and file names reach Wine's programs through the locale: a UTF-8 one, whatever the caller's.
export WINEPREFIX=$(cat "$state") WINEDEBUG=-all LC_ALL=C.UTF-8
# No menu entries on the host for the shortcut, and no offer to install Mono or Gecko.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
wine=/usr/lib/wine/wine64 wine64=/usr/lib/wine/wine64
# The packages' architecture, from their names: the 32-bit programs run under Debian's wine32 and go under
# Program Files (x86) on 64-bit Windows.
arch=$(basename "$setup" | sed 's/^glossets-.*-\(x64\|x86\)-setup\.exe$/\1/')
program_files="Program Files"
if [ "$arch" = x86 ]; then
  wine=/usr/lib/wine/wine program_files="Program Files (x86)"
  [ -x $wine ] || { echo "skipped: the 32-bit packages need Debian's wine32 (architecture i386), not installed here"; exit 77; }
fi
work=$(mktemp -d)
running=
cleanup() {
  [ -z "$running" ] || kill "$running" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
drive=$WINEPREFIX/drive_c

# What both packages hold: the staged folder, which has the programs, the licence and the data files.
installed=$(cd "$stage" && find . -type f | sed 's|^\./||' | sort)
for f in glossets.exe glossets-cli.exe LICENSE.txt NOTICE-cedict.txt cdicteuc cdicteuc.xjdx cdictwords b2jtab.tbl suptab.tbl \
  kanarom.cnv; do
  grep -qx "$f" <<<"$installed" || fail "the packages lack $f"
done

# The licence page shows the program's licence and the data's terms; the licence is installed as well.
page=$win/package/licence-page.txt
for text in 'Copyright (c) 2026 the Glossets developers' 'Permission is hereby granted' 'CC BY-SA 4.0' \
  'Unicode, Inc.'; do
  grep -qF "$text" "$page" || fail "the licence page lacks '$text'"
done
grep -qF 'Permission is hereby granted' "$stage/LICENSE.txt" || fail "LICENSE.txt is not the licence"
# Both written for Windows: every line ended by CR LF, and no Linux path among them.
for text in "$page" "$stage/LICENSE.txt" "$stage/NOTICE-cedict.txt"; do
  grep -qv $'\r$' "$text" && fail "$(basename "$text") has lines without CR LF"
  grep -q '/usr/' "$text" && fail "$(basename "$text") names a Linux path: $(grep -m1 '/usr/' "$text")"
done

# The same text through the Linux program and a Windows one: the outputs must be the same bytes.
input=$work/input.txt
printf '中華民國的學生用電腦，我們是學生。\n' >"$input"
expected_default=$(cd / && "$cli" --data "$data" <"$input" 2>/dev/null)
expected_all=$(cd / && "$cli" --data "$data" --all "$input" 2>/dev/null)
# A Linux path as Windows sees it, on drive Z.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
# The program from the folder that it is in and from another, given the data folder then, as on Linux.
glosses_as_linux() {
  local exe=$1 folder=$2 got
  got=$(cd "$(dirname "$exe")" && $wine "$exe" <"$input" 2>/dev/null) || fail "$exe failed"
  [ "$got" = "$expected_default" ] || fail "$exe glosses"$'\n'"$got"$'\n'"where Linux gives"$'\n'"$expected_default"
  got=$(cd "$work" && $wine "$exe" --data "$folder" --all input.txt 2>/dev/null) || fail "$exe --all failed"
  [ "$got" = "$expected_all" ] || fail "$exe --all glosses"$'\n'"$got"$'\n'"where Linux gives"$'\n'"$expected_all"
}
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Glossets'
# A command line run as Windows runs it, until the program it starts ends (wine would quote an argument with
# a space, and the installer takes /D= only unquoted).
run_line() { $wine64 cmd /c "start \"\" /wait $1" >/dev/null 2>&1; }
reg_value() { $wine64 reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }

# Installed silently into a chosen folder (with a space in its name): every file, and the uninstaller.
run_line "$(windows_path "$setup") /S /D=C:\Reading Tools\Glossets" || fail "the installer failed"
dest=$drive/Reading\ Tools/Glossets
while read -r f; do [ -f "$dest/$f" ] || fail "the installer did not put $f in place"; done <<<"$installed"
[ -f "$dest/uninstall.exe" ] || fail "no uninstaller"
glosses_as_linux "$dest/glossets-cli.exe" 'C:\Reading Tools\Glossets'
echo "the installed glossets-cli.exe glosses as the Linux glossets-cli"

# glossets.exe carries the icon at every size, by the name that its window class loads.
wrestool -l -t14 "$dest/glossets.exe" | grep -q "name='LEXVAN'" || fail "glossets.exe has no icon LEXVAN"
wrestool -x -t14 "$dest/glossets.exe" >"$work/icon.ico"
icons=$(icotool -l "$work/icon.ico" | grep -o 'width=[0-9]*' | tr '\n' ' ')
[ "$icons" = "width=16 width=32 width=48 width=256 " ] || fail "glossets.exe carries icons of $icons"

# The Start-menu entry starts the installed glossets.exe.
link=$drive/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Glossets.lnk
[ -f "$link" ] || fail "no Start-menu entry"
strings -el "$link" | grep -qiF 'C:\Reading Tools\Glossets\glossets.exe' || fail "the Start-menu entry starts $(strings -el "$link")"

# The list of programs names the program, its version and its uninstaller.
version=$(basename "$setup" | sed 's/^glossets-\(.*\)-\(x64\|x86\)-setup\.exe$/\1/')
[ "$(reg_value DisplayName)" = Glossets ] || fail "the list of programs shows '$(reg_value DisplayName)'"
[ "$(reg_value DisplayVersion)" = "$version" ] || fail "the list of programs gives version '$(reg_value DisplayVersion)'"
quiet=$(reg_value QuietUninstallString)
[ "$quiet" = '"C:\Reading Tools\Glossets\uninstall.exe" /S' ] || fail "the quiet uninstall runs '$quiet'"
echo "installed: the files, the Start-menu entry and the entry in the list of programs"

# While glossets.exe runs, holding its files, neither the installer nor the uninstaller goes ahead. The
# program's window comes a moment after it starts: until then the installer only puts the same files in place
# again. The uninstaller runs in place (_?=) so that its status is its own.
$wine "$dest/glossets.exe" >/dev/null 2>&1 &
running=$!
refused=0
for _ in 1 2 3 4 5; do
  if ! run_line "$(windows_path "$setup") /S /D=C:\Reading Tools\Glossets"; then
    refused=1
    break
  fi
done
[ $refused = 1 ] || fail "the installer went ahead while glossets.exe ran"
(cd "$dest" && run_line 'uninstall.exe /S _?=C:\Reading Tools\Glossets') &&
  fail "the uninstaller went ahead while glossets.exe ran"
while read -r f; do [ -f "$dest/$f" ] || fail "the refused uninstaller removed $f"; done <<<"$installed"
[ -n "$(reg_value DisplayName)" ] || fail "the refused uninstaller removed the entry in the list of programs"
kill "$running"
wait "$running" 2>/dev/null || true
running=
echo "refused while glossets.exe runs: the installer and the uninstaller"

# The uninstaller, as the list of programs runs it, takes what it installed and leaves a file of the user's.
# It runs a copy of itself and returns at once; it is done when its key has gone.
echo notes >"$dest/my notes.txt"
mkdir -p "$drive/Reading Tools/Other"
eval "set -- $quiet"
$wine "$@" >/dev/null 2>&1 || fail "the uninstaller failed"
for _ in $(seq 100); do
  $wine64 reg query "$uninstall_key" >/dev/null 2>&1 || break
  sleep 0.2
done
$wine64 reg query "$uninstall_key" >/dev/null 2>&1 && fail "the uninstaller left its entry in the list of programs"
[ -f "$dest/my notes.txt" ] || fail "the uninstaller removed a file of the user's"
left=$(cd "$dest" && find . -mindepth 1 | sed 's|^\./||' | sort)
[ "$left" = "my notes.txt" ] || fail "after uninstalling, the folder holds:"$'\n'"$left"
[ -d "$drive/Reading Tools/Other" ] || fail "the uninstaller removed a folder beside its own"
[ -e "$link" ] && fail "the uninstaller left the Start-menu entry"
echo "uninstalled: nothing left but the user's own file"

# Without /D the program goes under Program Files.
run_line "$(windows_path "$setup") /S" || fail "the second install failed"
[ -f "$drive/$program_files/Glossets/glossets-cli.exe" ] || fail "the default folder is not C:\\$program_files\\Glossets"

# An upgrade: an older version with a file of its own, installed where this one went, then this version over
# it. The older version's uninstaller runs first: nothing of it is left, the user's files and data folder stay,
# and the list of programs has the one entry, this version's (in the 64-bit registry for both architectures).
older=$work/older
mkdir -p "$older/lists"
echo old >"$older/old-only.dat"
cp "$win/package/install-files.nsh" "$win/package/uninstall-files.nsh" "$older/lists/"
echo "File \"$older/old-only.dat\"" >>"$older/lists/install-files.nsh"
echo 'Delete "$INSTDIR\old-only.dat"' >>"$older/lists/uninstall-files.nsh"
makensis -V1 "-XSetCompressor /FINAL zlib" -DVERSION=0.0.1 -DARCH="$arch" -DLISTS="$older/lists" -DSIZE_KB=1 \
  -DLICENCE_PAGE="$win/package/licence-page.txt" -DICON="$win/glossets.ico" -DOUTFILE="$older/setup.exe" \
  "$(dirname "$0")/../../package/windows/glossets.nsi" >/dev/null || fail "the older installer could not be made"
default=$drive/$program_files/Glossets
run_line "$(windows_path "$older/setup.exe") /S" || fail "the older version's install failed"
[ -f "$default/old-only.dat" ] && [ "$(reg_value DisplayVersion)" = 0.0.1 ] || fail "the older version is not installed"
echo notes >"$default/my notes.txt"
appdata=$($wine64 winepath -u "$($wine64 cmd /c 'echo %APPDATA%' | tr -d '\r')" 2>/dev/null)
mkdir -p "$appdata/Glossets"
# The kept words, as the program writes them there.
printf '# known words\n詞典\n' >"$appdata/Glossets/known.txt"
printf 'traditional\tsimplified\tpinyin\tenglish\tsentence\tsource\tdate\n' >"$appdata/Glossets/saved.tsv"
run_line "$(windows_path "$setup") /S" || fail "the upgrade failed"
[ -e "$default/old-only.dat" ] && fail "the upgrade left the older version's own file"
while read -r f; do [ -f "$default/$f" ] || fail "the upgrade did not put $f in place"; done <<<"$installed"
[ -f "$default/my notes.txt" ] || fail "the upgrade removed a file of the user's"
[ -f "$appdata/Glossets/known.txt" ] && [ -f "$appdata/Glossets/saved.tsv" ] ||
  fail "the upgrade removed the user's data folder"
[ "$(reg_value DisplayVersion)" = "$version" ] || fail "after the upgrade the list of programs gives '$(reg_value DisplayVersion)'"
$wine64 reg query 'HKLM\Software\WOW6432Node\Microsoft\Windows\CurrentVersion\Uninstall\Glossets' >/dev/null 2>&1 &&
  fail "an entry in the 32-bit registry besides the one in the 64-bit registry"
rm "$default/my notes.txt"
echo "upgraded: the older version's files gone, the user's kept, one entry in the list of programs"

# For the current user only: the user's own programs folder, Start menu and list of programs, and no
# administrator's entry touched; the uninstaller takes its own and leaves the other install.
user_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Glossets'
run_line "$(windows_path "$setup") /S /CurrentUser" || fail "the install for the current user failed"
local_programs=$($wine64 winepath -u "$($wine64 cmd /c 'echo %LOCALAPPDATA%' | tr -d '\r')" 2>/dev/null)/Programs/Glossets
while read -r f; do [ -f "$local_programs/$f" ] || fail "the install for the current user did not put $f in place"; done <<<"$installed"
user_link=$appdata/Microsoft/Windows/Start\ Menu/Programs/Glossets.lnk
[ -f "$user_link" ] || fail "no Start-menu entry of the current user"
user_quiet=$($wine64 reg query "$user_key" /v QuietUninstallString 2>/dev/null | tr -d '\r' |
  sed -n 's/^ *QuietUninstallString *REG_SZ *//p')
[ -n "$user_quiet" ] || fail "no entry in the current user's list of programs"
[ "$(reg_value InstallLocation)" = "C:\\$program_files\\Glossets" ] || fail "the install for the current user changed the administrator's entry"
eval "set -- $user_quiet"
$wine "$@" >/dev/null 2>&1 || fail "the current user's uninstaller failed"
for _ in $(seq 100); do
  $wine64 reg query "$user_key" >/dev/null 2>&1 || break
  sleep 0.2
done
$wine64 reg query "$user_key" >/dev/null 2>&1 && fail "the current user's uninstaller left its entry"
[ -e "$local_programs" ] && fail "the current user's uninstaller left $(ls "$local_programs")"
[ -e "$user_link" ] && fail "the current user's uninstaller left the Start-menu entry"
[ "$(cat "$appdata/Glossets/known.txt")" = "$(printf '# known words\n詞典')" ] ||
  fail "the uninstaller changed the user's data folder %APPDATA%\\Glossets"
# The later tests in this prefix read the known words: they go.
rm -f "$appdata/Glossets/known.txt" "$appdata/Glossets/saved.tsv"
[ -f "$default/glossets.exe" ] && [ -n "$(reg_value DisplayName)" ] || fail "the current user's uninstaller removed the administrator's install"
echo "installed and removed for the current user only, the install for all users left as it was"

# The zip holds the same files in one folder, and runs from where it is unpacked.
mkdir "$work/unpacked"
unzip -q "$zipfile" -d "$work/unpacked"
unpacked=$(cd "$work/unpacked/$(basename "$zipfile" .zip)" && find . -type f | sed 's|^\./||' | sort)
[ "$unpacked" = "$installed" ] || fail "the zip holds"$'\n'"$unpacked"$'\n'"not"$'\n'"$installed"
glosses_as_linux "$work/unpacked/$(basename "$zipfile" .zip)/glossets-cli.exe" \
  "$(windows_path "$work/unpacked/$(basename "$zipfile" .zip)")"
echo "the unpacked glossets-cli.exe glosses as the Linux glossets-cli"
