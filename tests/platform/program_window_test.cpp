// SPDX-License-Identifier: MIT
// A window of the program's own class over the headless backend: paint, measures, input, focus, capture,
// scroll bar, popup menus, clipboard writing and zoom, as the system does them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "codepages/codepage.h"
#include "platform/headless/headless.h"
#include "platform/resourcetable.h"
#include "platform/win32.h"

namespace {

// Checks that the headless backend sends a program's window the messages, and gives its calls the
// answers, that Win32 does. The frame, pane and plain classes share one procedure, Recorder, which
// logs a message, then paints through Paint or offers it to Handler, and passes the rest to
// DefWindowProcA. Log, Handler and Paint are globals that the fixture resets before each test.
// Tests clear Log just before the step they look at, because creating and sizing windows has
// already filled it, and run the queue where an effect is posted or painted.
struct Message {
  HWND Window;
  UINT Id;
  WPARAM WParam;
  LPARAM LParam;
};
std::vector<Message> Log;
// What the procedure does beside logging; false passes the message on to DefWindowProcA.
std::function<bool(HWND, UINT, WPARAM, LPARAM)> Handler;
// Draws inside WM_PAINT. While it is empty a paint just validates the window.
std::function<void(HDC)> Paint;

LRESULT CALLBACK Recorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Logged before anything else, so messages that Handler swallows are on record too, and a
  // message sent while handling this one comes after it in Log.
  Log.push_back({window, message, wParam, lParam});
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    // BeginPaint marks the invalid area as painted; without it WM_PAINT would keep coming. The
    // context may be used until EndPaint and no longer.
    HDC dc = BeginPaint(window, &paint);
    if (Paint) Paint(dc);
    EndPaint(window, &paint);
    return 0;
  }
  // WM_PAINT has returned by now, so Handler does not see it.
  if (Handler && Handler(window, message, wParam, lParam)) return 0;
  return DefWindowProcA(window, message, wParam, lParam);
}

// Gives the logged messages of the wanted kinds in the order they came, repeats included. A null
// window takes those of all windows.
std::vector<UINT> Ids(HWND window, std::initializer_list<UINT> kept) {
  std::vector<UINT> ids;
  for (const Message& m : Log)
    if ((!window || m.Window == window) && std::find(kept.begin(), kept.end(), m.Id) != kept.end()) ids.push_back(m.Id);
  return ids;
}

// Searches from the newest back, or gives null if there was none. The pointer leads into Log and
// is stale once another message is logged or Log is cleared, so read it before the next input.
const Message* Last(HWND window, UINT id) {
  for (auto m = Log.rbegin(); m != Log.rend(); ++m)
    if (m->Window == window && m->Id == id) return &*m;
  return nullptr;
}

// Coordinates are signed 16-bit halves: -2 arrives as 65534, and the cast to SHORT makes it -2
// again.
int X(LPARAM l) { return static_cast<SHORT>(LOWORD(l)); }
int Y(LPARAM l) { return static_cast<SHORT>(HIWORD(l)); }

class ProgramWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    Log.clear();
    Handler = nullptr;
    Paint = nullptr;
    Register("frame", 0);
    // The pane's class alone asks for double clicks, which the double-click test sets against the
    // plain one.
    Register("pane", CS_DBLCLKS);
    Register("plain", 0);
    // The origins add up in the screen coordinates below: the frame at 100,50 and the pane at
    // 10,20 in it put the pane's point 5,6 at 115,76.
    top = CreateWindowExA(0, "frame", "", WS_OVERLAPPEDWINDOW, 100, 50, 660, 440, nullptr, nullptr, nullptr, nullptr);
    pane = Child("pane", WS_VSCROLL, 10, 20, 300, 200);
  }
  void TearDown() override {
    headless::Reset();
    // Handler and Paint can hold references to locals of the test that just ended, so they must
    // not be callable after it.
    Handler = nullptr;
    Paint = nullptr;
  }
  static void Register(const char* name, UINT style) {
    WNDCLASSA c{};
    c.style = style;
    c.lpfnWndProc = Recorder;
    c.lpszClassName = name;
    c.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A failed ASSERT leaves just this function, which also has to return void for it; the test
    // itself would go on.
    ASSERT_NE(RegisterClassA(&c), 0);
  }
  HWND Child(const char* className, DWORD style, int x, int y, int width, int height) {
    return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | style, x, y, width, height, top, nullptr,
                           nullptr, nullptr);
  }
  HWND top = nullptr;
  HWND pane = nullptr;
};

