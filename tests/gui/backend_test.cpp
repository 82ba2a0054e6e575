// SPDX-License-Identifier: MIT
// Desktop backend behaviours under a probe window procedure, on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <filesystem>
#include <functional>

#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "gui.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/widgets.h"
#include "platform/win32.h"

namespace {

// The log shared by ProbeProc and OkOnlyProc. Tests compare it whole, so both the order and the
// number of messages count. SetUp clears it, and tests that loop over cases clear it again for
// each one.
std::vector<std::string> Seen;
// SetUp doesn't clear this one: a test that reads it must clear it first, or it also sees the
// sizes sent while the window was being made.
std::vector<std::string> Sizes;  // WM_SIZE as "WIDTHxHEIGHT"

// Logs what the backend delivers, then passes everything but WM_CLOSE to the default procedure.
// The default answer to WM_CLOSE destroys the window, so returning early is what keeps it.
LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) Seen.push_back("command " + std::to_string(LOWORD(wParam)));
  if (message == WM_CLOSE) {
    Seen.push_back("close");
    return 0;  // the probe keeps its window: the close box alone must not remove it
  }
  // The 0 posted here is the exit code RunUntilIdle returns once the window is destroyed; with no
  // quit message it returns -1.
  if (message == WM_DESTROY) PostQuitMessage(0);
  if (message == WM_SIZE) Sizes.push_back(std::to_string(LOWORD(lParam)) + "x" + std::to_string(HIWORD(lParam)));
  return DefWindowProcA(window, message, wParam, lParam);
}

// A flat list: MF_POPUP opens a popup and the item with MF_END closes it, so "File" runs to "Stop"
// and "Fold" takes the rest. "Fold" begins with the same letter as "File" for the mnemonic test,
// and "Last" stands right before the radio items without their flag, to show where the group
// starts.
const MENUITEMRES ProbeItems[] = {{MF_POPUP, 0, "File"},        {MF_STRING, 7, "Go"},
                                  {MF_SEPARATOR, 0, ""},        {MF_STRING, 8, "Salt & Pepper"},
                                  {MF_STRING | MF_END, 9, "Stop"}, {MF_POPUP, 0, "Fold"},
                                  {MF_STRING, 10, "Last"},
                                  {MF_STRING | MFT_RADIOCHECK, 11, "One"},
                                  {MF_STRING | MFT_RADIOCHECK | MF_END, 12, "Other"}};
// The window class asks for "probe" in small letters, so the menu appears only if names are
// matched without regard to case.
const MENURES ProbeMenus[] = {{"PROBE", sizeof ProbeItems / sizeof ProbeItems[0], ProbeItems}};
// Places and sizes are in dialog units. The button's centre is at 61 + 32/2 = 77 and 51 + 14/2 =
// 58, the figures the layout test uses. The doubled ampersand stands for one shown ampersand.
const DLGITEMRES ProbeDialogItems[] = {
    {"STATIC", "Centred", -1, WS_CHILD | WS_VISIBLE | SS_CENTER, 0, 9, 154, 8},
    {"STATIC", "Left && right", -1, WS_CHILD | WS_VISIBLE | SS_LEFT, 27, 22, 102, 8},
    {"BUTTON", "Ok", IDOK, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP, 61, 51, 32, 14}};
// Template 2, at 22, 17 and 154 by 75 units. The 3 is the length of ProbeDialogItems and must
// change with it.
const DLGRES ProbeDialogs[] = {{2, WS_POPUP | WS_DLGFRAME, 22, 17, 154, 75, 3, ProbeDialogItems}};
const RESOURCETABLE ProbeResources{1033, 0, nullptr, 1, ProbeMenus, 1, ProbeDialogs};

