// SPDX-License-Identifier: MIT
// Shell's inside: the blocks, panes and commands that the main window and the panes share.
#ifndef GLOSSETS_SHELL_INSIDE_H
#define GLOSSETS_SHELL_INSIDE_H

#include "../platform/frame.h"
#include "shell.h"

constexpr int SelectionTextSize = 40000;

extern HINSTANCE ProgramInstance;
extern HGLOBAL ResultsTextBlock;
extern HGLOBAL SingleTextBlock;
// "Follow Clipboard" is on: new text from another program is glossed as it comes.
extern BOOL FollowingClipboard;

// Where a pane stands in the main window, in pixels of its client area.
struct PanePlace {
  int X, Y, Width, Height;
};
// The results at the top, the single definition's lines below them, for the client area that the main window
// gets by default (DefaultClientWidth by DefaultClientHeight); the reader view scales these to the window's size.
constexpr PanePlace ResultsPanePlace = {10, 0, 630, 300};
constexpr PanePlace SinglePanePlace = {10, 302, 630, 118};
// The design's pixels are those of a screen of 96 dots per inch; on a denser one the fixed places grow with it.
constexpr int DesignDpi = 96;
PanePlace ScaledToScreen(HWND window, PanePlace place);
HWND CreatePane(HWND window, const unsigned char* text, DWORD style, PanePlace place);
constexpr DWORD PaneStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL;

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// "Get All Glossets": the annotation of the whole ConvertedText into ResultsText, shown as ShowResultsPane does.
void ShowAllResultsPane(HWND window);
void OnSingleDefinition(HWND window);

// The reader view's part of the commands: each gives FALSE when the reader view is not on, and the command
// is then the plain one.
void InitViewMenu(HWND window);
BOOL RunViewCommand(HWND window, int command);
// After "Get Glossets" or "Get All Glossets" have shown ResultsText: the reader's text in the ResultsPane.
void ShowReaderResults(HWND window, BOOL whole);
BOOL ReaderSingleDefinition(HWND window);
// Command 107 in the reader view: the kana of the copied text in romaji, in the RomajiPane.
BOOL ReaderRomanize(HWND window);
// Every pane at its place: scaled to the client area in the reader view, at their fixed places otherwise.
void PlacePanes(HWND window);
void ClearReaderView(void);
// The page pane's messages to the main window (a word chosen, "Look Up"); FALSE for any other message.
BOOL ReaderPaneMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The mouse over the main window's own client area: the split between the page and the lower pane is dragged
// there. FALSE when the message is not the split's.
BOOL SplitMouse(HWND window, UINT message, LPARAM lParam);
// A key that a pane had no use for: Delete removes the listed word that the lower pane's cursor is on.
BOOL ReaderKey(HWND window, WPARAM key);
// Draws the split's line between the page and the lower pane, in the main window's paint.
void PaintSplit(HWND window, HDC dc);

#endif
