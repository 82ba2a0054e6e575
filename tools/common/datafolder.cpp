// SPDX-License-Identifier: MIT
// Data folder: looks for the data files in the start folder, GLOSSETS_DATA and the installed folder in turn.
#include "datafolder.h"

#include <unistd.h>

#include <algorithm>

namespace desktop_start {

// The bound is repeated in the header's declaration and must change with it; a bound larger than
// the list would leave null names for HoldsDataFiles to join.
const char* const DataFileNames[5] = {"cdicteuc", "cdicteuc.xjdx", "b2jtab.tbl", "suptab.tbl", "kanarom.cnv"};

bool HoldsDataFiles(const std::string& folder) {
  for (const char* name : DataFileNames)
    if (access((folder + "/" + name).c_str(), R_OK) != 0) return false;
  return true;
}

std::vector<std::string> DataFolderCandidates(const std::string& start, const char* fromEnvironment,
                                              const std::string& configured) {
  std::vector<std::string> candidates;
  auto add = [&](const std::string& folder) {
    // Folders are compared as plain text, so "/a" and "/a/" both stay; a repeat keeps its earlier
    // place.
    if (!folder.empty() && std::find(candidates.begin(), candidates.end(), folder) == candidates.end())
      candidates.push_back(folder);
  };
  add(start);
  // The null test comes first because add takes a std::string, which cannot be made from null.
  if (fromEnvironment) add(fromEnvironment);
  add(configured);
  return candidates;
}

std::string FindDataFolder(const std::vector<std::string>& candidates, bool (*holds)(const std::string& folder)) {
  for (const std::string& folder : candidates)
    if (holds(folder)) return folder;
  // Empty can only mean "none" for lists from DataFolderCandidates, which drops empty names.
  return std::string();
}

std::string TriedFoldersNote(const std::vector<std::string>& candidates) {
  std::string note = "The data files were found in none of:";
  // "/a" and "/b" end the note as "none of: /a, /b".
  for (size_t i = 0; i < candidates.size(); i++) note += (i == 0 ? " " : ", ") + candidates[i];
  return note;
}

}  // namespace desktop_start
