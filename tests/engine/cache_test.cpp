// SPDX-License-Identifier: MIT
// Page cache and dictionary files: positions, frames, eviction, page boundaries, failures and reopening.
#include <climits>

#include "engine/counters.h"
#include "fixture.h"

namespace {

using Cache = EngineTest;

// A text of the given number of pages whose bytes name their page: 'a' for page 0, 'b' for page 1, ...
std::string PagedText(int pages) {
  std::string text;
  for (int p = 0; p < pages; p++) text.append(PageSize, static_cast<char>('a' + p % 26));
  return text;
}

int32_t FirstPositionOfPage(int page) { return page * PageSize + 1; }

std::string RawIndex(const std::vector<int32_t>& words) {
  std::string bytes;
  for (int32_t w : words) {
    auto v = static_cast<uint32_t>(w);
    for (int i = 0; i < 4; i++) bytes.push_back(static_cast<char>(v >> (8 * i)));
  }
  return bytes;
}

struct BoxSeen {
  std::string Text;
  std::string Caption;
  bool operator==(const BoxSeen&) const = default;
};

std::vector<BoxSeen> BoxesShown() {
  std::vector<BoxSeen> seen;
  for (const auto& entry : headless::MessageBoxLog()) seen.push_back({entry.Text, entry.Caption});
  return seen;
}

TEST_F(Cache, PositionsOutsideTheTextReadAsLineFeed) {
  OpenText("ab\ncd");
  const struct {
    int32_t Position;
    char Byte;
  } cases[] = {{INT_MIN, '\n'}, {-1, '\n'}, {0, '\n'}, {1, 'a'}, {3, '\n'}, {5, 'd'}, {6, '\n'}, {7, '\n'}, {INT_MAX, '\n'}};
  for (const auto& c : cases) EXPECT_EQ(DictByteAt(c.Position), c.Byte) << "position " << c.Position;
}

TEST_F(Cache, NewPagesTakeTheLowestFreeFrame) {
  OpenText(PagedText(3));
  EXPECT_EQ(DictByteAt(FirstPositionOfPage(2)), 'c');
  EXPECT_EQ(DictByteAt(FirstPositionOfPage(0)), 'a');
  EXPECT_EQ(DictSlot[0].TextPages[2], 0);
  EXPECT_EQ(DictSlot[0].TextPages[0], 1);
  EXPECT_EQ(DictSlot[0].TextPages[1], -1);
  EXPECT_EQ(PageCache.Owner[0], &DictSlot[0].TextPages[2]);
  EXPECT_EQ(PageCache.LastUse[2], -1);
}

TEST_F(Cache, FullCacheEvictsTheFrameReadLongestAgo) {
  OpenText(PagedText(FrameCount + 2));
  for (int page = 0; page < FrameCount; page++) DictByteAt(FirstPositionOfPage(page));
  DictByteAt(FirstPositionOfPage(0) + 5);  // page 0 is read again, so page 1 is now the oldest
  int64_t loads = PagesRead;

  EXPECT_EQ(DictByteAt(FirstPositionOfPage(FrameCount)), 'a' + FrameCount % 26);
  EXPECT_EQ(PagesRead, loads + 1);
  EXPECT_EQ(DictSlot[0].TextPages[1], -1);
  EXPECT_EQ(DictSlot[0].TextPages[FrameCount], 1);
  EXPECT_EQ(PageCache.Owner[1], &DictSlot[0].TextPages[FrameCount]);

  // Page 1 comes back into the frame of page 2, the oldest now.
  EXPECT_EQ(DictByteAt(FirstPositionOfPage(1) + 7), 'b');
  EXPECT_EQ(DictSlot[0].TextPages[1], 2);
  EXPECT_EQ(DictSlot[0].TextPages[2], -1);
  EXPECT_EQ(DictSlot[0].TextPages[0], 0);
}

TEST_F(Cache, ShortReadsLeaveNoBytesOfAnEarlierPage) {
  WriteFile("cdicteuc", PagedText(FrameCount + 1));
  WriteFile("cdicteuc.xjdx", RawIndex(std::vector<int32_t>(2 * PageSize / 4, 1)));
  OpenDictionaries(nullptr);
  for (int page = 0; page < FrameCount; page++) DictByteAt(FirstPositionOfPage(page));  // every frame holds text
  // Both files shrink while open: the text to 5 bytes of its last page, the index to its first page.
  std::filesystem::resize_file("cdicteuc", int64_t{FrameCount} * PageSize + 5);
  std::filesystem::resize_file("cdicteuc.xjdx", PageSize);

  EXPECT_EQ(DictByteAt(FirstPositionOfPage(FrameCount) + 4), 'a' + FrameCount % 26);
  // Past the new end, text read through the file reads as line ends; a page that was whole when the file was
  // opened is read in place from its mapping and reads as 0 there. Never a byte of the frame's earlier page.
  for (int32_t at : {FirstPositionOfPage(FrameCount) + 5, FirstPositionOfPage(FrameCount) + PageSize - 1}) {
    unsigned char b = DictByteAt(at);
    EXPECT_TRUE(b == '\n' || b == 0) << at << ": " << int{b};
  }
  EXPECT_EQ(IndexEntryAt(PageSize / 4), 0);
  EXPECT_EQ(IndexEntryAt(2 * PageSize / 4 - 1), 0);
}

// The last page, only partly in the file, is read where it lies in the mapping like the others, not copied
// through a read of the file each time it comes back.
TEST_F(Cache, ThePartialLastPageIsReadInPlace) {
  OpenText(PagedText(1) + "tail");
  EXPECT_EQ(DictByteAt(PageSize + 4), 'l');
  EXPECT_EQ(DictByteAt(PageSize + 5), '\n');
  int f = DictSlot[0].TextPages[1];
  ASSERT_GE(f, 0);
  EXPECT_NE(PageCache.Pages[f], PageCache.Frames[f]);
  // The index, shorter than a page, likewise.
  ASSERT_GE(DictSlot[0].HighestEntry, 1);
  EXPECT_GE(IndexEntryAt(1), 1);
  f = DictSlot[0].IndexPages[0];
  ASSERT_GE(f, 0);
  EXPECT_NE(PageCache.Pages[f], PageCache.Frames[f]);
}

TEST_F(Cache, TextOfWholePagesEndsWithoutAnExtraPage) {
  std::string text = PagedText(2);
  text.back() = 'Z';
  OpenText(text);
  const int32_t size = 2 * PageSize;
  EXPECT_EQ(DictByteAt(size), 'Z');
  int64_t loads = PagesRead;
  EXPECT_EQ(DictByteAt(size + 1), '\n');
  EXPECT_EQ(PagesRead, loads);
  EXPECT_EQ(DictSlot[0].TextPageCount, 3u);
  EXPECT_EQ(DictSlot[0].TextPages[2], -1);
}

TEST_F(Cache, IndexPagesHold3072Entries) {
  std::vector<int32_t> words(3080);
  for (size_t k = 0; k < words.size(); k++) words[k] = static_cast<int32_t>(k * 1009);
  words[2] = -5;
  words[3] = 0x12345678;
  WriteFile("cdicteuc", "text");
  WriteFile("cdicteuc.xjdx", RawIndex(words));
  OpenDictionaries(nullptr);

  EXPECT_EQ(IndexEntryAt(2), -5);
  EXPECT_EQ(IndexEntryAt(3), 0x12345678);
  EXPECT_EQ(IndexEntryAt(3071), 3071 * 1009);
  EXPECT_NE(DictSlot[0].IndexPages[0], -1);
  EXPECT_EQ(DictSlot[0].IndexPages[1], -1);
  EXPECT_EQ(IndexEntryAt(3072), 3072 * 1009);
  EXPECT_NE(DictSlot[0].IndexPages[1], -1);
}

TEST_F(Cache, HighestEntryFollowsTheIndexSize) {
  WriteFile("cdicteuc", "abc\n");
  for (int size = 0; size <= 10; size++) {
    WriteFile("cdicteuc.xjdx", std::string(size, '\1'));
    OpenDictionaries(nullptr);
    int32_t expected = size / 4 - 1;
    EXPECT_EQ(DictSlot[0].HighestEntry, expected) << "size " << size;
    // An index below two words holds no entry to search.
    int status = 0, offset = 0, length = 0;
    int32_t entry = 0;
    SearchIndex(FindFirstMode, 0, 0, 0, SearchKey, &status, &entry, &offset, &length, MatchLine);
    EXPECT_EQ(status, expected >= 1 ? FoundStatus : NotFoundStatus) << "size " << size;
  }
}

TEST_F(Cache, EveryReadStampsOnceAndTheCounterOutlivesReopening) {
  OpenText(PagedText(2));
  int64_t before = UseCounter;
  DictByteAt(1);
  DictByteAt(2);
  IndexEntryAt(1);
  EXPECT_EQ(UseCounter, before + 3);
  EXPECT_EQ(PageCache.LastUse[0], before + 1);

  OpenDictionaries(nullptr);
  EXPECT_EQ(UseCounter, before + 3);
  for (int f = 0; f < FrameCount; f++) EXPECT_EQ(PageCache.LastUse[f], -1) << "frame " << f;
  EXPECT_EQ(DictSlot[0].TextPages[0], -1);
  DictByteAt(PageSize + 1);
  EXPECT_EQ(PageCache.LastUse[0], before + 3);
}

TEST_F(Cache, ReopeningGivesBackTheEarlierFilesAndBlocks) {
  OpenText(PagedText(2));
  size_t blocks = headless::LiveBlocks();
  HFILE text = DictSlot[0].TextFile;
  for (int run = 0; run < 3; run++) OpenDictionaries(nullptr);
  EXPECT_EQ(headless::LiveBlocks(), blocks);
  EXPECT_EQ(DictSlot[0].TextFile, text);  // the earlier descriptor was closed, so the number is free again
  ClearEngine();
  EXPECT_EQ(headless::LiveBlocks(), 0u);
}

TEST_F(Cache, OpeningFailuresShowTheirBoxesAndLeaveAnEmptyDictionary) {
  const std::string text = "word /gloss/\n";
  const struct {
    const char* Name;
    bool WithText;
    bool WithIndex;
    int FailingAllocation;  // 1 to 12: cache blocks, 13: text page table, 14: index page table
    std::vector<BoxSeen> Boxes;
    bool StillFinds;
  } cases[] = {
      {"no files", false, false, 0,
       {{"Cannot open dictionary file:", "edict"}, {"Stat() error", " "}, {"Cannot open dictionary index file:", "edict"}, {"Stat() error", " "}},
       false},
      {"no index", true, false, 0, {{"Cannot open dictionary index file:", "edict"}, {"Stat() error", " "}}, false},
      {"no text", false, true, 0, {{"Cannot open dictionary file:", "edict"}, {"Stat() error", " "}}, false},
      {"first cache block", true, true, 1, {{"malloc failed for virtual buffers!", " "}}, true},
      {"a later cache block", true, true, 5, {}, true},
      {"text page table", true, true, 13, {{"malloc() for dictionary page-table failed", "edict"}}, false},
      {"index page table", true, true, 14, {{"malloc() for index page-table failed", "edict"}}, false},
  };
  for (const auto& c : cases) {
    std::filesystem::remove("cdicteuc");
    std::filesystem::remove("cdicteuc.xjdx");
    WriteFile("built", text);
    std::string error;
    ASSERT_TRUE(BuildIndexFile("built", "built.xjdx", &error)) << error;
    if (c.WithText) std::filesystem::copy_file("built", "cdicteuc");
    if (c.WithIndex) std::filesystem::copy_file("built.xjdx", "cdicteuc.xjdx");
    headless::ClearMessageBoxLog();
    headless::FailAllocation(c.FailingAllocation);
    OpenDictionaries(nullptr);
    headless::FailAllocation(0);
    EXPECT_EQ(BoxesShown(), c.Boxes) << c.Name;

    SetKey("word");
    LookupLongest();
    EXPECT_EQ(Line(), c.StillFinds ? "word /gloss/\n" : "  NOMATCH  ") << c.Name;
    if (c.FailingAllocation >= 1 && c.FailingAllocation <= 12) {
      int missing = (c.FailingAllocation - 1) * FramesPerBlock;
      for (int f = missing; f < missing + FramesPerBlock; f++) EXPECT_EQ(PageCache.LastUse[f], -1) << c.Name;
    }
  }
}

TEST_F(Cache, DamagedDataIsNamedInABoxOnOpening) {
  const std::string text = "apple /a/\nbanana /b/\ncherry /c/\n";
  const std::string damaged = "cdicteuc.xjdx: empty or damaged; build the data again";
  auto built = [&] {
    std::string index, error;
    WriteFile("cdicteuc", text);
    EXPECT_TRUE(BuildIndexFile("cdicteuc", "cdicteuc.xjdx", &error)) << error;
    EXPECT_TRUE(ReadFileForIndex("cdicteuc.xjdx", &index, &error)) << error;
    return index;
  };
  const std::string index = built();
  ASSERT_GT(index.size(), 16u);
  std::string pastTheEnd = index;
  pastTheEnd[4] = static_cast<char>(text.size() + 1);  // entry 1: the position after the last byte
  const struct {
    const char* Name;
    std::string Text;
    std::string Index;
    std::vector<BoxSeen> Boxes;
  } cases[] = {
      {"as built", text, index, {}},
      {"entries only, word 0 recording nothing", text, std::string(4, '\0') + index.substr(4), {}},
      {"empty text", "", index, {{"cdicteuc: empty or damaged; build the data again", "edict"}}},
      {"empty index", text, "", {{damaged, "edict"}}},
      {"index of word 0 alone", text, index.substr(0, 4), {{damaged, "edict"}}},
      {"index cut in half", text, index.substr(0, index.size() / 8 * 4), {{damaged, "edict"}}},
      {"an entry past the end of the text", text, pastTheEnd, {{damaged, "edict"}}},
      {"text grown after the index was made", text + "date /d/\n", index, {{damaged, "edict"}}},
  };
  for (const auto& c : cases) {
    WriteFile("cdicteuc", c.Text);
    WriteFile("cdicteuc.xjdx", c.Index);
    headless::ClearMessageBoxLog();
    int64_t pagesRead = PagesRead;
    OpenDictionaries(nullptr);
    EXPECT_EQ(BoxesShown(), c.Boxes) << c.Name;
    EXPECT_EQ(PagesRead, pagesRead) << c.Name << ": the check reads apart from the cache";
  }
}

TEST_F(Cache, ClosedDictionaryReadsAsEmpty) {
  OpenText("word /gloss/\n");
  ClearEngine();
  EXPECT_EQ(DictByteAt(1), '\n');
  EXPECT_EQ(IndexEntryAt(1), 0);
  SetKey("word");
  LookupLongest();
  EXPECT_EQ(Line(), "  NOMATCH  ");
  SingleText = nullptr;  // no pane buffer: the lookup still runs and stores nothing
  SetKey("word");
  LookupAll();
  EXPECT_EQ(Line(), "  NOMATCH  \n");
}

TEST_F(Cache, ReleasingOneBlockLeavesTheOtherFramesWorking) {
  OpenText(PagedText(6));
  for (int page = 0; page < 6; page++) DictByteAt(FirstPositionOfPage(page));
  ReleaseCacheBlock(0);
  EXPECT_EQ(DictSlot[0].TextPages[0], -1);
  EXPECT_EQ(DictSlot[0].TextPages[4], 4);
  EXPECT_EQ(DictByteAt(FirstPositionOfPage(1)), 'b');
  EXPECT_GE(DictSlot[0].TextPages[1], FramesPerBlock);
}

// The frame that a page load must take, by a scan of the stamps: the lowest free frame, else the one with the
// smallest stamp (the lowest-numbered of equal ones); frames whose block is missing are never taken.
int FrameByScan() {
  int chosen = -1;
  for (int f = 0; f < FrameCount; f++) {
    if (PageCache.Frames[f] == nullptr) continue;
    if (PageCache.LastUse[f] == -1) return f;
    if (chosen == -1 || PageCache.LastUse[f] < PageCache.LastUse[chosen]) chosen = f;
  }
  return chosen;
}

// Over a long mixed run of text and index reads, with blocks released and the dictionary reopened on the way,
// every page load takes the frame that the scan would, and no read loads a page that is resident.
TEST_F(Cache, EveryLoadTakesTheFrameThatTheScanOfStampsWould) {
  constexpr int TextPages = 3 * FrameCount;
  WriteFile("cdicteuc", PagedText(TextPages) + "end");  // the last page is a partial one
  WriteFile("cdicteuc.xjdx", RawIndex(std::vector<int32_t>(FrameCount * PageSize / 4 + 7, 1)));
  OpenDictionaries(nullptr);
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % range;
  };
  int loads = 0;
  for (int step = 0; step < 20000; step++) {
    if (step == 7000) ReleaseCacheBlock(3);
    if (step == 9000) ReleaseCacheBlock(0);
    if (step == 14000) {
      ClearEngine();
      OpenDictionaries(nullptr);
    }
    bool text = next(3) != 0;
    // Mostly a few pages at a time, now and then anywhere.
    uint32_t page = next(8) == 0 ? next(TextPages + 1) : (step / 50 + next(6)) % (TextPages + 1);
    int expected = FrameByScan();
    int32_t* slot = text ? &DictSlot[0].TextPages[page] : &DictSlot[0].IndexPages[page % (FrameCount + 1)];
    bool resident = *slot != -1;
    int64_t before = PagesRead;
    if (text) DictByteAt(FirstPositionOfPage(static_cast<int>(page)) + static_cast<int>(page == TextPages ? 2 : 0));
    else IndexEntryAt(static_cast<int32_t>(page % (FrameCount + 1)) * (PageSize / 4));
    ASSERT_EQ(PagesRead - before, resident ? 0 : 1) << "step " << step;
    if (!resident) {
      loads++;
      ASSERT_EQ(*slot, expected) << "step " << step;
    }
  }
  EXPECT_GT(loads, 2000);
}

