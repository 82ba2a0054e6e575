// SPDX-License-Identifier: MIT
// Romaji table loading: lines, sections, entry limits, ISO-2022-JP lines, the missing file and failed blocks.
#include <cstdio>
#include <string>
#include <vector>

#include "support.h"

namespace romajitest {
namespace {

using RomajiTableLoad = RomajiTest;

// What one place in RomajiTable must hold after a load. Hiragana entries count from record 0 and
// katakana entries from record 250.
struct Record {
  int Index;
  std::string Kana;  // " " with a Romaji of " " for a record that stays blank
  std::string Romaji;
};

// One file and the records to look at after loading it. Records that Expected does not list go
// unchecked, so a case names the blank record after its last entry where a surplus entry would
// show.
struct LoaderCase {
  const char* Name;
  std::string File;
  std::vector<Record> Expected;
};

TEST_F(RomajiTableLoad, ReadsLinesIntoTheirRecords) {
  const std::string ka = EucJp("か"), ki = EucJp("き"), kya = EucJp("きゃ"), kaKata = EucJp("カ");
  // In the JIS line the bytes of "$+", 24 2B, gain the high bit and become A4 AB, which is か.
  // Among the fields that do not fit are four kana (8 bytes), a romaji of 7 letters and half a
  // kana; only kya remains and takes record 0. The long line has 5 + 90 + 1 bytes, and the part
  // cut off is not read as a line of its own, so き lands in record 1.
  const std::vector<LoaderCase> cases = {
      {"comments are skipped", "# " + ki + "\tki\n" + ka + "\tka\n", {{0, ka, "ka"}, {1, " ", " "}}},
      {"a comment behind an escape to single bytes", "\x1B(B# x\tx\n" + ka + "\tka\n", {{0, ka, "ka"}}},
      {"entries before any section line are hiragana", ka + "\tka\n", {{0, ka, "ka"}, {250, " ", " "}}},
      {"section lines in either case, further letters ignored",
       "$Katakana\n" + kaKata + "\tka\n$hIRA\n" + ka + "\tka\n",
       {{0, ka, "ka"}, {250, kaKata, "ka"}, {251, " ", " "}}},
      {"a $ with another letter is an entry", "$x\txy\n", {{0, "$x", "xy"}}},
      {"the JIS entry line", "\x1B$B$+\x1B(B\tka\r\n", {{0, "\xA4\xAB", "ka"}}},
      {"blanks around the fields and a trailing comment", " \t" + ka + " \t\t ka # the ka\n", {{0, ka, "ka"}}},
      {"a CR ends the romaji", ka + "\tka\r\n" + ki + "\tki\r\n", {{0, ka, "ka"}, {1, ki, "ki"}}},
      {"lines without both fields are skipped", "\n \t \n" + ka + "\n" + ka + " \r\n" + ki + "\tki\n",
       {{0, ki, "ki"}, {1, " ", " "}}},
      {"fields that do not fit are skipped",
       EucJp("かきくけ") + "\tka\n" + ka + "\tkakaka7\n\xA4\tx\n" + kya + "\tkya\n", {{0, kya, "kya"}, {1, " ", " "}}},
      {"a line over 79 bytes keeps its first 79", ka + "\tka" + std::string(90, ' ') + "x\n" + ki + "\tki\n",
       {{0, ka, "ka"}, {1, ki, "ki"}}},
      {"a repeated section overwrites whole fields", kya + "\tkya\n$h\n" + ka + "\tka\n", {{0, ka, "ka"}}},
      {"the last line needs no LF", ka + "\tka\n" + ki + "\tki", {{0, ka, "ka"}, {1, ki, "ki"}}},
      {"a zero byte ends the data", ka + "\tka\n" + std::string(1, '\0') + ki + "\tki\n",
       {{0, ka, "ka"}, {1, " ", " "}}},
  };
  for (const LoaderCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each load replaces the table of the case before, so the cases do not depend on their order.
    LoadTable(c.File);
    ASSERT_NE(RomajiTable, nullptr);
    for (const Record& r : c.Expected) {
      EXPECT_EQ(KanaOf(r.Index), r.Kana) << "record " << r.Index;
      EXPECT_EQ(RomajiOf(r.Index), r.Romaji) << "record " << r.Index;
    }
  }
}

// Entries "kana<TAB>prefix<number>" for numbers from `first` on, so that each record shows which line it came from.
std::string Entries(const std::string& kana, const std::string& prefix, int count) {
  std::string lines;
  for (int i = 0; i < count; i++) lines += kana + "\t" + prefix + std::to_string(i) + "\n";
  return lines;
}

// The section starts at record 250, so its 220th entry, k219, goes to 250 + 219 = 469. The other
// ten of the 230 lines are not stored, and record 470 stays blank.
TEST_F(RomajiTableLoad, KatakanaSectionEndsLoadingAtItsTwoHundredTwentiethEntry) {
  LoadTable("$h\n" + Entries(EucJp("か"), "h", 10) + "$k\n" + Entries(EucJp("カ"), "k", 230));
  EXPECT_EQ(RomajiOf(9), "h9");
  EXPECT_EQ(RomajiOf(250), "k0");
  EXPECT_EQ(RomajiOf(469), "k219");
  EXPECT_TRUE(IsBlank(470));
}

// Once a katakana section has been seen, its limit of 220 also holds for the hiragana section that
// follows: of b0 to b224 only b0 to b219 are stored. They overwrite a0 to a9 from record 0 on, and
// k0 to k4 stay at 250 to 254.
TEST_F(RomajiTableLoad, SecondHiraganaSectionStartsAtRecordZeroWithTheKatakanaLimit) {
  LoadTable("$h\n" + Entries(EucJp("か"), "a", 10) + "$k\n" + Entries(EucJp("カ"), "k", 5) + "$h\n" +
            Entries(EucJp("き"), "b", 225));
  EXPECT_EQ(RomajiOf(0), "b0");
  EXPECT_EQ(RomajiOf(219), "b219");
  EXPECT_TRUE(IsBlank(220));
  EXPECT_EQ(RomajiOf(254), "k4");
}

// Without a section line the hiragana count runs on past record 250 into the katakana places and
// stops after 300 entries. The $k section is then not read, or record 250 would hold k0.
TEST_F(RomajiTableLoad, HiraganaSectionOfThreeHundredEntriesEndsLoading) {
  LoadTable(Entries(EucJp("か"), "h", 300) + "$k\n" + Entries(EucJp("カ"), "k", 5));
  EXPECT_EQ(RomajiOf(250), "h250");
  EXPECT_EQ(RomajiOf(299), "h299");
  EXPECT_TRUE(IsBlank(300));
}

TEST_F(RomajiTableLoad, ReadsOnlyTheFirst4592BytesAndLeavesOutALineCutThere) {
  const std::string entry = EucJp("か") + "\tka\n";
  std::string file = entry;
  const std::string comment = "#" + std::string(70, '-') + "\n";
  while (file.size() + comment.size() < RomajiFileRead - 5) file += comment;
  // Fills what is left so that the file stops exactly five bytes short of the read size; the extra
  // 1 is the line feed. The loop above leaves 1 to 72 bytes to fill, so the count of # is never
  // negative and the line stays within the line limit.
  file += std::string(RomajiFileRead - 5 - file.size() - 1, '#') + "\n";
  // The 4592 bytes end after "ky" of this line, which must not load as a romaji of its own.
  ASSERT_EQ(file.size(), static_cast<size_t>(RomajiFileRead - 5));
  // The five bytes left take き, the tab and "ky". The whole entry after this line lies beyond the
  // read, so record 1 must stay blank.
  file += EucJp("き") + "\tkya\n" + entry;
  LoadTable(file);
  EXPECT_EQ(RomajiOf(0), "ka");
  EXPECT_TRUE(IsBlank(1));
}

TEST_F(RomajiTableLoad, EachLoadStartsAfreshWithoutGrowingMemory) {
  LoadTable(EucJp("か") + "\tka\n" + EucJp("き") + "\tki\n");
  size_t blocks = headless::LiveBlocks();
  LoadTable(EucJp("く") + "\tku\n");
  EXPECT_EQ(RomajiOf(0), "ku");
  // The first load put ki here, so a blank shows that the old records do not survive a shorter
  // table.
  EXPECT_TRUE(IsBlank(1));
  EXPECT_EQ(headless::LiveBlocks(), blocks);
}

TEST_F(RomajiTableLoad, ReleasingForgetsTheBlocks) {
  LoadTable(EucJp("か") + "\tka\n");
  ReleaseRomajiFileBuffer();
  ReleaseRomajiTable();
  EXPECT_EQ(RomajiFileBuffer, nullptr);
  EXPECT_EQ(RomajiFileBufferBlock, nullptr);
  EXPECT_EQ(RomajiTable, nullptr);
  EXPECT_EQ(RomajiTableBlock, nullptr);
  // Nothing was romanized, so the file buffer and the table are the only romaji blocks to release.
  EXPECT_EQ(headless::LiveBlocks(), 0u);
}

TEST_F(RomajiTableLoad, BlockThatCannotBeObtainedIsReportedAndLeavesATableThatMatchesNothing) {
  WriteFile("kanarom.cnv", EucJp("か") + "\tka\n");
  headless::FailAllocation(1);  // the file buffer
  LoadRomajiTable(MainWindow());
  EXPECT_EQ(RomajiFileBuffer, nullptr);
  // The table is obtained even though the file could not be read, and its blank records match
  // nothing, so か comes out as one # per byte.
  ASSERT_NE(RomajiTable, nullptr);
  EXPECT_TRUE(IsBlank(0));
  EXPECT_EQ(Romanize(EucJp("か")), "##");

  // The count starts anew with this call: the loader asks for the file buffer first and for the
  // table second.
  headless::FailAllocation(2);  // the table
  LoadRomajiTable(MainWindow());
  EXPECT_NE(RomajiFileBuffer, nullptr);
  EXPECT_EQ(RomajiTable, nullptr);
  // Here there is no table at all, and romanizing must give the same ## as with a blank one.
  EXPECT_EQ(Romanize(EucJp("か")), "##");

  const auto& boxes = headless::MessageBoxLog();
  // One box for each failed load; romanizing with a blank or absent table adds none.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].Text, "malloc failed for romaji file buffer!");
  EXPECT_EQ(boxes[1].Text, "malloc failed for romaji table!");
  for (const auto& box : boxes) {
    EXPECT_EQ(box.Caption, " ");
    EXPECT_EQ(box.Owner, MainWindow());
    EXPECT_EQ(box.Style, static_cast<UINT>(MB_OK));
  }
}

// The scratch folder is new and nothing is written to it, so the open fails. The load runs in a
// child process because it ends the process it runs in.
TEST_F(RomajiTableLoad, MissingFileEndsTheProcessWithALineOnStandardOutput) {
  // Standard output goes to standard error in the child, where the death test reads it.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        LoadRomajiTable(MainWindow());
      },
      ::testing::ExitedWithCode(1), "^Unable to open: kanarom\\.cnv\n$");
}

