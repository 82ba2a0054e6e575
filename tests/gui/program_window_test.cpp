// SPDX-License-Identifier: MIT
// A window of the program's own class on the desktop backend: its paint through a QPainter, measures from
// Qt's fonts, input from Qt's events, its bar, focus, popup menu, clipboard and zoom, on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gui.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/widgets.h"
#include "platform/win32.h"

namespace {

// Drives windows of a registered class through the Win32 calls of the desktop layer and compares
// the result with Qt's own widgets, metrics and events. Both classes the fixture registers share
// one window procedure, which logs each message before handling it and hands painting to a
// callback the test sets. A test sends Qt input or calls the layer, then searches the log by
// window and message. The log and the callback are globals, so the fixture resets them around each
// test, and a test that wants only the messages of its own steps clears the log first.
struct Message {
  HWND Window;
  UINT Id;
  WPARAM WParam;
  LPARAM LParam;
  bool Shift;  // GetKeyState(VK_SHIFT) as the message came
};
// Messages of all windows using the recording procedure, in order of arrival. Pushing or clearing
// invalidates pointers into it.
std::vector<Message> Log;
// Runs for a WM_PAINT of any recorded window, not only the pane. A callback that captures a test's
// locals by reference must not run after that test's body ends.
std::function<void(HDC)> Paint;

LRESULT CALLBACK Recorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Logged before the message is handled, so messages sent during its handling come later in the
  // log. The Shift state is read here because it may have changed by the time a test looks;
  // GetKeyState's high bit means held, which makes the SHORT negative.
  Log.push_back({window, message, wParam, lParam, GetKeyState(VK_SHIFT) < 0});
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    // BeginPaint and EndPaint run even with no callback set, since in Win32 they are what marks
    // the area as painted.
    HDC dc = BeginPaint(window, &paint);
    if (Paint) Paint(dc);
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Searches from the newest entry back and gives null when nothing matches. The pointer goes into
// the log itself, so read it before anything can send another message.
const Message* Last(HWND window, UINT id) {
  for (auto m = Log.rbegin(); m != Log.rend(); ++m)
    if (m->Window == window && m->Id == id) return &*m;
  return nullptr;
}

// Keeps the order and the repeats of the chosen messages and drops the others, so a test can
// compare a whole sequence without listing unrelated messages.
std::vector<UINT> Ids(HWND window, std::initializer_list<UINT> kept) {
  std::vector<UINT> ids;
  for (const Message& m : Log)
    if (m.Window == window && std::find(kept.begin(), kept.end(), m.Id) != kept.end()) ids.push_back(m.Id);
  return ids;
}

// The cast to SHORT keeps the sign: a low word of 0xFFFF is -1, not 65535, as for screen points
// left of the origin.
int X(LPARAM l) { return static_cast<SHORT>(LOWORD(l)); }
int Y(LPARAM l) { return static_cast<SHORT>(HIWORD(l)); }

// A negative lfHeight asks for the height of the characters rather than of the cell, which matches
// Qt's setPixelSize. The copy includes the terminator, and the name with it must fit lfFaceName:
// "WenQuanYi Micro Hei" takes 19 + 1 units.
LOGFONTW Font(const char16_t* face, int pixels, LONG weight = FW_NORMAL) {
  LOGFONTW font{};
  font.lfHeight = -pixels;
  font.lfWeight = weight;
  std::memcpy(font.lfFaceName, face, (std::char_traits<char16_t>::length(face) + 1) * sizeof(char16_t));
  return font;
}

class ProgramWindowQt : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop::Reset();
    Log.clear();
    Paint = nullptr;
    // The two classes differ only in CS_DBLCLKS, so a double click can be compared between a
    // window that asks for WM_LBUTTONDBLCLK and one that does not.
    for (auto [name, style] : {std::pair{"frame", 0u}, std::pair{"pane", static_cast<UINT>(CS_DBLCLKS)}}) {
      WNDCLASSA c{};
      c.style = style;
      c.lpfnWndProc = Recorder;
      c.lpszClassName = name;
      c.hCursor = LoadCursorA(nullptr, IDC_ARROW);
      c.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
      RegisterClassA(&c);
    }
    top = CreateWindowExA(0, "frame", "", WS_OVERLAPPEDWINDOW, 0, 0, 500, 400, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(top, SW_SHOWNORMAL);
    // The pane covers x 10 to 409 and y 20 to 219 of the frame's client area; a point such as
    // (450, 300) therefore belongs to the frame.
    pane = CreateWindowExA(0, "pane", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10, 20, 400, 200, top, nullptr,
                           nullptr, nullptr);
    widget = desktop::WidgetOf(pane);
    // Lets pending work from creating and showing the windows finish before the test body starts.
    desktop::RunUntilIdle();
  }
  void TearDown() override {
    // Dropped before the reset, because the callback may hold references to locals of a test that
    // has already ended.
    Paint = nullptr;
    desktop::Reset();
  }
  HWND top = nullptr, pane = nullptr;
  QWidget* widget = nullptr;
};

