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
