// SPDX-License-Identifier: MIT
// glossets-cli's front: long lines cut into pieces between characters, as the conversion takes them.
#include <gtest/gtest.h>

#include <cstdio>

#include "convert/convert.h"
#include "codepages/codepage.h"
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
    cli::LineCutter cutter(c.Big5, [&](const std::string& piece) { pieces.push_back(piece); });
    for (char ch : line) cutter.Put(static_cast<unsigned char>(ch));
    cutter.Put(EOF);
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

}  // namespace
