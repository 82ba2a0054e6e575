// SPDX-License-Identifier: MIT
// Headless backend: windows are records, panes keep bytes and a selection, message boxes are logged and
// answered OK, the clipboard and the primary selection are byte strings, dialogs are answered by a script,
// paints run when the queue is empty and keep what they drew.
// Implements every backend call of the layer; shows nothing and needs no display.
#include "headless.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <deque>

#include "codepages/codepage.h"
#include "../check.h"
#include "../frame.h"
#include "../inside.h"
#include "../userfiles.h"

namespace {

std::optional<std::string> ClipboardBytes;
std::optional<std::string> ClipboardUnicode;  // the text as copied (UTF-8), when another program gave it so
std::optional<std::string> SelectionBytes;  // another program's primary selection
bool SelectionInPanes = false;               // the reader selected text in a pane since
std::vector<headless::MessageBoxEntry> BoxLog;
std::function<void(const headless::MessageBoxEntry&)> BoxListener;
std::deque<headless::DialogInput> DialogScript;
std::vector<headless::DialogEntry> Dialogs;
std::deque<headless::SaveFileAnswer> SaveScript;
std::vector<headless::SaveFileEntry> SaveLog;

// A UTF-16 text of the layer, up to its NUL, as UTF-8.
std::string Utf8Of(LPCWSTR text) {
  std::u16string units;
  for (size_t i = 0; text && text[i]; i++) units += static_cast<char16_t>(text[i]);
  return Utf16ToUtf8(units);
}
std::function<void()> IdleHandler;
bool IdleEnded = false;

// Sends WM_PAINT to every window waiting to be painted, as the system does when the queue is empty.
void PaintInvalidWindows() {
  for (layer::WindowRecord* w : layer::AllWindows()) {
    if (!layer::Find(w->Handle) || !w->Invalid) continue;
    w->Invalid = false;  // a procedure that does not call BeginPaint is not asked again
    SendMessageA(w->Handle, WM_PAINT, 0, 0);
  }
}

}  // namespace

namespace layer {

void BackendCreated(WindowRecord&) {}
void BackendShown(WindowRecord&) {}
void BackendTextChanged(WindowRecord&) {}
void BackendMoved(WindowRecord&) {}
void BackendDestroying(WindowRecord&) {}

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

int BackendMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  BoxLog.push_back(headless::MessageBoxEntry{owner, text, caption, type});
  if (BoxListener) BoxListener(BoxLog.back());
  return IDOK;
}

INT_PTR BackendDialog(HINSTANCE, const DLGRES& dialog, LPCSTR name, HWND, DLGPROC proc, LPARAM param,
                      DialogRecord& record) {
  proc(record.Handle, WM_INITDIALOG, 0, param);
  int defaultId = DefaultButtonId(dialog);
  while (!record.Ended && !DialogScript.empty()) {
    headless::DialogInput input = DialogScript.front();
    DialogScript.pop_front();
    int id = input == headless::DialogInput::Escape ? IDCANCEL : input == headless::DialogInput::Enter ? defaultId : IDOK;
    proc(record.Handle, WM_COMMAND, MAKELONG(id, BN_CLICKED), 0);
  }
  // A dialog still open when the script runs out gives -1, as a dialog that could not run would.
  Dialogs.push_back(headless::DialogEntry{name, record.Ended, record.Ended ? record.Result : -1});
  return record.Ended ? record.Result : -1;
}

void BackendEndDialog(DialogRecord&) {}

bool BackendSaveFileName(const OPENFILENAMEW& request, std::u16string* chosen, DWORD* filterIndex) {
  headless::SaveFileEntry entry{Utf8Of(request.lpstrTitle), "", Utf8Of(request.lpstrFile), request.Flags, false, false};
  for (LPCWSTR at = request.lpstrFilter; at && *at;) {
    std::string part = Utf8Of(at);
    entry.Filter += part + "|";
    while (*at) at++;
    at++;
  }
  bool answered = !SaveScript.empty();
  headless::SaveFileAnswer answer = answered ? SaveScript.front() : headless::SaveFileAnswer{"", true, true};
  if (answered) SaveScript.pop_front();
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
  if (ClipboardUnicode) return Utf8ToUtf16(*ClipboardUnicode);
  if (ClipboardBytes) return Utf8ToUtf16(Big5ToUtf8(*ClipboardBytes));
  return std::nullopt;
}

