// SPDX-License-Identifier: MIT
// Reader view: the "View" menu's commands, the reader's texts in the panes, and panes that follow the window.
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../engine/engine.h"
#include "../page/pane.h"
#include "../platform/blocks.h"
#include "../platform/settings.h"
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

// The page and the word list, drawn by the page pane in the ResultsPane's place (the ResultsPane, hidden, keeps
// the word list's text); a word's card in the SinglePane's place. The split between them can be dragged.
enum Way { PageWay, ListWay };
Way Shown = PageWay;
PageLook Look;
BOOL CopyReadings = FALSE;
HWND PagePane = nullptr;
HWND CardPane = nullptr;
int CardWord = -1;
// Where the lower pane starts, in pixels of the client area; -1 for the design's place, scaled.
int SplitAt = -1;
BOOL Splitting = FALSE;
BOOL OverSplit = FALSE;  // the pointer was over the gap between the panes when it last moved
// The gap between the two panes that the split is dragged by, and the least height of each pane.
constexpr int SplitGap = 6;
constexpr int LeastPaneHeight = 40;
// What settings.ini holds that could not be used, said once at the top of the first page.
std::vector<std::string> SettingsProblems;
BOOL SettingsSaid = FALSE;

// The lower pane lists the saved words or the known words ("Saved Words...", "Known Words...") in the card's place.
enum Listing { NoList, SavedList, KnownList };
Listing Listed = NoList;
// The word whose right-click menu is open (page::PaneMenuOpening), for its "Known" and "Save Word".
int MenuWord = -1;
constexpr UINT MenuKnownItem = page::PaneParentItems, MenuSaveItem = page::PaneParentItems + 1;

BOOL Paged() { return ReaderOn && Reader && Reader->Document; }

// The view's choices in settings.ini's [view], by the names written there.
constexpr const char* StyleNames[] = {"tone marks", "tone numbers", "zhuyin", "none"};
BOOL RememberingView = FALSE;
void Remember(const char* key, const char* value) {
  if (RememberingView && Reader && Reader->Kept && Reader->Kept->Remember) Reader->Kept->Remember(key, value);
}
const KeptWordsCalls* Kept() { return Paged() ? Reader->Kept : nullptr; }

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

struct Subject {
  int Word = -1;
  std::u16string Selected;
};
Subject SubjectOfWords();

