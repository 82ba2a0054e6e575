// SPDX-License-Identifier: MIT
// Data watch: compares the held data files with the folder's before each gloss, finds the folder again when gone.
#include "datawatch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <utility>

#include "tools/common/datafolder.h"

namespace desktop_start {

namespace {

std::vector<entries::FileIdentity> HeldNow() {
  std::vector<entries::FileIdentity> held;
  for (const char* name : HeldDataFiles) held.push_back(entries::IdentityOfFile(name));
  return held;
}

// Whether the folder the program works in is still the one of that path: not removed, nor moved away with
// another put in its place.
bool StillThere(const std::string& folder) {
  struct stat working, named;
  if (stat(".", &working) != 0 || working.st_nlink == 0) return false;
  return folder.empty() ||
         (stat(folder.c_str(), &named) == 0 && named.st_dev == working.st_dev && named.st_ino == working.st_ino);
}

}  // namespace

DataWatch::DataWatch(std::vector<std::string> candidates, void (*reopen)())
    : candidates_(std::move(candidates)), reopen_(reopen) {}

void DataWatch::Start() {
  char folder[PATH_MAX];
  folder_ = getcwd(folder, sizeof folder) ? folder : "";
  held_ = HeldNow();
}

void DataWatch::BeforeCommand(HWND window, bool gloss) {
  if (!StillThere(folder_)) {
    std::string found = FindDataFolder(candidates_);
    if (!found.empty() && chdir(found.c_str()) == 0) {
      std::string text =
          "The data folder was replaced while the program ran; the data files are now read from " + found + ".";
      MessageBoxA(window, text.c_str(), "edict", MB_OK);
      told_ = false;
      Start();
      reopen_();
      return;
    }
    if (!told_) {
      std::string text = "The data folder was removed while the program ran. " + TriedFoldersNote(candidates_) + ".";
      MessageBoxA(window, text.c_str(), "edict", MB_OK);
      told_ = true;
    }
    return;
  }
  if (!gloss) return;
  std::vector<entries::FileIdentity> now = HeldNow();
  if (now == held_) return;
  held_ = std::move(now);
  reopen_();
}

}  // namespace desktop_start
