// SPDX-License-Identifier: MIT
// glossets.exe: the window on Windows. Finds the data folder, then runs the shell's message loop with the
// reader view.
#include "datafolder.h"
#include "platform/windows/native.h"
#include "reader/reader.h"
#include "shell/shell.h"

namespace {

// The line under the empty window's hint, kept for the program's life.
std::string Note;

}  // namespace

int main() {
  if (windows_start::EnterDataFolder(&Note).empty()) HintNote = Note.c_str();
  HINSTANCE instance = RegisterModule(&ShellResources);
  InstallReaderView(&EntriesReaderView);
  RememberTheView(TRUE);
  int status = WinMain(instance, nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL);
  CloseReaderView();
  return status;
}