// Gives each test a fresh, shown main window of class "probe" with the probe resources behind it.
// Tests drive it from both ends, through Win32 calls on window_ and Qt calls on frame_, and check
// that each side sees what the other did.
class Backend : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset comes first, and the log is cleared after it, so nothing left by an earlier test
    // reaches this one.
    desktop::Reset();
    Seen.clear();
    instance_ = RegisterModule(&ProbeResources);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = ProbeProc;
    windowClass.hInstance = instance_;
    windowClass.lpszClassName = "probe";
    windowClass.lpszMenuName = "probe";
    RegisterClassA(&windowClass);
    // With CW_USEDEFAULT as x and as width, the backend picks the place and size, and the zeros
    // beside them carry no meaning.
    window_ = CreateWindowExA(0, "probe", "Probe title", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0,
                              nullptr, nullptr, instance_, nullptr);
    ShowWindow(window_, SW_SHOWNORMAL);
    // The cast gives null if the window has no widget or one of another kind, so tests check
    // frame_ before they use it.
    frame_ = dynamic_cast<QMainWindow*>(desktop::WidgetOf(window_));
  }
  void TearDown() override { desktop::Reset(); }

  // Makes an edit control as a child of window_. The text goes through the ANSI call, so it is
  // bytes in the pane's encoding, GB 2312, and not UTF-8.
  HWND Pane(const char* bytes, DWORD style, int x = 10, int y = 0, int width = 630, int height = 300) {
    HWND pane = CreateWindowExA(0, "EDIT", bytes, style, x, y, width, height, window_, nullptr, instance_, nullptr);
    ShowWindow(pane, SW_SHOW);
    return pane;
  }

  HINSTANCE instance_ = nullptr;
  HWND window_ = nullptr;
  QMainWindow* frame_ = nullptr;
};

// There is no ES_READONLY here, so the reader can type in these panes; ES_NOHIDESEL keeps the
// selection visible without the focus.
constexpr DWORD PaneStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL;

// Gives the pane the focus with the caret at a shown place, as a click there would.
void PlaceCaret(QPlainTextEdit* edit, int place) {
  edit->setFocus();
  QTextCursor cursor = edit->textCursor();
  // Without KeepAnchor the anchor moves too, so any earlier selection is dropped. textCursor()
  // returned a copy, and the pane changes only when it is set back.
  cursor.setPosition(place);
  edit->setTextCursor(cursor);
}

TEST_F(Backend, MainWindowShowsTitleWhiteClientAndRoomForThePanes) {
  ASSERT_NE(frame_, nullptr);
  EXPECT_TRUE(frame_->isVisible());
  EXPECT_EQ(frame_->windowTitle(), "Probe title");
  QWidget* client = desktop::ClientOf(window_);
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->palette().color(QPalette::Window), QColor(Qt::white));
  EXPECT_TRUE(client->autoFillBackground());
  // The panes of the later tests reach 10 + 630 = 640 across and 302 + 118 = 420 down, so these
  // bounds leave 10 pixels beyond them.
  EXPECT_GE(client->width(), 650);
  EXPECT_GE(client->height(), 430);
}

TEST_F(Backend, MenuBarFollowsTheResourceAndItemsPostTheirCommands) {
  ASSERT_NE(frame_, nullptr);
  EXPECT_EQ(gui::MenuLines(frame_->menuBar()), (std::vector<std::string>{"File>Go=7", "File>-", "File>Salt & Pepper=8",
                                                                         "File>Stop=9", "Fold>Last=10", "Fold>One=11",
                                                                         "Fold>Other=12"}));
  // Triggered against the menu's order, so that the log below shows the order of posting and not
  // that of the items.
  gui::FindAction(frame_->menuBar(), "Stop")->trigger();
  gui::FindAction(frame_->menuBar(), "Go")->trigger();
  EXPECT_TRUE(Seen.empty());  // posted, not sent: the loop delivers them
  // -1 means the queue ran dry without a quit message.
  EXPECT_EQ(desktop::RunUntilIdle(), -1);
  EXPECT_EQ(Seen, (std::vector<std::string>{"command 9", "command 7"}));
}

// A run of radio items shows radio marks, and which one is checked stays the program's to say.
TEST_F(Backend, RadioItemsAreOneGroupCheckedByTheProgram) {
  ASSERT_NE(frame_, nullptr);
  QAction* one = gui::FindAction(frame_->menuBar(), "One");
  QAction* other = gui::FindAction(frame_->menuBar(), "Other");
  ASSERT_TRUE(one && other);
  ASSERT_NE(one->actionGroup(), nullptr);
  EXPECT_EQ(one->actionGroup(), other->actionGroup());
  EXPECT_TRUE(one->actionGroup()->isExclusive());  // what makes Qt draw radio marks
  // "Last" is the item just before the run, so the group must begin at the first item with the
  // radio flag, not at the start of the popup.
  EXPECT_EQ(gui::FindAction(frame_->menuBar(), "Last")->actionGroup(), nullptr);
  CheckMenuItem(GetMenu(window_), 11, MF_BYCOMMAND | MF_CHECKED);
  EXPECT_TRUE(one->isChecked());
  // Qt by itself would check a triggered item of an exclusive group. The backend has to hold that
  // back and only post the command.
  other->trigger();  // the reader picks the other: the program has not said so yet
  EXPECT_FALSE(other->isChecked());
  desktop::RunUntilIdle();
  EXPECT_EQ(Seen.back(), "command 12");
  // Each call changes one item, so the program moves the mark in two steps, as a Win32 program
  // would.
  CheckMenuItem(GetMenu(window_), 11, MF_BYCOMMAND | MF_UNCHECKED);
  CheckMenuItem(GetMenu(window_), 12, MF_BYCOMMAND | MF_CHECKED);
  EXPECT_FALSE(one->isChecked());
  EXPECT_TRUE(other->isChecked());
}

