// SPDX-License-Identifier: MIT
// The data files made from the real sources in this build tree: layout limits, and the sample words' lines.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "fixtures.h"
#include "codepages/codepage.h"
#include "lexicon/lexicon.h"

using namespace datagen;
using namespace pinned;

namespace {

// Checks the generated data files in the build tree, and skips each test when the tables or the
// dictionary are absent. The layout tests walk the raw bytes of the files. The word tests turn a
// traditional word into Big5, pass it through both tables with ConvertBig5, and look for the
// resulting EUC text as a headword in the dictionary, so they fail when the tables and the
// dictionary disagree.
std::string DataFile(const char* name) { return std::string(GLOSSETS_DATA_DIR) + "/" + name; }

// The report and the entries file are not looked for here, so the tests that read them fail, not
// skip, if just those are missing.
bool HaveData() {
  return std::filesystem::exists(DataFile("cdicteuc")) && std::filesystem::exists(DataFile("b2jtab.tbl")) &&
         std::filesystem::exists(DataFile("suptab.tbl"));
}

// Big5 text converted by the two tables as their layout says.
std::string ConvertBig5(const std::string& big5, const std::string& table, const std::string& sup) {
  std::string out;
  // Steps over two bytes at a time, so the input must consist of two-byte codes alone; an ASCII
  // byte would shift all pairs after it.
  for (size_t i = 0; i + 1 < big5.size(); i += 2) {
    int number = Big5NumberOfCode(static_cast<unsigned char>(big5[i]) << 8 | static_cast<unsigned char>(big5[i + 1]));
    auto entry = TableEntry(table, number);
    int j = SupplementReference(entry);
    // Below zero the entry is itself the two-byte character; otherwise it points to a string of
    // some other length.
    if (j < 0) {
      out += static_cast<char>(entry.first);
      out += static_cast<char>(entry.second);
    } else {
      // Appending from a char pointer stops at the NUL that ends the supplement string.
      out += sup.c_str() + SupplementOffset(sup, j);
    }
  }
  return out;
}

// The two tables and the dictionary text, which starts with an LF here so that every line follows one.
struct RealFiles {
  std::string table = ReadWholeFile(DataFile("b2jtab.tbl"));
  std::string sup = ReadWholeFile(DataFile("suptab.tbl"));
  // With the added LF, a search for an LF and a headword also finds the first line, and cannot
  // match the tail of a longer headword.
  std::string text = "\n" + ReadWholeFile(DataFile("cdicteuc"));
};

}  // namespace

TEST(RealData, TablesKeepEveryLimit) {
  if (!HaveData()) GTEST_SKIP() << "no data files in " << GLOSSETS_DATA_DIR;
  std::string table = ReadWholeFile(DataFile("b2jtab.tbl"));
  std::string sup = ReadWholeFile(DataFile("suptab.tbl"));
  ASSERT_EQ(table.size(), size_t{TableBytes});
  ASSERT_EQ(sup.size(), size_t{SupplementBytes});
  // Follows each reference to its string, checking each step before the next relies on it: the
  // number, then the offset, then the closing NUL.
  for (int number = 1; number <= TableEntries; ++number) {
    auto entry = TableEntry(table, number);
    ASSERT_NE(entry.first, 0) << number;  // every code maps to something
    int j = SupplementReference(entry);
    if (j < 0) continue;
    ASSERT_LT(j, SupplementNumbers) << number;
    size_t offset = SupplementOffset(sup, j);
    ASSERT_LT(offset, sup.size()) << number;
    size_t end = sup.find('\0', offset);
    // Without this check a missing NUL would make the length below a huge number.
    ASSERT_NE(end, std::string::npos) << number;
    ASSERT_LE(end - offset, 255u) << number;
    // An unused number has an empty string, so a code that refers to one would show nothing.
    ASSERT_GT(end, offset) << number;
  }
}

TEST(RealData, DictionaryLinesEndWithCrLfAndHoldNoNul) {
  if (!HaveData()) GTEST_SKIP() << "no data files in " << GLOSSETS_DATA_DIR;
  std::string text = ReadWholeFile(DataFile("cdicteuc"));
  // A floor that a cut-off or fixture-sized dictionary does not reach.
  ASSERT_GT(text.size(), 1000000u);
  EXPECT_EQ(text.find('\0'), std::string::npos);
  // Checked before the loop, so that even the last CR has a byte after it to look at.
  ASSERT_TRUE(text.ends_with("\r\n"));
  for (size_t cr = text.find('\r'); cr != std::string::npos; cr = text.find('\r', cr + 1)) {
    ASSERT_EQ(text[cr + 1], '\n') << "a CR inside a line at " << cr;
  }
  // The loop above pairs each CR with an LF; this one pairs each LF with a CR, so neither occurs
  // alone.
  for (size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', lf + 1)) {
    ASSERT_EQ(text[lf - 1], '\r') << "an LF without its CR at " << lf;
  }
}