// The pixels of a colour within a rectangle of the image.
int Count(const QImage& image, const QRect& area, QRgb color) {
  int n = 0;
  // QRect's bottom and right are inclusive, hence <=. Pixels outside the image are skipped, alpha
  // is masked off, and the colour must match exactly, so blended glyph edges do not count.
  for (int y = area.top(); y <= area.bottom(); y++)
    for (int x = area.left(); x <= area.right(); x++)
      if (image.valid(x, y) && (image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF)) n++;
  return n;
}

// Each text and fill has a colour of its own, so counting one colour in a rectangle shows where
// that call drew. The thresholds for text are low because only fully coloured pixels match.
TEST_F(ProgramWindowQt, PaintDrawsTextInItsFontAndColoursBelowTheCellsTop) {
  LOGFONTW characterFont = Font(u"WenQuanYi Micro Hei", 40), readingFont = Font(u"DejaVu Sans", 24, FW_BOLD);
  HFONT characters = CreateFontIndirectW(&characterFont);
  HFONT readings = CreateFontIndirectW(&readingFont);
  HBRUSH band = CreateSolidBrush(RGB(255, 255, 0));
  Paint = [&](HDC dc) {
    RECT strip{0, 150, 380, 200};
    FillRect(dc, &strip, band);
    SetBkMode(dc, TRANSPARENT);
    // The font selected at the start is put back at the end, so the device context no longer holds
    // either test font when they are deleted.
    HGDIOBJ before = SelectObject(dc, characters);
    SetTextColor(dc, RGB(200, 0, 0));
    ExtTextOutW(dc, 10, 60, 0, nullptr, u"中文", 2, nullptr);
    SelectObject(dc, readings);
    SetTextColor(dc, RGB(0, 0, 200));
    ExtTextOutW(dc, 10, 20, 0, nullptr, u"zhōng wén ǎ ǚ", 13, nullptr);
    // From here the background colour fills the cell behind the glyphs; the green pixels counted
    // below can come only from that fill.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 160, 0));
    SetTextColor(dc, RGB(255, 255, 255));
    ExtTextOutW(dc, 200, 60, 0, nullptr, u"ㄓㄨㄥˉ ㄨㄣˊ", 8, nullptr);
    SelectObject(dc, before);
  };
  InvalidateRect(pane, nullptr, TRUE);
  desktop::RunUntilIdle();
  QImage image = widget->grab().toImage();
  // Kept in the test's temporary directory so that the drawing can be looked at.
  image.save(QString::fromUtf8(::testing::TempDir().c_str()) + "program-window.png");
  QFont cjk(QStringLiteral("WenQuanYi Micro Hei"));
  cjk.setPixelSize(40);
  QFontMetrics big(cjk);
  // The red characters lie within their cell, which starts at y 60: none of their ink above it.
  EXPECT_GT(Count(image, QRect(10, 60, 80, big.height()), qRgb(200, 0, 0)), 100);
  EXPECT_EQ(Count(image, QRect(0, 0, 400, 59), qRgb(200, 0, 0)), 0);
  EXPECT_GT(Count(image, QRect(10, 20, 190, 30), qRgb(0, 0, 200)), 50);
  EXPECT_GT(Count(image, QRect(200, 60, 180, 50), qRgb(0, 160, 0)), 200);  // the opaque background
  // The strip is 380 by 50, or 19000 pixels, and more than 15200 of them must be yellow.
  EXPECT_GT(Count(image, QRect(0, 150, 380, 50), qRgb(255, 255, 0)), 380 * 40);
  // The bar is a widget of its own at the right edge, outside the client area.
  RECT client{};
  GetClientRect(pane, &client);
  // The client width is what the bar leaves of the pane's 400: a bar 16 wide would give 384.
  EXPECT_EQ(client.right, 400 - QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  DeleteObject(characters);
  DeleteObject(readings);
  DeleteObject(band);
}

TEST_F(ProgramWindowQt, MeasuresAreThoseOfQtsFont) {
  LOGFONTW description = Font(u"DejaVu Sans", 18);
  HFONT font = CreateFontIndirectW(&description);
  HDC dc = GetDC(pane);
  SelectObject(dc, font);
  QFont qt(QStringLiteral("DejaVu Sans"));
  qt.setPixelSize(18);
  QFontMetrics metrics(qt);
  // The empty text is the edge case: its width is 0, but its height is still that of a full line.
  for (const char16_t* text : {u"zhōng", u"ㄓㄨㄥˉ", u"中文", u""}) {
    SIZE size{};
    int units = static_cast<int>(std::char_traits<char16_t>::length(text));
    ASSERT_TRUE(GetTextExtentPoint32W(dc, text, units, &size));
    EXPECT_EQ(size.cx, metrics.horizontalAdvance(QString::fromUtf16(text, units)));
    EXPECT_EQ(size.cy, metrics.height());
  }
  TEXTMETRICW tm{};
  ASSERT_TRUE(GetTextMetricsW(dc, &tm));
  EXPECT_EQ(tm.tmAscent, metrics.ascent());
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  // The context is released before the font is deleted, since the font is still selected into it.
  ReleaseDC(pane, dc);
  DeleteObject(font);
}

TEST_F(ProgramWindowQt, MouseEventsBecomeMessagesWithTheirPoints) {
  Log.clear();
  QTest::mouseMove(widget, QPoint(30, 40));
  QTest::mouseClick(widget, Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 40));
  QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(31, 41));
  QTest::mouseClick(widget, Qt::RightButton, Qt::NoModifier, QPoint(50, 60));
  // WM_CONTEXTMENU follows the release of the right button, not the press. No WM_LBUTTONUP follows
  // the double click, as QTest sends a widget the double click event alone.
  EXPECT_EQ(Ids(pane, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU}),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP,
                               WM_CONTEXTMENU}));
  // The top-level window's client area gets the mouse too; its class has no CS_DBLCLKS.
  QWidget* client = desktop::ClientOf(top);
  QTest::mouseDClick(client, Qt::LeftButton, Qt::NoModifier, QPoint(450, 300));
  EXPECT_EQ(Ids(top, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}), std::vector<UINT>{WM_LBUTTONDOWN});
  const Message* down = nullptr;
  // Takes the earliest press in the pane, the one made with Shift at (30, 40).
  for (const Message& m : Log)
    if (m.Window == pane && m.Id == WM_LBUTTONDOWN && !down) down = &m;
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(X(down->LParam), 30);
  EXPECT_EQ(Y(down->LParam), 40);
  EXPECT_TRUE(down->WParam & MK_SHIFT);
  const Message* menu = Last(pane, WM_CONTEXTMENU);
  // WM_CONTEXTMENU carries a screen point, while the button messages carry points in the client
  // area, so the expected point is mapped first.
  QPoint screen = widget->mapToGlobal(QPoint(50, 60));
  EXPECT_EQ(X(menu->LParam), screen.x());
  EXPECT_EQ(Y(menu->LParam), screen.y());
  const Message* cursor = Last(pane, WM_SETCURSOR);
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(LOWORD(cursor->LParam), HTCLIENT);
}

