// SPDX-License-Identifier: MIT
// Page cache and dictionary files: opening, the two readers, page loading and the clearing calls.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "../platform/blocks.h"
#include "../platform/check.h"
#include "../platform/files.h"
#include "inside.h"
#include "memo.h"

namespace {

// The frames in the order of their latest reads, so that a page load finds the frame to take without a scan
// of the stamps: the free frames as bits (lowest first), the used ones as a list from the read longest ago to
// the latest. It picks what a scan of LastUse would: the lowest free frame, else the smallest stamp, since
// every stamp is a new UseCounter value. A frame is in the list from its first read until it is freed, and a
// bit is set exactly for a frame whose LastUse is -1 and whose block is there.
struct FrameOrder {
  uint64_t Free = 0;
  bool Listed[FrameCount] = {};
  int Older[FrameCount] = {};
  int Newer[FrameCount] = {};
  int Oldest = -1;
  int Newest = -1;
};
FrameOrder Order;
static_assert(FrameCount <= 64, "the free frames are the bits of one word");

void Unlink(int f) {
  if (Order.Older[f] != -1) Order.Newer[Order.Older[f]] = Order.Newer[f];
  else Order.Oldest = Order.Newer[f];
  if (Order.Newer[f] != -1) Order.Older[Order.Newer[f]] = Order.Older[f];
  else Order.Newest = Order.Older[f];
}

// The frame's latest read: its stamp, and its place at the new end of the list.
void Stamp(int f) {
  if (Order.Listed[f]) {
    if (f == Order.Newest) {
      PageCache.LastUse[f] = UseCounter++;
      return;
    }
    Unlink(f);
  } else {
    Order.Free &= ~(uint64_t{1} << f);
  }
  Order.Listed[f] = true;
  Order.Older[f] = Order.Newest;
  Order.Newer[f] = -1;
  if (Order.Newest != -1) Order.Newer[Order.Newest] = f;
  else Order.Oldest = f;
  Order.Newest = f;
  PageCache.LastUse[f] = UseCounter++;
}

// Frees a frame: no owner, no stamp, and free to take while its block is there.
void FreeFrame(int f) {
  if (Order.Listed[f]) Unlink(f);
  Order.Listed[f] = false;
  PageCache.LastUse[f] = -1;
  PageCache.Owner[f] = nullptr;
  if (PageCache.Frames[f] != nullptr) Order.Free |= uint64_t{1} << f;
  else Order.Free &= ~(uint64_t{1} << f);
}

// The lowest free frame, else the one read longest ago; -1 when no block is there.
int FrameToTake() {
  if (Order.Free != 0) return __builtin_ctzll(Order.Free);
  return Order.Oldest;
}

void CloseSlotFiles(DictSlotRecord& slot) {
  ForgetSearches();
  if (slot.TextFile != HFILE_ERROR) _lclose(slot.TextFile);
  if (slot.IndexFile != HFILE_ERROR) _lclose(slot.IndexFile);
  slot.TextFile = HFILE_ERROR;
  slot.IndexFile = HFILE_ERROR;
  slot.TextLength = 0;
  slot.IndexLength = 0;
  slot.HighestEntry = -1;
}

// Frees every frame that maps a page of this table, so that no owner points into released memory.
void ForgetFramesOf(const int32_t* table, uint32_t count) {
  if (table == nullptr) return;
  for (int f = 0; f < FrameCount; f++) {
    if (PageCache.Owner[f] >= table && PageCache.Owner[f] < table + count) FreeFrame(f);
  }
}

void ReleaseSlotTables(DictSlotRecord& slot) {
  ForgetSearches();
  ForgetFramesOf(slot.TextPages, slot.TextPageCount);
  ForgetFramesOf(slot.IndexPages, slot.IndexPageCount);
  ReleaseBlock(&slot.TextPagesBlock);
  ReleaseBlock(&slot.IndexPagesBlock);
  slot.TextPages = nullptr;
  slot.IndexPages = nullptr;
  slot.TextPageCount = 0;
  slot.IndexPageCount = 0;
}

// The file's size by the file-status call; a file that did not open counts as empty.
int64_t FileSize(HWND window, const char* name, HFILE file) {
  struct stat status;
  if (stat(name, &status) != 0) {
    MessageBoxA(window, "Stat() error", " ", MB_OK);
    return 0;
  }
  if (file == HFILE_ERROR) return 0;
  return status.st_size < LargestPosition ? status.st_size : LargestPosition;
}

int32_t* ObtainPageTable(uint32_t slots, HGLOBAL* block) {
  auto* table = static_cast<int32_t*>(ObtainBlock(GMEM_MOVEABLE | GMEM_DISCARDABLE, size_t{slots} * 4, block));
  if (table != nullptr) {
    for (uint32_t i = 0; i < slots; i++) table[i] = -1;
  }
  return table;
}

// Whether a page-table slot maps a page of a dictionary text (else of an index), and the size in bytes that
// the opening found for that file.
bool IsTextPageSlot(const int32_t* slot, int64_t* size) {
  for (const auto& d : DictSlot) {
    if (d.TextPages != nullptr && slot >= d.TextPages && slot < d.TextPages + d.TextPageCount) {
      *size = d.TextLength > 0 ? int64_t{d.TextLength} - 1 : 0;
      return true;
    }
    if (d.IndexPages != nullptr && slot >= d.IndexPages && slot < d.IndexPages + d.IndexPageCount) {
      *size = d.IndexLength;
      return false;
    }
  }
  // Pages are loaded only for the slots of the tables that the opening obtained.
  GLOSSETS_CHECK(false);
  *size = 0;
  return false;
}

// The frame that a reader of this slot may use, loading its page first; -1 when no frame can hold it.
int FrameFor(int32_t* slot, HFILE file, int32_t page) {
  if (*slot == -1) LoadPage(slot, file, page);
  return *slot;
}

// The slot of the dictionary that the readers read, or null when CurrentDict names none.
DictSlotRecord* CurrentSlot() {
  GLOSSETS_CHECK(CurrentDict >= 0 && CurrentDict < MaxDictionaries);
  return CurrentDict >= 0 && CurrentDict < MaxDictionaries ? &DictSlot[CurrentDict] : nullptr;
}

// A page of a file, as the readers read it: stamped as the latest use of its frame; null when the page is
// beyond the page table or no frame can hold it (a read that still counts as a use).
const unsigned char* ReadPage(int32_t* pages, uint32_t pageCount, HFILE file, uint32_t page) {
  // The readers keep to the sizes that the opening found, whose pages the table covers; a table that could
  // not be obtained has no slots.
  GLOSSETS_CHECK(pageCount == 0 || page < pageCount);
  if (page >= pageCount) return nullptr;
  int f = FrameFor(&pages[page], file, static_cast<int32_t>(page));
  if (f < 0) {
    UseCounter++;
    return nullptr;
  }
  Stamp(f);
  return PageCache.Pages[f];
}

// A data file that opens but cannot be what the builder wrote: a box naming it, as for one that does not open.
void ShowDamaged(HWND window, const char* name) {
  char text[160];
  snprintf(text, sizeof text, "%s: empty or damaged; build the data again", name);
  MessageBoxA(window, text, "edict", MB_OK);
}

// Whether every entry of the index points into a text of textSize bytes and word 0 holds no stamp or the one
// of this index. Read apart from the page cache, a block at a time, so that neither the cache's pages and use
// counts nor the process's memory change.
bool IndexFitsText(const char* indexName, int64_t entries, int64_t textSize) {
  FILE* file = fopen(indexName, "rb");
  if (file == nullptr) return false;
  constexpr size_t BlockWords = 16384;
  static unsigned char block[BlockWords * 4];
  int64_t word = 0;
  bool fits = true;
  while (fits && word <= entries) {
    size_t wanted = static_cast<size_t>(std::min<int64_t>(BlockWords, entries + 1 - word));
    if (fread(block, 4, wanted, file) != wanted) {
      fits = false;
      break;
    }
    for (size_t i = 0; i < wanted; i++, word++) {
      int32_t value = IndexWord(block + 4 * i);
      if (word == 0) {
        fits = value == 0 || static_cast<uint32_t>(value) == IndexStamp(entries, textSize);
      } else if (value < 1 || value > textSize) {
        fits = false;
      }
      if (!fits) break;
    }
  }
  fclose(file);
  return fits;
}

// Whether a byte may stand in a dictionary line's text: printable ASCII, a tab or a CR, a byte of a two-byte
// EUC character (0xA1 to 0xFE) or the lead of a three-byte one (0x8F).
bool IsTextByte(unsigned char byte) {
  return (byte >= 0x20 && byte < 0x7F) || byte == '\t' || byte == '\r' || byte == 0x8F || (byte >= 0xA1 && byte != 0xFF);
}

// Whether the text's first line with anything on it (within its first page, read apart from the page cache)
// is text: a file of 0xFF bytes, of zeros or of noise in the dictionary's place holds no line of its shape.
bool BeginsWithALine(const char* textName, int64_t textSize) {
  FILE* file = fopen(textName, "rb");
  if (file == nullptr) return true;  // told by the opening's own boxes
  static unsigned char page[PageSize];
  size_t got = fread(page, 1, static_cast<size_t>(std::min<int64_t>(PageSize, textSize)), file);
  fclose(file);
  size_t at = 0;
  while (at < got && page[at] == '\n') at++;
  if (at == got) return false;
  size_t end = at;
  while (end < got && page[end] != '\n') {
    if (!IsTextByte(page[end])) return false;
    // A two-byte character whose second byte is no character's byte, or missing at the end of the file.
    if (page[end] >= 0xA1) {
      if (end + 1 == got) return static_cast<int64_t>(got) < textSize;
      if (page[end + 1] < 0xA1 || page[end + 1] == 0xFF) return false;
      end++;
    }
    end++;
  }
  return true;
}

// The cheap checks on opening: a text that is not empty and begins with a line of text, an index with entries,
// each inside the text, of the count and for the text size that its word 0 records.
void CheckDictionary(HWND window, const DictSlotRecord& slot) {
  int64_t textSize = int64_t{slot.TextLength} - 1;
  if (slot.TextFile != HFILE_ERROR && (textSize <= 0 || !BeginsWithALine(slot.TextName, textSize))) {
    ShowDamaged(window, slot.TextName);
    return;
  }
  if (slot.IndexFile == HFILE_ERROR) return;
  if (slot.HighestEntry < 1 || (slot.TextFile != HFILE_ERROR && !IndexFitsText(slot.IndexName, slot.HighestEntry, textSize)))
    ShowDamaged(window, slot.IndexName);
}

}  // namespace

