// SPDX-License-Identifier: MIT
// The character mapping and the two tables: routes in order, supplement sharing, limits and byte orders.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "codepages/codepage.h"

using namespace datagen;

namespace {

// 臺 pairs with 苔 once and with 台 twice; Unihan's simplified variant of 臺 is 苔 as well.
const char Cedict[] =
    "# CC-CEDICT\n"
    "臺 苔 [tai2] /made-up pairing/\n"
    "學生 学生 [xue2 sheng5] /student/\n"
    "臺風 台风 [tai2 feng1] /stage presence/\n"
    "臺 台 [tai2] /platform/\n";

// 龍's first simplified variant is a character GB 2312 lacks; 痠 has a Z variant listed before its semantic one.
const char Variants[] =
    "# Unihan_Variants.txt\n"
    "U+81FA\tkSimplifiedVariant\tU+82D4\n"
    "U+9F8D\tkSimplifiedVariant\tU+20000 U+9F99\n"
    "U+75E0\tkZVariant\tU+7532\n"
    "U+75E0\tkSemanticVariant\tU+9178<kMatthews\n"
    "U+6236\tkZVariant\tU+6237\n";

const char Readings[] =
    "U+6882\tkMandarin\tqiú\n"
    "U+4F0B\tkMandarin\tqiú jí\n"
    "U+6236\tkMandarin\thù\n";

const char Symbols[] =
    "# symbols\n"
    "U+338F\t㎏\tkg\n"
    "U+2105\t℅\tc/o\n"
    "U+5159\t兙\t十克\n";

const char StandIns[] = "U+7DB5\t綵\t彩\tCC-CEDICT: variant of 彩\n";

std::string Utf8(const std::string& euc) { return EucToUtf8(euc); }

// The text that the tables give for a Big5 code, read by their layout.
std::string TableText(const TableBuild& tables, unsigned code) {
  int number = Big5NumberOfCode(code);
  auto [b0, b1] = TableEntry(tables.big5Table, number);
  int j = SupplementReference({b0, b1});
  if (j < 0) return b1 ? std::string{char(b0), char(b1)} : std::string(b0 ? 1 : 0, char(b0));
  if (j >= SupplementNumbers) return "?s";
  return std::string(tables.supplementTable.c_str() + SupplementOffset(tables.supplementTable, j));
}

}  // namespace

TEST(CharMapper, TakesTheFirstRouteThatGivesAGb2312Character) {
  FixtureBuild build(Cedict, Variants, Readings, Symbols, "", StandIns);
  struct Case {
    char32_t ch;
    Route route;
    const char* text;  // UTF-8
  } cases[] = {
      {U'中', Route::Itself, "中"},
      {U'學', Route::Simplified, "学"},     // CC-CEDICT pair
      {U'臺', Route::Simplified, "台"},     // the most frequent pair, before Unihan's 苔
      {U'龍', Route::Simplified, "龙"},     // Unihan, past a candidate that GB 2312 lacks
      {U'綵', Route::StandIn, "彩"},        // our table
      {U'痠', Route::Variant, "酸"},        // semantic before Z
      {U'戶', Route::Variant, "户"},        // Z, before its reading
      {U'㎏', Route::Expansion, "kg"},
      {U'兙', Route::Expansion, "十克"},
      {U'梂', Route::Reading, "{qiu2}"},
      {U'伋', Route::Reading, "{qiu2}"},   // the first reading only
      {U'▓', Route::Geta, "〓"},
  };
  for (const Case& c : cases) {
    CharMapping mapping = build.mapper.Map(c.ch);
    EXPECT_EQ(mapping.route, c.route) << uint32_t(c.ch);
    EXPECT_EQ(Utf8(mapping.text), c.text) << uint32_t(c.ch);
  }
}

TEST(BuildTables, GivesEachBig5CodeItsText) {
  FixtureBuild build(Cedict, Variants, Readings, Symbols);
  ASSERT_EQ(build.tables.big5Table.size(), 27946u);
  ASSERT_EQ(build.tables.supplementTable.size(), 10471u);
  struct Case {
    unsigned code;
    const char* text;  // UTF-8
  } cases[] = {
      {0xA4A4, "中"}, {0xBB4F, "台"},     {0xA256, "kg"},  {0xA1C1, "c/o"}, {0xA259, "十克"},
      {0xB1FC, "{qiu2}"}, {0xA5F9, "{qiu2}"}, {0xF9FE, "〓"},
      {0xA3C0, "〓"},  // a code that the layer's Big5 does not decode
      {0xA140, "　"},  // number 1
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8(TableText(build.tables, c.code)), c.text) << std::hex << c.code;
}

