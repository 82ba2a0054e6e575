// Dictionary lookup engine: page cache over the dictionary files, index search, longest and all-matches lookups.
#ifndef GLOSSETS_ENGINE_H
#define GLOSSETS_ENGINE_H

#include <cstdint>

#include "../platform/win32.h"

constexpr int PageSize = 12288;
constexpr int FrameCount = 48;
constexpr int CacheBlockCount = 12;
constexpr int CacheBlockSize = 49152;
constexpr int FramesPerBlock = 4;
constexpr int MaxDictionaries = 10;
constexpr int HighestDictionary = 0;
constexpr int SearchKeySize = 40;
constexpr int MatchLineSize = 200;
constexpr int SingleTextSize = 2000;
constexpr int SingleTextLimit = 490;
constexpr int MaxKeyCharacters = 20;
// The key the annotation gives each word: a prefix this long may be the start of a longer idiom, and keeps its line.
constexpr int WordKeyBytes = 20;
constexpr int StopLength = 7;
constexpr int MaxProbes = 40;
constexpr int FoundStatus = 3;
constexpr int NotFoundStatus = 4;

struct PageCacheRecord {
  HGLOBAL Blocks[CacheBlockCount];        // the 12 blocks of 4 frames each; null when not obtained
  unsigned char* Frames[FrameCount];      // frame addresses; null when their block is missing
  const unsigned char* Pages[FrameCount]; // where each frame's page is read: the frame, or the page in the file's mapping
  int64_t LastUse[FrameCount];            // -1 = free, else the UseCounter value of the latest read
  int32_t* Owner[FrameCount];             // the page-table slot that maps to the frame; null when free
};

struct DictSlotRecord {
  char TextName[100];
  char IndexName[100];
  HFILE TextFile;
  HFILE IndexFile;
  uint32_t TextLength;   // text size + 1; 0 while closed; a file that failed to open or to give its size counts as empty
  uint32_t IndexLength;  // index size in bytes
  int32_t HighestEntry;  // IndexLength / 4 - 1; -1 while closed
  HGLOBAL TextPagesBlock;
  HGLOBAL IndexPagesBlock;
  int32_t* TextPages;    // one slot per page: -1 = not resident, else the frame; null when not obtained
  int32_t* IndexPages;
  uint32_t TextPageCount;
  uint32_t IndexPageCount;
};

extern unsigned char SearchKey[SearchKeySize];
extern unsigned char MatchLine[MatchLineSize];
extern int MatchStatus;
extern int CurrentDict;
extern int32_t CurrentEntry;
extern int64_t UseCounter;
// Pages read from the files since program start (a measure for benchmarks and tests).
extern int64_t PagesRead;
// Whether mode-1 searches are answered from the memo of recent searches when they repeat one (on by default;
// the answers are the same, only the pages read differ); the mode-1 searches asked for, and those it answered.
extern bool SearchMemoOn;
extern int64_t PrefixSearches;
extern int64_t MemoHits;
extern PageCacheRecord PageCache;
extern DictSlotRecord DictSlot[MaxDictionaries];
// The all-matches lookup writes here; the shell obtains the block and points this at it.
extern unsigned char* SingleText;

void OpenDictionaries(HWND window);
void OpenDictionary(HWND window, int dict);
unsigned char DictByteAt(int32_t position);
int32_t IndexEntryAt(int32_t entry);
// DictByteAt for positions worked out in 64 bits: LF outside the text, also beyond the 32-bit range.
unsigned char WideDictByteAt(int64_t position);
// A line start further back than this from a position counts as none: no real dictionary line comes near
// it (MatchLine keeps 198 bytes of one), and a text of NUL bytes is then not scanned gigabytes back.
constexpr int64_t LineStartReach = 65536;
constexpr int64_t NoLineStart = -1;
// The first position of the line that holds a position; a position that reads LF starts the next line there.
// NoLineStart when no LF stands within LineStartReach bytes before it: the position is in no line, and a
// search step that meets it reports not found, which ends a lookup's walk over its run.
int64_t LineStartOf(int64_t position);
void LoadPage(int32_t* slot, HFILE file, int32_t page);
// Bytes of the EUC character that a byte begins: 1 below 0x80, 3 for 0x8F, else 2.
int CharWidth(unsigned char lead);
// Folds one byte at key offset i: 0xA5 as 0xA4 at even offsets, ASCII upper case as lower case.
unsigned char FoldByte(unsigned char byte, int offset);
int CompareKeyAt(int keyLength, const unsigned char* key);
// Mode 1 finds the first entry whose text begins with the key, mode 2 tests one entry; line holds MatchLineSize
// bytes, and a longer line is cut at a character boundary before its LF and NUL.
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
