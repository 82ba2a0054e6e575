// SPDX-License-Identifier: MIT
// Tests of Big5 numbering and of the conversion of one character and of a text through fixture tables.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "convert/inside.h"
#include "table_fixture.h"

namespace {

// Reads up to the first NUL, so the buffer must hold one; bytes after it are not compared.
std::string AsString(const unsigned char* bytes) { return reinterpret_cast<const char*>(bytes); }

std::string Repeat(char c, int count) { return std::string(count, c); }

struct Big5IndexCase {
  unsigned lead;
  unsigned trail;
  int number;
};

// Each lead byte from 0xA1 to 0xFE has 157 trail bytes, 63 from 0x40 to 0x7E and 94 from 0xA1 to
// 0xFE, and numbering starts at 1. So 0xA4 0x40 is 3 * 157 + 1 = 472, and 0xFE 0xFE is 94 * 157 =
// 14758. Other codes give -1.
TEST(Big5Index, NumbersEveryCodeAndRejectsTheRest) {
  const Big5IndexCase cases[] = {
      {0xA1, 0x40, 1},      {0xA1, 0x7E, 63},     {0xA1, 0xA1, 64},     {0xA1, 0xFE, 157},
      {0xA2, 0x40, 158},    {0xA4, 0x40, 472},    {0xF9, 0xFE, 13973},  {0xFA, 0x40, 13974},
      {0xFE, 0xFE, 14758},  {0xA0, 0x40, -1},     {0xA0, 0xA1, -1},     {0xFF, 0x40, -1},
      {0xFF, 0xA1, -1},     {0x41, 0x40, -1},     {0xA4, 0x00, -1},     {0xA4, 0x3F, -1},
      {0xA4, 0x7F, -1},     {0xA4, 0x80, -1},     {0xA4, 0xA0, -1},     {0xA4, 0xFF, -1},
      {0xFE, 0x00, -1},     {0xA1, 0xA0, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Big5Index(static_cast<unsigned char>(c.lead), static_cast<unsigned char>(c.trail)), c.number)
        << std::hex << c.lead << " " << c.trail;
}

class Big5Char : public ::testing::Test {
 protected:
  // An entry whose first byte is 0x80 to 0x9F names a supplement, numbered (first - 0x80) * 256 +
  // second: 0x84 0x6C is 4 * 256 + 108 = 1132. The entries that start with 0xA0 and 0x7F sit just
  // outside that range and are literal characters.
  void SetUp() override {
    tables.Entry(13973, 0xB0, 0xA1);
    tables.Entry(1, 0x80, 0x00);
    tables.SupplementString(0, "{ling2}");
    tables.Entry(2, 0x84, 0x6C);
    tables.SupplementString(1132, "kg");
    tables.Entry(3, 0x84, 0x6D);
    tables.Entry(4, 0x9F, 0xFF);
    tables.Entry(5, 0xA0, 0x41);
    tables.Entry(6, 0x7F, 0x42);
    tables.Entry(7, 0x00, 0x55);
    tables.Entry(8, 0x43, 0x00);
    tables.Entry(9, 0x80, 0x09);
    tables.SupplementString(9, Repeat('x', 255));
    tables.Entry(10, 0x80, 0x0A);
    tables.SupplementString(10, "");
    tables.Entry(11, 0x80, 0x0B);
    tables.SupplementString(11, Repeat('y', 300));
    tables.Entry(12, 0x80, 0x0C);
    tables.SupplementOffset(12, SupplementTableRead);
    tables.Entry(13, 0x80, 0x0D);
    tables.SupplementOffset(13, 0xFFFF);
    tables.Entry(14, 0x80, 0x0E);
    tables.SupplementOffset(14, SupplementTableRead - 5);
    // Leaves no NUL from five bytes before the read limit to the end of the table, so the string
    // of number 14 has no end within the part that may be read.
    for (int i = SupplementTableRead - 5; i < SupplementTableSize; ++i) tables.Supplement[i] = 'z';
    tables.Install();
  }
  // The table pointers are globals that outlive the fixture, so they are cleared before its tables
  // are destroyed.
  void TearDown() override {
    Big5Table = nullptr;
    SupplementTable = nullptr;
  }

  // Converts into a buffer with a guard zone after the 256 bytes, and checks that the zone is untouched.
  std::string Convert(int number) {
    std::array<unsigned char, ReplacementSize + 64> out;
    // The fill is not zero, so an empty result shows that the conversion wrote its own NUL.
    out.fill(0xEE);
    ConvertBig5Char(number, out.data());
    for (size_t i = ReplacementSize; i < out.size(); ++i) EXPECT_EQ(out[i], 0xEE) << "written past the buffer";
    return AsString(out.data());
  }

  TableImage tables;
};

struct ConvertCase {
  int number;
  std::string replacement;
  const char* what;
};

TEST_F(Big5Char, GivesTheEntryTheSupplementOrAMarker) {
  const ConvertCase cases[] = {
      {13973, "\xB0\xA1", "last entry"},
      {13974, "?m", "first number past the table"},
      {14758, "?m", "last Big5 number"},
      {1, "{ling2}", "supplement 0"},
      {2, "kg", "supplement 1132"},
      {3, "?s", "supplement 1133"},
      {4, "?s", "supplement 8191"},
      {5, "\xA0\x41", "literal with first byte 0xA0"},
      {6, "\x7F\x42", "literal with first byte 0x7F"},
      {7, "", "first byte 0x00: empty"},
      {8, "C", "second byte 0x00: one byte"},
      {9, Repeat('x', 255), "255-byte supplement fills the buffer"},
      {10, "", "empty supplement"},
      {11, Repeat('y', 255), "overlong supplement cut at 255"},
      {12, "?s", "offset at the end of the table"},
      {13, "?s", "offset far past the table"},
      {14, "?s", "string runs past the table"},
  };
  for (const auto& c : cases) EXPECT_EQ(Convert(c.number), c.replacement) << c.what;
}

// A missing table is no error: number 1 loses its supplement and becomes empty, while the literal
// of number 5 needs only the Big5 table. Without that table number 5 is empty too, like the zero
// first byte of number 7, but a number past the table still gives its marker.
TEST_F(Big5Char, MissingTablesReadAsZero) {
  SupplementTable = nullptr;
  EXPECT_EQ(Convert(1), "") << "supplement table missing";
  EXPECT_EQ(Convert(5), "\xA0\x41");
  Big5Table = nullptr;
  EXPECT_EQ(Convert(5), "") << "Big5 table missing";
  EXPECT_EQ(Convert(13974), "?m");
}

struct TextCase {
  std::string text;
  int outSize;
  std::string converted;
  const char* what;
};

using Big5Text = Big5Char;

// outSize counts the NUL. The letter a, the seven bytes of {ling2} and the NUL need 9, so with 8
// only the a is written. Plain text can stop after any byte, but a marker or supplement goes in
// whole or not at all.
TEST_F(Big5Text, NeverWritesPastItsOutput) {
  const TextCase cases[] = {
      {"abc", 4, "abc", "fits exactly"},
      {"abcd", 4, "abc", "plain bytes cut"},
      {"ab\xA0", 4, "ab", "a marker that would not fit is left out"},
      {"a\xA1\x40", 9, "a{ling2}", "supplement fits exactly"},
      {"a\xA1\x40", 8, "a", "a supplement that would not fit is left out whole"},
      {"x", 1, "", "room for the NUL only"},
  };
  for (const auto& c : cases) {
    std::vector<unsigned char> out(c.outSize + 16, 0xEE);
    int length = ConvertBig5Text(reinterpret_cast<const unsigned char*>(c.text.c_str()), out.data(), c.outSize);
    EXPECT_EQ(AsString(out.data()), c.converted) << c.what;
    EXPECT_EQ(length, static_cast<int>(c.converted.size())) << c.what;
    for (size_t i = c.outSize; i < out.size(); ++i) EXPECT_EQ(out[i], 0xEE) << c.what << ": written past the buffer";
  }
}

TEST_F(Big5Text, StopsBeforeAnExpansionThatWouldNotFit) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "\xA1\x48";  // number 9: 255 bytes each
  std::vector<unsigned char> out(ConversionOutputSize, 0xEE);
  int length = ConvertBig5Text(reinterpret_cast<const unsigned char*>(text.c_str()), out.data(), ConversionOutputSize);
  // 78 supplements take 19890 bytes and a 79th would need 20145 before its NUL, so the conversion
  // stops there and drops the other 22 pairs.
  EXPECT_EQ(length, 78 * 255);
  EXPECT_EQ(out[length], 0);
}

TEST_F(Big5Text, TheRoomForATextHoldsItsWholeConversion) {
  // Pairs into 255-byte supplements (numbers 9, and 11 cut to 255), lone lead bytes into "?q", both mixed.
  const struct {
    std::string text;
    const char* what;
  } cases[] = {
      {Repeat('\0', 0), "empty"},
      {"\xA1\x48\xA1\x48\xA1\x48\xA1\x4A", "longest supplements"},
      {"\xA0\xA0\xA0", "lone lead bytes"},
      {"\xA1\x48\xA0\xA1\x4A\xA1", "both, ending in a lead byte without its trail"},
  };
  for (const auto& c : cases) {
    const auto* text = reinterpret_cast<const unsigned char*>(c.text.c_str());
    // Far more than any row needs: 256 bytes for each input byte, though a pair gives at most 255
    // for its two. The extra one holds the NUL when the text is empty.
    std::vector<unsigned char> whole(c.text.size() * ReplacementSize + 1);
    int wholeLength = ConvertBig5Text(text, whole.data(), static_cast<int>(whole.size()));
    size_t room = ConvertedRoom(c.text.size());
    std::vector<unsigned char> out(room + 16, 0xEE);
    // The conversion is told of room only, not of the 16 bytes behind it, so too small a
    // ConvertedRoom shows as a shorter length.
    EXPECT_EQ(ConvertBig5Text(text, out.data(), static_cast<int>(room)), wholeLength) << c.what;
    EXPECT_EQ(AsString(out.data()), AsString(whole.data())) << c.what;
  }
}

TEST_F(Big5Text, TracesEachByteBackToTheCharacterItCameFrom) {
  // a, a supplement of 7 bytes (number 1), a bad lead byte, a two-byte character (number 13973), then an
  // empty supplement (number 10), which leaves no byte to trace.
  const std::string text = "a\xA1\x40\xA0\xF9\xFE\xA1\x49z";
  std::vector<unsigned char> out(64, 0);
  std::vector<int> origins(64, -1);
  int length = ConvertBig5Text(reinterpret_cast<const unsigned char*>(text.c_str()), out.data(), 64, origins.data());
  EXPECT_EQ(AsString(out.data()), "a{ling2}?q\xB0\xA1z");
  // The bad lead byte 0xA0 at offset 3 takes only itself, so the 0xF9 at offset 4 still starts a
  // character. The offsets jump from 4 to 8 because the empty supplement at 6 writes nothing.
  const std::vector<int> expected = {0, 1, 1, 1, 1, 1, 1, 1, 3, 3, 4, 4, 8};
  EXPECT_EQ(std::vector<int>(origins.begin(), origins.begin() + length), expected);
  // The NUL has no origin: the slot at length keeps the -1 it was filled with.
  EXPECT_EQ(origins[length], -1);
}

}  // namespace
