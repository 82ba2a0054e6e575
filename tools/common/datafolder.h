// SPDX-License-Identifier: MIT
// Data folder: where the programs find their data files before they start.
#ifndef GLOSSETS_TOOLS_COMMON_DATAFOLDER_H
#define GLOSSETS_TOOLS_COMMON_DATAFOLDER_H

#include <string>
#include <vector>

namespace desktop_start {

// The five data files that the program opens by bare name.
extern const char* const DataFileNames[5];

// Whether every data file can be read in `folder`.
bool HoldsDataFiles(const std::string& folder);

// The folders to look in, in order: the one the program starts in, then `fromEnvironment` (GLOSSETS_DATA)
// when it is set and not empty, then `configured` (the installed data folder); each once.
std::vector<std::string> DataFolderCandidates(const std::string& start, const char* fromEnvironment,
                                              const std::string& configured);

// The first candidate that holds the data files, or an empty string when none does; `holds` tells (Windows
// asks with the folder's name in UTF-16).
std::string FindDataFolder(const std::vector<std::string>& candidates,
                           bool (*holds)(const std::string& folder) = HoldsDataFiles);

// The line under the empty window's hint, and the command line's first, when no folder held them: which
// folders were tried.
std::string TriedFoldersNote(const std::vector<std::string>& candidates);

}  // namespace desktop_start

#endif
