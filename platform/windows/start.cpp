// SPDX-License-Identifier: MIT
// Windows backend, start-up: the data folder, the panes' font face and the program's resources (compiled into
// it from the resource table).
#define GLOSSETS_WINDOWS_BACKEND
#include <array>
#include <string>

#include "native.h"

namespace {

// The file that tells a data folder.
constexpr wchar_t DictionaryName[] = L"cdicteuc";

bool HoldsData(const std::wstring& folder) {
  std::wstring path = folder.empty() ? DictionaryName : folder + L"\\" + DictionaryName;
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return L"";
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? L"" : path.substr(0, slash);
}

std::wstring Variable(const wchar_t* name) {
  DWORD length = GetEnvironmentVariableW(name, nullptr, 0);
  if (length == 0) return L"";
  std::wstring value(length, L'\0');
  value.resize(GetEnvironmentVariableW(name, value.data(), length));
  return value;
}

bool Installed(const wchar_t* face) {
  HDC screen = GetDC(nullptr);
  LOGFONTW wanted = {};
  wanted.lfCharSet = DEFAULT_CHARSET;
  wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
  bool found = false;
  EnumFontFamiliesExW(
      screen, &wanted,
      [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
        *reinterpret_cast<bool*>(found) = true;
        return 0;
      },
      reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

// The first font family with GB 2312 characters, vertical ("@") faces left out.
std::wstring FirstChineseFont() {
  HDC screen = GetDC(nullptr);
  LOGFONTW wanted = {};
  wanted.lfCharSet = GB2312_CHARSET;
  std::wstring face;
  EnumFontFamiliesExW(
      screen, &wanted,
      [](const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM out) -> int {
        if (font->lfFaceName[0] == L'@') return 1;
        *reinterpret_cast<std::wstring*>(out) = font->lfFaceName;
        return 0;
      },
      reinterpret_cast<LPARAM>(&face), 0);
  ReleaseDC(nullptr, screen);
  return face;
}

}  // namespace

namespace native {

std::wstring FindDataFolder() {
  if (HoldsData(L"")) return L".";
  std::array<std::wstring, 2> folders = {Variable(L"GLOSSETS_DATA"), ProgramFolder()};
  for (const std::wstring& folder : folders)
    if (!folder.empty() && HoldsData(folder) && SetCurrentDirectoryW(folder.c_str())) return folder;
  return L"";
}

std::wstring PaneFontName() {
  for (const wchar_t* face : {L"Microsoft YaHei", L"SimSun"})
    if (Installed(face)) return face;
  return FirstChineseFont();
}

}  // namespace native

// The resources are compiled into the program from the same table, so the table names the program itself.
HINSTANCE RegisterModule(const RESOURCETABLE*) { return GetModuleHandleW(nullptr); }
