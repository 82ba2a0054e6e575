// SPDX-License-Identifier: MIT
// Windows and messages: the class registry, window records, the message queue and the EDIT class.
#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <cstring>
#include <strings.h>

#include "check.h"
#include "codepages/codepage.h"
#include "inside.h"

namespace {

// Keeps window classes, window records and the message queue in memory, carries out the Windows
// calls on them and passes the effects to the backend. A class must be registered before
// CreateWindowExA can use it, except the built-in EDIT, whose procedure answers the selection
// messages. Posted messages wait in Queue until GetMessageA takes them and DispatchMessageA hands
// them to the window's procedure; SendMessageA calls that procedure at once. A procedure may
// destroy windows, so code that still needs a record afterwards looks its handle up again.
struct ClassRecord {
  WNDCLASSA Class;
  std::string Name;
  std::string MenuName;
};

std::vector<ClassRecord> Classes;
std::map<uintptr_t, std::unique_ptr<layer::WindowRecord>> Windows;  // keyed by handle, in creation order
// Rises by four and is not set back by ResetWindows, so the low bits stay free for GetMenu's mark
// and an old handle does not come to mean a newer window.
uintptr_t NextWindow = 0x100;
std::deque<MSG> Queue;

bool SameName(const std::string& a, LPCSTR b) { return b && strcasecmp(a.c_str(), b) == 0; }

const ClassRecord* FindClass(LPCSTR name) {
  for (const auto& c : Classes)
    if (SameName(c.Name, name)) return &c;
  return nullptr;
}

LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  layer::WindowRecord* pane = layer::Find(window);
  // The layer calls a pane's procedure only while the pane lives.
  GLOSSETS_CHECK(pane != nullptr);
  if (!pane) return 0;
  if (message == EM_GETSEL) {
    size_t start = 0, end = 0;
    layer::BackendGetSelection(*pane, &start, &end);
    if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
    if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
    // The packed result has 16 bits a side, so each is capped: 70000 reports as 65535 here, while
    // the pointers above get the full number. A selection from 10 to 20 gives 20 * 65536 + 10 =
    // 1310730.
    return MAKELONG(std::min<size_t>(start, 0xFFFF), std::min<size_t>(end, 0xFFFF));
  }
  if (message == EM_SETSEL) {
    // A start of -1 removes the selection; an end of -1 selects to the end of the text.
    size_t size = pane->Pane.Size();
    // Going through int makes 0xFFFFFFFF and a full-width -1 both read as -1.
    long start = static_cast<long>(static_cast<int>(wParam));
    long end = static_cast<long>(static_cast<int>(lParam));
    if (start < 0) {
      // The start is tested first, so -1 for both also drops the selection. What remains is an
      // empty range at the old SelEnd, or at the text's end if that comes sooner.
      start = end = static_cast<long>(std::min(pane->SelEnd, size));
    } else if (end < 0) {
      end = static_cast<long>(size);
    }
    // In a text of size 12, 3 and -1 give 3 to 12, 9 and 4 give 4 to 9, and 20 and 30 give an
    // empty range at 12.
    size_t s = std::min<size_t>(start, size), e = std::min<size_t>(end, size);
    if (s > e) std::swap(s, e);
    layer::BackendSetSelection(*pane, s, e);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void DestroyTree(layer::WindowRecord* window) {
  HWND handle = window->Handle;
  std::vector<HWND> children;
  for (layer::WindowRecord* child : layer::AllWindows())
    if (child->Parent == handle) children.push_back(child->Handle);
  for (HWND child : children)
    if (layer::WindowRecord* record = layer::Find(child)) DestroyTree(record);
  if (!layer::Find(handle)) return;
  if (window->Proc) window->Proc(handle, WM_DESTROY, 0, 0);
  if (layer::WindowRecord* still = layer::Find(handle)) {  // the procedure may have destroyed it itself
    layer::InputWindowGone(handle);
    layer::BackendDestroying(*still);
    Windows.erase(reinterpret_cast<uintptr_t>(handle));
  }
}

}  // namespace

namespace layer {

WindowRecord* Find(HWND window) {
  auto found = Windows.find(reinterpret_cast<uintptr_t>(window));
  return found == Windows.end() ? nullptr : found->second.get();
}

std::vector<WindowRecord*> AllWindows() {
  std::vector<WindowRecord*> all;
  for (auto& entry : Windows) all.push_back(entry.second.get());
  return all;
}

bool QueueEmpty() { return Queue.empty(); }

bool Queued(HWND window, UINT message) {
  return std::any_of(Queue.begin(), Queue.end(), [&](const MSG& m) { return m.hwnd == window && m.message == message; });
}

void ResetWindows() {
  while (!Windows.empty()) {
    auto first = Windows.begin();
    BackendDestroying(*first->second);
    Windows.erase(first);
  }
  Classes.clear();
  Queue.clear();
  ResetInput();
  ResetDrawing();
  ResetPopups();
}

HWND TopOf(HWND window) {
  WindowRecord* w = Find(window);
  while (w && w->Parent && Find(w->Parent)) w = Find(w->Parent);
  return w ? w->Handle : nullptr;
}

bool ScrollBarShown(const WindowRecord& window) { return window.Style & WS_VSCROLL && window.Scroll.Shown; }

void ZoomChanged(HWND top) {
  WindowRecord* frame = Find(top);
  if (!frame) return;
  HFONT font = SharedFont(BackendPaneFont(*frame));
  for (WindowRecord* w : AllWindows())
    if (w->Handle != top && !w->IsEdit && TopOf(w->Handle) == top)
      SendMessageA(w->Handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

}  // namespace layer

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
  if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) return 0;
  if (FindClass(windowClass->lpszClassName) || SameName("EDIT", windowClass->lpszClassName)) return 0;
  // The structure is copied but its name pointers still lead to the caller's strings, so Name and
  // MenuName keep their own copies. A numeric menu name can't be read as a string and is stored as
  // empty.
  ClassRecord record{*windowClass, windowClass->lpszClassName,
                     windowClass->lpszMenuName && !IS_INTRESOURCE(windowClass->lpszMenuName) ? windowClass->lpszMenuName : ""};
  Classes.push_back(record);
  return static_cast<ATOM>(0xC000 + Classes.size());
}

HWND CreateWindowExA(DWORD, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                     HWND parent, HMENU menu, HINSTANCE instance, LPVOID) {
  auto record = std::make_unique<layer::WindowRecord>();
  if (SameName("EDIT", className)) {
    record->IsEdit = true;
    record->ClassName = "EDIT";
    record->Proc = EditProc;
    record->Pane = PaneText(windowName ? windowName : "");
  } else {
    const ClassRecord* c = FindClass(className);
    if (!c) return nullptr;
    record->ClassName = c->Name;
    record->Proc = c->Class.lpfnWndProc;
    record->ClassStyle = c->Class.style;
    record->ClassCursor = c->Class.hCursor;
    record->ClassBrush = c->Class.hbrBackground;
    record->Title = windowName ? windowName : "";
    if (!menu && !c->MenuName.empty()) record->Menu = layer::FindMenu(instance, c->MenuName.c_str());
  }
  if (parent && !layer::Find(parent)) return nullptr;
  if (style & WS_CHILD && !parent) return nullptr;
  record->Handle = reinterpret_cast<HWND>(NextWindow);
  NextWindow += 4;
  record->Style = style;
  record->X = x;
  record->Y = y;
  record->Width = width;
  record->Height = height;
  record->Parent = parent;
  record->Instance = instance;
  record->Visible = (style & WS_VISIBLE) != 0;
  HWND handle = record->Handle;
  layer::WindowRecord& created = *record;
  Windows.emplace(reinterpret_cast<uintptr_t>(handle), std::move(record));
  layer::BackendCreated(created);
  if (created.Visible) layer::BackendShown(created);
  if (layer::WindowRecord* w = layer::Find(handle); w && w->Proc) w->Proc(handle, WM_CREATE, 0, 0);
  // A child of a program class learns its size, as the system tells it, and the panes' font at the window's
  // zoom, which it scales its own fonts by.
  if (layer::WindowRecord* w = layer::Find(handle); w && w->Parent && !w->IsEdit) {
    RECT client{};
    GetClientRect(handle, &client);
    SendMessageA(handle, WM_SIZE, SIZE_RESTORED, MAKELONG(client.right, client.bottom));
    if (layer::WindowRecord* top = layer::Find(layer::TopOf(handle)))
      SendMessageA(handle, WM_SETFONT, reinterpret_cast<WPARAM>(layer::SharedFont(layer::BackendPaneFont(*top))), TRUE);
  }
  return layer::Find(handle) ? handle : nullptr;
}

BOOL ShowWindow(HWND window, int show) {
  layer::WindowRecord* w = layer::Find(window);
  if (!w) return FALSE;
  BOOL wasVisible = w->Visible;
  w->Visible = show != SW_HIDE;
  layer::BackendShown(*w);
  return wasVisible;
}

BOOL UpdateWindow(HWND window) {
  layer::WindowRecord* w = layer::Find(window);
  if (!w) return FALSE;
  if (w->Proc) w->Proc(window, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL DestroyWindow(HWND window) {
  layer::WindowRecord* w = layer::Find(window);
  if (!w) return FALSE;
  DestroyTree(w);
  return TRUE;
}

BOOL IsChild(HWND parent, HWND window) {
  // Climbs from the window through its parents, so a grandchild counts too, while a window is not
  // its own child.
  for (layer::WindowRecord* w = layer::Find(window); w && w->Parent; w = layer::Find(w->Parent))
    if (w->Parent == parent) return TRUE;
  return FALSE;
}

HWND GetWindow(HWND window, UINT command) {
  if (command != GW_CHILD || !layer::Find(window)) return nullptr;
  // Windows is ordered by handle and handles rise, so the first match is the oldest child.
  for (layer::WindowRecord* w : layer::AllWindows())
    if (w->Parent == window) return w->Handle;
  return nullptr;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  layer::WindowRecord* w = layer::Find(window);
  if (!w || !rect) return FALSE;
  int width = 0, height = 0;
  layer::BackendClientSize(*w, &width, &height);
  // The vertical bar takes its width off the client area.
  if (layer::ScrollBarShown(*w)) width = std::max(0, width - layer::BackendScrollBarWidth());
  *rect = RECT{0, 0, width, height};
  return TRUE;
}

// The update region is kept as the rectangle around everything invalidated, within the client area.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL) {
  layer::WindowRecord* w = layer::Find(window);
  if (!w) return FALSE;
  RECT client{};
  GetClientRect(window, &client);
  RECT area = client;
  if (rect) {
    area = RECT{std::max(rect->left, client.left), std::max(rect->top, client.top), std::min(rect->right, client.right),
                std::min(rect->bottom, client.bottom)};
    if (area.left >= area.right || area.top >= area.bottom) return TRUE;  // nothing of the client area
  }
  RECT& now = w->InvalidRect;
  if (now.left >= now.right || now.top >= now.bottom)
    now = area;
  else
    now = RECT{std::min(now.left, area.left), std::min(now.top, area.top), std::max(now.right, area.right),
               std::max(now.bottom, area.bottom)};
  w->Invalid = true;
  layer::BackendInvalidate(*w);
  return TRUE;
}

// A menu handle is its window's handle with the lowest bit set: window handles are multiples of four.
HMENU GetMenu(HWND window) {
  layer::WindowRecord* w = layer::Find(window);
  return w && w->Menu ? reinterpret_cast<HMENU>(reinterpret_cast<uintptr_t>(window) | 1) : nullptr;
}

namespace {

// The window whose menu bar `menu` is, when the bar has a command item `item`; else null.
layer::WindowRecord* MenuBarWith(HMENU menu, UINT item) {
  layer::WindowRecord* w = layer::Find(reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(menu) & ~uintptr_t{1}));
  if (!w || !w->Menu || GetMenu(w->Handle) != menu) return nullptr;
  for (int i = 0; i < w->Menu->ItemCount; i++)
    if (!(w->Menu->Items[i].Flags & (MF_POPUP | MF_SEPARATOR)) && w->Menu->Items[i].Id == item) return w;
  return nullptr;
}

}  // namespace

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  layer::WindowRecord* w = MenuBarWith(menu, item);
  if (!w) return static_cast<DWORD>(-1);
  auto& checked = w->CheckedItems;
  auto at = std::find(checked.begin(), checked.end(), item);
  DWORD before = at == checked.end() ? MF_UNCHECKED : MF_CHECKED;
  if (check & MF_CHECKED && at == checked.end()) checked.push_back(item);
  if (!(check & MF_CHECKED) && at != checked.end()) checked.erase(at);
  layer::BackendMenuChecked(*w, item, (check & MF_CHECKED) != 0);
  return before;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  if (layer::PopupRecord* popup = layer::FindPopup(menu)) {
    for (layer::PopupItem& entry : popup->Items)
      if (!(entry.Flags & MF_SEPARATOR) && entry.Id == item) {
        UINT before = entry.Flags & MF_GRAYED;
        entry.Flags = (entry.Flags & ~static_cast<UINT>(MF_GRAYED)) | (enable & MF_GRAYED);
        return before;
      }
    return static_cast<UINT>(-1);
  }
  layer::WindowRecord* w = MenuBarWith(menu, item);
  if (!w) return static_cast<UINT>(-1);
  auto& grayed = w->GrayedItems;
  auto at = std::find(grayed.begin(), grayed.end(), item);
  UINT before = at == grayed.end() ? MF_ENABLED : MF_GRAYED;
  if (enable & MF_GRAYED && at == grayed.end()) grayed.push_back(item);
  if (!(enable & MF_GRAYED) && at != grayed.end()) grayed.erase(at);
  layer::BackendMenuEnabled(*w, item, !(enable & MF_GRAYED));
  return before;
}

