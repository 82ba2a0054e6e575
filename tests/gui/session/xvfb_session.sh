#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Desktop session under Xvfb: drives the real program with the mouse and keys, saves a screenshot after each
# step and checks what a script can see: the window and its title, text drawn where each pane belongs, the
# About box staying open on Escape and closing on Enter, exit status 0 and an empty clipboard after "Exit".
# With the generated data, also "Get All Glossets" on the paragraphs of PARAGRAPHS, the zoom keys, the primary
# selection and "Follow Clipboard"; and a third session started in another folder, its data named by
# GLOSSETS_DATA: the page of the paragraphs, the View menu, the three reading styles, a window made as large as
# the screen, a word's card after a click on it, the word list, and "Single Definition" of a word typed into the
# lower pane; and a fourth that marks words known, saves two, exports them and shows the file.
# Usage: xvfb_session.sh GLOSSETS FIXTURE_WRITER DATA_FOLDER SCREENSHOT_FOLDER PARAGRAPHS
# The second session uses the keys only: F10 and Alt+F open the menu (the screenshots show the shortcuts in
# it), Ctrl+G glosses, Ctrl+R shows the romaji pane (command 107, which has no menu item) and Ctrl+Q ends.
set -euo pipefail

# Without the X tools (scripts/setup.sh installs them) there is nothing to drive: skipped, not failed.
for tool in Xvfb xdotool xclip import convert; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done

glossets=$(realpath "$1") fixture_writer=$(realpath "$2") data=$3 shots=$4
paragraphs=$(cat "$5")
clipboard_text='中國人學生きって'
title='Glossets(C>E) demo'

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The generated data when all five files are there, else the tests' standard fixture.
complete=yes
for f in cdicteuc cdicteuc.xjdx b2jtab.tbl suptab.tbl kanarom.cnv; do [ -s "$data/$f" ] || complete=no; done
if [ "$complete" = no ]; then
  data=$work/data
  mkdir -p "$data"
  "$fixture_writer" "$data"
fi
echo "data folder: $data"
rm -rf "$shots"
mkdir -p "$shots"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(head -n1 "$work/display")
export QT_QPA_PLATFORM=xcb
# The copied and typed text goes between programs as UTF-8: a UTF-8 locale of the test's own, whatever the
# caller's.
export LC_ALL=C.UTF-8
# A user folder of the session's own: the developer's known words and view settings never reach it.
export XDG_DATA_HOME=$work/user
echo "display $DISPLAY"

step=0
shot() {
  step=$((step + 1))
  sleep 0.3
  import -window root "$(printf '%s/%02d-%s.png' "$shots" "$step" "$1")"
}

# Mean brightness (1 = all white) of a region of the screen, as x y width height.
brightness() {
  import -window root "$work/now.png"
  convert "$work/now.png" -crop "$3x$4+$1+$2" +repage -colorspace Gray -format '%[fx:mean]' info:
}
# Lines of text in a region, as x y width height: runs of rows that hold anything but white.
text_lines() {
  import -window root "$work/now.png"
  convert "$work/now.png" -crop "$3x$4+$1+$2" +repage -colorspace Gray -scale "1x$4!" -depth 8 txt:- |
    awk 'NR > 1 { sub(/^[^(]*\(/, ""); dark = ($0 + 0) < 250; if (dark && !was) n++; was = dark } END { print n + 0 }'
}
has_text() { awk -v m="$(brightness "$@")" 'BEGIN { exit !(m < 0.995) }'; }
is_blank() { awk -v m="$(brightness "$@")" 'BEGIN { exit !(m > 0.999) }'; }

# Serves text (the session's own unless given) on the clipboard, or on the selection named second, from a
# process of its own, as another program would.
offer_clipboard() {
  printf '%s' "${1:-$clipboard_text}" | xclip -quiet -selection "${2:-clipboard}" -t UTF8_STRING -i >/dev/null 2>&1 &
  clip_pid=$!
  pids+=("$clip_pid")
  sleep 0.3
}

visible_windows() { xdotool search --onlyvisible --pid "$1" 2>/dev/null || true; }

