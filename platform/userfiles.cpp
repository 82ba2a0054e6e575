// SPDX-License-Identifier: MIT
// The user's own files: their folder by the system's conventions, and plain reads of them.
#include "userfiles.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <cwchar>

#include "codepages/codepage.h"
#endif

namespace {

#ifdef _WIN32
std::wstring Wide(const std::string& path) {
  std::u16string units = Utf8ToUtf16(path);
  return std::wstring(units.begin(), units.end());
}
#endif

FILE* OpenUserFile(const std::string& path) {
#ifdef _WIN32
  return _wfopen(Wide(path).c_str(), L"rb");
#else
  return fopen(path.c_str(), "rb");
#endif
}

}  // namespace

std::string UserDataFolder() {
#ifdef _WIN32
  const wchar_t* appData = _wgetenv(L"APPDATA");
  if (!appData || !*appData) return "";
  std::u16string units(appData, appData + wcslen(appData));
  return Utf16ToUtf8(units) + "\\Glossets";
#else
  const char* data = getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') return std::string(data) + "/glossets";
  const char* home = getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/share/glossets";
  return "";
#endif
}

UserFileStamp StampOfUserFile(const std::string& path) {
  UserFileStamp stamp;
#ifdef _WIN32
  struct _stat64 status;
  if (path.empty() || _wstat64(Wide(path).c_str(), &status) != 0 || (status.st_mode & _S_IFREG) == 0) return stamp;
#else
  struct stat status;
  if (path.empty() || stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return stamp;
#endif
  stamp.Size = static_cast<int64_t>(status.st_size);
  stamp.Time = static_cast<int64_t>(status.st_mtime);
  stamp.Exists = true;
  return stamp;
}

bool ReadUserFile(const std::string& path, std::string* text) {
  text->clear();
  if (!StampOfUserFile(path).Exists) return false;
  FILE* file = OpenUserFile(path);
  if (!file) return false;
  char block[1 << 16];
  for (size_t got; (got = fread(block, 1, sizeof block, file)) > 0;) text->append(block, got);
  bool failed = ferror(file) != 0;
  fclose(file);
  return !failed;
}
