// SPDX-License-Identifier: MIT
// Index search: the first entry of a run, folding, the one-entry test, line extraction and untouched outputs.
#include "fixture.h"

namespace {

using Search = EngineTest;

// The number defaults are negative and all different, so an output that SearchIndex left alone, or
// wrote into its neighbour, shows. A fresh one serves as the expected value after a miss.
struct StepResult {
  int Status = -1;
  int32_t Entry = -7;
  int Offset = -8;
  int Length = -9;
  std::string Line = "untouched";
};

// Makes one SearchIndex call and captures its outputs. keyLength travels apart from the key, so a
// case can count fewer bytes than the key holds.
StepResult Step(int mode, int entry, const std::string& key, int keyLength) {
  StepResult r;
  unsigned char line[MatchLineSize];
  // The + 1 copies the NUL as well; the rest of the buffer is uninitialised, and reading back an
  // unwritten line would run into it.
  memcpy(line, r.Line.c_str(), r.Line.size() + 1);
  SearchIndex(mode, 0, entry, keyLength, reinterpret_cast<const unsigned char*>(key.c_str()), &r.Status, &r.Entry,
              &r.Offset, &r.Length, line);
  r.Line = reinterpret_cast<const char*>(line);
  return r;
}

StepResult Find(const std::string& key) { return Step(FindFirstMode, 0, key, static_cast<int>(key.size())); }

// The three counts shift the run about the index, so that over the 180 dictionaries a probe can
// land before, inside or after it. Entries count from 1: with before = 2 and run = 3 the run is
// entries 3 to 5, and the answer must be 3.
TEST_F(Search, FindsTheFirstEntryOfTheRunWhereverTheFirstProbeLands) {
  for (int before = 0; before <= 5; before++) {
    for (int run = 1; run <= 5; run++) {
      for (int after = 0; after <= 5; after++) {
        std::string text;
        for (int i = 0; i < before; i++) text += "b\n";
        for (int i = 0; i < run; i++) text += "c\n";
        for (int i = 0; i < after; i++) text += "d\n";
        OpenText(text);
        StepResult r = Find("c");
        EXPECT_EQ(r.Status, FoundStatus);
        EXPECT_EQ(r.Entry, before + 1) << before << " " << run << " " << after;
        EXPECT_EQ(CurrentEntry, before + 1);
      }
    }
  }
}

// The index is written by hand as three little-endian 32-bit words: 1, 1 and 3. Text positions
// count from 1, so entry 1 is the "a" and entry 2 the "b". A search that stepped back into word 0
// would match there too and answer 0.
TEST_F(Search, EntryOneIsFoundWithoutLookingAtWordZero) {
  WriteFile("cdicteuc", "a\nb\n");
  // Word 0 points at a matching text too; the search must stop at entry 1.
  WriteFile("cdicteuc.xjdx", std::string("\1\0\0\0\1\0\0\0\3\0\0\0", 12));
  OpenDictionaries(nullptr);
  StepResult r = Find("a");
  EXPECT_EQ(r.Status, FoundStatus);
  EXPECT_EQ(r.Entry, 1);
}

TEST_F(Search, KeysMatchWithCaseAndKanaFolding) {
  OpenText("Apple [a]\napply\nbanana\n" + Euc("あい /ai/\n") + "x" + Euc("あ") + "\n");
  const struct {
    const char* Name;
    std::string Key;
    int KeyLength;
    std::string Line;  // empty: not found
  } cases[] = {
      {"empty key matches the first entry", "", 0, "Apple [a]\n"},
      {"NUL ends the key early", std::string("ap\0zz", 5), 5, "Apple [a]\n"},
      {"upper case key, lower case text", "APPLY", 5, "apply\n"},
      {"lower case key, upper case text", "apple", 5, "Apple [a]\n"},
      {"only keyLength bytes count", "bananas", 6, "banana\n"},
      {"katakana matches hiragana at offset 0", Euc("アい"), 4, Euc("あい /ai/\n")},
      {"katakana at offset 1 does not match", "x" + Euc("ア"), 3, ""},
      {"hiragana at offset 1 matches itself", "x" + Euc("あ"), 3, "x" + Euc("あ") + "\n"},
      {"absent key", "cherry", 6, ""},
  };
  for (const auto& c : cases) {
    StepResult r = Step(FindFirstMode, 0, c.Key, c.KeyLength);
    // An empty Line can stand for not found because a found line has at least its newline.
    EXPECT_EQ(r.Status, c.Line.empty() ? NotFoundStatus : FoundStatus) << c.Name;
    if (!c.Line.empty()) {
      EXPECT_EQ(r.Line, c.Line) << c.Name;
    }
  }
}

TEST_F(Search, TestOfOneEntryEndsAtTheLastEntry) {
  OpenText("ab\nac\n");
  int32_t highest = DictSlot[0].HighestEntry;
  ASSERT_EQ(highest, 2);
  StepResult r = Step(TestEntryMode, highest, "a", 1);
  EXPECT_EQ(r.Status, FoundStatus);
  EXPECT_EQ(r.Line, "ac\n");
  // A known value is set here so that the two misses below can show they leave CurrentEntry alone.
  CurrentEntry = 1;
  r = Step(TestEntryMode, highest + 1, "a", 1);
  EXPECT_EQ(r.Status, NotFoundStatus);
  EXPECT_EQ(CurrentEntry, 1);
  // Entry 2 would match "ac", but this mode tests only the entry it is given, and entry 1 is "ab".
  r = Step(TestEntryMode, 1, "ac", 2);
  EXPECT_EQ(r.Status, NotFoundStatus);
  EXPECT_EQ(CurrentEntry, 1);
}

TEST_F(Search, MatchGivesItsWholeLineAndWhereTheKeyLies) {
  OpenText("first line\nmiddle\nlast words");
  const struct {
    const char* Key;
    std::string Line;
    int Offset;
  } cases[] = {{"first", "first line\n", 0}, {"line", "first line\n", 6}, {"words", "last words\n", 5}, {"last", "last words\n", 0}};
  for (const auto& c : cases) {
    StepResult r = Find(c.Key);
    EXPECT_EQ(r.Status, FoundStatus) << c.Key;
    EXPECT_EQ(r.Line, c.Line) << c.Key;
    EXPECT_EQ(r.Offset, c.Offset) << c.Key;
    // The length counts the newline, which is supplied even where the text ends without one: "last
    // words" gives 11.
    EXPECT_EQ(r.Length, static_cast<int>(c.Line.size())) << c.Key;
    EXPECT_EQ(r.Entry, CurrentEntry) << c.Key;
  }
}

TEST_F(Search, NotFoundLeavesTheOutputsAlone) {
  OpenText("ab\ncd\n");
  for (int mode : {FindFirstMode, TestEntryMode}) {
    StepResult r = Step(mode, 1, "zz", 2);
    StepResult untouched;
    EXPECT_EQ(r.Status, NotFoundStatus);
    EXPECT_EQ(r.Entry, untouched.Entry);
    EXPECT_EQ(r.Offset, untouched.Offset);
    EXPECT_EQ(r.Length, untouched.Length);
    EXPECT_EQ(r.Line, untouched.Line);
  }
}

// A newline and a NUL must fit too, which leaves MatchLineSize - 2 bytes for text. That number is
// even: two-byte characters fill it exactly, but after one ASCII byte the last would be split, so
// one byte less is kept. A final CR takes a byte itself, and then the line without the odd start
// loses the extra one.
TEST_F(Search, OverlongLineIsCutAtACharacterBoundary) {
  const std::string wide = Euc("中");
  std::string oddWide = "x";
  for (int i = 0; i < 120; i++) oddWide += wide;
  std::string evenWide;
  for (int i = 0; i < 120; i++) evenWide += wide;
  const std::string q(300, 'q');
  const struct {
    const char* Name;
    std::string Line;
    std::string Kept;
  } cases[] = {
      {"ASCII", q, q.substr(0, MatchLineSize - 2)},
      {"two-byte characters after one ASCII byte", oddWide, oddWide.substr(0, MatchLineSize - 3)},
      {"two-byte characters only", evenWide, evenWide.substr(0, MatchLineSize - 2)},
      {"exactly fits", q.substr(0, MatchLineSize - 2), q.substr(0, MatchLineSize - 2)},
      // A cut line keeps its final CR, so that it still ends with CR LF in the panes.
      {"ASCII ending in CR", q + "\r", q.substr(0, MatchLineSize - 3) + "\r"},
      {"two-byte characters ending in CR", evenWide + "\r", evenWide.substr(0, MatchLineSize - 4) + "\r"},
      {"odd start ending in CR", oddWide + "\r", oddWide.substr(0, MatchLineSize - 3) + "\r"},
      {"one byte too long with its CR", q.substr(0, MatchLineSize - 2) + "\r", q.substr(0, MatchLineSize - 3) + "\r"},
      {"exactly fits with its CR", q.substr(0, MatchLineSize - 3) + "\r", q.substr(0, MatchLineSize - 3) + "\r"},
      {"a CR inside the line is no line end", q.substr(0, 100) + "\r" + q, (q.substr(0, 100) + "\r" + q).substr(0, MatchLineSize - 2)},
  };
  for (const auto& c : cases) {
    OpenWithEntries(c.Line + "\n", {1});
    StepResult r = Step(FindFirstMode, 0, "", 0);
    EXPECT_EQ(r.Line, c.Kept + "\n") << c.Name;
    EXPECT_EQ(r.Length, static_cast<int>(c.Kept.size()) + 1) << c.Name;
  }
}

}  // namespace
