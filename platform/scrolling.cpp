// SPDX-License-Identifier: MIT
// Scroll bars: a window's own vertical bar, its range, page and position, and the messages its input sends.
#include <algorithm>

#include "inside.h"

namespace {

// The highest position: the last page ends at the range's end.
int Highest(const layer::ScrollRecord& bar) {
  long long top = static_cast<long long>(bar.Max) - static_cast<long long>(std::max<UINT>(bar.Page, 1)) + 1;
  return static_cast<int>(std::max<long long>(bar.Min, top));
}

// Whether the range holds more than a page: a bar that is not needed has nothing to scroll.
bool Needed(const layer::ScrollRecord& bar) {
  return static_cast<long long>(bar.Max) - bar.Min + 1 > static_cast<long long>(bar.Page);
}

layer::WindowRecord* BarOwner(HWND window, int bar) {
  layer::WindowRecord* w = layer::Find(window);
  return w && bar == SB_VERT && w->Style & WS_VSCROLL ? w : nullptr;
}

}  // namespace

namespace layer {

void ScrollBarInput(HWND window, int code, int thumb) {
  WindowRecord* w = BarOwner(window, SB_VERT);
  if (!w) return;
  // The thumb's codes carry its place (the high word only to 65,535; nTrackPos in full); the bar does not
  // move itself: the procedure sets the position it takes.
  if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) w->Scroll.TrackPos = std::clamp(thumb, w->Scroll.Min, Highest(w->Scroll));
  int place = code == SB_THUMBTRACK || code == SB_THUMBPOSITION ? std::clamp(w->Scroll.TrackPos, 0, 0xFFFF) : 0;
  SendMessageA(window, WM_VSCROLL, static_cast<DWORD>(MAKELONG(code, place)), 0);
}

}  // namespace layer

int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL) {
  layer::WindowRecord* w = BarOwner(window, bar);
  if (!w || !info) return 0;
  layer::ScrollRecord& s = w->Scroll;
  if (info->fMask & SIF_RANGE) {
    s.Min = info->nMin;
    s.Max = std::max(info->nMin, info->nMax);
  }
  if (info->fMask & SIF_PAGE) s.Page = info->nPage;
  // The page is at most the range; the position stays where a whole page fits.
  s.Page = static_cast<UINT>(std::min<long long>(s.Page, static_cast<long long>(s.Max) - s.Min + 1));
  if (info->fMask & SIF_POS) s.Pos = info->nPos;
  s.Pos = std::clamp(s.Pos, s.Min, Highest(s));
  s.TrackPos = std::clamp(s.TrackPos, s.Min, Highest(s));
  if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
    // A bar with nothing to scroll hides (the client area widens) unless it is asked to stay, greyed.
    bool shown = Needed(s) || (info->fMask & SIF_DISABLENOSCROLL);
    if (shown != s.Shown) {
      s.Shown = shown;
      layer::BackendScrollChanged(*w);
      RECT client{};
      GetClientRect(window, &client);
      SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELONG(client.right, client.bottom));
      if (!layer::Find(window)) return 0;
      return w->Scroll.Pos;
    }
  }
  layer::BackendScrollChanged(*w);
  return s.Pos;
}

BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info) {
  layer::WindowRecord* w = BarOwner(window, bar);
  if (!w || !info || !(info->fMask & SIF_ALL)) return FALSE;
  const layer::ScrollRecord& s = w->Scroll;
  if (info->fMask & SIF_RANGE) {
    info->nMin = s.Min;
    info->nMax = s.Max;
  }
  if (info->fMask & SIF_PAGE) info->nPage = s.Page;
  if (info->fMask & SIF_POS) info->nPos = s.Pos;
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s.TrackPos;
  return TRUE;
}
