// glossets_probe: the desktop program with one key more, for the Xvfb session: F12 sends command 107, which
// no menu item sends. The program itself binds no keys.
#include "platform/desktop/desktop.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
  desktop::Start(argc, argv);
  desktop::PostCommandOnKey("F12", CmdRomanize);
  HINSTANCE instance = RegisterModule(&ShellResources);
  return WinMain(instance, nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL);
}
