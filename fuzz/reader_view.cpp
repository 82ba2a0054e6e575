// SPDX-License-Identifier: MIT
// Fuzz target: the reader view with a clipboard text as copied (any bytes), then commands in any order:
// "Get Glossets" and "Get All Glossets", selections in units anywhere and typing in the panes, "Single
// Definition", the View menu's commands, window sizes, command 107 and "Clear All", each followed by the checks.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>

#include "codepages/codepage.h"
#include "engine/engine.h"
#include "harness.h"
#include "platform/headless/headless.h"
#include "reader/reader.h"
#include "romaji/romaji.h"
#include "shell/shell.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WriteFixtureData();
  return 0;
}

namespace {

// glossed: a gloss of a text that does not itself hold "NOMATCH" has just been shown.
void CheckPanes(bool glossed) {
  if (!headless::IsWindowAlive(MainWindow)) return;
  fuzz::Require(SearchKey[SearchKeySize - 1] == 0, "SearchKey keeps its last byte NUL");
  if (!ReaderViewShown()) return;
  if (glossed && headless::IsWindowAlive(ResultsPane)) {
    std::string shown = headless::PaneUtf8(ResultsPane);
    fuzz::Require(shown.find("NOMATCH") == std::string::npos, "the reader view shows no NOMATCH");
  }
  auto results = headless::Info(ResultsPane), single = headless::Info(SinglePane);
  if (results && single)
    fuzz::Require(results->Y + results->Height <= single->Y, "the ResultsPane ends above the SinglePane");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  InstallReaderView(&EntriesReaderView);
  fuzz::StartProgram();
  std::string clipboard = input.ConsumeRandomLengthString(300);
  if (input.ConsumeBool()) headless::SetClipboardText(clipboard);
  else headless::SetClipboard(clipboard);
  bool ownNomatch = clipboard.find("NOMATCH") != std::string::npos;
  for (int step = 0; step < 16 && input.remaining_bytes() > 0; step++) {
    bool glossed = false;
    switch (input.ConsumeIntegralInRange(0, 9)) {
      case 0:
        fuzz::Run({CmdGetGlossets});
        glossed = !ownNomatch;
        break;
      case 1:
        fuzz::Run({CmdGetAllGlossets});
        glossed = !ownNomatch;
        break;
      case 2:
      case 3: {
        HWND pane = input.ConsumeBool() ? ResultsPane : SinglePane;
        int start = input.ConsumeIntegralInRange(-1, 2000);
        int end = input.ConsumeIntegralInRange(-1, 2000);
        SendMessageA(pane, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
        fuzz::Run({CmdSingleDefinition});
        fuzz::Require(headless::IsWindowAlive(SinglePane) || !headless::IsWindowAlive(MainWindow),
                      "Single Definition shows its pane");
        break;
      }
      case 4: {
        HWND pane = input.ConsumeBool() ? ResultsPane : SinglePane;
        size_t place = input.ConsumeIntegralInRange(0, 2000);
        size_t removed = input.ConsumeIntegralInRange(0, 50);
        headless::TypeInto(pane, place, removed, input.ConsumeRandomLengthString(60));
        break;
      }
      case 5:
        fuzz::Run({CmdReaderView + input.ConsumeIntegralInRange(0, 3)});
        break;
      case 6:
        headless::ResizeWindow(MainWindow, input.ConsumeIntegralInRange(0, 5000), input.ConsumeIntegralInRange(0, 5000));
        break;
      case 7:
        fuzz::Run({CmdRomanize});
        break;
      case 8:
        fuzz::Run({CmdClearAll});
        break;
      default:
        fuzz::Run({input.ConsumeIntegralInRange(100, 120)});
        break;
    }
    CheckPanes(glossed);
    fuzz::RequireBuffersTerminated();
  }
  fuzz::ClearAllAndCheck();
  InstallReaderView(nullptr);
  CloseReaderView();
  return 0;
}
