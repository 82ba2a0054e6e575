// SPDX-License-Identifier: MIT
// Romanization's inside: the table's layout and the buffers that the table loader and the rewriting share.
#ifndef GLOSSETS_ROMAJI_INSIDE_H
#define GLOSSETS_ROMAJI_INSIDE_H

#include "romaji.h"

// The bytes of "kanarom.cnv" that are read, into a buffer whose rest stays zero: every line the loader needs
// ends within them.
constexpr int RomajiFileRead = 4592;
constexpr int RomajiFileBufferSize = 5000;
extern unsigned char* RomajiFileBuffer;
extern HGLOBAL RomajiFileBufferBlock;

// A field holds up to three kana or six romaji letters, and its NUL.
constexpr int RomajiFieldSize = 7;
struct RomajiRecord {
  unsigned char Romaji[RomajiFieldSize];
  unsigned char Kana[RomajiFieldSize];
};
// Hiragana records from 0, katakana records from KatakanaArea; the entries each section may store.
constexpr int RomajiRecords = 500;
constexpr int KatakanaArea = 250;
constexpr int FirstEntryLimit = 300;
constexpr int KatakanaEntryLimit = 220;
extern RomajiRecord* RomajiTable;
extern HGLOBAL RomajiTableBlock;

// A run of kana waiting to be romanized, and the romaji of the run, each with a NUL; a longer run goes in parts.
constexpr int PendingKanaSize = 256;
constexpr int RunRomajiSize = 256;
extern unsigned char PendingKana[PendingKanaSize];
extern HGLOBAL RomajiTextBlock;

// A table line is kept to 79 bytes and its NUL.
constexpr int RomajiLineSize = 80;
// Converts one ISO-2022-JP line to EUC; out holds RomajiLineSize bytes, so at most 79 bytes of text are kept.
void JisToEuc(unsigned char* out, const unsigned char* in);
// Romanizes the run of kana in PendingKana onto RomajiText and empties it.
void FlushKana();
// Appends a byte to NUL-terminated text; a NUL byte adds nothing.
void AppendChar(unsigned char* text, unsigned char byte);

#endif
