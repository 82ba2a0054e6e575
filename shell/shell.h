// Windows shell: entry point, main window, command dispatch, result panes and the About box.
#ifndef GLOSSETS_SHELL_H
#define GLOSSETS_SHELL_H

#include "../platform/win32.h"

constexpr int ResultsTextSize = 40000;
constexpr int ResultsTextZeroed = 39998;
constexpr int SelectionTextSize = 40000;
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
extern HINSTANCE ProgramInstance;
extern char AppName[AppNameSize];
extern HWND MainWindow;
extern unsigned char* ResultsText;
extern HGLOBAL ResultsTextBlock;
extern HGLOBAL SingleTextBlock;
extern HWND ResultsPane;
extern HWND SinglePane;
// "Follow Clipboard" is on: new text from another program is glossed as it comes.
extern BOOL FollowingClipboard;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showState);
BOOL InitApplication(HINSTANCE instance);
BOOL InitInstance(HINSTANCE instance, int showState);
LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void ShowResultsPane(HWND window);
// "Get All Glossets": the annotation of the whole ConvertedText into ResultsText, shown as ShowResultsPane does.
void ShowAllResultsPane(HWND window);
void OnSingleDefinition(HWND window);
void ClearAll(HWND window);

#endif