// Unicode text, a new place and a new size reach the widgets; the window hears of its client area's size.
TEST_F(Backend, UnicodeTextPlacesAndSizesReachTheWidgets) {
  ASSERT_NE(frame_, nullptr);
  HWND pane = Pane("\xD6\xD0", PaneStyle);
  auto* edit = dynamic_cast<QPlainTextEdit*>(desktop::WidgetOf(pane));
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(SetWindowTextW(pane, u"颱風\r\n台风 /typhoon/"));
  // CR LF is two units in the window's text but one break in the widget, which is why places
  // differ between the two from the second line on.
  EXPECT_EQ(edit->toPlainText(), QString::fromUtf8("颱風\n台风 /typhoon/"));
  // Shown place 3 is the start of the second line: two characters and one break come before it.
  // Two steps right with Shift then select 3 to 5, which the window counts as 4 to 6.
  PlaceCaret(edit, 3);
  for (int i = 0; i < 2; i++) QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
  DWORD start = 0, end = 0;
  // Given pointers, EM_GETSEL writes the two ends through them; the tests that pass zeros read
  // them from the packed result instead.
  SendMessageA(pane, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 4u);  // after 颱風 CR LF, in UTF-16 units
  EXPECT_EQ(end, 6u);
  QTest::keyClicks(edit, "x");  // typed over 台风
  WCHAR read[32];
  GetWindowTextW(pane, read, 32);
  EXPECT_EQ(std::u16string(read), u"颱風\r\nx /typhoon/");

  MoveWindow(pane, 15, 20, 900, 400, TRUE);
  EXPECT_EQ(edit->geometry(), QRect(15, 20, 900, 400));
  // Drops the sizes reported so far, so the last entry can only come from the resize below.
  Sizes.clear();
  frame_->resize(1000, 800);
  QCoreApplication::processEvents();
  QWidget* client = desktop::ClientOf(window_);
  ASSERT_FALSE(Sizes.empty());
  // The window hears the size of its client area, not of the frame: the width is the full 1000,
  // while the height is compared with the client widget's own.
  EXPECT_EQ(Sizes.back(), std::to_string(client->width()) + "x" + std::to_string(client->height()));
  EXPECT_EQ(client->width(), 1000);
}

TEST_F(Backend, CloseBoxAsksTheWindowProcedure) {
  ASSERT_NE(frame_, nullptr);
  // close() returns false when the widget refuses the event. The window procedure hears of it only
  // as WM_CLOSE, once the loop runs.
  EXPECT_FALSE(frame_->close());  // the close event is refused; the procedure decides
  desktop::RunUntilIdle();
  EXPECT_EQ(Seen, std::vector<std::string>{"close"});
  EXPECT_TRUE(frame_->isVisible());
  // Unlike the close box, this removes the window without asking. frame_ must not be used from
  // here on.
  DestroyWindow(window_);
  EXPECT_EQ(desktop::WidgetOf(window_), nullptr);
  EXPECT_EQ(desktop::RunUntilIdle(), 0);  // WM_DESTROY posted the quit message
}

TEST_F(Backend, LoopEndsWhenNoWindowIsLeft) {
  DestroyWindow(window_);
  // This takes the quit message that WM_DESTROY posted. The WM_QUIT read next therefore comes from
  // there being no window left, where the call would otherwise wait.
  desktop::RunUntilIdle();
  MSG message;
  EXPECT_FALSE(GetMessageA(&message, nullptr, 0, 0));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
}