// What the readers leave behind: the bytes read, the counter's and every frame's stamp counted from a start,
// the frames of the text's pages, and the pages read.
struct Bookkeeping {
  std::string Bytes;
  int64_t Uses;
  std::vector<int64_t> Stamps;
  std::vector<int32_t> Slots;
  int64_t Loads;
  bool operator==(const Bookkeeping&) const = default;
};

// Runs of text read through TextStream leave the bookkeeping of as many DictByteAt reads: over runs across
// page ends, past the text's end and before its start, with pages evicted on the way.
TEST_F(Cache, ReadsOfARunKeepTheBookkeepingOfByteReads) {
  constexpr int Pages = FrameCount + 6;
  const std::string text = PagedText(Pages) + "end";
  const int64_t size = static_cast<int64_t>(text.size());
  auto walk = [&](bool runs) {
    OpenText(text);
    Bookkeeping kept{"", UseCounter, {}, {}, PagesRead};
    uint32_t seed = 99;
    for (int step = 0; step < 3000; step++) {
      seed = seed * 1103515245u + 12345u;
      int64_t from = static_cast<int64_t>((seed >> 8) % (size + 40)) - 20;
      int count = static_cast<int>(seed % 37) + (step % 50 == 0 ? 2 * PageSize : 0);
      if (runs) {
        TextStream stream(from);
        for (int i = 0; i < count; i++) kept.Bytes += static_cast<char>(stream.Next());
      } else {
        for (int i = 0; i < count; i++) kept.Bytes += static_cast<char>(WideDictByteAt(from + i));
      }
      if (step % 7 == 0) IndexEntryAt(1);  // a read of another file between runs
    }
    for (int f = 0; f < FrameCount; f++)
      kept.Stamps.push_back(PageCache.LastUse[f] == -1 ? -1 : PageCache.LastUse[f] - kept.Uses);
    kept.Slots.assign(DictSlot[0].TextPages, DictSlot[0].TextPages + DictSlot[0].TextPageCount);
    kept.Uses = UseCounter - kept.Uses;
    kept.Loads = PagesRead - kept.Loads;
    ClearEngine();
    return kept;
  };
  Bookkeeping bytes = walk(false);
  Bookkeeping streamed = walk(true);
  EXPECT_GT(bytes.Loads, 300);
  EXPECT_EQ(streamed.Bytes, bytes.Bytes);
  EXPECT_EQ(streamed.Uses, bytes.Uses);
  EXPECT_EQ(streamed.Stamps, bytes.Stamps);
  EXPECT_EQ(streamed.Slots, bytes.Slots);
  EXPECT_EQ(streamed.Loads, bytes.Loads);
}

