// SPDX-License-Identifier: MIT
// The shell's side of the reader view, with a stand-in view that tells what it was asked: the View menu, the
// texts in the panes, ResultsText kept byte for byte, panes removed by a new gloss and scaled to the window.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "codepages/codepage.h"
#include "engine/engine.h"
#include "platform/headless/headless.h"
#include "romaji/romaji.h"
#include "shell/shell.h"
#include "support/fixture.h"

namespace {

// What the stand-in view was asked, and the texts it gave.
struct Asked {
  // One entry per call into the view, in order, so a test can check the last call or that there
  // was none.
  std::vector<std::string> Calls;
  // Owns the text behind the pointer that Give returns, so it must stay unchanged until the shell
  // has shown it.
  std::u16string Text;
} Stand;

// Indexed by the style number the shell passes, so the order here must match that of the shell's
// three styles.
const char* const StyleNames[] = {"marks", "numbers", "zhuyin"};

// Gives the clipboard's UTF-16 text, or an empty string when there is none. The text is copied
// before the clipboard is closed, since the data belongs to the clipboard.
std::u16string ClipboardUnicode(HWND window) {
  std::u16string text;
  OpenClipboard(window);
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) text = static_cast<const WCHAR*>(GlobalLock(data));
  CloseClipboard();
  return text;
}

// Records the call and returns its description as the view's text, so that a pane shows what the
// shell asked for. The pointer leads into Stand.Text and holds only until the next Give.
LPCWSTR Give(const std::string& call) {
  Stand.Calls.push_back(call);
  Stand.Text = Utf8ToUtf16(call);
  return Stand.Text.c_str();
}

const ReaderViewCalls StandIn = {
    [](HWND window, BOOL whole, int style) {
      return Give(std::string(whole ? "all " : "start ") + StyleNames[style] + " " +
                  Utf16ToUtf8(ClipboardUnicode(window)));
    },
    [](int style) { return Give(std::string("restyle ") + StyleNames[style]); },
    [](HWND, LPCWSTR selected, int length, int style) {
      // The length bounds the selection, so no NUL is needed after the selected units.
      return Give(std::string("define ") + StyleNames[style] + " " + Utf16ToUtf8(std::u16string_view(selected, length)));
    },
    [] { Stand.Calls.push_back("clear"); },
    [](int* length) {
      Give("copied");
      Stand.Text = u"カッ行って。";
      *length = static_cast<int>(Stand.Text.size());
      return static_cast<LPCWSTR>(Stand.Text.c_str());
    },
    nullptr,  // no page: the stand-in shows its texts in the panes
    nullptr,
    nullptr,  // no kept words
};

class ReaderShell : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    Stand = Asked{};
    fixture::WriteStandardData(dir_);
    Start(true);
  }
  void TearDown() override {
    // The panes are cleared while the view is still installed; then the view is taken out so that
    // the next test does not inherit it.
    if (headless::IsWindowAlive(MainWindow)) ClearAll(MainWindow);
    InstallReaderView(nullptr);
    headless::Reset();
  }
  // Can be called again within a test: a living window is cleared and the platform reset first.
  // Tests set the clipboard after this call, not before.
  void Start(bool withReader) {
    if (MainWindow && headless::IsWindowAlive(MainWindow)) {
      ClearAll(MainWindow);
      headless::Reset();
    }
    // Installed before the window is made, so that the window starts with or without the reader
    // view.
    InstallReaderView(withReader ? &StandIn : nullptr);
    instance_ = RegisterModule(&ShellResources);
    InitApplication(instance_);
    InitInstance(instance_, SW_SHOWNORMAL);
  }
  // Posts all the commands before any of them runs; they are then handled in the order given.
  static void Run(std::initializer_list<int> commands) {
    for (int command : commands) headless::PostCommand(MainWindow, command);
    headless::RunUntilIdle();
  }
  static std::string Results() { return ResultsText ? reinterpret_cast<const char*>(ResultsText) : ""; }
  // A pane that no longer exists gives four times -1, so a comparison fails instead of reading an
  // empty result.
  static std::tuple<int, int, int, int> PlaceOf(HWND pane) {
    auto info = headless::Info(pane);
    return info ? std::make_tuple(info->X, info->Y, info->Width, info->Height) : std::make_tuple(-1, -1, -1, -1);
  }

  fixture::DataDir dir_;
  HINSTANCE instance_ = nullptr;
};

