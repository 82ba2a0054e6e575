// SPDX-License-Identifier: MIT
// Input: the keyboard's focus, the mouse's capture, the pointer's window and shape, and the messages that the
// backend's reports of the reader's keys and mouse become.
#include <algorithm>

#include "inside.h"
#include "keys.h"

namespace {

HWND Focus = nullptr;
HWND Capture = nullptr;
HWND Hover = nullptr;  // the window under the pointer
HCURSOR Cursor = nullptr;
bool ShiftDown = false, ControlDown = false;
int KeyHeld = 0;  // the key whose messages are being sent

LPARAM ClientPoint(int x, int y) { return MAKELONG(x, y); }

WPARAM WithModifiers(WPARAM buttons) {
  return (buttons & ~static_cast<WPARAM>(MK_SHIFT | MK_CONTROL)) | (ShiftDown ? MK_SHIFT : 0) |
         (ControlDown ? MK_CONTROL : 0);
}

// The pointer is over `under` now: a window that asked to hear of its leaving hears of it once.
void PointerOver(HWND under) {
  if (under == Hover) return;
  HWND left = Hover;
  Hover = under;
  layer::WindowRecord* w = layer::Find(left);
  if (w && w->TrackingLeave) {
    w->TrackingLeave = false;
    PostMessageA(left, WM_MOUSELEAVE, 0, 0);
  }
}

// The window that gets a mouse message at (x, y) of `under`, and the point in its client coordinates.
HWND Target(HWND under, int* x, int* y) {
  if (!Capture || Capture == under) return under;
  POINT at{*x, *y};
  if (under) ClientToScreen(under, &at);
  ScreenToClient(Capture, &at);
  *x = at.x;
  *y = at.y;
  return Capture;
}

void AskCursor(HWND under, UINT mouseMessage) {
  // While a window holds the capture, the pointer keeps the shape it set.
  if (!under || Capture) return;
  SendMessageA(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under), MAKELONG(HTCLIENT, mouseMessage));
}

// The character a key types with Ctrl held: the letters' control codes, as the system's translation gives.
bool ControlCharacter(int key, char16_t* unit) {
  if (key >= 'A' && key <= 'Z') {
    *unit = static_cast<char16_t>(key - 'A' + 1);
    return true;
  }
  return false;
}

}  // namespace

