// SPDX-License-Identifier: MIT
// The Words menu through the window on the headless backend: "Known" and "Save Word" from the keys and the
// page's menu, the end line's counts, the lists of saved and known words, both exports through a scripted Save
// dialog, and a file that cannot be written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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
Lines Flat(HWND pane) {
  Lines lines;
  const page::Document* document = pane ? page::DocumentOf(pane) : nullptr;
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

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

Lines Split(const std::string& text, char by) {
  Lines parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, by)) parts.push_back(part);
  return parts;
}

// The items of the page pane's menu that the window adds, in the order it adds them.
constexpr UINT MenuKnown = page::PaneParentItems, MenuSave = page::PaneParentItems + 1;

class KeptWords : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* home = getenv("XDG_DATA_HOME")) home_ = home;
    setenv("XDG_DATA_HOME", (dir_.Path() / "home").c_str(), 1);
    fixture::WriteReaderData(dir_);
    Start();
  }
  void TearDown() override {
    if (headless::IsWindowAlive(MainWindow)) ClearAll(MainWindow);
    InstallReaderView(nullptr);
    RememberTheView(FALSE);
    CloseReaderView();
    headless::Reset();
    if (home_.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", home_.c_str(), 1);
  }
  // A window made anew; a window's front remembers the view, the command line's does not.
  void Start(bool remember = true) {
    if (MainWindow && headless::IsWindowAlive(MainWindow)) ClearAll(MainWindow);
    headless::Reset();
    InstallReaderView(&EntriesReaderView);
    RememberTheView(remember);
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
    return Flat(ReaderPagePane());
  }
  static void Key(int key, bool ctrl = false) {
    headless::PressKey(key, false, ctrl);
    headless::RunUntilIdle();
  }
  // The page's menu opened on the keyboard's word, the item chosen.
  static void FromMenu(UINT item) {
    headless::ScriptPopupMenu({item});
    SetFocus(ReaderPagePane());
    headless::PressKey(VK_APPS);
    headless::RunUntilIdle();
  }
  std::filesystem::path User(const char* name) const { return dir_.Path() / "home" / "glossets" / name; }

  fixture::DataDir dir_;
  std::string home_;
};

TEST_F(KeptWords, KnownMarksTheKeyboardsWordInAllItsFormsAndThePageShowsItAtOnce) {
  EXPECT_FALSE(headless::MenuItemEnabled(MainWindow, CmdKnown));  // before any gloss
  EXPECT_TRUE(headless::MenuItemEnabled(MainWindow, CmdSavedWords));
  EXPECT_EQ(Gloss("學生中國人學生"), (Lines{"學生(xuésheng)|中國(Zhōngguó)|人(rén)|學生(xuésheng)", "3 new words, 0 known"}));
  EXPECT_FALSE(headless::MenuItemChecked(MainWindow, CmdKnown));
  // Ctrl+K on the keyboard's word, the first: known everywhere in the page, the count said again.
  Key('K', true);
  EXPECT_EQ(Flat(ReaderPagePane()), (Lines{"學生|中國(Zhōngguó)|人(rén)|學生", "2 new words, 1 known"}));
  EXPECT_TRUE(headless::MenuItemChecked(MainWindow, CmdKnown));
  EXPECT_NE(Read(User("known.txt")).find("學生\n"), std::string::npos);
  // The check follows the keyboard's word.
  Key(VK_RIGHT);
  EXPECT_FALSE(headless::MenuItemChecked(MainWindow, CmdKnown));
  Key(VK_LEFT);
  EXPECT_TRUE(headless::MenuItemChecked(MainWindow, CmdKnown));
  // The word list shows it on its short line, and its simplified form is known too.
  EXPECT_EQ(Gloss("学生", CmdGetAllGlossets), (Lines{"学生", "0 new words, 1 known"}));
  // Known again: no longer known in any form.
  Key('K', true);
  EXPECT_EQ(Flat(ReaderPagePane()), (Lines{"学生(xuésheng)", "1 new words, 0 known"}));
  EXPECT_EQ(Read(User("known.txt")).find("學生"), std::string::npos);
  EXPECT_FALSE(headless::MenuItemChecked(MainWindow, CmdKnown));
  // The page's own menu marks the word it was opened on.
  Gloss("中國人");
  FromMenu(MenuKnown);
  EXPECT_EQ(Flat(ReaderPagePane()), (Lines{"中國|人(rén)", "1 new words, 1 known"}));
  headless::ScriptPopupMenu({0});
  headless::PressKey(VK_APPS);
  headless::RunUntilIdle();
  Lines menu = headless::LastPopupMenu();
  ASSERT_GE(menu.size(), 5u);
  EXPECT_EQ(menu[3], "Known=1000 (checked)");
  EXPECT_EQ(menu[4], "Save Word=1001");
}

