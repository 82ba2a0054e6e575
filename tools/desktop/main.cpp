// SPDX-License-Identifier: MIT
// glossets: the desktop program. Opens the main window on the display and runs the shell's message loop.
#include "platform/desktop/desktop.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
  desktop::Start(argc, argv);
  HINSTANCE instance = RegisterModule(&ShellResources);
  return WinMain(instance, nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL);
}
