// SPDX-License-Identifier: MIT
// glossets-cli's front: long lines cut into pieces between characters, as the conversion takes them, and each
// word's line formatted once and kept.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "convert/convert.h"
#include "codepages/codepage.h"
#include "engine/engine.h"
#include "lexicon/lexicon.h"
#include "platform/headless/headless.h"
#include "support/fixture.h"
#include "tools/cli/frontend.h"
#include "tools/cli/gloss.h"
#include "tools/cli/shown.h"
#include "tools/cli/text.h"

namespace {

std::string Convert(const std::string& big5) { return reinterpret_cast<const char*>(cli::ConvertForScan(big5).Text); }

TEST(LineCutter, PiecesOfALongLineConvertAsTheLineDoes) {
  struct Case {
    const char* Name;
    std::string First;
    std::string Repeated;
    bool Big5;
  };
  const Case cases[] = {
      // Bytes 0x80 to 0xA0 stand alone in the conversion, though they lead a pair elsewhere in Big5.
      {"a lone 0x85 first puts every pair at an odd offset", "\x85", "\xB0\xEA", true},  // 國
      {"a letter first", "a", "\xB0\xEA", true},
      {"trail bytes that look like ASCII", "", "\xA4\xA4\xB0\xEA\xA4\x48", true},  // 中國人; 0x48 is H
      {"pairs led by 0xA1, the first lead byte, at odd offsets", "a", "\xA1\x41", true},  // the full-width comma
      {"UTF-8", "a", "中國人", false},
      {"UTF-8 of one lead byte and trail bytes only", "\xE4", "\x80", false},
  };
  for (const auto& c : cases) {
    std::string line = c.First;
    while (line.size() < 3 * cli::LineChunk) line += c.Repeated;
    line += "\n";
    std::vector<std::string> pieces;
    cli::LineCutter cutter(c.Big5, [&](const std::string& piece, bool) {
      // A cutter that takes nothing from a full piece would go on for ever.
      if (pieces.size() > 100) throw std::runtime_error("no end of pieces");
      pieces.push_back(piece);
      return piece.size();
    });
    cutter.Put(line.data(), line.size());
    cutter.Finish();
    ASSERT_GE(pieces.size(), 3u) << c.Name;
    std::string joined, converted;
    for (const auto& piece : pieces) {
      EXPECT_LE(piece.size(), cli::LineChunk) << c.Name;
      joined += piece;
      converted += c.Big5 ? Convert(piece) : Utf8ToBig5(piece);
    }
    EXPECT_EQ(joined, line) << c.Name;
    EXPECT_EQ(converted, c.Big5 ? Convert(line) : Utf8ToBig5(line)) << c.Name;
  }
}

TEST(DetectEncoding, TellsUtf16ByItsMarkOrItsZeros) {
  using cli::TextEncoding;
  const std::string latin(200, 'a');
  const struct {
    const char* Name;
    std::string Start;
    bool Ended;
    TextEncoding::Kind What;
    bool BigEndian, Marked;
  } cases[] = {
      {"low byte first, marked", "\xFF\xFE" + fixture::Utf16Bytes("中", false), false, TextEncoding::Utf16, false, true},
      {"high byte first, marked", "\xFE\xFF", false, TextEncoding::Utf16, true, true},
      {"zeros after each byte", fixture::Utf16Bytes(latin, false), false, TextEncoding::Utf16, false, false},
      {"zeros before each byte", fixture::Utf16Bytes(latin, true), false, TextEncoding::Utf16, true, false},
      {"a short text with zeros, ended", fixture::Utf16Bytes("ab", false), true, TextEncoding::Utf16, false, false},
      {"a short text with zeros, going on", fixture::Utf16Bytes("ab", false), false, TextEncoding::Undecided, false, false},
      {"one zero broken within the probe", fixture::Utf16Bytes(std::string(100, 'a') + "中", false), false,
       TextEncoding::Bytes, false, false},
      // Past the probe the zeros may stop: the text has shown itself already.
      {"zeros over the probe, then Chinese", fixture::Utf16Bytes(latin + "中", true), false, TextEncoding::Utf16, true, false},
      {"UTF-8 Chinese", "中國", false, TextEncoding::Bytes, false, false},
      {"fewer than four bytes", std::string("a\0", 2), true, TextEncoding::Bytes, false, false},
      {"only zeros", std::string(300, '\0'), false, TextEncoding::Bytes, false, false},
      {"nothing, ended", "", true, TextEncoding::Bytes, false, false},
      {"nothing yet", "", false, TextEncoding::Undecided, false, false},
  };
  for (const auto& c : cases) {
    TextEncoding found = cli::DetectEncoding(c.Start, c.Ended);
    EXPECT_EQ(found.What, c.What) << c.Name;
    if (found.What != TextEncoding::Utf16) continue;
    EXPECT_EQ(found.BigEndian, c.BigEndian) << c.Name;
    EXPECT_EQ(found.Marked, c.Marked) << c.Name;
  }
}

TEST(Utf16Decoder, GivesTheSameTextWhereverTheBlocksAreCut) {
  // A character beyond the basic plane is a pair of units: four bytes that a cut may split anywhere.
  const std::string text = "學生🙂a\r\n中";
  for (bool bigEndian : {false, true}) {
    std::string bytes = fixture::Utf16Bytes(text, bigEndian);
    for (size_t cut = 0; cut <= bytes.size(); cut++) {
      cli::Utf16Decoder decoder(bigEndian);
      std::string out;
      decoder.Put(bytes.data(), cut, &out);
      decoder.Put(bytes.data() + cut, bytes.size() - cut, &out);
      decoder.Finish(&out);
      EXPECT_EQ(out, text) << bigEndian << " cut at " << cut;
    }
  }
  // A lone surrogate, and a last byte without its pair, are shown as the replacement character.
  cli::Utf16Decoder decoder(false);
  std::string out;
  decoder.Put("\x3D\xD8\x41\x00\x42", 5, &out);
  decoder.Finish(&out);
  EXPECT_EQ(out, "\uFFFDA\uFFFD");
}

TEST(ShownWords, KeepsTheMostRecentlyUsedWithinItsBounds) {
  struct Case {
    const char* Name;
    size_t Records, Bytes;
    std::vector<std::string> Steps;  // "+key=form" keeps, "?key" finds
    std::vector<std::string> Kept, Gone;
  };
  const Case cases[] = {
      {"the oldest goes past the records", 2, 1000, {"+a=1", "+b=2", "+c=3"}, {"b", "c"}, {"a"}},
      {"a find makes a record the newest", 2, 1000, {"+a=1", "+b=2", "?a", "+c=3"}, {"a", "c"}, {"b"}},
      {"the oldest go past the bytes", 10, 8, {"+a=123", "+b=123", "+c=1"}, {"b", "c"}, {"a"}},
      {"one record larger than the bytes stays", 10, 4, {"+a=1", "+b=123456"}, {"b"}, {"a"}},
      {"a key kept again holds its new form", 2, 1000, {"+a=1", "+b=2", "+a=3", "+c=4"}, {"a", "c"}, {"b"}},
  };
  for (const auto& c : cases) {
    cli::ShownWords shown(c.Records, c.Bytes);
    std::string last;
    for (const std::string& step : c.Steps) {
      if (step[0] == '+') {
        size_t equals = step.find('=');
        last = step.substr(1, equals - 1);
        EXPECT_EQ(shown.Keep(last, step.substr(equals + 1)), step.substr(equals + 1)) << c.Name;
      } else {
        EXPECT_NE(shown.Find(step.substr(1)), nullptr) << c.Name << " " << step;
      }
    }
    for (const std::string& key : c.Kept) EXPECT_NE(shown.Find(key), nullptr) << c.Name << " keeps " << key;
    for (const std::string& key : c.Gone) EXPECT_EQ(shown.Find(key), nullptr) << c.Name << " lets go of " << key;
    EXPECT_EQ(shown.Records(), c.Kept.size()) << c.Name;
  }
  cli::ShownWords shown;
  shown.Keep("a", "1");
  shown.Keep("a", "22");
  EXPECT_EQ(*shown.Find("a"), "22");
  EXPECT_EQ(shown.Bytes(), 3u);
}

// The real data folder entered, the tables loaded, the dictionary and its whole entries opened; skips without it.
class GlossLineRealData : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::path data = GLOSSETS_DATA_DIR;
    for (const char* name : {"cdicteuc", "cdicteuc.xjdx", "b2jtab.tbl", "suptab.tbl", "cdictentries"}) {
      if (!std::filesystem::exists(data / name)) GTEST_SKIP() << "no " << name << " in " << data;
    }
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(data);
    headless::Reset();
    LoadConversionTables(nullptr);
    OpenDictionaries(nullptr);
    std::string problem;
    ASSERT_TRUE(entries_.Open("", &problem)) << problem;
  }
  void TearDown() override {
    if (previous_.empty()) return;
    entries_.Close();
    fixture::ClearEngine();
    ReleaseConversionBlocks();
    std::filesystem::current_path(previous_);
    headless::Reset();
  }
  std::string Gloss(const std::string& line, const cli::Options& options, cli::ShownWords* shown) {
    cli::MissingCharacters missing;
    return cli::GlossLine(line, options, cli::LinePlace{}, &missing, &entries_, shown);
  }
  entries::EntriesFile entries_;
  std::filesystem::path previous_;
};

