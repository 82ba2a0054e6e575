// SPDX-License-Identifier: MIT
// The user's own files: their folder by the system's conventions, plain reads of them, and whole replacements
// (written beside, flushed, renamed over) under a lock shared with other copies of the program.
#include "userfiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cwchar>

#include "codepages/codepage.h"
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

// Finds, reads and replaces the user's files, and locks them against other copies of the program.
// ReplaceUserFile makes the folder, writes a new file beside the old one, flushes it, then renames
// it into place, so a reader opening the path meets either the old text or the new. A caller that
// merges changes has to hold a UserFileLock from its read to its replacement, since
// ReplaceUserFile takes no lock itself. The counters here are shared by all writes in the process
// and let a chosen step fail.
int FailCountdown = 0;
bool KillAtFault = false;
size_t Steps = 0;

// One step of a write: true when the fault switch makes it fail (or kills the process here).
bool FaultAtStep() {
  Steps++;
  // With a countdown of 3, two calls lower it to 2 and 1 and pass; the third reaches 0 and fails.
  // It then stays at 0, so the switch works once per setting.
  if (FailCountdown <= 0 || --FailCountdown > 0) return false;
  if (KillAtFault) {
#ifdef _WIN32
    TerminateProcess(GetCurrentProcess(), 9);
#else
    // SIGKILL cannot be caught, so no cleanup runs and the half-written new file stays behind, as
    // after a crash.
    raise(SIGKILL);
#endif
  }
  return true;
}

#ifdef _WIN32
// A rename over a file held open is tried this many times, this long apart: half a second in all.
constexpr int ReplaceTries = 20;
constexpr DWORD ReplaceWaitMilliseconds = 25;

std::wstring Wide(const std::string& path) {
  std::u16string units = Utf8ToUtf16(path);
  return std::wstring(units.begin(), units.end());
}

// The system's message for an error code, in UTF-8 without its line end.
std::string SystemMessage(DWORD code) {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system stores a pointer to its own buffer in text, which is why the
  // address is cast and LocalFree is needed. IGNORE_INSERTS leaves placeholders such as %1 alone,
  // as no arguments are passed for them.
  DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                    FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  std::string message = "error " + std::to_string(code);
  if (length > 0 && text) {
    std::u16string units(text, text + length);
    message = Utf16ToUtf8(units);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
      message.pop_back();
  }
  if (text) LocalFree(text);
  return message;
}

// Opened for reading with every sharing mode, so that another program's rename over the file still succeeds.
FILE* OpenUserFile(const std::string& path) {
  HANDLE handle = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  // Ownership moves from the handle to the descriptor and then to the FILE, so each failure below
  // closes just the latest owner.
  int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (descriptor < 0) {
    CloseHandle(handle);
    return nullptr;
  }
  FILE* file = _fdopen(descriptor, "rb");
  if (!file) _close(descriptor);
  return file;
}
#else
FILE* OpenUserFile(const std::string& path) { return fopen(path.c_str(), "rbe"); }
#endif

// "cannot write PATH: why"
std::string CannotWrite(const std::string& path, const std::string& why) { return "cannot write " + path + ": " + why; }

// The folder part of a path: "" when it has none.
std::string FolderOf(const std::string& path) {
#ifdef _WIN32
  size_t slash = path.find_last_of("\\/");
#else
  size_t slash = path.rfind('/');
#endif
  return slash == std::string::npos ? "" : path.substr(0, slash);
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
  // A relative XDG_DATA_HOME is passed over and HOME is tried instead, so the result does not
  // depend on the current folder.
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
  // Folders, pipes and devices are turned away before the open; opening a pipe could wait for a
  // writer.
  if (!StampOfUserFile(path).Exists) return false;
  FILE* file = OpenUserFile(path);
  if (!file) return false;
  char block[1 << 16];
  for (size_t got; (got = fread(block, 1, sizeof block, file)) > 0;) text->append(block, got);
  // fread gives 0 both at the end and on an error, and only ferror tells them apart. It has to be
  // asked before fclose; after a failure, *text may hold a part of the file.
  bool failed = ferror(file) != 0;
  fclose(file);
  return !failed;
}

