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
#   cli      glossets-cli.exe against the Linux CLI, output and status, over the same inputs and options;
#   dpi      glossets.exe's client area and panes at 96 dots per inch (the design's pixels) and at 144 (each
#            scaled by 1.5), with the reader view on and off;
#   glyphs   every mark of every reading style drawn by ExtTextOutW in the font the page takes for it;
#   input    glossets-cli.exe reading what a Windows console gives it: text piped in the code page 950 (Big5) or
#            936 (GBK), with and without a console, Chinese lost to '?' under 437, and a line typed into the
#            console, ended by Ctrl+Z and Enter.
# WINDOWS-BUILD is build-win (64-bit) or build-win32 (32-bit), told apart by its programs' machine type. A 32-bit
# program runs under Debian's wine32; Debian's wine64 alone runs it as nothing at all and exits 0, so a 32-bit
# run is judged by its output, never by its exit status.
# Gives 77 (skipped) when Wine or the Windows build is missing, and for a 32-bit build without wine32. Wine turns
# arguments and file names into Unicode by the locale, so the programs run in a UTF-8 one of their own, whatever
# the caller's (a minimal system has none set). The prefix has DejaVu Sans in its Fonts folder, the readings' font
# where Windows' own are missing.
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
# The machine type in the program's PE header: 014c for 32-bit x86, 8664 for x86-64.
pe_header=$(od -An -tu4 -j60 -N4 "$build/glossets.exe" | tr -d ' ')
machine=$(od -An -tx2 -j$((pe_header + 4)) -N2 "$build/glossets.exe" | tr -d ' ')
bits=64
if [ "$machine" = 014c ]; then
  bits=32 loader=/usr/lib/wine/wine
  if [ ! -x "$loader" ]; then
    echo "skipped: the 32-bit programs need Debian's wine32 (architecture i386), which is not installed here"
    exit 77
  fi
fi

