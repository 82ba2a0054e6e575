// SPDX-License-Identifier: MIT
// Whole command sequences through WndProc on the headless backend, over a small fixture data folder.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "annotate/annotate.h"
#include "engine/engine.h"
#include "codepages/codepage.h"
#include "platform/headless/headless.h"
#include "romaji/romaji.h"
#include "shell/shell.h"
#include "support/fixture.h"

namespace {

constexpr DWORD PaneStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL;

class Shell : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    fixture::WriteStandardData(dir_);
    instance_ = RegisterModule(&ShellResources);
    InitApplication(instance_);
    InitInstance(instance_, SW_SHOWNORMAL);
  }
  void TearDown() override {
    if (headless::IsWindowAlive(MainWindow)) ClearAll(MainWindow);
    headless::Reset();
  }
  static int Run(std::initializer_list<int> commands) {
    for (int command : commands) headless::PostCommand(MainWindow, command);
    return headless::RunUntilIdle();
  }
  static void Copy(const std::string& utf8) { headless::SetClipboard(Utf8ToBig5(utf8)); }
  // Selects the first occurrence of utf8 text in the ResultsPane.
  static void Select(const std::string& utf8) {
    std::string bytes = headless::PaneBytes(ResultsPane);
    size_t at = bytes.find(Euc(utf8));
    ASSERT_NE(at, std::string::npos) << utf8;
    headless::SelectBytes(ResultsPane, static_cast<int>(at), static_cast<int>(at + Euc(utf8).size()));
  }

  fixture::DataDir dir_;
  HINSTANCE instance_ = nullptr;
};

TEST_F(Shell, GetGlossetsShowsEveryWordWithItsLine) {
  Copy("中國人好學生");
  EXPECT_EQ(Run({CmdGetGlossets}), -1);
  EXPECT_TRUE(headless::MessageBoxLog().empty());
  // Dictionary lines end in CR LF, so the pane's copy, which writes a CR before every LF, holds CR CR LF.
  EXPECT_EQ(headless::PaneBytes(ResultsPane),
            Euc("中国人    中国人 [Zhong1 guo2 ren2] /Chinese person/\r\r\n"
                "好          NOMATCH  学生    学生 [xue2 sheng5] /student/\r\r\n"));
  auto info = headless::Info(ResultsPane);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->ClassName, "EDIT");
  EXPECT_EQ(info->Parent, MainWindow);
  EXPECT_EQ(info->Style, PaneStyle);
  EXPECT_EQ(std::make_tuple(info->X, info->Y, info->Width, info->Height), std::make_tuple(10, 0, 630, 300));
}

TEST_F(Shell, AsciiLineEndsOfTheClipboardBecomeCrLf) {
  Copy("a\nb\r\n");
  Run({CmdGetGlossets});
  EXPECT_EQ(headless::PaneBytes(ResultsPane), "a\r\nb\r\r\n");
}

TEST_F(Shell, ResultsStopAtTheirLimitWithLineEndsWhole) {
  // More line ends than ResultsText can hold once each gains its CR.
  static unsigned char lines[30000];
  memset(lines, '\n', sizeof lines - 1);
  lines[sizeof lines - 1] = 0;
  AnnotatedText = lines;
  ShowResultsPane(MainWindow);
  std::string bytes = headless::PaneBytes(ResultsPane);
  EXPECT_EQ(bytes.size(), 39996u);  // 19,998 whole CR LF pairs within 39,997 bytes
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  EXPECT_EQ(ResultsText[39997], 0);
  AnnotatedText = nullptr;
}

