// SPDX-License-Identifier: MIT
// Tests of the clipboard capture through the headless clipboard, with fixture tables in a scratch folder.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "convert/inside.h"
#include "platform/headless/headless.h"
#include "table_fixture.h"

namespace {

using Boxes = std::vector<std::pair<std::string, std::string>>;

const HWND Owner = reinterpret_cast<HWND>(0x1000);

std::string Text(const unsigned char* bytes) {
  return bytes ? std::string(reinterpret_cast<const char*>(bytes)) : std::string("<missing>");
}

class ClipboardCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    tables.Entry(472, 0xD2, 0xBB);   // 0xA4 0x40
    tables.Entry(1, 0x80, 0x05);     // 0xA1 0x40
    tables.SupplementString(5, "{qiu2}");
    tables.Entry(2, 0x00, 0x00);     // 0xA1 0x41: converts to nothing
    tables.Entry(9, 0x80, 0x09);     // 0xA1 0x48
    tables.SupplementString(9, std::string(255, 'x'));
    tables.Entry(13973, 0xB0, 0xA1);  // 0xF9 0xFE
  }
  void TearDown() override {
    ReleaseConversionBlocks();
    headless::Reset();
  }

  std::string Capture(std::optional<std::string> clipboard) {
    headless::SetClipboard(std::move(clipboard));
    CaptureClipboard(Owner);
    return Text(ConvertedText);
  }

  Boxes Shown() const {
    Boxes boxes;
    for (const auto& entry : headless::MessageBoxLog()) {
      EXPECT_EQ(entry.Owner, Owner);
      EXPECT_EQ(entry.Style, static_cast<UINT>(MB_OK));
      boxes.emplace_back(entry.Text, entry.Caption);
    }
    return boxes;
  }

  fixture::DataDir folder;
  TableImage tables;
};

struct CaptureCase {
  std::string clipboard;
  std::string converted;
  const char* what;
};

TEST_F(ClipboardCapture, ConvertsBig5AndPassesTheRestThrough) {
  tables.WriteFiles();
  const CaptureCase cases[] = {
      {"", "", "empty text"},
      {"ab c\r\nd\n", "ab c\r\nd\n", "ASCII with CR LF"},
      {"\x80\x9F\x85", "\x80\x9F\x85", "0x80 to 0x9F pass through"},
      {"\xA4\x40", "\xD2\xBB", "a character from its entry"},
      {"\xF9\xFE", "\xB0\xA1", "the last entry"},
      {"\xFA\x40", "?m", "past the table"},
      {"a\xA0z", "a?qz", "lone 0xA0"},
      {"a\xFFz", "a?qz", "lone 0xFF"},
      {"\xA4" "1", "?q1", "invalid trail: the trail is converted afresh"},
      {"\xA4\xFF\xA4\x40", "?q?q\xD2\xBB", "invalid trail that is itself high"},
      {"x\xA4", "x?q", "lead byte at the end"},
      {"<\xA1\x40>", "<{qiu2}>", "a supplement that expands"},
      {"<\xA1\x41>", "<>", "an empty replacement"},
  };
  for (const auto& c : cases) EXPECT_EQ(Capture(c.clipboard), c.converted) << c.what;
  EXPECT_TRUE(Shown().empty());
}

// The copy stops at the text's NUL: the clipboard's block ends there, and reading on would overrun it.
TEST_F(ClipboardCapture, TextEndsAtItsFirstNul) {
  tables.WriteFiles();
  EXPECT_EQ(Capture(std::string("ab\0\xA4\x40", 5)), "ab");
  EXPECT_EQ(Text(ClipboardText), "ab");
}

TEST_F(ClipboardCapture, NoClipboardTextGivesTheEmptyText) {
  tables.WriteFiles();
  EXPECT_EQ(Capture(std::nullopt), "");
  EXPECT_EQ(Text(ClipboardText), "");
  EXPECT_EQ(Text(ConversionOutput), "");
  EXPECT_TRUE(Shown().empty());
}

// The fronts' way in: the tables loaded on their own, then any text converted into the caller's buffer with
// the origin of each byte; the clipboard is not read.
TEST_F(ClipboardCapture, TablesLoadAloneAndTextConvertsIntoTheCallersBuffer) {
  tables.WriteFiles();
  headless::SetClipboard(std::string("\xA4\x40"));
  LoadConversionTables(Owner);
  EXPECT_EQ(ClipboardText, nullptr);
  EXPECT_EQ(ConvertedText, nullptr);
  EXPECT_TRUE(Shown().empty());
  const unsigned char text[] = "a\xA1\x40\xA4\x40\xA1\x41" "b";
  unsigned char out[32];
  int origins[32];
  int length = ConvertBig5Text(text, out, sizeof out, origins);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), length), "a{qiu2}\xD2\xBB" "b");
  const int expected[] = {0, 1, 1, 1, 1, 1, 1, 3, 3, 7};
  EXPECT_EQ(std::vector<int>(origins, origins + length), std::vector<int>(std::begin(expected), std::end(expected)));
}

