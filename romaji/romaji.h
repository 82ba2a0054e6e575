// Romanization: loads the romaji table and rewrites the kana of the results as romaji.
#ifndef GLOSSETS_ROMAJI_H
#define GLOSSETS_ROMAJI_H

#include "../platform/win32.h"

constexpr int RomajiFileBufferSize = 5000;
constexpr int RomajiFileRead = 4592;
constexpr int RomajiRecords = 500;
constexpr int KatakanaArea = 250;
constexpr int RomajiFieldSize = 7;
constexpr int RomajiLineSize = 80;
constexpr int FirstEntryLimit = 300;
constexpr int KatakanaEntryLimit = 220;
constexpr int PendingKanaSize = 256;
constexpr int RunRomajiSize = 256;
constexpr int RomajiTextSize = 40000;

struct RomajiRecord {
  unsigned char Romaji[RomajiFieldSize];
  unsigned char Kana[RomajiFieldSize];
};

extern unsigned char* RomajiFileBuffer;
extern RomajiRecord* RomajiTable;
extern unsigned char* RomajiText;
extern unsigned char PendingKana[PendingKanaSize];
extern HGLOBAL RomajiFileBufferBlock;
extern HGLOBAL RomajiTableBlock;
extern HGLOBAL RomajiTextBlock;
extern HWND RomajiPane;

// window owns the boxes that tell of a block that cannot be obtained.
void LoadRomajiTable(HWND window);
// Converts one ISO-2022-JP line to EUC; out holds RomajiLineSize bytes, so at most 79 bytes of text are kept.
void JisToEuc(unsigned char* out, const unsigned char* in);
// Rewrites resultsText (the ResultsPane's text, or null when there is none) into RomajiText and shows it.
void RomanizeResults(HWND parent, const unsigned char* resultsText);
void FlushKana();
void AppendChar(unsigned char* text, unsigned char byte);
// Clearing: one call per block, in the clearing order.
void ReleaseRomajiFileBuffer();
void ReleaseRomajiText();
void ReleaseRomajiTable();

#endif
