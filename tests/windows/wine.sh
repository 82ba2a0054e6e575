#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the Windows programs' tests under Wine, in one prefix for the whole run.
# Usage: wine.sh STATE WINDOWS-BUILD setup | cleanup | shell CODE-PAGE | window LINUX-CLI DATA
#                | reader LINUX-READER-DUMP DATA | cli LINUX-CLI DATA
#   setup    makes a fresh prefix in a temporary folder, with the null graphics driver (no display needed)
#            and a wineserver that stays for the run, and writes its path to STATE; cleanup removes both.
#   shell    the in-process tests of the shell under an ANSI code page (1252, 950, 936);
#   window   glossets.exe driven from another process, the reader view turned off: its ResultsPane against
#            the Linux CLI's --plain output;
#   reader   the same with the reader view on: its ResultsPane against the Linux window's reader view of the
#            same text, dumped from the headless backend;
#   cli      glossets-cli.exe against the Linux CLI, output and status, over the same inputs and options.
# Gives 77 (skipped) when Wine or the Windows build is missing. Wine turns arguments and file names into
# Unicode by the locale, so the programs run in a UTF-8 one of their own, whatever the caller's (a minimal
# system has none set).
set -uo pipefail
state=$1 build=$2 what=$3
shift 3
loader=/usr/lib/wine/wine64
server=/usr/lib/wine/wineserver
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8

if [ "$what" = cleanup ]; then
  [ -f "$state" ] || exit 0
  prefix=$(cat "$state")
  WINEPREFIX=$prefix "$server" -k 2>/dev/null
  case $prefix in /tmp/glossets-wine.*) rm -rf "$prefix" ;; esac
  rm -f "$state"
  exit 0
fi
if [ ! -x "$loader" ] || [ ! -f "$build/glossets.exe" ]; then
  echo "skipped: needs Wine ($loader) and the Windows build (scripts/build-windows.sh)"
  exit 77
fi

if [ "$what" = setup ]; then
  prefix=$(mktemp -d /tmp/glossets-wine.XXXXXX)
  echo "$prefix" >"$state"
  export WINEPREFIX=$prefix
  # Started first, its output away from ctest: ctest would wait for the pipe that it holds open.
  "$server" -p >/dev/null 2>&1
  "$loader" wineboot -i >/dev/null 2>&1 || { echo "wineboot failed"; exit 1; }
  "$loader" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
  # The driver is taken when the desktop starts: end it, so that the next program starts it anew.
  "$server" -k
  "$server" -p >/dev/null 2>&1
  echo "Wine prefix $prefix ready"
  exit 0
fi

[ -f "$state" ] || { echo "no Wine prefix: Windows.WinePrefix did not run"; exit 1; }
export WINEPREFIX=$(cat "$state")
cd "$build" || exit 1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() { "$loader" "$@"; }
# Drives glossets.exe over the text file $2 with the commands after it and compares its ResultsPane with
# $work/expected, saying which run it was ($1) when they differ or the driver fails.
compare_window() {
  local which=$1 text=$2
  shift 2
  if ! run glossets-driver.exe glossets.exe "$text" "$@" >"$work/shown" 2>"$work/errors"; then
    echo "FAILED: driving glossets.exe, $which: $(cat "$work/errors")"
    return 1
  elif ! cmp -s "$work/expected" "$work/shown"; then
    echo "FAILED: the window shows otherwise than on Linux, $which:"
    diff "$work/expected" "$work/shown" | head -20
    return 1
  fi
}

# The texts both programs gloss: a sentence, simplified characters, kana, punctuation and Latin letters,
# several lines, and no text at all.
texts=("中華民國的學生用電腦" "学生用电脑" "カタカナのテスト" "他說：「OK，明天見！」 abc 123" $'臺北\n的天氣很好\n' "")
for i in "${!texts[@]}"; do printf '%s\n' "${texts[$i]}" >"$work/text$i.txt"; done

