// SPDX-License-Identifier: MIT
// Windows backend, clipboard and message boxes: implements GlossetsGetClipboardData and GlossetsMessageBoxA.
// CF_TEXT is read as CF_UNICODETEXT and handed over as Big5 by the program's own tables: the system would
// convert it to the ANSI code page (under 1252 Chinese arrives as "??", under 936 as GBK). Every other call
// of the clipboard is the system's.
#define GLOSSETS_WINDOWS_BACKEND
#include <cstring>
#include <string>

#include "codepages/codepage.h"
#include "../blocks.h"
#include "api.h"

namespace {

// The Big5 copy of the clipboard's text, valid until the next call, as the clipboard's own data would be.
HGLOBAL Big5Block = nullptr;

std::u16string Wide(const wchar_t* text, size_t units) {
  return std::u16string(reinterpret_cast<const char16_t*>(text), units);
}

std::wstring WideText(std::string_view utf8) {
  std::u16string wide = Utf8ToUtf16(utf8);
  return std::wstring(wide.begin(), wide.end());
}

}  // namespace

HANDLE GlossetsGetClipboardData(UINT format) {
  if (format != CF_TEXT) return GetClipboardData(format);
  HANDLE unicode = GetClipboardData(CF_UNICODETEXT);
  const wchar_t* text = unicode ? static_cast<const wchar_t*>(GlobalLock(unicode)) : nullptr;
  if (!text) return nullptr;
  // The text ends at its first NUL, or at the end of its block.
  size_t units = wcsnlen(text, GlobalSize(unicode) / sizeof(wchar_t));
  std::string big5 = Utf8ToBig5(Utf16ToUtf8(Wide(text, units)));
  GlobalUnlock(unicode);
  big5.resize(strnlen(big5.data(), big5.size()));
  ReleaseBlock(&Big5Block);
  char* bytes = static_cast<char*>(ObtainBlock(GMEM_MOVEABLE, big5.size() + 1, &Big5Block));
  if (!bytes) return nullptr;
  memcpy(bytes, big5.c_str(), big5.size() + 1);
  GlobalUnlock(Big5Block);
  return Big5Block;
}

int GlossetsMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  std::wstring shownText = WideText(EucToUtf8(text ? text : ""));
  std::wstring shownCaption = WideText(EucToUtf8(caption ? caption : "Error"));
  return MessageBoxW(owner, shownText.c_str(), shownCaption.c_str(), type);
}