# Starts the program in the data folder, or in the folder given second with GLOSSETS_DATA naming the data.
start() {
  if [ -n "${2:-}" ]; then
    (cd "$2" && GLOSSETS_DATA=$data exec "$1") >"$work/app.log" 2>&1 &
  else
    (cd "$data" && exec "$1") >"$work/app.log" 2>&1 &
  fi
  app=$!
  pids+=("$app")
  window=
  for _ in $(seq 150); do
    window=$(xdotool search --onlyvisible --name "^Glossets\\(C>E\\) demo\$" 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window titled \"$title\" appeared"
  [ "$(xdotool getwindowname "$window")" = "$title" ] || fail "window title is $(xdotool getwindowname "$window")"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  wx=$X wy=$Y
  # The client area starts below the menu bar, whose height Qt chooses: find its first white row.
  import -window root "$work/now.png"
  menu_height=$(convert "$work/now.png" -crop "1x60+$((wx + 300))+$wy" +repage txt:- |
    awk -F'[,:]' '/#FFFFFF/ { print $2; exit }')
  [ -n "$menu_height" ] || fail "no white client area under the menu bar"
  cx=$wx cy=$((wy + menu_height))
}

# Picks item n (0 = first, the separator not counted) of the File menu: opened with the mouse, the item
# reached with the arrow keys, which step over the separator.
pick() {
  xdotool mousemove $((wx + 20)) $((wy + menu_height / 2)) click 1
  local popup=
  for _ in $(seq 50); do
    popup=$(visible_windows "$app" | grep -v "^$window\$" | head -n1 || true)
    [ -n "$popup" ] && break
    sleep 0.1
  done
  [ -n "$popup" ] || fail "the File menu did not open"
  for _ in $(seq 0 "$1"); do xdotool key Down; done
  xdotool key Return
  sleep 0.5
}

wait_exit() {
  for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app" 2>/dev/null && fail "the program did not end"
  local status=0
  wait "$app" || status=$?
  [ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/app.log")"
}

# Session 1: the program as a reader uses it.
offer_clipboard
start "$glossets"
shot start
is_blank $((cx + 14)) $((cy + 4)) 600 180 || fail "the window is not empty above the hint at start"
has_text $((cx + 14)) $((cy + 200)) 600 40 || fail "no hint in the middle of the empty window"

pick 0  # Get Glossets
shot get-glossets
has_text $((cx + 14)) $((cy + 4)) 600 40 || fail "no text in the page after Get Glossets"
is_blank $((cx + 14)) $((cy + 306)) 600 110 || fail "something below the ResultsPane before Single Definition"

# Select the first word, the first two characters of the first line.
xdotool mousemove $((cx + 14)) $((cy + 10)) click 1
xdotool windowfocus "$window"
sleep 0.2
xdotool key ctrl+Home shift+Right shift+Right
pick 3  # Single Definition
shot single-definition
has_text $((cx + 14)) $((cy + 306)) 600 110 || fail "no text in the SinglePane after Single Definition"

pick 5  # About
about=$(visible_windows "$app" | grep -v "^$window\$" | head -n1 || true)
[ -n "$about" ] || fail "the About box did not open"
shot about
xdotool windowfocus "$about"
sleep 0.2
xdotool key Escape
sleep 0.5
visible_windows "$app" | grep -q "^$about\$" || fail "Escape closed the About box"
shot about-after-escape
xdotool key Return
sleep 0.5
visible_windows "$app" | grep -q "^$about\$" && fail "Enter left the About box open"
shot about-closed

pick 4  # Clear All
shot hint-after-clear-all
has_text $((cx + 14)) $((cy + 200)) 600 40 || fail "no hint after Clear All"
is_blank $((cx + 14)) $((cy + 4)) 600 180 || fail "a pane is left after Clear All"

if [ "$complete" = yes ]; then
  # A whole article's paragraphs, glossed by Get All Glossets: lines down to the foot of the ResultsPane.
  offer_clipboard "$paragraphs"
  pick 1  # Get All Glossets
  shot get-all-glossets
  has_text $((cx + 14)) $((cy + 250)) 600 40 || fail "no text at the foot of the ResultsPane after Get All Glossets"
  lines=$(text_lines $((cx + 14)) $((cy + 4)) 600 290)
  # The pointer in the window beside the page, so that no word under it is tinted while the lines are counted.
  xdotool mousemove $((cx + 4)) $((cy + 150))
  xdotool windowfocus "$window"
  sleep 0.2
  xdotool key ctrl+equal ctrl+equal ctrl+equal
  shot zoomed
  zoomed_lines=$(text_lines $((cx + 14)) $((cy + 4)) 600 290)
  [ "$zoomed_lines" -lt "$lines" ] || fail "Ctrl+= left $zoomed_lines lines in the ResultsPane, of $lines"
  xdotool key ctrl+0
  sleep 0.3
  [ "$(text_lines $((cx + 14)) $((cy + 4)) 600 290)" -eq "$lines" ] || fail "Ctrl+0 did not give the first size back"
  xdotool mousemove $((cx + 300)) $((cy + 150)) click 1
  xdotool key ctrl+End
  shot get-all-glossets-end
  # Four times as much: more than ResultsText holds; the reader view shows all of it, to its last sign.
  offer_clipboard "$paragraphs$paragraphs$paragraphs$paragraphs"
  pick 1  # Get All Glossets
  xdotool mousemove $((cx + 300)) $((cy + 150)) click 1
  xdotool key ctrl+End
  shot get-all-glossets-long-end

  # With the clipboard emptied, Get All Glossets takes the primary selection of another program.
  pick 4  # Clear All
  offer_clipboard "學生" primary
  pick 1  # Get All Glossets
  shot primary-selection
  has_text $((cx + 14)) $((cy + 4)) 600 20 || fail "Get All Glossets did not gloss the primary selection"
  # Text the reader selects in the program's own text pane (the program's own results, Reader View off: the
  # page does not offer its selection to other programs) is not taken for a selection from elsewhere.
  xdotool mousemove $((wx + 58)) $((wy + menu_height / 2)) click 1
  sleep 0.5
  xdotool key Down Return
  sleep 0.3
  xdotool mousemove $((cx + 14)) $((cy + 10)) click 1
  xdotool key ctrl+Home shift+Right shift+Right
  xdotool mousemove $((wx + 58)) $((wy + menu_height / 2)) click 1
  sleep 0.5
  xdotool key Down Return
  sleep 0.3
  pick 4  # Clear All
  pick 1  # Get All Glossets
  shot nothing-copied
  # Nothing is glossed: one line says that the clipboard holds no text.
  has_text $((cx + 14)) $((cy + 4)) 600 20 || fail "no line says that the clipboard holds no text"
  is_blank $((cx + 14)) $((cy + 24)) 600 260 || fail "Get All Glossets glossed the selection in its own pane"

  # Follow Clipboard: text another program copies is glossed without a command.
  pick 4  # Clear All
  pick 2  # Follow Clipboard
  xdotool mousemove $((wx + 20)) $((wy + menu_height / 2)) click 1
  shot follow-clipboard-checked
  xdotool key Escape
  sleep 0.3
  is_blank $((cx + 14)) $((cy + 4)) 600 180 || fail "Follow Clipboard glossed before anything was copied"
  offer_clipboard "中華民國的學生"
  sleep 0.5
  shot followed-clipboard
  has_text $((cx + 14)) $((cy + 4)) 600 20 || fail "Follow Clipboard did not gloss the copied text"
fi

pick 6  # Exit
wait_exit
sleep 0.3
kill -0 "$clip_pid" 2>/dev/null && fail "Exit left the text on the clipboard"
xclip -o -selection clipboard >/dev/null 2>&1 && fail "the clipboard still gives text after Exit"

# Session 2: the keys alone.
offer_clipboard
start "$glossets"
xdotool windowfocus "$window"
sleep 0.2
for keys in F10 alt+f; do
  xdotool key "$keys"
  sleep 0.5
  popup=$(visible_windows "$app" | grep -v "^$window\$" | head -n1 || true)
  [ -n "$popup" ] || fail "$keys did not open the File menu"
  shot "menu-$keys"
  xdotool key Escape
  sleep 0.3
  [ -z "$(visible_windows "$app" | grep -v "^$window\$" || true)" ] || fail "Escape left the menu open after $keys"
done
xdotool key ctrl+g
sleep 0.5
has_text $((cx + 14)) $((cy + 4)) 600 40 || fail "no text in the page after Ctrl+G"
is_blank $((cx + 14)) $((cy + 234)) 600 60 || fail "text where the RomajiPane goes before Ctrl+R"
xdotool mousemove $((cx + 300)) $((cy + 150))
xdotool key ctrl+r
sleep 0.5
shot romaji
has_text $((cx + 14)) $((cy + 234)) 600 60 || fail "no text in the RomajiPane after Ctrl+R"
xdotool key ctrl+q
wait_exit

# Session 3: the reader view, with the data found through GLOSSETS_DATA.
if [ "$complete" = yes ]; then
  offer_clipboard "$paragraphs"
  start "$glossets" /
  xdotool windowfocus "$window"
  sleep 0.2
  xdotool key ctrl+shift+g
  sleep 1
  [ "$(visible_windows "$app" | wc -l)" -eq 1 ] ||
    fail "a box appeared though GLOSSETS_DATA names the data: $(for w in $(visible_windows "$app"); do xdotool getwindowname "$w"; done)"
  shot reader-view
  has_text $((cx + 14)) $((cy + 4)) 600 280 || fail "no reader view of the paragraphs"
  # The View menu, opened with the mouse; its items reached with the arrow keys.
  view() {
    xdotool mousemove $((wx + 58)) $((wy + menu_height / 2)) click 1
    sleep 0.5
    for _ in $(seq "$1"); do xdotool key Down; done
  }
  view 0
  shot view-menu
  [ "$(visible_windows "$app" | wc -l)" -eq 2 ] || fail "the View menu did not open"
  xdotool key Escape
  sleep 0.3
  for style in 6:zhuyin 5:tone-numbers 4:tone-marks; do
    view "${style%%:*}"
    xdotool key Return
    sleep 0.5
    shot "reader-${style#*:}"
  done
  is_blank $((cx + 645)) $((cy + 4)) 12 280 || fail "something right of the panes before the window grew"
  xdotool windowsize "$window" 1024 740
  sleep 1
  shot reader-large-window
  # The page reaches across the window now: its scroll bar stands near the right edge.
  has_text $((cx + 960)) $((cy + 100)) 30 200 || fail "the page did not grow with the window"
  is_blank $((cx + 20)) $((cy + 600)) 900 60 || fail "something in the lower part before a word was chosen"
  # A click on the page's first word shows its card in the lower part.
  xdotool mousemove $((cx + 40)) $((cy + 36)) click 1
  sleep 1
  shot reader-card
  has_text $((cx + 20)) $((cy + 560)) 900 100 || fail "no card in the lower part after a click on a word"
  # Jyutping: a second row of readings under the Mandarin one, and the card's Cantonese readings.
  import -window root "$work/before.png"
  view 8
  xdotool key Return
  sleep 1
  shot reader-jyutping
  import -window root "$work/after.png"
  changed=$(compare -metric AE -crop "900x280+$((cx + 14))+$((cy + 4))" "$work/before.png" "$work/after.png" null: 2>&1 || true)
  [ "${changed%% *}" != 0 ] || fail "the page did not change after Jyutping"
  has_text $((cx + 20)) $((cy + 560)) 900 100 || fail "no card after Jyutping"
  view 3
  xdotool key Return
  sleep 1
  shot reader-word-list
  has_text $((cx + 14)) $((cy + 4)) 600 280 || fail "no word list"
  # Nothing selected: the lower pane says so; a word typed there and selected is looked up.
  xdotool key ctrl+d
  sleep 0.5
  xdotool mousemove $((cx + 300)) $((cy + 620)) click 1
  xdotool key ctrl+a
  xdotool type --delay 30 student
  xdotool key shift+Home ctrl+d
  sleep 1
  shot reader-single-definition-typed
  has_text $((cx + 20)) $((cy + 560)) 900 100 || fail "no SinglePane in the lower part of the grown window"
  xdotool key ctrl+q
  wait_exit
fi

# Session 4: the words the reader keeps, in a user folder of the session's own: two words marked known with
# Ctrl+K, two saved with Ctrl+S, the saved words listed, exported through the Save dialog, and the file shown.
if [ "$complete" = yes ]; then
  kept=$XDG_DATA_HOME/glossets
  # The page, not the word list that session 3 left remembered.
  rm -f "$kept/settings.ini"
  offer_clipboard '學生在中國學中文。他們都是好學生，也是好朋友。'
  start "$glossets" /
  xdotool windowfocus "$window"
  sleep 0.2
  xdotool key ctrl+g
  sleep 1
  shot words-glossed
  # The keyboard's word is the first: 學生, then 在.
  xdotool key ctrl+k Right ctrl+k
  sleep 0.5
  shot words-two-known
  [ "$(grep -vc '^#' "$kept/known.txt")" -eq 2 ] || fail "known.txt does not hold two words: $(cat "$kept/known.txt")"
  xdotool key Right ctrl+s Right Right ctrl+s
  sleep 0.5
  [ "$(wc -l <"$kept/saved.tsv")" -eq 3 ] || fail "saved.tsv does not hold two words: $(cat "$kept/saved.tsv")"
  # The Words menu: View opened with the mouse, Right goes on to it.
  words() {
    xdotool mousemove $((wx + 58)) $((wy + menu_height / 2)) click 1
    sleep 0.5
    xdotool key Right
    sleep 0.3
    for _ in $(seq "$1"); do xdotool key Down; done
    [ "${2:-}" = show ] && shot words-menu
    xdotool key Return
    sleep 1
  }
  words 2 show
  shot words-saved-list
  has_text $((cx + 20)) $((cy + 320)) 600 80 || fail "no saved words in the lower pane"
  words 4
  shot words-export-dialog
  xdotool key ctrl+a
  xdotool type --delay 20 "$work/cards.txt"
  xdotool key Return
  sleep 1
  shot words-exported
  [ -s "$work/cards.txt" ] || fail "Export Saved Words wrote no file"
  head -1 "$work/cards.txt" | grep -q '^#separator:tab$' || fail "the export is not Anki's text import: $(head -3 "$work/cards.txt")"
  [ "$(grep -vc '^#' "$work/cards.txt")" -eq 2 ] || fail "the export does not hold the two saved words"
  echo "the exported file:"
  cat "$work/cards.txt"
  xdotool windowfocus "$window"
  sleep 0.2
  xdotool key ctrl+q
  wait_exit
fi

echo "screenshots in $shots:"
ls "$shots"
