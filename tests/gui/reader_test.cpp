// SPDX-License-Identifier: MIT
// The reader view in the window on the desktop backend (Qt's offscreen platform): the View menu's checks and
// radio marks, the reader's text in the widgets, panes that follow the window's size, a typed word looked up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTest>

#include "gui.h"
#include "platform/desktop/desktop.h"
#include "page/pane.h"
#include "platform/desktop/widgets.h"
#include "reader/reader.h"
#include "romaji/romaji.h"
#include "shell/shell.h"
#include "support/reader_fixture.h"

namespace {

using gui::Edit;
using gui::Press;
using gui::Utf8;

const char* const Typhoon = "颱風  [tái fēng] typhoon  臺風 [tái fēng] stage presence, poise";

class ReaderWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop::Reset();
    fixture::WriteReaderData(data_);
    QGuiApplication::clipboard()->setText(Utf8("颱風，學生"));
    InstallReaderView(&EntriesReaderView);
    HINSTANCE instance = RegisterModule(&ShellResources);
    InitApplication(instance);
    InitInstance(instance, SW_SHOWNORMAL);
    frame_ = dynamic_cast<QMainWindow*>(desktop::WidgetOf(MainWindow));
    ASSERT_NE(frame_, nullptr);
    frame_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_));
  }
  void TearDown() override {
    ClearAll(MainWindow);
    InstallReaderView(nullptr);
    CloseReaderView();
    desktop::Reset();
    MainWindow = ResultsPane = SinglePane = RomajiPane = nullptr;
  }
  void Pick(const char* item) { gui::Pick(frame_->menuBar(), item); }
  bool Checked(const char* item) { return gui::FindAction(frame_->menuBar(), item)->isChecked(); }

  fixture::DataDir data_;
  QMainWindow* frame_ = nullptr;
};

TEST_F(ReaderWindow, ShowsTheWordsAsCopiedInTheStylePickedFromTheViewMenu) {
  EXPECT_TRUE(Checked("Reader View"));
  EXPECT_TRUE(Checked("Tone Marks"));
  EXPECT_FALSE(Checked("Zhuyin"));
  Press(frame_, "Ctrl+Shift+G");
  QPlainTextEdit* results = Edit(ResultsPane);
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->toPlainText(),
            Utf8(Typhoon) + Utf8("\n，\n學生  [xué sheng] student; see 學生會|学生会[xué shēng huì]"));
  Pick("Zhuyin");
  EXPECT_TRUE(Checked("Zhuyin"));
  EXPECT_FALSE(Checked("Tone Marks"));
  EXPECT_TRUE(results->toPlainText().startsWith(Utf8("颱風  [ㄊㄞˊ ㄈㄥ] typhoon")));
  // Off: ResultsText as it is.
  Pick("Reader View");
  EXPECT_FALSE(Checked("Reader View"));
  EXPECT_TRUE(results->toPlainText().contains(Utf8("台风 [tai2 feng1] /stage presence, poise/typhoon/")));
  EXPECT_EQ(gui::PaneBytes(ResultsPane), reinterpret_cast<const char*>(ResultsText));
}

TEST_F(ReaderWindow, PanesFollowTheWindowAndATypedWordIsLookedUp) {
  Press(frame_, "Ctrl+Shift+G");
  QWidget* client = desktop::ClientOf(MainWindow);
  int menu = frame_->height() - client->height();
  frame_->resize(1320, 880 + menu);
  QCoreApplication::processEvents();
  ASSERT_EQ(client->size(), QSize(1320, 880));
  QWidget* page = desktop::WidgetOf(ReaderPagePane());
  ASSERT_NE(page, nullptr);
  // Without a lower pane the page fills the window's height.
  EXPECT_EQ(page->geometry(), QRect(20, 0, 1260, 880));

  // Nothing selected: the lower pane says so; the reader types a word there, selects it with the keys and asks.
  Press(frame_, "Ctrl+D");
  QPlainTextEdit* single = Edit(SinglePane);
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(single->toPlainText(), "Select a word in the results first.");
  EXPECT_EQ(single->geometry(), QRect(20, 604, 1260, 276));
  EXPECT_EQ(page->geometry(), QRect(20, 0, 1260, 598));
  single->setFocus();
  single->selectAll();
  QTest::keyClicks(single, "student");
  QTest::keyClick(single, Qt::Key_Home, Qt::ShiftModifier);
  Press(single, "Ctrl+D");
  single = Edit(SinglePane);
  ASSERT_NE(single, nullptr);
  QStringList listed = single->toPlainText().split(u'\n');
  ASSERT_EQ(listed.size(), 3);
  EXPECT_EQ(listed[0], Utf8("學生 [xué sheng] student; see 學生會|学生会[xué shēng huì]"));
  EXPECT_EQ(listed[1], Utf8("大學生 [dà xué shēng] university student"));
  EXPECT_TRUE(listed[2].startsWith(Utf8("學生會 [xué shēng huì] student union; sense number 1; ")));

  // A new gloss takes the earlier text's SinglePane away; the page fills the window again.
  HWND earlier = SinglePane;
  Press(frame_, "Ctrl+G");
  EXPECT_EQ(desktop::WidgetOf(earlier), nullptr);
  page = desktop::WidgetOf(ReaderPagePane());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->geometry(), QRect(20, 0, 1260, 880));
}