TEST(BuildTables, StoresReferencesHighByteFirstAndOffsetsLowByteFirst) {
  FixtureBuild build(Cedict, Variants, Readings, Symbols);
  const std::string& table = build.tables.big5Table;
  const std::string& sup = build.tables.supplementTable;
  // Expansions are numbered first, in Big5 order: ℅ (0xA1C1) is 0, 兙 (0xA259) is 1; then the reading is 2.
  int careOf = 2 * (Big5NumberOfCode(0xA1C1) - 1);
  EXPECT_EQ(static_cast<unsigned char>(table[careOf]), 0x80);
  EXPECT_EQ(static_cast<unsigned char>(table[careOf + 1]), 0x00);
  int reading = 2 * (Big5NumberOfCode(0xB1FC) - 1);
  EXPECT_EQ(static_cast<unsigned char>(table[reading]), 0x80);
  EXPECT_EQ(static_cast<unsigned char>(table[reading + 1]), 0x02);
  // Strings follow the 2266-byte offset table: "c/o" at 2266 (0x08DA), then 4 bytes of 十克 and its NUL.
  EXPECT_EQ(static_cast<unsigned char>(sup[0]), 0xDA);
  EXPECT_EQ(static_cast<unsigned char>(sup[1]), 0x08);
  EXPECT_EQ(sup.substr(2266, 4), std::string("c/o\0", 4));
  EXPECT_EQ(static_cast<unsigned char>(sup[2]), 0xDE);
  // The one-character and short ASCII replacements sit in the entry itself.
  int kg = 2 * (Big5NumberOfCode(0xA256) - 1);
  EXPECT_EQ(table.substr(kg, 2), "kg");
  EXPECT_EQ(build.tables.supplementNumbers, 3);
}

TEST(SupplementPacker, EqualStringsShareOneNumber) {
  SupplementPacker packer;
  EXPECT_EQ(packer.Add("{qiu2}"), 0);
  EXPECT_EQ(packer.Add("kg/m"), 1);
  EXPECT_EQ(packer.Add("{qiu2}"), 0);
  EXPECT_EQ(packer.Numbers(), 2);
  EXPECT_EQ(packer.BytesUsed(), 2266 + 7 + 5);
}

TEST(SupplementPacker, RefusesWhatBreaksALimit) {
  SupplementPacker numbers;
  for (int j = 0; j < 1133; ++j) ASSERT_EQ(numbers.Add("n" + std::to_string(j)), j);
  EXPECT_EQ(numbers.Add("one more"), -1);
  EXPECT_EQ(numbers.Add("n7"), 7);  // a string already there still has its number

  // 255-byte strings take 256 bytes each: 32 of them fill 2266 + 8192 bytes, leaving 13 of the 10471.
  SupplementPacker bytes;
  for (int j = 0; j < 32; ++j) ASSERT_EQ(bytes.Add(std::string(254, 'x') + char('A' + j)), j);
  EXPECT_EQ(bytes.Add("twelve bytes"), 32);
  EXPECT_EQ(bytes.BytesUsed(), 10471);
  EXPECT_EQ(bytes.Add("x"), -1);

  SupplementPacker length;
  EXPECT_EQ(length.Add(std::string(256, 'x')), -1);
  EXPECT_EQ(length.Add(std::string(255, 'x')), 0);
  EXPECT_EQ(length.Add(std::string("a\0b", 3)), -1);
}

TEST(SupplementPacker, WritesEveryOffsetInsideTheTable) {
  SupplementPacker packer;
  packer.Add("ab");
  packer.Add("");
  std::string bytes = packer.Bytes();
  ASSERT_EQ(bytes.size(), size_t{SupplementBytes});
  auto offset = [&](int j) { return static_cast<int>(SupplementOffset(bytes, j)); };
  EXPECT_EQ(offset(0), 2266);
  EXPECT_EQ(bytes.substr(2266, 3), std::string("ab\0", 3));
  EXPECT_EQ(offset(1), 2269);
  EXPECT_EQ(bytes[2269], '\0');
  // Unused numbers give an empty string too, never a text past the table.
  for (int j = 2; j < 1133; ++j) {
    ASSERT_LT(offset(j), 10471);
    ASSERT_EQ(bytes[offset(j)], '\0') << j;
  }
}

TEST(BuildTables, AFullSupplementCostsReadingsNotExpansions) {
  // 1300 Big5 ideographs that GB 2312 lacks, each with a reading of its own, and one late expansion (0xF9FE).
  std::string readings;
  int count = 0;
  for (int number = 1; number <= TableEntries && count < 1300; ++number) {
    unsigned code = Big5CodeOfNumber(number);
    char32_t ch = Big5CodeToUnicode(code >> 8, code & 0xFF);
    if (ch < 0x4E00 || ch > 0x9FFF || UnicodeToGbCode(ch) != 0) continue;
    std::string syllable = {char('a' + count / 676), char('a' + count / 26 % 26), char('a' + count % 26)};
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", unsigned(ch));
    readings += std::string(hex) + "\tkMandarin\t" + syllable + "\n";
    ++count;
  }
  ASSERT_EQ(count, 1300);
  FixtureBuild build("", "", readings, "U+2593\t▓\tblock\n");
  EXPECT_EQ(build.tables.supplementNumbers, 1133);
  EXPECT_EQ(build.tables.supplementFull, 1300 - 1132);
  EXPECT_EQ(build.tables.routeCount[int(Route::Reading)], 1132);
  EXPECT_EQ(TableText(build.tables, 0xF9FE), "block");
  int geta = 0;
  for (int number = 1; number <= TableEntries; ++number) {
    if (TableText(build.tables, Big5CodeOfNumber(number)) == "\xA1\xFE") ++geta;
  }
  EXPECT_EQ(geta, build.tables.routeCount[int(Route::Geta)]);
}