TEST(RealData, SampleWordsConvertToHeadwordsOfTheDictionary) {
  if (!HaveData()) GTEST_SKIP() << "no data files in " << GLOSSETS_DATA_DIR;
  RealFiles files;
  const std::string &table = files.table, &sup = files.sup, &text = files.text;
  struct Case {
    const char* traditional;
    const char* headword;
    const char* gloss;
  } cases[] = {
      {"中華民國", "中华民国", "Republic of China"},
      {"學生", "学生", "student"},
      {"電腦", "电脑", "computer"},
      {"颱風", "台风", "typhoon"},
  };
  for (const Case& c : cases) {
    std::string headword = ConvertBig5(Utf8ToBig5(c.traditional), table, sup);
    EXPECT_EQ(headword, Utf8ToEuc(c.headword)) << c.traditional;
    // The space and bracket close the headword, so a longer word that begins with the same
    // characters does not match.
    size_t line = text.find("\n" + headword + " [");
    ASSERT_NE(line, std::string::npos) << c.traditional;
    // line is the LF before the entry. With LFs at 10 and 50 this takes the 39 bytes from 11 to
    // 49, the CR included.
    std::string found = text.substr(line + 1, text.find('\n', line + 1) - line - 1);
    EXPECT_NE(found.find(c.gloss), std::string::npos) << EucToUtf8(found);
  }
}

TEST(RealData, EverydayCharactersShowTheirCommonReadingFirst) {
  if (!HaveData()) GTEST_SKIP() << "no data files in " << GLOSSETS_DATA_DIR;
  RealFiles files;
  const std::string &table = files.table, &sup = files.sup, &text = files.text;
  struct Case {
    const char* traditional;
    const char* reading;
  } cases[] = {
      {"說", "shuo1"}, {"要", "yao4"}, {"上", "shang4"}, {"過", "guo4"}, {"最", "zui4"}, {"那", "na4"},
      {"與", "yu3"},   {"萬", "wan4"}, {"係", "xi4"},    {"以", "yi3"},  {"得", "de5"},  {"南", "nan2"},
      // Words whose characters GB 2312 lacks, reached through our stand-ins.
      {"剪綵", "jian3 cai3"}, {"痲疹", "ma2 zhen3"}, {"牴觸", "di3 chu4"}, {"涅槃", "nie4 pan2"},
  };
  for (const Case& c : cases) {
    std::string headword = ConvertBig5(Utf8ToBig5(c.traditional), table, sup);
    size_t line = text.find("\n" + headword + " ");
    ASSERT_NE(line, std::string::npos) << c.traditional;
    // Starting one byte further on skips the match just found. A second hit would mean that the
    // readings of one headword were not merged into one line.
    EXPECT_EQ(text.find("\n" + headword + " ", line + 1), std::string::npos) << c.traditional << ": one line only";
    size_t open = text.find('[', line);
    // The first bracket holds the first reading: with brackets at 5 and 10, the 4 bytes between
    // them, such as "yao4".
    std::string first = text.substr(open + 1, text.find(']', open) - open - 1);
    EXPECT_EQ(first, c.reading) << c.traditional;
  }
}

TEST(RealData, EveryLineFitsWhatThePanesShowAndTheReportIsThere) {
  if (!HaveData()) GTEST_SKIP() << "no data files in " << GLOSSETS_DATA_DIR;
  std::string text = ReadWholeFile(DataFile("cdicteuc"));
  size_t start = 0;
  // The step expression uses the start that the body has just moved past the CR LF, so the
  // measured length leaves the line end out.
  for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
    ASSERT_LE(end - start, LineBytesMax) << EucToUtf8(text.substr(start, end - start));
    start = end + 2;
  }
  std::string report = ReadWholeFile(DataFile("data-report.txt"));
  EXPECT_NE(report.find("Big5 codes given a reading: "), std::string::npos);
}

// The lines that had to be fitted keep what readers need: the window shows them.
TEST(RealData, FittedLinesKeepTheSensesReadersNeedFirst) {
  if (!HaveData()) GTEST_SKIP() << "no data files in " << GLOSSETS_DATA_DIR;
  RealFiles files;
  struct Case {
    const char* traditional;
    const char* kept;  // a sense the first reading keeps
    bool first;        // and as its first sense
  } cases[] = {
      {"的", "of; ~'s (possessive particle)", true},
      {"被", "used to indicate passive voice", false},
      {"點", "point; dot", false},
      {"把", "to hold; to grasp", true},
      {"來", "in order to", false},
      {"開啟", "to open", false},
      {"解", "to explain", false},
      {"那", "then (in that case)", false},
      {"別", "don't", false},
  };
  for (const Case& c : cases) {
    std::string headword = ConvertBig5(Utf8ToBig5(c.traditional), files.table, files.sup);
    size_t line = files.text.find("\n" + headword + " [");
    ASSERT_NE(line, std::string::npos) << c.traditional;
    std::string found = EucToUtf8(files.text.substr(line + 1, files.text.find('\r', line + 1) - line - 1));
    std::string firstReading = found.substr(0, found.find("/ ["));
    EXPECT_NE(firstReading.find(c.kept), std::string::npos) << found;
    if (c.first) {
      EXPECT_EQ(firstReading.substr(firstReading.find("] /") + 3, strlen(c.kept)), c.kept) << found;
    }
  }
}