int CurrentDict = 0;
int64_t UseCounter = 1;
int64_t PagesRead = 0;
PageCacheRecord PageCache = {};
DictSlotRecord DictSlot[MaxDictionaries];

void OpenDictionaries(HWND window) {
  // An earlier opening that was not cleared gives back its files, blocks and tables first.
  CloseDictionaryFiles();
  for (int b = 0; b < CacheBlockCount; b++) ReleaseCacheBlock(b);
  ReleasePageTables();

  Order = FrameOrder{};
  for (int b = 0; b < CacheBlockCount; b++) {
    auto* base = static_cast<unsigned char*>(ObtainBlock(GMEM_MOVEABLE, CacheBlockSize, &PageCache.Blocks[b]));
    for (int i = 0; i < FramesPerBlock; i++) {
      int f = b * FramesPerBlock + i;
      PageCache.Frames[f] = base != nullptr ? base + i * PageSize : nullptr;
      PageCache.Pages[f] = PageCache.Frames[f];
      PageCache.LastUse[f] = -1;
      PageCache.Owner[f] = nullptr;
      if (base != nullptr) Order.Free |= uint64_t{1} << f;
    }
    if (b == 0 && base == nullptr) MessageBoxA(window, "malloc failed for virtual buffers!", " ", MB_OK);
  }
  for (int d = 0; d <= HighestDictionary; d++) OpenDictionary(window, d);
}

