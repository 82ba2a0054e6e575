// SPDX-License-Identifier: MIT
// Fuzz target: a clipboard text, then random selections (any order, past the end, after typing), "Single
// Definition", the other commands and the About box, each followed by the checks; "Clear All" at the end.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>

#include "engine/engine.h"
#include "harness.h"
#include "codepages/codepage.h"
#include "platform/headless/headless.h"
#include "romaji/romaji.h"
#include "shell/shell.h"

// Takes one running program through up to sixteen random steps and checks its panes and buffers
// after them. The steps share state: the text fetched, typed or cleared by one is what the next
// one selects from. The fixture data is written once for the process, while each input gets a new
// program and its own clipboard.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WriteFixtureData();
  return 0;
}

namespace {

// Has to run straight after the Single Definition command, because a later command may close the
// pane or change the text it compares.
void CheckSingleDefinition() {
  if (!headless::IsWindowAlive(MainWindow)) return;  // after "Exit" no command runs
  fuzz::Require(SearchKey[SearchKeySize - 1] == 0, "SearchKey keeps its last byte NUL");
  fuzz::Require(headless::IsWindowAlive(SinglePane), "Single Definition shows its pane");
  fuzz::RequirePaneShows(SinglePane, SingleText, "the SinglePane shows SingleText");
  // With no SingleText there is no length to measure; the pane check above has then already
  // required an empty pane.
  if (SingleText != nullptr)
    fuzz::Require(strnlen(reinterpret_cast<char*>(SingleText), SingleTextSize) <= SingleTextLimit + 4,
                  "SingleText stops a few bytes past its limit");
  // Panes are counted by their top edge and not by the SinglePane handle, because the handle names
  // one window and could not reveal an older pane left behind.
  int singlePanes = 0;
  for (HWND child : headless::Children(MainWindow))
    if (headless::Info(child)->Y == 302) singlePanes++;
  fuzz::Require(singlePanes == 1, "one SinglePane");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  fuzz::StartProgram();
  std::string clipboard = input.ConsumeRandomLengthString(200);
  headless::SetClipboard(input.ConsumeBool() ? clipboard : Utf8ToBig5(clipboard));
  // Input that runs out in the middle of a step does no harm to the ranges: the provider then
  // returns the lower bound of each.
  for (int step = 0; step < 16 && input.remaining_bytes() > 0; step++) {
    switch (input.ConsumeIntegralInRange(0, 7)) {
      case 0:
      case 1: {
        // The two ends are drawn separately, so a selection may come reversed, such as 300 to 10,
        // or empty.
        int start = input.ConsumeIntegralInRange(0, 400);
        int end = input.ConsumeIntegralInRange(0, 400);
        headless::SelectBytes(ResultsPane, start, end);
        fuzz::Run({CmdSingleDefinition});
        CheckSingleDefinition();
        break;
      }
      case 2: {
        size_t place = input.ConsumeIntegralInRange(0, 300);
        size_t removed = input.ConsumeIntegralInRange(0, 20);
        headless::TypeInto(ResultsPane, place, removed, input.ConsumeRandomLengthString(20));
        break;
      }
      case 3:
        fuzz::Run({CmdGetGlossets});
        // Compared only right after the command, since typing in a later step changes the pane's
        // text.
        fuzz::RequirePaneShows(ResultsPane, ResultsText, "the ResultsPane shows ResultsText");
        break;
      case 4:
        fuzz::Run({CmdRomanize});
        fuzz::RequirePaneShows(RomajiPane, RomajiText, "the RomajiPane shows RomajiText");
        break;
      case 5:
        fuzz::Run({CmdClearAll});
        fuzz::Require(headless::LiveBlocks() == 0, "no block left after Clear All");
        break;
      case 6: {
        const headless::DialogInput answers[] = {headless::DialogInput::Enter, headless::DialogInput::Escape,
                                                 headless::DialogInput::OkButton};
        std::vector<headless::DialogInput> script;
        // Draws the number of answers once, then one answer for each; zero leaves the script
        // empty. The script must be in place before the command runs, as Run returns only when the
        // loop is idle.
        for (int i = input.ConsumeIntegralInRange(0, 3); i > 0; i--) script.push_back(answers[input.ConsumeIntegralInRange(0, 2)]);
        headless::ScriptDialog(script);
        fuzz::Run({CmdAbout});
        break;
      }
      default:
        // Any command number up to 300 may come, including one that closes the MainWindow, so
        // later steps can run without it.
        fuzz::Run({input.ConsumeIntegralInRange(0, 300)});
        break;
    }
    fuzz::RequireBuffersTerminated();
  }
  fuzz::ClearAllAndCheck();
  return 0;
}