TEST_F(ReaderShell, IsOnByDefaultWithToneMarksAndShowsItsTextBesideTheSameResultsText) {
  EXPECT_TRUE(ReaderViewShown());
  EXPECT_TRUE(headless::MenuItemChecked(MainWindow, CmdReaderView));
  EXPECT_TRUE(headless::MenuItemChecked(MainWindow, CmdToneMarks));
  EXPECT_FALSE(headless::MenuItemChecked(MainWindow, CmdZhuyin));
  struct Case {
    const char* name;
    std::string copied;
    int command;
  };
  const Case cases[] = {
      {"a sentence", "中國人好學生", CmdGetGlossets},
      {"simplified text", "台风学生", CmdGetGlossets},
      {"the whole text", "中國人學生きって中國人學生。", CmdGetAllGlossets},
      {"more than ResultsText holds", std::string(30000, 'a') + "學生", CmdGetAllGlossets},
      {"nothing", "", CmdGetGlossets},
  };
  for (const auto& c : cases) {
    Start(false);
    headless::SetClipboardText(c.copied);
    Run({c.command});
    // The results without a reader view are the measure: the same text is glossed again with the
    // view, and ResultsText must match byte for byte.
    std::string plain = Results();
    Start(true);
    headless::SetClipboardText(c.copied);
    Run({c.command});
    EXPECT_EQ(Results(), plain) << c.name;
    // The view sees the copied text whole and unconverted, even where ResultsText is too small for
    // it.
    EXPECT_EQ(headless::PaneUtf8(ResultsPane),
              std::string(c.command == CmdGetAllGlossets ? "all" : "start") + " marks " + c.copied)
        << c.name;
  }
}

TEST_F(ReaderShell, ReaderViewOffShowsResultsTextAndLooksUpItsBytes) {
  headless::SetClipboardText("中國人學生");
  Run({CmdGetGlossets});
  Run({CmdReaderView});
  EXPECT_FALSE(headless::MenuItemChecked(MainWindow, CmdReaderView));
  EXPECT_EQ(headless::PaneBytes(ResultsPane), Results());
  std::string bytes = headless::PaneBytes(ResultsPane);
  size_t at = bytes.find(Euc("学生"));
  // Two characters of two bytes each make a selection of 4 bytes; with the view off, places in the
  // pane count bytes.
  headless::SelectBytes(ResultsPane, static_cast<int>(at), static_cast<int>(at + 4));
  Run({CmdSingleDefinition});
  EXPECT_EQ(headless::PaneBytes(SinglePane), Euc("学生 [xue2 sheng5] /student/\r\n"));
  // A new gloss with the view off keeps the earlier SinglePane, and the results stay ResultsText.
  HWND single = SinglePane;
  Run({CmdGetGlossets});
  EXPECT_TRUE(headless::IsWindowAlive(single));
  EXPECT_EQ(headless::PaneBytes(ResultsPane), Results());
  // On again: the results glossed meanwhile are glossed for the reader, in the style chosen.
  Run({CmdZhuyin, CmdReaderView});
  // The style was chosen while the view was off, and it still applies when the view comes back.
  EXPECT_EQ(headless::PaneUtf8(ResultsPane), "start zhuyin 中國人學生");
  Run({CmdToneNumbers});
  // With the view on, a change of style asks for a restyle and does not gloss again.
  EXPECT_EQ(headless::PaneUtf8(ResultsPane), "restyle numbers");
  EXPECT_TRUE(headless::MenuItemChecked(MainWindow, CmdToneNumbers));
  EXPECT_FALSE(headless::MenuItemChecked(MainWindow, CmdZhuyin));
  EXPECT_FALSE(headless::MenuItemChecked(MainWindow, CmdToneMarks));
}

