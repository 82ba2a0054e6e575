// SPDX-License-Identifier: MIT
// The page and the word list through the window on the headless backend: the whole copied text with each word's
// reading over it in the style and the tone colours, a word's card after a click, the word list's lines, the View
// items, the colours of settings.ini, and the split between the panes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "codepages/codepage.h"
#include "page/pane.h"
#include "page_points.h"
#include "platform/headless/headless.h"
#include "reader/reader.h"
#include "shell/shell.h"
#include "support/fixture.h"
#include "support/reader_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Each paragraph as its runs apart by "|", a run's reading after it in brackets.
Lines Flat(const page::Document* document) {
  Lines lines;
  if (!document) return lines;
  for (const page::Paragraph& paragraph : document->Paragraphs) {
    std::string line;
    for (const page::Run& run : paragraph.Runs) {
      if (!line.empty()) line += "|";
      line += Utf16ToUtf8(run.Text);
      if (!run.Reading.Text.empty()) line += "(" + Utf16ToUtf8(run.Reading.Text) + ")";
    }
    lines.push_back(line);
  }
  return lines;
}

const page::Run* RunOf(HWND pane, const std::string& text) {
  const page::Document* document = page::DocumentOf(pane);
  if (!document) return nullptr;
  for (const page::Paragraph& paragraph : document->Paragraphs)
    for (const page::Run& run : paragraph.Runs)
      if (Utf16ToUtf8(run.Text) == text) return &run;
  return nullptr;
}

std::vector<COLORREF> Colours(const std::vector<page::Colouring>& colours) {
  std::vector<COLORREF> out;
  for (const page::Colouring& c : colours) out.push_back(c.Colour);
  return out;
}

class ReaderPage : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* home = getenv("XDG_DATA_HOME");
    if (home) home_ = home;
    std::filesystem::create_directories(dir_.Path() / "home" / "glossets");
    setenv("XDG_DATA_HOME", (dir_.Path() / "home").c_str(), 1);
    fixture::WriteReaderData(dir_);
    Start();
  }
  void TearDown() override {
    if (headless::IsWindowAlive(MainWindow)) ClearAll(MainWindow);
    InstallReaderView(nullptr);
    CloseReaderView();
    headless::Reset();
    if (home_.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", home_.c_str(), 1);
  }
  // A window made anew; theme, when given, sets the system's colours first.
  void Start(void (*theme)() = nullptr) {
    if (MainWindow && headless::IsWindowAlive(MainWindow)) ClearAll(MainWindow);
    headless::Reset();
    if (theme) theme();
    InstallReaderView(&EntriesReaderView);
    HINSTANCE instance = RegisterModule(&ShellResources);
    InitApplication(instance);
    InitInstance(instance, SW_SHOWNORMAL);
    headless::RunUntilIdle();
  }
  static void Run(std::initializer_list<int> commands) {
    for (int command : commands) headless::PostCommand(MainWindow, command);
    headless::RunUntilIdle();
  }
  static Lines Gloss(const std::string& copied, int command = CmdGetGlossets) {
    headless::SetClipboardText(copied);
    Run({command});
    return Flat(page::DocumentOf(ReaderPagePane()));
  }

  fixture::DataDir dir_;
  std::string home_;
};

