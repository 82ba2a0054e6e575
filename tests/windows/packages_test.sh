#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows packages under Wine, in the run's prefix: the installer run silently into a chosen folder, its
# glossets-cli.exe glossing as the Linux glossets-cli does, the icon in glossets.exe, the Start-menu entry and
# the uninstaller in the list of programs; the uninstaller removing every installed file and entry and
# nothing of the user's; a second install going under Program Files; the zip's glossets-cli.exe glossing from
# the unpacked folder.
# Usage: packages_test.sh STATE WINDOWS_BUILD LINUX_CLI DATA, after scripts/package-windows.sh, with STATE
# naming the prefix that wine.sh made.
set -euo pipefail
state=$1 win=$2 cli=$3 data=$4
for tool in /usr/lib/wine/wine64 unzip icotool wrestool strings; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
shopt -s nullglob
setups=("$win"/glossets-*-setup.exe)
zips=("$win"/glossets-*-windows-x64.zip)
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
wine=/usr/lib/wine/wine64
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
for f in glossets.exe glossets-cli.exe LICENSE.txt NOTICE-cedict.txt cdicteuc cdicteuc.xjdx b2jtab.tbl suptab.tbl \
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
run_line() { $wine cmd /c "start \"\" /wait $1" >/dev/null 2>&1; }
reg_value() { $wine reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }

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
version=$(basename "$setup" | sed 's/^glossets-\(.*\)-setup\.exe$/\1/')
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
  $wine reg query "$uninstall_key" >/dev/null 2>&1 || break
  sleep 0.2
done
$wine reg query "$uninstall_key" >/dev/null 2>&1 && fail "the uninstaller left its entry in the list of programs"
[ -f "$dest/my notes.txt" ] || fail "the uninstaller removed a file of the user's"
left=$(cd "$dest" && find . -mindepth 1 | sed 's|^\./||' | sort)
[ "$left" = "my notes.txt" ] || fail "after uninstalling, the folder holds:"$'\n'"$left"
[ -d "$drive/Reading Tools/Other" ] || fail "the uninstaller removed a folder beside its own"
[ -e "$link" ] && fail "the uninstaller left the Start-menu entry"
echo "uninstalled: nothing left but the user's own file"

# Without /D the program goes under Program Files.
run_line "$(windows_path "$setup") /S" || fail "the second install failed"
[ -f "$drive/Program Files/Glossets/glossets-cli.exe" ] || fail "the default folder is not C:\\Program Files\\Glossets"

# The zip holds the same files in one folder, and runs from where it is unpacked.
mkdir "$work/unpacked"
unzip -q "$zipfile" -d "$work/unpacked"
unpacked=$(cd "$work/unpacked/$(basename "$zipfile" .zip)" && find . -type f | sed 's|^\./||' | sort)
[ "$unpacked" = "$installed" ] || fail "the zip holds"$'\n'"$unpacked"$'\n'"not"$'\n'"$installed"
glosses_as_linux "$work/unpacked/$(basename "$zipfile" .zip)/glossets-cli.exe" \
  "$(windows_path "$work/unpacked/$(basename "$zipfile" .zip)")"
echo "the unpacked glossets-cli.exe glosses as the Linux glossets-cli"