UINT GetDpiForWindow(HWND) { return 96; }

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL) {
  layer::WindowRecord* w = layer::Find(window);
  if (!w) return FALSE;
  bool resized = w->Width != width || w->Height != height;
  w->X = x;
  w->Y = y;
  w->Width = width;
  w->Height = height;
  layer::BackendMoved(*w);
  // A child of a program class hears of its new size, as from the system.
  if (resized && w->Parent && !w->IsEdit) {
    RECT client{};
    GetClientRect(window, &client);
    SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELONG(client.right, client.bottom));
  }
  return TRUE;
}

// New text leaves an EDIT pane's caret at its start, with nothing selected.
BOOL SetWindowTextA(HWND window, LPCSTR text) {
  layer::WindowRecord* w = layer::Find(window);
  if (!w) return FALSE;
  if (w->IsEdit) {
    w->Pane = PaneText(std::string_view(text ? text : ""));
    w->SelStart = w->SelEnd = 0;
  } else {
    w->Title = text ? text : "";
  }
  layer::BackendTextChanged(*w);
  return TRUE;
}

BOOL SetWindowTextW(HWND window, LPCWSTR text) {
  layer::WindowRecord* w = layer::Find(window);
  if (!w) return FALSE;
  std::u16string_view units = text ? std::u16string_view(text) : std::u16string_view();
  if (w->IsEdit) {
    w->Pane = PaneText(units);
    w->SelStart = w->SelEnd = 0;
  } else {
    // A title keeps the bytes that the rest of the layer shows: EUC-CN.
    w->Title = Utf8ToEuc(Utf16ToUtf8(units));
  }
  layer::BackendTextChanged(*w);
  return TRUE;
}