TEST_F(KeptWords, TheCardsControlsMarkItsWordKnownAndSaveIt) {
  Gloss("學生中國人");
  POINT word = At(ReaderPagePane(), 0);
  headless::Click(ReaderPagePane(), word.x, word.y);
  headless::RunUntilIdle();
  ASSERT_NE(ReaderCardPane(), nullptr);
  EXPECT_EQ(Flat(ReaderCardPane()).front(), "學生|[ ] Known|Save Word");
  // A click on "Known": the word known in the page, the card's check turned.
  POINT known = At(ReaderCardPane(), CardKnownControl);
  ASSERT_GE(known.x, 0);
  headless::Click(ReaderCardPane(), known.x, known.y);
  headless::RunUntilIdle();
  EXPECT_EQ(Flat(ReaderPagePane()), (Lines{"學生|中國(Zhōngguó)|人(rén)", "2 new words, 1 known"}));
  EXPECT_NE(Read(User("known.txt")).find("學生\n"), std::string::npos);
  ASSERT_NE(ReaderCardPane(), nullptr);
  EXPECT_EQ(Flat(ReaderCardPane()).front(), "學生|[x] Known|Save Word");
  // Enter on "Save Word", reached from the keyboard: the card's word saved.
  SetFocus(ReaderCardPane());
  POINT save = At(ReaderCardPane(), CardSaveControl);
  headless::Click(ReaderCardPane(), save.x, save.y);
  headless::RunUntilIdle();
  Lines saved = Split(Read(User("saved.tsv")), '\n');
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[1].substr(0, 6), "學生");
}

TEST_F(KeptWords, ASelectionOfSeveralLinesIsNoWordToKeep) {
  Gloss("學生中國人");
  headless::PressKey('A', false, true);  // the page and its end line selected
  headless::RunUntilIdle();
  Key('K', true);
  EXPECT_EQ(Flat(ReaderPagePane()).back(), "3 new words, 0 known");
  EXPECT_FALSE(std::filesystem::exists(User("known.txt")));
  EXPECT_FALSE(headless::MenuItemChecked(MainWindow, CmdKnown));
}

TEST_F(KeptWords, SaveWordKeepsItsReadingSensesSentenceSourceAndDateAndTheListShowsThemNewestFirst) {
  Gloss("我是學生。中國人很多");
  Key('S', true);  // the keyboard's word: 學生
  Key(VK_RIGHT);
  FromMenu(MenuSave);  // 中國
  Lines lines = Split(Read(User("saved.tsv")), '\n');
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "traditional\tsimplified\tpinyin\tenglish\tsentence\tsource\tdate");
  Lines student = Split(lines[1], '\t');
  ASSERT_EQ(student.size(), 7u);
  EXPECT_EQ(Lines(student.begin(), student.end() - 1),
            (Lines{"學生", "学生", "xue2 sheng5", "student; see 學生會|学生会[xue2 sheng1 hui4]", "我是學生。", "clipboard"}));
  EXPECT_EQ(student[6].size(), 10u);  // YYYY-MM-DD
  EXPECT_EQ(Split(lines[2], '\t')[0], "中國");
  EXPECT_EQ(Split(lines[2], '\t')[4], "中國人很多");
  // Saved Words...: newest first, each with its sentence; Delete removes the keyboard's one, Enter looks one up.
  Run({CmdSavedWords});
  HWND list = ReaderCardPane();
  ASSERT_NE(list, nullptr);
  Lines shown = Flat(list);
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[1].substr(0, 7), "中國|");
  EXPECT_EQ(shown[2], "中國人很多");
  EXPECT_EQ(shown[3].substr(0, 14), "學生|学生|");
  EXPECT_EQ(shown[4], "我是學生。");
  EXPECT_EQ(headless::Focus(), list);
  Key(VK_DELETE);
  EXPECT_EQ(Split(Read(User("saved.tsv")), '\n').size(), 2u);
  EXPECT_EQ(Flat(ReaderCardPane()).size(), 3u);
  EXPECT_EQ(Split(Read(User("saved.tsv")), '\n')[1].substr(0, 6), "學生");
  Key(VK_RETURN);
  EXPECT_EQ(ReaderCardPane(), nullptr);
  EXPECT_NE(headless::PaneUtf8(SinglePane).find("student"), std::string::npos);
}

