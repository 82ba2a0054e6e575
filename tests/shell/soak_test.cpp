// SPDX-License-Identifier: MIT
// A long session of random commands (the menu's, 107, unknown numbers), typing, clipboard texts and
// selections: afterwards "Clear All" leaves the blocks, windows and heap as they were at the start.
// GLOSSETS_SOAK_COMMANDS sets the length (10,000).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "codepages/codepage.h"
#include "platform/headless/headless.h"
#include "romaji/romaji.h"
#include "shell/shell.h"
#include "support/fixture.h"

namespace {

class Soak : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    fixture::WriteStandardData(dir_);
    HINSTANCE instance = RegisterModule(&ShellResources);
    InitApplication(instance);
    InitInstance(instance, SW_SHOWNORMAL);
  }
  void TearDown() override { headless::Reset(); }
  static int Run(int command) {
    headless::PostCommand(MainWindow, command);
    return headless::RunUntilIdle();
  }
  fixture::DataDir dir_;
};

int SoakCommands() {
  const char* setting = std::getenv("GLOSSETS_SOAK_COMMANDS");
  return setting != nullptr && std::atoi(setting) > 0 ? std::atoi(setting) : 10000;
}

// A clipboard text of a few pieces: words the dictionary holds, kana, symbols, line ends, raw Big5 bytes.
std::optional<std::string> RandomClipboard(std::mt19937& random) {
  static const char* const pieces[] = {"中國人", "好", "學生", "きって", "中", "國", "，", "[", "a", "\r\n", " ", "生人"};
  if (random() % 20 == 0) return std::nullopt;
  std::string text;
  for (unsigned n = random() % 12; n > 0; n--) {
    if (random() % 6 == 0) {
      text += static_cast<char>(0x80 + random() % 0x80);
    } else {
      text += Utf8ToBig5(pieces[random() % std::size(pieces)]);
    }
  }
  return text;
}

TEST_F(Soak, RandomCommandsLeaveBlocksWindowsAndHeapAsAtTheStart) {
  std::mt19937 random(14);
  const int otherCommands[] = {CmdGetAllGlossets, CmdFollowClipboard, 0, 100, 103, 104, 111, 200, 1106, 65535};
  const headless::DialogInput answers[] = {headless::DialogInput::Enter, headless::DialogInput::Escape,
                                           headless::DialogInput::OkButton};
  // One of everything first, so that the layer's own tables have grown to their size.
  headless::SetClipboard(Utf8ToBig5("中國人好學生きって"));
  for (int command : {CmdGetGlossets, CmdSingleDefinition, CmdRomanize, CmdClearAll}) Run(command);
  const size_t mostBlocks = 26;  // the 25 blocks of the three commands, and the clipboard's own copy
  std::optional<size_t> heapAtStart = fixture::HeapInUse();

  const int commands = SoakCommands();
  for (int step = 0; step < commands; step++) {
    SCOPED_TRACE("step " + std::to_string(step));
    switch (random() % 10) {
      case 0:
      case 1:
        Run(CmdGetGlossets);
        break;
      case 2:
        headless::SelectBytes(ResultsPane, static_cast<int>(random() % 300), static_cast<int>(random() % 300));
        Run(CmdSingleDefinition);
        break;
      case 3:
        Run(CmdRomanize);
        break;
      case 4:
        Run(random() % 3 == 0 ? CmdClearAll : otherCommands[random() % std::size(otherCommands)]);
        break;
      case 5: {
        std::vector<headless::DialogInput> script;
        for (unsigned n = random() % 4; n > 0; n--) script.push_back(answers[random() % 3]);
        headless::ScriptDialog(script);
        Run(CmdAbout);
        headless::ClearDialogLog();
        break;
      }
      case 6: {
        HWND pane = random() % 2 ? ResultsPane : SinglePane;
        headless::TypeInto(pane, random() % 200, random() % 10, random() % 2 ? "中文" : "x\n");
        break;
      }
      case 7:
        headless::SelectBytes(random() % 2 ? ResultsPane : RomajiPane, static_cast<int>(random() % 300),
                              static_cast<int>(random() % 300));
        break;
      default:
        headless::SetClipboard(RandomClipboard(random));
        break;
    }
    std::vector<HWND> children = headless::Children(MainWindow);
    ASSERT_LE(children.size(), 3u);
    for (HWND child : children) ASSERT_TRUE(child == ResultsPane || child == SinglePane || child == RomajiPane);
    ASSERT_LE(headless::LiveBlocks(), mostBlocks) << "blocks";
  }
  EXPECT_TRUE(headless::MessageBoxLog().empty());

  // While the window follows the clipboard, a text copied just before is glossed first.
  headless::RunUntilIdle();
  Run(CmdClearAll);
  EXPECT_EQ(headless::LiveBlocks(), 0u);
  EXPECT_TRUE(headless::Children(MainWindow).empty());
  if (heapAtStart) {
    EXPECT_LT(*fixture::HeapInUse(), *heapAtStart + 64 * 1024);
  }
  EXPECT_EQ(Run(CmdExit), 0);
  EXPECT_FALSE(headless::IsWindowAlive(MainWindow));
  EXPECT_EQ(headless::LiveBlocks(), 0u);
}

}  // namespace