void OpenDictionary(HWND window, int dict) {
  GLOSSETS_CHECK(dict >= 0 && dict < MaxDictionaries);
  if (dict < 0 || dict >= MaxDictionaries) return;
  DictSlotRecord& slot = DictSlot[dict];
  CloseSlotFiles(slot);
  ReleaseSlotTables(slot);

  snprintf(slot.TextName, sizeof slot.TextName, "%s", "cdicteuc");
  snprintf(slot.IndexName, sizeof slot.IndexName, "%s", "cdicteuc.xjdx");

  slot.TextFile = _lopen(slot.TextName, OF_READ);
  if (slot.TextFile == HFILE_ERROR) MessageBoxA(window, "Cannot open dictionary file:", "edict", MB_OK);
  slot.TextLength = static_cast<uint32_t>(FileSize(window, slot.TextName, slot.TextFile) + 1);
  slot.TextPageCount = slot.TextLength / PageSize + 1;
  slot.TextPages = ObtainPageTable(slot.TextPageCount, &slot.TextPagesBlock);
  if (slot.TextPages == nullptr) {
    slot.TextPageCount = 0;
    MessageBoxA(window, "malloc() for dictionary page-table failed", "edict", MB_OK);
  }

  slot.IndexFile = _lopen(slot.IndexName, OF_READ);
  if (slot.IndexFile == HFILE_ERROR) MessageBoxA(window, "Cannot open dictionary index file:", "edict", MB_OK);
  slot.IndexLength = static_cast<uint32_t>(FileSize(window, slot.IndexName, slot.IndexFile));
  slot.HighestEntry = static_cast<int32_t>(slot.IndexLength / 4) - 1;
  slot.IndexPageCount = slot.IndexLength / PageSize + 1;
  slot.IndexPages = ObtainPageTable(slot.IndexPageCount, &slot.IndexPagesBlock);
  if (slot.IndexPages == nullptr) {
    slot.IndexPageCount = 0;
    MessageBoxA(window, "malloc() for index page-table failed", "edict", MB_OK);
  }
  CheckDictionary(window, slot);
}