TEST_F(KeptWords, KnownWordsListsThemAndDeleteMakesOneNewAgain) {
  Gloss("學生中國");
  Key('K', true);
  Key(VK_RIGHT);
  Key('K', true);
  EXPECT_EQ(Flat(ReaderPagePane()).back(), "0 new words, 2 known");
  Run({CmdKnownWords});
  EXPECT_EQ(Flat(ReaderCardPane()), (Lines{"2 known words (Delete: no longer known, Enter: look up)", "中國", "學生"}));
  Key(VK_DELETE);  // the first listed, 中國
  EXPECT_EQ(Flat(ReaderCardPane()), (Lines{"1 known words (Delete: no longer known, Enter: look up)", "學生"}));
  EXPECT_EQ(Flat(ReaderPagePane()), (Lines{"學生|中國(Zhōngguó)", "1 new words, 1 known"}));
}

TEST_F(KeptWords, ExportsWriteTheChosenFormatToTheNamedFile) {
  Gloss("學生中國人。學生");
  Key('K', true);  // 學生 known: not a new word
  Key(VK_RIGHT);
  Key('S', true);  // 中國 saved
  struct Case {
    int command;
    std::string name;
    bool csv;
    Lines firsts;  // each note's first field
  };
  const Case cases[] = {
      {CmdExportNew, "新詞.txt", false, {"中國", "人"}},
      {CmdExportNew, "new.csv", true, {"中國", "人"}},
      {CmdExportSaved, "saved.txt", false, {"中國"}},
  };
  for (const Case& c : cases) {
    std::filesystem::path path = dir_.Path() / c.name;
    headless::ScriptSaveFile({{path.string()}});
    Run({c.command});
    ASSERT_TRUE(std::filesystem::exists(path)) << c.name;
    std::string text = Read(path);
    Lines notes;
    if (c.csv) {
      ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF") << c.name;
      Lines rows = Split(text.substr(3), '\n');
      ASSERT_FALSE(rows.empty());
      EXPECT_EQ(rows[0].substr(0, 25), "Traditional,Simplified,Pi");
      for (size_t i = 1; i < rows.size(); i++) notes.push_back(Split(rows[i], ',')[0]);
    } else {
      for (const std::string& line : Split(text, '\n')) {
        if (line.empty() || line[0] == '#') continue;
        notes.push_back(Split(line, '\t')[0]);
      }
      EXPECT_EQ(text.substr(0, 15), "#separator:tab\n") << c.name;
    }
    EXPECT_EQ(notes, c.firsts) << c.name;
  }
  const headless::SaveFileEntry& asked = headless::SaveFileLog().back();
  EXPECT_EQ(asked.Filter, "Anki text import (*.txt)|*.txt|CSV (*.csv)|*.csv|");
  EXPECT_TRUE(asked.Flags & OFN_OVERWRITEPROMPT);
  // A cancelled dialog writes nothing.
  headless::ScriptSaveFile({{"", true}});
  Run({CmdExportSaved});
  EXPECT_TRUE(headless::MessageBoxLog().empty());
}

