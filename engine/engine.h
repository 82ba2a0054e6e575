// SPDX-License-Identifier: MIT
// Dictionary lookup engine: page cache over the dictionary files, index search, longest and all-matches lookups.
#ifndef GLOSSETS_ENGINE_H
#define GLOSSETS_ENGINE_H

#include <cstdint>

#include "../platform/win32.h"

// Positions and file offsets are signed 32-bit, so a dictionary file is read no further than this.
constexpr int64_t LargestPosition = 0x7FFFFFFF;

// The key that the lookups read (NUL-terminated), and the line that a search or a lookup leaves.
constexpr int SearchKeySize = 40;
extern unsigned char SearchKey[SearchKeySize];
constexpr int MatchLineSize = 200;
extern unsigned char MatchLine[MatchLineSize];
// The offset in the dictionary file where the line in MatchLine starts, after a search or lookup that found one, so that
// a front can find what it keeps for that line.
int64_t MatchLineStart();
// The key the annotation gives each word: a prefix this long may be the start of a longer idiom, and keeps its line.
constexpr int WordKeyBytes = 20;

// The two ways of SearchIndex, and what it reports.
constexpr int FindFirstMode = 1;  // the first entry whose text begins with the key
constexpr int TestEntryMode = 2;  // whether one given entry's text begins with the key
constexpr int FoundStatus = 3;
constexpr int NotFoundStatus = 4;
extern int MatchStatus;
// The entry that the latest search step stands on.
extern int32_t CurrentEntry;

// The all-matches lookup writes here; the shell obtains the block of SingleTextSize bytes and points this at
// it. A line whose copy passes SingleTextLimit bytes ends the text.
constexpr int SingleTextSize = 2000;
constexpr int SingleTextLimit = 490;
extern unsigned char* SingleText;

// The cache's blocks, each released by its own clearing call.
constexpr int CacheBlockCount = 12;
// The slots of the dictionary files; only dictionary 0 is ever opened.
constexpr int MaxDictionaries = 10;
struct DictSlotRecord {
  char TextName[100] = "";
  char IndexName[100] = "";
  HFILE TextFile = HFILE_ERROR;
  HFILE IndexFile = HFILE_ERROR;
  uint32_t TextLength = 0;   // text size + 1; 0 while closed; a file that failed to open or to give its size counts as empty
  uint32_t IndexLength = 0;  // index size in bytes
  int32_t HighestEntry = -1;  // IndexLength / 4 - 1; -1 while closed
  HGLOBAL TextPagesBlock = nullptr;
  HGLOBAL IndexPagesBlock = nullptr;
  int32_t* TextPages = nullptr;  // one slot per page: -1 = not resident, else the frame; null when not obtained
  int32_t* IndexPages = nullptr;
  uint32_t TextPageCount = 0;
  uint32_t IndexPageCount = 0;
};
extern DictSlotRecord DictSlot[MaxDictionaries];

void OpenDictionaries(HWND window);
// Bytes of the EUC character that a byte begins: 1 below 0x80, 3 for 0x8F, else 2.
int CharWidth(unsigned char lead);
// FindFirstMode or TestEntryMode; line holds MatchLineSize bytes, and a longer line is cut at a character
// boundary before its LF and NUL.
void SearchIndex(int mode, int dict, int entry, int keyLength, const unsigned char* key, int* status,
                 int32_t* entryNumber, int* lineOffset, int* lineLength, unsigned char* line);
// Leaves in MatchLine the line of the longest word at the start of SearchKey, or "  NOMATCH  ".
void LookupLongest();
// Appends to SingleText every line that the key's prefixes reach, up to one that begins with the key;
// with SingleText null it collects nothing.
void LookupAll();
// Clearing: close text then index file of dictionary 0; release one cache block (0 to 11); release the page tables.
void CloseDictionaryFiles();
void ReleaseCacheBlock(int block);
void ReleasePageTables();

#endif
