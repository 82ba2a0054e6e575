// SPDX-License-Identifier: MIT
// glossets-reader-dump: what the Linux window's reader view shows for a text, from the headless backend, for
// the Windows window to be compared with. Reads the copied text (UTF-8) on standard input, works in DATA,
// runs the commands in turn and prints the ResultsPane as glossets-driver prints it (UTF-8, each line break
// one LF, a last LF).
// Usage: glossets-reader-dump DATA COMMAND...
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>

#include "platform/headless/headless.h"
#include "reader/reader.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    fputs("usage: glossets-reader-dump DATA COMMAND...\n", stderr);
    return 2;
  }
  std::string copied((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  if (chdir(argv[1]) != 0) {
    perror(argv[1]);
    return 1;
  }
  InstallReaderView(&EntriesReaderView);
  HINSTANCE instance = RegisterModule(&ShellResources);
  if (!InitApplication(instance) || !InitInstance(instance, SW_SHOWNORMAL)) return 1;
  headless::SetClipboardText(copied);
  for (int i = 2; i < argc; i++) {
    headless::PostCommand(MainWindow, atoi(argv[i]));
    headless::RunUntilIdle();
  }
  std::string pane = headless::PaneUtf8(ResultsPane), shown;
  for (size_t i = 0; i < pane.size(); i++)
    if (pane[i] != '\r' || i + 1 == pane.size() || pane[i + 1] != '\n') shown += pane[i];
  if (!shown.empty() && shown.back() != '\n') shown += '\n';
  fwrite(shown.data(), 1, shown.size(), stdout);
  ClearAll(MainWindow);
  CloseReaderView();
  return 0;
}
