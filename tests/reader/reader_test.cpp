// SPDX-License-Identifier: MIT
// The reader view through the window on the headless backend: words as copied with their entries in the chosen
// style, signs and other text alone, the whole text in pieces, and "Single Definition" of what is selected or
// typed, over a small dictionary with its entries file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "codepages/codepage.h"
#include "engine/engine.h"
#include "entries/entries.h"
#include "lexicon/lexicon.h"
#include "platform/headless/headless.h"
#include "keep/keep.h"
#include "reader/reader.h"
#include "romaji/romaji.h"
#include "shell/shell.h"
#include "support/fixture.h"
#include "support/reader_fixture.h"

namespace {

using fixture::Joined;
using fixture::ManySenses;

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (true) {
    size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 2;
  }
  return lines;
}

class Reader : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    fixture::WriteReaderData(dir_);
    InstallReaderView(&EntriesReaderView);
    HINSTANCE instance = RegisterModule(&ShellResources);
    InitApplication(instance);
    InitInstance(instance, SW_SHOWNORMAL);
  }
  void TearDown() override {
    if (headless::IsWindowAlive(MainWindow)) ClearAll(MainWindow);
    InstallReaderView(nullptr);
    CloseReaderView();
    headless::Reset();
  }
  static std::vector<std::string> Gloss(const std::string& copied, int command = CmdGetAllGlossets) {
    headless::SetClipboardText(copied);
    headless::PostCommand(MainWindow, command);
    headless::RunUntilIdle();
    return SplitLines(headless::PaneUtf8(ResultsPane));
  }
  // Selects units [start, end) of the ResultsPane and runs "Single Definition".
  static std::vector<std::string> Define(int start, int end) {
    SendMessageA(ResultsPane, EM_SETSEL, start, end);
    headless::PostCommand(MainWindow, CmdSingleDefinition);
    headless::RunUntilIdle();
    return SplitLines(headless::PaneUtf8(SinglePane));
  }
  static int UnitOf(const std::string& utf8) {
    std::u16string pane = Utf8ToUtf16(headless::PaneUtf8(ResultsPane));
    size_t at = pane.find(Utf8ToUtf16(utf8));
    EXPECT_NE(at, std::u16string::npos) << utf8;
    return static_cast<int>(at);
  }

  fixture::DataDir dir_;
};

using TextLines = std::vector<std::string>;

TEST_F(Reader, ShowsEachWordAsCopiedWithItsEntriesTheTypedFormsFirst) {
  struct Case {
    const char* name;
    const char* copied;
    TextLines shown;
  };
  const Case cases[] = {
      {"the typed form's entry first", "颱風", {"颱風  [tái fēng] typhoon  臺風 [tái fēng] stage presence, poise"}},
      {"the other form as typed", "臺風", {"臺風  [tái fēng] stage presence, poise  颱風 [tái fēng] typhoon"}},
      {"simplified as copied: every entry names its form", "台风",
       {"台风  臺風 [tái fēng] stage presence, poise  颱風 [tái fēng] typhoon"}},
      {"a classifier typed", "隻", {"隻  [zhī] classifier for birds  只 [zhǐ] only; merely"}},
      {"signs and characters without an entry alone", "學生，好中國人。",
       {"學生  [xué sheng] student; see 學生會|学生会[xué shēng huì]", "，", "好", "中國  [Zhōng guó] China",
        "人  [rén] person", "。"}},
      {"other text on its own line, a paragraph's end a blank line", "I am 學生\n\n  and 中國 \r\n人",
       {"I am", "學生  [xué sheng] student; see 學生會|学生会[xué shēng huì]", "", "and", "中國  [Zhōng guó] China", "",
        "人  [rén] person"}},
      {"a character Big5 lacks, as copied", "學生😀", {"學生  [xué sheng] student; see 學生會|学生会[xué shēng huì]", "😀"}},
      {"nothing copied", "", {"The clipboard holds no text."}},
  };
  for (const auto& c : cases) {
    TextLines shown = Gloss(c.copied);
    EXPECT_EQ(shown, c.shown) << c.name;
    for (const std::string& line : shown) EXPECT_EQ(line.find("NOMATCH"), std::string::npos) << c.name;
  }
}

