// SPDX-License-Identifier: MIT
// The desktop program's watch over its data folder, with the reader view on the headless backend: a gloss after
// the data files were replaced reads the new set whole, and a folder taken away is found again, said once.
#include <gtest/gtest.h>
#include <stdio.h>
#include <fcntl.h>

#include <filesystem>
#include <string>
#include <vector>

#include "codepages/codepage.h"
#include "entries/entries.h"
#include "lexicon/lexicon.h"
#include "platform/headless/headless.h"
#include "reader/reader.h"
#include "shell/shell.h"
#include "support/reader_fixture.h"
#include "tools/desktop/datawatch.h"

namespace {

namespace fs = std::filesystem;

desktop_start::DataWatch* Watch = nullptr;

// Another build of the data: one line, 學生 as "pupil", with its entries file.
void WriteOtherSet(const fixture::DataDir& dir) {
  const std::string line = "学生 [xue2 sheng5] /pupil/";
  fixture::WriteDictionary(dir, {line});
  fixture::WriteTables(dir, {{"學", "学"}, {"生", "生"}});
  fixture::WriteRomajiTable(dir);
  entries::EntriesFileMaker maker;
  maker.AddLine(0, {entries::Entry{"學生", "学生", "xue2 sheng5", {"pupil"}, "itself"}});
  dir.Write(entries::EntriesFileName, maker.Finish(static_cast<uint32_t>(Utf8ToEuc(line).size() + 2), 1));
  dir.Write(lexicon::LexiconFileName, lexicon::MakeLexicon({entries::Entry{"學生", "学生", "xue2 sheng5", {"pupil"}, ""}}));
}

class DataWatchWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    fixture::WriteReaderData(dir_);
    watch_ = std::make_unique<desktop_start::DataWatch>(std::vector<std::string>{dir_.Path().string()}, CloseReaderView);
    watch_->Start();
    Watch = watch_.get();
    InstallReaderView(&EntriesReaderView);
    InstallDataCheck([](HWND window, int command) { Watch->BeforeCommand(window, command != CmdRomanize); });
    HINSTANCE instance = RegisterModule(&ShellResources);
    InitApplication(instance);
    InitInstance(instance, SW_SHOWNORMAL);
  }
  void TearDown() override {
    if (headless::IsWindowAlive(MainWindow)) ClearAll(MainWindow);
    InstallDataCheck(nullptr);
    InstallReaderView(nullptr);
    CloseReaderView();
    headless::Reset();
    Watch = nullptr;
  }
  static std::string GlossAll(const std::string& copied) {
    headless::SetClipboardText(copied);
    headless::PostCommand(MainWindow, CmdGetAllGlossets);
    headless::RunUntilIdle();
    return headless::PaneUtf8(ResultsPane);
  }
  // The other set, written in a folder beside the data folder; its path.
  fs::path OtherSetBeside() const {
    fs::path other = dir_.Path().string() + "-other";
    fixture::DataDir made;
    WriteOtherSet(made);
    fs::copy(made.Path(), other, fs::copy_options::recursive);
    return other;
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const headless::MessageBoxEntry& box : headless::MessageBoxLog()) texts.push_back(box.Text);
    return texts;
  }
  fixture::DataDir dir_;
  std::unique_ptr<desktop_start::DataWatch> watch_;
};

TEST_F(DataWatchWindow, AGlossAfterTheFilesWereReplacedReadsTheNewSetWhole) {
  ASSERT_EQ(GlossAll("學生"), "學生  [xué sheng] student; see 學生會|学生会[xué shēng huì]");
  // A package upgrade: each file of the new set renamed over the old one.
  fs::path other = OtherSetBeside();
  for (const char* name : desktop_start::HeldDataFiles) fs::rename(other / name, dir_.Path() / name);
  EXPECT_EQ(GlossAll("學生"), "學生  [xué sheng] pupil");
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
  fs::remove_all(other);
}

TEST_F(DataWatchWindow, AFolderSwitchedAwayIsFoundAgainAndSaidOnce) {
  ASSERT_EQ(GlossAll("學生"), "學生  [xué sheng] student; see 學生會|学生会[xué shēng huì]");
  // glossets-data: the new set's folder exchanged with the one the window works in, which is then removed.
  fs::path other = OtherSetBeside();
  ASSERT_EQ(renameat2(AT_FDCWD, other.c_str(), AT_FDCWD, dir_.Path().c_str(), RENAME_EXCHANGE), 0);
  fs::remove_all(other);
  EXPECT_EQ(GlossAll("學生"), "學生  [xué sheng] pupil");
  EXPECT_EQ(GlossAll("學生"), "學生  [xué sheng] pupil");
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"The data folder was replaced while the program ran; the data files "
                                                 "are now read from " + dir_.Path().string() + "."});
}

TEST_F(DataWatchWindow, AFolderRemovedWithNoOtherIsSaidOnce) {
  ASSERT_EQ(GlossAll("學生"), "學生  [xué sheng] student; see 學生會|学生会[xué shēng huì]");
  fs::remove_all(dir_.Path());
  GlossAll("學生");
  GlossAll("學生");
  int told = 0;
  for (const std::string& text : BoxTexts()) told += text.rfind("The data folder was removed while the program ran. ", 0) == 0;
  EXPECT_EQ(told, 1);
  EXPECT_EQ(BoxTexts().front(), "The data folder was removed while the program ran. The data files were found in none "
                                "of: " + dir_.Path().string() + ".");
}

}  // namespace
