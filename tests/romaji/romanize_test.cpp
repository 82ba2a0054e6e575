// SPDX-License-Identifier: MIT
// Kana to romaji: runs of kana through the table, the "*" and "-" rules, the limits and the RomajiPane.
#include <string>
#include <vector>

#include "support.h"

namespace romajitest {
namespace {

using Romanization = RomajiTest;

// Runs small tables, written out in each test, through the romanizer and compares the whole text
// that comes back. LoadTable has to come before Romanize or RomanizeUnicode, and the order of its
// lines matters, because the first record that matches is taken. The later tests turn to what a
// call leaves behind: the shared RomajiText and RomajiPane, which the next call replaces, the
// count of live blocks, and the message box shown when a block can't be obtained.
struct RomanizeCase {
  const char* Name;
  std::string Results;
  std::string Romaji;
};

std::string Repeat(const std::string& text, int count) {
  std::string repeated;
  for (int i = 0; i < count; i++) repeated += text;
  return repeated;
}

TEST_F(Romanization, WorkedExampleByteForByte) {
  const std::string results = "A " + EucJp("きゃっと") + " " + EucJp("カッ") + ".\r\n";
  const std::string tail = EucJp("か") + "\tka\n" + EucJp("っ") + "\t*\n" + EucJp("と") + "\tto\n$katakana\n" +
                           EucJp("カ") + "\tka\n" + EucJp("ッ") + "\t*\n";
  LoadTable("$hiragana\n" + EucJp("きゃ") + "\tkya\n" + EucJp("き") + "\tki\n" + tail);
  // きゃ gives kya, the small tsu doubles the t of to, and the run ends as kyatto. カッ is a run of
  // its own in upper case: KA, then T- for the final small tsu, whose hyphen the period takes,
  // leaving KAT.
  EXPECT_EQ(Romanize(results), "A kyatto KAT.\r\n");
  // With ki ahead of the pair, the pair never matches and small ya has no record of its own.
  LoadTable("$hiragana\n" + EucJp("き") + "\tki\n" + EucJp("きゃ") + "\tkya\n" + tail);
  EXPECT_EQ(Romanize(results), "A ki##tto KAT.\r\n");
}

TEST_F(Romanization, RunsOfKanaFollowTheTableAndItsRules) {
  LoadTable("$h\n" + EucJp("しかし") + "\tdemo\n" + EucJp("しゃ") + "\tsha\n" + EucJp("し") + "\tshi\n" +
            EucJp("か") + "\tka\n" + EucJp("っ") + "\t*\n" +
            "$k\n" + EucJp("カ") + "\tka\n" + EucJp("ー") + "\t-\n");
  // Hiragana and katakana of the same sound differ only in the lead byte: か is A4 AB and カ is A5
  // AB. That is why しカシ still matches the record しかし when the later lead bytes are not compared.
  // The order of the table counts here as well: しかし and しゃ stand before し, which would otherwise
  // take their first character.
  const std::vector<RomanizeCase> cases = {
      {"two-character record", EucJp("しゃか"), "shaka"},
      {"lead byte of the second character not compared", EucJp("しャ"), "sha"},
      {"three-character record, the lead bytes of the second and third not compared", EucJp("しカシ"), "demo"},
      {"one # per byte of a kana the table lacks", EucJp("かゃか"), "ka##ka"},
      {"hiragana run with katakana stays lower case", EucJp("かカー"), "kaka-"},
      {"katakana run is upper-cased whole", EucJp("カか"), "KAKA"},
      {"run starting with the prolonged mark stays lower case", EucJp("ーカ"), "-ka"},
      {"small tsu doubles the next consonant", EucJp("かっか"), "kakka"},
      {"two small tsu before ka", EucJp("っっか"), "*kka"},
      {"a run of two small tsu", EucJp("っっ"), "tt-"},
      {"final small tsu keeps t and hyphen", EucJp("かっ") + " " + EucJp("かっ"), "kat- kat-"},
      {"a period takes the hyphen of a final small tsu", EucJp("かっ."), "kat."},
      {"a period takes an ASCII hyphen, one only", "a-. b--.", "a. b-."},
      {"a period takes the prolonged mark's hyphen", EucJp("カー."), "KA."},
      {"text without kana is copied", "abc\r\n\xD6\xD0 x\r\n", "abc\r\n\xD6\xD0 x\r\n"},
      {"other characters end the run", EucJp("か") + "\xD6\xD0" + EucJp("カ") + "\x8F\xA2\xAF" + EucJp("か"),
       "ka\xD6\xD0KA\x8F\xA2\xAFka"},
      {"a cut kana at the end comes out as #", EucJp("か") + "\xA4", "ka#"},
      {"a cut three-byte code keeps what it has", "a\x8F\xA2", "a\x8F\xA2"},
      {"a run longer than 127 kana comes out whole", Repeat(EucJp("か"), 200), Repeat("ka", 200)},
      {"a run whose romaji outgrows 255 bytes comes out whole", Repeat(EucJp("し"), 120), Repeat("shi", 120)},
  };
  for (const RomanizeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Romanize(c.Results), c.Romaji);
  }
  // The cases share one loaded table and one pending run, so kana left over from a case could turn
  // up in the next one. After the last case the buffer must be all zeros.
  for (unsigned char byte : PendingKana) ASSERT_EQ(byte, 0);
}

TEST_F(Romanization, FirstMatchingRecordWinsWhateverItsLength) {
  LoadTable(EucJp("き") + "\tki\n" + EucJp("きゃ") + "\tkya\n" + EucJp("ゃ") + "\tya\n");
  // き matches first and uses up only itself. Here small ya has a record of its own, so the rest
  // gives ya instead of the ## in the worked example.
  EXPECT_EQ(Romanize(EucJp("きゃ")), "kiya");
}

TEST_F(Romanization, RomajiTextStopsAtItsSizeWithoutCuttingACharacter) {
  LoadTable(EucJp("か") + "\tkakaka\n");
  // Each ka grows to six bytes: the text fills up after 4,999 pairs and the ka of the next.
  std::string text = Romanize(Repeat(EucJp("か") + "\xD6\xD0", 7000));
  // A pair takes 6 + 2 = 8 bytes, so 4,999 pairs make 39,992 and one more kakaka makes 39,998. The
  // two-byte character after it no longer fits with the closing NUL, and it is left out whole
  // instead of being split. The input is only 28,000 bytes long, so it is the output that reaches
  // its limit.
  EXPECT_EQ(text, Repeat("kakaka\xD6\xD0", 4999) + "kakaka");

  // Results that fill their buffer with no NUL are read up to its size only.
  std::vector<unsigned char> full(RomajiTextSize, 'a');
  RomanizeResults(MainWindow(), full.data());
  // One byte of RomajiText is kept for the closing NUL, so the text is one shorter than the buffer
  // it was read from.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(RomajiText)), std::string(RomajiTextSize - 1, 'a'));
}

TEST_F(Romanization, ShowsRomajiTextInANewPaneThatReplacesTheEarlierOne) {
  LoadTable(EucJp("か") + "\tka\n");
  Romanize(EucJp("か") + "\r\n");
  HWND first = RomajiPane;
  auto info = headless::Info(first);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->ClassName, "EDIT");
  EXPECT_EQ(info->Text, "ka\r\n");
  EXPECT_EQ(info->Style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_NOHIDESEL |
                                            ES_AUTOVSCROLL | ES_MULTILINE));
  EXPECT_EQ(std::vector<int>({info->X, info->Y, info->Width, info->Height}), std::vector<int>({10, 230, 630, 190}));
  EXPECT_EQ(info->Parent, MainWindow());
  EXPECT_TRUE(info->Visible);

  // A second call has to destroy the pane of the first, or the main window would gather one more
  // child with each command.
  Romanize("b");
  EXPECT_NE(RomajiPane, first);
  EXPECT_FALSE(headless::IsWindowAlive(first));
  EXPECT_EQ(headless::PaneBytes(RomajiPane), "b");
  EXPECT_EQ(headless::Children(MainWindow()), std::vector<HWND>{RomajiPane});
}

