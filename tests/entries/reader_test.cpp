// SPDX-License-Identifier: MIT
// The reader view's line of a word: entries in their order and the chosen style, the line without them, a
// sign alone.
#include <gtest/gtest.h>

#include "entries/entries.h"

using namespace entries;

namespace {

Entry Make(const char* traditional, const char* simplified, const char* pinyin, std::vector<std::string> senses) {
  return Entry{traditional, simplified, pinyin, std::move(senses), "itself"};
}

TEST(ReaderLine, LaysOutEachEntryForReadingInTheChosenStyle) {
  // One simplified form with two traditional ones. Typed 颱風 equals the first entry's form, so only
  // 臺風 is named; typed 台风 equals neither traditional form, so both are named.
  WordEntries typhoon{"台风 [tai2 feng1] /typhoon/stage presence, poise/",
                      {Make("颱風", "台风", "tai2 feng1", {"typhoon"}),
                       Make("臺風", "台风", "tai2 feng1", {"stage presence, poise"})}};
  // The cross-reference inside a sense holds numbered pinyin, which must take the chosen style
  // just as the reading does. The neutral zi5 loses its number and gets no mark.
  WordEntries suzhou{"苏州码子 [Su1 zhou1 ma3 zi5] /x/",
                     {Make("蘇州碼子", "苏州码子", "Su1 zhou1 ma3 zi5",
                           {"Suzhou numerals", "see also 蘇州碼|苏州码[Su1 zhou1 ma3]"})}};
  // With no entries the reader line is built from the dictionary line itself: one part for each
  // reading, its glosses joined by semicolons.
  WordEntries lineOnly{"学生 [xue2 sheng5] /student/schoolchild/ [xue2 sheng1] /rare reading/", {}};
  // Without a bracketed reading the line cannot be taken apart, so it is shown whole after the
  // typed text.
  WordEntries unparsed{"卡拉OK /karaoke/", {}};
  WordEntries none{"", {}};
  struct Case {
    const char* name;
    const WordEntries* word;
    // Empty for a listing, where no typed word heads the line: each entry then names its own form,
    // or the dictionary line's headword comes first if there are no entries.
    const char* typed;
    ReadingStyle style;
    const char* line;
  };
  const Case cases[] = {
      {"typed form first, the other preceded by its form", &typhoon, "颱風", ReadingStyle::Marks,
       "颱風  [tái fēng] typhoon  臺風 [tái fēng] stage presence, poise"},
      {"tone numbers", &typhoon, "颱風", ReadingStyle::Numbers,
       "颱風  [tai2 feng1] typhoon  臺風 [tai2 feng1] stage presence, poise"},
      {"zhuyin", &typhoon, "颱風", ReadingStyle::Zhuyin, "颱風  [ㄊㄞˊ ㄈㄥ] typhoon  臺風 [ㄊㄞˊ ㄈㄥ] stage presence, poise"},
      {"simplified typed: every entry names its form", &typhoon, "台风", ReadingStyle::Marks,
       "台风  颱風 [tái fēng] typhoon  臺風 [tái fēng] stage presence, poise"},
      {"senses joined, cross-references styled", &suzhou, "蘇州碼子", ReadingStyle::Marks,
       "蘇州碼子  [Sū zhōu mǎ zi] Suzhou numerals; see also 蘇州碼|苏州码[Sū zhōu mǎ]"},
      {"without entries: the line's readings", &lineOnly, "學生", ReadingStyle::Marks,
       "學生  [xué sheng] student; schoolchild  [xué shēng] rare reading"},
      {"a line without a reading: as it is", &unparsed, "卡拉OK", ReadingStyle::Marks, "卡拉OK  卡拉OK /karaoke/"},
      {"no line: the typed text alone", &none, "，", ReadingStyle::Marks, "，"},
      {"a listing: every entry with its form", &typhoon, "", ReadingStyle::Marks,
       "颱風 [tái fēng] typhoon  臺風 [tái fēng] stage presence, poise"},
      {"a listing without entries: the line's headword", &lineOnly, "", ReadingStyle::Numbers,
       "学生  [xue2 sheng5] student; schoolchild  [xue2 sheng1] rare reading"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReaderLine(*c.word, c.typed, c.style), c.line) << c.name;
}

}  // namespace