TEST_F(Backend, PanesSitAtTheirPixelsWithTheirStylesAndStayOnResize) {
  HWND results = Pane("", PaneStyle);
  // Starts 2 pixels below the first pane, which ends at 300. WS_BORDER is the only difference in
  // style, so it alone accounts for the box frame checked below.
  HWND single = Pane("", PaneStyle | WS_BORDER, 10, 302, 630, 118);
  auto* top = dynamic_cast<QPlainTextEdit*>(desktop::WidgetOf(results));
  auto* bottom = dynamic_cast<QPlainTextEdit*>(desktop::WidgetOf(single));
  ASSERT_NE(top, nullptr);
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(top->parentWidget(), desktop::ClientOf(window_));
  EXPECT_EQ(top->geometry(), QRect(10, 0, 630, 300));
  EXPECT_EQ(bottom->geometry(), QRect(10, 302, 630, 118));
  EXPECT_EQ(top->frameShape(), QFrame::NoFrame);
  EXPECT_EQ(bottom->frameShape(), QFrame::Box);
  for (auto* pane : {top, bottom}) {
    EXPECT_TRUE(pane->isVisible());
    EXPECT_FALSE(pane->isReadOnly());
    EXPECT_EQ(pane->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(pane->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(pane->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // ES_NOHIDESEL: the selection looks the same whether the pane has the focus or not.
    EXPECT_EQ(pane->palette().color(QPalette::Inactive, QPalette::Highlight),
              pane->palette().color(QPalette::Active, QPalette::Highlight));
  }
  // The backend doesn't lay panes out again when the frame grows; a program that wants them to
  // follow has to call MoveWindow.
  frame_->resize(900, 700);
  QCoreApplication::processEvents();
  EXPECT_EQ(top->geometry(), QRect(10, 0, 630, 300));
  EXPECT_EQ(bottom->geometry(), QRect(10, 302, 630, 118));
}

TEST_F(Backend, DestroyedPaneLeavesTheWindow) {
  HWND pane = Pane("abc", PaneStyle);
  EXPECT_EQ(desktop::ClientOf(window_)->findChildren<QPlainTextEdit*>().size(), 1);
  DestroyWindow(pane);
  EXPECT_TRUE(desktop::ClientOf(window_)->findChildren<QPlainTextEdit*>().isEmpty());
}

// 中 is 0xD6 0xD0 and 文 0xCE 0xC4 in GB 2312.
TEST_F(Backend, PaneShowsItsBytesDecoded) {
  struct Case {
    const char* name;
    const char* bytes;
    QString shown;
  };
  // The last input is split in two literals because "a" is a hex digit and would otherwise be read
  // as part of the escape before it.
  const Case cases[] = {
      {"GB 2312 characters", "\xD6\xD0\xCE\xC4 ok", QString::fromUtf8("中文 ok")},
      {"CR LF and CR CR LF are one break each", "a\r\nb\r\r\nc", "a\nb\nc"},
      {"a lone CR shows nothing", "a\rb", "ab"},
      {"undecodable bytes show as replacement characters", "\xFF" "a", QString::fromUtf8("\xEF\xBF\xBD" "a")},
  };
  for (const auto& c : cases) {
    HWND pane = Pane(c.bytes, PaneStyle);
    auto* edit = dynamic_cast<QPlainTextEdit*>(desktop::WidgetOf(pane));
    ASSERT_NE(edit, nullptr) << c.name;
    EXPECT_EQ(edit->toPlainText(), c.shown) << c.name;
    // Each case gets a pane of its own, removed before the next is made.
    DestroyWindow(pane);
  }
}

// Bytes and shown places run apart here: the two characters take bytes 0 to 4, CR CR LF takes 4 to
// 7, and "ab" 7 to 9, while the widget counts 2, 1 and 2 places. Each selection made in shown
// places must come back in bytes.
TEST_F(Backend, SelectionMadeInTheWidgetComesBackAsBytes) {
  HWND pane = Pane("\xD6\xD0\xCE\xC4\r\r\nab", PaneStyle);
  auto* edit = dynamic_cast<QPlainTextEdit*>(desktop::WidgetOf(pane));
  ASSERT_NE(edit, nullptr);
  struct Case {
    int from, to;  // shown places
    WORD start, end;
  };
  // Selecting the break alone, shown 2 to 3, gives bytes 4 to 7. The last case drags backwards
  // from 5 to 0, and the ends still come back in rising order, 0 and 9.
  const Case cases[] = {{0, 2, 0, 4}, {1, 1, 2, 2}, {2, 3, 4, 7}, {3, 5, 7, 9}, {5, 0, 0, 9}};
  for (const auto& c : cases) {
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(c.from);
    cursor.setPosition(c.to, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
    LRESULT selection = SendMessageA(pane, EM_GETSEL, 0, 0);
    EXPECT_EQ(LOWORD(selection), c.start) << c.from << ".." << c.to;
    EXPECT_EQ(HIWORD(selection), c.end) << c.from << ".." << c.to;
  }
}

TEST_F(Backend, SetSelectionSelectsWholeCharactersInTheWidget) {
  HWND pane = Pane("\xD6\xD0\xCE\xC4" "ab", PaneStyle);
  auto* edit = dynamic_cast<QPlainTextEdit*>(desktop::WidgetOf(pane));
  ASSERT_NE(edit, nullptr);
  // Bytes 2 to 4 are the second character and byte 4 is "a", so the selection ends just before
  // "b".
  SendMessageA(pane, EM_SETSEL, 2, 5);
  EXPECT_EQ(edit->textCursor().selectedText(), QString::fromUtf8("文a"));
  SendMessageA(pane, EM_SETSEL, 1, 3);  // inside both characters: both are taken in
  EXPECT_EQ(edit->textCursor().selectedText(), QString::fromUtf8("中文"));
  SendMessageA(pane, EM_SETSEL, 1, 1);  // a caret inside a character selects nothing
  EXPECT_EQ(edit->textCursor().selectedText(), QString());
  // Reading back gives the widened ends, 0 and 4, and not the 1 and 3 that were asked for.
  SendMessageA(pane, EM_SETSEL, 1, 3);
  LRESULT selection = SendMessageA(pane, EM_GETSEL, 0, 0);
  EXPECT_EQ(LOWORD(selection), 0);
  EXPECT_EQ(HIWORD(selection), 4);
  // An end of -1 stands for the end of the text.
  SendMessageA(pane, EM_SETSEL, 0, -1);
  EXPECT_EQ(edit->textCursor().selectedText(), QString::fromUtf8("中文ab"));
}

TEST_F(Backend, TypingChangesThePaneBytesAndTheSelectionFollows) {
  HWND pane = Pane("\xD6\xD0\r\r\nab", PaneStyle);
  auto* edit = dynamic_cast<QPlainTextEdit*>(desktop::WidgetOf(pane));
  ASSERT_NE(edit, nullptr);
  PlaceCaret(edit, 0);
  gui::TypeChinese(edit, QString::fromUtf8("文"));
  QTest::keyClick(edit, Qt::Key_X);
  QTest::keyClick(edit, Qt::Key_Return);
  // The typed break is stored as CR LF, while the CR CR LF that was there keeps its three bytes:
  // an edit must not rewrite the breaks around it.
  EXPECT_EQ(gui::PaneBytes(pane), "\xCE\xC4x\r\n\xD6\xD0\r\r\nab");
  // The caret follows the typed text: 2 bytes for the character, 1 for x and 2 for the break make
  // 5.
  LRESULT caret = SendMessageA(pane, EM_GETSEL, 0, 0);
  EXPECT_EQ(LOWORD(caret), 5);
  EXPECT_EQ(HIWORD(caret), 5);
  // Select "ab" with the keyboard, after the typed text moved it on.
  QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
  LRESULT selection = SendMessageA(pane, EM_GETSEL, 0, 0);
  // After those 5 bytes come 2 for the old character and 3 for its break, so "ab" starts at 10 and
  // ends at 12.
  EXPECT_EQ(LOWORD(selection), 10);
  EXPECT_EQ(HIWORD(selection), 12);
  // Deleting the selection and undoing it brings the bytes back.
  QTest::keyClick(edit, Qt::Key_Delete);
  EXPECT_EQ(gui::PaneBytes(pane), "\xCE\xC4x\r\n\xD6\xD0\r\r\n");
  // Undo happens in the widget alone, so the pane's bytes must follow it as they follow typing.
  edit->undo();
  EXPECT_EQ(gui::PaneBytes(pane), "\xCE\xC4x\r\n\xD6\xD0\r\r\nab");
}

TEST_F(Backend, TypedCharacterGbLacksKeepsItsPlaces) {
  HWND pane = Pane("ab", PaneStyle);
  auto* edit = dynamic_cast<QPlainTextEdit*>(desktop::WidgetOf(pane));
  ASSERT_NE(edit, nullptr);
  PlaceCaret(edit, 1);
  edit->insertPlainText(QString::fromUtf8("\xF0\x9F\x99\x82\xE2\x82\xAC"));  // 🙂 (two units) and €
  // One question mark for each UTF-16 unit, not for each character: two for the emoji and one for
  // the euro sign. With one for each character, "b" would be byte 3 while the widget shows it at
  // place 4.
  EXPECT_EQ(gui::PaneBytes(pane), "a???b");
  QTextCursor cursor = edit->textCursor();
  cursor.setPosition(4);
  cursor.setPosition(5, QTextCursor::KeepAnchor);
  edit->setTextCursor(cursor);
  LRESULT selection = SendMessageA(pane, EM_GETSEL, 0, 0);
  EXPECT_EQ(LOWORD(selection), 4);  // "b" is still where the widget shows it
  EXPECT_EQ(HIWORD(selection), 5);
}

// Logs every command but ends the dialog only on IDOK, so a cancel shows up in the log and leaves
// the box open. Returning true for WM_INITDIALOG leaves the first focus to the dialog code.
INT_PTR CALLBACK OkOnlyProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND) {
    Seen.push_back("dialog " + std::to_string(LOWORD(wParam)));
    // 42 comes back as the result of DialogBoxParamA, which tells an end by this line from any
    // other.
    if (LOWORD(wParam) == IDOK) EndDialog(dialog, 42);
  }
  return message == WM_COMMAND || message == WM_INITDIALOG;
}

TEST_F(Backend, DialogClosesOnEnterAndOkButNotOnEscape) {
  struct Case {
    const char* name;
    std::vector<gui::DialogInput> inputs;
    std::vector<std::string> seen;
  };
  // Enter presses the default button and gives IDOK, 1. Escape and closing the box both give
  // IDCANCEL, 2, which OkOnlyProc doesn't act on, so each list of inputs ends with one that does.
  const Case cases[] = {
      {"Enter", {gui::DialogInput::Enter}, {"dialog 1"}},
      {"Ok button", {gui::DialogInput::OkButton}, {"dialog 1"}},
      {"Escape, then Enter", {gui::DialogInput::Escape, gui::DialogInput::Enter}, {"dialog 2", "dialog 1"}},
      {"Escape, close, then Ok", {gui::DialogInput::Escape, gui::DialogInput::Close, gui::DialogInput::OkButton},
       {"dialog 2", "dialog 2", "dialog 1"}},
  };
  for (const auto& c : cases) {
    Seen.clear();
    // Must be set up before the dialog opens: DialogBoxParamA returns only when the box has ended,
    // so the inputs have to arrive while it waits.
    gui::DialogRun run = gui::AnswerDialog(c.inputs);
    EXPECT_EQ(DialogBoxParamA(instance_, MAKEINTRESOURCEA(2), window_, OkOnlyProc, 0), 42) << c.name;
    EXPECT_EQ(Seen, c.seen) << c.name;
    EXPECT_TRUE(run->Seen) << c.name;
    EXPECT_EQ(run->Delivered, c.inputs.size()) << c.name;  // every input found the box still open
    EXPECT_FALSE(run->LeftOpen) << c.name;                  // and the last one closed it
  }
}

TEST_F(Backend, DialogIsLaidOutInDialogUnitsWithoutCaptionAndModal) {
  // The checks run while the box is up, since its widgets can't be looked at after DialogBoxParamA
  // returns. A failed ASSERT in here leaves only this function, not the test.
  gui::DialogRun run = gui::AnswerDialog({gui::DialogInput::OkButton}, [this](QWidget* box) {
    EXPECT_TRUE(box->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(box->isModal());
    EXPECT_EQ(box->parentWidget(), frame_);
    auto* ok = box->findChild<QPushButton*>();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "Ok");
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(box->focusWidget(), ok);
    // A dialog unit is a quarter of the font's average character width (over the alphabet, in whole pixels)
    // and an eighth of its height; the box adds a 3-pixel frame on each side.
    QFontMetrics metrics(box->font());
    // The width of 52 letters divided by 26 is twice the average; adding 1 and halving rounds it
    // to the nearest pixel. A width of 390 gives 15, then 8, for a true average of 7.5.
    int average = (metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
    // With an average of 7 this is 154 * 7 / 4 + 6 = 275.5 pixels. The margin of 2 takes up
    // rounding to whole pixels.
    EXPECT_NEAR(box->width(), 154 * average / 4.0 + 6, 2);
    EXPECT_NEAR(box->height(), 75 * metrics.height() / 8.0 + 6, 2);
    // The button is 32 of the box's 154 units wide and stands in its middle; it is 14 of 75 units high.
    double width = box->width(), height = box->height();
    // Compared as shares of the box, so the check holds for any font. The margins cover the frame,
    // which is in the box's size but not in the template's.
    EXPECT_NEAR(ok->width() / width, 32.0 / 154, 0.02);
    EXPECT_NEAR(ok->height() / height, 14.0 / 75, 0.03);
    EXPECT_NEAR(ok->geometry().center().x() / width, 77.0 / 154, 0.02);
    EXPECT_NEAR(ok->geometry().center().y() / height, 58.0 / 75, 0.03);
    std::vector<QString> texts;
    for (auto* label : box->findChildren<QLabel*>()) texts.push_back(label->text());
    // The labels come in template order, and the doubled ampersand is already one in the text.
    EXPECT_EQ(texts, (std::vector<QString>{"Centred", "Left & right"}));
    QLabel* centred = box->findChildren<QLabel*>()[0];
    EXPECT_TRUE(centred->alignment() & Qt::AlignHCenter);
    // The box stands 22, 17 units from the owner's client area.
    QPoint offset = box->pos() - desktop::ClientOf(window_)->mapToGlobal(QPoint(0, 0));
    EXPECT_NEAR(offset.x() / width, 22.0 / 154, 0.02);
    EXPECT_NEAR(offset.y() / height, 17.0 / 75, 0.03);
  });
  EXPECT_EQ(DialogBoxParamA(instance_, MAKEINTRESOURCEA(2), window_, OkOnlyProc, 0), 42);
  // If the box never came up, none of the checks above would have run; this makes that a failure.
  EXPECT_TRUE(run->Seen);
}

// Ends the dialog from WM_INITDIALOG, before there is anything to show.
INT_PTR CALLBACK EndsAtOnceProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) EndDialog(dialog, 7);
  return TRUE;
}

TEST_F(Backend, DialogEndedWhileStartingIsNeverShown) {
  // Nothing is set up to answer a box here, so the call can return only if the dialog ends without
  // waiting for input.
  EXPECT_EQ(DialogBoxParamA(instance_, MAKEINTRESOURCEA(2), window_, EndsAtOnceProc, 0), 7);
  EXPECT_EQ(DialogBoxParamA(instance_, MAKEINTRESOURCEA(9), window_, EndsAtOnceProc, 0), -1);  // no such template
}

TEST_F(Backend, MessageBoxShowsCaptionAndTextOwnedByTheWindow) {
  // Has to exist before the call below, which waits until the box is answered.
  gui::BoxAnswerer answerer;
  EXPECT_EQ(MessageBoxA(window_, "Cannot open \xD6\xD0\xCE\xC4:", "edict", MB_OK), IDOK);
  ASSERT_EQ(answerer.Boxes().size(), 1u);
  const auto& box = answerer.Boxes()[0];
  EXPECT_EQ(box.Caption, "edict");
  EXPECT_EQ(box.Text, QString::fromUtf8("Cannot open 中文:"));
  EXPECT_EQ(box.Owner, frame_);
  EXPECT_EQ(box.Buttons, 1);
}

TEST_F(Backend, ClipboardTextArrivesAsBig5AndEmptyingClearsIt) {
  // The clipboard is read as Big5, unlike the panes, whose bytes are GB 2312. The line feed comes
  // through as it is, with no CR added.
  QGuiApplication::clipboard()->setText(QString::fromUtf8("中文 ab\nあ"));
  OpenClipboard(window_);
  HANDLE data = GetClipboardData(CF_TEXT);
  ASSERT_NE(data, nullptr);
  EXPECT_STREQ(static_cast<char*>(GlobalLock(data)), "\xA4\xA4\xA4\xE5 ab\n\xC6\xE8");
  GlobalUnlock(data);
  EmptyClipboard();
  CloseClipboard();
  const QMimeData* left = QGuiApplication::clipboard()->mimeData();
  // Qt may give no data object at all or one without text; either counts as empty.
  EXPECT_TRUE(!left || !left->hasText());
  OpenClipboard(window_);
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);  // no text at all
  CloseClipboard();
}

