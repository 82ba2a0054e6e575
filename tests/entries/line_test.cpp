// SPDX-License-Identifier: MIT
// Dictionary lines taken apart into headword, readings and glosses.
#include <gtest/gtest.h>

#include "entries/entries.h"

using namespace entries;

namespace {

// Each bracketed reading owns the glosses up to the next one, and the CR LF must not become a
// gloss of the last.
TEST(ParseDictionaryLine, TakesEveryReadingWithItsGlosses) {
  DictionaryEntry entry;
  ASSERT_TRUE(ParseDictionaryLine("了 [le5] /completed action marker/ [liao3] /to finish/to understand/\r\n", &entry));
  EXPECT_EQ(entry.Headword, "了");
  ASSERT_EQ(entry.Readings.size(), 2u);
  EXPECT_EQ(entry.Readings[0].Pinyin, "le5");
  EXPECT_EQ(entry.Readings[0].Glosses, std::vector<std::string>{"completed action marker"});
  EXPECT_EQ(entry.Readings[1].Pinyin, "liao3");
  EXPECT_EQ(entry.Readings[1].Glosses, (std::vector<std::string>{"to finish", "to understand"}));
}

// The form between the headword and the first bracket is dropped. A bracket between slashes
// belongs to its gloss; taken as a reading it would make two here.
TEST(ParseDictionaryLine, SkipsASecondFormAndKeepsBracketsInsideGlosses) {
  DictionaryEntry entry;
  ASSERT_TRUE(ParseDictionaryLine("台湾 台湾 [Tai2 wan1] /variant of 台湾[Tai2 wan1]/Taiwan/", &entry));
  EXPECT_EQ(entry.Headword, "台湾");
  ASSERT_EQ(entry.Readings.size(), 1u);
  EXPECT_EQ(entry.Readings[0].Glosses, (std::vector<std::string>{"variant of 台湾[Tai2 wan1]", "Taiwan"}));
}

TEST(ParseDictionaryLine, RefusesLinesWithoutAReading) {
  // Among the refused lines are glosses with no bracket before them and a bracket that never
  // closes.
  DictionaryEntry entry;
  for (const char* line : {"", "  NOMATCH  ", "中国", "中国 /China/", "中 [zhong1"})
    EXPECT_FALSE(ParseDictionaryLine(line, &entry)) << line;
}

}  // namespace
