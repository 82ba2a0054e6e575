// SPDX-License-Identifier: MIT
// Windows shell: entry point, main window, command dispatch, result panes and the About box.
#ifndef GLOSSETS_SHELL_H
#define GLOSSETS_SHELL_H

#include "../page/colours.h"
#include "../page/layout.h"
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
  CmdReaderView = 111,
  CmdToneMarks = 112,
  CmdToneNumbers = 113,
  CmdZhuyin = 114,
  // The zoom of the panes' text, which the backend carries out: the program does nothing with these.
  CmdLargerText = 115,
  CmdSmallerText = 116,
  CmdNormalSize = 117,
  // The reader view's two ways, and what the page shows.
  CmdPage = 118,
  CmdWordList = 119,
  CmdNoReadings = 120,
  CmdToneColours = 121,
  CmdColourCharacters = 122,
  CmdCopyReadings = 123,
  // Jyutping under the Mandarin readings.
  CmdJyutping = 124,
  // The "Words" menu: the words the reader keeps.
  CmdKnown = 130,
  CmdSaveWord = 131,
  CmdSavedWords = 132,
  CmdKnownWords = 133,
  CmdExportSaved = 134,
  CmdExportNew = 135,
};

// The controls of a word's card, as the word numbers of their runs: chosen (a click, or Enter on them), they
// carry out "Known" and "Save Word" on the card's word.
constexpr int CardKnownControl = 1 << 30;
constexpr int CardSaveControl = CardKnownControl + 1;

// The reader view: a front that installs it has the ResultsPane show each word in the reader's own characters
// with its readings and senses, on by default, ResultsText one menu check away ("Reader View"). The shell
// builds its buffers as it does without it, then asks the view for the Unicode texts to show; each text stays
// the view's own until its next call, and none is ever null.
enum ReadingStyle : int { StyleToneMarks, StyleToneNumbers, StyleZhuyin, StyleNoReadings };
// How the page pane draws the reader's words.
struct PageLook {
  int Style = StyleToneMarks;
  BOOL ToneColours = TRUE, CharacterColours = FALSE;
  BOOL SecondReadings = FALSE;  // a second row of readings under the first, for the words that have one
  page::Palette Colours{};
};
// The words the reader keeps, for the "Words" menu: a word is the latest gloss's by its number, or for word -1 the
// `length` units of text selected. A file that cannot be written is said in a box, the change kept for the next
// try.
struct KeptWordsCalls {
  // 1 when the word is known in any of its forms, 0 when not, -1 when there is no such word.
  int (*Known)(int word, LPCWSTR selected, int length);
  // Marks the word known (known TRUE) or no longer known in any form, and writes the known words.
  BOOL (*SetKnown)(HWND window, int word, LPCWSTR selected, int length, BOOL known);
  // Keeps the word with its reading, senses, sentence, source and date; FALSE when it could not be written.
  BOOL (*Save)(HWND window, int word, LPCWSTR selected, int length);
  // The list of the saved words (known FALSE), newest first with their sentences, or of the known words; each
  // entry's runs carry its number.
  void (*List)(BOOL known, const PageLook* look, page::Document* out);
  // The latest list's entry: removed (a known word no longer known), or its word, for a look-up.
  BOOL (*RemoveListed)(HWND window, int entry);
  LPCWSTR (*ListedWord)(int entry, int* length);
  // Asks for a file and writes the saved words (newWords FALSE) or the latest gloss's new words as flashcards.
  void (*Export)(HWND window, BOOL newWords);
  // The view's choices, remembered in settings.ini's [view] from one start to the next (read with the others).
  void (*Remember)(const char* key, const char* value);
};
struct ReaderViewCalls {
  // After "Get Glossets" (whole FALSE: the words the scan starts in the text's first bytes) or "Get All Glossets"
  // (TRUE: the clipboard's whole text): the ResultsPane's text.
  LPCWSTR (*Gloss)(HWND window, BOOL whole, int style);
  // The latest gloss's words in another style.
  LPCWSTR (*Restyle)(int style);
  // The SinglePane's text for `length` units of text the reader selected; leaves its key in SearchKey.
  LPCWSTR (*Define)(HWND window, LPCWSTR selected, int length, int style);
  // "Clear All": the words are forgotten.
  void (*Clear)(void);
  // The latest gloss's copied text, whole, and its length in *length (units): what command 107 romanizes.
  LPCWSTR (*Copied)(int* length);
  // The latest gloss for the page pane: the page (wordList FALSE: the copied text with readings over its words)
  // or the word list; a word's runs carry its number, the same in both. Null: the view has no page.
  void (*Document)(BOOL wordList, const PageLook* look, page::Document* out);
  // The card of a word of the latest gloss, by its number.
  void (*Card)(int word, const PageLook* look, page::Document* out);
  // The words the reader keeps; null: the view keeps none.
  const KeptWordsCalls* Kept;
};
// Installed before InitInstance; null leaves the window without it, showing ResultsText.
void InstallReaderView(const ReaderViewCalls* calls);
// Whether the view's choices are read from settings.ini at start and written there as they change: a window's
// front turns it on; off (the start) the view starts as designed each time, as the command line's does.
void RememberTheView(BOOL on);
// The reader view is installed and on.
BOOL ReaderViewShown(void);
// The page pane in the ResultsPane's place (the page or the word list) and the card in the SinglePane's; null
// while there is none. The ResultsPane, hidden under the page, keeps the word list's text.
HWND ReaderPagePane(void);
HWND ReaderCardPane(void);
// What "Single Definition" shows in the reader view when nothing is selected.
extern const char NothingSelectedText[];
// A line under the empty window's hint (the folders where data files were looked for), or null.
extern const char* HintNote;
// A front's look at its data folder before each command that opens data files by name ("Get Glossets", "Get
// All Glossets", command 107): it may enter the folder again, and before a gloss reopen what it holds.
// Installed before the loop runs; null for none.
void InstallDataCheck(void (*check)(HWND window, int command));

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