TEST_F(ProgramWindow, InvalidatedRectsJoinUntilThePaintThatGetsThemAsRcPaint) {
  // Joining takes the bounding rectangle: 5,6-50,60 and 100,2-120,10 give 5,2-120,60, with ground
  // that neither covered. The right limit of 283 is the pane's 300 less a scroll bar of 17.
  struct Case {
    const char* name;
    std::vector<RECT> invalidated;  // {0,0,0,0} stands for a null rectangle
    RECT painted;                   // an empty one: no paint comes
  } cases[] = {
      {"one", {{5, 6, 50, 60}}, {5, 6, 50, 60}},
      {"two join", {{5, 6, 50, 60}, {100, 2, 120, 10}}, {5, 2, 120, 60}},
      {"null is the client area", {{5, 6, 50, 60}, {0, 0, 0, 0}}, {0, 0, 283, 200}},
      {"cut to the client area", {{250, 150, 900, 900}}, {250, 150, 283, 200}},
      {"outside: nothing", {{400, 300, 500, 400}}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The paint left over from creation or the previous case has to go first, or its area would
    // join this one's.
    headless::RunUntilIdle();
    Log.clear();
    // A right edge of 0 picks the null pointer, which invalidates the whole client area.
    for (const RECT& r : c.invalidated) InvalidateRect(pane, r.right ? &r : nullptr, TRUE);
    headless::RunUntilIdle();
    bool painted = c.painted.right > 0;
    EXPECT_EQ(Ids(pane, {WM_PAINT}).size(), painted ? 1u : 0u);
    if (!painted) continue;
    RECT got = headless::PaintRect(pane);
    EXPECT_EQ(std::vector<LONG>({got.left, got.top, got.right, got.bottom}),
              std::vector<LONG>({c.painted.left, c.painted.top, c.painted.right, c.painted.bottom}));
    EXPECT_EQ(headless::InvalidRect(pane).right, 0);  // the paint validated it
  }
}

TEST_F(ProgramWindow, PaintLogKeepsEachDrawWithItsFontColoursAndRect) {
  LOGFONTW reading{};
  // A negative height means the characters' height without the internal leading, so the log must
  // show 20 pixels.
  reading.lfHeight = -20;
  reading.lfWeight = FW_BOLD;
  reading.lfUnderline = 1;
  // The size of the literal includes its closing null: 12 units, well within the 32 the field
  // holds.
  std::memcpy(reading.lfFaceName, u"DejaVu Sans", sizeof(u"DejaVu Sans"));
  HFONT font = CreateFontIndirectW(&reading);
  HBRUSH tint = CreateSolidBrush(RGB(1, 2, 3));
  LOGFONTW back{};
  // The answer is the number of bytes written, and 0 for a handle that no longer exists, as at the
  // end of this test.
  EXPECT_EQ(GetObjectW(font, sizeof back, &back), static_cast<int>(sizeof back));
  EXPECT_EQ(std::memcmp(&back, &reading, sizeof back), 0);
  // The locals are caught by reference, which holds because the paint runs inside RunUntilIdle,
  // while they are still alive.
  Paint = [&](HDC dc) {
    RECT band{0, 0, 50, 10};
    FillRect(dc, &band, tint);
    // The earlier font is kept to be put back: the last text must be drawn with it, and a font
    // should not be deleted while selected.
    HGDIOBJ before = SelectObject(dc, font);
    EXPECT_NE(before, nullptr);
    SetTextColor(dc, RGB(200, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    ExtTextOutW(dc, 4, 5, 0, nullptr, u"ㄅˊ", 2, nullptr);
    EXPECT_EQ(SelectObject(dc, before), font);  // the earlier one back, the one selected given
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(9, 9, 9));
    RECT cell{1, 2, 30, 40};
    ExtTextOutW(dc, 1, 2, ETO_OPAQUE | ETO_CLIPPED, &cell, u"中", 1, nullptr);
  };
  InvalidateRect(pane, nullptr, TRUE);
  headless::RunUntilIdle();
  std::vector<headless::DrawEntry> log = headless::PaintLog(pane);
  // One fill and two texts. Selecting a font or setting a colour makes no entry of its own but
  // shows in the next draw.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].What, headless::DrawEntry::Kind::Fill);
  EXPECT_EQ(log[0].FillColor, RGB(1, 2, 3));
  EXPECT_EQ(log[0].Rect.right, 50);
  EXPECT_EQ(log[1].Text, "ㄅˊ");
  EXPECT_EQ(std::vector<int>({log[1].X, log[1].Y, log[1].PixelHeight, log[1].Weight}), std::vector<int>({4, 5, 20, FW_BOLD}));
  EXPECT_EQ(log[1].Face, "DejaVu Sans");
  EXPECT_TRUE(log[1].Underline);
  EXPECT_EQ(log[1].TextColor, RGB(200, 0, 0));
  EXPECT_EQ(log[1].BkMode, TRANSPARENT);
  // This text was given no rectangle, unlike the next one, so the log has to tell the two apart.
  EXPECT_FALSE(log[1].HasRect);
  EXPECT_EQ(log[2].Text, "中");
  EXPECT_EQ(log[2].PixelHeight, 13);  // the context's own font again
  EXPECT_EQ(log[2].BkColor, RGB(9, 9, 9));
  EXPECT_EQ(log[2].Options, static_cast<UINT>(ETO_OPAQUE | ETO_CLIPPED));
  EXPECT_TRUE(log[2].HasRect);
  EXPECT_EQ(log[2].Rect.bottom, 40);
  // The font and the brush made above; the context's own font is not counted.
  EXPECT_EQ(headless::LiveObjects(), 2u);
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_TRUE(DeleteObject(tint));
  EXPECT_EQ(headless::LiveObjects(), 0u);
  EXPECT_EQ(GetObjectW(font, sizeof back, &back), 0);  // gone
}

TEST_F(ProgramWindow, TextIsMeasuredWithTheFixedMetric) {
  // Wide characters take the full 20 and others half of it. A combining mark adds nothing, and a
  // surrogate pair counts as one wide character.
  struct Case {
    const char16_t* text;
    LONG width;  // at 20 pixels
  } cases[] = {
      {u"中文", 40}, {u"ab", 20}, {u"ǎ", 10}, {u"ㄅㄆ", 40}, {u"ˊ", 10}, {u"a\u0301", 10}, {u"\U00020000", 20}, {u"", 0},
      {u"Ａ", 20},  // fullwidth
  };
  LOGFONTW f{};
  f.lfHeight = -20;
  HFONT font = CreateFontIndirectW(&f);
  HDC dc = GetDC(pane);
  ASSERT_NE(dc, nullptr);
  SelectObject(dc, font);
  for (const Case& c : cases) {
    SIZE size{};
    // The length is in UTF-16 units, as the call wants it, so U+20000 goes in as 2 though it
    // measures as one character.
    int units = static_cast<int>(std::char_traits<char16_t>::length(c.text));
    ASSERT_TRUE(GetTextExtentPoint32W(dc, c.text, units, &size));
    EXPECT_EQ(size.cx, c.width) << Utf16ToUtf8(c.text);
    // The height is the font's line height and does not depend on the text; even the empty text
    // gives 25.
    EXPECT_EQ(size.cy, 25);
  }
  TEXTMETRICW metrics{};
  ASSERT_TRUE(GetTextMetricsW(dc, &metrics));
  // The parts agree: ascent 20 and descent 5 make the height of 25, and the leading of 5 is what
  // the height has beyond the 20 asked for.
  EXPECT_EQ(std::vector<LONG>({metrics.tmHeight, metrics.tmAscent, metrics.tmDescent, metrics.tmInternalLeading}),
            std::vector<LONG>({25, 20, 5, 5}));
  EXPECT_EQ(ReleaseDC(pane, dc), 1);
  EXPECT_FALSE(GetTextMetricsW(dc, &metrics));  // a released context is refused
  HDC screen = GetDC(nullptr);  // the screen's measures as well
  ASSERT_NE(screen, nullptr);
  SelectObject(screen, font);
  SIZE size{};
  EXPECT_TRUE(GetTextExtentPoint32W(screen, u"中a", 2, &size));
  EXPECT_EQ(size.cx, 30);
  ReleaseDC(nullptr, screen);
  DeleteObject(font);
}

TEST_F(ProgramWindow, ScrollPositionIsKeptWithinTheRangeLessAPage) {
  // The last position is max - page + 1, so a range of 0 to 99 with a page of 10 stops at 90 and
  // 95 is pulled back to it. With a page of 0 the limit is max itself. A page of 200 is cut to
  // 100, which leaves 0 as the one position.
  struct Case {
    int min, max;
    UINT page;
    int pos, expected;
  } cases[] = {
      {0, 99, 10, 50, 50}, {0, 99, 10, 95, 90}, {0, 99, 10, -5, 0}, {10, 20, 0, 30, 20},
      {0, 99, 200, 40, 0},  // the page is cut to the range
      {5, 5, 1, 9, 5},
  };
  for (const Case& c : cases) {
    // The flag keeps the bar shown, greyed, in the cases where the page covers the whole range.
    // The call answers with the position after limiting, not the one asked for.
    SCROLLINFO info{sizeof info, SIF_ALL | SIF_DISABLENOSCROLL, c.min, c.max, c.page, c.pos, 0};
    EXPECT_EQ(SetScrollInfo(pane, SB_VERT, &info, TRUE), c.expected) << c.min << ".." << c.max << " " << c.page;
    SCROLLINFO back{sizeof back, SIF_POS | SIF_PAGE, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(pane, SB_VERT, &back));
    EXPECT_EQ(back.nPos, c.expected);
    EXPECT_LE(back.nPage, static_cast<UINT>(c.max - c.min + 1));
  }
  HWND bare = Child("plain", 0, 0, 0, 100, 100);
  SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, 3, 0};
  EXPECT_FALSE(GetScrollInfo(bare, SB_VERT, &info));  // no bar
}

TEST_F(ProgramWindow, TheBarTakesItsWidthOffTheClientAreaAndHidesWhenNotNeeded) {
  RECT client{};
  GetClientRect(pane, &client);
  EXPECT_EQ(client.right, 300 - headless::ScrollBarWidth);
  Log.clear();
  // A range of 0 to 99 holds 100 units and the page shows all 100, so there is nothing to scroll
  // and the bar goes.
  SCROLLINFO fits{sizeof fits, SIF_RANGE | SIF_PAGE, 0, 99, 100, 0, 0};
  SetScrollInfo(pane, SB_VERT, &fits, TRUE);
  GetClientRect(pane, &client);
  EXPECT_EQ(client.right, 300);
  // Hiding the bar widens the client area, so a program that lays out in WM_SIZE hears of it from
  // within SetScrollInfo and must be ready for that.
  const Message* size = Last(pane, WM_SIZE);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(LOWORD(size->LParam), 300);
  fits.fMask |= SIF_DISABLENOSCROLL;  // kept, greyed
  SetScrollInfo(pane, SB_VERT, &fits, TRUE);
  EXPECT_TRUE(headless::ScrollBarShown(pane));
  GetClientRect(pane, &client);
  EXPECT_EQ(client.right, 300 - headless::ScrollBarWidth);
}

TEST_F(ProgramWindow, TheBarSendsItsCodesAndTheThumbsPlace) {
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 999, 100, 0, 0};
  SetScrollInfo(pane, SB_VERT, &info, TRUE);
  Log.clear();
  headless::ScrollBar(pane, SB_LINEDOWN);
  // During a drag the thumb's place is read from nTrackPos; nPos stays until the program sets it.
  headless::ScrollBar(pane, SB_THUMBTRACK, 700);
  SCROLLINFO track{sizeof track, SIF_TRACKPOS | SIF_POS, 0, 0, 0, 0, 0};
  GetScrollInfo(pane, SB_VERT, &track);
  EXPECT_EQ(track.nTrackPos, 700);
  EXPECT_EQ(track.nPos, 0);  // the bar does not move itself
  headless::ScrollBar(pane, SB_THUMBPOSITION, 5000);  // past the end: the last page
  std::vector<std::pair<int, int>> codes;
  for (const Message& m : Log)
    if (m.Id == WM_VSCROLL) codes.push_back({LOWORD(m.WParam), HIWORD(m.WParam)});
  // The end of the range is 999 - 100 + 1 = 900, so the 5000 arrives as 900. SB_ENDSCROLL follows
  // a finished action, which tracking is not: it comes after the thumb is let go.
  EXPECT_EQ(codes, (std::vector<std::pair<int, int>>{{SB_LINEDOWN, 0},
                                                     {SB_ENDSCROLL, 0},
                                                     {SB_THUMBTRACK, 700},
                                                     {SB_THUMBPOSITION, 900},
                                                     {SB_ENDSCROLL, 0}}));
}

