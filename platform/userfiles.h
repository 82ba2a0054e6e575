// SPDX-License-Identifier: MIT
// The user's own files: the folder they live in, and reading one whole (never mapped: the user's files are
// replaced while the program runs). Paths are UTF-8 on every system.
#ifndef GLOSSETS_PLATFORM_USERFILES_H
#define GLOSSETS_PLATFORM_USERFILES_H

#include <cstdint>
#include <string>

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

#endif
