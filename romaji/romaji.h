// SPDX-License-Identifier: MIT
// Romanization: loads the romaji table and rewrites the kana of the results as romaji.
#ifndef GLOSSETS_ROMAJI_H
#define GLOSSETS_ROMAJI_H

#include "../platform/win32.h"

// RomajiText's size: as large as the ResultsText it rewrites, so that text without kana always fits.
constexpr int RomajiTextSize = 40000;

// The romaji table's file: when it cannot be opened, LoadRomajiTable writes "Unable to open: " and this name
// to standard output and ends the process with status 1.
extern const char RomajiFileName[];

extern unsigned char* RomajiText;
extern HWND RomajiPane;
// Where the RomajiPane stands in its parent: over the lower part of the results.
constexpr int RomajiPaneX = 10;
constexpr int RomajiPaneY = 230;
constexpr int RomajiPaneWidth = 630;
constexpr int RomajiPaneHeight = 190;

// window owns the boxes that tell of a block that cannot be obtained, and of a table that holds no record
// ("kanarom.cnv holds no romaji records").
void LoadRomajiTable(HWND window);
// The records that a table's bytes hold as LoadRomajiTable reads them (their first bytes, as many as it reads),
// and in *strayLine the number of the first line that is no record, comment, section start or blank line, or a
// zero byte's line, 0 when there is none; for the data builder's check of the table it carries.
int CountRomajiRecords(const unsigned char* bytes, int size, int* strayLine);
// Rewrites resultsText (the ResultsPane's text, or null when there is none) into RomajiText and shows it.
void RomanizeResults(HWND parent, const unsigned char* resultsText);
// The reader view's romanization of the copied text, Unicode in and out: each run of kana (hiragana, katakana and
// the prolonged-sound mark) through the table as RomanizeResults takes a run, every other character kept as it
// is, into RomajiUnits (NUL-terminated), shown in the RomajiPane. A text past RomajiUnicodeLimit units is cut there.
constexpr int RomajiUnicodeLimit = 1 << 20;
extern WCHAR* RomajiUnits;
void RomanizeUnicodeText(HWND parent, LPCWSTR text, int length);
// Clearing: one call per block, in the clearing order (RomajiUnits goes with RomajiText).
void ReleaseRomajiFileBuffer();
void ReleaseRomajiText();
void ReleaseRomajiTable();

#endif
