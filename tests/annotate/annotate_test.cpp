// SPDX-License-Identifier: MIT
// Tests of the annotation scan over a small fixture dictionary.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "annotate/annotate.h"
#include "convert/convert.h"
#include "dictionary_fixture.h"
#include "engine/engine.h"
#include "platform/headless/headless.h"

namespace {

// A made-up handle with no window behind it; it only has to come back unchanged as the owner of a
// message box.
const HWND Owner = reinterpret_cast<HWND>(0x1000);

// In the expected output a word that is found is followed by four spaces and its dictionary line,
// one that is not by eight spaces and the NoMatch text.
const std::string Four = "    ";
const std::string Eight = Four + Four;
const std::string NoMatch = "  NOMATCH  ";

// 人, 天 and 们 begin no indexed text; 歌 is indexed only inside the line "K歌".
const std::vector<std::string> Lines = {
    "K歌 [K ge1] /karaoke/",
    "中 [zhong1] /middle/",
    "中国 [zhong1 guo2] /China/",
    "大学 [da4 xue2] /university/",
    "大学生 [da4 xue2 sheng1] /university student/",
    "卡拉OK [ka3 la1 O K] /karaoke/",
    "三K党 [San1 K dang3] /Ku Klux Klan/",
    "中国中国中国中国中A国 [x] /a headword longer than the key/",
};

// Counts from 0 in Lines, so Line(2) is the line of 中国, in EUC bytes and with the LF that the
// annotation carries.
std::string Line(int n) { return Euc(Lines[n]) + "\n"; }

class Annotation : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    dictionary.Write(Lines, {"歌"});
    OpenDictionaries(Owner);
    ASSERT_TRUE(headless::MessageBoxLog().empty());
  }
  // ConvertedText points into the converted vector, which goes with the fixture, so the global is
  // set to null before that memory is freed.
  void TearDown() override {
    ReleaseAnnotatedText();
    ConvertedText = nullptr;
    fixture::ClearEngine();
    headless::Reset();
  }

  // Runs the scan over text (EUC bytes) as the converted clipboard text; gives AnnotatedText's text.
  // The buffer holds leftovers after the text's NUL, as a block that is not zeroed does.
  std::string Annotate(const std::string& text) {
    // Refilled for every run, so that only the NUL copied with the text ends it: a scan that read
    // past it would show Q's in the result.
    converted.assign(ConvertedTextSize, 'Q');
    std::memcpy(converted.data(), text.c_str(), text.size() + 1);
    ConvertedText = converted.data();
    AnnotateText(Owner);
    // The string ends at the first NUL, so bytes written after one go unseen here; a null
    // AnnotatedText gives a marker that no annotation equals.
    return AnnotatedText ? std::string(reinterpret_cast<const char*>(AnnotatedText)) : "<missing>";
  }

  DictionaryFolder dictionary;
  std::vector<unsigned char> converted;
};

struct AnnotateCase {
  std::string text;
  std::string annotated;
  const char* what;
};

TEST_F(Annotation, WritesEachWordWithItsLine) {
  // Words start only at positions 0 to 19. After 19 letters 中国 starts at 19 and is written whole,
  // its four bytes reaching 22, while "tail" at 23 is dropped; after 20 letters 中 starts at 20 and
  // nothing of it appears.
  const AnnotateCase cases[] = {
      {Euc("中国人ok"), Euc("中国") + Four + Line(2) + Euc("人") + Eight + NoMatch + "ok", "worked example"},
      {"", "", "empty text"},
      {"abcdefghijklmnopqrs" + Euc("中国tail"), "abcdefghijklmnopqrs" + Euc("中国") + Four + Line(2),
       "a word found at position 19 reaches past the limit"},
      {"abcdefghijklmnopqrst" + Euc("中"), "abcdefghijklmnopqrst", "nothing from position 20 on"},
      {"a[b]c", "ab]c", "'[' is dropped"},
      {"\x7F" "a", "\x7F" "a" + Eight + NoMatch, "0x7F starts a word step"},
      {Euc("人天"), Euc("人") + Eight + NoMatch + Euc("天") + Eight + NoMatch, "two no-match characters"},
      {"ab\xD6", "ab\xD6", "a lone high byte at the end is followed by the key's NUL"},
      {"\x85" + Euc("中 ok"), "\x85\xD6" + Eight + NoMatch + Euc("中") + Four + Line(1) + " ok",
       "one byte earlier before a space"},
      {"a \x85 b", "a \x85 " + Eight + NoMatch + "b", "no byte earlier when a space stands on both sides"},
      {Euc("歌"), Euc("歌") + Four + Line(0), "the line's leading ASCII is skipped"},
      {"x " + Euc("大学生们"), "x " + Euc("大学生") + Four + Line(4) + Euc("们") + Eight + NoMatch,
       "ASCII before a word that falls back to a shorter one"},
  };
  for (const auto& c : cases) EXPECT_EQ(Annotate(c.text), c.annotated) << c.what;
  EXPECT_TRUE(headless::MessageBoxLog().empty());
}

