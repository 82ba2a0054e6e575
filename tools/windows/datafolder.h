// SPDX-License-Identifier: MIT
// Data folder on Windows: the Linux window's lookup (tools/common/datafolder.h) over the system's wide names.
#ifndef GLOSSETS_TOOLS_WINDOWS_DATAFOLDER_H
#define GLOSSETS_TOOLS_WINDOWS_DATAFOLDER_H

#include <string>

namespace windows_start {

// Makes the first folder that holds the five data files the working folder: the working folder, then
// GLOSSETS_DATA when set, then the program's own folder. Gives that folder (UTF-8), or the empty string when
// none holds them; the working folder then stays, so that the boxes name the files as they always do, and
// *note (when given) names the folders tried.
std::string EnterDataFolder(std::string* note);

}  // namespace windows_start

#endif
