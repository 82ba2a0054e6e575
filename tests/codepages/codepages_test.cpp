// SPDX-License-Identifier: MIT
// Code pages: the generated tables, looked up both ways, and the text conversions over them.
#include <gtest/gtest.h>

#include "codepages/codepage.h"

namespace {

TEST(CodePages, Big5BothWaysWithKanaAndQuestionMarks) {
  // あ is 0xC6 0xE8 in this Big5; 中 is 0xA4 0xA4; the euro sign is CP950's 0xA3 0xE1; 🙂 is not in Big5.
  EXPECT_EQ(Utf8ToBig5("a\xE3\x81\x82\xE4\xB8\xAD"), "a\xC6\xE8\xA4\xA4");
  EXPECT_EQ(Utf8ToBig5("\xE2\x82\xAC"), "\xA3\xE1");
  EXPECT_EQ(Utf8ToBig5("\xF0\x9F\x99\x82x"), "?x");
  EXPECT_EQ(Big5ToUtf8("\xC6\xE8\xA4\xA4"), "\xE3\x81\x82\xE4\xB8\xAD");
  EXPECT_EQ(Big5CodeToUnicode(0xC6, 0xE8), U'\u3042');
  EXPECT_EQ(Big5CodeToUnicode(0xA1, 0x7F), 0u);
  EXPECT_EQ(UnicodeToGbCode(U'\u4E2D'), 0xD6D0u);
  EXPECT_EQ(EucToUtf8("\xD6\xD0\xA4\xA2"), "\xE4\xB8\xAD\xE3\x81\x82");
  EXPECT_EQ(Utf8ToEuc("\xE4\xB8\xAD\xE9\xBE\x8D"), "\xD6\xD0?");  // 龍 is traditional only
}

TEST(CodePages, SimplifiedTextReadsAsTraditional) {
  // A character that Big5 lacks takes the first of its traditional variants that Big5 has (发: 發 before 髮).
  const struct {
    char32_t ch;
    unsigned code;
  } cases[] = {
      {U'學', 0xBEC7}, {U'学', 0xBEC7}, {U'发', 0xB56F}, {U'台', 0xA578}, {U'\U0001F642', 0}, {U'a', 0},
  };
  for (const auto& c : cases) EXPECT_EQ(IntakeBig5Code(c.ch), c.code) << std::hex << static_cast<unsigned>(c.ch);
  EXPECT_EQ(Utf8ToBig5("中华"), Utf8ToBig5("中華"));
  EXPECT_EQ(UnicodeToBig5Code(U'学'), 0u);  // the code page itself stays as it is
}

TEST(CodePages, Big5BytesTraceBackToTheirCharacters) {
  // Each Big5 byte points at where its character starts in the UTF-8; a stray byte is a character.
  std::vector<size_t> origins;
  EXPECT_EQ(Utf8ToBig5("a\xE4\xB8\xAD\xF0\x9F\x99\x82\x80x", &origins), "a\xA4\xA4??x");
  EXPECT_EQ(origins, (std::vector<size_t>{0, 1, 1, 4, 8, 9}));
}

// The edges of the tables: both ends of each code page, codes outside them, a character with two codes, and
// the characters that lie beyond the Basic Multilingual Plane.
TEST(CodePages, TableEdgesAndCharactersBeyondThePlane) {
  struct Case {
    unsigned Code;   // Big5 code (lead << 8 | trail)
    char32_t Ch;     // what it decodes to, 0 for nothing
    unsigned Back;   // the code that the character encodes to
  };
  const Case big5[] = {
      {0xA140, U'\u3000', 0xA140},    // the first code
      {0xF9FE, U'\u2593', 0xF9FE},    // the last code of CP950's characters
      {0xA2CC, U'\u5341', 0xA2CC},    // 十 has two codes; the lower one wins
      {0xA451, U'\u5341', 0xA2CC},
      {0xC87A, U'\U000200CC', 0xC87A},  // from the block taken from BIG5-HKSCS, beyond the plane
      {0xC8A4, U'\U00027607', 0xC8A4},
      {0xC6A1, U'\u2460', 0xC6A1},    // the block's first code, a circled one
      {0xA0A1, 0, 0},                 // a lead byte below the range
      {0xFF40, 0, 0},                 // and above it
      {0xA1A0, 0, 0},                 // a trail byte between the two ranges
  };
  for (const Case& c : big5) {
    SCOPED_TRACE(testing::Message() << std::hex << c.Code);
    EXPECT_EQ(Big5CodeToUnicode(c.Code >> 8, c.Code & 0xFF), c.Ch);
    if (c.Ch) {
      EXPECT_EQ(UnicodeToBig5Code(c.Ch), c.Back);
    }
  }
  EXPECT_EQ(Big5CodeToUnicode(0xA1, 0x140), 0u);  // a trail beyond a byte
  EXPECT_EQ(GbCodeToUnicode(0xA1A1), U'\u3000');
  EXPECT_EQ(GbCodeToUnicode(0xF7FE), U'\u9F44');
  EXPECT_EQ(GbCodeToUnicode(0xF8A1), 0u);
  EXPECT_EQ(GbCodeToUnicode(0xB0A0), 0u);
  EXPECT_EQ(GbCodeToUnicode(0x1B0A1), 0u);  // not a two-byte code at all
  EXPECT_EQ(UnicodeToGbCode(U'\U000200CC'), 0u);
  EXPECT_EQ(UnicodeToGbCode(0x110000), 0u);
  EXPECT_EQ(Utf8ToBig5("\xF0\xA0\x83\x8C"), "\xC8\x7A");
}

}  // namespace