// Presses as the platform gives them, Qt 6's way: the second press of a double click, then Qt's double click.
void Press(QWidget* widget, QEvent::Type type, QPoint at, ulong time) {
  // Qt's held buttons describe the state after the event, so a release of the only button reports
  // none.
  Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
  // The gap between presses is given by these timestamps, so a case five seconds long needs no
  // waiting.
  event.setTimestamp(time);
  QApplication::sendEvent(widget, &event);
}

// Five Qt events must give four messages, as the second press and Qt's double click are one press
// to the program. With a gap of 100, the first case presses at 110000 and again at 110100 and gets
// WM_LBUTTONDBLCLK. With 5000 the second press is an ordinary WM_LBUTTONDOWN, even though Qt's
// double click event is still sent.
TEST_F(ProgramWindowQt, ASecondPressSoonAfterIsADoubleClickOnlyForItsClass) {
  struct Case {
    HWND window;
    QPoint at;
    ulong gap;  // between the first press and the second, in milliseconds
    std::vector<UINT> messages;
  } cases[] = {
      {pane, {30, 40}, 100, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
      {pane, {30, 40}, 5000, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},  // too late
      {top, {450, 300}, 100, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},  // no CS_DBLCLKS
  };
  ulong time = 100000;
  for (const Case& c : cases) {
    QWidget* target = desktop::ClientOf(c.window);
    Log.clear();
    // Keeps the cases apart: the first press of a case comes at least 5000 ms after the last press
    // of the case before, too late to pair with it.
    time += 10000;
    Press(target, QEvent::MouseButtonPress, c.at, time);
    Press(target, QEvent::MouseButtonRelease, c.at, time + 10);
    Press(target, QEvent::MouseButtonPress, c.at, time + c.gap);
    Press(target, QEvent::MouseButtonDblClick, c.at, time + c.gap);
    Press(target, QEvent::MouseButtonRelease, c.at, time + c.gap + 10);
    EXPECT_EQ(Ids(c.window, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}), c.messages) << c.gap;
  }
}

