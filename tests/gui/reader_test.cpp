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
  QPlainTextEdit* results = Edit(ResultsPane);
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->geometry(), QRect(20, 0, 1260, 600));

  // The reader types a word at the start of the results, selects it with the keys and asks for it.
  results->setFocus();
  QTextCursor cursor = results->textCursor();
  cursor.setPosition(0);
  results->setTextCursor(cursor);
  QTest::keyClicks(results, "student");
  QTest::keyClick(results, Qt::Key_Home, Qt::ShiftModifier);
  Press(results, "Ctrl+D");
  QPlainTextEdit* single = Edit(SinglePane);
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(single->geometry(), QRect(20, 604, 1260, 236));
  QStringList listed = single->toPlainText().split(u'\n');
  ASSERT_EQ(listed.size(), 3);
  EXPECT_EQ(listed[0], Utf8("學生 [xué sheng] student; see 學生會|学生会[xué shēng huì]"));
  EXPECT_EQ(listed[1], Utf8("大學生 [dà xué shēng] university student"));
  EXPECT_TRUE(listed[2].startsWith(Utf8("學生會 [xué shēng huì] student union; sense number 1; ")));

  // A new gloss takes the earlier text's SinglePane away; the results keep the window's size.
  HWND earlier = SinglePane;
  Press(frame_, "Ctrl+G");
  EXPECT_EQ(desktop::WidgetOf(earlier), nullptr);
  EXPECT_EQ(Edit(ResultsPane)->geometry(), QRect(20, 0, 1260, 600));
  Press(frame_, "Ctrl+D");  // nothing selected
  ASSERT_NE(Edit(SinglePane), nullptr);
  EXPECT_EQ(Edit(SinglePane)->toPlainText(), "Select a word in the results first.");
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
  struct Step {
    const char* Item;
    double Factor;
  };
  const Step steps[] = {{"Larger Text", 1.2}, {"Larger Text", 1.44}, {"Smaller Text", 1.2}, {"Normal Size", 1}};
  for (const Step& step : steps) {
    Pick(step.Item);
    EXPECT_NEAR(results->font().pointSizeF(), normal * step.Factor, 0.01) << step.Item;
    EXPECT_NEAR(single->font().pointSizeF(), normal * step.Factor, 0.01) << step.Item;
  }
}

// After each gloss the keys go to the results; a word typed into the lower pane and selected there, with the
// focus, is looked up while the results still hold a selection.
TEST_F(ReaderWindow, TheFocusGoesToTheResultsAndSingleDefinitionTakesItsPane) {
  for (const char* keys : {"Ctrl+G", "Ctrl+Shift+G"}) {
    frame_->setFocus();
    Press(frame_, keys);
    ASSERT_NE(Edit(ResultsPane), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), Edit(ResultsPane)) << keys;
  }
  QPlainTextEdit* results = Edit(ResultsPane);
  QTextCursor cursor = results->textCursor();
  cursor.setPosition(0);
  cursor.setPosition(2, QTextCursor::KeepAnchor);  // 颱風
  results->setTextCursor(cursor);
  Press(results, "Ctrl+D");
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