TEST_F(Shell, SingleDefinitionListsTheLinesOfTheSelection) {
  Copy("中國人好學生");
  Run({CmdGetGlossets});
  Select("学生");
  Run({CmdSingleDefinition});
  EXPECT_EQ(headless::PaneBytes(SinglePane), Euc("学生 [xue2 sheng5] /student/\r\n"));
  auto info = headless::Info(SinglePane);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Style, PaneStyle | WS_BORDER);
  EXPECT_EQ(std::make_tuple(info->X, info->Y, info->Width, info->Height), std::make_tuple(10, 302, 630, 118));
  // A second Single Definition replaces the pane.
  HWND first = SinglePane;
  Select("国");
  Run({CmdSingleDefinition});
  EXPECT_FALSE(headless::IsWindowAlive(first));
  EXPECT_EQ(headless::PaneBytes(SinglePane), Euc("国 [guo2] /country/\r\n"));
  int singlePanes = 0;
  for (HWND child : headless::Children(MainWindow))
    if (headless::Info(child)->Y == 302) singlePanes++;
  EXPECT_EQ(singlePanes, 1);
}

TEST_F(Shell, SelectionTakingInALineEndLosesOnlyTheLf) {
  Copy("學生");
  Run({CmdGetGlossets});
  std::string results = headless::PaneBytes(ResultsPane);
  size_t at = results.find("student/");
  headless::SelectBytes(ResultsPane, static_cast<int>(at), static_cast<int>(results.size()));
  Run({CmdSingleDefinition});
  EXPECT_STREQ(reinterpret_cast<char*>(SearchKey), "student/\r\r");
  EXPECT_EQ(headless::PaneBytes(SinglePane).rfind(Euc("学生 [xue2 sheng5] /student/\r\n"), 0), 0u);
}

TEST_F(Shell, SelectionAfterTypingAppliesToTheResultsAsBuilt) {
  Copy("中國人");
  Run({CmdGetGlossets});
  headless::TypeInto(ResultsPane, 0, 0, "xx");  // the pane now starts with xx, ResultsText does not
  headless::SelectBytes(ResultsPane, 2, 8);     // what the reader sees there is 中国人
  Run({CmdSingleDefinition});
  EXPECT_EQ(std::string(reinterpret_cast<char*>(SearchKey)), Euc("国人  "));
  EXPECT_EQ(headless::PaneBytes(SinglePane), Euc("国 [guo2] /country/\r\n"));
}

TEST_F(Shell, SelectionReachingPastTheResultsAfterTypingTakesOnlyTheirText) {
  Copy("學生");
  Run({CmdGetGlossets});
  const std::string results = reinterpret_cast<char*>(ResultsText);
  // Far more typed at the end than ResultsText or the selection's copy can hold, then all of it selected.
  headless::TypeInto(ResultsPane, results.size(), 0, std::string(45000, 'x'));
  headless::SelectBytes(ResultsPane, 8, static_cast<int>(results.size()) + 45000);  // from the second 学生 on
  Run({CmdSingleDefinition});
  EXPECT_EQ(std::string(reinterpret_cast<char*>(SearchKey)), Euc("学生 [xue2 sheng5] /student/\r\r"));
  EXPECT_EQ(headless::PaneBytes(SinglePane), Euc("学生 [xue2 sheng5] /student/\r\n"));
  // A selection of typed text only takes nothing.
  headless::SelectBytes(ResultsPane, static_cast<int>(results.size()) + 10, static_cast<int>(results.size()) + 20);
  Run({CmdSingleDefinition});
  EXPECT_EQ(SearchKey[0], 0);
}

TEST_F(Shell, SearchKeyTakesAtMostThirtyNineSelectedBytes) {
  Copy("中國人");
  Run({CmdGetGlossets});
  for (int length : {39, 45}) {
    headless::SelectBytes(ResultsPane, 0, length);
    Run({CmdSingleDefinition});
    EXPECT_EQ(memcmp(SearchKey, headless::PaneBytes(ResultsPane).data(), 39), 0) << length;
    EXPECT_EQ(SearchKey[39], 0) << length;
  }
}

TEST_F(Shell, CommandsWithoutResultsShowEmptyPanes) {
  Copy("中國");
  Run({CmdSingleDefinition, CmdRomanize});  // before any "Get Glossets"
  EXPECT_EQ(headless::PaneBytes(SinglePane), "");
  EXPECT_EQ(headless::PaneBytes(RomajiPane), "");
  Run({CmdGetGlossets, CmdClearAll, CmdSingleDefinition, CmdRomanize});
  EXPECT_EQ(headless::PaneBytes(SinglePane), "");
  EXPECT_EQ(headless::PaneBytes(RomajiPane), "");
  EXPECT_TRUE(headless::MessageBoxLog().empty());
}

