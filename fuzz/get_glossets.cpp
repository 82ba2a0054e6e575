// SPDX-License-Identifier: MIT
// Fuzz target: clipboard bytes, UTF-8 or raw Big5, through the whole "Get Glossets", then "Clear All".
#include <cstring>

#include "annotate/annotate.h"
#include "convert/convert.h"
#include "harness.h"
#include "codepages/codepage.h"
#include "platform/headless/headless.h"
#include "shell/shell.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WriteFixtureData();
  return 0;
}

// The first byte says how the rest reaches the clipboard: even as UTF-8 text, odd as raw Big5 bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  text = text.substr(0, text.find('\0'));
  fuzz::StartProgram();
  headless::SetClipboard(data[0] % 2 ? text : Utf8ToBig5(text));
  fuzz::Run({CmdGetGlossets});
  fuzz::RequireBuffersTerminated();
  fuzz::Require(headless::MessageBoxLog().empty(), "no box with the data all there");
  fuzz::Require(strlen(reinterpret_cast<const char*>(ConvertedText)) < ConvertedTextSize, "ConvertedText fits");
  // The pane shows ResultsText, which is AnnotatedText with CR before each LF.
  fuzz::RequirePaneShows(ResultsPane, ResultsText, "the ResultsPane shows ResultsText");
  std::string expected;
  for (const unsigned char* p = AnnotatedText; *p; p++) {
    if (*p == '\n') expected += '\r';
    expected += static_cast<char>(*p);
  }
  std::string results = headless::PaneBytes(ResultsPane);
  fuzz::Require(expected.compare(0, results.size(), results) == 0, "the pane text a prefix of the expanded annotation");
  fuzz::Require(headless::Children(MainWindow).size() == 1, "one pane after one Get Glossets");
  fuzz::ClearAllAndCheck();
  return 0;
}