// How much of the clipboard's text the first bytes of its conversion stand for: whole characters, a
// character that expands counted once its first byte is reached.
TEST_F(ClipboardCapture, CopiedBytesWithinCountsWholeCharacters) {
  tables.WriteFiles();
  EXPECT_EQ(CopiedBytesWithin(0), -1);  // no clipboard text yet
  Capture("a\xA1\x40\xA4\x40" "b");     // a {qiu2} 0xD2 0xBB b
  const struct {
    int converted;
    int copied;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {7, 3}, {8, 3}, {9, 5}, {10, 6}, {50, 6}};
  for (const auto& c : cases) EXPECT_EQ(CopiedBytesWithin(c.converted), c.copied) << c.converted;
}

struct MissingCase {
  bool big5File;
  bool supplementFile;
  std::string converted;
  Boxes boxes;
};

TEST_F(ClipboardCapture, MissingTableFilesAreReportedAndReadAsZero) {
  const MissingCase cases[] = {
      {false, true, "a", {{"Cannot open b2j1 index file:", "edict"}}},
      {true, false, "a\xD2\xBB", {{"Cannot open b2j2 index file:", "edict"}}},
      {false, false, "a", {{"Cannot open b2j1 index file:", "edict"}, {"Cannot open b2j2 index file:", "edict"}}},
  };
  for (const auto& c : cases) {
    std::filesystem::remove("b2jtab.tbl");
    std::filesystem::remove("suptab.tbl");
    tables.WriteFiles(c.big5File ? Big5TableRead : -1, c.supplementFile ? SupplementTableRead : -1);
    headless::ClearMessageBoxLog();
    EXPECT_EQ(Capture("a\xA4\x40\xA1\x40"), c.converted);
    EXPECT_EQ(Shown(), c.boxes);
  }
}

TEST_F(ClipboardCapture, ShortTableFileLeavesTheRestZero) {
  tables.Entry(473, 0xD2, 0xBC);  // 0xA4 0x41, beyond the cut below
  tables.WriteFiles();
  EXPECT_EQ(Capture("\xA4\x40\xA4\x41"), "\xD2\xBB\xD2\xBC");
  // A table cut after entry 472: the next run must not see the earlier run's entry 473.
  tables.WriteFiles(2 * 472, 100);
  EXPECT_EQ(Capture("\xA4\x40\xA4\x41<\xA1\x40>"), "\xD2\xBB<>");
  // Neither is the table the data builder wrote: each is named in a box, and the conversion goes on.
  EXPECT_EQ(Shown(), (Boxes{{"b2jtab.tbl: empty or damaged; build the data again", "edict"},
                            {"suptab.tbl: empty or damaged; build the data again", "edict"}}));
}

struct FailureCase {
  int allocation;
  const char* box;
  std::string converted;
};

TEST_F(ClipboardCapture, EachBlockThatCannotBeObtainedIsReportedAndCountsAsMissing) {
  tables.WriteFiles();
  const FailureCase cases[] = {
      {1, "malloc failed for b2j1 buffers!", "a<>"},
      {2, "malloc failed for b2j2 buffers!", "a\xD2\xBB<>"},
      {3, "malloc failed for b2j3 buffers!", ""},
      {4, "malloc failed for b2j4 buffers!", ""},
      {5, "malloc failed for kanji buffers!", "<missing>"},
  };
  for (const auto& c : cases) {
    headless::ClearMessageBoxLog();
    headless::FailAllocation(c.allocation);
    EXPECT_EQ(Capture("a\xA4\x40<\xA1\x40>"), c.converted) << c.box;
    EXPECT_EQ(Shown(), (Boxes{{c.box, " "}}));
    headless::FailAllocation(0);
  }
  EXPECT_EQ(Text(ConversionOutput), "a\xD2\xBB<{qiu2}>") << "the conversion still ran";
}

TEST_F(ClipboardCapture, OverlongTextIsCutToEachBuffer) {
  tables.WriteFiles();
  Capture(std::string(30000, 'a'));
  EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(ClipboardText)), 19999u);
  EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(ConversionOutput)), 19999u);
  EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(ConvertedText)), 6399u);

  // Two-byte characters only: ConvertedText ends on a whole character.
  std::string characters;
  for (int i = 0; i < 5000; ++i) characters += "\xA4\x40";
  EXPECT_EQ(Capture(characters).size(), 6398u);

  // Each character expands to 255 bytes: the conversion stops before the one that would not fit.
  std::string expanding;
  for (int i = 0; i < 100; ++i) expanding += "\xA1\x48";
  Capture(expanding);
  EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(ConversionOutput)), 78u * 255u);
  EXPECT_EQ(Text(ConvertedText), std::string(6399, 'x'));
}

TEST_F(ClipboardCapture, MemoryStaysLevelFromRunToRun) {
  tables.WriteFiles();
  Capture("a");
  size_t afterOne = headless::LiveBlocks();
  Capture("b");
  Capture("c");
  EXPECT_EQ(headless::LiveBlocks(), afterOne);
  ReleaseConversionBlocks();
  EXPECT_EQ(headless::LiveBlocks(), afterOne - 5);
  const unsigned char* addresses[] = {Big5Table, SupplementTable, ConversionOutput, ClipboardText, ConvertedText};
  for (const unsigned char* address : addresses) EXPECT_EQ(address, nullptr);
}

}  // namespace