TEST_F(Shell, RomanizationRewritesTheKanaOfTheResults) {
  Copy("きって");
  Run({CmdGetGlossets, CmdRomanize});
  EXPECT_EQ(headless::PaneBytes(RomajiPane), "kitte    kitte [ki4 te5] /stamp/\r\r\n");
  auto info = headless::Info(RomajiPane);
  ASSERT_TRUE(info);
  EXPECT_EQ(std::make_tuple(info->X, info->Y, info->Width, info->Height), std::make_tuple(10, 230, 630, 190));
  EXPECT_EQ(info->Style, PaneStyle | WS_BORDER);
}

TEST_F(Shell, GetGlossetsTwiceReplacesTheResultsPaneAndReadsTheNewest) {
  Copy("中國");
  Run({CmdGetGlossets});
  HWND first = ResultsPane;
  Copy("學生");
  Run({CmdGetGlossets});
  EXPECT_NE(ResultsPane, first);
  EXPECT_FALSE(headless::IsWindowAlive(first));
  EXPECT_EQ(headless::Children(MainWindow), std::vector<HWND>{ResultsPane});
  Select("学生");
  Run({CmdSingleDefinition});
  EXPECT_EQ(headless::PaneBytes(SinglePane), Euc("学生 [xue2 sheng5] /student/\r\n"));
  Run({CmdClearAll});
  EXPECT_TRUE(headless::Children(MainWindow).empty());  // nothing of an earlier run comes back
}

TEST_F(Shell, GetAllGlossetsGlossesPastTheFirstTwentyBytes) {
  // 26 bytes once converted: "Get Glossets" starts no word at byte 20 or later.
  Copy("中國人好學生中國人好學生學生");
  const std::string start = Euc("中国人    中国人 [Zhong1 guo2 ren2] /Chinese person/\r\r\n"
                                "好          NOMATCH  学生    学生 [xue2 sheng5] /student/\r\r\n");
  const std::string student = Euc("学生    学生 [xue2 sheng5] /student/\r\r\n");
  Run({CmdGetGlossets});
  EXPECT_EQ(headless::PaneBytes(ResultsPane), start + start.substr(0, start.find(Euc("学生"))));
  Run({CmdGetAllGlossets});
  EXPECT_EQ(headless::PaneBytes(ResultsPane), start + start + student);
  EXPECT_EQ(reinterpret_cast<char*>(ResultsText), headless::PaneBytes(ResultsPane));
  EXPECT_EQ(headless::Info(ResultsPane)->Style, PaneStyle);
  // The other commands work on its results: the last word, far past byte 20.
  std::string results = headless::PaneBytes(ResultsPane);
  size_t last = results.rfind(Euc("学生"));
  headless::SelectBytes(ResultsPane, static_cast<int>(last - 8), static_cast<int>(last - 4));
  Run({CmdSingleDefinition});
  EXPECT_EQ(std::string(reinterpret_cast<char*>(SearchKey)), Euc("学生"));
  EXPECT_EQ(headless::PaneBytes(SinglePane), Euc("学生 [xue2 sheng5] /student/\r\n"));
  Run({CmdRomanize, CmdClearAll});
  EXPECT_TRUE(headless::Children(MainWindow).empty());
  EXPECT_EQ(headless::LiveBlocks(), 0u);
}

