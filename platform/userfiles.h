// SPDX-License-Identifier: MIT
// The user's own files: the folder they live in, reading one whole (never mapped: the user's files are
// replaced while the program runs), and replacing one whole under a lock that other copies of the program
// respect. Paths are UTF-8 on every system.
#ifndef GLOSSETS_PLATFORM_USERFILES_H
#define GLOSSETS_PLATFORM_USERFILES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// $XDG_DATA_HOME/glossets, else ~/.local/share/glossets; %APPDATA%\Glossets on Windows; "" when the system names
// no such place.
std::string UserDataFolder();
// A file's size and time, to tell when it changed.
struct UserFileStamp {
  int64_t Size = 0, Time = 0;
  bool Exists = false;
  bool operator==(const UserFileStamp&) const = default;
};
UserFileStamp StampOfUserFile(const std::string& path);
// The whole of a regular file; false when it is missing or cannot be read.
bool ReadUserFile(const std::string& path, std::string* text);

// Makes the folder and any missing folder above it, each with the user's own permissions (0700); false with
// *problem saying why when it cannot.
bool MakeUserFolder(const std::string& folder, std::string* problem);
// Replaces the file's whole text: a new file beside it (path + UserFileNewSuffix) is written, flushed to the disk
// and renamed over the old one, which stays whole until then; a new file gets mode 0600, a replaced one keeps
// its mode. False with *problem ("cannot write PATH: why") when a step fails; the old file is then as it was.
constexpr char UserFileNewSuffix[] = ".new";
bool ReplaceUserFile(const std::string& path, std::string_view text, std::string* problem);

// A lock on a user file across programs, held while it is read, merged and written: flock on Linux, LockFileEx
// on Windows, on a lock file beside it (path + UserFileLockSuffix: the file itself is replaced by each write).
// Acquire waits for another program's lock and makes the folder when it is missing.
constexpr char UserFileLockSuffix[] = ".lock";
class UserFileLock {
 public:
  UserFileLock() = default;
  UserFileLock(const UserFileLock&) = delete;
  UserFileLock& operator=(const UserFileLock&) = delete;
  ~UserFileLock() { Release(); }
  bool Acquire(const std::string& path, std::string* problem);
  void Release();

 private:
  intptr_t handle_ = -1;
};

namespace layer {
// The fault switch of the user files' writes, set through the headless backend's test-facing calls: the n-th
// step from now (a write, a flush or a rename) fails, or with `kill` the process is killed as that step
// begins, as a crash or a power cut would stop it there; 0 switches it off.
void FailUserFileStepAfter(int n, bool kill);
// Steps taken since program start, failed ones included, so that a test can tell which one the switch hit.
size_t UserFileStepCount();
}  // namespace layer

#endif
