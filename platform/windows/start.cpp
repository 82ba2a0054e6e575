// SPDX-License-Identifier: MIT
// Windows backend, start-up: the panes' font face and the program's resources (compiled into
// it from the resource table).
#define GLOSSETS_WINDOWS_BACKEND
#include <string>

#include "native.h"

namespace {

// The font enumeration calls back with the system's calling convention (stdcall on 32-bit Windows), which a
// lambda cannot be declared with.
int CALLBACK NoteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

int CALLBACK TakeHorizontalFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM out) {
  if (font->lfFaceName[0] == L'@') return 1;
  *reinterpret_cast<std::wstring*>(out) = font->lfFaceName;
  return 0;
}

bool Installed(const wchar_t* face) {
  HDC screen = GetDC(nullptr);
  LOGFONTW wanted = {};
  wanted.lfCharSet = DEFAULT_CHARSET;
  wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
  bool found = false;
  EnumFontFamiliesExW(screen, &wanted, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

// The first font family with GB 2312 characters, vertical ("@") faces left out.
std::wstring FirstChineseFont() {
  HDC screen = GetDC(nullptr);
  LOGFONTW wanted = {};
  wanted.lfCharSet = GB2312_CHARSET;
  std::wstring face;
  EnumFontFamiliesExW(screen, &wanted, TakeHorizontalFace, reinterpret_cast<LPARAM>(&face), 0);
  ReleaseDC(nullptr, screen);
  return face;
}

}  // namespace

namespace native {

std::wstring PaneFontName() {
  for (const wchar_t* face : {L"Microsoft YaHei", L"SimSun"})
    if (Installed(face)) return face;
  return FirstChineseFont();
}

}  // namespace native

// The resources are compiled into the program from the same table, so the table names the program itself.
HINSTANCE RegisterModule(const RESOURCETABLE*) { return GetModuleHandleW(nullptr); }
