// SPDX-License-Identifier: MIT
// The reader's settings: "settings.ini" in the user's data folder, read only here. Sections in brackets, one
// "key = value" a line, ";" or "#" starting a comment line; names are compared without regard to case.
#ifndef GLOSSETS_PLATFORM_SETTINGS_H
#define GLOSSETS_PLATFORM_SETTINGS_H

#include <string>
#include <string_view>
#include <vector>

constexpr char SettingsFileName[] = "settings.ini";

struct Setting {
  std::string Section, Key, Value;  // section and key in lower case, the value without the blanks around it
  int Line;
};
struct Settings {
  std::vector<Setting> Values;     // in the file's order
  std::vector<std::string> Problems;  // "settings.ini, line N: why", for each line that could not be read
  // The value of the key in the section (the last one when the file gives it twice); null when none.
  const Setting* Find(std::string_view section, std::string_view key) const;
};
// Takes the file's text apart (a byte-order mark at its start is dropped).
Settings ParseSettings(std::string_view text);
// The file in the user's data folder, or the file that path names; no file gives no values and no problems.
Settings ReadSettings(const std::string& path = "");

#endif