TEST_F(KeptWords, AFileThatCannotBeWrittenGivesABoxWithItsPathAndTheChangeWaitsForTheNextTry) {
  // A user folder whose name is not ASCII shows in the box as it is.
  setenv("XDG_DATA_HOME", (dir_.Path() / "用戶").c_str(), 1);
  Start();
  Gloss("學生中國");
  headless::FailFileStep(1);
  Key('K', true);
  ASSERT_EQ(headless::MessageBoxLog().size(), 1u);
  EXPECT_NE(headless::MessageBoxLog()[0].Text.find((dir_.Path() / "用戶" / "glossets" / "known.txt").string()),
            std::string::npos)
      << headless::MessageBoxLog()[0].Text;
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "用戶" / "glossets" / "known.txt"));
  EXPECT_EQ(Flat(ReaderPagePane()).back(), "1 new words, 1 known");  // known in memory all the same
  // The next change writes both.
  Key(VK_RIGHT);
  Key('K', true);
  EXPECT_NE(Read(dir_.Path() / "用戶" / "glossets" / "known.txt").find("學生\n"), std::string::npos);
  EXPECT_NE(Read(dir_.Path() / "用戶" / "glossets" / "known.txt").find("中國\n"), std::string::npos);
  // An export whose file cannot be flushed: a box with its path, the file not there.
  headless::ClearMessageBoxLog();
  std::filesystem::path named = dir_.Path() / "詞.txt";
  headless::ScriptSaveFile({{named.string()}});
  headless::FailFileStep(2);
  Run({CmdExportNew});
  ASSERT_EQ(headless::MessageBoxLog().size(), 1u);
  EXPECT_NE(headless::MessageBoxLog()[0].Text.find(named.string()), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(named));
}

TEST_F(KeptWords, TheViewIsRememberedFromOneStartToTheNextByTheWindowOnly) {
  std::filesystem::create_directories(User(""));
  std::ofstream(User("settings.ini")) << "; mine\n[colours]\ntone2 = #123456\n";
  Run({CmdWordList, CmdZhuyin, CmdToneColours, CmdColourCharacters, CmdCopyReadings});
  Start();
  for (int on : {CmdReaderView, CmdWordList, CmdZhuyin, CmdColourCharacters, CmdCopyReadings})
    EXPECT_TRUE(headless::MenuItemChecked(MainWindow, on)) << on;
  for (int off : {CmdPage, CmdToneMarks, CmdToneColours}) EXPECT_FALSE(headless::MenuItemChecked(MainWindow, off)) << off;
  std::string text = Read(User("settings.ini"));
  EXPECT_EQ(text.rfind("; mine\n[colours]\ntone2 = #123456\n", 0), 0u);  // the reader's own lines kept
  EXPECT_NE(text.find("[view]"), std::string::npos);
  Run({CmdReaderView});
  Start();
  EXPECT_FALSE(headless::MenuItemChecked(MainWindow, CmdReaderView));
  Gloss("學生");
  EXPECT_EQ(ReaderPagePane(), nullptr);
  // The split as dragged; a value that is no choice is said once, above the first page.
  std::ofstream(User("settings.ini")) << "[view]\nsplit = 150\nstyle = pinyin\n";
  Start();
  Lines page = Gloss("學生");
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(page[0], "(settings.ini, line 3: style = pinyin is not tone marks, tone numbers, zhuyin, none)");
  headless::PressKey(VK_RETURN);
  headless::RunUntilIdle();
  ASSERT_NE(ReaderCardPane(), nullptr);
  EXPECT_EQ(headless::Info(ReaderCardPane())->Y, 150);
  // A front that does not remember the view (the command line) starts as designed, whatever the file says.
  std::ofstream(User("settings.ini")) << "[view]\nstyle = zhuyin\nreader view = on\n";
  Start(false);
  EXPECT_TRUE(headless::MenuItemChecked(MainWindow, CmdToneMarks));
  Run({CmdToneNumbers});
  EXPECT_EQ(Read(User("settings.ini")), "[view]\nstyle = zhuyin\nreader view = on\n");
}

}  // namespace