TEST_F(ReaderShell, SingleDefinitionTakesTheSelectedOrTypedTextAndSaysWhenNothingIsSelected) {
  Run({CmdSingleDefinition});  // before any gloss
  EXPECT_EQ(headless::PaneUtf8(SinglePane), "Select a word in the results first.");
  // The message takes the place of a lookup, so no search key is set.
  EXPECT_EQ(SearchKey[0], 0);
  headless::SetClipboardText("中國人學生");
  Run({CmdGetGlossets});
  Run({CmdSingleDefinition});  // nothing selected in the results
  EXPECT_EQ(headless::PaneUtf8(SinglePane), "Select a word in the results first.");
  // The pane reads "start marks 中國人學生": places 15 and 16 are 學生.
  SendMessageA(ResultsPane, EM_SETSEL, 15, 17);
  Run({CmdSingleDefinition});
  EXPECT_EQ(headless::PaneUtf8(SinglePane), "define marks 學生");
  auto info = headless::Info(SinglePane);
  ASSERT_TRUE(info);
  // The results pane ends at 300, so this pane starts 2 below it and ends at 302 + 118 = 420.
  EXPECT_EQ(PlaceOf(SinglePane), std::make_tuple(10, 302, 630, 118));
  EXPECT_EQ(info->Style & WS_BORDER, static_cast<DWORD>(WS_BORDER));
  // A new style lists the same selection again.
  Run({CmdZhuyin});
  EXPECT_EQ(headless::PaneUtf8(SinglePane), "define zhuyin 學生");
  // Typed into the pane and selected: the text as it is now.
  headless::TypeInto(ResultsPane, 0, 0, "student ");
  // Selects the seven letters without the blank typed after them.
  SendMessageA(ResultsPane, EM_SETSEL, 0, 7);
  Run({CmdSingleDefinition});
  EXPECT_EQ(headless::PaneUtf8(SinglePane), "define zhuyin student");
  // Nothing selected in the results: a word typed into the reader's SinglePane and selected there.
  SendMessageA(ResultsPane, EM_SETSEL, 0, 0);
  // The results pane has an empty selection at this point, so the shell turns to the selection in
  // SinglePane.
  headless::TypeInto(SinglePane, 0, 0, "颱風 ");
  SendMessageA(SinglePane, EM_SETSEL, 0, 2);
  Run({CmdSingleDefinition});
  EXPECT_EQ(headless::PaneUtf8(SinglePane), "define zhuyin 颱風");
  Run({CmdClearAll});
  EXPECT_EQ(Stand.Calls.back(), "clear");
  Run({CmdSingleDefinition});
  // Clearing also forgets the earlier selections, so the command finds nothing to define.
  EXPECT_EQ(headless::PaneUtf8(SinglePane), "Select a word in the results first.");
}

TEST_F(ReaderShell, EachGlossPutsTheFocusInTheResults) {
  headless::SetClipboardText("中國人學生");
  for (int command : {CmdGetGlossets, CmdGetAllGlossets}) {
    SetFocus(MainWindow);
    Run({command});
    EXPECT_EQ(GetFocus(), ResultsPane) << command;
  }
  // From the lower pane too, and when the view is turned on over a gloss made while it was off.
  Run({CmdSingleDefinition});
  SetFocus(SinglePane);
  Run({CmdGetGlossets});
  EXPECT_EQ(GetFocus(), ResultsPane);
  Run({CmdReaderView, CmdGetGlossets});
  SetFocus(MainWindow);
  Run({CmdReaderView});
  EXPECT_EQ(GetFocus(), ResultsPane);
  // A gloss that "Follow Clipboard" makes while another program is in front leaves the keyboard to it.
  SetFocus(nullptr);
  headless::SetActive(false);
  Run({CmdGetGlossets});
  EXPECT_EQ(GetFocus(), nullptr);
  headless::SetActive(true);
}

