// Romanization's inside: the table's layout and the buffers that the table loader and the rewriting share.
#ifndef GLOSSETS_ROMAJI_INSIDE_H
#define GLOSSETS_ROMAJI_INSIDE_H

#include "romaji.h"

constexpr int RomajiFileBufferSize = 5000;
// The bytes of "kanarom.cnv" that are read: every line the loader needs ends within them.
constexpr int RomajiFileRead = 4592;
constexpr int RomajiRecords = 500;
// Katakana records start here; hiragana take the records below.
constexpr int KatakanaArea = 250;
constexpr int RomajiFieldSize = 7;
constexpr int RomajiLineSize = 80;
constexpr int FirstEntryLimit = 300;
constexpr int KatakanaEntryLimit = 220;
constexpr int PendingKanaSize = 256;
constexpr int RunRomajiSize = 256;

struct RomajiRecord {
  unsigned char Romaji[RomajiFieldSize];
  unsigned char Kana[RomajiFieldSize];
};

extern unsigned char* RomajiFileBuffer;
extern RomajiRecord* RomajiTable;
extern unsigned char PendingKana[PendingKanaSize];
extern HGLOBAL RomajiFileBufferBlock;
extern HGLOBAL RomajiTableBlock;
extern HGLOBAL RomajiTextBlock;

// Converts one ISO-2022-JP line to EUC; out holds RomajiLineSize bytes, so at most 79 bytes of text are kept.
void JisToEuc(unsigned char* out, const unsigned char* in);
// Romanizes the run of kana in PendingKana onto RomajiText and empties it.
void FlushKana();
// Appends a byte to NUL-terminated text; a NUL byte adds nothing.
void AppendChar(unsigned char* text, unsigned char byte);

#endif
