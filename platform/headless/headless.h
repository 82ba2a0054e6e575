// SPDX-License-Identifier: MIT
// Headless backend, test-facing side: drives windows, panes, clipboard, dialogs and faults without a display.
#ifndef GLOSSETS_PLATFORM_HEADLESS_H
#define GLOSSETS_PLATFORM_HEADLESS_H

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../win32.h"

namespace headless {

// Forgets every window, class, queued message, dialog script, log entry, fault and the clipboard.
void Reset();

// The clipboard's CF_TEXT bytes (Big5); nullopt means the clipboard holds no text.
// Another program puts bytes there: clipboard listeners hear of it.
void SetClipboard(std::optional<std::string> bytes);
std::optional<std::string> Clipboard();
// Another program copies text (UTF-8): CF_UNICODETEXT gives it as it is, CF_TEXT as Big5.
void SetClipboardText(const std::string& utf8);
// The primary selection (Big5) that another program holds; nullopt means none.
void SetSelection(std::optional<std::string> bytes);
// The reader copies a pane's selection: its text goes to the clipboard as Big5, owned by the pane.
void CopySelection(HWND pane);

struct MessageBoxEntry {
  HWND Owner;
  std::string Text;
  std::string Caption;
  UINT Style;
};
const std::vector<MessageBoxEntry>& MessageBoxLog();
void ClearMessageBoxLog();
// Text and Caption are GB 2312 bytes from MessageBoxA, UTF-8 from MessageBoxW.
// Called for every message box as it is shown (the command-line front prints them).
void OnMessageBox(std::function<void(const MessageBoxEntry&)> listener);

// Makes the n-th GlobalAlloc call from now fail (1 = the next one); 0 switches the fault off.
void FailAllocation(int n);
// Number of blocks obtained and not yet freed.
size_t LiveBlocks();
// GlobalAlloc calls since program start, failed ones included, so a test can tell which one the switch hit.
size_t Allocations();

// --- The user files' writes: faults at their steps (a write, a flush, a rename, in that order for each file).
enum class FileFault { Fail, Kill };
// Makes the n-th step from now fail (1 = the next one), or kills the process as it begins; 0 switches it off.
void FailFileStep(int n, FileFault fault = FileFault::Fail);
// Steps since program start, failed ones included.
size_t FileSteps();

// --- The Save dialog (GetSaveFileNameW): answers for the next ones, in order. Each names a file (UTF-8), or
// cancels; where the file is there and the request has OFN_OVERWRITEPROMPT, the reader answers the question
// whether to replace it with Replace. With the script run out, a dialog is cancelled.
struct SaveFileAnswer {
  std::string Path;
  bool Cancel = false;
  bool Replace = true;
};
void ScriptSaveFile(std::vector<SaveFileAnswer> answers);
struct SaveFileEntry {
  std::string Title, Filter, File;  // the request's (UTF-8; the filter's NULs as '|')
  DWORD Flags;
  bool AskedToReplace;
  bool Chosen;
};
const std::vector<SaveFileEntry>& SaveFileLog();

// Answers for the next modal dialogs, one per key or click, in order.
enum class DialogInput { Enter, Escape, OkButton };
void ScriptDialog(std::vector<DialogInput> inputs);
struct DialogEntry {
  std::string Template;  // "#2" for dialog 2
  bool Ended;            // EndDialog was called before the script ran out
  INT_PTR Result;
};
const std::vector<DialogEntry>& DialogLog();
// Forgets the dialog log and gives back its memory, so that a long session's log does not count as its heap.
void ClearDialogLog();

// Windows.
struct WindowInfo {
  std::string ClassName;
  std::string Text;  // title, or an EDIT pane's current bytes (UTF-8 for a Unicode pane)
  DWORD Style;
  int X, Y, Width, Height;
  HWND Parent;
  bool Visible;
};
bool IsWindowAlive(HWND window);
std::optional<WindowInfo> Info(HWND window);
std::vector<HWND> Children(HWND parent);  // live children, oldest first
// The menu bound to a window, as "File>Get Glossets=106" lines in order ("File>-" for a separator).
std::vector<std::string> MenuLines(HWND window);
bool MenuItemChecked(HWND window, UINT item);
// The texts the window's latest paint drew, in order. Paints run whenever the loop has emptied the queue.
std::vector<std::string> PaintedText(HWND window);

// The reader makes the window's client area this size: it gets WM_SIZE.
void ResizeWindow(HWND window, int width, int height);

// Drawing. Text is measured with a fixed metric: a character of East Asian width Wide or Fullwidth is as wide
// as the font's pixel height h (-lfHeight), a combining mark (U+0300..U+036F) takes no width, any other
// character (h + 1) / 2; a line is tmHeight = h + (h + 3) / 4 high: tmAscent h, tmDescent and
// tmInternalLeading (h + 3) / 4. A font with lfHeight 0 has h = 13, lfHeight > 0 (a cell) h = lfHeight * 4 / 5.
// The panes' font (WM_SETFONT) has no face and h = 13 at zoom step 0, times 1.2 for each step, rounded.
// A vertical scroll bar is 17 pixels wide.
constexpr int ScrollBarWidth = 17;
int FixedWidth(char32_t character, int pixelHeight);
struct DrawEntry {
  enum class Kind { Text, Fill } What;
  std::string Text;  // UTF-8 (ExtTextOutW and DrawTextA)
  int X, Y;          // where the text was drawn
  std::string Face;  // the font's face, UTF-8
  int PixelHeight;   // the font's characters' height
  int Weight;
  bool Underline;
  COLORREF TextColor;
  int BkMode;  // OPAQUE or TRANSPARENT
  COLORREF BkColor;
  UINT Options;  // ETO_OPAQUE, ETO_CLIPPED
  bool HasRect;  // ExtTextOutW's rectangle (taken only with those options), or FillRect's
  RECT Rect;
  COLORREF FillColor;  // FillRect's brush
};
// What the window's latest paint drew, in order; the paint's rcPaint; the rectangle waiting to be painted
// (empty when none).
std::vector<DrawEntry> PaintLog(HWND window);
RECT PaintRect(HWND window);
RECT InvalidRect(HWND window);
// GetSysColor's answer from now on (the default: white window, black text, highlight RGB(0, 120, 215) with
// white text, grey text RGB(109, 109, 109)), so that a test can give a dark theme.
void SetSysColor(int index, COLORREF color);
// Fonts and brushes the program made and has not deleted.
size_t LiveObjects();

// The mouse, at client coordinates of `window` (the window under the pointer), with Shift and Ctrl held as
// given. A click is a press and a release; a double click is a click, then WM_LBUTTONDBLCLK (WM_LBUTTONDOWN
// for a class without CS_DBLCLKS) and a release; a right click ends in WM_CONTEXTMENU unless the procedure
// keeps WM_RBUTTONUP from DefWindowProcA. A drag presses at one point, moves in four steps and releases at
// the other. Move and Drag send WM_SETCURSOR before each WM_MOUSEMOVE. The window holding the capture gets
// the messages instead, in its own coordinates.
void Click(HWND window, int x, int y, bool shift = false, bool ctrl = false);
void DoubleClick(HWND window, int x, int y, bool shift = false, bool ctrl = false);
void RightClick(HWND window, int x, int y, bool shift = false, bool ctrl = false);
void Drag(HWND window, int fromX, int fromY, int toX, int toY, bool shift = false, bool ctrl = false);
void Move(HWND window, int x, int y, bool shift = false, bool ctrl = false);
// The pointer leaves the program's windows.
void Leave();
// One notch is WHEEL_DELTA (120); positive turns away from the reader (up).
void Wheel(HWND window, int x, int y, int delta, bool shift = false, bool ctrl = false);
// A key pressed and released with Shift and Ctrl as given: a key of the window keys' table (keys.h) does what
// the menu would (posts its command to the focused window's top-level window, or zooms); any other key gives
// the focused window WM_KEYDOWN, WM_CHAR for a key that types (letters, digits, space, Enter, Tab,
// Backspace, Escape; Ctrl with a letter its control code) and WM_KEYUP. Shift+F10 asks for the context menu.
// GetKeyState answers Shift and Ctrl as given while the messages are sent.
void PressKey(int key, bool shift = false, bool ctrl = false);
// The window with the keyboard's focus (GetFocus), and the pointer's shape as SetCursor left it.
HWND Focus();
// Another program's window comes to the front (false) or the program's own again (true, the start): while it is
// in front GetActiveWindow gives null.
void SetActive(bool active);
HCURSOR Cursor();
// The window's scroll bar does what the reader asked (SB_LINEDOWN, SB_PAGEUP, SB_TOP, SB_THUMBTRACK to
// `thumb`, ...): it sends WM_VSCROLL with the code, then SB_ENDSCROLL as a released button does (not after
// SB_THUMBTRACK).
void ScrollBar(HWND window, int code, int thumb = 0);
bool ScrollBarShown(HWND window);
// The top-level window's zoom step (keys.h).
int ZoomStep(HWND window);

// Popup menus: the items of the latest one shown, as "Copy=1" lines ("-" for a separator, " (grey)" and
// " (checked)" after an item so marked), and the answers of the next ones: the id chosen, 0 for none (the
// default once the script is used up).
std::vector<std::string> LastPopupMenu();
void ScriptPopupMenu(std::vector<UINT_PTR> answers);
// Whether a menu bar's item is enabled (EnableMenuItem).
bool MenuItemEnabled(HWND window, UINT item);
// The clipboard's text as Unicode in UTF-8 (what SetClipboardData put there or another program copied);
// nullopt when it holds no text.
std::optional<std::string> ClipboardUnicode();

// EDIT panes.
std::string PaneBytes(HWND pane);  // empty for a Unicode pane
// The pane's text in UTF-8, line ends as it holds them, whether it holds bytes or Unicode text.
std::string PaneUtf8(HWND pane);
// What a pane holding these EUC-CN bytes shows, in UTF-8, each line break one LF.
std::string ShownUtf8(std::string_view bytes);
// The byte where each place that a pane holding these bytes shows begins, in order, then the bytes' count.
std::vector<size_t> ShownPlaces(std::string_view bytes);
// The reader selects bytes; a selection that is not empty becomes the primary selection, held by the program.
void SelectBytes(HWND pane, int start, int end);
// The reader types: `removed` shown places from `place` on give way to `typed` (UTF-8).
void TypeInto(HWND pane, size_t place, size_t removed, const std::string& typed);

// The message loop.
void PostCommand(HWND window, int command);
// Runs the loop until the queue is empty; gives the quit code once the quit message is met, else -1.
int RunUntilIdle();
// Called by GetMessageA whenever the queue is empty; when it leaves the queue empty, the loop ends as
// though the quit message with code 0 had come, and EndedIdle() turns true.
void OnIdle(std::function<void()> handler);
bool EndedIdle();

}  // namespace headless

#endif