// 颱風 and 臺風 reach the same line, and each shows its own entry first, also when the other was shown before.
TEST_F(GlossLineRealData, EachTypedFormOfALineShowsItsOwnEntryFirst) {
  for (bool json : {false, true}) {
    cli::Options options;
    options.All = !json;
    options.Json = json;
    cli::ShownWords shown;
    std::string typhoon = Gloss("颱風\n", options, &shown);
    std::string stage = Gloss("臺風\n", options, &shown);
    EXPECT_EQ(Gloss("颱風\n", options, &shown), typhoon) << json;
    EXPECT_NE(typhoon, stage);
    EXPECT_LT(typhoon.find("typhoon"), typhoon.find("stage presence")) << typhoon;
    EXPECT_LT(stage.find("stage presence"), stage.find("typhoon")) << stage;
    EXPECT_EQ(stage, Gloss("臺風\n", options, nullptr));
  }
}

// Forms kept from line to line, with a store small enough to let go of most, print what formatting each word
// afresh prints: real running text, in each reading style, with the whole entries and without.
TEST_F(GlossLineRealData, KeptFormsPrintWhatFormattingAfreshPrints) {
  std::vector<std::string> lines = fixture::CatalogueLines();
  std::ifstream paragraphs(std::string(GLOSSETS_SOURCE_DIR) + "/tests/support/paragraphs.txt");
  for (std::string line; std::getline(paragraphs, line);) lines.push_back(line);
  if (lines.size() > 8000) lines.resize(8000);
  for (int mode = 0; mode < 4; mode++) {
    cli::Options options;
    options.Json = mode % 2 == 1;
    options.All = !options.Json;
    options.Style = mode < 2 ? entries::ReadingStyle::Marks : entries::ReadingStyle::Zhuyin;
    cli::ShownWords small(64, 1 << 14);
    cli::ShownWords large;
    size_t bytes = 0;
    for (const std::string& line : lines) {
      std::string fresh = Gloss(line + "\n", options, nullptr);
      ASSERT_EQ(Gloss(line + "\n", options, &small), fresh) << mode << ": " << line;
      ASSERT_EQ(Gloss(line + "\n", options, &large), fresh) << mode << ": " << line;
      bytes += fresh.size();
    }
    EXPECT_GT(bytes, 100000u);
    EXPECT_LE(small.Records(), 64u);
    EXPECT_LE(small.Bytes(), size_t{1} << 14);
  }
  // Without the whole entries, the dictionary lines.
  entries_.Close();
  cli::Options options;
  options.All = true;
  cli::ShownWords shown(64, 1 << 14);
  for (const std::string& line : lines) {
    cli::MissingCharacters missing;
    ASSERT_EQ(cli::GlossLine(line + "\n", options, cli::LinePlace{}, &missing, nullptr, &shown),
              cli::GlossLine(line + "\n", options, cli::LinePlace{}, &missing, nullptr, nullptr)) << line;
  }
}

