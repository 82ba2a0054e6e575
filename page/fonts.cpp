// SPDX-License-Identifier: MIT
// The faces of the page: the system's CJK face for characters, a face with every reading's marks for the rest.
#include "pane.h"

#ifdef GLOSSETS_WINDOWS_API
#include <cwchar>
#endif

namespace page {

namespace {

// In order of choice; the first one the system has is taken, else the first (on Linux fontconfig finds the face
// by name). Under Wine the system's own fonts stand in: the CJK face of fontconfig, and the DejaVu Sans that the
// Windows tests put in their prefix.
struct FaceChoice {
  Face Of;
  const WCHAR* Names[4];
};
#ifdef GLOSSETS_WINDOWS_API
const FaceChoice Faces[] = {
    {Face::Cjk, {L"Microsoft JhengHei", L"Microsoft YaHei", L"SimSun", L"WenQuanYi Micro Hei"}},
    {Face::Latin, {L"Segoe UI", L"DejaVu Sans", nullptr, nullptr}},
};

int CALLBACK Found(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool Installed(const WCHAR* name) {
  LOGFONTW font = {};
  font.lfCharSet = DEFAULT_CHARSET;
  wcsncpy(font.lfFaceName, name, LF_FACESIZE - 1);
  bool found = false;
  HDC dc = GetDC(nullptr);
  EnumFontFamiliesExW(dc, &font, Found, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}
#else
const FaceChoice Faces[] = {
    {Face::Cjk, {u"WenQuanYi Micro Hei", nullptr, nullptr, nullptr}},
    {Face::Latin, {u"DejaVu Sans", nullptr, nullptr, nullptr}},
};

bool Installed(const WCHAR*) { return true; }
#endif

}  // namespace

const WCHAR* FaceName(Face face) {
  static const WCHAR* chosen[2] = {nullptr, nullptr};
  const WCHAR*& name = chosen[static_cast<int>(face)];
  if (name) return name;
  for (const FaceChoice& choice : Faces) {
    if (choice.Of != face) continue;
    name = choice.Names[0];
    for (const WCHAR* candidate : choice.Names)
      if (candidate && Installed(candidate)) {
        name = candidate;
        break;
      }
  }
  return name;
}

}  // namespace page