// "Known" is checked when the word that it would mark is known; the Words menu is the reader view's.
void ShowKnownCheck(HWND window) {
  HMENU menu = GetMenu(window);
  const KeptWordsCalls* kept = Kept();
  int known = -1;
  if (kept && ReaderResults) {
    Subject subject = SubjectOfWords();
    known = kept->Known(subject.Word, reinterpret_cast<LPCWSTR>(subject.Selected.c_str()),
                        static_cast<int>(subject.Selected.size()));
  }
  CheckMenuItem(menu, CmdKnown, MF_BYCOMMAND | (known > 0 ? MF_CHECKED : MF_UNCHECKED));
  const int items[] = {CmdKnown, CmdSaveWord, CmdSavedWords, CmdKnownWords, CmdExportSaved, CmdExportNew};
  // "Known" and "Save Word" wait for a gloss; without a word to take they do nothing.
  for (int item : items) {
    bool on = kept && (item == CmdSavedWords || item == CmdKnownWords || item == CmdExportSaved || ReaderResults);
    EnableMenuItem(menu, item, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
  }
}

void ShowChecks(HWND window) {
  HMENU menu = GetMenu(window);
  auto check = [menu](int item, BOOL on) { CheckMenuItem(menu, item, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); };
  check(CmdReaderView, ReaderOn);
  check(CmdPage, Shown == PageWay);
  check(CmdWordList, Shown == ListWay);
  // The two ways are the reader view's: without it the results are the specified ones.
  EnableMenuItem(menu, CmdPage, MF_BYCOMMAND | (ReaderOn ? MF_ENABLED : MF_GRAYED));
  EnableMenuItem(menu, CmdWordList, MF_BYCOMMAND | (ReaderOn ? MF_ENABLED : MF_GRAYED));
  const int styles[] = {CmdToneMarks, CmdToneNumbers, CmdZhuyin, CmdNoReadings};
  for (int style = StyleToneMarks; style <= StyleNoReadings; style++) check(styles[style], style == Style);
  check(CmdJyutping, Look.SecondReadings);
  check(CmdToneColours, Look.ToneColours);
  check(CmdColourCharacters, Look.CharacterColours);
  check(CmdCopyReadings, CopyReadings);
  ShowKnownCheck(window);
}

// The lower pane in the page and the word list: a card, or the listing of "Single Definition".
HWND LowerPane() { return CardPane ? CardPane : SinglePane; }

// The two panes of the page and the word list: the upper one fills the window while there is no lower one.
void PlacePaged(HWND window, const RECT& client) {
  int width = client.right - client.left, height = client.bottom - client.top;
  int left = Scale(ResultsPanePlace.X, width, DefaultClientWidth);
  int right = Scale(ResultsPanePlace.X + ResultsPanePlace.Width, width, DefaultClientWidth);
  int bottom = height;
  if (HWND lower = LowerPane()) {
    int split = SplitAt >= 0 ? SplitAt : Scale(SinglePanePlace.Y, height, DefaultClientHeight);
    split = std::max(LeastPaneHeight, std::min(split, height - LeastPaneHeight));
    bottom = split - SplitGap;
    MoveWindow(lower, left, split, right - left, height - split, TRUE);
  }
  if (PagePane) MoveWindow(PagePane, left, 0, right - left, std::max(0, bottom), TRUE);
  if (ResultsPane) MoveWindow(ResultsPane, left, 0, right - left, std::max(0, bottom), TRUE);
  (void)window;
}

void DestroyCard() {
  if (CardPane) DestroyWindow(CardPane);
  CardPane = nullptr;
  CardWord = -1;
  Listed = NoList;
}

void DestroyPaged() {
  DestroyCard();
  if (PagePane) DestroyWindow(PagePane);
  PagePane = nullptr;
}

// The latest gloss in the page pane, drawn as the page or the word list; keepTop keeps the same text at the top.
void ShowPaged(HWND window, bool keepTop) {
  if (!PagePane) {
    RECT client;
    GetClientRect(window, &client);
    PagePane = page::CreatePagePane(window, 0, 0, 0, client.right, client.bottom, ProgramInstance);
    keepTop = false;
  }
  if (!PagePane) return;
  if (ResultsPane) ShowWindow(ResultsPane, SW_HIDE);
  page::SetPalette(PagePane, Look.Colours);
  page::SetCopyReadings(PagePane, CopyReadings != FALSE);
  page::Document document;
  Look.Style = Style;
  Reader->Document(Shown == ListWay, &Look, &document);
  if (!SettingsSaid && !SettingsProblems.empty()) {
    // Said once, above the first text shown.
    SettingsSaid = TRUE;
    for (auto problem = SettingsProblems.rbegin(); problem != SettingsProblems.rend(); ++problem) {
      page::Paragraph note;
      page::Run run;
      for (char c : "(" + *problem + ")") run.Text += static_cast<char16_t>(static_cast<unsigned char>(c));
      run.Of = page::Role::Note;
      run.Colour = Look.Colours.Quiet;
      note.Runs.push_back(std::move(run));
      document.Paragraphs.insert(document.Paragraphs.begin(), std::move(note));
    }
  }
  page::ShowDocument(PagePane, std::move(document), keepTop);
  PlacePanes(window);
}

void ShowCard(HWND window, int word) {
  if (!Reader || !Reader->Card) return;
  if (SinglePane) DestroyWindow(SinglePane);
  SinglePane = nullptr;
  SingleShown = ReaderSingle = FALSE;
  if (!CardPane) {
    CardPane = page::CreatePagePane(window, WS_BORDER, 0, 0, 1, 1, ProgramInstance);
    if (!CardPane) return;
  }
  page::SetPalette(CardPane, Look.Colours);
  page::SetCopyReadings(CardPane, CopyReadings != FALSE);
  page::Document card;
  Look.Style = Style;
  Reader->Card(word, &Look, &card);
  page::ShowDocument(CardPane, std::move(card));
  CardWord = word;
  PlacePanes(window);
}

// The saved or the known words in the lower pane, the same entry at the top when it was showing them already.
void ShowList(HWND window, Listing list) {
  const KeptWordsCalls* kept = Kept();
  if (!kept) return;
  bool again = CardPane && Listed == list;
  BOOL focused = CardPane && GetFocus() == CardPane;
  if (!again) {
    DestroyCard();
    if (SinglePane) DestroyWindow(SinglePane);
    SinglePane = nullptr;
    SingleShown = ReaderSingle = FALSE;
    CardPane = page::CreatePagePane(window, WS_BORDER, 0, 0, 1, 1, ProgramInstance);
    if (!CardPane) return;
  }
  page::SetPalette(CardPane, Look.Colours);
  page::Document document;
  kept->List(list == KnownList, &Look, &document);
  page::ShowDocument(CardPane, std::move(document), again);
  Listed = list;
  PlacePanes(window);
  if (!again || focused) SetFocus(CardPane);
}

// After a new style or colours: the page and the card drawn again, the same text at the top.
void Redraw(HWND window) {
  if (!Paged() || !ReaderResults) return;
  ShowPaged(window, true);
  if (CardPane && CardWord >= 0 && Listed == NoList) ShowCard(window, CardWord);
}

// After a word became known or no longer known: the word list's text, the page, the card or the known words'
// list as they are now.
void RedrawKnown(HWND window) {
  if (ReaderResults) {
    SetWindowTextW(ResultsPane, Reader->Restyle(Style));
    Redraw(window);
  }
  if (Listed == KnownList) ShowList(window, KnownList);
}

// The word the Words menu's "Known" and "Save Word" take: the selection of the page or the card when there is
// one, else the keyboard cursor's word in the pane that has the focus (the card's own word in the card), else
// the page's.
Subject SubjectOfWords() {
  Subject subject;
  if (PagePane) subject.Selected = page::SelectedText(PagePane);
  if (subject.Selected.empty() && CardPane && Listed == NoList) subject.Selected = page::SelectedText(CardPane);
  if (!subject.Selected.empty()) return subject;
  if (CardPane && Listed == NoList && GetFocus() == CardPane) subject.Word = CardWord;
  else if (PagePane) subject.Word = page::CursorWord(PagePane);
  return subject;
}

void KeepWord(HWND window, int command, int word) {
  const KeptWordsCalls* kept = Kept();
  if (!kept || !ReaderResults) return;
  Subject subject = SubjectOfWords();
  if (word >= 0) subject = Subject{word, {}};
  LPCWSTR selected = reinterpret_cast<LPCWSTR>(subject.Selected.c_str());
  int length = static_cast<int>(subject.Selected.size());
  if (command == CmdSaveWord) {
    if (kept->Save(window, subject.Word, selected, length) && Listed == SavedList) ShowList(window, SavedList);
    return;
  }
  int known = kept->Known(subject.Word, selected, length);
  if (known < 0) return;
  kept->SetKnown(window, subject.Word, selected, length, known == 0);
  RedrawKnown(window);
}

// The SinglePane, new, with the reader's text; the focus stays in the lower pane when the old one had it.
void ShowSingle(HWND window, LPCWSTR text) {
  DestroyCard();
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

// The characters selected in a page pane, into LastSelection; FALSE when none are.
BOOL TakePaneSelection(HWND pane) {
  if (!pane) return FALSE;
  std::u16string selected = page::SelectedText(pane);
  if (selected.empty()) return FALSE;
  LastSelectionLength = static_cast<int>(std::min<size_t>(selected.size(), SelectionUnits));
  memcpy(LastSelection, selected.data(), LastSelectionLength * sizeof(WCHAR));
  return TRUE;
}

void DefineLastSelection(HWND window) {
  ShowSingle(window, Reader->Define(window, LastSelection, LastSelectionLength, Style));
  SingleShown = TRUE;
}

// The view as settings.ini's [view] remembers it; a value that is none of its choices is said and left out.
void ReadViewSettings(const Settings& settings) {
  auto choice = [&](const char* key, std::initializer_list<const char*> names) {
    const Setting* found = settings.Find("view", key);
    if (!found) return -1;
    int at = 0;
    for (const char* name : names) {
      if (strcasecmp(found->Value.c_str(), name) == 0) return at;
      at++;
    }
    std::string said = "settings.ini, line " + std::to_string(found->Line) + ": " + key + " = " + found->Value + " is not";
    at = 0;
    for (const char* name : names) said += std::string(at++ == 0 ? " " : ", ") + name;
    SettingsProblems.push_back(said);
    return -1;
  };
  auto flag = [&](const char* key, BOOL* into) {
    int on = choice(key, {"off", "on"});
    if (on >= 0) *into = on;
  };
  flag("reader view", &ReaderOn);
  int way = choice("way", {"page", "word list"});
  if (way >= 0) Shown = way == 0 ? PageWay : ListWay;
  int style = choice("style", {StyleNames[0], StyleNames[1], StyleNames[2], StyleNames[3]});
  if (style >= 0) Style = style;
  flag("tone colours", &Look.ToneColours);
  flag("colour characters", &Look.CharacterColours);
  flag("copy readings", &CopyReadings);
  if (const Setting* split = settings.Find("view", "split")) {
    char* end = nullptr;
    long at = strtol(split->Value.c_str(), &end, 10);
    if (end && *end == '\0' && at >= LeastPaneHeight && at < 100000) SplitAt = static_cast<int>(at);
  }
}

// The view's choices that the View menu makes, into settings.ini.
void RememberView() {
  Remember("reader view", ReaderOn ? "on" : "off");
  Remember("way", Shown == PageWay ? "page" : "word list");
  Remember("style", StyleNames[Style]);
  Remember("tone colours", Look.ToneColours ? "on" : "off");
  Remember("colour characters", Look.CharacterColours ? "on" : "off");
  Remember("copy readings", CopyReadings ? "on" : "off");
}

}  // namespace

void InstallReaderView(const ReaderViewCalls* calls) { Reader = calls; }

BOOL ReaderViewShown(void) { return ReaderOn; }

void RememberTheView(BOOL on) { RememberingView = on; }

HWND ReaderPagePane(void) { return PagePane; }
HWND ReaderCardPane(void) { return CardPane; }

void InitViewMenu(HWND window) {
  ReaderOn = Reader != nullptr;
  Style = StyleToneMarks;
  ReaderResults = SingleShown = ReaderSingle = FALSE;
  LastSelectionLength = 0;
  Shown = PageWay;
  CopyReadings = FALSE;
  PagePane = CardPane = nullptr;
  CardWord = SplitAt = -1;
  Splitting = FALSE;
  Look = PageLook{};
  SettingsProblems.clear();
  SettingsSaid = FALSE;
  if (Reader && Reader->Document) {
    page::RegisterPaneClass(ProgramInstance);
    Settings settings = ReadSettings();
    SettingsProblems = settings.Problems;
    Look.Colours = page::SystemPalette(settings, &SettingsProblems);
    if (RememberingView) ReadViewSettings(settings);
  }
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
      else if (ReaderOn && ReaderResults) {
        SetWindowTextW(ResultsPane, Reader->Restyle(Style));
        if (Paged()) ShowPaged(window, false);
      }
      if (!ReaderOn) {
        DestroyPaged();
        if (ResultsPane) ShowWindow(ResultsPane, SW_SHOW);
      }
      if (!ReaderOn && ReaderResults) SetWindowTextA(ResultsPane, ResultsText ? reinterpret_cast<LPCSTR>(ResultsText) : "");
      break;
    case CmdPage:
    case CmdWordList:
      if (!ReaderOn) return TRUE;  // greyed: the specified view has neither
      if ((command == CmdPage) == (Shown == PageWay)) break;
      Shown = command == CmdPage ? PageWay : ListWay;
      // The page shows the whole text, the word list what the latest command glossed.
      if (ReaderResults) ShowReaderResults(window, PlainWhole);
      break;
    case CmdToneMarks:
    case CmdToneNumbers:
    case CmdZhuyin:
    case CmdNoReadings:
      Style = command == CmdToneMarks     ? StyleToneMarks
              : command == CmdToneNumbers ? StyleToneNumbers
              : command == CmdZhuyin      ? StyleZhuyin
                                          : StyleNoReadings;
      if (ReaderOn && ReaderResults) SetWindowTextW(ResultsPane, Reader->Restyle(Style));
      if (ReaderOn && SingleShown) DefineLastSelection(window);
      Redraw(window);
      break;
    case CmdJyutping:
      Look.SecondReadings = !Look.SecondReadings;
      Redraw(window);
      break;
    case CmdToneColours:
      Look.ToneColours = !Look.ToneColours;
      Redraw(window);
      break;
    case CmdColourCharacters:
      Look.CharacterColours = !Look.CharacterColours;
      Redraw(window);
      break;
    case CmdKnown:
    case CmdSaveWord:
      KeepWord(window, command, -1);
      break;
    case MenuKnownItem:
    case MenuSaveItem:
      KeepWord(window, command == MenuKnownItem ? CmdKnown : CmdSaveWord, MenuWord);
      break;
    case CmdSavedWords:
    case CmdKnownWords:
      ShowList(window, command == CmdKnownWords ? KnownList : SavedList);
      break;
    case CmdExportSaved:
    case CmdExportNew:
      if (Kept() && (command == CmdExportSaved || ReaderResults)) Kept()->Export(window, command == CmdExportNew);
      break;
    case CmdCopyReadings:
      CopyReadings = !CopyReadings;
      if (PagePane) page::SetCopyReadings(PagePane, CopyReadings != FALSE);
      if (CardPane) page::SetCopyReadings(CardPane, CopyReadings != FALSE);
      break;
    default:
      return FALSE;
  }
  if (command >= CmdReaderView && command <= CmdCopyReadings) RememberView();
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
  DestroyCard();
  // The page shows the whole copied text, whichever command glossed it.
  SetWindowTextW(ResultsPane, Reader->Gloss(window, whole || (Paged() && Shown == PageWay), Style));
  ReaderResults = TRUE;
  // The keys go to the results at once: PageDown scrolls them without a click first. A gloss made while another
  // program is in front ("Follow Clipboard") leaves that program the keyboard: the focus would bring the window up.
  if (Paged()) ShowPaged(window, false);
  ShowKnownCheck(window);
  HWND results = Paged() && PagePane ? PagePane : ResultsPane;
  if (results && GetActiveWindow() == window) SetFocus(results);
}

