// SPDX-License-Identifier: MIT
// Windows backend, windows and panes: implements GlossetsCreateWindowExA, GlossetsSendMessageA and
// GlossetsSetWindowTextA/W, GlossetsGetDpiForWindow, and the panes' font, zoom and scaling by dots per inch (a
// child of the program's own classes is sent the panes' font, WM_SETFONT, when made and at each zoom). An "EDIT" pane is a Unicode control that shows its GB 2312 text decoded by the
// program's tables; the backend keeps each pane's bytes (PaneText), so that EM_GETSEL answers byte positions
// in them, text the reader typed encoded back. A top-level window whose creator leaves its size to the system
// gets the client area of every backend. Everything else is the system's own.
#define GLOSSETS_WINDOWS_BACKEND
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "codepages/codepage.h"
#include "../frame.h"
#include "../keys.h"
#include "../panetext.h"
#include "native.h"

namespace {

std::map<HWND, PaneText> Panes;
std::map<HWND, int> ZoomSteps;     // by top-level window
std::map<std::pair<int, UINT>, HFONT> FontsByStep;  // by step and dots per inch, made once, kept for the process's life
// The procedure of each top-level window under the one that follows its screen's dots per inch, and its last.
std::map<HWND, WNDPROC> OwnProcedures;
std::map<HWND, UINT> WindowDpis;
// The panes' text size at zoom step 0, in points.
constexpr int PanePointSize = 10;

// The font face: found once.
const std::wstring& FontName() {
  static const std::wstring name = native::PaneFontName();
  return name;
}

HFONT FontAt(int step, UINT dpi) {
  auto found = FontsByStep.find({step, dpi});
  if (found != FontsByStep.end()) return found->second;
  int pixels = MulDiv(PanePointSize, static_cast<int>(dpi), 72);
  LOGFONTW font = {};
  font.lfHeight = -static_cast<LONG>(std::lround(pixels * std::pow(ZoomStepFactor, step)));
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfQuality = CLEARTYPE_QUALITY;
  wcsncpy(font.lfFaceName, FontName().c_str(), LF_FACESIZE - 1);
  HFONT made = CreateFontIndirectW(&font);
  FontsByStep[{step, dpi}] = made;
  return made;
}

// The text a control holds for shown text: each line break as CR LF, as a multi-line EDIT keeps it.
std::wstring ControlText(const std::u16string& shown) {
  std::wstring text;
  text.reserve(shown.size() + shown.size() / 16);
  for (char16_t unit : shown) {
    if (unit == u'\n') text += L'\r';
    text += static_cast<wchar_t>(unit);
  }
  return text;
}

std::wstring ControlTextOf(HWND pane) {
  int length = GetWindowTextLengthW(pane);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(pane, text.data(), length + 1)));
  return text;
}

// The text of a control as the pane's bytes would show it, and with `place` given, the shown place of each
// UTF-16 position of the control, one more at the end. CR LF (and a lone LF) is one line break, a lone CR
// nothing, a surrogate pair one place: what PaneText makes of typed text.
std::u16string ShownOf(const std::wstring& text, std::vector<size_t>* place) {
  std::u16string shown;
  shown.reserve(text.size());
  size_t places = 0;
  auto mark = [&] {
    if (place) place->push_back(places);
  };
  for (size_t i = 0; i < text.size(); i++) {
    mark();
    wchar_t unit = text[i];
    bool next = i + 1 < text.size();
    if (unit == L'\r') {
      if (next && text[i + 1] == L'\n') {
        mark();  // between the CR and its LF: before the break
        shown += u'\n';
        places++;
        i++;
      }
      continue;
    }
    shown += static_cast<char16_t>(unit);
    if (unit >= 0xD800 && unit <= 0xDBFF && next && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      mark();
      shown += static_cast<char16_t>(text[++i]);
    }
    places++;
  }
  mark();
  return shown;
}