TEST_F(ReaderShell, SingleDefinitionTakesThePaneThatHasTheFocus) {
  headless::SetClipboardText("中國人學生");
  Run({CmdGetGlossets});
  SendMessageA(ResultsPane, EM_SETSEL, 15, 17);  // 學生, kept selected throughout
  Run({CmdSingleDefinition});
  ASSERT_EQ(headless::PaneUtf8(SinglePane), "define marks 學生");
  struct Case {
    const char* Name;
    bool SelectTyped, FocusBelow;
    const char* Shown;
  };
  const Case cases[] = {
      {"a word typed and selected in the lower pane, the focus there", true, true, "define marks 颱風"},
      {"nothing selected in the focused lower pane: the results' selection", false, true, "define marks 學生"},
      {"the focus in the results: theirs first", true, false, "define marks 學生"},
  };
  for (const Case& c : cases) {
    headless::TypeInto(SinglePane, 0, 0, "颱風 ");
    SendMessageA(SinglePane, EM_SETSEL, 0, c.SelectTyped ? 2 : 0);
    SetFocus(c.FocusBelow ? SinglePane : ResultsPane);
    Run({CmdSingleDefinition});
    EXPECT_EQ(headless::PaneUtf8(SinglePane), c.Shown) << c.Name;
    // The new lower pane keeps the focus that the old one had.
    EXPECT_EQ(GetFocus(), c.FocusBelow ? SinglePane : ResultsPane) << c.Name;
  }
}

TEST_F(ReaderShell, SingleDefinitionTakesAtMostTheFirst256SelectedUnits) {
  headless::SetClipboardText(std::string(300, 'x'));
  Run({CmdGetAllGlossets});
  // The pane holds 10 + 300 = 310 units. All are selected below, and the first 256 go to the view:
  // the prefix and 246 of the x.
  const std::string shown = "all marks " + std::string(300, 'x');
  ASSERT_EQ(headless::PaneUtf8(ResultsPane), shown);
  SendMessageA(ResultsPane, EM_SETSEL, 0, -1);
  Run({CmdSingleDefinition});
  EXPECT_EQ(headless::PaneUtf8(SinglePane), "define marks " + shown.substr(0, 256));
}

TEST_F(ReaderShell, ANewGlossRemovesThePanesOfTheEarlierText) {
  headless::SetClipboardText("中國人學生");
  Run({CmdGetGlossets});
  SendMessageA(ResultsPane, EM_SETSEL, 15, 17);
  Run({CmdSingleDefinition, CmdRomanize});
  // The handles are kept because the checks below are about these windows, whatever the variables
  // hold after the new gloss.
  HWND single = SinglePane, romaji = RomajiPane;
  ASSERT_TRUE(headless::IsWindowAlive(single));
  ASSERT_TRUE(headless::IsWindowAlive(romaji));
  Run({CmdGetAllGlossets});
  EXPECT_FALSE(headless::IsWindowAlive(single));
  EXPECT_FALSE(headless::IsWindowAlive(romaji));
  // With the view on, a new gloss leaves only its own pane, unlike with the view off, where the
  // earlier SinglePane stays.
  EXPECT_EQ(headless::Children(MainWindow), std::vector<HWND>{ResultsPane});
}

// Command 107: in the reader view the kana of the copied text (the view's), as Unicode text; with the view off,
// ResultsText's kana as without the view, byte for byte.
TEST_F(ReaderShell, RomanizeTakesTheCopiedTextInTheReaderViewAndResultsTextWithItOff) {
  Start(false);
  headless::SetClipboardText("きって");
  Run({CmdGetGlossets, CmdRomanize});
  const std::string plain = headless::PaneBytes(RomajiPane);
  Start(true);
  headless::SetClipboardText("きって");
  Run({CmdGetGlossets, CmdRomanize});
  EXPECT_EQ(Stand.Calls.back(), "copied");
  EXPECT_EQ(headless::PaneUtf8(RomajiPane), "KAT-行tte。");
  EXPECT_EQ(PlaceOf(RomajiPane), std::make_tuple(10, 230, 630, 190));
  Run({CmdReaderView, CmdRomanize});
  EXPECT_EQ(headless::PaneBytes(RomajiPane), plain);
}