BOOL ReaderSingleDefinition(HWND window) {
  // A ResultsPane that shows ResultsText is looked up in ResultsText's bytes, as with the reader view off.
  if (!ReaderOn || (ResultsText && !ReaderResults)) {
    ReaderSingle = FALSE;
    return FALSE;
  }
  // The selection of the pane that has the focus first, then the others': the page's or the card's, the
  // results', or one in the reader's own SinglePane (a word typed there, or part of a line).
  HWND single = ReaderSingle ? SinglePane : nullptr;
  bool singleFirst = single && GetFocus() == single;
  if ((singleFirst && TakeSelection(single)) || TakePaneSelection(PagePane) || TakePaneSelection(CardPane) ||
      TakeSelection(ResultsPane) || (!singleFirst && TakeSelection(single))) {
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
  if (Paged() && PagePane) {
    PlacePaged(window, client);
  } else {
    Place(window, ResultsPane, ResultsPanePlace, client);
    Place(window, SinglePane, SinglePanePlace, client);
  }
  Place(window, RomajiPane, RomajiPanePlace, client);
}

void ClearReaderView(void) {
  ReaderResults = SingleShown = ReaderSingle = FALSE;
  DestroyPaged();
  if (Reader) Reader->Clear();
  if (MainWindow) ShowKnownCheck(MainWindow);
}

BOOL ReaderPaneMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND from = reinterpret_cast<HWND>(lParam);
  switch (message) {
    case page::PaneWordChosen:
      // A word of the page or the word list shows its card; the card's own words are its own. A listed word is
      // looked up.
      if (from == PagePane && PagePane) ShowCard(window, static_cast<int>(wParam));
      // The card's controls keep its word.
      if (from == CardPane && Listed == NoList && CardWord >= 0 &&
          (static_cast<int>(wParam) == CardKnownControl || static_cast<int>(wParam) == CardSaveControl))
        KeepWord(window, static_cast<int>(wParam) == CardKnownControl ? CmdKnown : CmdSaveWord, CardWord);
      if (from == CardPane && Listed != NoList) {
        int length = 0;
        LPCWSTR word = Reader->Kept->ListedWord(static_cast<int>(wParam), &length);
        if (length > 0) {
          LastSelectionLength = std::min(length, SelectionUnits);
          memcpy(LastSelection, word, LastSelectionLength * sizeof(WCHAR));
          DefineLastSelection(window);
          PlacePanes(window);
        }
      }
      ShowKnownCheck(window);
      return TRUE;
    case page::PaneLookUp:
      if (!page::SelectedText(from).empty()) {
        ReaderSingleDefinition(window);
        PlacePanes(window);
      }
      else if (static_cast<int>(wParam) >= 0 && from == PagePane) ShowCard(window, static_cast<int>(wParam));
      return TRUE;
    case page::PaneCursorMoved:
      ShowKnownCheck(window);
      return TRUE;
    case page::PaneMenuOpening: {
      // The page's and the card's words can be marked known and saved from their menu; a list's entries cannot.
      HMENU menu = reinterpret_cast<HMENU>(wParam);
      MenuWord = static_cast<int>(lParam);
      if (MenuWord >= CardKnownControl) MenuWord = CardWord;  // a card's control stands for its word
      const KeptWordsCalls* kept = Kept();
      if (!kept || !ReaderResults || (Listed != NoList && GetFocus() == CardPane)) return TRUE;
      int known = MenuWord >= 0 ? kept->Known(MenuWord, nullptr, 0) : -1;
      if (known < 0) {
        Subject subject = SubjectOfWords();
        if (!subject.Selected.empty())
          known = kept->Known(-1, reinterpret_cast<LPCWSTR>(subject.Selected.c_str()), static_cast<int>(subject.Selected.size()));
      }
      UINT state = known < 0 ? MF_GRAYED : 0;
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      AppendMenuW(menu, MF_STRING | state | (known > 0 ? MF_CHECKED : 0), MenuKnownItem, reinterpret_cast<LPCWSTR>(u"Known"));
      AppendMenuW(menu, MF_STRING | state, MenuSaveItem, reinterpret_cast<LPCWSTR>(u"Save Word"));
      return TRUE;
    }
    default:
      return FALSE;
  }
}