TEST_F(ReaderPage, ShowsTheWholeCopiedTextWithEachWordsReadingInTheStyleAndTheToneColours) {
  EXPECT_TRUE(headless::MenuItemChecked(MainWindow, CmdPage));
  EXPECT_TRUE(headless::MenuItemChecked(MainWindow, CmdToneColours));
  EXPECT_FALSE(headless::MenuItemChecked(MainWindow, CmdColourCharacters));
  // "Get Glossets" shows the whole text in the page, its paragraphs kept; a sign keeps to its word.
  Lines page = {"學生(xuésheng)|中國(Zhōngguó)|人(rén)|學生(xuésheng)|中國(Zhōngguó)|人(rén)|學生(xuésheng)|中國(Zhōngguó)|人(rén)",
                "颱風(táifēng)|。", "4 new words, 0 known"};
  EXPECT_EQ(Gloss("學生中國人學生中國人學生中國人\n颱風。"), page);
  EXPECT_EQ(headless::Focus(), ReaderPagePane());
  EXPECT_FALSE(headless::Info(ResultsPane)->Visible);  // the word list's text stays under the page
  EXPECT_EQ(Gloss("學生中國人學生中國人學生中國人\n颱風。", CmdGetAllGlossets), page);
  const page::Run* student = RunOf(ReaderPagePane(), "學生");
  ASSERT_NE(student, nullptr);
  EXPECT_EQ(Colours(student->Reading.Colours), (std::vector<COLORREF>{page::LightTones[1], page::LightTones[4]}));
  EXPECT_TRUE(student->Colours.empty());
  EXPECT_GE(student->Word, 0);
  EXPECT_LT(RunOf(ReaderPagePane(), "。")->Word, 0);
  struct Case {
    int command;
    std::string reading;
  };
  const Case styles[] = {{CmdToneNumbers, "學生(xue2 sheng5)"}, {CmdZhuyin, "學生(ㄒㄩㄝˊ˙ㄕㄥ)"},
                         {CmdNoReadings, "學生"}, {CmdToneMarks, "學生(xuésheng)"}};
  for (const Case& c : styles) {
    Run({c.command});
    EXPECT_EQ(Flat(page::DocumentOf(ReaderPagePane()))[0].substr(0, c.reading.size()), c.reading) << c.command;
    EXPECT_TRUE(headless::MenuItemChecked(MainWindow, c.command));
  }
  Run({CmdColourCharacters});
  EXPECT_EQ(Colours(RunOf(ReaderPagePane(), "學生")->Colours),
            (std::vector<COLORREF>{page::LightTones[1], page::LightTones[4]}));
  Run({CmdToneColours});
  COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  EXPECT_EQ(Colours(RunOf(ReaderPagePane(), "學生")->Reading.Colours), (std::vector<COLORREF>{text, text}));
  EXPECT_FALSE(headless::MenuItemChecked(MainWindow, CmdToneColours));
}

TEST_F(ReaderPage, AClickOrEnterShowsTheWordsCardBelowAndCtrlDListsASelection) {
  Gloss("颱風學生");
  HWND page = ReaderPagePane();
  POINT student = At(page, 1);
  headless::Click(page, student.x, student.y);
  headless::RunUntilIdle();
  HWND card = ReaderCardPane();
  ASSERT_NE(card, nullptr);
  Lines shown = Flat(page::DocumentOf(card));
  ASSERT_EQ(shown.size(), 6u);
  EXPECT_EQ(Lines(shown.begin(), shown.begin() + 5),
            (Lines{"學生|[ ] Known|Save Word", "xué sheng", "1.|student", "2.|see 學生會|学生会[xué shēng huì]", "Words that begin with it"}));
  EXPECT_EQ(shown[5].rfind("學生會 [xué shēng huì] student union; sense number 1;", 0), 0u) << shown[5];
  // In the SinglePane's place, below the page.
  auto below = headless::Info(card), above = headless::Info(page);
  EXPECT_GT(below->Y, above->Y + above->Height);
  // The other forms of a word that has them; Enter on the keyboard's word.
  headless::PressKey(VK_LEFT);
  headless::PressKey(VK_RETURN);
  EXPECT_EQ(Flat(page::DocumentOf(ReaderCardPane())),
            (Lines{"颱風|[ ] Known|Save Word", "tái fēng", "1.|typhoon", "Its other forms", "臺風|tái fēng", "1.|stage presence, poise"}));
  // A selection of the page (a double click selects a word): "Single Definition" lists it in the SinglePane as
  // before, in place of the card.
  headless::DoubleClick(page, student.x, student.y);
  Run({CmdSingleDefinition});
  EXPECT_EQ(ReaderCardPane(), nullptr);
  ASSERT_NE(SinglePane, nullptr);
  EXPECT_EQ(headless::PaneUtf8(SinglePane).rfind("學生 [xué sheng] student; see", 0), 0u);
  // A new gloss takes the lower pane away.
  Gloss("人");
  EXPECT_FALSE(headless::IsWindowAlive(SinglePane) && SinglePane);
}