TEST_F(ProgramWindowQt, KeysGoToTheFocusedWindowWithTheirStateAndTheMenuKeyAsksForTheMenu) {
  HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 10, 250, 200, 50, top, nullptr, nullptr, nullptr);
  // SetFocus returns the window that had the focus before, null here because none had it yet.
  EXPECT_EQ(SetFocus(pane), nullptr);
  EXPECT_EQ(GetFocus(), pane);
  EXPECT_EQ(widget->window()->focusWidget(), widget);  // Qt's focus too, for the keys to come here
  Log.clear();
  QTest::keyClick(widget, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(widget, Qt::Key_X);
  QTest::keyClick(widget, Qt::Key_Menu);
  std::vector<std::pair<UINT, WPARAM>> got;
  // The modifiers' own key messages are left out, so the list holds just the four keys and their
  // characters.
  for (const Message& m : Log)
    if (m.Window == pane && (m.Id == WM_KEYDOWN || m.Id == WM_CHAR) && m.WParam != VK_SHIFT && m.WParam != VK_CONTROL)
      got.push_back({m.Id, m.WParam});
  // A key message carries the virtual key, the capital 'X', while WM_CHAR carries the character
  // typed, 'x'. Ctrl+A types the control character 'A' - 64 = 1. Down and the menu key type
  // nothing.
  EXPECT_EQ(got, (std::vector<std::pair<UINT, WPARAM>>{
                     {WM_KEYDOWN, VK_DOWN}, {WM_KEYDOWN, 'A'}, {WM_CHAR, 1}, {WM_KEYDOWN, 'X'}, {WM_CHAR, 'x'},
                     {WM_KEYDOWN, VK_APPS}}));
  bool shifted = false;
  for (const Message& m : Log)
    if (m.Id == WM_KEYDOWN && m.WParam == VK_DOWN) shifted = m.Shift;
  EXPECT_TRUE(shifted);
  ASSERT_NE(Last(pane, WM_CONTEXTMENU), nullptr);
  // The point (-1, -1) marks a menu asked for from the keyboard, with no mouse position.
  EXPECT_EQ(Last(pane, WM_CONTEXTMENU)->LParam, MAKELONG(-1, -1));
  // The focus moves to an EDIT pane and back with the messages.
  Log.clear();
  EXPECT_EQ(SetFocus(edit), pane);
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(widget->window()->focusWidget(), desktop::WidgetOf(edit));
  ASSERT_NE(Last(pane, WM_KILLFOCUS), nullptr);
  // The wParam of WM_KILLFOCUS names the window that gains the focus.
  EXPECT_EQ(reinterpret_cast<HWND>(Last(pane, WM_KILLFOCUS)->WParam), edit);
  EXPECT_EQ(SetFocus(pane), edit);
  ASSERT_NE(Last(pane, WM_SETFOCUS), nullptr);
}