TEST_F(Shell, GetAllGlossetsSaysHowMuchWasGlossedWhenTheRestIsLeftOut) {
  const std::string summary = " characters of the copied text)\r\n";
  struct Case {
    const char* name;
    std::string copied;     // Big5
    size_t keptBytes;       // of the annotation, before the line that says how much
    std::string keptEnd;    // how the kept text ends
    int glossed, copiedCharacters;
  };
  std::string student = Utf8ToBig5("學生"), good = Utf8ToBig5("好");
  std::string studentLine = Euc("学生    学生 [xue2 sheng5] /student/\r\r\n");  // 39 bytes
  std::string goodEntry = Euc("好          NOMATCH  ");                        // 21 bytes, no line end
  std::string manyStudents, manyGoods;
  for (int i = 0; i < 1600; i++) manyStudents += student;  // 6,400 bytes: one character past ConvertedText
  for (int i = 0; i < 3200; i++) manyGoods += good;
  const Case cases[] = {
      // 1,023 whole lines leave room for the last line; the line that would be next does not.
      {"lines beyond ResultsText", manyStudents, 1023 * studentLine.size(), studentLine, 2046, 3200},
      // One line longer than ResultsText: cut after the last whole word, the last line on a line of its own.
      {"one line beyond ResultsText", manyGoods, 1900 * goodEntry.size() + 2, goodEntry + "\r\n", 1900, 3200},
      // All of ConvertedText fits in ResultsText; the copied text did not fit in ConvertedText.
      {"text beyond ConvertedText", std::string(7000, 'a'), 6399 + 2, "aaa\r\n", 6399, 7000},
  };
  for (const auto& c : cases) {
    headless::SetClipboard(c.copied);
    Run({CmdGetAllGlossets});
    std::string results = headless::PaneBytes(ResultsPane);
    std::string last = "(glossed " + std::to_string(c.glossed) + " of " + std::to_string(c.copiedCharacters) + summary;
    EXPECT_EQ(results.size(), c.keptBytes + last.size()) << c.name;
    EXPECT_LE(results.size(), 39997u) << c.name;
    EXPECT_EQ(results.substr(c.keptBytes), last) << c.name;
    EXPECT_EQ(results.substr(c.keptBytes - c.keptEnd.size(), c.keptEnd.size()), c.keptEnd) << c.name;
  }
}

TEST_F(Shell, GetAllGlossetsReadsThePrimarySelectionWhenTheClipboardHasNoText) {
  struct Case {
    const char* name;
    std::optional<std::string> clipboard;  // UTF-8
    std::optional<std::string> selection;  // another program's
    bool selectInPane;                     // the reader then selects text in the program's own pane
    std::string getAll, get;               // what each command glosses: EUC of the first word
  };
  const Case cases[] = {
      {"clipboard first", "中國", "學生", false, "中国    ", "中国    "},
      {"selection when the clipboard has none", std::nullopt, "學生", false, "学生    ", ""},
      {"selection when the clipboard text is empty", "", "學生", false, "学生    ", ""},
      {"no selection either", std::nullopt, std::nullopt, false, "", ""},
      {"not the program's own selection", std::nullopt, "學生", true, "", ""},
  };
  for (const auto& c : cases) {
    headless::SetSelection(c.selection ? std::optional(Utf8ToBig5(*c.selection)) : std::nullopt);
    if (c.selectInPane) {
      headless::SetClipboard(Utf8ToBig5("人"));
      Run({CmdGetGlossets});
      headless::SelectBytes(ResultsPane, 0, 2);
    }
    headless::SetClipboard(c.clipboard ? std::optional(Utf8ToBig5(*c.clipboard)) : std::nullopt);
    Run({CmdGetAllGlossets});
    EXPECT_EQ(headless::PaneBytes(ResultsPane).substr(0, 8), Euc(c.getAll)) << c.name;
    Run({CmdGetGlossets});
    EXPECT_EQ(headless::PaneBytes(ResultsPane).substr(0, 8), Euc(c.get)) << c.name;
  }
}