// The output of --all or --json for a text read in blocks of `block` bytes, long lines cut into pieces.
std::string GlossInBlocks(const std::string& text, const cli::Options& options, size_t block,
                          const lexicon::Lexicon* words = nullptr) {
  std::string out;
  cli::MissingCharacters missing;
  cli::TextGlosser glosser(options, nullptr, &missing, nullptr, nullptr, [&](const std::string& piece) { out += piece; },
                           words);
  for (size_t at = 0; at < text.size(); at += block) glosser.Put(text.data() + at, std::min(block, text.size() - at));
  glosser.Finish();
  return out;
}

TEST(TextGlosser, LongLinesGiveTheWordsOfTheUncutLine) {
  fixture::DataDir dir;
  fixture::WriteStandardData(dir);
  LoadConversionTables(nullptr);
  OpenDictionaries(nullptr);
  // Words of three, two and one characters, and ASCII, at every offset against the 4,096-byte cuts.
  const struct {
    const char* Name;
    std::string First;
    std::string Repeated;
  } cases[] = {
      {"three-character words", "", "中國人"},
      {"after one letter", "a", "中國人"},
      {"mixed", "x", "中國人學生中國 ab 學人"},
      {"with NULs", "中", std::string("國人\0學生", 10)},
  };
  for (const auto& c : cases) {
    std::string line = c.First;
    while (line.size() < 5 * cli::LineChunk) line += c.Repeated;
    for (bool json : {false, true}) {
      cli::Options options;
      options.All = true;
      options.Json = json;
      cli::MissingCharacters missing;
      // The reference: the whole line glossed in one piece.
      std::string whole = cli::GlossLine(line, options, cli::LinePlace{}, &missing);
      EXPECT_EQ(GlossInBlocks(line + "\n", options, 65536), whole + (json ? "" : "\n")) << c.Name << json;
      EXPECT_EQ(GlossInBlocks(line, options, 997), whole) << c.Name << json;
      // The same words from Big5 input.
      options.Big5 = true;
      std::string big5 = Utf8ToBig5(line);
      EXPECT_EQ(GlossInBlocks(big5, options, 4093), whole) << c.Name << json;
    }
  }
  // Big5 whose scan stands inside characters from a lone byte on: every piece goes on where the scan stood.
  std::string misaligned = "\x85";
  while (misaligned.size() < 5 * cli::LineChunk) misaligned += "\xB0\xEA";  // 國
  for (bool json : {false, true}) {
    cli::Options options;
    options.All = options.Big5 = true;
    options.Json = json;
    cli::MissingCharacters missing;
    EXPECT_EQ(GlossInBlocks(misaligned, options, 4099), cli::GlossLine(misaligned, options, cli::LinePlace{}, &missing))
        << json;
  }
  fixture::ClearEngine();
}