// The probe's menu has no item for any of the program's commands: their keys work from the window itself.
TEST_F(Backend, CommandKeysWithoutMenuItemsPostFromTheWindow) {
  ASSERT_NE(frame_, nullptr);
  frame_->activateWindow();
  // Qt sends shortcuts only to the active window, so the keys would be lost if pressed before
  // this.
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame_));
  struct Case {
    const char* keys;
    std::string seen;
  };
  // Ctrl+L belongs to no command, and its empty string means that nothing may be posted.
  const Case cases[] = {{"Ctrl+G", "command 106"}, {"Ctrl+D", "command 105"}, {"F1", "command 102"},
                        {"Ctrl+Q", "command 101"}, {"Ctrl+R", "command 107"}, {"Ctrl+L", ""}};
  for (const auto& c : cases) {
    Seen.clear();
    QTest::keySequence(frame_, QKeySequence(QString::fromLatin1(c.keys)));
    desktop::RunUntilIdle();
    EXPECT_EQ(Seen, c.seen.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.seen}) << c.keys;
  }
}

TEST_F(Backend, PopupTitlesGetFreeMnemonicsAndF10OpensTheFirst) {
  ASSERT_NE(frame_, nullptr);
  QList<QAction*> titles = frame_->menuBar()->actions();
  ASSERT_EQ(titles.size(), 2);
  EXPECT_EQ(titles[0]->text(), "&File");
  // "File" comes first and takes F, so "Fold" gets its next free letter, o, and Alt+O opens it in
  // the cases below.
  EXPECT_EQ(titles[1]->text(), "F&old");  // its F is taken
  frame_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame_));
  struct Case {
    const char* keys;
    int popup;
  };
  const Case cases[] = {{"F10", 0}, {"Alt+F", 0}, {"Alt+O", 1}};
  for (const auto& c : cases) {
    QTest::keySequence(frame_, QKeySequence(QString::fromLatin1(c.keys)));
    QCoreApplication::processEvents();
    QWidget* open = QApplication::activePopupWidget();
    EXPECT_EQ(open, titles[c.popup]->menu()) << c.keys;
    // An open popup would take the next case's keys. The check above lets the test go on after a
    // failure, so there may be none to close.
    if (open) open->close();
    QCoreApplication::processEvents();
  }
  // Opening a popup is not choosing from it: no command may have been logged.
  EXPECT_TRUE(Seen.empty());
}

}  // namespace