TEST_F(Reader, AnEmptyClipboardSaysSoInTheResults) {
  for (int command : {CmdGetGlossets, CmdGetAllGlossets}) {
    Gloss("學生");
    OpenClipboard(MainWindow);
    EmptyClipboard();
    CloseClipboard();
    headless::PostCommand(MainWindow, command);
    headless::RunUntilIdle();
    EXPECT_EQ(headless::PaneUtf8(ResultsPane), "The clipboard holds no text.") << command;
    // Another style says the same.
    headless::PostCommand(MainWindow, CmdZhuyin);
    headless::PostCommand(MainWindow, CmdToneMarks);
    headless::RunUntilIdle();
    EXPECT_EQ(headless::PaneUtf8(ResultsPane), "The clipboard holds no text.") << command;
  }
}

TEST_F(Reader, RomanizeTakesTheKanaOfTheCopiedTextInWholeRuns) {
  for (int command : {CmdGetGlossets, CmdGetAllGlossets}) {
    Gloss("學生きって\nカッ。", command);
    headless::PostCommand(MainWindow, CmdRomanize);
    headless::RunUntilIdle();
    EXPECT_EQ(headless::PaneUtf8(RomajiPane), "學生kitte\r\nKAT-。") << command;  // the clipboard keeps CR LF
  }
  // Forgotten with the words.
  headless::PostCommand(MainWindow, CmdClearAll);
  headless::PostCommand(MainWindow, CmdRomanize);
  headless::RunUntilIdle();
  EXPECT_EQ(headless::PaneUtf8(RomajiPane), "");
}

TEST_F(Reader, ResultsTextIsTheSameByteForByteInBothViews) {
  const char* const texts[] = {"颱風，學生", "I am 學生\n\n中國人", "隻😀", ""};
  for (int command : {CmdGetGlossets, CmdGetAllGlossets}) {
    for (const char* text : texts) {
      Gloss(text, command);
      std::string withReader = reinterpret_cast<const char*>(ResultsText);
      headless::PostCommand(MainWindow, CmdReaderView);
      Gloss(text, command);
      EXPECT_EQ(reinterpret_cast<const char*>(ResultsText), withReader) << text;
      EXPECT_EQ(headless::PaneBytes(ResultsPane), withReader) << text;
      headless::PostCommand(MainWindow, CmdReaderView);
      headless::RunUntilIdle();
    }
  }
}

TEST_F(Reader, TheThreeStylesAreOneMenuPickAway) {
  Gloss("學生颱風");
  struct Case {
    int command;
    TextLines shown;
  };
  const Case cases[] = {
      {CmdToneNumbers, {"學生  [xue2 sheng5] student; see 學生會|学生会[xue2 sheng1 hui4]",
                        "颱風  [tai2 feng1] typhoon  臺風 [tai2 feng1] stage presence, poise"}},
      {CmdZhuyin, {"學生  [ㄒㄩㄝˊ ˙ㄕㄥ] student; see 學生會|学生会[ㄒㄩㄝˊ ㄕㄥ ㄏㄨㄟˋ]",
                   "颱風  [ㄊㄞˊ ㄈㄥ] typhoon  臺風 [ㄊㄞˊ ㄈㄥ] stage presence, poise"}},
      {CmdToneMarks, {"學生  [xué sheng] student; see 學生會|学生会[xué shēng huì]",
                      "颱風  [tái fēng] typhoon  臺風 [tái fēng] stage presence, poise"}},
  };
  for (const auto& c : cases) {
    headless::PostCommand(MainWindow, c.command);
    headless::RunUntilIdle();
    EXPECT_EQ(SplitLines(headless::PaneUtf8(ResultsPane)), c.shown) << c.command;
    // A new gloss keeps the style.
    EXPECT_EQ(Gloss("學生颱風"), c.shown) << c.command;
  }
}