// Brings the pane's bytes up to date with what the control holds now: the changed middle is replaced.
void Follow(PaneText& pane, const std::u16string& now) {
  const std::u16string& was = pane.Shown();
  if (was == now) return;
  size_t front = 0;
  while (front < was.size() && front < now.size() && was[front] == now[front]) front++;
  size_t back = 0;
  while (back < was.size() - front && back < now.size() - front &&
         was[was.size() - 1 - back] == now[now.size() - 1 - back])
    back++;
  pane.Replace(front, was.size() - front - back, std::u16string_view(now).substr(front, now.size() - front - back));
}

LRESULT PaneSelection(HWND window, PaneText& pane, WPARAM wParam, LPARAM lParam) {
  DWORD start = 0, end = 0;
  SendMessageW(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  std::vector<size_t> place;
  Follow(pane, ShownOf(ControlTextOf(window), &place));
  auto byteAt = [&](DWORD position) { return pane.ByteAt(place[std::min<size_t>(position, place.size() - 1)]); };
  size_t byteStart = byteAt(start), byteEnd = byteAt(end);
  if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(byteStart);
  if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(byteEnd);
  return MAKELONG(std::min<size_t>(byteStart, 0xFFFF), std::min<size_t>(byteEnd, 0xFFFF));
}

bool IsEditClass(LPCSTR name) { return name && !IS_INTRESOURCE(name) && lstrcmpiA(name, "EDIT") == 0; }

bool IsEditWindow(HWND window) {
  wchar_t name[8] = L"";
  return GetClassNameW(window, name, 8) && lstrcmpiW(name, L"EDIT") == 0;
}

void ForgetGonePanes() {
  for (auto at = Panes.begin(); at != Panes.end();) at = IsWindow(at->first) ? std::next(at) : Panes.erase(at);
}

// Every EDIT pane, also one whose Unicode text took it out of Panes.
BOOL CALLBACK SetPaneFont(HWND child, LPARAM font) {
  if (IsEditWindow(child)) SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
  return TRUE;
}

// A child of the program's own classes scales its own fonts by the panes' font it is sent.
BOOL CALLBACK SetProgramFont(HWND child, LPARAM font) {
  wchar_t name[8] = L"";
  if (GetClassNameW(child, name, 8) && lstrcmpiW(name, L"EDIT") != 0)
    SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
  return TRUE;
}

// Every child moved to a new scale, by its edges: the fixed places follow the screen's dots per inch, and the
// reader view places its panes again for the window's new size.
BOOL CALLBACK Rescale(HWND child, LPARAM change) {
  UINT was = static_cast<UINT>(change >> 16), now = static_cast<UINT>(change & 0xFFFF);
  RECT place;
  if (!GetWindowRect(child, &place)) return TRUE;
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&place), 2);
  auto scaled = [&](LONG at) { return MulDiv(at, static_cast<int>(now), static_cast<int>(was)); };
  int left = scaled(place.left), top = scaled(place.top);
  MoveWindow(child, left, top, scaled(place.right) - left, scaled(place.bottom) - top, TRUE);
  return TRUE;
}

// A top-level window moved to a screen of other dots per inch (or the screen's setting changed): its panes and
// their font at the new scale, then the window at the size the system proposes.
LRESULT CALLBACK FollowDpi(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC own = OwnProcedures[window];
  if (message == WM_DPICHANGED) {
    UINT was = WindowDpis[window], now = HIWORD(wParam);
    if (now > 0 && was > 0 && now != was) {
      WindowDpis[window] = now;
      EnumChildWindows(window, Rescale, static_cast<LPARAM>(was) << 16 | now);
      EnumChildWindows(window, SetPaneFont, reinterpret_cast<LPARAM>(FontAt(native::ZoomStep(window), now)));
      EnumChildWindows(window, SetProgramFont, reinterpret_cast<LPARAM>(FontAt(native::ZoomStep(window), now)));
    }
    const RECT* proposed = reinterpret_cast<const RECT*>(lParam);
    SetWindowPos(window, nullptr, proposed->left, proposed->top, proposed->right - proposed->left,
                 proposed->bottom - proposed->top, SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
    OwnProcedures.erase(window);
    WindowDpis.erase(window);
  }
  return CallWindowProcA(own, window, message, wParam, lParam);
}

}  // namespace

