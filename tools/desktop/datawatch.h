// SPDX-License-Identifier: MIT
// Data watch: the desktop program's data folder while the window runs, its held files reopened together and the
// folder found again when a new data set takes its place.
#ifndef GLOSSETS_TOOLS_DESKTOP_DATAWATCH_H
#define GLOSSETS_TOOLS_DESKTOP_DATAWATCH_H

#include <string>
#include <vector>

#include "entries/entries.h"
#include "lexicon/lexicon.h"
#include "platform/win32.h"

namespace desktop_start {

// The data files that the window holds open from one command to the next, all reopened together when any of
// them is no longer the file that its name gives in the data folder, so that one gloss never mixes two builds.
inline constexpr const char* HeldDataFiles[] = {
    "cdicteuc",
    "cdicteuc.xjdx",
    entries::EntriesFileName,
    lexicon::LexiconFileName,
};

// A new data set put in the data folder's place (a package upgrade, glossets-data) replaces the files that the
// window holds, or takes away the folder it works in.
class DataWatch {
 public:
  // The folders to find the data in again, as at start; `reopen` lets go of every held file, so that the next
  // use opens each anew.
  DataWatch(std::vector<std::string> candidates, void (*reopen)());
  // Notes the working folder and the held files as they are now; called once the program has entered its
  // data folder.
  void Start();
  // Before a command that opens data files: when the folder it works in is gone, enters the first candidate
  // that holds the data files and says so once (a box owned by window); before a gloss (`gloss`), reopens the
  // held files when any of them has changed.
  void BeforeCommand(HWND window, bool gloss);

 private:
  std::vector<std::string> candidates_;
  void (*reopen_)();
  std::string folder_;                       // the folder entered, as a whole path
  std::vector<entries::FileIdentity> held_;  // each of HeldDataFiles when last looked at
  bool told_ = false;                        // the folder is gone, and that was said
};

}  // namespace desktop_start

#endif