TEST_F(Shell, FollowClipboardGlossesTextFromOtherProgramsOnly) {
  EXPECT_FALSE(headless::MenuItemChecked(MainWindow, CmdFollowClipboard));
  Copy("中國");
  Run({});
  EXPECT_TRUE(headless::Children(MainWindow).empty());  // off at start

  Run({CmdFollowClipboard});
  EXPECT_TRUE(headless::MenuItemChecked(MainWindow, CmdFollowClipboard));
  Copy("學生");
  Run({});
  ASSERT_TRUE(headless::IsWindowAlive(ResultsPane));
  EXPECT_EQ(headless::PaneBytes(ResultsPane), Euc("学生    学生 [xue2 sheng5] /student/\r\r\n"));

  // The program's own changes: text copied out of a pane, and "Clear All".
  HWND followed = ResultsPane;
  headless::SelectBytes(ResultsPane, 0, 4);
  headless::CopySelection(ResultsPane);
  EXPECT_EQ(headless::Clipboard(), Utf8ToBig5("学生"));  // the pane's simplified text, as Big5 writes it
  Run({});
  EXPECT_EQ(ResultsPane, followed);
  Run({CmdClearAll});
  EXPECT_TRUE(headless::Children(MainWindow).empty());
  // Another program empties the clipboard: there is no text to gloss.
  headless::SetClipboard(std::nullopt);
  Run({});
  EXPECT_TRUE(headless::Children(MainWindow).empty());

  // Turned off, also for a change that comes after the command but before it ran.
  headless::PostCommand(MainWindow, CmdFollowClipboard);
  Copy("中國");
  Run({});
  EXPECT_FALSE(headless::MenuItemChecked(MainWindow, CmdFollowClipboard));
  Copy("人");
  Run({});
  EXPECT_TRUE(headless::Children(MainWindow).empty());
  EXPECT_TRUE(headless::MessageBoxLog().empty());
}

TEST_F(Shell, EmptyWindowShowsTheHintUntilAPaneIsShown) {
  const std::vector<std::string> hint = {"Copy traditional Chinese text, then choose File > Get Glossets (Ctrl+G)."};
  struct Step {
    int command;
    bool hinted;
  };
  const Step steps[] = {{CmdRomanize, false}, {CmdClearAll, true}, {CmdGetGlossets, false},
                        {CmdSingleDefinition, false}, {CmdClearAll, true}, {CmdClearAll, true}};
  Copy("中國");
  EXPECT_EQ(headless::PaintedText(MainWindow), hint);  // the first paint, at start-up
  for (const auto& step : steps) {
    Run({step.command});
    EXPECT_EQ(headless::PaintedText(MainWindow), step.hinted ? hint : std::vector<std::string>()) << step.command;
  }
}

TEST_F(Shell, UnknownCommandsDoNothing) {
  Copy("中國");
  for (int command : {0, 100, 103, 104, 111, 200}) EXPECT_EQ(Run({command}), -1) << command;
  EXPECT_TRUE(headless::Children(MainWindow).empty());
  EXPECT_TRUE(headless::MessageBoxLog().empty());
  EXPECT_TRUE(headless::DialogLog().empty());
  EXPECT_EQ(headless::LiveBlocks(), 0u);
}

TEST_F(Shell, AboutClosesOnEnterAndOkButNotOnEscape) {
  headless::ScriptDialog({headless::DialogInput::Enter});
  Run({CmdAbout});
  headless::ScriptDialog({headless::DialogInput::Escape, headless::DialogInput::OkButton});
  Run({CmdAbout});
  headless::ScriptDialog({headless::DialogInput::Escape});
  Run({CmdAbout});
  const auto& log = headless::DialogLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].Template, "#2");
  EXPECT_TRUE(log[0].Ended);
  EXPECT_EQ(log[0].Result, IDOK);
  EXPECT_TRUE(log[1].Ended);
  EXPECT_FALSE(log[2].Ended);
}

TEST_F(Shell, ClearAllReleasesEverythingAndTwiceOnlyEmptiesTheClipboard) {
  Copy("きって中國");
  Run({CmdGetGlossets, CmdSingleDefinition, CmdRomanize, CmdClearAll});
  EXPECT_FALSE(headless::Clipboard().has_value());
  EXPECT_TRUE(headless::Children(MainWindow).empty());
  EXPECT_EQ(headless::LiveBlocks(), 0u);
  EXPECT_EQ(DictSlot[0].TextFile, HFILE_ERROR);
  Copy("中");
  Run({CmdClearAll});
  EXPECT_FALSE(headless::Clipboard().has_value());
  EXPECT_EQ(headless::LiveBlocks(), 0u);
}

