// SPDX-License-Identifier: MIT
// The Save dialog on the headless backend: the scripted answer written into the caller's buffer, the default
// extension, the question before replacing a file, cancelling, and a buffer too small.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "codepages/codepage.h"
#include "platform/headless/headless.h"
#include "platform/win32.h"

namespace {

// Runs GetSaveFileNameW against answers queued with ScriptSaveFile and checks its result, the
// buffer, the offsets and the error code. The fixture resets the backend around each test and
// fills one request whose lpstrFile points at file_, so calls within a test share that buffer and
// any field changed along the way. SaveFileLog shows what the dialog was asked.
std::u16string Units(const WCHAR* text) {
  std::u16string out;
  for (size_t i = 0; text[i]; i++) out += static_cast<char16_t>(text[i]);
  return out;
}

class SaveFile : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    request_.lStructSize = sizeof request_;
    request_.lpstrFile = file_;
    request_.nMaxFile = 260;
    // Label and pattern alternate, each ended by a zero; the literal's own terminator adds the
    // second zero that closes the list.
    request_.lpstrFilter = reinterpret_cast<LPCWSTR>(u"Anki text\0*.txt\0CSV\0*.csv\0");
    request_.nFilterIndex = 1;
    request_.lpstrTitle = reinterpret_cast<LPCWSTR>(u"Export Saved Words");
    request_.lpstrDefExt = reinterpret_cast<LPCWSTR>(u"txt");
    request_.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  }
  void TearDown() override { headless::Reset(); }
  WCHAR file_[260] = {};
  OPENFILENAMEW request_ = {};
};

// Offsets count UTF-16 units, not bytes: in "/tmp/詞/cards.csv" the name starts at 7 because 詞 is
// one unit, and the extension at 13, just past the dot. The dot in "/tmp/a.b/cards" belongs to a
// folder, so ".txt" is still added.
TEST_F(SaveFile, TheChosenPathWithItsOffsetsAndTheDefaultExtension) {
  const struct {
    std::string Answer, Path;
    int Offset, Extension;
  } cases[] = {
      {"/tmp/詞/cards.csv", "/tmp/詞/cards.csv", 7, 13},
      {"/tmp/詞/cards", "/tmp/詞/cards.txt", 7, 13},
      {"/tmp/a.b/cards", "/tmp/a.b/cards.txt", 9, 15},
      {"cards.", "cards.txt", 0, 6},
  };
  for (const auto& c : cases) {
    headless::ScriptSaveFile({{c.Answer}});
    ASSERT_TRUE(GetSaveFileNameW(&request_)) << c.Answer;
    EXPECT_EQ(Utf16ToUtf8(Units(file_)), c.Path);
    EXPECT_EQ(request_.nFileOffset, c.Offset) << c.Answer;
    EXPECT_EQ(request_.nFileExtension, c.Extension) << c.Answer;
  }
  ASSERT_FALSE(headless::SaveFileLog().empty());
  EXPECT_EQ(headless::SaveFileLog()[0].Title, "Export Saved Words");
  EXPECT_EQ(headless::SaveFileLog()[0].Filter, "Anki text|*.txt|CSV|*.csv|");
}

TEST_F(SaveFile, CancelTheQuestionBeforeReplacingAndABufferTooSmallAreNoChoice) {
  headless::ScriptSaveFile({{"", true}});
  EXPECT_FALSE(GetSaveFileNameW(&request_));
  // Zero tells a cancelled dialog from a failed one, as both return FALSE.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  // With the script run out the dialog is cancelled too.
  EXPECT_FALSE(GetSaveFileNameW(&request_));

  std::string there = (std::filesystem::temp_directory_path() / "glossets-save-test.txt").string();
  FILE* made = fopen(there.c_str(), "wb");
  ASSERT_NE(made, nullptr);
  fclose(made);
  // The same existing file twice: the question is first refused, then agreed to.
  headless::ScriptSaveFile({{there, false, false}, {there, false, true}});
  EXPECT_FALSE(GetSaveFileNameW(&request_));
  EXPECT_TRUE(headless::SaveFileLog().back().AskedToReplace);
  EXPECT_TRUE(GetSaveFileNameW(&request_));
  request_.Flags &= ~OFN_OVERWRITEPROMPT;
  headless::ScriptSaveFile({{there}});
  EXPECT_TRUE(GetSaveFileNameW(&request_));
  EXPECT_FALSE(headless::SaveFileLog().back().AskedToReplace);
  std::filesystem::remove(there);

  request_.nMaxFile = 8;
  headless::ScriptSaveFile({{"/tmp/longer-than-eight.txt"}});
  EXPECT_FALSE(GetSaveFileNameW(&request_));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  // The first unit holds the size needed: 26 units of path and the terminator make 27.
  EXPECT_EQ(file_[0], 27);
  request_.lStructSize = 12;
  EXPECT_FALSE(GetSaveFileNameW(&request_));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
}

}  // namespace