if [ "$what" = setup ]; then
  prefix=$(mktemp -d /tmp/glossets-wine.XXXXXX)
  echo "$prefix" >"$state"
  export WINEPREFIX=$prefix
  # Started first, its output away from ctest: ctest would wait for the pipe that it holds open.
  "$server" -p >/dev/null 2>&1
  "$loader" wineboot -i >/dev/null 2>&1 || { echo "wineboot failed"; exit 1; }
  "$loader" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
  for font in /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf; do
    [ -f "$font" ] || { echo "missing $font: install fonts-dejavu-core"; exit 1; }
    cp "$font" "$prefix/drive_c/windows/Fonts/"
  done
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
# glossets.exe remembers the view in the user's settings.ini: each drive starts without one, as a first start does.
forget_view() { rm -f "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Glossets/settings.ini; }
# Drives glossets.exe over the text file $2 with the commands after it and compares its ResultsPane with
# $work/expected, saying which run it was ($1) when they differ or the driver fails.
compare_window() {
  local which=$1 text=$2
  shift 2
  forget_view
  if ! run glossets-driver.exe glossets.exe "$text" "$@" >"$work/shown" 2>"$work/errors" && [ $bits = 64 ]; then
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
    # GoogleTest's closing line says that every test ran and passed.
    if ! grep -q '^\[  PASSED  \] [0-9]* test' "$work/log" || grep -q '^\[  FAILED  \]' "$work/log"; then
      echo "FAILED: the $bits-bit shell tests did not all run and pass"
      exit 1
    fi
    [ $bits = 32 ] || exit $status
    exit 0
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
    forget_view
    (cd "$work" && run "$build/glossets-driver.exe" "$build/glossets.exe" text0.txt 111 106 >"$work/shown" \
      2>"$work/errors" || [ $bits = 32 ]) &&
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
      # A 32-bit run's status is not taken as its result: its output is.
      [ $bits = 32 ] && actual_status=$expected_status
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
    compare "Jyutping alone in the word list" "$work/text0.txt" --pinyin none --jyutping
    compare "--json with Jyutping" "$work/text4.txt" --json --jyutping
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
  dpi)
    status=0
    desktop='HKCU\Control Panel\Desktop'
    # DPI ON OFF: the prefix's dots per inch set (taken when Wine's processes start again), then the window's
    # places after each list of commands, reader view on ("106 107": the page fills the window, the ResultsPane
    # under it, the RomajiPane at its place) and off ("111 106 107"); ON and OFF list the places apart by ";".
    at_dpi() {
      local dpi=$1 on=$2 off=$3
      run reg add "$desktop" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
      "$server" -k
      "$server" -p >/dev/null 2>&1
      for commands in "106 107" "111 106 107"; do
        forget_view
        # shellcheck disable=SC2086 # the commands are words
        run glossets-driver.exe --places glossets.exe "$work/text0.txt" $commands >"$work/places" 2>"$work/errors" ||
          [ $bits = 32 ]
        tr -d '\r' <"$work/places" >"$work/shown"
        if [ "$commands" = "106 107" ]; then tr ';' '\n' <<<"$on"; else tr ';' '\n' <<<"$off"; fi >"$work/expected"
        if cmp -s "$work/expected" "$work/shown"; then
          echo "same: at $dpi dots per inch, commands $commands"
        else
          echo "FAILED: at $dpi dots per inch, commands $commands:"
          diff "$work/expected" "$work/shown"
          head -3 "$work/errors"
          status=1
        fi
      done
    }
    at_dpi 96 "client 660 440;pane 10 0 630 440;pane 10 0 630 440;pane 10 230 630 190" \
      "client 660 440;pane 10 0 630 300;pane 10 230 630 190"
    at_dpi 144 "client 990 660;pane 15 0 945 660;pane 15 0 945 660;pane 15 345 945 285" \
      "client 990 660;pane 15 0 945 450;pane 15 345 945 285"
    # Back to the prefix's own setting for the tests after this one.
    run reg delete "$desktop" /v LogPixels /f >/dev/null 2>&1
    "$server" -k
    "$server" -p >/dev/null 2>&1
    exit $status
    ;;
  glyphs)
    run glossets-glyphs.exe >"$work/log" 2>&1
    tr -d '\r' <"$work/log"
    # Judged by the output: a 32-bit run's status says nothing.
    grep -q '^[1-9][0-9]* drawn, 0 not drawn' "$work/log" || { echo "FAILED: marks missing or blank"; exit 1; }
    exit 0
    ;;
  input)
    linux_cli=$1 data=$2 status=0
    text=$'中華民國的學生用電腦\n臺北的天氣很好\n'
    printf '%s' "$text" >"$work/utf8.txt"
    "$linux_cli" --data "$data" <"$work/utf8.txt" >"$work/expected" 2>/dev/null
    iconv -f UTF-8 -t BIG5 "$work/utf8.txt" >"$work/big5.txt"
    iconv -f UTF-8 -t GBK "$work/utf8.txt" >"$work/gbk.txt"
    printf '%s\n' '????????' '????' >"$work/lost.txt"
    # NAME LOCALE CONSOLE(yes|no) INPUT-FILE STDERR-LINE: glossets-cli.exe given the file through a pipe, in the
    # ANSI and OEM code pages of the locale, attached to a console (on a pseudo-terminal) or not; its output is
    # the Linux CLI's of the UTF-8 text (unless the text is lost) and its standard error has the line once.
    piped() {
      local name=$1 locale=$2 console=$3 input=$4 line=$5
      local command="cat $input | $loader $build/glossets-cli.exe --data . >$work/actual 2>$work/errors"
      if [ "$console" = yes ]; then
        env LC_ALL="$locale" script -qec "$command" /dev/null >/dev/null 2>&1 </dev/null
      else
        env LC_ALL="$locale" bash -c "$command" 2>/dev/null
      fi
      if [ "$(grep -cF "$line" "$work/errors")" != 1 ]; then
        echo "FAILED: $name: standard error does not say once: $line"
        head -5 "$work/errors"
        status=1
      elif [ "$input" != "$work/lost.txt" ] && ! cmp -s "$work/expected" "$work/actual"; then
        echo "FAILED: $name: the output differs from the Linux CLI's of the UTF-8 text"
        diff "$work/expected" "$work/actual" | head -10
        status=1
      else
        echo "same: $name"
      fi
    }
    read_as_big5="glossets-cli: standard input is not UTF-8: read as Big5 (code page 950)"
    read_as_gbk="glossets-cli: standard input is not UTF-8: read as GBK (code page 936)"
    piped "Big5 piped, no console: the ANSI code page 950" zh_TW.UTF-8 no "$work/big5.txt" "$read_as_big5"
    piped "GBK piped, no console: the ANSI code page 936" zh_CN.UTF-8 no "$work/gbk.txt" "$read_as_gbk"
    if ! script -qec true /dev/null >/dev/null 2>&1; then
      echo "no pseudo-terminal here: the console's input is left untested"
      exit $status
    fi
    piped "Big5 piped in a console of code page 950" zh_TW.UTF-8 yes "$work/big5.txt" "$read_as_big5"
    piped "GBK piped in a console of code page 936" zh_CN.UTF-8 yes "$work/gbk.txt" "$read_as_gbk"
    piped "Chinese lost to '?' in a console of code page 437" en_US.UTF-8 yes "$work/lost.txt" "run chcp 65001"
    # A line typed into the console (Wine's console takes the keys from the pseudo-terminal, whose own Ctrl+Z is
    # turned off), then Ctrl+Z and Enter; the program ends then, as the Linux one does at Ctrl+D.
    printf '學生\n' | "$linux_cli" --data "$data" >"$work/expected" 2>/dev/null
    (sleep 2; printf '學生\r'; sleep 1; printf '\x1a\r'; sleep 5) |
      LC_ALL=C.UTF-8 timeout 30 script -qec "stty susp undef; $loader $build/glossets-cli.exe --data . \
        >$work/actual 2>$work/errors" /dev/null >/dev/null 2>&1
    if ! cmp -s "$work/expected" "$work/actual"; then
      echo "FAILED: a typed line"
      diff "$work/expected" "$work/actual" | head -10
      head -5 "$work/errors"
      status=1
    elif ! grep -qF "end it with Ctrl+Z, then Enter" "$work/errors"; then
      echo "FAILED: a typed line: the program does not say how typed input ends"
      status=1
    else
      echo "same: a typed line, ended by Ctrl+Z and Enter"
    fi
    exit $status
    ;;
  *)
    echo "unknown: $what"
    exit 2
    ;;
esac
