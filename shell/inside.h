// SPDX-License-Identifier: MIT
// Shell's inside: the blocks, panes and commands that the main window and the panes share.
#ifndef GLOSSETS_SHELL_INSIDE_H
#define GLOSSETS_SHELL_INSIDE_H

#include "shell.h"

constexpr int SelectionTextSize = 40000;

extern HINSTANCE ProgramInstance;
extern HGLOBAL ResultsTextBlock;
extern HGLOBAL SingleTextBlock;
// "Follow Clipboard" is on: new text from another program is glossed as it comes.
extern BOOL FollowingClipboard;

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// "Get All Glossets": the annotation of the whole ConvertedText into ResultsText, shown as ShowResultsPane does.
void ShowAllResultsPane(HWND window);
void OnSingleDefinition(HWND window);

#endif
