// SPDX-License-Identifier: MIT
// Tone marks: where the mark goes, ü written u: or v, the neutral tone, capitals, and what is left alone.
#include <gtest/gtest.h>

#include "pinyin.h"

using namespace cli;

namespace {

TEST(MarkSyllable, PlacesTheMarkByTheStandardRule) {
  const struct {
    const char* numbered;
    const char* marked;
  } cases[] = {
      {"ma1", "mā"},   {"ma2", "má"},     {"ma3", "mǎ"},   {"ma4", "mà"},      // the four tones
      {"xue2", "xué"}, {"hao3", "hǎo"},   {"mei2", "méi"}, {"guai4", "guài"},  // a or e wins
      {"gou3", "gǒu"}, {"liu2", "liú"},   {"gui4", "guì"}, {"duo1", "duō"},    // ou's o; else the last vowel
      {"lu:4", "lǜ"},  {"lv4", "lǜ"},     {"nu:e4", "nüè"}, {"lu:5", "lü"},    // ü and its mark
      {"sheng5", "sheng"}, {"de5", "de"}, {"r5", "r"},                         // neutral: no mark
      {"Zhong1", "Zhōng"}, {"Ou1", "Ōu"}, {"E2", "É"},  {"Lu:3", "Lǚ"},       // capitals kept
      {"m2", "m\u0301"},   {"ng4", "n\u0300g"},                                // no vowel: on m or n
      {"xue", "xue"},  {"xue6", "xue6"},  {"5", "5"},  {"·", "·"},  {",", ","}, {"C", "C"},  // left alone
  };
  for (const auto& c : cases) EXPECT_EQ(MarkSyllable(c.numbered), c.marked) << c.numbered;
}

TEST(MarkReadingsInLine, MarksTheReadingAndThePinyinInsideGlosses) {
  EXPECT_EQ(MarkReadingsInLine("台湾 [Tai2 wan1] /variant of 台湾[Tai2 wan1]/Taiwan/"),
            "台湾 [Tái wān] /variant of 台湾[Tái wān]/Taiwan/");
  EXPECT_EQ(MarkReadingsInLine("三C [san1 C] /see 3C[san1 C]/\n"), "三C [sān C] /see 3C[sān C]/\n");
  EXPECT_EQ(MarkReadingsInLine("马克思 [Ma3 ke4 si1 · En1] /x/"), "马克思 [Mǎ kè sī · Ēn] /x/");
  // An unclosed bracket and text with none come through as they are.
  EXPECT_EQ(MarkReadingsInLine("a [xue2 /b/"), "a [xue2 /b/");
  EXPECT_EQ(MarkReadingsInLine("  NOMATCH  "), "  NOMATCH  ");
}

}  // namespace