TEST(TextGlosser, LongLinesGiveTheWordsOfTheUncutLineOverTheReadersDictionary) {
  fixture::DataDir dir;
  dir.Write(lexicon::LexiconFileName,
            lexicon::MakeLexicon({{"中國", "中国", "Zhong1 guo2", {"China"}, ""},
                                  {"中國人", "中国人", "Zhong1 guo2 ren2", {"Chinese person"}, ""},
                                  {"國人", "国人", "guo2 ren2", {"compatriots"}, ""},
                                  {"人", "人", "ren2", {"person"}, ""},
                                  {"學生", "学生", "xue2 sheng5", {"student"}, ""},
                                  {"還", "还", "hai2", {"still"}, ""},
                                  {"還", "还", "huan2", {"to give back"}, ""},
                                  {"我", "我", "wo3", {"I"}, ""}},
                                 {{"中國", 60}, {"中國人", 130}, {"國人", 70}, {"人", 40}}));
  lexicon::Lexicon words;
  std::string problem;
  ASSERT_TRUE(words.Open(dir.Path().string(), &problem)) << problem;
  const struct {
    const char* Name;
    std::string First;
    std::string Repeated;
    bool Big5;
  } cases[] = {
      {"words whose path the cut could change", "", "中國人學生中國人", false},
      {"signs and letters between them", "a", "中國人，學生 ab 人", false},
      // 還 before 我 reads huan2, before another 還 hai2: the neighbour after a word is known at every cut.
      {"a reading chosen by the neighbours", "", "還我還", false},
      // A pair that Big5 has no character for shows as two signs: a piece never ends between them.
      {"Big5 pairs shown as two signs", "", "\xC8\xC8\xC8\xA4\xA4\xB0\xEA\xA4\x48", true},
  };
  for (const auto& c : cases) {
    std::string line = c.First;
    while (line.size() < 5 * cli::LineChunk) line += c.Repeated;
    for (bool json : {false, true}) {
      cli::Options options;
      options.All = true;
      options.Json = json;
      options.Big5 = c.Big5;
      cli::MissingCharacters missing;
      std::string whole = cli::GlossLine(line, options, cli::LinePlace{}, &missing, nullptr, nullptr, &words);
      for (size_t block : {size_t{65536}, size_t{997}})
        EXPECT_EQ(GlossInBlocks(line, options, block, &words), whole) << c.Name << json << block;
    }
  }
}

}  // namespace