TEST_F(ReaderPage, TheWordListShowsAWordMetAgainShortAndASignOnTheLineOfTheWordBefore) {
  Run({CmdWordList});
  EXPECT_TRUE(headless::MenuItemChecked(MainWindow, CmdWordList));
  EXPECT_FALSE(headless::MenuItemChecked(MainWindow, CmdPage));
  EXPECT_EQ(Gloss("颱風，學生。學生", CmdGetAllGlossets),
            (Lines{"颱風|[tái fēng] typhoon  臺風 [tái fēng] stage presence, poise|，",
                   "學生|[xué sheng] student; see 學生會|学生会[xué shēng huì]|。", "學生|[xué sheng] student"}));
  const page::Document* list = page::DocumentOf(ReaderPagePane());
  EXPECT_EQ(list->Paragraphs[0].Runs[0].Of, page::Role::Headword);
  EXPECT_EQ(list->Paragraphs[0].Runs[1].Of, page::Role::Sense);
  EXPECT_EQ(list->Paragraphs[0].HangAtRun, 1);
  // The word list's text for glossets-cli is today's, every word whole.
  EXPECT_EQ(headless::PaneUtf8(ResultsPane),
            "颱風  [tái fēng] typhoon  臺風 [tái fēng] stage presence, poise\r\n，\r\n"
            "學生  [xué sheng] student; see 學生會|学生会[xué shēng huì]\r\n。\r\n"
            "學生  [xué sheng] student; see 學生會|学生会[xué shēng huì]");
  // With no lower pane the list fills the window.
  RECT client;
  GetClientRect(MainWindow, &client);
  EXPECT_EQ(headless::Info(ReaderPagePane())->Height, client.bottom);
  // The two ways are grey while the reader view is off, whose results are the program's own.
  Run({CmdReaderView});
  EXPECT_FALSE(headless::MenuItemEnabled(MainWindow, CmdWordList));
  EXPECT_FALSE(headless::MenuItemEnabled(MainWindow, CmdPage));
  EXPECT_EQ(ReaderPagePane(), nullptr);
  EXPECT_TRUE(headless::Info(ResultsPane)->Visible);
  EXPECT_EQ(headless::PaneBytes(ResultsPane), reinterpret_cast<const char*>(ResultsText));
  Run({CmdReaderView});
  EXPECT_TRUE(headless::MenuItemEnabled(MainWindow, CmdPage));
  EXPECT_NE(ReaderPagePane(), nullptr);
}

TEST_F(ReaderPage, TakesToneColoursFromSettingsSaysABadValueOnceAndKnowsADarkWindow) {
  std::ofstream(dir_.Path() / "home" / "glossets" / "settings.ini") << "[colours]\ntone2 = #123456\ntone5 = grey\njyutping1 = #654321\njyutping6 = x\n";
  Start();
  Lines page = Gloss("學生");
  EXPECT_EQ(page, (Lines{"(settings.ini, line 3: tone5 = grey is no colour (#rrggbb): the default is kept)",
                         "(settings.ini, line 5: jyutping6 = x is no colour (#rrggbb): the default is kept)",
                         "學生(xuésheng)", "1 new words, 0 known"}));
  EXPECT_EQ(Colours(RunOf(ReaderPagePane(), "學生")->Reading.Colours),
            (std::vector<COLORREF>{RGB(0x12, 0x34, 0x56), page::LightTones[4]}));
  EXPECT_EQ(Gloss("學生"), (Lines{"學生(xuésheng)", "1 new words, 0 known"}));  // said once
  Run({CmdJyutping});
  EXPECT_EQ(Colours(RunOf(ReaderPagePane(), "學生")->Second.Colours),
            (std::vector<COLORREF>{page::LightJyutpingTones[5], GetSysColor(COLOR_WINDOWTEXT), RGB(0x65, 0x43, 0x21)}));
  // "Tone Colours" off takes them from both rows.
  Run({CmdToneColours});
  EXPECT_EQ(Colours(RunOf(ReaderPagePane(), "學生")->Second.Colours),
            std::vector<COLORREF>(3, GetSysColor(COLOR_WINDOWTEXT)));
  // A dark window takes the dark tones.
  std::filesystem::remove(dir_.Path() / "home" / "glossets" / "settings.ini");
  Start([] {
    headless::SetSysColor(COLOR_WINDOW, RGB(0x20, 0x20, 0x20));
    headless::SetSysColor(COLOR_WINDOWTEXT, RGB(0xEE, 0xEE, 0xEE));
  });
  Gloss("學生");
  EXPECT_EQ(Colours(RunOf(ReaderPagePane(), "學生")->Reading.Colours),
            (std::vector<COLORREF>{page::DarkTones[1], page::DarkTones[4]}));
}

