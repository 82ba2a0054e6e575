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

struct ClassRecord {
  WNDCLASSA Class;
  std::string Name;
  std::string MenuName;
};

std::vector<ClassRecord> Classes;
std::map<uintptr_t, std::unique_ptr<layer::WindowRecord>> Windows;  // keyed by handle, in creation order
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
    return MAKELONG(std::min<size_t>(start, 0xFFFF), std::min<size_t>(end, 0xFFFF));
  }
  if (message == EM_SETSEL) {
    // A start of -1 removes the selection; an end of -1 selects to the end of the text.
    size_t size = pane->Pane.Size();
    long start = static_cast<long>(static_cast<int>(wParam));
    long end = static_cast<long>(static_cast<int>(lParam));
    if (start < 0) {
      start = end = static_cast<long>(std::min(pane->SelEnd, size));
    } else if (end < 0) {
      end = static_cast<long>(size);
    }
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
}

}  // namespace layer

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
  if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) return 0;
  if (FindClass(windowClass->lpszClassName) || SameName("EDIT", windowClass->lpszClassName)) return 0;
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
  for (layer::WindowRecord* w = layer::Find(window); w && w->Parent; w = layer::Find(w->Parent))
    if (w->Parent == parent) return TRUE;
  return FALSE;
}

HWND GetWindow(HWND window, UINT command) {
  if (command != GW_CHILD || !layer::Find(window)) return nullptr;
  for (layer::WindowRecord* w : layer::AllWindows())
    if (w->Parent == window) return w->Handle;
  return nullptr;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  layer::WindowRecord* w = layer::Find(window);
  if (!w || !rect) return FALSE;
  int width = 0, height = 0;
  layer::BackendClientSize(*w, &width, &height);
  *rect = RECT{0, 0, width, height};
  return TRUE;
}

BOOL InvalidateRect(HWND window, const RECT*, BOOL) {
  layer::WindowRecord* w = layer::Find(window);
  if (!w) return FALSE;
  w->Invalid = true;
  layer::BackendInvalidate(*w);
  return TRUE;
}

// A menu handle is its window's handle with the lowest bit set: window handles are multiples of four.
HMENU GetMenu(HWND window) {
  layer::WindowRecord* w = layer::Find(window);
  return w && w->Menu ? reinterpret_cast<HMENU>(reinterpret_cast<uintptr_t>(window) | 1) : nullptr;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  layer::WindowRecord* w = layer::Find(reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(menu) & ~uintptr_t{1}));
  if (!w || !w->Menu || GetMenu(w->Handle) != menu) return static_cast<DWORD>(-1);
  bool found = false;
  for (int i = 0; i < w->Menu->ItemCount; i++)
    if (!(w->Menu->Items[i].Flags & (MF_POPUP | MF_SEPARATOR)) && w->Menu->Items[i].Id == item) found = true;
  if (!found) return static_cast<DWORD>(-1);
  auto& checked = w->CheckedItems;
  auto at = std::find(checked.begin(), checked.end(), item);
  DWORD before = at == checked.end() ? MF_UNCHECKED : MF_CHECKED;
  if (check & MF_CHECKED && at == checked.end()) checked.push_back(item);
  if (!(check & MF_CHECKED) && at != checked.end()) checked.erase(at);
  layer::BackendMenuChecked(*w, item, (check & MF_CHECKED) != 0);
  return before;
}

UINT GetDpiForWindow(HWND) { return 96; }

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL) {
  layer::WindowRecord* w = layer::Find(window);
  if (!w) return FALSE;
  w->X = x;
  w->Y = y;
  w->Width = width;
  w->Height = height;
  layer::BackendMoved(*w);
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
  if (w->IsEdit && w->Pane.Wide()) return static_cast<int>(w->Pane.Size());
  return static_cast<int>((w->IsEdit ? w->Pane.WindowText() : PaneText(w->Title).WindowText()).size());
}

LONG_PTR GetWindowLongPtrA(HWND window, int index) {
  layer::WindowRecord* w = layer::Find(window);
  if (!w || index != GWLP_HINSTANCE) return 0;
  return reinterpret_cast<LONG_PTR>(w->Instance);
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM) {
  if (message == WM_CLOSE) DestroyWindow(window);
  return 0;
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
  Queue.push_back(MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0, 0, {0, 0}});
}

BOOL GetMessageA(MSG* message, HWND, UINT, UINT) {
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
  return SendMessageA(message->hwnd, message->message, message->wParam, message->lParam);
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  layer::WindowRecord* w = layer::Find(window);
  if (!w || !paint) return nullptr;
  // Painting validates the window; the device context starts with black text.
  w->Invalid = false;
  w->Drawn.clear();
  w->TextColor = RGB(0, 0, 0);
  RECT client{};
  GetClientRect(window, &client);
  *paint = PAINTSTRUCT{reinterpret_cast<HDC>(window), TRUE, client};
  return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT*) { return TRUE; }

// A device context is the handle of the window being painted.
COLORREF SetTextColor(HDC dc, COLORREF color) {
  layer::WindowRecord* w = layer::Find(reinterpret_cast<HWND>(dc));
  if (!w) return 0;
  COLORREF before = w->TextColor;
  w->TextColor = color;
  return before;
}

int DrawTextA(HDC dc, LPCSTR text, int count, RECT* rect, UINT format) {
  layer::WindowRecord* w = layer::Find(reinterpret_cast<HWND>(dc));
  if (!w || !text || !rect) return 0;
  std::string drawn = count < 0 ? std::string(text) : std::string(text, strnlen(text, static_cast<size_t>(count)));
  w->Drawn.push_back(drawn);
  layer::BackendDrawText(*w, drawn, *rect, format);
  return 1;
}