TEST_F(Reader, GetGlossetsShowsTheWordsOfTheTextsStartAndSaysHowFarThatWent) {
  // In the word list; the page shows the whole text (ReaderPage).
  headless::PostCommand(MainWindow, CmdWordList);
  // The words that start in the first 20 converted bytes: 學生 中國 人 學生 中國 人 (ten characters), not the rest.
  TextLines shown = Gloss("學生中國人學生中國人學生中國人", CmdGetGlossets);
  ASSERT_EQ(shown.size(), 7u);
  EXPECT_EQ(shown[5], "人  [rén] person");
  EXPECT_EQ(shown[6], "(glossed the first 10 of 15 characters; Get All Glossets glosses the whole text)");
  EXPECT_EQ(Gloss("學生", CmdGetGlossets), TextLines{"學生  [xué sheng] student; see 學生會|学生会[xué shēng huì]"});
  // Text that the start's steps copy through after its last word shows as well, cut where ResultsText cuts it.
  EXPECT_EQ(Gloss("學生 in class 3", CmdGetGlossets),
            (TextLines{"學生  [xué sheng] student; see 學生會|学生会[xué shēng huì]", "in class 3"}));
  EXPECT_EQ(Gloss("學生 in a long sentence of English words", CmdGetGlossets),
            (TextLines{"學生  [xué sheng] student; see 學生會|学生会[xué shēng huì]", "in a long sente",
                       "(glossed the first 18 of 38 characters; Get All Glossets glosses the whole text)"}));
}

TEST_F(Reader, TheWholeTextIsGlossedInPiecesWithNoWordSplitAtACut) {
  // 9,001 repeats of five characters: ten Big5 bytes each, so that pieces end inside words again and again.
  std::string copied;
  for (int i = 0; i < 9001; i++) copied += "中國人學生";
  TextLines shown = Gloss(copied);
  ASSERT_EQ(shown.size(), 3u * 9001);
  for (size_t i = 0; i < shown.size(); i++) {
    const char* expected = i % 3 == 0 ? "中國  [Zhōng guó] China" : i % 3 == 1 ? "人  [rén] person"
                                                                                : "學生  [xué sheng] student; see 學生會|学生会[xué shēng huì]";
    ASSERT_EQ(shown[i], expected) << "line " << i;
  }
  // ResultsText still holds what fits, and says so.
  EXPECT_NE(std::string(reinterpret_cast<const char*>(ResultsText)).find("(glossed "), std::string::npos);
}

TEST_F(Reader, PastAMillionCharactersTheLastLineSaysHowMuchWasGlossed) {
  TextLines shown = Gloss(std::string(ReaderCharacterLimit + 5, 'a') + "學生");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], std::string(ReaderCharacterLimit, 'a'));
  EXPECT_EQ(shown[1], "(glossed 1000000 of 1000007 characters of the copied text)");
}

TEST_F(Reader, WithoutTheReadersDictionaryTheDictionaryLinesAreShownAndSaidSo) {
  // The reader's dictionary alone is enough.
  dir_.Remove(entries::EntriesFileName);
  EXPECT_EQ(Gloss("颱風，學生"),
            (TextLines{"颱風  [tái fēng] typhoon  臺風 [tái fēng] stage presence, poise", "，",
                       "學生  [xué sheng] student; see 學生會|学生会[xué shēng huì]"}));
  headless::PostCommand(MainWindow, CmdClearAll);
  headless::RunUntilIdle();
  dir_.Remove(lexicon::LexiconFileName);
  EXPECT_EQ(Gloss("颱風，學生"),
            (TextLines{"(cdictwords is missing or cannot be read: the dictionary's own lines are shown)",
                    "颱風  [tái fēng] stage presence, poise; typhoon", "，", "學生  [xué sheng] student"}));
}