UINT GlossetsGetDpiForWindow(HWND window) {
  using DpiForWindow = UINT(WINAPI*)(HWND);
  static const auto forWindow = reinterpret_cast<DpiForWindow>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (forWindow && window) {
    if (UINT dpi = forWindow(window)) return dpi;
  }
  HDC screen = GetDC(window);
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(window, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

HWND GlossetsCreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                             int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  if (!IsEditClass(className)) {
    if (!(style & WS_CHILD) && width == CW_USEDEFAULT) {
      // The design's client area, on the screen's scale (the system's dots per inch until the window exists).
      int dpi = static_cast<int>(GlossetsGetDpiForWindow(nullptr));
      RECT frame = {0, 0, MulDiv(DefaultClientWidth, dpi, 96), MulDiv(DefaultClientHeight, dpi, 96)};
      AdjustWindowRectEx(&frame, style, TRUE, exStyle);
      width = frame.right - frame.left;
      height = frame.bottom - frame.top;
    }
    HWND window = CreateWindowExA(exStyle, className, windowName, style, x, y, width, height, parent, menu,
                                  instance, param);
    if (window && !(style & WS_CHILD)) {
      WindowDpis[window] = GlossetsGetDpiForWindow(window);
      OwnProcedures[window] = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FollowDpi)));
    } else if (window) {
      HWND top = GetAncestor(window, GA_ROOT);
      SetProgramFont(window, reinterpret_cast<LPARAM>(FontAt(native::ZoomStep(top), GlossetsGetDpiForWindow(top))));
    }
    return window;
  }
  PaneText text(windowName ? windowName : "");
  HWND pane = CreateWindowExW(exStyle, L"EDIT", L"", style, x, y, width, height, parent, menu, instance, param);
  if (!pane) return nullptr;
  ForgetGonePanes();
  // The limit of typed text, 30,000 units by default, would stop the reader below what the program shows.
  SendMessageW(pane, EM_SETLIMITTEXT, 0, 0);
  HWND top = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
  SendMessageW(pane, WM_SETFONT, reinterpret_cast<WPARAM>(FontAt(native::ZoomStep(top), GlossetsGetDpiForWindow(top))),
               FALSE);
  SetWindowTextW(pane, ControlText(text.Shown()).c_str());
  Panes[pane] = std::move(text);
  return pane;
}

BOOL GlossetsSetWindowTextA(HWND window, LPCSTR text) {
  if (!IsEditWindow(window)) return SetWindowTextA(window, text);
  PaneText bytes(text ? text : "");
  if (!SetWindowTextW(window, ControlText(bytes.Shown()).c_str())) return FALSE;
  ForgetGonePanes();
  Panes[window] = std::move(bytes);
  return TRUE;
}

BOOL GlossetsSetWindowTextW(HWND window, LPCWSTR text) {
  Panes.erase(window);  // the control's own text and units from now on
  return SetWindowTextW(window, text);
}

LRESULT GlossetsSendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto pane = Panes.find(window);
  if (message == EM_GETSEL && pane != Panes.end() && IsWindow(window))
    return PaneSelection(window, pane->second, wParam, lParam);
  return SendMessageA(window, message, wParam, lParam);
}

namespace native {

int ZoomStep(HWND window) {
  auto found = ZoomSteps.find(window);
  return found == ZoomSteps.end() ? 0 : found->second;
}

// Sets the zoom step of a top-level window's panes: one step more or less, or 0 again.
void ZoomPanes(HWND window, int change) {
  int now = change == 0 ? 0 : std::clamp(ZoomStep(window) + change, SmallestZoomStep, LargestZoomStep);
  ZoomSteps[window] = now;
  EnumChildWindows(window, SetPaneFont, reinterpret_cast<LPARAM>(FontAt(now, GlossetsGetDpiForWindow(window))));
  EnumChildWindows(window, SetProgramFont, reinterpret_cast<LPARAM>(FontAt(now, GlossetsGetDpiForWindow(window))));
}

}  // namespace native