BOOL ReaderKey(HWND window, WPARAM key) {
  if (key != VK_DELETE || Listed == NoList || !CardPane || GetFocus() != CardPane || !Kept()) return FALSE;
  int entry = page::CursorWord(CardPane);
  if (entry >= 0 && Kept()->RemoveListed(window, entry)) {
    if (Listed == KnownList) RedrawKnown(window);
    else ShowList(window, SavedList);
  }
  ShowKnownCheck(window);
  return TRUE;
}

void PaintSplit(HWND window, HDC dc) {
  if (!Paged() || !PagePane || !LowerPane()) return;
  RECT client;
  GetClientRect(window, &client);
  int height = client.bottom - client.top, width = client.right - client.left;
  int split = SplitAt >= 0 ? SplitAt : Scale(SinglePanePlace.Y, height, DefaultClientHeight);
  split = std::max(LeastPaneHeight, std::min(split, height - LeastPaneHeight));
  // A line in the middle of the gap shows where the split can be taken.
  RECT line = {Scale(ResultsPanePlace.X, width, DefaultClientWidth), split - SplitGap / 2 - 1,
               Scale(ResultsPanePlace.X + ResultsPanePlace.Width, width, DefaultClientWidth), split - SplitGap / 2};
  HBRUSH brush = CreateSolidBrush(page::Mix(Look.Colours.Text, Look.Colours.Background, 70));
  FillRect(dc, &line, brush);
  DeleteObject(brush);
}