TEST_F(Reader, SingleDefinitionListsWholeEntriesOfWhatIsSelectedOrTyped) {
  Gloss("學生颱風");
  TextLines listed = Define(UnitOf("學生"), UnitOf("學生") + 2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(SearchKey)), Euc("学生"));
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0], "學生 [xué sheng] student; see 學生會|学生会[xué shēng huì]");
  // Whole from the entries file: every sense, however long the line.
  EXPECT_EQ(listed[1], "學生會 [xué shēng huì] student union; " + Joined(ManySenses()));
  EXPECT_GT(listed[1].size(), 490u);

  // An English word selected where the results show it.
  Gloss("學生");
  listed = Define(UnitOf("student"), UnitOf("student") + 7);
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0], "學生 [xué sheng] student; see 學生會|学生会[xué shēng huì]");

  struct Case {
    const char* name;
    const char* typed;  // typed over the start of the results, then selected
    TextLines listed;
  };
  const Case cases[] = {
      {"an English word lists the lines it is in, the word's own first", "student",
       {"學生 [xué sheng] student; see 學生會|学生会[xué shēng huì]", "大學生 [dà xué shēng] university student",
        "學生會 [xué shēng huì] student union; " + Joined(ManySenses())}},
      {"simplified typed, through the intake", "台风",
       {"臺風 [tái fēng] stage presence, poise  颱風 [tái fēng] typhoon"}},
      {"the typed form's entry first", "颱風", {"颱風 [tái fēng] typhoon  臺風 [tái fēng] stage presence, poise"}},
      {"blanks around a word", "  中國 ", {"中國 [Zhōng guó] China"}},
      {"a word no line begins with lists the lines of its start", "人好", {"人 [rén] person"}},
      {"nothing found", "xyz", {"Nothing found for \u201Cxyz\u201D."}},
      {"blanks only", "   ", {"Select a word in the results first."}},
  };
  for (const auto& c : cases) {
    Gloss("學生");
    std::u16string typed = Utf8ToUtf16(c.typed);
    headless::TypeInto(ResultsPane, 0, 0, c.typed);
    EXPECT_EQ(Define(0, static_cast<int>(typed.size())), c.listed) << c.name;
  }
  // The style applies to the listing, and a new style lists it again.
  Gloss("學生");
  Define(0, 2);
  headless::PostCommand(MainWindow, CmdToneNumbers);
  headless::RunUntilIdle();
  EXPECT_EQ(SplitLines(headless::PaneUtf8(SinglePane))[0], "學生 [xue2 sheng5] student; see 學生會|学生会[xue2 sheng1 hui4]");
}

TEST_F(Reader, TheWordsOwnLineIsListedFirstAmongMoreThanAListingHolds) {
  // Lines whose "student" sorts in the index before the word's own line, which comes last in the dictionary:
  // 100 lines in all fit the listing, 101 do not.
  for (int others : {150, 100, 99}) {
    std::vector<entries::Entry> words;
    for (int i = 0; i < others; i++) {
      std::string head = "人" + std::to_string(1000 + i);
      words.push_back(entries::Entry{head, head, "ren2", {"student group " + std::to_string(i)}, ""});
    }
    words.push_back(entries::Entry{"學生", "学生", "xue2 sheng5", {"student"}, ""});
    dir_.Write(lexicon::LexiconFileName, lexicon::MakeLexicon(words));
    headless::PostCommand(MainWindow, CmdClearAll);
    headless::RunUntilIdle();
    Gloss("學生");
    headless::TypeInto(ResultsPane, 0, 0, "student");
    TextLines listed = Define(0, 7);
    ASSERT_EQ(listed.size(), others >= 100 ? 101u : 100u) << others;
    EXPECT_EQ(listed[0], "學生 [xué sheng] student") << others;
    EXPECT_EQ(listed[1], "人1000 [rén] student group 0") << others;
    EXPECT_EQ(listed.back(), others >= 100 ? "(more lines than these)" : "人1098 [rén] student group 98") << others;
  }
}

// The words, the pane's text, the listing and the entries file all go with "Clear All", however often.
TEST_F(Reader, MemoryStaysFlatOverGlossesAndClearAll) {
  std::string copied;
  for (int i = 0; i < 400; i++) copied += "颱風，學生中國人。";
  auto round = [&] {
    Gloss(copied);
    Define(0, 2);
    for (int command : {CmdZhuyin, CmdToneMarks, CmdClearAll}) headless::PostCommand(MainWindow, command);
    headless::RunUntilIdle();
  };
  round();  // the first round's lasting allocations (the layer's records, the memo) are not counted
  std::optional<size_t> before = fixture::HeapInUse();
  if (!before) GTEST_SKIP() << "no heap statistics under this allocator";
  for (int i = 0; i < 20; i++) round();
  EXPECT_LT(*fixture::HeapInUse(), *before + 64 * 1024);
  EXPECT_EQ(headless::LiveBlocks(), 0u);
}

