// SPDX-License-Identifier: MIT
// Reader view: the "View" menu's commands, the reader's texts in the panes, and panes that follow the window.
#include <cstring>

#include "../engine/engine.h"
#include "../platform/blocks.h"
#include "../romaji/romaji.h"
#include "inside.h"

const char* HintNote = nullptr;
const char NothingSelectedText[] = "Select a word in the results first.";

namespace {

const ReaderViewCalls* Reader = nullptr;
BOOL ReaderOn = FALSE;
int Style = StyleToneMarks;
// The ResultsPane shows the reader's text of a gloss that "Clear All" has not forgotten.
BOOL ReaderResults = FALSE;
// The latest gloss, shown while the reader view was off, was of the whole text: the one to show when it is
// turned on.
BOOL PlainWhole = FALSE;

// The latest selection that "Single Definition" looked up, so that a new style can list it again. A selection
// longer than this is cut: its key holds no more than SearchKeySize bytes anyway.
constexpr int SelectionUnits = 256;
WCHAR LastSelection[SelectionUnits];
int LastSelectionLength = 0;
BOOL SingleShown = FALSE;  // the SinglePane holds the reader's listing of LastSelection
BOOL ReaderSingle = FALSE;  // the SinglePane holds the reader's Unicode text

const PanePlace RomajiPanePlace = {RomajiPaneX, RomajiPaneY, RomajiPaneWidth, RomajiPaneHeight};

// A coordinate of the design's client area scaled to the window's, by its edges, so that panes that do not meet at
// the design's size do not meet at any size.
int Scale(int at, int size, int design) { return static_cast<int>(static_cast<int64_t>(at) * size / design); }

void Place(HWND window, HWND pane, PanePlace place, const RECT& client) {
  if (!pane) return;
  if (ReaderOn) {
    int width = client.right - client.left, height = client.bottom - client.top;
    int left = Scale(place.X, width, DefaultClientWidth);
    int right = Scale(place.X + place.Width, width, DefaultClientWidth);
    int top = Scale(place.Y, height, DefaultClientHeight);
    int bottom = Scale(place.Y + place.Height, height, DefaultClientHeight);
    place = PanePlace{left, top, right - left, bottom - top};
  } else {
    place = ScaledToScreen(window, place);
  }
  MoveWindow(pane, place.X, place.Y, place.Width, place.Height, TRUE);
}

void ShowChecks(HWND window) {
  HMENU menu = GetMenu(window);
  CheckMenuItem(menu, CmdReaderView, MF_BYCOMMAND | (ReaderOn ? MF_CHECKED : MF_UNCHECKED));
  const int styles[] = {CmdToneMarks, CmdToneNumbers, CmdZhuyin};
  for (int style = StyleToneMarks; style <= StyleZhuyin; style++)
    CheckMenuItem(menu, styles[style], MF_BYCOMMAND | (style == Style ? MF_CHECKED : MF_UNCHECKED));
}

// The SinglePane, new, with the reader's text; the focus stays in the lower pane when the old one had it.
void ShowSingle(HWND window, LPCWSTR text) {
  BOOL focused = SinglePane && GetFocus() == SinglePane;
  if (SinglePane) DestroyWindow(SinglePane);
  SinglePane = CreatePane(window, nullptr, PaneStyle | WS_BORDER, SinglePanePlace);
  SetWindowTextW(SinglePane, text);
  ReaderSingle = TRUE;
  if (focused && SinglePane) SetFocus(SinglePane);
}

// The text selected in a pane of the reader's text, as it is now (typing included), into LastSelection; FALSE
// when nothing is selected there. The selection's positions count the pane's UTF-16 units.
BOOL TakeSelection(HWND pane) {
  if (!pane) return FALSE;
  DWORD start = 0, end = 0;
  SendMessageA(pane, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  int length = GetWindowTextLengthW(pane);
  if (end > static_cast<DWORD>(length)) end = static_cast<DWORD>(length);
  if (start >= end) return FALSE;
  HGLOBAL block = nullptr;
  size_t units = static_cast<size_t>(length) + 1;
  WCHAR* text = static_cast<WCHAR*>(ObtainBlock(GMEM_MOVEABLE, units * sizeof(WCHAR), &block));
  if (!text) return FALSE;
  GetWindowTextW(pane, text, static_cast<int>(units));
  LastSelectionLength = static_cast<int>(end - start < SelectionUnits ? end - start : SelectionUnits);
  memcpy(LastSelection, text + start, LastSelectionLength * sizeof(WCHAR));
  ReleaseBlock(&block);
  return TRUE;
}

void DefineLastSelection(HWND window) {
  ShowSingle(window, Reader->Define(window, LastSelection, LastSelectionLength, Style));
  SingleShown = TRUE;
}

}  // namespace

void InstallReaderView(const ReaderViewCalls* calls) { Reader = calls; }

BOOL ReaderViewShown(void) { return ReaderOn; }

void InitViewMenu(HWND window) {
  ReaderOn = Reader != nullptr;
  Style = StyleToneMarks;
  ReaderResults = SingleShown = ReaderSingle = FALSE;
  LastSelectionLength = 0;
  ShowChecks(window);
}

BOOL RunViewCommand(HWND window, int command) {
  switch (command) {
    case CmdReaderView:
      if (!Reader) return TRUE;  // nothing to show the results with
      ReaderOn = !ReaderOn;
      // The ResultsPane shows the one text or the other; ResultsText's is selected in its bytes.
      // Results glossed while the view was off are glossed for it now, from the clipboard as it is.
      if (ReaderOn && !ReaderResults && ResultsText) ShowReaderResults(window, PlainWhole);
      else if (ReaderOn && ReaderResults) SetWindowTextW(ResultsPane, Reader->Restyle(Style));
      if (!ReaderOn && ReaderResults) SetWindowTextA(ResultsPane, ResultsText ? reinterpret_cast<LPCSTR>(ResultsText) : "");
      break;
    case CmdToneMarks:
    case CmdToneNumbers:
    case CmdZhuyin:
      Style = command == CmdToneMarks ? StyleToneMarks : command == CmdToneNumbers ? StyleToneNumbers : StyleZhuyin;
      if (ReaderOn && ReaderResults) SetWindowTextW(ResultsPane, Reader->Restyle(Style));
      if (ReaderOn && SingleShown) DefineLastSelection(window);
      break;
    default:
      return FALSE;
  }
  ShowChecks(window);
  PlacePanes(window);
  return TRUE;
}

void ShowReaderResults(HWND window, BOOL whole) {
  ReaderResults = FALSE;
  PlainWhole = whole;
  if (!ReaderOn) return;
  // The panes that told of the earlier text go with it.
  if (SinglePane) DestroyWindow(SinglePane);
  if (RomajiPane) DestroyWindow(RomajiPane);
  SinglePane = RomajiPane = nullptr;
  SingleShown = ReaderSingle = FALSE;
  SetWindowTextW(ResultsPane, Reader->Gloss(window, whole, Style));
  ReaderResults = TRUE;
  // The keys go to the results at once: PageDown scrolls them without a click first. A gloss made while another
  // program is in front ("Follow Clipboard") leaves that program the keyboard: the focus would bring the window up.
  if (ResultsPane && GetActiveWindow() == window) SetFocus(ResultsPane);
}

BOOL ReaderSingleDefinition(HWND window) {
  // A ResultsPane that shows ResultsText is looked up in ResultsText's bytes, as with the reader view off.
  if (!ReaderOn || (ResultsText && !ReaderResults)) {
    ReaderSingle = FALSE;
    return FALSE;
  }
  // The selection of the pane that has the focus first, then the other's: the results', or one in the reader's
  // own SinglePane (a word typed there, or part of a line).
  HWND single = ReaderSingle ? SinglePane : nullptr;
  HWND first = single && GetFocus() == single ? single : ResultsPane;
  HWND second = first == ResultsPane ? single : ResultsPane;
  if (TakeSelection(first) || TakeSelection(second)) {
    DefineLastSelection(window);
    return TRUE;
  }
  memset(SearchKey, 0, SearchKeySize);
  WCHAR message[sizeof NothingSelectedText];
  for (size_t i = 0; i < sizeof NothingSelectedText; i++) message[i] = static_cast<WCHAR>(NothingSelectedText[i]);
  ShowSingle(window, message);
  SingleShown = FALSE;
  return TRUE;
}

BOOL ReaderRomanize(HWND window) {
  // As with "Single Definition", a ResultsPane that shows ResultsText is romanized in ResultsText's bytes.
  if (!ReaderOn || (ResultsText && !ReaderResults) || !Reader->Copied) return FALSE;
  int length = 0;
  LPCWSTR copied = Reader->Copied(&length);
  RomanizeUnicodeText(window, copied, length);
  return TRUE;
}

void PlacePanes(HWND window) {
  RECT client;
  if (!GetClientRect(window, &client)) return;
  Place(window, ResultsPane, ResultsPanePlace, client);
  Place(window, SinglePane, SinglePanePlace, client);
  Place(window, RomajiPane, RomajiPanePlace, client);
}

void ClearReaderView(void) {
  ReaderResults = SingleShown = ReaderSingle = FALSE;
  if (Reader) Reader->Clear();
}
