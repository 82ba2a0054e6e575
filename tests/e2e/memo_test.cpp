// SPDX-License-Identifier: MIT
// The memo of recent searches changes no output: the real dictionary over a long text, with it and without.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "annotate/annotate.h"
#include "engine/engine.h"
#include "platform/headless/headless.h"
#include "support/fixture.h"

namespace {

std::string DataFile(const char* name) { return std::string(GLOSSETS_DATA_DIR) + "/" + name; }

// A long text of real words: the headwords of every seventh dictionary line, run together forty to a line,
// so that the longest match reaches across words, keys repeat, and more keys come than the memo holds.
std::vector<std::string> HeadwordText() {
  std::ifstream dictionary(DataFile("cdicteuc"), std::ios::binary);
  std::vector<std::string> lines(1);
  std::string line;
  for (int n = 0; std::getline(dictionary, line); n++) {
    if (n % 7 != 0 || line.empty() || static_cast<unsigned char>(line[0]) < 0x80) continue;
    lines.back() += line.substr(0, line.find(' '));
    if (n % 280 == 0) lines.emplace_back();
  }
  return lines;
}

void Collect(const unsigned char* bytes, int count, void* context) {
  static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(bytes), count);
}

struct Outputs {
  std::string Annotated;    // every word step's word and MatchLine
  std::string AllMatches;   // SingleText and MatchLine of "Single Definition" on some words
  std::vector<int32_t> EntriesLeft;
  int64_t Hits = 0;
};

Outputs RunOver(const std::vector<std::string>& text, bool memo) {
  SearchMemoOn = memo;
  OpenDictionaries(nullptr);
  Outputs out;
  int64_t hitsBefore = MemoHits;
  std::vector<unsigned char> single(SingleTextSize);
  for (size_t i = 0; i < text.size(); i++) {
    AnnotateScan(reinterpret_cast<const unsigned char*>(text[i].c_str()), static_cast<int>(text[i].size()), Collect,
                 &out.Annotated);
    out.EntriesLeft.push_back(CurrentEntry);
    // Every tenth line's first six characters, as a selection in the results would give them.
    if (i % 10 != 0 || text[i].size() < 12) continue;
    std::fill(single.begin(), single.end(), 0);
    SingleText = single.data();
    memset(SearchKey, 0, SearchKeySize);
    memcpy(SearchKey, text[i].data(), 12);
    LookupAll();
    SingleText = nullptr;
    out.AllMatches.append(reinterpret_cast<const char*>(single.data()), single.size());
    out.AllMatches.append(reinterpret_cast<const char*>(MatchLine), strnlen(reinterpret_cast<const char*>(MatchLine), MatchLineSize));
  }
  out.Hits = MemoHits - hitsBefore;
  fixture::ClearEngine();
  SearchMemoOn = true;
  return out;
}

TEST(SearchMemo, RealDictionaryGivesTheSameOutputsWithAndWithoutIt) {
  if (!std::filesystem::exists(DataFile("cdicteuc")) || !std::filesystem::exists(DataFile("cdicteuc.xjdx")))
    GTEST_SKIP() << "no data files in " << GLOSSETS_DATA_DIR;
  headless::Reset();
  std::vector<std::string> text = HeadwordText();
  ASSERT_GT(text.size(), 300u);
  auto previous = std::filesystem::current_path();
  std::filesystem::current_path(GLOSSETS_DATA_DIR);
  Outputs with = RunOver(text, true);
  Outputs without = RunOver(text, false);
  std::filesystem::current_path(previous);
  EXPECT_TRUE(headless::MessageBoxLog().empty());
  EXPECT_GT(with.Hits, 0);
  EXPECT_EQ(without.Hits, 0);
  EXPECT_GT(with.Annotated.size(), 1000000u);
  EXPECT_TRUE(with.Annotated == without.Annotated);
  EXPECT_TRUE(with.AllMatches == without.AllMatches);
  EXPECT_EQ(with.EntriesLeft, without.EntriesLeft);
  headless::Reset();
}

}  // namespace
