// SPDX-License-Identifier: MIT
// Every allocation of a whole session failed in turn: the box each block calls for, and the session goes on.
#include <gtest/gtest.h>

#include "codepages/codepage.h"
#include "platform/headless/headless.h"
#include "romaji/romaji.h"
#include "shell/shell.h"
#include "support/fixture.h"

namespace {

class FaultSweep : public ::testing::Test {
 protected:
  void SetUp() override { fixture::WriteStandardData(dir_); }
  void TearDown() override { headless::Reset(); }

  static void Start() {
    headless::Reset();
    HINSTANCE instance = RegisterModule(&ShellResources);
    InitApplication(instance);
    InitInstance(instance, SW_SHOWNORMAL);
  }
  static void Run(int command) {
    headless::PostCommand(MainWindow, command);
    headless::RunUntilIdle();
  }
  // "Get Glossets", "Single Definition" on the first word, command 107; the three panes' texts.
  static std::vector<std::string> Session() {
    headless::SetClipboard(Utf8ToBig5("きって中國人"));
    Run(CmdGetGlossets);
    headless::SelectBytes(ResultsPane, 0, 6);
    Run(CmdSingleDefinition);
    Run(CmdRomanize);
    return {headless::PaneBytes(ResultsPane), headless::PaneBytes(SinglePane), headless::PaneBytes(RomajiPane)};
  }

  fixture::DataDir dir_;
};

TEST_F(FaultSweep, EachFailedBlockGivesItsBoxAndTheSessionGoesOn) {
  // The blocks of the session in the order they are obtained, each with the box its failure shows.
  const std::vector<std::string> boxes = {
      "malloc failed for b2j1 buffers!", "malloc failed for b2j2 buffers!", "malloc failed for b2j3 buffers!",
      "malloc failed for b2j4 buffers!", "malloc failed for kanji buffers!",
      "malloc failed for virtual buffers!", "", "", "", "", "", "", "", "", "", "", "",  // the 12 cache blocks
      "malloc() for dictionary page-table failed", "malloc() for index page-table failed",
      "malloc failed for kanji buffers2!",
      "",  // ResultsText: the pane shows an empty text
      "",  // SingleText: likewise
      "malloc failed for romaji file buffer!", "malloc failed for romaji table!", "malloc failed for romaji text!"};
  Start();
  size_t before = headless::Allocations();
  const std::vector<std::string> sound = Session();
  ASSERT_EQ(headless::Allocations() - before, boxes.size());
  ASSERT_TRUE(headless::MessageBoxLog().empty());
  Run(CmdClearAll);

  for (size_t n = 1; n <= boxes.size(); n++) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
    Start();
    headless::FailAllocation(static_cast<int>(n));
    std::vector<std::string> panes = Session();
    const auto& log = headless::MessageBoxLog();
    if (boxes[n - 1].empty()) {
      EXPECT_TRUE(log.empty());
    } else {
      ASSERT_EQ(log.size(), 1u);
      EXPECT_EQ(log[0].Text, boxes[n - 1]);
      EXPECT_EQ(log[0].Caption, log[0].Text.rfind("malloc()", 0) == 0 ? "edict" : " ");
      EXPECT_EQ(log[0].Owner, MainWindow);
    }
    // Every command still shows its pane; the panes of the commands that met no failure are as ever.
    for (HWND pane : {ResultsPane, SinglePane, RomajiPane}) EXPECT_TRUE(headless::IsWindowAlive(pane));
    if (n > 21) {
      EXPECT_EQ(panes[0], sound[0]);
    }
    if (n > 22) {
      EXPECT_EQ(panes[1], sound[1]);
    }
    Run(CmdClearAll);
    EXPECT_EQ(headless::LiveBlocks(), 0u);
    EXPECT_TRUE(headless::Children(MainWindow).empty());
    // The next session, with no failure, gives the sound results, and "Exit" ends it with nothing left.
    headless::ClearMessageBoxLog();
    EXPECT_EQ(Session(), sound);
    EXPECT_TRUE(headless::MessageBoxLog().empty());
    headless::PostCommand(MainWindow, CmdExit);
    EXPECT_EQ(headless::RunUntilIdle(), 0);
    EXPECT_EQ(headless::LiveBlocks(), 0u);
    EXPECT_FALSE(headless::IsWindowAlive(MainWindow));
  }
}

}  // namespace