TEST_F(ProgramWindow, FocusMovesWithItsMessagesToProgramWindowsAndPanes) {
  HWND other = Child("plain", 0, 0, 0, 10, 10);
  // A system control, not one of Recorder's windows, so its own focus messages do not show in Log.
  HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
  // Null because nothing had the focus before; later calls give the window that lost it.
  EXPECT_EQ(SetFocus(pane), nullptr);
  Log.clear();
  EXPECT_EQ(SetFocus(other), pane);
  ASSERT_EQ(Log.size(), 2u);
  EXPECT_EQ(Log[0].Window, pane);
  // The loser is told first, with the window that gains the focus in wParam, and then the gainer,
  // with the loser in its wParam.
  EXPECT_EQ(Log[0].Id, static_cast<UINT>(WM_KILLFOCUS));
  EXPECT_EQ(reinterpret_cast<HWND>(Log[0].WParam), other);
  EXPECT_EQ(Log[1].Window, other);
  EXPECT_EQ(Log[1].Id, static_cast<UINT>(WM_SETFOCUS));
  EXPECT_EQ(reinterpret_cast<HWND>(Log[1].WParam), pane);
  EXPECT_EQ(SetFocus(edit), other);
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(headless::Focus(), edit);
  SetFocus(pane);
  DestroyWindow(pane);
  // Destroying the focused window leaves no focus behind; it does not pass to a sibling or the
  // parent.
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(SetFocus(pane), nullptr);  // a window that is gone takes no focus
}

