// SPDX-License-Identifier: MIT
// Dictionary lines: a headword, its other forms, then readings in brackets, each with its glosses.
#include "entries.h"

namespace entries {

bool ParseDictionaryLine(std::string_view line, DictionaryEntry* entry) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  size_t space = line.find(' ');
  size_t open = line.find(" [");
  if (space == std::string_view::npos || open == std::string_view::npos) return false;
  entry->Headword = std::string(line.substr(0, space));
  entry->Readings.clear();
  size_t pos = open + 1;
  // A reading: [pinyin], a space, then glosses between slashes; the next reading follows a slash and a space.
  while (pos < line.size() && line[pos] == '[') {
    size_t close = line.find(']', pos);
    if (close == std::string_view::npos) break;
    Reading reading;
    reading.Pinyin = std::string(line.substr(pos + 1, close - pos - 1));
    pos = close + 1;
    while (pos < line.size() && line[pos] == ' ') pos++;
    if (pos < line.size() && line[pos] == '/') {
      pos++;
      for (;;) {
        size_t slash = line.find('/', pos);
        if (slash == std::string_view::npos) {
          if (pos < line.size()) reading.Glosses.emplace_back(line.substr(pos));
          pos = line.size();
          break;
        }
        if (slash > pos) reading.Glosses.emplace_back(line.substr(pos, slash - pos));
        pos = slash + 1;
        if (pos + 1 < line.size() && line[pos] == ' ' && line[pos + 1] == '[') {
          pos++;
          break;
        }
        if (pos >= line.size()) break;
      }
    }
    entry->Readings.push_back(std::move(reading));
  }
  return !entry->Readings.empty();
}

std::string_view LineHead(std::string_view line) {
  size_t open = line.find(" [");
  return open == std::string_view::npos ? std::string_view() : line.substr(0, open);
}

}  // namespace entries