TEST_F(Romanization, NoResultsGiveAnEmptyPane) {
  LoadTable(EucJp("か") + "\tka\n");
  // Null results are treated as an empty text: RomajiText is still obtained and the pane is still
  // made.
  RomanizeResults(MainWindow(), nullptr);
  ASSERT_NE(RomajiText, nullptr);
  EXPECT_EQ(RomajiText[0], 0);
  EXPECT_EQ(headless::PaneBytes(RomajiPane), "");
  EXPECT_EQ(Romanize(""), "");
  EXPECT_TRUE(headless::IsWindowAlive(RomajiPane));
}

TEST_F(Romanization, RepeatedCommandsDoNotGrowMemory) {
  WriteFile("kanarom.cnv", EucJp("か") + "\tka\n");
  LoadRomajiTable(MainWindow());
  Romanize(EucJp("か"));
  // Counted only after a first full round, when the table and the text already hold their blocks.
  // From then on each load and each romanization must give back what it replaces, so the count
  // stays level.
  size_t blocks = headless::LiveBlocks();
  for (int i = 0; i < 3; i++) {
    LoadRomajiTable(MainWindow());
    EXPECT_EQ(Romanize(EucJp("か")), "ka");
  }
  EXPECT_EQ(headless::LiveBlocks(), blocks);
  ReleaseRomajiText();
  EXPECT_EQ(RomajiText, nullptr);
  EXPECT_EQ(RomajiTextBlock, nullptr);
  ReleaseRomajiText();  // a second release passes over the null handle
}