TEST_F(ProgramWindow, CaptureTakesTheMouseAndTheLoserHearsOfIt) {
  HWND other = Child("plain", 0, 400, 300, 50, 50);
  EXPECT_EQ(SetCapture(pane), nullptr);
  EXPECT_EQ(GetCapture(), pane);
  Log.clear();
  headless::Move(other, 5, 6);  // over the other window: the pane gets it, in its own coordinates
  const Message* move = Last(pane, WM_MOUSEMOVE);
  ASSERT_NE(move, nullptr);
  // The pointer is at 400 + 5, 300 + 6 in the frame. Less the pane's origin of 10,20 that makes
  // 395,286, which lies outside the pane.
  EXPECT_EQ(X(move->LParam), 395);
  EXPECT_EQ(Y(move->LParam), 286);
  EXPECT_EQ(Last(other, WM_MOUSEMOVE), nullptr);
  // Capture can be taken straight from another window. The answer is the previous holder, and the
  // message to it names the new one in lParam.
  EXPECT_EQ(SetCapture(other), pane);
  const Message* lost = Last(pane, WM_CAPTURECHANGED);
  ASSERT_NE(lost, nullptr);
  EXPECT_EQ(reinterpret_cast<HWND>(lost->LParam), other);
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(GetCapture(), nullptr);
  ASSERT_NE(Last(other, WM_CAPTURECHANGED), nullptr);
  // After a plain release there is no new holder, so lParam is 0.
  EXPECT_EQ(Last(other, WM_CAPTURECHANGED)->LParam, 0);
}

