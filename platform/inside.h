// SPDX-License-Identifier: MIT
// Inside of the layer: window records shared by both backends, and the calls each backend implements.
#ifndef GLOSSETS_PLATFORM_INSIDE_H
#define GLOSSETS_PLATFORM_INSIDE_H

#include <optional>
#include <string>
#include <vector>

#include "panetext.h"
#include "win32.h"

namespace layer {

struct WindowRecord {
  HWND Handle = nullptr;
  std::string ClassName;  // as registered, compared without regard to case
  bool IsEdit = false;
  WNDPROC Proc = nullptr;
  std::string Title;  // the window text of a window that is not an EDIT pane
  PaneText Pane;      // the text of an EDIT pane
  size_t SelStart = 0, SelEnd = 0;  // an EDIT pane's selection, in bytes
  DWORD Style = 0;
  int X = 0, Y = 0, Width = 0, Height = 0;
  HWND Parent = nullptr;
  HINSTANCE Instance = nullptr;
  const MENURES* Menu = nullptr;
  bool Visible = false;
  std::vector<UINT> CheckedItems;  // menu items shown with a check mark
  bool ClipboardListener = false;  // gets WM_CLIPBOARDUPDATE
  bool Invalid = false;            // to be painted when the queue is next empty
  COLORREF TextColor = 0;
  std::vector<std::string> Drawn;  // the texts drawn since the latest BeginPaint
  void* BackendData = nullptr;  // the backend's widget, if any
};

WindowRecord* Find(HWND window);
// Live windows in creation order.
std::vector<WindowRecord*> AllWindows();
const MENURES* FindMenu(HINSTANCE instance, LPCSTR name);
const DLGRES* FindDialog(HINSTANCE instance, LPCSTR name);
// A running modal dialog: its handle, and whether EndDialog has ended it and with what result.
struct DialogRecord {
  HWND Handle = nullptr;
  bool Ended = false;
  INT_PTR Result = 0;
  void* BackendData = nullptr;  // the backend's event loop, if any
};
// The id of the template's default push button; IDOK when it has none.
int DefaultButtonId(const DLGRES& dialog);
void ResetDialogs();  // forgets the dialogs still open
bool QueueEmpty();
// Whether `message` for `window` waits in the queue.
bool Queued(HWND window, UINT message);
// Backends call this whenever the clipboard's contents changed: `owner` is the program's window that changed
// them, or null for another program. Each listening window gets one WM_CLIPBOARDUPDATE, unless one waits.
void ClipboardChanged(HWND owner);
// GlobalAlloc without the fault switch, for the layer's own blocks (the clipboard's copy of its text).
HGLOBAL AllocateUnfailing(size_t bytes);
// The fault switch (the n-th allocation from now fails; 0 = off) and the count of blocks not yet freed.
void FailAllocationAfter(int n);
size_t LiveBlockCount();
// GlobalAlloc calls since program start, failed ones included.
size_t AllocationCount();
void ResetWindows();   // forgets windows, classes and queued messages
void ResetMemory();    // frees every block and switches the fault off
void ResetClipboard();

// Implemented by each backend.
void BackendCreated(WindowRecord& window);
void BackendShown(WindowRecord& window);
// The window's text (SetWindowTextA or W) or its place (MoveWindow) changed.
void BackendTextChanged(WindowRecord& window);
void BackendMoved(WindowRecord& window);
void BackendDestroying(WindowRecord& window);
// The reader's selection of an EDIT pane, in bytes of its current text; the backend may keep it itself.
void BackendGetSelection(WindowRecord& pane, size_t* start, size_t* end);
void BackendSetSelection(WindowRecord& pane, size_t start, size_t end);
int BackendMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// Runs a modal dialog built from the template until EndDialog has ended its record; gives its result.
INT_PTR BackendDialog(HINSTANCE instance, const DLGRES& dialog, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param,
                      DialogRecord& record);
// EndDialog has just ended the record of a running dialog.
void BackendEndDialog(DialogRecord& record);
// CF_TEXT bytes (Big5) on the clipboard, or nullopt when it holds no text.
std::optional<std::string> BackendClipboardText();
// The clipboard's text as copied (UTF-16), or nullopt when it holds no text.
std::optional<std::u16string> BackendClipboardUnicode();
void BackendEmptyClipboard();
// The primary selection's text as Big5, or nullopt when the platform has none, it holds no text, or the program
// holds it itself (text selected in its own panes).
std::optional<std::string> BackendSelectionText();
void BackendMenuChecked(WindowRecord& window, UINT item, bool checked);
// The window's client area is to be painted again.
void BackendInvalidate(WindowRecord& window);
void BackendClientSize(WindowRecord& window, int* width, int* height);
// Draws text during the window's paint; a backend that shows nothing may leave it undone.
void BackendDrawText(WindowRecord& window, const std::string& text, const RECT& rect, UINT format);
// Called while the queue is empty; gives false when no message will ever come.
bool BackendWaitForMessage();

// --- The Save dialog: the backend asks the reader for a file for the request; false when the reader cancelled,
// else the chosen path (UTF-16, whole, its extension as typed) and the filter pair chosen (1 for the first).
bool BackendSaveFileName(const OPENFILENAMEW& request, std::u16string* chosen, DWORD* filterIndex);

}  // namespace layer

#endif