TEST_F(Romanization, RomajiTextThatCannotBeObtainedIsReportedAndGivesAnEmptyPane) {
  LoadTable(EucJp("か") + "\tka\n");
  // Set after LoadTable, so that the next allocation, the one that fails, is the romaji text and
  // not a block of the table.
  headless::FailAllocation(1);
  EXPECT_EQ(Romanize(EucJp("か") + "abc"), "");
  // Romanize gives "" for a null RomajiText as well as for an empty one, so the pointer is checked
  // separately.
  EXPECT_EQ(RomajiText, nullptr);
  EXPECT_EQ(headless::PaneBytes(RomajiPane), "");
  ASSERT_EQ(headless::MessageBoxLog().size(), 1u);
  const auto& box = headless::MessageBoxLog()[0];
  EXPECT_EQ(box.Text, "malloc failed for romaji text!");
  EXPECT_EQ(box.Caption, " ");
  EXPECT_EQ(box.Owner, MainWindow());
}

TEST_F(Romanization, UnicodeTextKeepsWhatIsNoKanaAndStopsAtItsLimit) {
  LoadTable("$h\n" + EucJp("か") + "\tka\n" + EucJp("っ") + "\t*\n$k\n" + EucJp("カ") + "\tka\n" + EucJp("ー") +
            "\t-\n");
  const std::vector<std::pair<std::u16string, std::string>> cases = {
      {u"か😀カー", "ka😀KA-"},
      {u"かっ. かっ", "kat. kat-"},
      {u"ｶゔ", "ｶゔ"},  // half-width katakana and a kana outside JIS X 0208 are no table's kana
      {std::u16string(200, u'か'), Repeat("ka", 200)},
      {u"", ""},
  };
  for (const auto& [text, romaji] : cases) EXPECT_EQ(RomanizeUnicode(text), romaji) << romaji;
  // The limit counts UTF-16 units of the input; the five units past it are dropped.
  EXPECT_EQ(RomanizeUnicode(std::u16string(RomajiUnicodeLimit + 5, u'a')), std::string(RomajiUnicodeLimit, 'a'));

  size_t blocks = headless::LiveBlocks();
  ReleaseRomajiText();
  EXPECT_EQ(RomajiUnits, nullptr);
  // The Unicode text holds a single block, and the loaded table stays in place. With that block
  // gone, the next call has to obtain a new one, which is the allocation made to fail below.
  EXPECT_EQ(headless::LiveBlocks(), blocks - 1);
  headless::FailAllocation(1);
  EXPECT_EQ(RomanizeUnicode(u"かabc"), "");
  ASSERT_EQ(headless::MessageBoxLog().size(), 1u);
  EXPECT_EQ(headless::MessageBoxLog()[0].Text, "malloc failed for romaji text!");
}

}  // namespace
}  // namespace romajitest
