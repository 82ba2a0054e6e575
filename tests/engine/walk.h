// SPDX-License-Identifier: MIT
// The all-matches walk of the lookups done literally, one entry at a time: the oracle of the fast walk.
#ifndef GLOSSETS_TESTS_ENGINE_WALK_H
#define GLOSSETS_TESTS_ENGINE_WALK_H

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/inside.h"

// The all-matches walk step by step, one entry at a time: the lines it meets, and where it ends.
struct WalkOutcome {
  std::vector<std::string> Lines;
  std::string LastLine;
  int32_t Entry;
  int Status;
};

inline WalkOutcome WalkOneByOne(const std::string& key) {
  memset(SearchKey, 0, SearchKeySize);
  memcpy(SearchKey, key.data(), key.size());
  int width = SearchKey[0] < 0x7F ? 1 : 2;
  int length = static_cast<int>(strlen(reinterpret_cast<const char*>(SearchKey)));
  if (length > 0 && SearchKey[length - 1] < 0x20) SearchKey[--length] = 0;
  int n = std::min(length / width, MaxKeyCharacters);
  int32_t prefixes[MaxKeyCharacters];
  int found = 0, offset = 0, lineLength = 0;
  int32_t entry = 0;
  while (found < n) {
    SearchIndex(FindFirstMode, 0, 0, (found + 1) * width, SearchKey, &MatchStatus, &entry, &offset, &lineLength, MatchLine);
    if (MatchStatus != FoundStatus) break;
    prefixes[found++] = entry;
  }
  WalkOutcome outcome;
  if (found == 0) return {{}, "  NOMATCH  \n", CurrentEntry, MatchStatus};
  size_t stop = static_cast<size_t>(std::min(length, StopLength));
  auto passes = [&] { return memcmp(MatchLine, SearchKey, stop) == 0; };
  auto line = [] { return std::string(reinterpret_cast<const char*>(MatchLine), strchr(reinterpret_cast<const char*>(MatchLine), '\n') + 1 - reinterpret_cast<const char*>(MatchLine)); };
  if (passes()) outcome.Lines.push_back(line());
  for (int k = found; k >= 1; k--) {
    CurrentEntry = prefixes[k - 1];
    while (!passes()) {
      SearchIndex(TestEntryMode, 0, CurrentEntry, k * width, SearchKey, &MatchStatus, &entry, &offset, &lineLength, MatchLine);
      if (MatchStatus != FoundStatus) break;
      outcome.Lines.push_back(line());
      CurrentEntry++;
    }
  }
  outcome.LastLine = line();
  outcome.Entry = CurrentEntry;
  outcome.Status = MatchStatus;
  return outcome;
}

// SingleText as the lines would show, before the text limit.
inline std::string ShownLines(const std::vector<std::string>& lines) {
  std::string shown;
  for (const auto& line : lines) {
    for (char c : line.substr(0, line.size() - 1)) shown += c == '\r' ? std::string("\r\n") : std::string(1, c);
  }
  return shown;
}

#endif