TEST_F(ReaderShell, PanesScaleWithTheWindowWithoutOverlapping) {
  headless::SetClipboardText("中國人學生");
  Run({CmdGetGlossets});
  SendMessageA(ResultsPane, EM_SETSEL, 15, 17);
  Run({CmdSingleDefinition});
  EXPECT_EQ(PlaceOf(ResultsPane), std::make_tuple(10, 0, 630, 300));  // the first size: the fixed places
  struct Case {
    int width, height;
    std::tuple<int, int, int, int> results, single;
  };
  // The fixed places belong to a window of 660 by 440. The uneven size fits edges that are scaled
  // and cut to whole numbers: at width 1017 the left edge 10 becomes 15 and the right edge 640
  // becomes 986, so the width is 971. The last row returns to the first size and must give the
  // first places exactly, so rounding does not add up over several resizes.
  const Case cases[] = {
      {1320, 880, {20, 0, 1260, 600}, {20, 604, 1260, 236}},
      {330, 220, {5, 0, 315, 150}, {5, 151, 315, 59}},
      {1017, 741, {15, 0, 971, 505}, {15, 508, 971, 199}},
      {660, 440, {10, 0, 630, 300}, {10, 302, 630, 118}},
  };
  for (const auto& c : cases) {
    headless::ResizeWindow(MainWindow, c.width, c.height);
    EXPECT_EQ(PlaceOf(ResultsPane), c.results) << c.width;
    EXPECT_EQ(PlaceOf(SinglePane), c.single) << c.width;
  }
  // Panes made at a new size take their scaled place at once; the view off puts them back.
  headless::ResizeWindow(MainWindow, 1320, 880);
  Run({CmdRomanize});
  // Twice the fixed place of 10, 230, 630, 190.
  EXPECT_EQ(PlaceOf(RomajiPane), std::make_tuple(20, 460, 1260, 380));
  Run({CmdReaderView});
  EXPECT_EQ(PlaceOf(ResultsPane), std::make_tuple(10, 0, 630, 300));
  EXPECT_EQ(PlaceOf(RomajiPane), std::make_tuple(10, 230, 630, 190));
  // With the view off a resize moves no pane, so SinglePane keeps its fixed place.
  headless::ResizeWindow(MainWindow, 900, 900);
  EXPECT_EQ(PlaceOf(SinglePane), std::make_tuple(10, 302, 630, 118));
}

TEST_F(ReaderShell, WithoutAReaderViewTheWindowShowsResultsText) {
  Start(false);
  // Emptied because SetUp started a window with the view; from here on, any call recorded would
  // come from the plain window.
  Stand = Asked{};
  EXPECT_FALSE(ReaderViewShown());
  headless::SetClipboardText("學生");
  // Without a view the first two commands change nothing, and the gloss goes to the pane as
  // ResultsText.
  Run({CmdReaderView, CmdZhuyin, CmdGetGlossets});
  EXPECT_FALSE(headless::MenuItemChecked(MainWindow, CmdReaderView));
  EXPECT_EQ(headless::PaneBytes(ResultsPane), Results());
  Run({CmdSingleDefinition});
  EXPECT_EQ(headless::PaneBytes(SinglePane), "  NOMATCH  \n");  // nothing selected: the empty key, as ever
  headless::ResizeWindow(MainWindow, 1320, 880);
  EXPECT_EQ(PlaceOf(ResultsPane), std::make_tuple(10, 0, 630, 300));
  EXPECT_TRUE(Stand.Calls.empty());
}

TEST_F(ReaderShell, TheEmptyWindowsHintSaysWhichFoldersWereTried) {
  headless::RunUntilIdle();
  EXPECT_EQ(headless::PaintedText(MainWindow),
            std::vector<std::string>{"Copy traditional Chinese text, then choose File > Get Glossets (Ctrl+G)."});
  HintNote = "The data files were found in none of: /a, /b";
  // Setting HintNote does not repaint by itself, so the window is marked for painting before the
  // loop runs again.
  InvalidateRect(MainWindow, nullptr, TRUE);
  headless::RunUntilIdle();
  EXPECT_EQ(headless::PaintedText(MainWindow),
            (std::vector<std::string>{"Copy traditional Chinese text, then choose File > Get Glossets (Ctrl+G).",
                                      "The data files were found in none of: /a, /b"}));
  // HintNote is shared by the whole process; left set, it would add its line to the hint in later
  // tests.
  HintNote = nullptr;
}

}  // namespace
