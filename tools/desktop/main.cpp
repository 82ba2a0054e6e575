// SPDX-License-Identifier: MIT
// glossets: the desktop program. Finds its data folder, opens the main window on the display and runs the
// shell's message loop with the reader view.
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "datawatch.h"
#include "tools/common/datafolder.h"
#include "platform/desktop/desktop.h"
#include "reader/reader.h"
#include "shell/shell.h"

namespace {

// The line under the empty window's hint, kept for the program's life.
std::string Note;

// The installed data folder: GLOSSETS_INSTALLED_DATA from the folder that holds the program.
std::string InstalledDataFolder() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::string();
  return (program.parent_path() / GLOSSETS_INSTALLED_DATA).lexically_normal().string();
}

// The data files are opened by bare name: the program works in the first folder that holds them. When none
// does it stays where it started, so that the boxes name the files as they always do. Gives the folders tried.
std::vector<std::string> EnterDataFolder() {
  char start[PATH_MAX];
  std::vector<std::string> candidates = desktop_start::DataFolderCandidates(
      getcwd(start, sizeof start) ? start : ".", std::getenv("GLOSSETS_DATA"), InstalledDataFolder());
  std::string found = desktop_start::FindDataFolder(candidates);
  // None holds them, or the one that does cannot be entered: the empty window names the folders tried.
  if (found.empty() || (found != candidates.front() && chdir(found.c_str()) != 0)) {
    Note = desktop_start::TriedFoldersNote(candidates);
    HintNote = Note.c_str();
  }
  return candidates;
}

// Looks at the data folder before each command that opens data files; the reader view's files are the ones held.
desktop_start::DataWatch* Watch = nullptr;

}  // namespace

int main(int argc, char** argv) {
  desktop_start::DataWatch watch(EnterDataFolder(), CloseReaderView);
  watch.Start();
  Watch = &watch;
  desktop::Start(argc, argv);
  HINSTANCE instance = RegisterModule(&ShellResources);
  InstallReaderView(&EntriesReaderView);
  RememberTheView(TRUE);
  InstallDataCheck([](HWND window, int command) { Watch->BeforeCommand(window, command != CmdRomanize); });
  int status = WinMain(instance, nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL);
  CloseReaderView();
  return status;
}