int GetWindowTextW(HWND window, LPWSTR buffer, int bufferMax) {
  layer::WindowRecord* w = layer::Find(window);
  if (!buffer || bufferMax <= 0) return 0;
  buffer[0] = 0;
  if (!w) return 0;
  std::u16string text = w->IsEdit ? w->Pane.WindowText() : PaneText(w->Title).WindowText();
  // Cut to the buffer, always terminated, as the real call does.
  size_t length = std::min(text.size(), static_cast<size_t>(bufferMax - 1));
  std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length), buffer);
  buffer[length] = 0;
  return static_cast<int>(length);
}

int GetWindowTextLengthW(HWND window) {
  layer::WindowRecord* w = layer::Find(window);
  if (!w) return 0;
  // A Unicode pane knows its length without building the text: "a", CR LF, "b" is 3 shown places
  // plus 1 break, so 4 units.
  if (w->IsEdit && w->Pane.Wide()) return static_cast<int>(w->Pane.Size());
  return static_cast<int>((w->IsEdit ? w->Pane.WindowText() : PaneText(w->Title).WindowText()).size());
}

LONG_PTR GetWindowLongPtrA(HWND window, int index) {
  layer::WindowRecord* w = layer::Find(window);
  if (!w || index != GWLP_HINSTANCE) return 0;
  return reinterpret_cast<LONG_PTR>(w->Instance);
}

