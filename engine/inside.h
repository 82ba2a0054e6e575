// SPDX-License-Identifier: MIT
// Engine's inside: the page cache and the readers over it that the search and the lookups share.
#ifndef GLOSSETS_ENGINE_INSIDE_H
#define GLOSSETS_ENGINE_INSIDE_H

#include "counters.h"
#include "engine.h"

// A page is read into a frame of PageSize bytes; the frames come FramesPerBlock to a cache block.
constexpr int PageSize = 12288;
constexpr int FramesPerBlock = 4;
constexpr int CacheBlockSize = FramesPerBlock * PageSize;
constexpr int FrameCount = CacheBlockCount * FramesPerBlock;
struct PageCacheRecord {
  HGLOBAL Blocks[CacheBlockCount];        // the 12 blocks of 4 frames each; null when not obtained
  unsigned char* Frames[FrameCount];      // frame addresses; null when their block is missing
  const unsigned char* Pages[FrameCount]; // where each frame's page is read: the frame, or the page in the file's mapping
  int64_t LastUse[FrameCount];            // -1 = free, else the UseCounter value of the latest read
  int32_t* Owner[FrameCount];             // the page-table slot that maps to the frame; null when free
};
extern PageCacheRecord PageCache;
// Counts the reads, so that the frame read longest ago is the one to give up.
extern int64_t UseCounter;
// The dictionaries opened, 0 to HighestDictionary, and the one that the readers read.
constexpr int HighestDictionary = 0;
extern int CurrentDict;

// A lookup searches the prefixes of its key, one to MaxKeyCharacters characters long.
constexpr int MaxKeyCharacters = 20;
// The all-matches walk stops at a line that begins with the key's first StopLength bytes at most: three
// two-byte characters and the lead byte of a fourth.
constexpr int StopLength = 7;
// A mode-1 search gives up after this many probes: more than any sorted index of 32-bit positions needs, so
// only a broken index meets it.
constexpr int MaxProbes = 40;

// The text position where the line that the latest successful search step copied starts (the memo keeps it
// with the line), so that the line's place is known without reading the index again.
extern int64_t FoundLineStart;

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
// The bytes of the text from a position to the end of its page (or of the text), at most `count`, where the
// readers read them: the page is loaded if it is not resident, as its first read would, but nothing is
// stamped. 0 when the position reads as LF without a page (outside the text) or no frame can hold the page;
// DictByteAt then gives the byte. The caller reads at least one of the bytes and counts its reads with
// CountTextReads before any other read, so the bookkeeping is that of as many DictByteAt reads.
int TextRunAt(int64_t position, int count, const unsigned char** bytes);
// Stamps the frame of the latest run `reads` times (its stamp and UseCounter as after that many reads).
void CountTextReads(int reads);

// Text bytes read in order from a position, a page's run at a time, with the bookkeeping of a DictByteAt
// read for each byte. Settle (or the end of its life) counts the reads made; it must come before any other
// read of the cache.
class TextStream {
 public:
  explicit TextStream(int64_t position) : position_(position) {}
  ~TextStream() { Settle(); }
  TextStream(const TextStream&) = delete;
  TextStream& operator=(const TextStream&) = delete;
  unsigned char Next() {
    if (left_ == 0 && !Refill()) return WideDictByteAt(position_++);
    left_--;
    position_++;
    return run_[used_++];
  }
  void Settle() {
    if (used_ > 0) CountTextReads(used_);
    used_ = 0;
    left_ = 0;
  }

 private:
  // A run from the position on; false when the next byte is one that DictByteAt must give.
  bool Refill() {
    Settle();
    left_ = TextRunAt(position_, RunBytes, &run_);
    return left_ > 0;
  }
  static constexpr int RunBytes = 1 << 16;
  int64_t position_;
  const unsigned char* run_ = nullptr;
  int left_ = 0;
  int used_ = 0;
};
// Folds one byte at key offset i: 0xA5 as 0xA4 at even offsets, ASCII upper case as lower case.
unsigned char FoldByte(unsigned char byte, int offset);
int CompareKeyAt(int keyLength, const unsigned char* key);

// An index word: a 32-bit position stored low byte first.
inline int32_t IndexWord(const unsigned char* w) {
  return static_cast<int32_t>(uint32_t{w[0]} | uint32_t{w[1]} << 8 | uint32_t{w[2]} << 16 | uint32_t{w[3]} << 24);
}

// Word 0 of an index, which no search reads, holds this stamp of the entry count and the text's size that the
// index builder wrote it for, so that an index cut short, or made for another text, is told on opening. A word 0
// of 0 records nothing (an index made by hand); a stamp is never 0.
inline uint32_t IndexStamp(int64_t entries, int64_t textSize) {
  // FNV-1a over the two numbers, 32 bits each, low byte first.
  uint32_t hash = 2166136261u;
  const uint64_t values[] = {static_cast<uint64_t>(entries), static_cast<uint64_t>(textSize)};
  for (uint64_t value : values) {
    for (int i = 0; i < 4; i++) hash = (hash ^ static_cast<uint8_t>(value >> (8 * i))) * 16777619u;
  }
  return hash != 0 ? hash : 1;
}

#endif
