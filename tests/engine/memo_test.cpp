// SPDX-License-Identifier: MIT
// The memo of recent searches: answers as the search would, and forgets whenever the dictionary may change.
#include "engine/counters.h"
#include "fixture.h"

namespace {

using Memo = EngineTest;

struct Outcome {
  int Status;
  int32_t Entry;
  int Offset;
  int Length;
  std::string Line;
  int32_t EntryLeft;
  bool operator==(const Outcome&) const = default;
};

Outcome Search(const std::string& key, int keyLength) {
  Outcome o{0, -7, -7, -7, "unset", 0};
  unsigned char line[MatchLineSize] = "unset";
  SearchIndex(FindFirstMode, 0, 0, keyLength, reinterpret_cast<const unsigned char*>(key.c_str()), &o.Status, &o.Entry,
              &o.Offset, &o.Length, line);
  o.Line = reinterpret_cast<const char*>(line);
  o.EntryLeft = CurrentEntry;
  return o;
}

// Each key twice with the memo, the second time answered from it, against the search without it.
TEST_F(Memo, RepeatedSearchesGiveWhatTheSearchGives) {
  OpenText("alpha /a/\nalps /b/\nbeta /c/\nbet /d/\n");
  const struct {
    std::string Key;
    int Length;
  } cases[] = {
      {"al", 2}, {"alp", 3}, {"ALPS", 4}, {"b", 1}, {"bet", 3},
      {"zz", 2},                          // not found: only the status and CurrentEntry change
      {std::string("al\0zz", 5), 5},      // bytes after a NUL are not compared
      {"al", 0},                          // a length of 0 matches entry 1
      {"be", 1},                          // only the first byte counts
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Key + "/" + std::to_string(c.Length));
    SearchMemoOn = false;
    Outcome plain = Search(c.Key, c.Length);
    SearchMemoOn = true;
    EXPECT_EQ(Search(c.Key, c.Length), plain);
    int64_t hits = MemoHits;
    EXPECT_EQ(Search(c.Key, c.Length), plain);
    EXPECT_EQ(MemoHits, hits + 1);
  }
  EXPECT_EQ(Search(std::string("al\0zz", 5), 5), Search("al", 2));
}

// A dictionary opened again may hold other lines: nothing remembered from before may answer.
TEST_F(Memo, ReopeningOrClearingForgetsEverySearch) {
  OpenText("word /first/\n");
  EXPECT_EQ(Search("word", 4).Line, "word /first/\n");
  OpenText("word /second/\n");
  EXPECT_EQ(Search("word", 4).Line, "word /second/\n");
  ClearEngine();
  EXPECT_EQ(Search("word", 4).Status, NotFoundStatus);
  OpenText("word /third/\n");
  EXPECT_EQ(Search("word", 4).Line, "word /third/\n");
  // Without any frame the open files read as line ends, and the search finds nothing.
  for (int b = 0; b < CacheBlockCount; b++) ReleaseCacheBlock(b);
  EXPECT_EQ(Search("word", 4).Status, NotFoundStatus);
}

}  // namespace
