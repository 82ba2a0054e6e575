// Windows shell: entry point, main window, command dispatch, result panes and the About box.
#ifndef GLOSSETS_SHELL_H
#define GLOSSETS_SHELL_H

#include "../platform/win32.h"

// The text of the ResultsPane.
constexpr int ResultsTextSize = 40000;
// A new ResultsText is zeroed this far; the annotation written into it stops one byte before, at its NUL.
constexpr int ResultsTextZeroed = 39998;
// The window class's name, string 1 of the resources, with its NUL.
constexpr int AppNameSize = 10;

constexpr int CmdExit = 101;
constexpr int CmdAbout = 102;
constexpr int CmdSingleDefinition = 105;
constexpr int CmdGetGlossets = 106;
constexpr int CmdRomanize = 107;
constexpr int CmdClearAll = 108;
constexpr int CmdGetAllGlossets = 109;
constexpr int CmdFollowClipboard = 110;

extern const RESOURCETABLE ShellResources;
extern char AppName[AppNameSize];
extern HWND MainWindow;
extern unsigned char* ResultsText;
extern HWND ResultsPane;
extern HWND SinglePane;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showState);
BOOL InitApplication(HINSTANCE instance);
BOOL InitInstance(HINSTANCE instance, int showState);
LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void ShowResultsPane(HWND window);
void ClearAll(HWND window);

#endif