TEST_F(Annotation, WordCoversWholeCharactersOfItsHeadwordOnly) {
  // The match is by bytes but the word must end between characters. 大牙 agrees with the line of 大学
  // for three bytes, and only the two of 大 count. In the long key nine characters take 18 bytes
  // and A the 19th, so the half of 国 in the 20th is left to the next step.
  const AnnotateCase cases[] = {
      {Euc("中国 大学"), Euc("中国") + Four + Line(2) + " " + Euc("大学") + Four + Line(3), "a space after a word"},
      {Euc("三K党人"), Euc("三K党") + Four + Line(6) + Euc("人") + Eight + NoMatch, "ASCII inside the headword"},
      {Euc("卡拉OK"), Euc("卡拉OK") + Four + Line(5), "the word ends in ASCII"},
      {Euc("大学"), Euc("大学") + Four + Line(3), "a word at the end of the text"},
      // 牙 shares its first byte with 学, the next character of the line found.
      {Euc("大牙"), Euc("大") + Four + Line(3) + Euc("牙") + Eight + NoMatch, "a next character with the same first byte"},
      // The 20-byte key ends with the first byte of 国.
      {Euc("中国中国中国中国中A国"), Euc("中国中国中国中国中A") + Four + Line(7) + Euc("国") + Eight + NoMatch,
       "a key cut inside a character"},
  };
  for (const auto& c : cases) EXPECT_EQ(Annotate(c.text), c.annotated) << c.what;
}

TEST_F(Annotation, StopsAtTheEndOfTheTextAfterALoneHighByte) {
  Annotate("ab\xD6");
  // Reads a fixed 40 bytes, because the lone byte is written as a pair with the text's NUL, and
  // the no-match text lands behind that NUL where a C string would not show it.
  std::string written(reinterpret_cast<const char*>(AnnotatedText), 40);
  std::string expected = std::string("ab\xD6") + '\0' + Eight + NoMatch;
  // 23 bytes are written, so the other 17 must still be zero.
  expected.resize(40, '\0');
  EXPECT_EQ(written, expected);
}

TEST_F(Annotation, MissingConvertedTextIsTheEmptyText) {
  ConvertedText = nullptr;
  AnnotateText(Owner);
  ASSERT_NE(AnnotatedText, nullptr);
  EXPECT_EQ(AnnotatedText[0], 0);
}

TEST_F(Annotation, BlockThatCannotBeObtainedIsReported) {
  // Set after SetUp has opened the dictionaries, so the failure falls on the annotation's own
  // block.
  headless::FailAllocation(1);
  EXPECT_EQ(Annotate(Euc("中国")), "<missing>");
  ASSERT_EQ(headless::MessageBoxLog().size(), 1u);
  const auto& box = headless::MessageBoxLog()[0];
  EXPECT_EQ(box.Owner, Owner);
  EXPECT_EQ(box.Text, "malloc failed for kanji buffers2!");
  EXPECT_EQ(box.Caption, " ");
  EXPECT_EQ(box.Style, static_cast<UINT>(MB_OK));
}

TEST_F(Annotation, MemoryStaysLevelFromRunToRun) {
  Annotate(Euc("中国"));
  // Taken after a first run, so that what one run leaves held is the baseline; later runs must
  // replace the annotation's block, not add another.
  size_t afterOne = headless::LiveBlocks();
  Annotate(Euc("大学"));
  Annotate(Euc("人"));
  EXPECT_EQ(headless::LiveBlocks(), afterOne);
  ReleaseAnnotatedText();
  EXPECT_EQ(headless::LiveBlocks(), afterOne - 1);
  EXPECT_EQ(AnnotatedText, nullptr);
}

// The sink gets a count and no closing NUL, so it appends exactly that many bytes to the string
// passed as context.
void Collect(const unsigned char* bytes, int count, void* context) {
  static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(bytes), count);
}

TEST_F(Annotation, ScanCoreTakesAnyLimitAndSink) {
  // The 20 letters put 中国 at position 20, where AnnotateText would no longer start it; with a
  // limit of 1000 the scan runs on to the text's NUL.
  std::string text = "abcdefghijklmnopqrst" + Euc("中国") + "!";
  std::string whole;
  AnnotateScan(reinterpret_cast<const unsigned char*>(text.c_str()), 1000, Collect, &whole);
  EXPECT_EQ(whole, "abcdefghijklmnopqrst" + Euc("中国") + Four + Line(2) + "!");
  std::string none;
  AnnotateScan(reinterpret_cast<const unsigned char*>(text.c_str()), 0, Collect, &none);
  EXPECT_EQ(none, "");
}

}  // namespace
