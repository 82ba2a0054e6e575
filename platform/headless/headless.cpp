// SPDX-License-Identifier: MIT
// Headless backend: windows are records, panes keep bytes and a selection, message boxes are logged and
// answered OK, the clipboard and the primary selection are byte strings, dialogs are answered by a script,
// paints run when the queue is empty and keep what they drew, text is measured with a fixed metric, popup
// menus are answered by a script, the mouse and the keys come from the test-facing calls.
// Implements every backend call of the layer; shows nothing and needs no display.
#include "headless.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>

#include "codepages/codepage.h"
#include "../check.h"
#include "../frame.h"
#include "../inside.h"
#include "../keys.h"
#include "../userfiles.h"

namespace {

// Big5 bytes: BackendClipboardUnicode decodes them as such when ClipboardUtf8 holds nothing. No
// value means there is no text, which is not the same as an empty string.
std::optional<std::string> ClipboardBytes;
// BackendClipboardUnicode prefers this to ClipboardBytes, so code that changes only the bytes must
// reset it, or a Unicode paste would still give the earlier text.
std::optional<std::string> ClipboardUtf8;  // the text as copied (UTF-8), when another program gave it so
std::optional<std::string> SelectionBytes;  // another program's primary selection
// While this is set, BackendSelectionText gives nothing, whatever SelectionBytes holds;
// SetSelection and Reset clear it.
bool SelectionInPanes = false;               // the reader selected text in a pane since
std::vector<headless::MessageBoxEntry> BoxLog;
std::function<void(const headless::MessageBoxEntry&)> BoxListener;
// BackendDialog takes inputs from the front; what one dialog leaves over waits for the next.
std::deque<headless::DialogInput> DialogScript;
std::vector<headless::DialogEntry> Dialogs;
// One answer for each save dialog; with none left, the dialog counts as cancelled.
std::deque<headless::SaveFileAnswer> SaveScript;
std::vector<headless::SaveFileEntry> SaveLog;

// A UTF-16 text of the layer, up to its NUL, as UTF-8.
std::string Utf8Of(LPCWSTR text) {
  std::u16string units;
  // The pointer is tested before a unit is read, so a null text gives an empty string.
  for (size_t i = 0; text && text[i]; i++) units += static_cast<char16_t>(text[i]);
  return Utf16ToUtf8(units);
}
std::function<void()> IdleHandler;
// Set when BackendWaitForMessage finds the queue still empty after the idle handler has run;
// OnIdle and Reset clear it.
bool IdleEnded = false;
bool ProgramInFront = true;  // no other program's window is in front
std::map<HWND, std::vector<headless::DrawEntry>> Paints;  // each window's latest paint
std::map<int, COLORREF> SysColors;                          // GetSysColor's answers a test gave
std::vector<std::string> PopupShown;
std::deque<UINT_PTR> PopupAnswers;

// The panes' text at zoom step 0, in pixels: 10 points at 96 dots per inch, as on Windows.
constexpr int PanePixelHeight = 13;

// The characters of East Asian width Wide or Fullwidth, as ranges: what the fixed metric draws square.
constexpr char32_t WideRanges[][2] = {
    {0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

// An index without a case of its own is black.
COLORREF DefaultSysColor(int index) {
  switch (index) {
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_HIGHLIGHT: return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_GRAYTEXT: return RGB(109, 109, 109);
    default: return RGB(0, 0, 0);
  }
}

// Copies the text attributes that the device context has at this moment, so a later change to it
// does not alter what was logged. The caller adds the kind, the place and the content.
headless::DrawEntry EntryOf(const layer::DcRecord& dc) {
  const LOGFONTW& font = layer::FontOf(dc.Font);
  headless::DrawEntry entry{};
  entry.Face = layer::FaceOf(font);
  entry.PixelHeight = layer::PixelHeight(font);
  entry.Weight = font.lfWeight;
  entry.Underline = font.lfUnderline != 0;
  entry.TextColor = dc.TextColor;
  entry.BkMode = dc.BkMode;
  entry.BkColor = dc.BkColor;
  return entry;
}

// A quarter of the pixel height, rounded up: 13 gives 16 / 4 = 4, so a line of the panes' text at
// step 0 is 17 pixels high.
int Leading(int pixels) { return (pixels + 3) / 4; }

// The top-level window that the keys of the table act on: the focused window's, else the first one.
HWND KeyWindow() {
  if (HWND top = layer::TopOf(GetFocus())) return top;
  // Takes the first window without a parent, hidden or not; BackendActiveWindow asks for a visible
  // one.
  for (layer::WindowRecord* w : layer::AllWindows())
    if (!w->Parent) return w->Handle;
  return nullptr;
}

void Zoom(HWND top, KeyAction action) {
  layer::WindowRecord* w = layer::Find(top);
  if (!w) return;
  // A reset goes to step 0 from any step; the others move by one and stop at the smallest or
  // largest step.
  int now = action == KeyAction::ZoomReset ? 0
            : std::clamp(w->ZoomStep + (action == KeyAction::ZoomIn ? 1 : -1), SmallestZoomStep, LargestZoomStep);
  // At a limit, or on a reset at step 0, nothing has changed and ZoomChanged is not called.
  if (now == w->ZoomStep) return;
  w->ZoomStep = now;
  layer::ZoomChanged(top);
}

bool IsZoom(KeyAction action) {
  return action == KeyAction::ZoomIn || action == KeyAction::ZoomOut || action == KeyAction::ZoomReset;
}

// Whether the table's notation ("Ctrl+Shift+G", "Ctrl+=", "Ctrl++", "F1") names this key: "+" is the
// main keys' "=" with Shift, or the keypad's plus; "-" either minus.
bool Names(const char* notation, int key, bool shift, bool ctrl) {
  std::string keys = notation;
  bool wantCtrl = false, wantShift = false;
  for (;;) {
    // The length test leaves at least one character for the key itself. "Ctrl+Shift+G" becomes
    // "Shift+G" and then "G"; "Ctrl++" becomes "+", which has no prefix left to strip.
    if (keys.rfind("Ctrl+", 0) == 0 && keys.size() > 5) {
      wantCtrl = true;
      keys.erase(0, 5);
    } else if (keys.rfind("Shift+", 0) == 0 && keys.size() > 6) {
      wantShift = true;
      keys.erase(0, 6);
    } else {
      break;
    }
  }
  if (wantCtrl != ctrl) return false;
  // This stands before the comparison of Shift because the main keys' plus needs Shift although
  // the notation "Ctrl++" does not name it; after that comparison the main keys' plus would not
  // match.
  if (keys == "+") return (key == VK_OEM_PLUS && shift) || (key == VK_ADD && !shift);
  if (wantShift != shift) return false;
  if (keys == "=") return key == VK_OEM_PLUS;
  if (keys == "-") return key == VK_OEM_MINUS || key == VK_SUBTRACT;
  // The virtual key codes of letters and digits are their ASCII capitals and digits, so the table
  // must write letters as capitals.
  if (keys.size() == 1) return key == static_cast<unsigned char>(keys[0]);
  // "F1" gives VK_F1 + 1 - 1 and "F12" gives VK_F1 + 11. A lone "F" is the letter, which the line
  // above has already answered.
  if (keys.size() >= 2 && keys[0] == 'F') return key == VK_F1 + atoi(keys.c_str() + 1) - 1;
  return false;
}

// What a key types (WM_CHAR), on a US keyboard.
std::u16string Typed(int key, bool shift) {
  // The key code of a letter is its capital, so without Shift it is moved to the small letters:
  // 'C' - 'A' + 'a' is 'c'.
  if (key >= 'A' && key <= 'Z') return std::u16string(1, static_cast<char16_t>(shift ? key : key - 'A' + 'a'));
  // A digit with Shift goes on to the switch, has no case there and types nothing; the same holds
  // for punctuation keys.
  if (key >= '0' && key <= '9' && !shift) return std::u16string(1, static_cast<char16_t>(key));
  switch (key) {
    case VK_SPACE: return u" ";
    case VK_RETURN: return u"\r";
    case VK_TAB: return u"\t";
    case VK_BACK: return u"\b";
    case VK_ESCAPE: return u"\x1b";
    default: return u"";
  }
}

// Input from a test: Shift and Ctrl as given while it is sent, released after.
struct Held {
  // The destructor releases both keys instead of restoring an earlier state, so two of these must
  // not overlap: the end of the inner one would release the keys of the outer one too.
  Held(bool shift, bool ctrl) { layer::SetModifiers(shift, ctrl); }
  ~Held() { layer::SetModifiers(false, false); }
};

// Sends WM_PAINT to every window waiting to be painted, as the system does when the queue is empty.
void PaintInvalidWindows() {
  // One pass over the windows: one whose Invalid is set again after its turn waits for the next
  // call, so a window that invalidates itself in each paint cannot hold the loop here.
  for (layer::WindowRecord* w : layer::AllWindows()) {
    if (!layer::Find(w->Handle) || !w->Invalid) continue;
    w->Invalid = false;  // a procedure that does not call BeginPaint is not asked again
    SendMessageA(w->Handle, WM_PAINT, 0, 0);
  }
}

}  // namespace

namespace layer {

// The layer's own record is all there is of a window here, so these hooks have nothing to bring up
// to date.
void BackendCreated(WindowRecord&) {}
void BackendShown(WindowRecord&) {}
void BackendTextChanged(WindowRecord&) {}
void BackendMoved(WindowRecord&) {}
// Dropping the paint log with the window keeps a later window that got the same handle from
// showing drawings it did not make.
void BackendDestroying(WindowRecord& window) { Paints.erase(window.Handle); }

// The offsets count what the pane holds: CopySelection uses them as UTF-16 units in a wide pane
// and as bytes in another.
void BackendGetSelection(WindowRecord& pane, size_t* start, size_t* end) {
  size_t size = pane.Pane.Size();
  // Every change of a pane's text or selection here leaves the selection an ordered range inside the text.
  GLOSSETS_CHECK(pane.SelStart <= pane.SelEnd && pane.SelEnd <= size);
  *start = std::min(pane.SelStart, size);
  *end = std::min(pane.SelEnd, size);
}

void BackendSetSelection(WindowRecord& pane, size_t start, size_t end) {
  // EM_SETSEL orders the range and keeps it inside the text.
  GLOSSETS_CHECK(start <= end && end <= pane.Pane.Size());
  pane.SelStart = start;
  pane.SelEnd = end;
}

int BackendMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type, bool) {
  BoxLog.push_back(headless::MessageBoxEntry{owner, text, caption, type});
  // The entry is logged first, so the listener finds it in MessageBoxLog as well. What it receives
  // is a reference into BoxLog, good only until the log next grows or is cleared.
  if (BoxListener) BoxListener(BoxLog.back());
  return IDOK;
}

// Runs the dialog without a window: the procedure gets WM_INITDIALOG, then one button click for
// each scripted input, until it has ended the dialog or the script is empty. A procedure that ends
// the dialog during WM_INITDIALOG uses up no input.
INT_PTR BackendDialog(HINSTANCE, const DLGRES& dialog, LPCSTR name, HWND, DLGPROC proc, LPARAM param,
                      DialogRecord& record) {
  proc(record.Handle, WM_INITDIALOG, 0, param);
  int defaultId = DefaultButtonId(dialog);
  while (!record.Ended && !DialogScript.empty()) {
    headless::DialogInput input = DialogScript.front();
    // The input is removed before the procedure sees it, so a dialog opened from inside the
    // procedure goes on with the next input and does not get this one again.
    DialogScript.pop_front();
    // Enter presses the dialog's default button, which need not be OK; Escape gives IDCANCEL
    // whether or not the dialog has such a button.
    int id = input == headless::DialogInput::Escape ? IDCANCEL : input == headless::DialogInput::Enter ? defaultId : IDOK;
    proc(record.Handle, WM_COMMAND, MAKELONG(id, BN_CLICKED), 0);
  }
  // A dialog still open when the script runs out gives -1, as a dialog that could not run would.
  Dialogs.push_back(headless::DialogEntry{name, record.Ended, record.Ended ? record.Result : -1});
  return record.Ended ? record.Result : -1;
}

// The loop in BackendDialog looks at record.Ended after each input, so there is nothing more to
// close here.
void BackendEndDialog(DialogRecord&) {}

// Answers from the script and logs the request, cancelled or not. The filter index is left as the
// caller set it.
bool BackendSaveFileName(const OPENFILENAMEW& request, std::u16string* chosen, DWORD* filterIndex) {
  headless::SaveFileEntry entry{Utf8Of(request.lpstrTitle), "", Utf8Of(request.lpstrFile), request.Flags, false, false};
  // The filter is a run of strings, each ended by a NUL, with an empty string as its end: "Text",
  // "*.txt" and the empty string are logged as "Text|*.txt|".
  for (LPCWSTR at = request.lpstrFilter; at && *at;) {
    std::string part = Utf8Of(at);
    entry.Filter += part + "|";
    while (*at) at++;
    // Steps over the NUL to the next string; without it the loop would stop after the first one.
    at++;
  }
  bool answered = !SaveScript.empty();
  headless::SaveFileAnswer answer = answered ? SaveScript.front() : headless::SaveFileAnswer{"", true, true};
  if (answered) SaveScript.pop_front();
  // Stands for the question whether to replace a file: it arises only if the caller asked for the
  // prompt and the file can be opened, and an answer without Replace turns the choice into a
  // cancel.
  if (!answer.Cancel && (request.Flags & OFN_OVERWRITEPROMPT) && !answer.Path.empty()) {
    FILE* there = fopen(answer.Path.c_str(), "rb");
    if (there) {
      fclose(there);
      entry.AskedToReplace = true;
      answer.Cancel = !answer.Replace;
    }
  }
  entry.Chosen = !answer.Cancel;
  SaveLog.push_back(entry);
  if (answer.Cancel) return false;
  *chosen = Utf8ToUtf16(answer.Path);
  (void)filterIndex;
  return true;
}

std::optional<std::string> BackendClipboardText() { return ClipboardBytes; }

std::optional<std::u16string> BackendClipboardUnicode() {
  // The text as it was copied comes first, because Big5 lacks many characters and the bytes may
  // already have lost some of them.
  if (ClipboardUtf8) return Utf8ToUtf16(*ClipboardUtf8);
  if (ClipboardBytes) return Utf8ToUtf16(Big5ToUtf8(*ClipboardBytes));
  return std::nullopt;
}

void BackendEmptyClipboard() {
  ClipboardBytes.reset();
  ClipboardUtf8.reset();
}

std::optional<std::string> BackendSelectionText() {
  // A selection made in a pane takes the primary selection over from the other program, as X11 has
  // one owner at a time, so the other program's bytes are no longer offered.
  if (SelectionInPanes) return std::nullopt;
  return SelectionBytes;
}

void BackendMenuChecked(WindowRecord&, UINT, bool) {}
void BackendInvalidate(WindowRecord&) {}

// Width alone decides for both: when it is CW_USEDEFAULT, Height is not looked at, as with
// CreateWindow. Such a window has a client area of 660 by 440.
void BackendClientSize(WindowRecord& window, int* width, int* height) {
  *width = window.Width == CW_USEDEFAULT ? DefaultClientWidth : window.Width;
  *height = window.Width == CW_USEDEFAULT ? DefaultClientHeight : window.Height;
}

void BackendDrawText(WindowRecord& window, const DcRecord& dc, const std::string& text, const RECT& rect, UINT) {
  headless::DrawEntry entry = EntryOf(dc);
  entry.What = headless::DrawEntry::Kind::Text;
  // The text comes in as EUC and is logged as UTF-8, like that of BackendTextOut, so a test
  // compares both in one form.
  entry.Text = EucToUtf8(text);
  // The place is the rectangle's corner; alignment asked for by the format flags is not worked
  // out.
  entry.X = rect.left;
  entry.Y = rect.top;
  entry.HasRect = true;
  entry.Rect = rect;
  Paints[window.Handle].push_back(entry);
}

// Emptying the log here makes it hold one paint. Drawing done outside a paint is added to the
// entries of the latest one.
void BackendBeginPaint(WindowRecord& window, RECT*) { Paints[window.Handle].clear(); }
void BackendEndPaint(WindowRecord&) {}

void BackendTextOut(WindowRecord& window, const DcRecord& dc, int x, int y, UINT options, const RECT* rect,
                    std::u16string_view text) {
  headless::DrawEntry entry = EntryOf(dc);
  entry.What = headless::DrawEntry::Kind::Text;
  entry.Text = Utf16ToUtf8(text);
  entry.X = x;
  entry.Y = y;
  entry.Options = options;
  entry.HasRect = rect != nullptr;
  // Without a rectangle HasRect stays false, and Rect says nothing about the call.
  if (rect) entry.Rect = *rect;
  Paints[window.Handle].push_back(entry);
}

void BackendFillRect(WindowRecord& window, const DcRecord& dc, const RECT& rect, COLORREF color) {
  headless::DrawEntry entry = EntryOf(dc);
  entry.What = headless::DrawEntry::Kind::Fill;
  entry.HasRect = true;
  entry.Rect = rect;
  entry.FillColor = color;
  Paints[window.Handle].push_back(entry);
}

// Adds up FixedWidth over the characters. At 13 pixels a Latin letter is 7 wide and an ideograph
// 13, so one of each measures 20 by 17.
SIZE BackendTextExtent(const LOGFONTW& font, std::u16string_view text) {
  int pixels = PixelHeight(font);
  LONG width = 0;
  for (size_t i = 0; i < text.size(); i++) {
    char32_t c = text[i];
    // A surrogate pair is measured as one character: D840 DC00 gives 0x10000 + (0x40 << 10) + 0 =
    // 0x20000, one square, where two separate halves would each add a half width. A surrogate
    // without its partner is measured by itself.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    width += headless::FixedWidth(c, pixels);
  }
  return SIZE{width, pixels + Leading(pixels)};
}

// The figures must agree with BackendTextExtent, or lines laid out by one would not fit text
// measured by the other: for 13 pixels the height is 17 in both.
void BackendTextMetrics(const LOGFONTW& font, TEXTMETRICW* metrics) {
  int pixels = PixelHeight(font);
  metrics->tmAscent = pixels;
  // With the leading equal to the descent, tmHeight - tmInternalLeading gives back the font's
  // pixel height: 17 - 4 = 13.
  metrics->tmDescent = metrics->tmInternalLeading = Leading(pixels);
  metrics->tmHeight = pixels + Leading(pixels);
  metrics->tmAveCharWidth = (pixels + 1) / 2;
  metrics->tmMaxCharWidth = pixels;
}

COLORREF BackendSysColor(int index) {
  auto found = SysColors.find(index);
  return found != SysColors.end() ? found->second : DefaultSysColor(index);
}

LOGFONTW BackendPaneFont(WindowRecord& top) {
  LOGFONTW font{};
  // A negative lfHeight asks for the height of the characters and not of the cell. The size is
  // worked out from step 0 each time, so rounding does not add up over several zooms and step 0
  // gives 13 again.
  font.lfHeight = -static_cast<LONG>(std::lround(PanePixelHeight * std::pow(ZoomStepFactor, top.ZoomStep)));
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  return font;
}

int BackendScrollBarWidth() { return headless::ScrollBarWidth; }
void BackendScrollChanged(WindowRecord&) {}
void BackendSetFocus(HWND) {}

// Null while another program is in front, even if a window here has the focus; otherwise the
// focused window's top-level window, or the first visible one.
HWND BackendActiveWindow() {
  if (!ProgramInFront) return nullptr;
  if (HWND top = TopOf(GetFocus())) return top;
  for (WindowRecord* w : AllWindows())
    if (!w->Parent && w->Visible) return w->Handle;
  return nullptr;
}
void BackendSetCursor(HWND, HCURSOR) {}

// Windows have no frames here: a top-level window's client area starts at its place, a child's at its place
// in its parent's.
void BackendClientOrigin(WindowRecord& window, int* x, int* y) {
  *x = *y = 0;
  // Adds the places up through the parents: a child at 10, 20 in a window at 100, 50 starts at
  // 110, 70. A default place counts as 0, and X alone tells whether the place is a default.
  for (WindowRecord* w = &window; w; w = Find(w->Parent)) {
    *x += w->X == CW_USEDEFAULT ? 0 : w->X;
    *y += w->X == CW_USEDEFAULT ? 0 : w->Y;
  }
}

// Keeps the lines of the latest menu only, such as "Copy=5 (grey)" with "-" for a separator, then
// answers from the script.
UINT_PTR BackendTrackPopup(const PopupRecord& menu, int, int, HWND) {
  PopupShown.clear();
  for (const PopupItem& item : menu.Items) {
    if (item.Flags & MF_SEPARATOR) {
      PopupShown.push_back("-");
      continue;
    }
    std::string line = Utf16ToUtf8(item.Text) + "=" + std::to_string(item.Id);
    if (item.Flags & MF_GRAYED) line += " (grey)";
    if (item.Flags & MF_CHECKED) line += " (checked)";
    PopupShown.push_back(line);
  }
  // Zero stands for a menu closed without a choice.
  if (PopupAnswers.empty()) return 0;
  // The answer is not compared with the items: a test that scripts the id of a greyed or absent
  // item gets it back.
  UINT_PTR answer = PopupAnswers.front();
  PopupAnswers.pop_front();
  return answer;
}

void BackendMenuEnabled(WindowRecord&, UINT, bool) {}

void BackendSetClipboardText(const std::u16string& text, HWND) {
  ClipboardUtf8 = Utf16ToUtf8(text);
  // Both forms are set together, so that a reader of bytes and a reader of Unicode get the same
  // copy, apart from what Big5 cannot hold.
  ClipboardBytes = Utf8ToBig5(*ClipboardUtf8);
}

// Without a display no message can come from outside, so waiting would hang. Paints run first,
// since they may queue messages; then the idle handler gets one chance to queue some; if the queue
// is still empty, false tells the caller that none will come.
bool BackendWaitForMessage() {
  PaintInvalidWindows();
  if (!QueueEmpty()) return true;
  if (IdleHandler) IdleHandler();
  if (QueueEmpty()) {
    IdleEnded = true;
    return false;
  }
  return true;
}

}  // namespace layer

namespace headless {

// The state above lives as long as the process, so anything not cleared here reaches the next
// test; a new variable of that kind needs its line here.
void Reset() {
  layer::ResetWindows();
  layer::ResetClipboard();
  layer::ResetMemory();
  ClipboardBytes.reset();
  ClipboardUtf8.reset();
  SelectionBytes.reset();
  SelectionInPanes = false;
  BoxLog.clear();
  BoxListener = nullptr;
  DialogScript.clear();
  Dialogs.clear();
  SaveScript.clear();
  SaveLog.clear();
  layer::ResetDialogs();
  IdleHandler = nullptr;
  IdleEnded = false;
  ProgramInFront = true;
  Paints.clear();
  SysColors.clear();
  PopupShown.clear();
  PopupAnswers.clear();
  layer::FailUserFileStepAfter(0, false);
}

void FailAllocation(int n) { layer::FailAllocationAfter(n); }
size_t LiveBlocks() { return layer::LiveBlockCount(); }
size_t Allocations() { return layer::AllocationCount(); }

void FailFileStep(int n, FileFault fault) { layer::FailUserFileStepAfter(n, fault == FileFault::Kill); }
size_t FileSteps() { return layer::UserFileStepCount(); }

void SetClipboard(std::optional<std::string> bytes) {
  ClipboardBytes = std::move(bytes);
  ClipboardUtf8.reset();
  // Null says that no pane made the change; CopySelection passes its pane instead.
  layer::ClipboardChanged(nullptr);
}

void SetClipboardText(const std::string& utf8) {
  ClipboardBytes = Utf8ToBig5(utf8);
  ClipboardUtf8 = utf8;
  layer::ClipboardChanged(nullptr);
}
std::optional<std::string> Clipboard() { return ClipboardBytes; }

void SetSelection(std::optional<std::string> bytes) {
  SelectionBytes = std::move(bytes);
  // The other program now owns the primary selection, so an earlier selection in a pane no longer
  // hides it.
  SelectionInPanes = false;
}

// Does what a reader's copy from a pane would do, and leaves the clipboard in the forms that the
// kind of pane can give.
void CopySelection(HWND pane) {
  layer::WindowRecord* w = layer::Find(pane);
  if (!w || !w->IsEdit) return;
  size_t start = 0, end = 0;
  layer::BackendGetSelection(*w, &start, &end);
  if (start == end) return;  // nothing selected: a copy leaves the clipboard as it is
  if (w->Pane.Wide()) {
    ClipboardUtf8 = Utf16ToUtf8(std::u16string_view(w->Pane.WindowText()).substr(start, end - start));
    ClipboardBytes = Utf8ToBig5(*ClipboardUtf8);
  } else {
    // The pane's bytes are EUC, so the selected ones go through UTF-8 to Big5. The UTF-8 form is
    // then dropped, and a reader of Unicode gets the Big5 bytes decoded.
    ClipboardBytes = Utf8ToBig5(EucToUtf8(std::string_view(w->Pane.Bytes()).substr(start, end - start)));
    ClipboardUtf8.reset();
  }
  layer::ClipboardChanged(pane);
}

bool MenuItemChecked(HWND window, UINT item) {
  layer::WindowRecord* w = layer::Find(window);
  return w && std::find(w->CheckedItems.begin(), w->CheckedItems.end(), item) != w->CheckedItems.end();
}

std::vector<std::string> PaintedText(HWND window) {
  layer::WindowRecord* w = layer::Find(window);
  return w ? w->Drawn : std::vector<std::string>();
}

const std::vector<MessageBoxEntry>& MessageBoxLog() { return BoxLog; }
void ClearMessageBoxLog() { BoxLog.clear(); }
void OnMessageBox(std::function<void(const MessageBoxEntry&)> listener) { BoxListener = std::move(listener); }

// Replaces what is left of an earlier script and does not add to it.
void ScriptDialog(std::vector<DialogInput> inputs) { DialogScript.assign(inputs.begin(), inputs.end()); }
const std::vector<DialogEntry>& DialogLog() { return Dialogs; }
void ScriptSaveFile(std::vector<SaveFileAnswer> answers) { SaveScript.assign(answers.begin(), answers.end()); }
const std::vector<SaveFileEntry>& SaveFileLog() { return SaveLog; }
void ClearDialogLog() { std::vector<DialogEntry>().swap(Dialogs); }

bool IsWindowAlive(HWND window) { return layer::Find(window) != nullptr; }

std::optional<WindowInfo> Info(HWND window) {
  layer::WindowRecord* w = layer::Find(window);
  if (!w) return std::nullopt;
  // The encoding depends on the window: the title as stored, UTF-8 for a wide pane, and the raw
  // bytes for another pane.
  std::string text = !w->IsEdit ? w->Title : w->Pane.Wide() ? Utf16ToUtf8(w->Pane.WindowText()) : w->Pane.Bytes();
  return WindowInfo{w->ClassName, text, w->Style, w->X, w->Y, w->Width,
                    w->Height, w->Parent, w->Visible};
}

std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> children;
  for (layer::WindowRecord* w : layer::AllWindows())
    if (w->Parent == parent) children.push_back(w->Handle);
  return children;
}

// Flattens the menu to lines such as "File>Open=3": a popup item gives no line of its own, but its
// text heads the lines after it until the next popup.
std::vector<std::string> MenuLines(HWND window) {
  std::vector<std::string> lines;
  layer::WindowRecord* w = layer::Find(window);
  if (!w || !w->Menu) return lines;
  std::string popup;
  for (int i = 0; i < w->Menu->ItemCount; i++) {
    const MENUITEMRES& item = w->Menu->Items[i];
    if (item.Flags & MF_POPUP) {
      popup = item.Text;
      continue;
    }
    if (item.Flags & MF_SEPARATOR)
      lines.push_back(popup + ">-");
    else
      lines.push_back(popup + ">" + item.Text + "=" + std::to_string(item.Id));
  }
  return lines;
}

std::string PaneBytes(HWND pane) {
  layer::WindowRecord* w = layer::Find(pane);
  return w && w->IsEdit ? w->Pane.Bytes() : std::string();
}

std::string PaneUtf8(HWND pane) {
  layer::WindowRecord* w = layer::Find(pane);
  return w && w->IsEdit ? Utf16ToUtf8(w->Pane.WindowText()) : std::string();
}

// The leading :: reaches the function outside this namespace; without it the call would find this
// one and recurse without end.
std::string ShownUtf8(std::string_view bytes) { return ::ShownUtf8(bytes); }

std::vector<size_t> ShownPlaces(std::string_view bytes) {
  PaneText pane(bytes);
  // One entry more than the shown text has units, so that the end of a range that reaches the end
  // of the text can be looked up too.
  std::vector<size_t> places(pane.Shown().size() + 1);
  for (size_t place = 0; place < places.size(); place++) places[place] = pane.ByteAt(place);
  return places;
}

void ResizeWindow(HWND window, int width, int height) {
  layer::WindowRecord* w = layer::Find(window);
  if (!w) return;
  w->Width = width;
  w->Height = height;
  // The record is changed before the message is sent, so a procedure that asks for the client size
  // sees the new one. MAKELONG keeps 16 bits of each, so a size above 65535 does not arrive whole.
  SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELONG(width, height));
}