TEST_F(ProgramWindow, ADoubleClickIsOneOnlyForAClassThatAsksForIt) {
  HWND plain = Child("plain", 0, 0, 0, 50, 50);
  struct Case {
    HWND window;
    std::vector<UINT> messages;
  } cases[] = {
      {pane, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
      {plain, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
  };
  for (const Case& c : cases) {
    Log.clear();
    headless::DoubleClick(c.window, 3, 4);
    EXPECT_EQ(Ids(c.window, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}), c.messages);
  }
}

TEST_F(ProgramWindow, MouseMessagesCarryTheirPointKeysAndCursorRequest) {
  HCURSOR hand = LoadCursorA(nullptr, IDC_HAND);
  ASSERT_NE(hand, nullptr);
  EXPECT_NE(hand, LoadCursorA(nullptr, IDC_IBEAM));
  // Returning true stops the message here. Passed on, DefWindowProcA would set the class's arrow
  // over the hand.
  Handler = [&](HWND window, UINT message, WPARAM, LPARAM) {
    if (message == WM_SETCURSOR && window == pane) {
      SetCursor(hand);
      return true;
    }
    return false;
  };
  headless::Move(pane, 7, 8, true, false);
  // The cursor is asked for before the move is reported.
  ASSERT_EQ(Ids(pane, {WM_SETCURSOR, WM_MOUSEMOVE}), (std::vector<UINT>{WM_SETCURSOR, WM_MOUSEMOVE}));
  EXPECT_EQ(headless::Cursor(), hand);
  const Message* move = Last(pane, WM_MOUSEMOVE);
  EXPECT_EQ(X(move->LParam), 7);
  EXPECT_EQ(Y(move->LParam), 8);
  EXPECT_EQ(move->WParam & (MK_SHIFT | MK_CONTROL), static_cast<WPARAM>(MK_SHIFT));
  headless::Click(pane, -2, 9, false, true);  // a point left of the window stays negative
  const Message* down = Last(pane, WM_LBUTTONDOWN);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(X(down->LParam), -2);
  // The whole value is compared: during the press the left button itself is among the keys held.
  EXPECT_EQ(down->WParam, static_cast<WPARAM>(MK_LBUTTON | MK_CONTROL));
  // The top-level window's own client area gets them too, and the class cursor where no one sets another.
  Handler = nullptr;
  // The point lies outside the pane, which covers 10 to 310 across and 20 to 220 down, so the
  // frame is the window under it.
  headless::Move(top, 400, 300);
  ASSERT_NE(Last(top, WM_MOUSEMOVE), nullptr);
  EXPECT_EQ(headless::Cursor(), LoadCursorA(nullptr, IDC_ARROW));
}

TEST_F(ProgramWindow, TheWheelGivesItsDeltaAndTheScreenPointAndGoesToTheParentIfLeft) {
  headless::Wheel(pane, 5, 6, -WHEEL_DELTA);
  const Message* wheel = Last(pane, WM_MOUSEWHEEL);
  ASSERT_NE(wheel, nullptr);
  // The delta is a signed high word; read unsigned, a turn towards the user would look like a
  // large turn away.
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel->WParam), -WHEEL_DELTA);
  // Unlike the other mouse messages, the wheel carries screen coordinates, so a program has to
  // convert them before it looks for what is under the pointer.
  EXPECT_EQ(X(wheel->LParam), 100 + 10 + 5);
  EXPECT_EQ(Y(wheel->LParam), 50 + 20 + 6);
  ASSERT_NE(Last(top, WM_MOUSEWHEEL), nullptr);  // DefWindowProcA passed it on
  POINT at{115, 76};
  ASSERT_TRUE(ScreenToClient(pane, &at));
  EXPECT_EQ(at.x, 5);
  EXPECT_EQ(at.y, 6);
}

