// SPDX-License-Identifier: MIT
// Reading styles: where the tone mark goes, zhuyin's syllable rules, readings inside text, and what is left alone.
#include <gtest/gtest.h>

#include "entries/entries.h"

using namespace entries;

namespace {

std::string Marked(std::string_view text) { return StyleReadingsInText(text, ReadingStyle::Marks); }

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
      {"xue0", "xue0"}, {"x-ue2", "x-ue2"},                                     // no tone, not letters only
  };
  for (const auto& c : cases) EXPECT_EQ(MarkSyllable(c.numbered), c.marked) << c.numbered;
}

TEST(MarkReadingsInLine, MarksTheReadingAndThePinyinInsideGlosses) {
  EXPECT_EQ(Marked("台湾 [Tai2 wan1] /variant of 台湾[Tai2 wan1]/Taiwan/"),
            "台湾 [Tái wān] /variant of 台湾[Tái wān]/Taiwan/");
  EXPECT_EQ(Marked("三C [san1 C] /see 3C[san1 C]/\n"), "三C [sān C] /see 3C[sān C]/\n");
  EXPECT_EQ(Marked("马克思 [Ma3 ke4 si1 · En1] /x/"), "马克思 [Mǎ kè sī · Ēn] /x/");
  // An unclosed bracket and text with none come through as they are.
  EXPECT_EQ(Marked("a [xue2 /b/"), "a [xue2 /b/");
  EXPECT_EQ(Marked("  NOMATCH  "), "  NOMATCH  ");
}

TEST(ZhuyinSyllable, WritesEachSyllableByTheBopomofoRules) {
  const struct {
    const char* numbered;
    const char* zhuyin;
  } cases[] = {
      {"ma1", "ㄇㄚ"},     {"ma2", "ㄇㄚˊ"},   {"ma3", "ㄇㄚˇ"},   {"ma4", "ㄇㄚˋ"},  {"ma5", "˙ㄇㄚ"},  // tones
      {"zhi1", "ㄓ"},      {"chi2", "ㄔˊ"},    {"shi4", "ㄕˋ"},    {"ri4", "ㄖˋ"},    {"zi3", "ㄗˇ"},     // no vowel sign
      {"ci2", "ㄘˊ"},      {"si1", "ㄙ"},      {"ji1", "ㄐㄧ"},    {"li3", "ㄌㄧˇ"},                     // but ji, li
      {"ju2", "ㄐㄩˊ"},    {"que4", "ㄑㄩㄝˋ"}, {"xuan3", "ㄒㄩㄢˇ"}, {"jun1", "ㄐㄩㄣ"},               // u after j q x
      {"lu:4", "ㄌㄩˋ"},   {"nu:e4", "ㄋㄩㄝˋ"}, {"lv3", "ㄌㄩˇ"},  {"lu4", "ㄌㄨˋ"},                   // ü elsewhere
      {"yi1", "ㄧ"},       {"ying2", "ㄧㄥˊ"}, {"you3", "ㄧㄡˇ"},  {"ye4", "ㄧㄝˋ"},  {"yong3", "ㄩㄥˇ"}, // y spellings
      {"yu2", "ㄩˊ"},      {"yue4", "ㄩㄝˋ"},  {"yuan2", "ㄩㄢˊ"}, {"yun4", "ㄩㄣˋ"},                    // yu is ü
      {"wu3", "ㄨˇ"},      {"wo3", "ㄨㄛˇ"},   {"wei4", "ㄨㄟˋ"},  {"weng1", "ㄨㄥ"},                     // w spellings
      {"gui4", "ㄍㄨㄟˋ"}, {"liu2", "ㄌㄧㄡˊ"}, {"dun4", "ㄉㄨㄣˋ"}, {"zhong1", "ㄓㄨㄥ"}, {"xiong2", "ㄒㄩㄥˊ"},
      {"bo2", "ㄅㄛˊ"},    {"de5", "˙ㄉㄜ"},   {"er2", "ㄦˊ"},     {"r5", "ㄦ"},      {"huar1", "ㄏㄨㄚㄦ"},  // er, erhua
      {"Zhong1", "ㄓㄨㄥ"}, {"Tai2", "ㄊㄞˊ"},  {"Lu:3", "ㄌㄩˇ"},  {"E2", "ㄜˊ"},                          // capitals
      {"m2", "ㄇˊ"},       {"ng4", "ㄫˋ"},     {"hm5", "˙ㄏㄇ"},                                          // no vowel
      {"xue", "xue"},      {"xue6", "xue6"},   {"zzz1", "zzz1"},    {"C", "C"},        {"·", "·"},         // left alone
      {"xue0", "xue0"},    {"x-ue2", "x-ue2"},                                                          // likewise
  };
  for (const auto& c : cases) EXPECT_EQ(ZhuyinSyllable(c.numbered), c.zhuyin) << c.numbered;
}

TEST(StyleReadingsInText, WritesEachStyleInReadingsAndCrossReferences) {
  const char line[] = "蘇州碼子 [Su1 zhou1 ma3 zi5] /see 蘇州碼子|苏州码子[Su1 zhou1 ma3 zi5]/";
  EXPECT_EQ(StyleReadingsInText(line, ReadingStyle::Numbers), line);
  EXPECT_EQ(StyleReadingsInText(line, ReadingStyle::Marks),
            "蘇州碼子 [Sū zhōu mǎ zi] /see 蘇州碼子|苏州码子[Sū zhōu mǎ zi]/");
  EXPECT_EQ(StyleReadingsInText(line, ReadingStyle::Zhuyin),
            "蘇州碼子 [ㄙㄨ ㄓㄡ ㄇㄚˇ ˙ㄗ] /see 蘇州碼子|苏州码子[ㄙㄨ ㄓㄡ ㄇㄚˇ ˙ㄗ]/");
  // No readings: each bracket goes, with the space before it; an unclosed one stays.
  EXPECT_EQ(StyleReadingsInText(line, ReadingStyle::None), "蘇州碼子 /see 蘇州碼子|苏州码子/");
  EXPECT_EQ(StyleReadingsInText("a [b", ReadingStyle::None), "a [b");
  EXPECT_EQ(StyleReading("Su1 zhou1", ReadingStyle::None), "");
}

TEST(JyutpingTones, GivesEachSyllablesToneOneToSix) {
  const struct {
    const char* reading;
    std::vector<int> tones;
  } cases[] = {
      {"hok6 saang1", {6, 1}},
      {"gwong2 dung1 waa2", {2, 1, 2}},
      {"si3 si4 si5", {3, 4, 5}},
      {"m4", {4}},
      {"ngan4 hong", {4, 0}},  // no tone
      {"hok7 6", {0, 0}},      // not a tone, not a syllable
      {"", {}},
      {"hok6  saang1 ", {6, 1}},  // spaces left over
  };
  for (const auto& c : cases) EXPECT_EQ(JyutpingTones(c.reading), c.tones) << c.reading;
}

}  // namespace