namespace layer {

void SetModifiers(bool shift, bool ctrl) {
  ShiftDown = shift;
  ControlDown = ctrl;
}

HWND HoverWindow() { return Hover; }

void MouseMoved(HWND under, int x, int y, WPARAM buttons) {
  PointerOver(under);
  AskCursor(under, WM_MOUSEMOVE);
  HWND target = Target(under, &x, &y);
  if (target) SendMessageA(target, WM_MOUSEMOVE, WithModifiers(buttons), ClientPoint(x, y));
}

void MouseButton(HWND under, UINT message, int x, int y, WPARAM buttons) {
  PointerOver(under);
  AskCursor(under, message);
  HWND target = Target(under, &x, &y);
  WindowRecord* w = Find(target);
  if (!w) return;
  if (message == WM_LBUTTONDBLCLK && !(w->ClassStyle & CS_DBLCLKS)) message = WM_LBUTTONDOWN;
  SendMessageA(target, message, WithModifiers(buttons), ClientPoint(x, y));
}

void MouseWheel(HWND under, int x, int y, int delta, WPARAM buttons) {
  // The wheel goes to the window under the pointer, the point in the screen's coordinates.
  HWND target = Capture ? Capture : under;
  if (!Find(target)) return;
  POINT at{x, y};
  if (under) ClientToScreen(under, &at);
  WPARAM wParam = static_cast<DWORD>(MAKELONG(WithModifiers(buttons), static_cast<SHORT>(delta)));
  SendMessageA(target, WM_MOUSEWHEEL, wParam, MAKELONG(at.x, at.y));
}

void MouseLeft(HWND window) {
  if (!window || window == Hover) PointerOver(nullptr);
}

// Shift+F10 asks for the context menu, as the menu key does; the system sends no WM_KEYDOWN for it.
void KeyDown(int key, std::u16string_view text) {
  if (!Find(Focus)) return;
  HWND focus = Focus;
  if (key == VK_F10 && ShiftDown && !ControlDown) {
    SendMessageA(focus, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(focus), MAKELONG(-1, -1));
    return;
  }
  KeyHeld = key;
  SendMessageA(focus, WM_KEYDOWN, static_cast<WPARAM>(key), 1);
  char16_t control = 0;
  if (ControlDown && ControlCharacter(key, &control)) text = std::u16string_view(&control, 1);
  for (char16_t unit : text)
    if (Find(focus)) SendMessageA(focus, WM_CHAR, unit, 1);
  KeyHeld = 0;
}

void KeyUp(int key) {
  if (!Find(Focus)) return;
  SendMessageA(Focus, WM_KEYUP, static_cast<WPARAM>(key), static_cast<LPARAM>(0xC0000001u));
}

void FocusMoved(HWND window) {
  if (window == Focus) return;
  HWND before = Focus;
  Focus = window;
  if (Find(before)) SendMessageA(before, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  if (Focus == window && Find(window)) SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(before), 0);
}

void InputWindowGone(HWND window) {
  if (Focus == window) Focus = nullptr;
  if (Capture == window) Capture = nullptr;
  if (Hover == window) Hover = nullptr;
}

void ResetInput() {
  Focus = Capture = Hover = nullptr;
  Cursor = nullptr;
  ShiftDown = ControlDown = false;
  KeyHeld = 0;
}

HCURSOR CurrentCursor() { return Cursor; }

}  // namespace layer

SHORT GetKeyState(int key) {
  bool down = (key == VK_SHIFT && ShiftDown) || (key == VK_CONTROL && ControlDown) || (key != 0 && key == KeyHeld);
  return down ? static_cast<SHORT>(0x8000) : 0;
}

HWND SetFocus(HWND window) {
  if (window && !layer::Find(window)) return nullptr;
  HWND before = Focus;
  layer::FocusMoved(window);
  layer::BackendSetFocus(Focus);
  return before;
}

HWND GetFocus(void) { return Focus; }

HWND GetActiveWindow(void) { return layer::BackendActiveWindow(); }

HWND SetCapture(HWND window) {
  if (!layer::Find(window)) return nullptr;
  HWND before = Capture;
  Capture = window;
  if (before && before != window && layer::Find(before))
    SendMessageA(before, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  return before;
}

BOOL ReleaseCapture(void) {
  HWND before = Capture;
  Capture = nullptr;
  if (before && layer::Find(before)) SendMessageA(before, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture(void) { return Capture; }

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
  if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) return FALSE;
  layer::WindowRecord* w = layer::Find(track->hwndTrack);
  if (!w) return FALSE;
  if (!(track->dwFlags & TME_LEAVE)) return TRUE;
  // A window the pointer is not over hears of its leaving at once.
  if (Hover != track->hwndTrack) {
    w->TrackingLeave = false;
    PostMessageA(track->hwndTrack, WM_MOUSELEAVE, 0, 0);
  } else {
    w->TrackingLeave = true;
  }
  return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR before = Cursor;
  Cursor = cursor;
  layer::BackendSetCursor(Capture ? Capture : Hover, cursor);
  return before;
}

BOOL ClientToScreen(HWND window, POINT* point) {
  layer::WindowRecord* w = layer::Find(window);
  if (!w || !point) return FALSE;
  int x = 0, y = 0;
  layer::BackendClientOrigin(*w, &x, &y);
  point->x += x;
  point->y += y;
  return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
  layer::WindowRecord* w = layer::Find(window);
  if (!w || !point) return FALSE;
  int x = 0, y = 0;
  layer::BackendClientOrigin(*w, &x, &y);
  point->x -= x;
  point->y -= y;
  return TRUE;
}