TEST_F(Shell, MissingDataFilesAreReportedInOrderAndTheCommandGoesOn) {
  for (const char* name : {"b2jtab.tbl", "suptab.tbl", "cdicteuc", "cdicteuc.xjdx"}) dir_.Remove(name);
  Copy("中國");
  Run({CmdGetGlossets});
  std::vector<std::pair<std::string, std::string>> boxes;
  for (const auto& box : headless::MessageBoxLog()) {
    EXPECT_EQ(box.Owner, MainWindow);
    boxes.emplace_back(box.Caption, box.Text);
  }
  EXPECT_EQ(boxes, (std::vector<std::pair<std::string, std::string>>{
                       {"edict", "Cannot open b2j1 index file:"},
                       {"edict", "Cannot open b2j2 index file:"},
                       {"edict", "Cannot open dictionary file:"},
                       {" ", "Stat() error"},
                       {"edict", "Cannot open dictionary index file:"},
                       {" ", "Stat() error"},
                   }));
  EXPECT_TRUE(headless::IsWindowAlive(ResultsPane));
}

TEST_F(Shell, MemoryStaysFlatOverManyRounds) {
  Copy("中國人好學生きって");
  size_t blocksAfterFirst = 0;
  std::optional<size_t> heapAtStart;
  for (int round = 0; round < 1000; round++) {
    if (round == 10) heapAtStart = fixture::HeapInUse();  // after the layer's tables have settled
    Run({CmdGetGlossets, CmdGetAllGlossets});
    headless::SelectBytes(ResultsPane, 0, 6);
    Run({CmdSingleDefinition, CmdRomanize});
    size_t live = headless::LiveBlocks();
    if (round == 0) blocksAfterFirst = live;
    ASSERT_EQ(live, blocksAfterFirst) << "round " << round;
    Run({CmdClearAll});
    ASSERT_EQ(headless::LiveBlocks(), 0u) << "round " << round;
    ASSERT_TRUE(headless::Children(MainWindow).empty());
    Copy("中國人好學生きって");
  }
  // Less than one round's blocks (about 700 KB) may have been added over 990 rounds.
  if (heapAtStart) {
    EXPECT_LT(*fixture::HeapInUse(), *heapAtStart + 64 * 1024);
  }
}

TEST_F(Shell, WindowsAndBlocksStayFewOverALongSessionInAnyOrder) {
  // Every command in a shuffled order that repeats every ten rounds, with one "Clear All" in each ten.
  const int commands[] = {CmdGetGlossets, CmdRomanize,    CmdGetGlossets, CmdSingleDefinition, CmdRomanize,
                          CmdRomanize,    CmdGetGlossets, CmdSingleDefinition, CmdGetGlossets, CmdClearAll};
  constexpr int Period = std::size(commands);
  size_t blocks[Period] = {};
  size_t windows[Period] = {};
  std::optional<size_t> heapAtStart;
  for (int round = 0; round < 20000; round++) {
    if (round == 100) heapAtStart = fixture::HeapInUse();
    Copy("中國人好學生きって");
    int command = commands[(round * 7) % Period];
    if (command == CmdSingleDefinition && ResultsPane) headless::SelectBytes(ResultsPane, 0, 6);
    Run({command});
    std::vector<HWND> children = headless::Children(MainWindow);
    // At most one pane of each kind, each the one whose handle is kept; none after "Clear All".
    ASSERT_LE(children.size(), 3u) << "round " << round;
    for (HWND child : children) {
      ASSERT_TRUE(child == ResultsPane || child == SinglePane || child == RomajiPane) << "round " << round;
    }
    if (command == CmdClearAll) {
      ASSERT_TRUE(children.empty()) << "round " << round;
      ASSERT_EQ(headless::LiveBlocks(), 0u) << "round " << round;
    }
    // The same commands since the last "Clear All" hold the same windows and blocks as ten rounds before
    // (from the second ten on, when a "Clear All" stands before each round).
    int slot = round % Period;
    if (round >= 2 * Period) {
      ASSERT_EQ(children.size(), windows[slot]) << "round " << round;
      ASSERT_EQ(headless::LiveBlocks(), blocks[slot]) << "round " << round;
    }
    windows[slot] = children.size();
    blocks[slot] = headless::LiveBlocks();
  }
  if (heapAtStart) {
    EXPECT_LT(*fixture::HeapInUse(), *heapAtStart + 64 * 1024);
  }
}