unsigned char DictByteAt(int32_t position) {
  DictSlotRecord* slot = CurrentSlot();
  if (slot == nullptr || position < 1 || static_cast<uint32_t>(position) >= slot->TextLength) return '\n';
  uint32_t page = static_cast<uint32_t>(position - 1) / PageSize;
  uint32_t offset = static_cast<uint32_t>(position - 1) % PageSize;
  const unsigned char* frame = ReadPage(slot->TextPages, slot->TextPageCount, slot->TextFile, page);
  return frame != nullptr ? frame[offset] : '\n';
}

unsigned char WideDictByteAt(int64_t position) {
  if (position < 1 || position > LargestPosition) return '\n';
  return DictByteAt(static_cast<int32_t>(position));
}

// The last LF of a range, or null; memrchr is a GNU call, which not every C library has.
static const unsigned char* LastLineFeed(const unsigned char* bytes, size_t count) {
  for (size_t i = count; i > 0; i--)
    if (bytes[i - 1] == '\n') return bytes + i - 1;
  return nullptr;
}

// Scans back for the LF before a position one page at a time, each page read (and stamped) once; no further
// back than LineStartReach bytes, so that a text without line feeds (a file of NUL bytes) is not read whole.
int64_t LineStartOf(int64_t position) {
  int64_t lowest = position - LineStartReach;
  int64_t q = position;
  for (;;) {
    if (q < lowest) return NoLineStart;
    DictSlotRecord* slot = CurrentSlot();
    if (slot == nullptr || q < 1 || q >= slot->TextLength) return q + 1;
    uint32_t page = static_cast<uint32_t>(q - 1) / PageSize;
    const unsigned char* frame = ReadPage(slot->TextPages, slot->TextPageCount, slot->TextFile, page);
    if (frame == nullptr) return q + 1;
    int64_t pageStart = int64_t{page} * PageSize + 1;
    int64_t from = std::max(pageStart, lowest);
    const unsigned char* lineFeed = LastLineFeed(frame + (from - pageStart), static_cast<size_t>(q - from + 1));
    if (lineFeed != nullptr) return pageStart + (lineFeed - frame) + 1;
    q = from - 1;
  }
}

namespace {
// The frame of the latest text run.
int RunFrame = -1;
}  // namespace

int TextRunAt(int64_t position, int count, const unsigned char** bytes) {
  DictSlotRecord* slot = CurrentSlot();
  if (slot == nullptr || count <= 0 || position < 1 || position >= slot->TextLength) return 0;
  uint32_t page = static_cast<uint32_t>(position - 1) / PageSize;
  uint32_t offset = static_cast<uint32_t>(position - 1) % PageSize;
  GLOSSETS_CHECK(slot->TextPageCount == 0 || page < slot->TextPageCount);
  if (page >= slot->TextPageCount) return 0;
  int f = FrameFor(&slot->TextPages[page], slot->TextFile, static_cast<int32_t>(page));
  if (f < 0) return 0;
  RunFrame = f;
  *bytes = PageCache.Pages[f] + offset;
  int64_t n = std::min<int64_t>({count, PageSize - int64_t{offset}, int64_t{slot->TextLength} - position});
  return static_cast<int>(n);
}