// An empty range only moves the caret: the primary selection stays with whoever holds it.
void SelectBytes(HWND pane, int start, int end) {
  SendMessageA(pane, EM_SETSEL, start, end);
  // Selected text becomes the primary selection, held by the program, as on X11.
  if (start != end && layer::Find(pane)) SelectionInPanes = true;
}

void TypeInto(HWND pane, size_t place, size_t removed, const std::string& typed) {
  layer::WindowRecord* w = layer::Find(pane);
  if (!w || !w->IsEdit) return;
  std::u16string text = Utf8ToUtf16(typed);
  w->Pane.Replace(place, removed, text);
  // Looked up after the replacement, since the place refers to the new text: three units typed at
  // place 2 put the caret at the byte of place 5.
  size_t caret = w->Pane.ByteAt(place + text.size());
  w->SelStart = w->SelEnd = caret;
}

// A zoom command zooms the panes as the menu's item does, and the program hears of it too, as on the desktop.
void PostCommand(HWND window, int command) {
  // The zoom is done at once while the command waits in the queue, so the program finds the new
  // step when it reads the command.
  for (const KeyBinding& key : WindowKeys)
    if (key.Command == static_cast<unsigned>(command) && IsZoom(key.Action)) Zoom(layer::TopOf(window), key.Action);
  PostMessageA(window, WM_COMMAND, static_cast<WPARAM>(command), 0);
}