TEST_F(ProgramWindowQt, FocusTheReaderMovesIsTheLayersWithItsMessages) {
  HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 10, 250, 200, 50, top, nullptr, nullptr, nullptr);
  QWidget* frame = widget->window();
  frame->activateWindow();
  // Qt gives a widget the focus only while its window is active, so the steps below depend on this
  // wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
  SetFocus(pane);
  Log.clear();
  // Goes around SetFocus, so the layer has to learn of the change from Qt and still send the
  // messages.
  desktop::WidgetOf(edit)->setFocus(Qt::MouseFocusReason);  // as a click in the pane gives it
  EXPECT_EQ(GetFocus(), edit);
  ASSERT_NE(Last(pane, WM_KILLFOCUS), nullptr);
  EXPECT_EQ(reinterpret_cast<HWND>(Last(pane, WM_KILLFOCUS)->WParam), edit);
  auto* own = new QPushButton(frame);  // a widget of Qt's own, as the menu bar is
  own->show();
  own->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(GetFocus(), edit);  // it takes no focus from the program's windows
  delete own;
}

TEST_F(ProgramWindowQt, TheBarSendsWmVscrollAndShowsThePositionTheProcedureSets) {
  // Range 0 to 999 with a page of 100 and position 300. The last position that still shows a full
  // page is 999 - 100 + 1 = 900, which is the bar's maximum.
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 999, 100, 300, 0};
  EXPECT_EQ(SetScrollInfo(pane, SB_VERT, &info, TRUE), 300);
  auto* bar = widget->findChild<QScrollBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->maximum(), 900);
  EXPECT_EQ(bar->value(), 300);
  EXPECT_EQ(bar->x(), widget->width() - bar->width());
  Log.clear();
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  const Message* scroll = Last(pane, WM_VSCROLL);
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(LOWORD(scroll->WParam), SB_PAGEDOWN);
  // A bar action only tells the procedure. Recorder sets no new position, so the bar stays at 300.
  EXPECT_EQ(bar->value(), 300);  // the procedure did not move it
  // With SIF_POS alone the range and page stay as they were, and position 5000 is cut to 900.
  info.fMask = SIF_POS;
  info.nPos = 5000;
  EXPECT_EQ(SetScrollInfo(pane, SB_VERT, &info, TRUE), 900);
  EXPECT_EQ(bar->value(), 900);
}

TEST_F(ProgramWindowQt, PopupMenuGivesTheChosenItem) {
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING | MF_GRAYED, 1, u"Copy");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, 2, u"Look Up");
  QStringList shown;
  // Set before the menu opens because TrackPopupMenu does not return until the menu closes; the
  // timer fires inside the menu's own loop.
  QTimer::singleShot(50, [&] {
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!popup) return;
    for (QAction* action : popup->actions()) shown << (action->isSeparator() ? "-" : action->text() + (action->isEnabled() ? "" : " (grey)"));
    // Down takes the first enabled item, Enter chooses it.
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
  });
  // TPM_RETURNCMD makes the chosen item's id the return value, so 2 shows that the greyed item 1
  // was passed over.
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 100, 100, 0, pane, nullptr), 2);
  EXPECT_EQ(shown, (QStringList{"Copy (grey)", "-", "Look Up"}));
  DestroyMenu(menu);
}

