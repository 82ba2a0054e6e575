#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The resources of both Windows programs, read back from the built files: the manifest (per-monitor DPI awareness
# with its fallback, common controls 6, the supported systems, no request for an administrator), the version
# (that of the top CMakeLists.txt) and the icon at every size, in glossets-cli.exe as in glossets.exe.
# Usage: resources_test.sh WINDOWS_BUILD TOP_CMAKELISTS. Gives 77 (skipped) without the build or icoutils.
set -uo pipefail
win=$1 top=$2
command -v wrestool >/dev/null 2>&1 && command -v icotool >/dev/null 2>&1 ||
  { echo "skipped: wrestool and icotool (Debian package icoutils) are not installed"; exit 77; }
[ -f "$win/glossets.exe" ] && [ -f "$win/glossets-cli.exe" ] ||
  { echo "skipped: no Windows build in $win (scripts/build-windows.sh)"; exit 77; }
version=$(sed -n 's/^project(Glossets VERSION \([0-9][0-9.]*\).*/\1/p' "$top")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() {
  echo "FAILED: $*"
  status=1
}
for program in glossets glossets-cli; do
  exe=$win/$program.exe
  manifest=$(wrestool -x --raw -t24 -n1 "$exe" 2>/dev/null)
  [ -n "$manifest" ] || { fail "$program.exe has no manifest"; continue; }
  for wanted in '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, PerMonitor</dpiAwareness>' \
    '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>' \
    'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
    '<supportedOS Id="{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"/>' \
    '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>' \
    '<requestedExecutionLevel level="asInvoker" uiAccess="false"/>' \
    "version=\"$version.0\""; do
    grep -qF "$wanted" <<<"$manifest" || fail "$program.exe's manifest lacks $wanted"
  done
  # The manifest is XML that a parser takes whole.
  if command -v xmllint >/dev/null 2>&1; then
    xmllint --noout - <<<"$manifest" 2>/dev/null || fail "$program.exe's manifest is not well-formed XML"
  fi
  # The version resource: the fixed part's file version (four 16-bit numbers after the signature 0xFEEF04BD)
  # and the strings that Explorer shows, in UTF-16.
  wrestool -x --raw -t16 -n1 "$exe" >"$work/version" 2>/dev/null
  [ -s "$work/version" ] || { fail "$program.exe has no version resource"; continue; }
  strings -el "$work/version" >"$work/strings"
  for wanted in ProductName Glossets FileVersion ProductVersion "$version" "$program.exe"; do
    grep -qxF "$wanted" "$work/strings" || fail "$program.exe's version resource lacks '$wanted'"
  done
  IFS=. read -r major minor patch <<<"$version"
  fixed=$(od -An -tx1 -v "$work/version" | tr -d ' \n' | grep -o 'bd04effe00000100.\{16\}')
  expected=$(printf '%04x%04x%04x%04x' "$minor" "$major" 0 "$patch" | sed 's/\(..\)\(..\)/\2\1/g')
  [ "${fixed:16}" = "$expected" ] || fail "$program.exe's fixed file version is ${fixed:16}, not $version.0"
  # The icon at every size; the window's by the name its window class loads.
  wrestool -x -t14 "$exe" >"$work/icon.ico" 2>/dev/null
  icons=$(icotool -l "$work/icon.ico" 2>/dev/null | grep -o 'width=[0-9]*' | tr '\n' ' ')
  [ "$icons" = "width=16 width=32 width=48 width=256 " ] || fail "$program.exe carries icons of '$icons'"
done
wrestool -l -t14 "$win/glossets.exe" | grep -q "name='LEXVAN'" || fail "glossets.exe has no icon LEXVAN"
[ $status = 0 ] && echo "both programs carry their manifest, version $version and icon"
exit $status
