// SPDX-License-Identifier: MIT
// The reader's settings file: read and taken apart, never written here.
#include "settings.h"

#include <cctype>

#include "userfiles.h"

namespace {

// Turns the settings file's text into a list of values and a list of complaints, and looks values
// up in it. ReadSettings finds and reads the file and hands its text to ParseSettings, which goes
// line by line and carries the current section along. Sections and keys are stored in lower case
// and Find lowers its arguments the same way, so a plain comparison is enough.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  // tolower is undefined for negative values, which a plain char above 0x7F can be, hence the
  // cast.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

const Setting* Settings::Find(std::string_view section, std::string_view key) const {
  std::string s = Lower(section), k = Lower(key);
  // Searched from the back so that the last duplicate wins. The pointer leads into Values and
  // lasts only until that vector changes.
  for (auto value = Values.rbegin(); value != Values.rend(); ++value)
    if (value->Section == s && value->Key == k) return &*value;
  return nullptr;
}

Settings ParseSettings(std::string_view text) {
  Settings settings;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::string section;
  int number = 0;
  auto problem = [&](const std::string& why) {
    settings.Problems.push_back(std::string(SettingsFileName) + ", line " + std::to_string(number) + ": " + why);
  };
  while (!text.empty()) {
    number++;
    size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    // Without a final newline the rest is taken, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      // The size test refuses "[]".
      if (line.back() != ']' || line.size() < 3) {
        problem("a section's name is written [name]");
        continue;
      }
      section = Lower(Trim(line.substr(1, line.size() - 2)));
      continue;
    }
    size_t equals = line.find('=');
    // Only the first '=' splits: "a = b=c" gives key "a" and value "b=c".
    std::string_view key = equals == std::string_view::npos ? std::string_view() : Trim(line.substr(0, equals));
    if (key.empty()) {
      problem("a line is written key = value");
      continue;
    }
    settings.Values.push_back(Setting{section, Lower(key), std::string(Trim(line.substr(equals + 1))), number});
  }
  return settings;
}

Settings ReadSettings(const std::string& path) {
  std::string file = path;
  if (file.empty()) {
    std::string folder = UserDataFolder();
    if (folder.empty()) return Settings{};
#ifdef _WIN32
    file = folder + "\\" + SettingsFileName;
#else
    file = folder + "/" + SettingsFileName;
#endif
  }
  std::string text;
  if (!ReadUserFile(file, &text)) return Settings{};
  return ParseSettings(text);
}