// Gives -1 when nothing is left to do, or the exit code that WM_QUIT carries.
int RunUntilIdle() {
  MSG message;
  while (true) {
    // Painting may queue messages, so the queue is looked at again before the run counts as idle.
    // GetMessageA is reached only with a message waiting.
    if (layer::QueueEmpty()) PaintInvalidWindows();
    if (layer::QueueEmpty()) return -1;
    if (!GetMessageA(&message, nullptr, 0, 0)) return static_cast<int>(message.wParam);
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

void OnIdle(std::function<void()> handler) {
  IdleHandler = std::move(handler);
  IdleEnded = false;
}

bool EndedIdle() { return IdleEnded; }

int FixedWidth(char32_t character, int pixelHeight) {
  // Combining marks take no room of their own, so a letter with an accent set after it is as wide
  // as the letter alone.
  if (character >= 0x300 && character <= 0x36F) return 0;
  for (const auto& range : WideRanges)
    if (character >= range[0] && character <= range[1]) return pixelHeight;
  // Half the height, rounded up: 7 for 13.
  return (pixelHeight + 1) / 2;
}

std::vector<DrawEntry> PaintLog(HWND window) {
  auto found = Paints.find(window);
  return found == Paints.end() || !layer::Find(window) ? std::vector<DrawEntry>() : found->second;
}

RECT PaintRect(HWND window) {
  layer::WindowRecord* w = layer::Find(window);
  return w ? w->PaintRect : RECT{};
}

RECT InvalidRect(HWND window) {
  layer::WindowRecord* w = layer::Find(window);
  // A window with nothing to paint gives an empty rectangle, not the one left from an earlier
  // invalidation.
  return w && w->Invalid ? w->InvalidRect : RECT{};
}

void SetSysColor(int index, COLORREF color) { SysColors[index] = color; }
size_t LiveObjects() { return layer::LiveObjectCount(); }

void Click(HWND window, int x, int y, bool shift, bool ctrl) {
  Held held(shift, ctrl);
  layer::MouseButton(window, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
  // The last argument names the buttons still held after the event, so it is 0 once the button is
  // up.
  layer::MouseButton(window, WM_LBUTTONUP, x, y, 0);
}

void DoubleClick(HWND window, int x, int y, bool shift, bool ctrl) {
  // Windows sends a whole click before WM_LBUTTONDBLCLK, which takes the place of the second
  // button press. Click releases Shift and Ctrl when it returns, so they are set again below.
  Click(window, x, y, shift, ctrl);
  Held held(shift, ctrl);
  layer::MouseButton(window, WM_LBUTTONDBLCLK, x, y, MK_LBUTTON);
  layer::MouseButton(window, WM_LBUTTONUP, x, y, 0);
}

void RightClick(HWND window, int x, int y, bool shift, bool ctrl) {
  Held held(shift, ctrl);
  layer::MouseButton(window, WM_RBUTTONDOWN, x, y, MK_RBUTTON);
  layer::MouseButton(window, WM_RBUTTONUP, x, y, 0);
}

void Drag(HWND window, int fromX, int fromY, int toX, int toY, bool shift, bool ctrl) {
  Held held(shift, ctrl);
  layer::MouseMoved(window, fromX, fromY, 0);
  layer::MouseButton(window, WM_LBUTTONDOWN, fromX, fromY, MK_LBUTTON);
  constexpr int Steps = 4;
  // Multiplying before dividing keeps the whole-number steps even and ends exactly on the target:
  // from 10 to 30 the moves go to 15, 20, 25 and 30.
  for (int step = 1; step <= Steps; step++)
    layer::MouseMoved(window, fromX + (toX - fromX) * step / Steps, fromY + (toY - fromY) * step / Steps, MK_LBUTTON);
  layer::MouseButton(window, WM_LBUTTONUP, toX, toY, 0);
}

void Move(HWND window, int x, int y, bool shift, bool ctrl) {
  Held held(shift, ctrl);
  layer::MouseMoved(window, x, y, 0);
}

void Leave() { layer::MouseLeft(nullptr); }

void Wheel(HWND window, int x, int y, int delta, bool shift, bool ctrl) {
  Held held(shift, ctrl);
  layer::MouseWheel(window, x, y, delta, 0);
}

void PressKey(int key, bool shift, bool ctrl) {
  // The first binding that matches uses up the key, even when there is no window to act on, so the
  // window procedures do not see it. A zoom key posts no command, unlike PostCommand.
  for (const KeyBinding& binding : WindowKeys) {
    if (!Names(binding.Keys, key, shift, ctrl)) continue;
    HWND top = KeyWindow();
    if (IsZoom(binding.Action)) Zoom(top, binding.Action);
    else if (binding.Action == KeyAction::Command && top) PostMessageA(top, WM_COMMAND, binding.Command, 0);
    return;
  }
  Held held(shift, ctrl);
  layer::KeyDown(key, Typed(key, shift));
  layer::KeyUp(key);
}

HWND Focus() { return GetFocus(); }
void SetActive(bool active) { ProgramInFront = active; }
HCURSOR Cursor() { return layer::CurrentCursor(); }

void ScrollBar(HWND window, int code, int thumb) {
  layer::ScrollBarInput(window, code, thumb);
  // A single action is closed with SB_ENDSCROLL, as when the button is released. Tracking stays
  // open, so a test can send several positions of the thumb and then end the drag itself.
  if (code != SB_THUMBTRACK && code != SB_ENDSCROLL) layer::ScrollBarInput(window, SB_ENDSCROLL, 0);
}

bool ScrollBarShown(HWND window) {
  layer::WindowRecord* w = layer::Find(window);
  return w && layer::ScrollBarShown(*w);
}

int ZoomStep(HWND window) {
  layer::WindowRecord* w = layer::Find(window);
  return w ? w->ZoomStep : 0;
}

std::vector<std::string> LastPopupMenu() { return PopupShown; }
void ScriptPopupMenu(std::vector<UINT_PTR> answers) { PopupAnswers.assign(answers.begin(), answers.end()); }

bool MenuItemEnabled(HWND window, UINT item) {
  layer::WindowRecord* w = layer::Find(window);
  // Only greyed items are recorded, so an id that the menu does not have counts as enabled; a
  // window that is gone gives false.
  return w && std::find(w->GrayedItems.begin(), w->GrayedItems.end(), item) == w->GrayedItems.end();
}

std::optional<std::string> ClipboardUnicode() {
  // Asks by the same way as the layer does, so Big5 bytes set by a test come back decoded.
  std::optional<std::u16string> text = layer::BackendClipboardUnicode();
  if (!text) return std::nullopt;
  return Utf16ToUtf8(*text);
}

}  // namespace headless