// The colours that a pane's latest paint drew a text in, in order.
std::vector<COLORREF> DrawnIn(HWND pane, const std::string& text) {
  std::vector<COLORREF> colours;
  for (const headless::DrawEntry& entry : headless::PaintLog(pane))
    if (entry.What == headless::DrawEntry::Kind::Text && entry.Text == text) colours.push_back(entry.TextColor);
  return colours;
}

TEST_F(ReaderPage, JyutpingShowsUnderTheMandarinReadingInItsToneColoursAloneWithoutItAndOnTheCard) {
  EXPECT_FALSE(headless::MenuItemChecked(MainWindow, CmdJyutping));
  Gloss("學生大學生只");
  EXPECT_TRUE(RunOf(ReaderPagePane(), "學生")->Second.Text.empty());
  Run({CmdJyutping});
  EXPECT_TRUE(headless::MenuItemChecked(MainWindow, CmdJyutping));
  const COLORREF* tones = page::LightJyutpingTones;
  COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  struct Case {
    const char* word;
    std::string mandarin, jyutping;
    std::vector<COLORREF> colours;
  };
  // The first of several readings; a built one after a quiet "*".
  const Case cases[] = {{"學生", "xuésheng", "hok6 saang1", {tones[5], text, tones[0]}},
                        {"大學生", "dàxuéshēng", "*daai6 hok6 saang1", {page::Mix(text, GetSysColor(COLOR_WINDOW), 40), tones[5], text, tones[5], text, tones[0]}},
                        {"只", "zhǐ", "zi2", {tones[1]}}};
  for (const Case& c : cases) {
    const page::Run* run = RunOf(ReaderPagePane(), c.word);
    ASSERT_NE(run, nullptr) << c.word;
    EXPECT_EQ(Utf16ToUtf8(run->Reading.Text), c.mandarin) << c.word;
    EXPECT_EQ(Utf16ToUtf8(run->Second.Text), c.jyutping) << c.word;
    EXPECT_EQ(Colours(run->Second.Colours), c.colours) << c.word;
  }
  // The page draws the second row in those colours.
  EXPECT_EQ(DrawnIn(ReaderPagePane(), "hok6"), (std::vector<COLORREF>{tones[5], tones[5]}));
  EXPECT_EQ(DrawnIn(ReaderPagePane(), "daai6"), std::vector<COLORREF>{tones[5]});
  EXPECT_EQ(DrawnIn(ReaderPagePane(), "zi2"), std::vector<COLORREF>{tones[1]});
  // The card lists every reading after the Mandarin ones, and says that a built one is built.
  auto card = [](int word) {
    POINT at = At(ReaderPagePane(), word);
    headless::Click(ReaderPagePane(), at.x, at.y);
    headless::RunUntilIdle();
    return Flat(page::DocumentOf(ReaderCardPane()));
  };
  Lines only = {"只|[ ] Known|Save Word", "zhǐ", "1.|only; merely", "zhī", "1.|classifier for birds"};
  Lines withJyutping = only;
  withJyutping.push_back("Jyutping|zi2,|zek3");
  EXPECT_EQ(card(2), withJyutping);
  EXPECT_EQ(card(1), (Lines{"大學生|[ ] Known|Save Word", "dà xué shēng", "1.|university student",
                            "Jyutping|*daai6 hok6 saang1|(built from its characters)"}));
  card(2);
  // No Readings: the Jyutping row alone, in the first row's place.
  Run({CmdNoReadings});
  const page::Run* student = RunOf(ReaderPagePane(), "學生");
  EXPECT_EQ(Utf16ToUtf8(student->Reading.Text), "hok6 saang1");
  EXPECT_TRUE(student->Second.Text.empty());
  EXPECT_EQ(Colours(student->Reading.Colours), (std::vector<COLORREF>{tones[5], text, tones[0]}));
  // Off: no Jyutping anywhere.
  Run({CmdToneMarks, CmdJyutping});
  EXPECT_FALSE(headless::MenuItemChecked(MainWindow, CmdJyutping));
  EXPECT_TRUE(RunOf(ReaderPagePane(), "學生")->Second.Text.empty());
  EXPECT_EQ(Flat(page::DocumentOf(ReaderCardPane())), only);
}