TEST_F(Cache, EntriesOutsideTheTextOrUnsortedStaySafe) {
  const std::string text = "alpha /a/\nbeta /b/\ngamma /g/\n";
  const std::vector<int32_t> entries = {INT_MAX, 11, -1, 0, INT_MIN, 1, 29, 30, 1000, 20, 3};
  OpenWithEntries(text, entries);
  for (const char* key : {"a", "beta", "g", "", "\xD6\xD0", "zz"}) {
    SetKey(key);
    LookupLongest();
    EXPECT_NE(memchr(MatchLine, '\0', MatchLineSize), nullptr) << key;
    CollectAll(key);
    EXPECT_NE(memchr(MatchLine, '\0', MatchLineSize), nullptr) << key;
  }
}

// Pages are read from the files' mappings; a file cut short while open must never bring the process down (a
// read from a mapping past the file's new end raises SIGBUS): pages that are gone read as zeros.
TEST_F(Cache, TextCutShortWhileOpenReadsWithoutCrashing) {
  const std::string text = PagedText(4);
  OpenText(text);
  EXPECT_EQ(DictByteAt(FirstPositionOfPage(3)), 'd');
  EXPECT_EQ(DictByteAt(FirstPositionOfPage(1)), 'b');
  std::filesystem::resize_file("cdicteuc", 10);
  for (int page : {3, 1, 2}) EXPECT_EQ(DictByteAt(FirstPositionOfPage(page) + 9), 0) << "page " << page;
  EXPECT_EQ(DictByteAt(5), 'a');
  SetKey("cc");
  LookupLongest();
  EXPECT_NE(memchr(MatchLine, '\0', MatchLineSize), nullptr);
  ClearEngine();
  OpenDictionaries(nullptr);  // opened again, the shorter text reads as it now is
  EXPECT_EQ(DictByteAt(10), 'a');
  EXPECT_EQ(DictByteAt(11), '\n');
}

}  // namespace

TEST_F(Cache, ALineStartFurtherBackThanTheReachCountsAsNone) {
  // A line of 70,000 bytes, then a short one; position 0 reads as LF, which starts the first line.
  OpenText(std::string(70000, 'x') + "\nshort\n");
  CurrentDict = 0;
  const struct {
    int64_t Position;
    int64_t Start;
  } cases[] = {
      {100, 1},
      {LineStartReach, 1},                // the LF of position 0 is exactly the reach back
      {LineStartReach + 1, NoLineStart},  // one byte further
      {70000, NoLineStart},
      {70001, 70002},  // the LF itself starts the next line
      {70003, 70002},
  };
  for (const auto& c : cases) EXPECT_EQ(LineStartOf(c.Position), c.Start) << c.Position;
}