// The whole program through WinMain: a script answers each idle turn.
class ShellProgram : public ::testing::Test {
 protected:
  void SetUp() override { headless::Reset(); }
  void TearDown() override { headless::Reset(); }
  fixture::DataDir dir_;
};

int RunProgram(std::vector<std::function<void()>> turns) {
  size_t turn = 0;
  headless::OnIdle([&] {
    if (turn < turns.size()) turns[turn++]();
  });
  return WinMain(RegisterModule(&ShellResources), nullptr, const_cast<char*>(""), SW_SHOWNORMAL);
}

TEST_F(ShellProgram, ExitRightAfterStartEmptiesTheClipboardAndEndsWithZero) {
  headless::SetClipboard(std::string("text"));
  int code = RunProgram({[] { headless::PostCommand(MainWindow, CmdExit); }});
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(headless::EndedIdle());
  EXPECT_FALSE(headless::Clipboard().has_value());
  EXPECT_FALSE(headless::IsWindowAlive(MainWindow));
  EXPECT_TRUE(headless::MessageBoxLog().empty());
}

TEST_F(ShellProgram, TheCloseBoxEndsWithZeroAndKeepsTheClipboard) {
  fixture::WriteStandardData(dir_);
  headless::SetClipboard(Utf8ToBig5("中國"));
  int code = RunProgram({[] { headless::PostCommand(MainWindow, CmdGetGlossets); },
                         [] { PostMessageA(MainWindow, WM_CLOSE, 0, 0); }});
  EXPECT_EQ(code, 0);
  EXPECT_EQ(headless::Clipboard(), Utf8ToBig5("中國"));
  EXPECT_FALSE(headless::IsWindowAlive(ResultsPane));  // the panes went with the window
  ClearAll(nullptr);  // lets go of what the run left, as the process would at its end
}

TEST_F(ShellProgram, TheWindowHasItsTitleAndMenu) {
  RunProgram({[] {
    auto info = headless::Info(MainWindow);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Text, "Glossets(C>E) demo");
    EXPECT_EQ(info->ClassName, "lexvan");
    EXPECT_EQ(info->Style, static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
    EXPECT_TRUE(info->Visible);
    EXPECT_EQ(headless::MenuLines(MainWindow),
              (std::vector<std::string>{"File>Get Glossets=106", "File>Get All Glossets=109",
                                        "File>Follow Clipboard=110", "File>Single Definition=105",
                                        "File>Clear All=108", "File>-", "File>About=102", "File>Exit=101",
                                        "View>Reader View=111", "View>Page=118", "View>Word List=119", "View>-",
                                        "View>Tone Marks=112", "View>Tone Numbers=113", "View>Zhuyin=114",
                                        "View>No Readings=120", "View>Jyutping=124", "View>-", "View>Tone Colours=121",
                                        "View>Colour Characters=122", "View>Copy Readings=123", "View>-",
                                        "View>Larger Text=115", "View>Smaller Text=116", "View>Normal Size=117",
      "Words>Known=130", "Words>Save Word=131", "Words>-", "Words>Saved Words...=132", "Words>Known Words...=133", "Words>-", "Words>Export Saved Words...=134", "Words>Export New Words of This Text...=135"}));
    // Without a reader view installed the window shows ResultsText, and the item says so; its two ways are grey.
    EXPECT_FALSE(headless::MenuItemChecked(MainWindow, CmdReaderView));
    EXPECT_FALSE(headless::MenuItemEnabled(MainWindow, CmdPage));
    EXPECT_FALSE(headless::MenuItemEnabled(MainWindow, CmdWordList));
    EXPECT_TRUE(headless::MenuItemChecked(MainWindow, CmdToneMarks));
    headless::PostCommand(MainWindow, CmdExit);
  }});
  EXPECT_STREQ(AppName, "lexvan");
}

}  // namespace
