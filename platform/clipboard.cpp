// SPDX-License-Identifier: MIT
// Clipboard and message boxes: the calls the program makes, handed to the backend; the clipboard's owner and
// its listeners.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "codepages/codepage.h"
#include "check.h"
#include "blocks.h"
#include "inside.h"

namespace {

bool Open = false;
HWND Opener = nullptr;   // the window given to OpenClipboard
HWND Owner = nullptr;    // what GetClipboardOwner answers
bool Emptying = false;   // inside EmptyClipboard: whatever the backend reports is the opener's change
HGLOBAL TextBlock = nullptr;  // the clipboard's own copy of its text, valid until emptied or fetched again

// Registered format names, numbered from 0xC000 as the system numbers them; kept for the process's life.
std::vector<std::string> FormatNames;
constexpr UINT FirstRegisteredFormat = 0xC000;

bool IsPrimaryFormat(UINT format) {
  size_t index = format - FirstRegisteredFormat;
  return format >= FirstRegisteredFormat && index < FormatNames.size() && strcasecmp(FormatNames[index].c_str(), "PRIMARY") == 0;
}

std::optional<std::string> TextOf(UINT format) {
  if (format == CF_TEXT) return layer::BackendClipboardText();
  if (IsPrimaryFormat(format)) return layer::BackendSelectionText();
  return std::nullopt;
}

// The clipboard's own copy of a text, ended by its first NUL as CF_TEXT and CF_UNICODETEXT are.
template <class Char>
HANDLE CopyIntoTextBlock(std::basic_string_view<Char> text) {
  ReleaseBlock(&TextBlock);
  size_t length = std::min(text.find(Char{}), text.size());
  TextBlock = layer::AllocateUnfailing((length + 1) * sizeof(Char));
  Char* units = TextBlock ? static_cast<Char*>(GlobalLock(TextBlock)) : nullptr;
  // A block just obtained always locks; only the allocation itself may fail.
  GLOSSETS_CHECK(!TextBlock || units);
  if (!units) return nullptr;
  std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length), units);
  units[length] = Char{};
  GlobalUnlock(TextBlock);
  return TextBlock;
}

HANDLE UnicodeTextBlock() {
  std::optional<std::u16string> text = layer::BackendClipboardUnicode();
  if (!text) return nullptr;
  return CopyIntoTextBlock(std::u16string_view(*text));
}

}  // namespace

namespace layer {

void ResetClipboard() {
  Open = false;
  Opener = Owner = nullptr;
  Emptying = false;
  TextBlock = nullptr;  // the memory reset frees every block
}

void ClipboardChanged(HWND owner) {
  Owner = Emptying ? Opener : owner;
  for (WindowRecord* window : AllWindows())
    if (window->ClipboardListener && !Queued(window->Handle, WM_CLIPBOARDUPDATE))
      PostMessageA(window->Handle, WM_CLIPBOARDUPDATE, 0, 0);
}

}  // namespace layer

BOOL OpenClipboard(HWND window) {
  if (Open) return FALSE;
  Open = true;
  Opener = window;
  return TRUE;
}

HANDLE GetClipboardData(UINT format) {
  if (!Open) return nullptr;
  if (format == CF_UNICODETEXT) return UnicodeTextBlock();
  std::optional<std::string> text = TextOf(format);
  if (!text) return nullptr;
  return CopyIntoTextBlock(std::string_view(*text));
}

// Only CF_UNICODETEXT is taken: the text up to its NUL (or the block's end) is handed to the backend, and the
// block, the system's now, is freed.
HANDLE SetClipboardData(UINT format, HANDLE data) {
  if (!Open || format != CF_UNICODETEXT || !data) return nullptr;
  size_t bytes = GlobalSize(data);
  const auto* units = static_cast<const char16_t*>(GlobalLock(data));
  if (!units) return nullptr;
  std::u16string_view all(units, bytes / sizeof(char16_t));
  std::u16string text(all.substr(0, std::min(all.find(u'\0'), all.size())));
  GlobalUnlock(data);
  GlobalFree(data);
  ReleaseBlock(&TextBlock);
  Emptying = true;  // the change is the opener's
  layer::BackendSetClipboardText(text, Opener);
  layer::ClipboardChanged(Opener);
  Emptying = false;
  return data;
}

BOOL EmptyClipboard(void) {
  if (!Open) return FALSE;
  ReleaseBlock(&TextBlock);
  // The window that opened the clipboard owns it now, as it would own data it put there.
  Emptying = true;
  layer::BackendEmptyClipboard();
  layer::ClipboardChanged(Opener);
  Emptying = false;
  return TRUE;
}

BOOL CloseClipboard(void) {
  if (!Open) return FALSE;
  Open = false;
  return TRUE;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  if (format == CF_UNICODETEXT) return layer::BackendClipboardUnicode().has_value();
  return TextOf(format).has_value();
}

UINT RegisterClipboardFormatA(LPCSTR name) {
  if (!name || !*name) return 0;
  for (size_t i = 0; i < FormatNames.size(); i++)
    if (strcasecmp(FormatNames[i].c_str(), name) == 0) return FirstRegisteredFormat + static_cast<UINT>(i);
  FormatNames.emplace_back(name);
  return FirstRegisteredFormat + static_cast<UINT>(FormatNames.size() - 1);
}

HWND GetClipboardOwner(void) { return Owner; }

BOOL AddClipboardFormatListener(HWND window) {
  layer::WindowRecord* w = layer::Find(window);
  if (!w) return FALSE;
  w->ClipboardListener = true;
  return TRUE;
}

BOOL RemoveClipboardFormatListener(HWND window) {
  layer::WindowRecord* w = layer::Find(window);
  if (!w || !w->ClipboardListener) return FALSE;
  w->ClipboardListener = false;
  return TRUE;
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  return layer::BackendMessageBox(owner, text ? text : "", caption ? caption : "Error", type, false);
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  auto utf8 = [](LPCWSTR units) {
    return Utf16ToUtf8(std::u16string_view(units, std::char_traits<char16_t>::length(units)));
  };
  std::string shownText = text ? utf8(text) : std::string(), shownCaption = caption ? utf8(caption) : "Error";
  return layer::BackendMessageBox(owner, shownText.c_str(), shownCaption.c_str(), type, true);
}
