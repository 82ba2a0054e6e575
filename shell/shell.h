// Windows shell: entry point, main window, command dispatch, result panes and the About box.
#ifndef GLOSSETS_SHELL_H
#define GLOSSETS_SHELL_H

#include "../platform/win32.h"

// The menu's commands, as WM_COMMAND brings them.
enum ShellCommand : int {
  CmdExit = 101,
  CmdAbout = 102,
  CmdSingleDefinition = 105,
  CmdGetGlossets = 106,
  CmdRomanize = 107,
  CmdClearAll = 108,
  CmdGetAllGlossets = 109,
  CmdFollowClipboard = 110,
};

extern const RESOURCETABLE ShellResources;
// The window class's name, string 1 of the resources, with its NUL.
constexpr int AppNameSize = 10;
extern char AppName[AppNameSize];
extern HWND MainWindow;
// The text of the ResultsPane. A new one is zeroed as far as ResultsTextZeroed; the annotation written into it
// stops one byte before, at its NUL.
constexpr int ResultsTextSize = 40000;
constexpr int ResultsTextZeroed = 39998;
extern unsigned char* ResultsText;
extern HWND ResultsPane;
extern HWND SinglePane;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showState);
BOOL InitApplication(HINSTANCE instance);
BOOL InitInstance(HINSTANCE instance, int showState);
LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void ShowResultsPane(HWND window);
// The bytes of the clipboard's text that the latest "Get Glossets" glossed; -1 before any.
int GlossedClipboardBytes();
void ClearAll(HWND window);

#endif