// What a long gloss held goes when a short one replaces it: the view keeps no more than its new text needs (what
// the program's own results of a long copy hold, measured beside it, aside).
TEST_F(Reader, AShortGlossAfterALongOneHoldsOnlyWhatItNeeds) {
  std::string sentence = "颱風，學生中國人。", copied;
  for (int i = 0; i < 20000; i++) copied += sentence;
  // The program's own side of a long copy, with the view's words of its start only.
  Gloss(copied, CmdGetGlossets);
  Gloss(sentence);
  std::optional<size_t> small = fixture::HeapInUse();
  if (!small) GTEST_SKIP() << "no heap statistics under this allocator";
  Gloss(copied);
  EXPECT_GT(*fixture::HeapInUse(), *small + 4 * 1024 * 1024);  // the long gloss's words and text
  Gloss(sentence);
  EXPECT_LT(*fixture::HeapInUse(), *small + 256 * 1024);
}

TEST_F(Reader, OverlongSelectionsKeepWholeCharactersInTheKey) {
  std::string copied;
  for (int i = 0; i < 40; i++) copied += "學生";
  Gloss("學生");
  headless::TypeInto(ResultsPane, 0, 0, copied);
  TextLines listed = Define(0, 80);
  // 19 characters, 38 bytes: a 20th would pass the key's 39 bytes, and half of it would be no character.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(SearchKey)), Euc("学生学生学生学生学生学生学生学生学生学"));
  ASSERT_EQ(listed.size(), 2u);  // the lines of its longest start that any begins with: 學生
  EXPECT_EQ(listed[0], "學生 [xué sheng] student; see 學生會|学生会[xué shēng huì]");
}

}  // namespace

TEST_F(Reader, TheReadersOwnWordsComeFirstAndAreReadAgainWhenTheyChange) {
  std::filesystem::path home = dir_.Path() / "home";
  std::filesystem::create_directories(home / "glossets");
  const char* before = getenv("XDG_DATA_HOME");
  std::string kept = before ? before : "";
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  auto own = [&](const std::string& text) {
    FILE* file = fopen((home / "glossets" / "my-words.txt").c_str(), "wb");
    fwrite(text.data(), 1, text.size(), file);
    fclose(file);
  };
  own("人 [ren2] /human being (mine)/\n中國人 [Zhong1 guo2 ren2] /Chinese person (mine)/\n[broken\n");
  EXPECT_EQ(Gloss("中國人"), (TextLines{"(my-words.txt, line 3: a reading in brackets is not closed: the line is left out)",
                                        "中國人  [Zhōng guó rén] Chinese person (mine)"}));
  // The file's lines are said once, and the same file is not read again.
  EXPECT_EQ(Gloss("人"), (TextLines{"人  [rén] human being (mine)  [rén] person"}));
  own("中國 人\n");
  EXPECT_EQ(Gloss("中國人"), (TextLines{"中國  [Zhōng guó] China", "人  [rén] person"}));
  if (before) setenv("XDG_DATA_HOME", kept.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
}

TEST_F(Reader, KnownWordsTakeOneShortLineAndAMarkShowsAtTheNextGloss) {
  std::filesystem::path known = dir_.Path() / "known.txt";
  FILE* file = fopen(known.c_str(), "wb");
  fputs("# mine\n人\n\xFF\n", file);
  fclose(file);
  UseKnownWordsFile(known.string());
  // The line it cannot read is said once, at the first gloss after the file is read.
  EXPECT_EQ(Gloss("學生人"), (TextLines{"(" + known.string() + ", line 3: cannot be read; kept as it is)",
                                       "學生  [xué sheng] student; see 學生會|学生会[xué shēng huì]", "人  [rén] person"}));
  // Marked through the view's own known words, in its simplified form: the traditional one is known too.
  keep::KnownWords& words = ReaderKnownWords();
  EXPECT_TRUE(words.Mark("学生"));
  std::vector<std::string> problems;
  std::string problem;
  ASSERT_TRUE(words.Save(&problems, &problem)) << problem;
  EXPECT_EQ(Gloss("學生人"), (TextLines{"學生  [xué sheng] student", "人  [rén] person"}));
  UseKnownWordsFile("none");
  EXPECT_EQ(Gloss("學生"), (TextLines{"學生  [xué sheng] student; see 學生會|学生会[xué shēng huì]"}));
  UseKnownWordsFile("");
}