TEST_F(ProgramWindow, TrackingTheLeaveGivesOneMouseLeave) {
  HWND other = Child("plain", 0, 400, 300, 50, 50);
  headless::Move(pane, 1, 1);
  // A request is good for one leave. Moving inside the pane keeps it, the move to the other window
  // uses it up, and the second time out brings no message because nobody asked again.
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, pane, 0};
  ASSERT_TRUE(TrackMouseEvent(&track));
  headless::Move(pane, 2, 2);
  headless::Move(other, 1, 1);
  headless::Move(pane, 3, 3);
  headless::Leave();
  headless::RunUntilIdle();
  EXPECT_EQ(Ids(pane, {WM_MOUSELEAVE}).size(), 1u);
  TrackMouseEvent(&track);  // the pointer is not over it: it hears at once
  headless::RunUntilIdle();
  EXPECT_EQ(Ids(pane, {WM_MOUSELEAVE}).size(), 2u);
}

TEST_F(ProgramWindow, ContextMenuComesFromTheRightButtonAndTheKeyboard) {
  SetFocus(pane);
  struct Case {
    const char* name;
    std::function<void()> input;
    // A right click gives the pointer's place on the screen. From the keyboard both coordinates
    // are -1, and the program has to choose a place for its menu itself.
    int x, y;
  } cases[] = {
      {"right click", [&] { headless::RightClick(pane, 5, 6); }, 115, 76},
      {"menu key", [] { headless::PressKey(VK_APPS); }, -1, -1},
      {"Shift+F10", [] { headless::PressKey(VK_F10, true); }, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log.clear();
    c.input();
    const Message* menu = Last(pane, WM_CONTEXTMENU);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(reinterpret_cast<HWND>(menu->WParam), pane);
    EXPECT_EQ(X(menu->LParam), c.x);
    EXPECT_EQ(Y(menu->LParam), c.y);
    EXPECT_NE(Last(top, WM_CONTEXTMENU), nullptr);  // the child passed it on
  }
}

TEST_F(ProgramWindow, KeysReachTheFocusedWindowAndTheTablesKeysStayTheMenus) {
  SetFocus(pane);
  std::vector<int> shiftSeen;
  Handler = [&](HWND, UINT message, WPARAM, LPARAM) {
    // GetKeyState sets the top bit of a signed short for a key that is down, so down reads as
    // negative.
    if (message == WM_KEYDOWN) shiftSeen.push_back(GetKeyState(VK_SHIFT) < 0);
    return false;
  };
  Log.clear();
  headless::PressKey(VK_DOWN, true);
  headless::PressKey('A', false, true);
  headless::PressKey('G', false, true);  // Get Glossets
  headless::PressKey(VK_NEXT);
  // Four keys were pressed but three arrive: Ctrl+G belongs to the accelerator table and becomes a
  // command.
  EXPECT_EQ(shiftSeen, (std::vector<int>{1, 0, 0}));
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);  // released after
  std::vector<std::pair<UINT, WPARAM>> got;
  for (const Message& m : Log)
    if (m.Window == pane && (m.Id == WM_KEYDOWN || m.Id == WM_CHAR)) got.push_back({m.Id, m.WParam});
  // Ctrl+A also brings a WM_CHAR with control code 1, from 'A' (65) less 64. The arrow and Page
  // Down bring none.
  EXPECT_EQ(got, (std::vector<std::pair<UINT, WPARAM>>{
                     {WM_KEYDOWN, VK_DOWN}, {WM_KEYDOWN, 'A'}, {WM_CHAR, 1}, {WM_KEYDOWN, VK_NEXT}}));
  Log.clear();
  // The accelerator's command is posted, so it shows up once the queue runs, and it goes to the
  // frame though the pane had the focus.
  headless::RunUntilIdle();
  const Message* command = Last(top, WM_COMMAND);
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->WParam, 106u);
}