TEST_F(ReaderPage, TheWordListShowsJyutpingAfterTheMandarinReading) {
  Run({CmdWordList, CmdJyutping});
  EXPECT_EQ(Gloss("學生，大學生臺風。學生", CmdGetAllGlossets),
            (Lines{"學生|[xué sheng] {hok6 saang1} student; see 學生會|学生会[xué shēng huì]|，",
                   "大學生|[dà xué shēng] {*daai6 hok6 saang1} university student",
                   "臺風|[tái fēng] {toi4 fung1} stage presence, poise  颱風 [tái fēng] typhoon|。",
                   "學生|[xué sheng] {hok6 saang1} student"}));
  // The word list's text for glossets-cli is today's, without Jyutping.
  EXPECT_EQ(headless::PaneUtf8(ResultsPane).find("hok6"), std::string::npos);
}

TEST_F(ReaderPage, AKnownWordShowsWithoutItsReadingInAQuieterColourAndItsCardWhole) {
  std::filesystem::path known = dir_.Path() / "known.txt";
  std::ofstream(known) << "學生\n";
  UseKnownWordsFile(known.string());
  EXPECT_EQ(Gloss("學生人"), (Lines{"學生|人(rén)", "1 new words, 1 known"}));
  const page::Run* student = RunOf(ReaderPagePane(), "學生");
  ASSERT_NE(student, nullptr);
  EXPECT_NE(student->Colour, RunOf(ReaderPagePane(), "人")->Colour);
  EXPECT_GE(student->Word, 0);
  headless::Click(ReaderPagePane(), At(ReaderPagePane(), 0).x, At(ReaderPagePane(), 0).y);
  Lines card = Flat(page::DocumentOf(ReaderCardPane()));
  ASSERT_GE(card.size(), 4u);
  EXPECT_EQ(card[3], "2.|see 學生會|学生会[xué shēng huì]");  // every sense still
  Run({CmdWordList});
  EXPECT_EQ(Flat(page::DocumentOf(ReaderPagePane()))[0], "學生|[xué sheng] student");
  UseKnownWordsFile("");
}

TEST_F(ReaderPage, TheSplitBetweenThePageAndTheCardIsDragged) {
  Gloss("學生中國人");
  HWND page = ReaderPagePane();
  POINT student = At(page, 0);
  headless::Click(page, student.x, student.y);
  HWND card = ReaderCardPane();
  ASSERT_NE(card, nullptr);
  int top = headless::Info(card)->Y, pageHeight = headless::Info(page)->Height;
  int x = headless::Info(card)->X + 100;
  headless::Drag(MainWindow, x, top - 3, x, top - 103);
  headless::RunUntilIdle();
  EXPECT_EQ(headless::Info(card)->Y, top - 100);
  EXPECT_EQ(headless::Info(page)->Height, pageHeight - 100);
  // It stays where it was put, for the next card too.
  headless::Click(page, At(page, 1).x, At(page, 1).y);
  EXPECT_EQ(headless::Info(ReaderCardPane())->Y, top - 100);
}

}  // namespace
