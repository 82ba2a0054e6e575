// SPDX-License-Identifier: MIT
// A word as the reader sees it: the typed form's entries first, each entry's group, the line without entries.
#include <gtest/gtest.h>

#include "entries/entries.h"

using namespace entries;

namespace {

Entry Make(const char* traditional, const char* simplified, const char* pinyin, std::vector<std::string> senses) {
  return Entry{traditional, simplified, pinyin, std::move(senses), "simplified"};
}

std::string Traditionals(const std::vector<Entry>& entries) {
  std::string out;
  for (const Entry& entry : entries) out += entry.Traditional + " ";
  return out;
}

}  // namespace

TEST(OrderForTyped, PutsTheTypedFormFirstThenItsSimplifiedForm) {
  const std::vector<Entry> line = {Make("祇", "只", "zhi3", {"variant"}), Make("只", "只", "zhi3", {"only"}),
                                   Make("隻", "只", "zhi1", {"classifier"}), Make("秖", "只", "zhi1", {"grain"})};
  const struct {
    const char* typed;
    const char* simplified;
    const char* order;
  } cases[] = {
      {"隻", "只", "隻 只 祇 秖 "},  // typed, its simplified form, the rest in the data's order
      {"只", "只", "只 祇 隻 秖 "},
      {"秖", "只", "秖 只 祇 隻 "},
      {"枝", "只", "只 祇 隻 秖 "},  // a typed form no entry has
      {"x", "y", "祇 只 隻 秖 "},    // neither: the data's order
  };
  for (const auto& c : cases) {
    std::vector<Entry> entries = line;
    OrderForTyped(&entries, c.typed, c.simplified);
    EXPECT_EQ(Traditionals(entries), c.order) << c.typed;
  }
}

TEST(FormatWord, GivesEachEntryItsGroupAndTheLineWithoutEntries) {
  WordEntries word;
  word.Line = "台风 [tai2 feng1] /stage presence, poise/typhoon/";
  word.Entries = {Make("颱風", "台风", "tai2 feng1", {"typhoon"}),
                  Make("臺風", "台风", "tai2 feng1", {"stage presence, poise", "see 蘇州碼子|苏州码子[Su1 zhou1 ma3 zi5]"})};
  const struct {
    const char* typed;
    ReadingStyle style;
    const char* shown;
  } cases[] = {
      {"颱風", ReadingStyle::Marks,
       "台风 [tái fēng] /typhoon/ 臺風 [tái fēng] /stage presence, poise/see 蘇州碼子|苏州码子[Sū zhōu mǎ zi]/"},
      {"颱風", ReadingStyle::Numbers,
       "台风 [tai2 feng1] /typhoon/ 臺風 [tai2 feng1] /stage presence, poise/see 蘇州碼子|苏州码子[Su1 zhou1 ma3 zi5]/"},
      {"台风", ReadingStyle::Zhuyin,
       "台风 颱風 [ㄊㄞˊ ㄈㄥ] /typhoon/ 臺風 [ㄊㄞˊ ㄈㄥ] /stage presence, poise/see 蘇州碼子|苏州码子[ㄙㄨ ㄓㄡ ㄇㄚˇ ˙ㄗ]/"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatWord(word, c.typed, c.style), c.shown) << c.typed;
  // Without entries: the line itself, in the style.
  word.Entries.clear();
  EXPECT_EQ(FormatWord(word, "颱風", ReadingStyle::Marks), "台风 [tái fēng] /stage presence, poise/typhoon/");
  // GatherWord keeps the line without its line end, and orders the entries it finds.
  WordEntries gathered = GatherWord(nullptr, "台风 [tai2 feng1] /typhoon/\r\n", 0, "颱風");
  EXPECT_EQ(gathered.Line, "台风 [tai2 feng1] /typhoon/");
  EXPECT_TRUE(gathered.Entries.empty());
}
