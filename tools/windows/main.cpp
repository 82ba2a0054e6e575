// SPDX-License-Identifier: MIT
// glossets.exe: the window on Windows. Finds the data folder, then runs the shell's message loop.
#include "platform/windows/native.h"
#include "shell/shell.h"

int main() {
  native::FindDataFolder();
  HINSTANCE instance = RegisterModule(&ShellResources);
  return WinMain(instance, nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL);
}