case $what in
  shell)
    page=$1
    case $page in 1252) locale=en_US.UTF-8 ;; 950) locale=zh_TW.UTF-8 ;; 936) locale=zh_CN.UTF-8 ;; *) exit 2 ;; esac
    # Wine takes the ANSI code page from the locale of the Unix environment. The output goes to a file: the
    # first window of a run starts Wine's own processes (the desktop), which stay and keep the output they
    # were given, and ctest would wait for its pipe.
    env LC_ALL=$locale GLOSSETS_CODE_PAGE=$page "$loader" windows_shell_tests.exe >"$work/log" 2>&1
    status=$?
    cat "$work/log"
    exit $status
    ;;
  window)
    linux_cli=$1 data=$2 status=0
    for i in "${!texts[@]}"; do
      "$linux_cli" --data "$data" --plain <"$work/text$i.txt" >"$work/expected" 2>/dev/null
      if compare_window "text ${texts[$i]@Q}" "$work/text$i.txt" 111 106; then
        echo "same: ${texts[$i]@Q} ($(wc -c <"$work/shown") bytes)"
      else
        status=1
      fi
    done
    # Started in a folder without the data files, the program finds them in its own folder.
    (cd "$work" && run "$build/glossets-driver.exe" "$build/glossets.exe" text0.txt 111 106 >"$work/shown" \
      2>"$work/errors") &&
      "$linux_cli" --data "$data" --plain <"$work/text0.txt" | cmp -s - "$work/shown" &&
      echo "same, started in another folder" || { echo "FAILED: started in another folder"; status=1; }
    exit $status
    ;;
  reader)
    # As in every action, the Wine programs' output goes to files: the first window of a run starts Wine's
    # own processes, which keep the output they were given, and ctest would wait for its pipe.
    linux_dump=$1 data=$2 status=0
    # Get Glossets and Get All Glossets in the default tone marks over every text, then tone numbers and
    # zhuyin over two. A text beyond the basic plane and one of several pieces join the texts.
    texts+=("學生🙂讀書" "$(for n in $(seq 1200); do printf '中國人學生'; done)")
    for i in "${!texts[@]}"; do printf '%s\n' "${texts[$i]}" >"$work/text$i.txt"; done
    for commands in "106" "109" "113 109" "114 106"; do
      chosen=("${!texts[@]}")
      case $commands in 11[34]*) chosen=(0 4) ;; esac
      for i in "${chosen[@]}"; do
        # shellcheck disable=SC2086 # the commands are words
        "$linux_dump" "$data" $commands <"$work/text$i.txt" >"$work/expected"
        # shellcheck disable=SC2086
        if compare_window "reader view, commands $commands, text $i" "$work/text$i.txt" $commands; then
          echo "same: commands $commands, text $i ($(wc -l <"$work/shown") lines)"
        else
          status=1
        fi
      done
    done
    exit $status
    ;;
  cli)
    linux_cli=$1 data=$2 status=0
    cp "$work/text0.txt" "$work/文章.txt"
    { printf '\xFF\xFE'; iconv -f UTF-8 -t UTF-16LE "$work/text4.txt"; } >"$work/utf16.txt"
    compare() {  # a name for the case, then the options; the text on standard input unless a FILE is named
      local name=$1 input=$2
      shift 2
      (cd "$work" && "$linux_cli" --data "$data" "$@" <"$input" >"$work/expected" 2>/dev/null)
      local expected_status=$?
      (cd "$work" && run "$build/glossets-cli.exe" --data "Z:${build//\//\\}" "$@" <"$input" >"$work/actual" \
        2>"$work/errors")
      local actual_status=$?
      if [ $expected_status -ne $actual_status ] || ! cmp -s "$work/expected" "$work/actual"; then
        echo "FAILED: $name: status $actual_status, the Linux CLI's $expected_status"
        diff "$work/expected" "$work/actual" | head -20
        head -5 "$work/errors"
        status=1
      else
        echo "same: $name ($(wc -c <"$work/actual") bytes, status $actual_status)"
      fi
    }
    for i in "${!texts[@]}"; do
      compare "default, text $i" "$work/text$i.txt"
      compare "--all, text $i" "$work/text$i.txt" --all
      compare "--json, text $i" "$work/text$i.txt" --json
    done
    compare "--single 學生" "$work/text0.txt" --single 學生
    compare "--single not in the results" "$work/text0.txt" --single 天氣
    compare "--romaji" "$work/text2.txt" --romaji
    compare "--raw" "$work/text4.txt" --raw
    compare "--plain" "$work/text0.txt" --plain
    compare "the word list in zhuyin" "$work/text4.txt" --pinyin zhuyin
    compare "UTF-16" "$work/utf16.txt"
    compare "--pinyin numbers" "$work/text0.txt" --all --pinyin numbers
    compare "a FILE" /dev/null text4.txt
    compare "two FILEs" /dev/null text0.txt text4.txt
    compare "a FILE named in Chinese" /dev/null --all 文章.txt
    compare "a missing FILE" /dev/null missing.txt
    compare "--big5" "$work/text0.txt" --big5
    # Without --data, started in a folder without the data files, the program finds them in its own folder.
    "$linux_cli" --data "$data" <"$work/text0.txt" >"$work/expected" 2>/dev/null
    (cd "$work" && env -u GLOSSETS_DATA "$loader" "$build/glossets-cli.exe" <"$work/text0.txt" >"$work/actual" \
      2>"$work/errors")
    if cmp -s "$work/expected" "$work/actual"; then
      echo "same: without --data, from another folder"
    else
      echo "FAILED: without --data, from another folder: $(head -3 "$work/errors")"
      status=1
    fi
    # Standard output a console: the text goes through WriteConsoleW to Wine's console, here on a
    # pseudo-terminal wide enough for the longest line, whose line ends and cursor controls are taken out
    # before comparing.
    if ! script -qec true /dev/null >/dev/null 2>&1; then
      echo "no pseudo-terminal here: the console is left untested"
      exit $status
    fi
    "$linux_cli" --data "$data" --all <"$work/text3.txt" >"$work/expected" 2>/dev/null
    script -qec "stty cols 1000; $loader $build/glossets-cli.exe --data . --all <$work/text3.txt" /dev/null |
      sed -e 's/\x1b\[[?0-9;]*[A-Za-z]//g' -e 's/\r//g' >"$work/actual"
    if cmp -s "$work/expected" "$work/actual"; then
      echo "same: on a console ($(wc -c <"$work/actual") bytes)"
    else
      echo "FAILED: on a console"
      diff "$work/expected" "$work/actual" | head -20
      status=1
    fi
    exit $status
    ;;
  *)
    echo "unknown: $what"
    exit 2
    ;;
esac
