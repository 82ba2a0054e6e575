// SPDX-License-Identifier: MIT
// The generated "kanarom.cnv": it loads whole within the limits and romanizes every kana and common words.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support.h"

namespace romajitest {
namespace {

// Checks the real table file rather than a small one made up for a test. SetUp reads the file at
// KANAROM_PATH as raw bytes and passes them to LoadTable, which writes them out as "kanarom.cnv"
// and loads that. The base SetUp has to come first, since it releases the earlier blocks and makes
// the scratch folder. The tests then either compare file_ with the records in RomajiTable, or send
// kana through Romanize and RomanizeUnicode and check the romaji that comes back.
class Kanarom : public RomajiTest {
 protected:
  void SetUp() override {
    RomajiTest::SetUp();
    std::ifstream in(KANAROM_PATH, std::ios::binary);
    ASSERT_TRUE(in) << KANAROM_PATH;
    std::stringstream bytes;
    bytes << in.rdbuf();
    file_ = bytes.str();
    LoadTable(file_);
    ASSERT_NE(RomajiTable, nullptr);
  }
  std::string file_;
};

// Counts the records in use from first up to last and expects them to lie together: once a blank
// record is met, the rest of the range must be blank too.
int LoadedRecords(int first, int last) {
  int count = 0;
  while (first + count < last && !IsBlank(first + count)) count++;
  for (int r = first + count; r < last; r++) EXPECT_TRUE(IsBlank(r)) << "record " << r << " after a gap";
  return count;
}

TEST_F(Kanarom, LoadsEveryEntryWithinTheLimits) {
  EXPECT_LE(file_.size(), static_cast<size_t>(RomajiFileRead));
  int entries = 0;
  int escapeLines = 0;
  std::istringstream lines(file_);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), static_cast<size_t>(RomajiLineSize - 1)) << line;
    unsigned char converted[RomajiLineSize];
    JisToEuc(converted, reinterpret_cast<const unsigned char*>(line.c_str()));
    if (line.find('\x1B') != std::string::npos) escapeLines++;
    if (converted[0] != '#' && converted[0] != '$') entries++;
  }
  EXPECT_GE(escapeLines, 3);
  int hiragana = LoadedRecords(0, KatakanaArea);
  int katakana = LoadedRecords(KatakanaArea, RomajiRecords);
  EXPECT_LT(katakana, KatakanaEntryLimit);
  // Each line that opens with neither '#' nor '$' after conversion must have become one record, so
  // an entry dropped in loading shows up here as a difference.
  EXPECT_EQ(hiragana + katakana, entries);
}

TEST_F(Kanarom, EveryKanaOfRowsFourAndFiveRomanizes) {
  std::vector<std::string> kana = {"\xA1\xBC"};
  for (unsigned code = 0xA4A1; code <= 0xA4F3; code++) kana.push_back({char(code >> 8), char(code & 0xFF)});
  for (unsigned code = 0xA5A1; code <= 0xA5F6; code++) kana.push_back({char(code >> 8), char(code & 0xFF)});
  for (const std::string& k : kana) {
    std::string romaji = Romanize(k);
    EXPECT_FALSE(romaji.empty()) << std::hex << (0xFF & k[0]) << (0xFF & k[1]);
    // Romanize puts out a '#' for each byte of a kana that no record matches, so one here means a
    // gap in the table.
    EXPECT_EQ(romaji.find('#'), std::string::npos) << romaji;
  }
}

// A sequence listed after an entry for its first character would never match.
TEST_F(Kanarom, EveryEntryIsReachedBeforeItsPrefixes) {
  for (int r = 0; r < RomajiRecords; r++) {
    if (IsBlank(r)) continue;
    std::string expected = RomajiOf(r);
    // A small tsu on its own has no consonant after it to double, so its "*" comes out as "t-";
    // the katakana one is then upper-cased to "T-".
    if (expected == "*") expected = "t-";
    if (KanaOf(r)[0] == '\xA5') {
      for (char& c : expected) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    }
    // If き stood before きゃ, the kana of the きゃ record would come out as ki and something more, not
    // as kya, and the comparison would fail at that record.
    EXPECT_EQ(Romanize(KanaOf(r)), expected) << "record " << r;
  }
}

TEST_F(Kanarom, WordsComeOutInHepburn) {
  const std::vector<std::pair<std::string, std::string>> words = {
      {"コンピューター", "KONPYU-TA-"}, {"きって", "kitte"},         {"ちょっと", "chotto"},
      {"まっちゃ", "matcha"},           {"きんえん", "kin'en"},        {"ティッシュ", "TISSHU"},
      {"ヴァイオリン", "VAIORIN"},      {"ぱぴぷぺぽ", "papipupepo"},  {"フォーク", "FO-KU"},
      {"じゅうどう", "juudou"},         {"ウィスキー.", "WISUKI."},    {"しんぶん", "shinbun"},
  };
  for (const auto& [word, romaji] : words) EXPECT_EQ(Romanize(EucJp(word)), romaji) << word;
}

// The reader view's copied text: its kana in whole runs through the same table, the other characters kept.
TEST_F(Kanarom, KanaOfUnicodeTextComeOutInWholeRuns) {
  const std::vector<std::pair<std::u16string, std::string>> texts = {
      {u"ファイル", "FAIRU"},
      {u"行って", "行tte"},
      {u"しょう", "shou"},
      {u"ファイルを開いてください。", "FAIRUO開itekudasai。"},  // one run from the katakana on: upper case
      {u"コンピューター\r\nちょっと待っ.", "KONPYU-TA-\r\nchotto待t."},
      {u"中華民國 abc", "中華民國 abc"},
  };
  for (const auto& [text, romaji] : texts) EXPECT_EQ(RomanizeUnicode(text), romaji) << romaji;
}

}  // namespace
}  // namespace romajitest
