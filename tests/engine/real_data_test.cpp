// SPDX-License-Identifier: MIT
// The memo of recent searches and the walk over each word's prefixes change no output: the real dictionary over
// long texts, with each and without.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "annotate/annotate.h"
#include "codepages/codepage.h"
#include "convert/convert.h"
#include "engine/counters.h"
#include "engine/engine.h"
#include "platform/headless/headless.h"
#include "support/fixture.h"

namespace {

std::string DataFile(const char* name) { return std::string(GLOSSETS_DATA_DIR) + "/" + name; }

// A long text of real words: the headwords of every `every`th dictionary line, run together about forty to a
// line, so that the longest match reaches across words, keys repeat, and more keys come than the memo holds.
std::vector<std::string> HeadwordText(int every) {
  std::ifstream dictionary(DataFile("cdicteuc"), std::ios::binary);
  std::vector<std::string> lines(1);
  std::string line;
  for (int n = 0; std::getline(dictionary, line); n++) {
    if (n % every != 0 || line.empty() || static_cast<unsigned char>(line[0]) < 0x80) continue;
    lines.back() += line.substr(0, line.find(' '));
    if (n % (40 * every) == 0) lines.emplace_back();
  }
  return lines;
}

// The real running text of the message catalogues, each line converted as the clipboard's text would be (the
// conversion tables must be loaded).
std::vector<std::string> CatalogueText() {
  std::vector<std::string> lines;
  for (const std::string& line : fixture::CatalogueLines()) {
    std::string big5 = Utf8ToBig5(line);
    std::vector<unsigned char> converted(ConvertedRoom(big5.size()));
    int n = ConvertBig5Text(reinterpret_cast<const unsigned char*>(big5.c_str()), converted.data(),
                            static_cast<int>(converted.size()));
    lines.emplace_back(reinterpret_cast<const char*>(converted.data()), n);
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
  std::vector<int> StatusesLeft;
  int64_t Hits = 0;
};

Outputs RunOver(const std::vector<std::string>& text, bool memo, bool walk = true) {
  SearchMemoOn = memo;
  PrefixWalkOn = walk;
  OpenDictionaries(nullptr);
  Outputs out;
  int64_t hitsBefore = MemoHits;
  std::vector<unsigned char> single(SingleTextSize);
  for (size_t i = 0; i < text.size(); i++) {
    AnnotateScan(reinterpret_cast<const unsigned char*>(text[i].c_str()), static_cast<int>(text[i].size()), Collect,
                 &out.Annotated);
    out.EntriesLeft.push_back(CurrentEntry);
    out.StatusesLeft.push_back(MatchStatus);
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
  PrefixWalkOn = true;
  return out;
}

TEST(MemoRealData, RealDictionaryGivesTheSameOutputsWithAndWithoutIt) {
  if (!std::filesystem::exists(DataFile("cdicteuc")) || !std::filesystem::exists(DataFile("cdicteuc.xjdx")))
    GTEST_SKIP() << "no data files in " << GLOSSETS_DATA_DIR;
  headless::Reset();
  std::vector<std::string> text = HeadwordText(7);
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

// The walk that searches each longer prefix inside the run of the one before gives what a search of the whole
// index for each prefix gives, the memo on (as the program runs) and off (the walk's own searches alone): every
// headword of the dictionary run together, and real running text where the system has it.
TEST(PrefixWalkRealData, RealDictionaryGivesTheSameOutputsAsTheSearchesOfEachPrefix) {
  if (!std::filesystem::exists(DataFile("cdicteuc")) || !std::filesystem::exists(DataFile("cdicteuc.xjdx")) ||
      !std::filesystem::exists(DataFile("b2jtab.tbl")))
    GTEST_SKIP() << "no data files in " << GLOSSETS_DATA_DIR;
  headless::Reset();
  auto previous = std::filesystem::current_path();
  std::filesystem::current_path(GLOSSETS_DATA_DIR);
  CaptureClipboard(nullptr);  // loads the conversion tables
  std::vector<std::string> text = HeadwordText(1);
  std::vector<std::string> running = CatalogueText();
  text.insert(text.end(), running.begin(), running.end());
  for (bool memo : {true, false}) {
    Outputs walked = RunOver(text, memo, true);
    Outputs searched = RunOver(text, memo, false);
    EXPECT_GT(walked.Annotated.size(), 7000000u);
    EXPECT_TRUE(walked.Annotated == searched.Annotated) << "memo " << memo;
    EXPECT_TRUE(walked.AllMatches == searched.AllMatches) << "memo " << memo;
    EXPECT_EQ(walked.EntriesLeft, searched.EntriesLeft) << "memo " << memo;
    EXPECT_EQ(walked.StatusesLeft, searched.StatusesLeft) << "memo " << memo;
  }
  ReleaseConversionBlocks();
  std::filesystem::current_path(previous);
  EXPECT_TRUE(headless::MessageBoxLog().empty());
  headless::Reset();
}

}  // namespace