struct JisCase {
  const char* Name;
  std::string In;
  std::string Out;
};

TEST(JisToEuc, ConvertsEscapedJisToEuc) {
  // In double-byte mode each byte gains the high bit, blanks and controls included: space 20
  // becomes A0, tab 09 becomes 89, CR 0D becomes 8D, and an ESC that opens no known escape becomes
  // 9B. ESC $ @ switches modes like ESC $ B, and ESC ( J switches back like ESC ( B. Outside that
  // mode an unknown escape stays as it is.
  const std::vector<JisCase> cases = {
      {"empty", "", ""},
      {"JIS X 0212 gains the 0x8F lead", "\x1B$(D\x22\x2F\x22\x30", "\x8F\xA2\xAF\x8F\xA2\xB0"},
      {"an escape it does not understand is copied", "\x1B$(Bab", "\x1B$(Bab"},
      {"JIS X 0208 between ESC $ B and ESC ( B", "\x1B$B$+\x1B(B\tka", "\xA4\xAB\tka"},
      {"blanks and CR in double-byte mode", "\x1B$@$+ \t\r\x1B(J x", "\xA4\xAB\xA0\x89\x8D x"},
      {"an ESC in double-byte mode is a byte like any other", "\x1B$B\x1Bx", "\x9B\xF8"},
      {"an ESC at the end", "ab\x1B", "ab\x1B"},
      {"EUC bytes pass through", "\xA4\xAB\tka", "\xA4\xAB\tka"},
  };
  for (const JisCase& c : cases) {
    SCOPED_TRACE(c.Name);
    unsigned char out[RomajiLineSize];
    JisToEuc(out, reinterpret_cast<const unsigned char*>(c.In.c_str()));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out)), c.Out);
  }
}

TEST(JisToEuc, KeepsAtMost79BytesWithoutSplittingACharacter) {
  // Each of the 70 characters needs three bytes in EUC, 210 in all. After 26 of them 78 bytes are
  // used, and a 27th would end at 81, past the 79 that fit.
  std::string in = "\x1B$(D";
  for (int i = 0; i < 70; i++) in += "\x22\x2F";
  unsigned char out[RomajiLineSize + 16];
  // The 16 bytes beyond the line size act as a guard: a write past the limit would change their
  // 0xEE.
  memset(out, 0xEE, sizeof out);
  JisToEuc(out, reinterpret_cast<const unsigned char*>(in.c_str()));
  EXPECT_EQ(strlen(reinterpret_cast<char*>(out)), 78u);  // 26 characters of three bytes
  for (size_t i = RomajiLineSize; i < sizeof out; i++) EXPECT_EQ(out[i], 0xEE) << i;
}

}  // namespace
}  // namespace romajitest