void BackendEmptyClipboard() {
  ClipboardBytes.reset();
  ClipboardUnicode.reset();
}

std::optional<std::string> BackendSelectionText() {
  if (SelectionInPanes) return std::nullopt;
  return SelectionBytes;
}

void BackendMenuChecked(WindowRecord&, UINT, bool) {}
void BackendInvalidate(WindowRecord&) {}

void BackendClientSize(WindowRecord& window, int* width, int* height) {
  *width = window.Width == CW_USEDEFAULT ? DefaultClientWidth : window.Width;
  *height = window.Width == CW_USEDEFAULT ? DefaultClientHeight : window.Height;
}

void BackendDrawText(WindowRecord&, const std::string&, const RECT&, UINT) {}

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

void Reset() {
  layer::ResetWindows();
  layer::ResetClipboard();
  layer::ResetMemory();
  ClipboardBytes.reset();
  ClipboardUnicode.reset();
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
  layer::FailUserFileStepAfter(0, false);
}

void FailAllocation(int n) { layer::FailAllocationAfter(n); }
size_t LiveBlocks() { return layer::LiveBlockCount(); }
size_t Allocations() { return layer::AllocationCount(); }

void FailFileStep(int n, FileFault fault) { layer::FailUserFileStepAfter(n, fault == FileFault::Kill); }
size_t FileSteps() { return layer::UserFileStepCount(); }

void SetClipboard(std::optional<std::string> bytes) {
  ClipboardBytes = std::move(bytes);
  ClipboardUnicode.reset();
  layer::ClipboardChanged(nullptr);
}

void SetClipboardText(const std::string& utf8) {
  ClipboardBytes = Utf8ToBig5(utf8);
  ClipboardUnicode = utf8;
  layer::ClipboardChanged(nullptr);
}
std::optional<std::string> Clipboard() { return ClipboardBytes; }

void SetSelection(std::optional<std::string> bytes) {
  SelectionBytes = std::move(bytes);
  SelectionInPanes = false;
}

void CopySelection(HWND pane) {
  layer::WindowRecord* w = layer::Find(pane);
  if (!w || !w->IsEdit) return;
  size_t start = 0, end = 0;
  layer::BackendGetSelection(*w, &start, &end);
  if (start == end) return;  // nothing selected: a copy leaves the clipboard as it is
  if (w->Pane.Wide()) {
    ClipboardUnicode = Utf16ToUtf8(std::u16string_view(w->Pane.WindowText()).substr(start, end - start));
    ClipboardBytes = Utf8ToBig5(*ClipboardUnicode);
  } else {
    ClipboardBytes = Utf8ToBig5(EucToUtf8(std::string_view(w->Pane.Bytes()).substr(start, end - start)));
    ClipboardUnicode.reset();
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

void ScriptDialog(std::vector<DialogInput> inputs) { DialogScript.assign(inputs.begin(), inputs.end()); }
const std::vector<DialogEntry>& DialogLog() { return Dialogs; }
void ScriptSaveFile(std::vector<SaveFileAnswer> answers) { SaveScript.assign(answers.begin(), answers.end()); }
const std::vector<SaveFileEntry>& SaveFileLog() { return SaveLog; }
void ClearDialogLog() { std::vector<DialogEntry>().swap(Dialogs); }

bool IsWindowAlive(HWND window) { return layer::Find(window) != nullptr; }

std::optional<WindowInfo> Info(HWND window) {
  layer::WindowRecord* w = layer::Find(window);
  if (!w) return std::nullopt;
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

std::string ShownUtf8(std::string_view bytes) { return ::ShownUtf8(bytes); }

std::vector<size_t> ShownPlaces(std::string_view bytes) {
  PaneText pane(bytes);
  std::vector<size_t> places(pane.Shown().size() + 1);
  for (size_t place = 0; place < places.size(); place++) places[place] = pane.ByteAt(place);
  return places;
}

void ResizeWindow(HWND window, int width, int height) {
  layer::WindowRecord* w = layer::Find(window);
  if (!w) return;
  w->Width = width;
  w->Height = height;
  SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELONG(width, height));
}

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
  size_t caret = w->Pane.ByteAt(place + text.size());
  w->SelStart = w->SelEnd = caret;
}

void PostCommand(HWND window, int command) { PostMessageA(window, WM_COMMAND, static_cast<WPARAM>(command), 0); }

int RunUntilIdle() {
  MSG message;
  while (true) {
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

}  // namespace headless