// Each zoom step reaches the reader's panes at once: their font is read after every step.
TEST_F(ReaderWindow, ZoomReachesTheReadersPanesAtOnce) {
  Press(frame_, "Ctrl+G");
  Press(frame_, "Ctrl+D");  // nothing selected: the SinglePane says so in the reader's text
  QPlainTextEdit* results = Edit(ResultsPane);
  QPlainTextEdit* single = Edit(SinglePane);
  ASSERT_NE(results, nullptr);
  ASSERT_NE(single, nullptr);
  const double normal = results->font().pointSizeF();
  // The page reads its font's height from WM_SETFONT at each step.
  const int pageHeight = page::BaseFontHeight(ReaderPagePane());
  ASSERT_GT(pageHeight, 0);
  struct Step {
    const char* Item;
    double Factor;
  };
  const Step steps[] = {{"Larger Text", 1.2}, {"Larger Text", 1.44}, {"Smaller Text", 1.2}, {"Normal Size", 1}};
  for (const Step& step : steps) {
    Pick(step.Item);
    EXPECT_NEAR(results->font().pointSizeF(), normal * step.Factor, 0.01) << step.Item;
    EXPECT_NEAR(single->font().pointSizeF(), normal * step.Factor, 0.01) << step.Item;
    EXPECT_NEAR(page::BaseFontHeight(ReaderPagePane()), pageHeight * step.Factor, 1.0) << step.Item;
  }
}

// After each gloss the keys go to the results; a word typed into the lower pane and selected there, with the
// focus, is looked up while the results still hold a selection.
TEST_F(ReaderWindow, TheFocusGoesToTheResultsAndSingleDefinitionTakesItsPane) {
  for (const char* keys : {"Ctrl+G", "Ctrl+Shift+G"}) {
    frame_->setFocus();
    Press(frame_, keys);
    ASSERT_NE(desktop::WidgetOf(ReaderPagePane()), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), desktop::WidgetOf(ReaderPagePane())) << keys;
  }
  // A double click on the page's first word, 颱風, selects it.
  QWidget* page = desktop::WidgetOf(ReaderPagePane());
  const page::Layout* layout = page::LayoutOf(ReaderPagePane());
  ASSERT_FALSE(layout->Boxes.empty());
  const page::Box& first = layout->Boxes.front();
  QPoint word(first.X + first.Width / 2 + page::PaneMargin, layout->Lines[0].Baseline - 2 + page::PaneMargin);
  QTest::mouseDClick(page, Qt::LeftButton, Qt::NoModifier, word);
  Press(page, "Ctrl+D");
  QPlainTextEdit* single = Edit(SinglePane);
  ASSERT_NE(single, nullptr);
  ASSERT_TRUE(single->toPlainText().startsWith(Utf8("颱風")));
  single->setFocus();
  QTextCursor typing = single->textCursor();
  typing.setPosition(0);
  single->setTextCursor(typing);
  QTest::keyClicks(single, "student");
  QTest::keyClick(single, Qt::Key_Home, Qt::ShiftModifier);
  Press(single, "Ctrl+D");
  ASSERT_NE(Edit(SinglePane), nullptr);
  EXPECT_TRUE(Edit(SinglePane)->toPlainText().startsWith(Utf8("學生 [xué sheng] student")))
      << Edit(SinglePane)->toPlainText().toStdString();
  EXPECT_EQ(QApplication::focusWidget(), Edit(SinglePane));
}

}  // namespace