TEST_F(ProgramWindowQt, TextSetOnTheClipboardIsTheWindowsOwn) {
  const char16_t text[] = u"中文";
  // Three UTF-16 units, the terminator among them, which CF_UNICODETEXT needs to mark the end.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
  std::memcpy(GlobalLock(block), text, sizeof text);
  GlobalUnlock(block);
  ASSERT_TRUE(OpenClipboard(pane));
  EmptyClipboard();
  // On success the block belongs to the clipboard, so the test does not free it.
  EXPECT_NE(SetClipboardData(CF_UNICODETEXT, block), nullptr);
  CloseClipboard();
  desktop::RunUntilIdle();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf16(text));
  EXPECT_EQ(GetClipboardOwner(), pane);
  EXPECT_EQ(desktop::OwnClipboardWindow(), pane);
}

TEST_F(ProgramWindowQt, ZoomSendsThePanesFontAtEachStep) {
  // Reads the height from the newest WM_SETFONT, or 0 if none came. Heights are negative, so a
  // larger font gives a smaller number, hence EXPECT_LT below.
  auto height = [&] {
    const Message* font = Last(pane, WM_SETFONT);
    LOGFONTW f{};
    if (font) GetObjectW(reinterpret_cast<HGDIOBJ>(font->WParam), sizeof f, &f);
    return static_cast<int>(f.lfHeight);
  };
  auto* frame = dynamic_cast<QMainWindow*>(desktop::WidgetOf(top));
  ASSERT_NE(frame, nullptr);
  // Relies on the WM_SETFONT logged during setup, so the log must not be cleared before this
  // check.
  EXPECT_EQ(height(), -QFontInfo(desktop::PaneFontAt(0)).pixelSize());
  desktop::ZoomPanes(frame, 1);
  desktop::ZoomPanes(frame, 1);
  // Two steps up from the start lead to the font of step 2; a step of 0 returns to the starting
  // size.
  EXPECT_EQ(height(), -QFontInfo(desktop::PaneFontAt(2)).pixelSize());
  EXPECT_LT(height(), -QFontInfo(desktop::PaneFontAt(0)).pixelSize());
  desktop::ZoomPanes(frame, 0);
  EXPECT_EQ(height(), -QFontInfo(desktop::PaneFontAt(0)).pixelSize());
}

TEST_F(ProgramWindowQt, GreyedMenuBarItemsAreDisabledActions) {
  // MF_POPUP opens the submenu "View" and MF_END closes it after its last item.
  static const MENUITEMRES items[] = {{MF_POPUP, 0, "View"}, {MF_STRING, 121, "Page"}, {MF_STRING | MF_END, 122, "Word List"}};
  static const MENURES menus[] = {{"Main", 3, items}};
  static const RESOURCETABLE table = {0, 0, nullptr, 1, menus, 0, nullptr};
  HINSTANCE instance = RegisterModule(&table);
  WNDCLASSA c{};
  c.lpfnWndProc = Recorder;
  c.lpszClassName = "menued";
  c.lpszMenuName = "Main";
  c.hInstance = instance;
  RegisterClassA(&c);
  HWND window = CreateWindowExA(0, "menued", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, instance, nullptr);
  QMenuBar* bar = dynamic_cast<QMainWindow*>(desktop::WidgetOf(window))->menuBar();
  QAction* page = gui::FindAction(bar, "Page");
  ASSERT_NE(page, nullptr);
  // EnableMenuItem returns the item's earlier state, enabled here, not the one just set.
  EXPECT_EQ(EnableMenuItem(GetMenu(window), 121, MF_BYCOMMAND | MF_GRAYED), static_cast<UINT>(MF_ENABLED));
  EXPECT_FALSE(page->isEnabled());
  EXPECT_TRUE(gui::FindAction(bar, "Word List")->isEnabled());
  EnableMenuItem(GetMenu(window), 121, MF_BYCOMMAND | MF_ENABLED);
  EXPECT_TRUE(page->isEnabled());
}

TEST_F(ProgramWindowQt, SystemColoursComeFromThePalette) {
  QPalette saved = QApplication::palette();
  QPalette dark = saved;
  dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
  dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
  QApplication::setPalette(dark);
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(0x20, 0x20, 0x20));
  EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0xEE, 0xEE, 0xEE));
  // The palette belongs to the whole application, so it is put back for the tests that follow. The
  // EXPECT checks above do not leave the test on failure, so this line is still reached.
  QApplication::setPalette(saved);
}

}  // namespace