void CountTextReads(int reads) {
  // Only reads of a run that TextRunAt gave are counted.
  GLOSSETS_CHECK(reads > 0 && RunFrame >= 0);
  if (reads <= 0 || RunFrame < 0) return;
  // Reads of one frame in a row leave it the newest, stamped by the last of them.
  UseCounter += reads - 1;
  Stamp(RunFrame);
}

int32_t IndexEntryAt(int32_t entry) {
  DictSlotRecord* slot = CurrentSlot();
  // Entries outside the file read as 0, a position outside every text.
  if (slot == nullptr || entry < 0 || entry > slot->HighestEntry) return 0;
  uint32_t byteOffset = static_cast<uint32_t>(entry) * 4;
  uint32_t page = byteOffset / PageSize;
  uint32_t word = (byteOffset % PageSize) / 4;
  const unsigned char* frame = ReadPage(slot->IndexPages, slot->IndexPageCount, slot->IndexFile, page);
  return frame != nullptr ? IndexWord(frame + word * 4) : 0;
}

void LoadPage(int32_t* slot, HFILE file, int32_t page) {
  // A resident page is read where it is; loading it again would leave its first frame owned by a stale slot.
  GLOSSETS_CHECK(*slot == -1 && page >= 0);
  // The lowest free frame, else the one read longest ago; frames whose block is missing are never used.
  int chosen = FrameToTake();
  if (chosen == -1) return;
  if (PageCache.LastUse[chosen] >= 0 && PageCache.Owner[chosen] != nullptr) *PageCache.Owner[chosen] = -1;
  PageCache.Owner[chosen] = slot;
  *slot = chosen;
  // A page in the file's mapping is read where it lies, the last one too: the readers never reach past the size
  // that the opening found, so only the bytes up to there need to be in the mapping. Any other is copied into
  // the frame.
  int64_t size = 0;
  bool text = IsTextPageSlot(slot, &size);
  int64_t offset = int64_t{PageSize} * page;
  int64_t inFile = size > offset ? std::min<int64_t>(PageSize, size - offset) : PageSize;
  const unsigned char* mapped = MappedRange(file, offset, static_cast<size_t>(inFile));
  if (mapped != nullptr) {
    PageCache.Pages[chosen] = mapped;
  } else {
    unsigned char* frame = PageCache.Frames[chosen];
    PageCache.Pages[chosen] = frame;
    UINT got = 0;
    if (_llseek(file, static_cast<LONG>(int64_t{PageSize} * page), FILE_BEGIN) != HFILE_ERROR) {
      got = _lread(file, frame, PageSize);
      if (got > PageSize) got = 0;  // HFILE_ERROR: nothing read
    }
    // What the read did not fill (the file's end, a file that shrank while open, a read error) must not keep the
    // bytes of the frame's earlier page: text reads as line ends, index words as 0.
    memset(frame + got, text ? '\n' : 0, PageSize - got);
  }
  PagesRead++;
}

void CloseDictionaryFiles() { CloseSlotFiles(DictSlot[0]); }

void ReleaseCacheBlock(int block) {
  GLOSSETS_CHECK(block >= 0 && block < CacheBlockCount);
  if (block < 0 || block >= CacheBlockCount) return;
  // Searches made while the block's frames were there may read differently without them.
  ForgetSearches();
  ReleaseBlock(&PageCache.Blocks[block]);
  for (int i = 0; i < FramesPerBlock; i++) {
    int f = block * FramesPerBlock + i;
    if (PageCache.Owner[f] != nullptr) *PageCache.Owner[f] = -1;
    PageCache.Frames[f] = nullptr;
    PageCache.Pages[f] = nullptr;
    FreeFrame(f);
  }
}

void ReleasePageTables() {
  for (auto& slot : DictSlot) ReleaseSlotTables(slot);
}
