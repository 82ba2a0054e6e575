// SPDX-License-Identifier: MIT
// Inside of the layer: window records shared by both backends, and the calls each backend implements.
#ifndef GLOSSETS_PLATFORM_INSIDE_H
#define GLOSSETS_PLATFORM_INSIDE_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "panetext.h"
#include "win32.h"

namespace layer {

// A window's own vertical scroll bar (WS_VSCROLL): its range, page and position as SetScrollInfo left them.
struct ScrollRecord {
  int Min = 0, Max = 100;
  UINT Page = 0;
  int Pos = 0, TrackPos = 0;
  bool Shown = true;  // a bar that is not needed hides unless SIF_DISABLENOSCROLL kept it
};

struct WindowRecord {
  HWND Handle = nullptr;
  std::string ClassName;  // as registered, compared without regard to case
  bool IsEdit = false;
  WNDPROC Proc = nullptr;
  UINT ClassStyle = 0;          // CS_DBLCLKS and the like
  HCURSOR ClassCursor = nullptr;  // set by DefWindowProcA's WM_SETCURSOR
  HBRUSH ClassBrush = nullptr;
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
  std::vector<UINT> GrayedItems;   // menu items greyed by EnableMenuItem
  bool ClipboardListener = false;  // gets WM_CLIPBOARDUPDATE
  bool Invalid = false;            // to be painted when the queue is next empty
  RECT InvalidRect{};              // the union of the rectangles invalidated since the latest paint
  RECT PaintRect{};                // the latest paint's rcPaint
  std::vector<std::string> Drawn;  // the texts DrawTextA drew since the latest BeginPaint
  ScrollRecord Scroll;
  bool TrackingLeave = false;  // TrackMouseEvent(TME_LEAVE) asked for one WM_MOUSELEAVE
  int ZoomStep = 0;            // a top-level window's zoom of its panes' text (keys.h)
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

// Drawing: a device context from BeginPaint or GetDC, and what it has selected.
struct DcRecord {
  HDC Handle = nullptr;
  HWND Window = nullptr;
  bool Painting = false;  // from BeginPaint: it draws; from GetDC it only measures
  HFONT Font = nullptr;
  HBRUSH Brush = nullptr;
  COLORREF TextColor = 0;
  COLORREF BkColor = 0xFFFFFF;
  int BkMode = OPAQUE;
};
DcRecord* FindDc(HDC dc);
// A brush's colour (a solid brush, the white stock brush, a system colour's (COLOR_WINDOW + 1)); false for none.
bool BrushColor(HBRUSH brush, COLORREF* color);
// A font's description; the default font's for a handle that is no font.
const LOGFONTW& FontOf(HFONT font);
// The font of the description, made once and kept until the layer is reset (DeleteObject leaves it).
HFONT SharedFont(const LOGFONTW& font);
// The pixel height of a font's characters: -lfHeight, or the cell's height less its leading for lfHeight > 0.
int PixelHeight(const LOGFONTW& font);
std::string FaceOf(const LOGFONTW& font);  // UTF-8
void ResetDrawing();  // forgets every font, brush and device context
size_t LiveObjectCount();  // fonts and brushes made by the program and not yet deleted

// Input, reported by the backend as the reader gives it. `under` is the program's window under the pointer
// (null: none of them), x and y in its client coordinates; the layer sends WM_SETCURSOR and the mouse's
// message to it or to the window holding the capture.
void SetModifiers(bool shift, bool ctrl);
void MouseMoved(HWND under, int x, int y, WPARAM buttons);
// WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK (a second press in quick succession: WM_LBUTTONDOWN for a
// class without CS_DBLCLKS), WM_RBUTTONDOWN or WM_RBUTTONUP.
void MouseButton(HWND under, UINT message, int x, int y, WPARAM buttons);
void MouseWheel(HWND under, int x, int y, int delta, WPARAM buttons);
// The pointer left the program's windows, or this one.
void MouseLeft(HWND window);
// A key went down (`text`: what it types, as WM_CHAR units) or up, for the focused window.
void KeyDown(int key, std::u16string_view text);
void KeyUp(int key);
// Another window than the layer knows took the focus (the reader clicked an EDIT pane): the messages follow.
void FocusMoved(HWND window);
HWND HoverWindow();  // the window under the pointer
HCURSOR CurrentCursor();  // as SetCursor left it
void InputWindowGone(HWND window);  // a window is being destroyed: it loses the focus, capture and pointer
void ResetInput();
// The scroll bar's own input: the code as WM_VSCROLL gives it (and the thumb's place for the thumb's codes).
void ScrollBarInput(HWND window, int code, int thumb);
// The window's bar, shown or not, in the client area's width as GetClientRect gives it.
bool ScrollBarShown(const WindowRecord& window);

// Zoom: the panes' font at a top-level window's zoom step goes to its windows of program classes as WM_SETFONT.
void ZoomChanged(HWND top);
// The top-level window that a window belongs to.
HWND TopOf(HWND window);

// Popup menus.
struct PopupItem {
  UINT Flags = 0;
  UINT_PTR Id = 0;
  std::u16string Text;
};
struct PopupRecord {
  std::vector<PopupItem> Items;
};
PopupRecord* FindPopup(HMENU menu);
void ResetPopups();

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
// The texts are the program's GB 2312 bytes, or UTF-8 with utf8 (MessageBoxW).
int BackendMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type, bool utf8);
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
void BackendDrawText(WindowRecord& window, const DcRecord& dc, const std::string& text, const RECT& rect, UINT format);
// A paint begins: the backend may narrow rcPaint to what it is asked to paint. It ends with BackendEndPaint.
void BackendBeginPaint(WindowRecord& window, RECT* paint);
void BackendEndPaint(WindowRecord& window);
// ExtTextOutW and FillRect of a painting context.
void BackendTextOut(WindowRecord& window, const DcRecord& dc, int x, int y, UINT options, const RECT* rect,
                    std::u16string_view text);
void BackendFillRect(WindowRecord& window, const DcRecord& dc, const RECT& rect, COLORREF color);
// The font's measures: the size of a text, and its metrics (the sizes; the rest comes from the description).
SIZE BackendTextExtent(const LOGFONTW& font, std::u16string_view text);
void BackendTextMetrics(const LOGFONTW& font, TEXTMETRICW* metrics);
// The system's colour of GetSysColor.
COLORREF BackendSysColor(int index);
// The panes' font at a top-level window's zoom step.
LOGFONTW BackendPaneFont(WindowRecord& top);
// The width of a vertical scroll bar; the bar's range, page or position changed, or it was shown or hidden.
int BackendScrollBarWidth();
void BackendScrollChanged(WindowRecord& window);
// The keyboard's focus went to the window (null: none of the program's); the backend moves its own.
void BackendSetFocus(HWND window);
// The program's top-level window that is active, or null while another program's is.
HWND BackendActiveWindow();
// The pointer's shape over the window under it.
void BackendSetCursor(HWND window, HCURSOR cursor);
// The screen position of a window's client area's top left corner.
void BackendClientOrigin(WindowRecord& window, int* x, int* y);
// Runs a popup menu at screen x, y; gives the chosen item's id, 0 for none.
UINT_PTR BackendTrackPopup(const PopupRecord& menu, int x, int y, HWND owner);
void BackendMenuEnabled(WindowRecord& window, UINT item, bool enabled);
// The program puts text on the clipboard, owned by `owner`.
void BackendSetClipboardText(const std::u16string& text, HWND owner);
// Called while the queue is empty; gives false when no message will ever come.
bool BackendWaitForMessage();

// --- The Save dialog: the backend asks the reader for a file for the request; false when the reader cancelled,
// else the chosen path (UTF-16, whole, its extension as typed) and the filter pair chosen (1 for the first).
bool BackendSaveFileName(const OPENFILENAMEW& request, std::u16string* chosen, DWORD* filterIndex);

}  // namespace layer

#endif