TEST_F(ProgramWindow, PopupMenuGivesTheScriptedChoiceOfAnEnabledItem) {
  HMENU menu = CreatePopupMenu();
  ASSERT_NE(menu, nullptr);
  AppendMenuW(menu, MF_STRING, 1, u"Copy");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING | MF_GRAYED, 2, u"Look Up");
  AppendMenuW(menu, MF_STRING | MF_CHECKED, 3, u"Keep");
  // With TPM_RETURNCMD the answer is the chosen item's number and nothing is posted. Without it
  // the answer says whether an item was chosen, and the number comes as WM_COMMAND. A grey or
  // unknown item counts as no choice.
  struct Case {
    std::vector<UINT_PTR> script;
    UINT flags;
    BOOL answer;
    WPARAM posted;  // 0: nothing posted
  } cases[] = {
      {{1}, TPM_RETURNCMD, 1, 0}, {{2}, TPM_RETURNCMD, 0, 0},  // a grey item cannot be chosen
      {{}, TPM_RETURNCMD, 0, 0},  {{9}, TPM_RETURNCMD, 0, 0},  // no such item
      {{3}, 0, TRUE, 3},          {{}, 0, FALSE, 0},
  };
  for (const Case& c : cases) {
    headless::ScriptPopupMenu(c.script);
    Log.clear();
    EXPECT_EQ(TrackPopupMenu(menu, c.flags, 10, 10, 0, pane, nullptr), c.answer);
    // The choice is posted, not sent, so it has not arrived when TrackPopupMenu returns.
    headless::RunUntilIdle();
    const Message* command = Last(pane, WM_COMMAND);
    EXPECT_EQ(command ? command->WParam : 0, c.posted);
  }
  EXPECT_EQ(headless::LastPopupMenu(), (std::vector<std::string>{"Copy=1", "-", "Look Up=2 (grey)", "Keep=3 (checked)"}));
  EXPECT_TRUE(DestroyMenu(menu));
  // The destroyed handle is refused, and 0 is also the answer for a menu closed without a choice.
  EXPECT_FALSE(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, pane, nullptr));
}

TEST_F(ProgramWindow, TextSetOnTheClipboardIsOwnedByTheWindowThatOpenedIt) {
  AddClipboardFormatListener(top);
  const char16_t text[] = u"中文 text";
  // The clipboard wants a movable block, and the text in it must end in a null, which the array's
  // size includes.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
  std::memcpy(GlobalLock(block), text, sizeof text);
  GlobalUnlock(block);
  // A refused call leaves the block with the caller, which is why it can be offered again below.
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), nullptr);  // not open
  ASSERT_TRUE(OpenClipboard(pane));
  // Emptying makes the window that opened the clipboard its owner, so this must come between the
  // opening and the setting.
  ASSERT_TRUE(EmptyClipboard());
  // From here on the block is the clipboard's: the caller must neither free nor write it.
  EXPECT_NE(SetClipboardData(CF_UNICODETEXT, block), nullptr);
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(GetClipboardOwner(), pane);
  EXPECT_EQ(headless::ClipboardUnicode(), std::optional<std::string>("中文 text"));
  // The Unicode text can be read as Big5 too, without the program setting a second format.
  EXPECT_EQ(headless::Clipboard(), Utf8ToBig5("中文 text"));
  EXPECT_EQ(headless::LiveBlocks(), 0u);  // the clipboard's now, freed by the layer
  headless::RunUntilIdle();
  // Emptying and setting within one opening count as one change for the listener.
  EXPECT_EQ(Ids(top, {WM_CLIPBOARDUPDATE}).size(), 1u);
  headless::SetClipboardText("other");  // another program's copy
  // Text from outside has no owner among the program's windows, so a program can tell its own copy
  // from another's.
  EXPECT_EQ(GetClipboardOwner(), nullptr);
}

