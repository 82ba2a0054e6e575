// SPDX-License-Identifier: MIT
// Data folder on Windows: the candidates from the working folder, GLOSSETS_DATA and the program's folder.
#include "datafolder.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "codepages/codepage.h"
#include "tools/common/datafolder.h"

namespace {

std::string Utf8(const std::wstring& wide) { return Utf16ToUtf8(std::u16string(wide.begin(), wide.end())); }

std::wstring Wide(const std::string& utf8) {
  std::u16string wide = Utf8ToUtf16(utf8);
  return std::wstring(wide.begin(), wide.end());
}

// A text that the system writes into a buffer, grown until it fits; `get` gives the length written, or the
// length needed when the buffer was too small.
template <typename Get>
std::wstring Fetched(Get get) {
  std::wstring text(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = get(text.data(), static_cast<DWORD>(text.size()));
    if (length < text.size()) {
      text.resize(length);
      return text;
    }
    text.resize(std::max<size_t>(length, text.size() * 2));
  }
}

std::wstring ProgramFolder() {
  std::wstring path = Fetched([](wchar_t* out, DWORD size) {
    DWORD length = GetModuleFileNameW(nullptr, out, size);
    return length == size ? size : length;  // cut short: try a larger buffer
  });
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? L"" : path.substr(0, slash);
}

std::wstring WorkingFolder() {
  return Fetched([](wchar_t* out, DWORD size) { return GetCurrentDirectoryW(size, out); });
}

std::wstring Variable(const wchar_t* name) {
  DWORD length = GetEnvironmentVariableW(name, nullptr, 0);
  if (length == 0) return L"";
  std::wstring value(length, L'\0');
  value.resize(GetEnvironmentVariableW(name, value.data(), length));
  return value;
}

// Whether every data file can be read in a folder named in UTF-8: the system takes narrow names in the ANSI
// code page, so the names go to it wide.
bool HoldsDataFiles(const std::string& folder) {
  for (const char* name : desktop_start::DataFileNames) {
    HANDLE file = CreateFileW(Wide(folder + "\\" + name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
  }
  return true;
}

}  // namespace

namespace windows_start {

std::string EnterDataFolder(std::string* note) {
  std::string variable = Utf8(Variable(L"GLOSSETS_DATA"));
  std::vector<std::string> candidates = desktop_start::DataFolderCandidates(
      Utf8(WorkingFolder()), variable.empty() ? nullptr : variable.c_str(), Utf8(ProgramFolder()));
  std::string found = desktop_start::FindDataFolder(candidates, HoldsDataFiles);
  if (!found.empty() && found != candidates.front() && !SetCurrentDirectoryW(Wide(found).c_str())) found.clear();
  if (found.empty() && note) *note = desktop_start::TriedFoldersNote(candidates);
  return found;
}

}  // namespace windows_start