// The whole entries beside the lines: the typed forms of merged lines, every sense.
TEST(RealData, EntriesFileHoldsTheWholeEntriesOfEachLine) {
  if (!HaveData()) GTEST_SKIP() << "no data files in " << GLOSSETS_DATA_DIR;
  std::string entries = ReadWholeFile(DataFile("cdictentries"));
  // Tabs separate the route to the headword, the traditional form, the headword, the reading and
  // the senses. 颱風 and 臺風 share the headword 台风 but keep a record each. The record for 隻 is given
  // without its end, so more senses may follow there.
  for (const char* record : {"simplified\t颱風\t台风\ttai2 feng1\t/typhoon/\n",
                             "simplified\t隻\t只\tzhi1\t/classifier for birds and certain animals",
                             "simplified\t臺風\t台风\ttai2 feng1\t/stage presence, poise/\n",
                             "itself\t只\t只\tzhi3\t/only; merely; just/\n"}) {
    EXPECT_NE(entries.find(record), std::string::npos) << record;
  }
}

namespace {

// The first Jyutping reading of a headword of the real reader's dictionary, "*" before a built one; "" for none.
std::string FirstJyutping(const lexicon::Lexicon& words, const char* word) {
  lexicon::Cantonese cantonese;
  if (!words.Jyutping(words.Find(word), &cantonese)) return "";
  return (cantonese.Built ? "*" : "") + cantonese.Readings.front();
}

}  // namespace

TEST(RealData, HeadwordsReadInJyutpingAsTheWordListReadsThem) {
  lexicon::Lexicon words;
  std::string problem;
  if (!words.Open(GLOSSETS_DATA_DIR, &problem)) GTEST_SKIP() << problem;
  const struct {
    const char* word;
    const char* jyutping;
  } cases[] = {
      {"學生", "hok6 saang1"},       {"香港", "hoeng1 gong2"}, {"廣東話", "gwong2 dung1 waa2"},
      {"颱風", "toi4 fung1"},        {"銀行", "ngan4 hong4"},  {"佢", "keoi5"},
      {"学生", "hok6 saang1"},       // a simplified headword, by its traditional form
      {"银行", "ngan4 hong4"},
      {"喺", "hai2"},
      // Polyphones read by the word, not by the character's first reading (行 haang4, 長 coeng4, 重 cung4 ...).
      {"行路", "haang4 lou6"},  {"行人", "hang4 jan4"},   {"行業", "hong4 jip6"},    {"投降", "tau4 hong4"},
      {"校長", "haau6 zoeng2"}, {"長大", "zoeng2 daai6"}, {"長城", "coeng4 sing4"},  {"長度", "coeng4 dou6"},
      {"重要", "zung6 jiu3"},   {"重複", "cung4 fuk1"},   {"重新", "cung4 san1"},    {"音樂", "jam1 ngok6"},
      {"快樂", "faai3 lok6"},   {"睡覺", "seoi6 gaau3"},  {"覺得", "gok3 dak1"},     {"數學", "sou3 hok6"},
      {"好人", "hou2 jan4"},    {"愛好", "oi3 hou3"},     {"空調", "hung1 tiu4"},    {"還是", "waan4 si6"},
      {"會計", "wui6 gai3"},    {"方便", "fong1 bin6"},   {"朝代", "ciu4 doi6"},     {"傳說", "cyun4 syut3"},
      {"處所", "cyu3 so2"},     {"參差", "caam1 ci1"},    {"降落", "gong3 lok6"},    {"自傳", "zi6 zyun2"},
      {"中意", "zung1 ji3"},    {"教書", "gaau3 syu1"},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstJyutping(words, c.word), c.jyutping) << c.word;
  // A word with several readings keeps them all, in the list's order.
  lexicon::Cantonese word;
  ASSERT_TRUE(words.Jyutping(words.Find("處理"), &word));
  EXPECT_EQ(word.Readings, (std::vector<std::string>{"cyu2 lei5", "cyu5 lei5"}));
  // A headword that the word list lacks is built from its characters, and marked.
  ASSERT_TRUE(words.Jyutping(words.Find("銀行家"), &word));
  EXPECT_TRUE(word.Built);
  EXPECT_EQ(word.Readings, std::vector<std::string>{"ngan4 hong4 gaa1"});  // 銀行 as the list reads it
  // A character's readings, the most weighted first; the list's order where they weigh the same.
  lexicon::Cantonese row;
  ASSERT_TRUE(words.Jyutping(words.Find("行"), &row));
  EXPECT_EQ(row.Readings, (std::vector<std::string>{"haang4", "hang4", "hang6", "hong4", "hong2", "hong6"}));
  EXPECT_FALSE(row.Built);
}
