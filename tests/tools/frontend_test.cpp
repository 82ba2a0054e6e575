// glossets-cli's front: long lines cut into pieces between characters, as the conversion takes them.
#include <gtest/gtest.h>

#include <cstdio>

#include "convert/convert.h"
#include "codepages/codepage.h"
#include "engine/engine.h"
#include "support/fixture.h"
#include "tools/cli/frontend.h"

namespace {

std::string Convert(const std::string& big5) {
  std::vector<unsigned char> out(big5.size() * 2 + 2);
  ConvertBig5Text(reinterpret_cast<const unsigned char*>(big5.c_str()), out.data(), static_cast<int>(out.size()));
  return reinterpret_cast<char*>(out.data());
}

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
      {"UTF-8", "a", "中國人", false},
  };
  for (const auto& c : cases) {
    std::string line = c.First;
    while (line.size() < 3 * cli::LineChunk) line += c.Repeated;
    line += "\n";
    std::vector<std::string> pieces;
    cli::LineCutter cutter(c.Big5, [&](const std::string& piece, bool) {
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

// The output of --all or --json for a text read in blocks of `block` bytes, long lines cut into pieces.
std::string GlossInBlocks(const std::string& text, const cli::Options& options, size_t block) {
  std::string out;
  cli::MissingCharacters missing;
  cli::TextGlosser glosser(options, nullptr, &missing, nullptr, [&](const std::string& piece) { out += piece; });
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

}  // namespace