bool MakeUserFolder(const std::string& folder, std::string* problem) {
  // An empty folder means the path has no folder part left, which also ends the recursion up the
  // parents.
  if (folder.empty()) return true;
#ifdef _WIN32
  DWORD attributes = GetFileAttributesW(Wide(folder).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
  std::string parent = FolderOf(folder);
  // "C:" and "\\server\share" are no folders to make.
  if (!parent.empty() && parent != folder && parent.back() != ':' && !MakeUserFolder(parent, problem)) return false;
  if (CreateDirectoryW(Wide(folder).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) return true;
  *problem = "cannot make the folder " + folder + ": " + SystemMessage(GetLastError());
  return false;
#else
  struct stat status;
  if (stat(folder.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return true;
    *problem = "cannot make the folder " + folder + ": a file of that name is in the way";
    return false;
  }
  std::string parent = FolderOf(folder);
  if (!parent.empty() && !MakeUserFolder(parent, problem)) return false;
  // EEXIST counts as success because another program may have made the folder since the stat. It
  // also covers a trailing slash: for "a/b/" the parent step has already made "a/b".
  if (mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) return true;
  *problem = "cannot make the folder " + folder + ": " + strerror(errno);
  return false;
#endif
}

bool ReplaceUserFile(const std::string& path, std::string_view text, std::string* problem) {
  if (!MakeUserFolder(FolderOf(path), problem)) return false;
  std::string fresh = path + UserFileNewSuffix;
#ifdef _WIN32
  std::wstring widePath = Wide(path), wideFresh = Wide(fresh);
  HANDLE file = CreateFileW(wideFresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    *problem = CannotWrite(path, SystemMessage(GetLastError()));
    return false;
  }
  // The error code comes in as an argument, so it is read before CloseHandle and DeleteFileW can
  // change the last error. The handle is closed first because the file was opened without sharing,
  // which would block its deletion.
  auto fail = [&](DWORD code) {
    CloseHandle(file);
    DeleteFileW(wideFresh.c_str());
    *problem = CannotWrite(path, SystemMessage(code));
    return false;
  };
  size_t at = 0;
  // This step comes before the loop, so an empty text passes it too; a replacement that succeeds
  // counts three steps.
  if (FaultAtStep()) return fail(ERROR_WRITE_FAULT);
  while (at < text.size()) {
    // WriteFile takes a 32-bit count, so the text goes out in pieces of at most 1 MiB: 2.5 MiB
    // takes pieces of 1, 1 and 0.5 when each is written whole.
    DWORD wrote = 0, chunk = static_cast<DWORD>(std::min<size_t>(text.size() - at, 1 << 20));
    if (!WriteFile(file, text.data() + at, chunk, &wrote, nullptr)) return fail(GetLastError());
    at += wrote;
  }
  if (FaultAtStep()) return fail(ERROR_WRITE_FAULT);
  if (!FlushFileBuffers(file)) return fail(GetLastError());
  CloseHandle(file);
  // Taken once, outside the loop, so that repeated tries still count as a single rename step.
  bool faulted = FaultAtStep();
  // A file that another program holds open cannot be replaced: a reader (an indexer, a scanner, another copy
  // reading it) lets go soon, so the rename is tried again for a while.
  bool moved = false;
  DWORD code = ERROR_WRITE_FAULT;
  for (int tries = 0; !faulted && !moved && tries < ReplaceTries; tries++) {
    moved = MoveFileExW(wideFresh.c_str(), widePath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (moved) break;
    code = GetLastError();
    // Only these two errors can come from another program holding the file; with others, waiting
    // would not help.
    if (code != ERROR_ACCESS_DENIED && code != ERROR_SHARING_VIOLATION) break;
    Sleep(ReplaceWaitMilliseconds);
  }
  if (!moved) {
    DeleteFileW(wideFresh.c_str());
    *problem = CannotWrite(path, SystemMessage(code));
    return false;
  }
  return true;
#else
  struct stat status;
  // The old file's permission bits are read now, because the rename puts a different file in its
  // place.
  mode_t mode = stat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0600;
  // The new file is created open to its owner alone and gets the old file's mode once the text is
  // written. O_TRUNC clears what a killed write may have left under this name.
  int file = open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (file < 0) {
    *problem = CannotWrite(path, strerror(errno));
    return false;
  }
  auto fail = [&](int code) {
    close(file);
    unlink(fresh.c_str());
    *problem = CannotWrite(path, strerror(code));
    return false;
  };
  if (FaultAtStep()) return fail(EIO);
  for (size_t at = 0; at < text.size();) {
    ssize_t wrote = write(file, text.data() + at, text.size() - at);
    if (wrote < 0 && errno == EINTR) continue;
    // A write that makes no progress is reported as a full disk instead of being repeated forever.
    if (wrote <= 0) return fail(wrote < 0 ? errno : ENOSPC);
    at += static_cast<size_t>(wrote);
  }
  if (fchmod(file, mode) != 0) return fail(errno);
  if (FaultAtStep()) return fail(EIO);
  // The flush must come before the rename; otherwise a power cut could leave the final name on a
  // file whose text never reached the disk.
  if (fsync(file) != 0) return fail(errno);
  // A delayed write error can surface at close. The fail helper is not used here, since it would
  // close the descriptor a second time.
  if (close(file) != 0) {
    int code = errno;
    unlink(fresh.c_str());
    *problem = CannotWrite(path, strerror(code));
    return false;
  }
  bool faulted = FaultAtStep();
  if (faulted || rename(fresh.c_str(), path.c_str()) != 0) {
    int code = faulted ? EIO : errno;
    unlink(fresh.c_str());
    *problem = CannotWrite(path, strerror(code));
    return false;
  }
  // The rename itself reaches the disk with the folder's own flush.
  std::string folder = FolderOf(path);
  int directory = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    // The result is ignored: the new text is already in place under its name, so the replacement
    // counts as done.
    fsync(directory);
    close(directory);
  }
  return true;
#endif
}

bool UserFileLock::Acquire(const std::string& path, std::string* problem) {
  // An object holds one lock at most. Without this, acquiring the same path again would wait on
  // the object's own lock, and the old handle would be lost.
  Release();
  if (!MakeUserFolder(FolderOf(path), problem)) return false;
  std::string lockPath = path + UserFileLockSuffix;
#ifdef _WIN32
  HANDLE file = CreateFileW(Wide(lockPath).c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    *problem = CannotWrite(path, SystemMessage(GetLastError()));
    return false;
  }
  // The zeroed structure gives offset 0, and one byte is locked there. Windows allows locking past
  // a file's end, so the empty lock file will do.
  OVERLAPPED whole = {};
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole)) {
    *problem = CannotWrite(path, SystemMessage(GetLastError()));
    CloseHandle(file);
    return false;
  }
  handle_ = reinterpret_cast<intptr_t>(file);
#else
  int file = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // A lock file left in a folder that has turned read-only still takes the lock; the write then says why.
  if (file < 0) {
    // The first error is kept, as it says why the lock file could not be opened for writing or
    // made.
    int code = errno;
    file = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
      *problem = CannotWrite(path, strerror(code));
      return false;
    }
  }
  int locked;
  // A signal may interrupt the wait for another program's lock; the wait then starts again.
  while ((locked = flock(file, LOCK_EX)) != 0 && errno == EINTR) {
  }
  if (locked != 0) {
    *problem = CannotWrite(path, strerror(errno));
    close(file);
    return false;
  }
  handle_ = file;
#endif
  return true;
}

void UserFileLock::Release() {
  // -1 means nothing is held, so calling this twice, or before the destructor does, is harmless.
  // The lock file is left in place: were it deleted, one program could lock the old file while
  // another locks a new one.
  if (handle_ == -1) return;
#ifdef _WIN32
  HANDLE file = reinterpret_cast<HANDLE>(handle_);
  OVERLAPPED whole = {};
  UnlockFileEx(file, 0, 1, 0, &whole);
  CloseHandle(file);
#else
  flock(static_cast<int>(handle_), LOCK_UN);
  close(static_cast<int>(handle_));
#endif
  handle_ = -1;
}

namespace layer {

void FailUserFileStepAfter(int n, bool kill) {
  // Zero and negative counts both switch the fault off. Steps is not reset here, so a test has to
  // compare counts from before and after.
  FailCountdown = n > 0 ? n : 0;
  KillAtFault = kill;
}

size_t UserFileStepCount() { return Steps; }

}  // namespace layer