BOOL SplitMouse(HWND window, UINT message, LPARAM lParam) {
  if (!Paged() || !PagePane || !LowerPane()) {
    Splitting = FALSE;
    return FALSE;
  }
  RECT client;
  GetClientRect(window, &client);
  int y = static_cast<int16_t>(HIWORD(lParam));
  int split = SplitAt >= 0 ? SplitAt : Scale(SinglePanePlace.Y, client.bottom - client.top, DefaultClientHeight);
  bool over = y >= split - SplitGap - 2 && y <= split + 2;
  switch (message) {
    case WM_SETCURSOR:
      // The pointer is over the main window's own client area: the gap between the panes when it last moved there.
      if (!Splitting && !OverSplit) return FALSE;
      SetCursor(LoadCursorA(nullptr, IDC_SIZENS));
      return TRUE;
    case WM_LBUTTONDOWN:
      if (!over) return FALSE;
      Splitting = TRUE;
      SetCapture(window);
      SetCursor(LoadCursorA(nullptr, IDC_SIZENS));
      return TRUE;
    case WM_MOUSEMOVE:
      OverSplit = over;
      if (Splitting) {
        SplitAt = std::max(LeastPaneHeight, std::min(y + SplitGap / 2, static_cast<int>(client.bottom) - LeastPaneHeight));
        PlacePanes(window);
        InvalidateRect(window, nullptr, TRUE);
      }
      if (Splitting || over) SetCursor(LoadCursorA(nullptr, IDC_SIZENS));
      return Splitting || over;
    case WM_LBUTTONUP:
      if (!Splitting) return FALSE;
      Splitting = FALSE;
      ReleaseCapture();
      if (SplitAt >= 0) Remember("split", std::to_string(SplitAt).c_str());
      return TRUE;
    default:
      return FALSE;
  }
}