// What the system does with a message that the procedure passes on: a child's cursor, context menu and wheel
// go to its parent first; a release of the right button or the menu key asks for the context menu.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  layer::WindowRecord* w = layer::Find(window);
  if (!w) return 0;
  HWND parent = w->Parent;
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_SETCURSOR:
      if (parent && SendMessageA(parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == window) {
        SetCursor(w->ClassCursor);
        return TRUE;
      }
      return FALSE;
    case WM_RBUTTONUP: {
      POINT at{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
      ClientToScreen(window, &at);
      SendMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELONG(at.x, at.y));
      return 0;
    }
    case WM_KEYUP:
      if (wParam == VK_APPS) SendMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELONG(-1, -1));
      return 0;
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
      return parent ? SendMessageA(parent, message, wParam, lParam) : 0;
    default:
      return 0;
  }
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  layer::WindowRecord* w = layer::Find(window);
  if (!w || !w->Proc) return 0;
  return w->Proc(window, message, wParam, lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window && !layer::Find(window)) return FALSE;
  Queue.push_back(MSG{window, message, wParam, lParam, 0, {0, 0}});
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  // Queued behind earlier posts, so those are still delivered before the loop ends.
  Queue.push_back(MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0, 0, {0, 0}});
}

BOOL GetMessageA(MSG* message, HWND, UINT, UINT) {
  // Tested again after each wait, so a wait that queues nothing just leads to another. When the
  // backend gives false, the caller gets WM_QUIT with exit code 0.
  while (Queue.empty()) {
    if (!layer::BackendWaitForMessage()) {
      *message = MSG{nullptr, WM_QUIT, 0, 0, 0, {0, 0}};
      return FALSE;
    }
  }
  *message = Queue.front();
  Queue.pop_front();
  return message->message != WM_QUIT;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageA(const MSG* message) {
  if (!message->hwnd) return 0;
  // The window may have been destroyed since the message was posted; SendMessageA then finds no
  // record and gives 0.
  return SendMessageA(message->hwnd, message->message, message->wParam, message->lParam);
}
