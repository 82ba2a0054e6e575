// Clipboard and message boxes: the calls the program makes, handed to the backend.
#include <cstring>

#include "blocks.h"
#include "layer.h"

namespace {

bool Open = false;
HGLOBAL TextBlock = nullptr;  // the clipboard's own copy of its text, valid until emptied or fetched again

}  // namespace

namespace layer {

void ResetClipboard() {
  Open = false;
  TextBlock = nullptr;  // the memory reset frees every block
}

}  // namespace layer

BOOL OpenClipboard(HWND) {
  if (Open) return FALSE;
  Open = true;
  return TRUE;
}

HANDLE GetClipboardData(UINT format) {
  if (!Open || format != CF_TEXT) return nullptr;
  std::optional<std::string> text = layer::BackendClipboardText();
  if (!text) return nullptr;
  ReleaseBlock(&TextBlock);
  // The text ends at its first NUL, as CF_TEXT does.
  size_t length = strnlen(text->data(), text->size());
  TextBlock = layer::AllocateUnfailing(GMEM_MOVEABLE, length + 1);
  char* bytes = TextBlock ? static_cast<char*>(GlobalLock(TextBlock)) : nullptr;
  if (!bytes) return nullptr;
  memcpy(bytes, text->data(), length);
  bytes[length] = '\0';
  GlobalUnlock(TextBlock);
  return TextBlock;
}

BOOL EmptyClipboard(void) {
  if (!Open) return FALSE;
  ReleaseBlock(&TextBlock);
  layer::BackendEmptyClipboard();
  return TRUE;
}

BOOL CloseClipboard(void) {
  if (!Open) return FALSE;
  Open = false;
  return TRUE;
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  return layer::BackendMessageBox(owner, text ? text : "", caption ? caption : "Error", type);
}