namespace {

// Each character is decoded from its shortest form only, and a byte that starts no such form is U+FFFD alone.
TEST(CodePages, Utf8DecodesShortestFormsAndRefusesTheRest) {
  const struct {
    const char* name;
    std::string_view bytes;
    char32_t ch;
    size_t advance;
  } cases[] = {
      {"ASCII", "a", U'a', 1},
      {"the first of two bytes", "\xC2\x80", U'\u0080', 2},
      {"the last of two bytes", "\xDF\xBF", U'\u07FF', 2},
      {"the first of three bytes", "\xE0\xA0\x80", U'\u0800', 3},
      {"the last of three bytes", "\xEF\xBF\xBF", U'\uFFFF', 3},
      {"the first of four bytes", "\xF0\x90\x80\x80", U'\U00010000', 4},
      {"the last character", "\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4},
      {"two bytes for ASCII", "\xC1\xBF", 0xFFFD, 1},
      {"three bytes for two", "\xE0\x9F\xBF", 0xFFFD, 1},
      {"a surrogate", "\xED\xA0\x80", 0xFFFD, 1},
      {"past the last character", "\xF4\x90\x80\x80", 0xFFFD, 1},
      {"a lead byte of five", "\xF9\x80\x80\x80\x80", 0xFFFD, 1},
      {"a trail byte alone", "\x80", 0xFFFD, 1},
      {"a character cut by the end of the text", std::string_view("\xE4\xB8\xAD", 2), 0xFFFD, 1},
  };
  for (const auto& c : cases) {
    size_t pos = 0;
    EXPECT_EQ(NextUtf8(c.bytes, &pos), c.ch) << c.name;
    EXPECT_EQ(pos, c.advance) << c.name;
    if (c.ch == 0xFFFD) continue;
    std::string encoded;
    AppendUtf8(encoded, c.ch);
    EXPECT_EQ(encoded, c.bytes) << c.name;
  }
  // The other decoders stop at the end of their text too.
  EXPECT_EQ(EucToUtf8(std::string_view("\xD6\xD0", 1)), "\xEF\xBF\xBD");
  EXPECT_EQ(Big5ToUtf8(std::string_view("\xA4\xA4", 1)), "\xEF\xBF\xBD");
}

TEST(CodePages, Utf16PairsTheSurrogatesAndReplacesLoneOnes) {
  const struct {
    const char* name;
    std::u16string_view units;
    std::string utf8;
  } cases[] = {
      {"the last unit of the plane", u"\uFFFF", "\xEF\xBF\xBF"},
      {"the first pair", u"\U00010000", "\xF0\x90\x80\x80"},
      {"the last pair", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
      {"a lone low surrogate", u"\xDFFF" "a", "\xEF\xBF\xBD" "a"},
      {"a high surrogate before a unit past the low ones", u"\xD800\xE000", "\xEF\xBF\xBD\xEE\x80\x80"},
      {"a high surrogate cut by the end of the text", std::u16string_view(u"\U0001F642", 1), "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf16ToUtf8(c.units), c.utf8) << c.name;
    if (c.utf8.find("\xEF\xBF\xBD") == std::string::npos) {
      EXPECT_EQ(Utf8ToUtf16(c.utf8), c.units) << c.name;
    }
  }
}

}  // namespace