TEST_F(Backend, SaveDialogAsksWithTheRequestsTitleAndFiltersAndGivesThePath) {
  std::string path = (std::filesystem::temp_directory_path() / "glossets-gui-save" / "cards").string();
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // A file left by an earlier run would bring up the question about overwriting, which nothing
  // here answers.
  std::filesystem::remove(path + ".txt");
  QString title;
  QStringList filters;
  bool overwriteAsked = true;
  // The reader names the file in the dialog once it is up.
  std::function<void(int)> answer = [&](int tries) {
    // Looks for the dialog every 10 ms, up to 500 times, about 5 seconds. GetSaveFileNameW doesn't
    // return while the dialog is open, so this has to run from timers.
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      // tries is captured by value because the parameter is gone when the timer fires; answer
      // outlives the calls and is taken by reference.
      if (tries < 500) QTimer::singleShot(10, [&, tries] { answer(tries + 1); });
      return;
    }
    title = dialog->windowTitle();
    filters = dialog->nameFilters();
    overwriteAsked = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
    dialog->selectFile(QString::fromStdString(path));
    // accept() is protected in QFileDialog but public in QDialog, hence the cast.
    static_cast<QDialog*>(dialog)->accept();
  };
  // Queued before the dialog exists; it fires once an event loop runs inside GetSaveFileNameW.
  QTimer::singleShot(0, [&] { answer(0); });
  WCHAR file[260] = {};
  OPENFILENAMEW request = {};
  request.lStructSize = sizeof request;
  request.hwndOwner = window_;
  request.lpstrFile = file;
  // Counts characters, not bytes, and must match the length of file.
  request.nMaxFile = 260;
  // Pairs of name and patterns, each ended by a zero, with one more zero to close the list: the
  // literal's own. The semicolon between patterns becomes a space in Qt's form.
  request.lpstrFilter = reinterpret_cast<LPCWSTR>(u"Anki text\0*.txt\0CSV\0*.csv;*.text\0");
  request.nFilterIndex = 1;
  request.lpstrTitle = reinterpret_cast<LPCWSTR>(u"Export Saved Words");
  // Given without its dot. The name chosen is "cards", with no extension, so the path comes back
  // as "cards.txt".
  request.lpstrDefExt = reinterpret_cast<LPCWSTR>(u"txt");
  request.Flags = OFN_OVERWRITEPROMPT;
  ASSERT_TRUE(GetSaveFileNameW(&request));
  EXPECT_EQ(title, QString("Export Saved Words"));
  EXPECT_EQ(filters, (QStringList{"Anki text (*.txt)", "CSV (*.csv *.text)"}));
  EXPECT_TRUE(overwriteAsked);
  std::u16string chosen(reinterpret_cast<const char16_t*>(file));
  EXPECT_EQ(QString::fromStdU16String(chosen), QString::fromStdString(path + ".txt"));
  // Filters are counted from 1, so this is still the first, which the dialog was left on.
  EXPECT_EQ(request.nFilterIndex, 1u);
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