TEST_F(ProgramWindow, ZoomSendsThePanesFontToProgramWindowsAtEachStep) {
  // Follows the font handle in the newest WM_SETFONT to its height, or gives 0 if the window was
  // sent none.
  auto height = [&](HWND window) {
    const Message* font = Last(window, WM_SETFONT);
    if (!font) return 0L;
    LOGFONTW f{};
    GetObjectW(reinterpret_cast<HGDIOBJ>(font->WParam), sizeof f, &f);
    // A lambda with no stated return type must return one type throughout, so the height is cast
    // to match the 0L above.
    return static_cast<long>(f.lfHeight);
  };
  EXPECT_EQ(height(pane), -13);  // once on creation
  EXPECT_EQ(Last(pane, WM_SETFONT)->LParam, TRUE);
  // The steps build on one another, so their order matters: two up, one down, back to 0 and one
  // below. Keys and the menu command move the same step.
  struct Step {
    std::function<void()> input;
    int step;
    long height;
  } steps[] = {
      {[] { headless::PressKey(VK_OEM_PLUS, false, true); }, 1, -16},
      {[] { headless::PressKey(VK_ADD, false, true); }, 2, -19},
      {[&] { headless::PostCommand(top, 116); }, 1, -16},  // Smaller Text
      {[] { headless::PressKey('0', false, true); }, 0, -13},
      {[] { headless::PressKey(VK_OEM_MINUS, false, true); }, -1, -11},
  };
  for (const Step& s : steps) {
    s.input();
    EXPECT_EQ(headless::ZoomStep(top), s.step);
    EXPECT_EQ(height(pane), s.height) << s.step;
  }
  HWND later = Child("plain", 0, 0, 0, 5, 5);
  EXPECT_EQ(height(later), -11);  // made at the window's step
  // The zoom belongs to the frame, but the font goes to its children; the frame itself is sent
  // none.
  EXPECT_EQ(Last(top, WM_SETFONT), nullptr);
}

TEST_F(ProgramWindow, MenuBarItemsGreyAndComeBack) {
  // MF_END closes the View popup, so Page and Word List are its items, and the count of 3 below
  // includes the popup's own entry.
  static const MENUITEMRES items[] = {{MF_POPUP, 0, "View"}, {MF_STRING, 121, "Page"}, {MF_STRING | MF_END, 122, "Word List"}};
  static const MENURES menus[] = {{"Main", 3, items}};
  static const RESOURCETABLE table = {0, 0, nullptr, 1, menus, 0, nullptr};
  HINSTANCE instance = RegisterModule(&table);
  WNDCLASSA c{};
  c.lpfnWndProc = Recorder;
  c.lpszClassName = "menued";
  // The class names its menu and the instance says in which table to look, so the window gets its
  // menu on creation with a null menu handle.
  c.lpszMenuName = "Main";
  c.hInstance = instance;
  RegisterClassA(&c);
  HWND window = CreateWindowExA(0, "menued", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, instance, nullptr);
  HMENU menu = GetMenu(window);
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(headless::MenuItemEnabled(window, 121));
  // The answer is the state before the call, so greying an enabled item gives MF_ENABLED. A number
  // the menu does not have gives -1.
  EXPECT_EQ(EnableMenuItem(menu, 121, MF_BYCOMMAND | MF_GRAYED), static_cast<UINT>(MF_ENABLED));
  EXPECT_FALSE(headless::MenuItemEnabled(window, 121));
  EXPECT_TRUE(headless::MenuItemEnabled(window, 122));
  EXPECT_EQ(EnableMenuItem(menu, 121, MF_BYCOMMAND | MF_ENABLED), static_cast<UINT>(MF_GRAYED));
  EXPECT_TRUE(headless::MenuItemEnabled(window, 121));
  EXPECT_EQ(EnableMenuItem(menu, 999, MF_BYCOMMAND | MF_GRAYED), static_cast<UINT>(-1));
}

}  // namespace
