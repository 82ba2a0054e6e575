// SPDX-License-Identifier: MIT
// A word as the reader sees it: its line's entries, the typed form's first, each in the chosen reading style.
#include <algorithm>

#include "entries.h"

namespace entries {

// Entries fall into three groups: those whose Traditional equals the typed form, then those equal
// to the simplified one, then the rest. When both forms are the same, the first test takes them
// and the second group stays empty.
void OrderForTyped(std::vector<Entry>* entries, std::string_view typed, std::string_view simplified) {
  auto group = [&](const Entry& entry) {
    if (entry.Traditional == typed) return 0;
    if (entry.Traditional == simplified) return 1;
    return 2;
  };
  // The sort must be stable, so that entries of one group keep the order in which they came.
  std::stable_sort(entries->begin(), entries->end(),
                   [&](const Entry& a, const Entry& b) { return group(a) < group(b); });
}

std::string FormatEntries(const std::vector<Entry>& entries, std::string_view typed, ReadingStyle style,
                          std::string_view jyutping) {
  std::string out;
  for (const Entry& entry : entries) {
    // Each entry adds at least a slash, so the output is empty for the first entry alone, which
    // gets no leading space but gets the Jyutping.
    bool first = out.empty();
    if (!first) out += ' ';
    if (entry.Traditional != typed) out += entry.Traditional + ' ';
    if (style != ReadingStyle::None) out += '[' + StyleReading(entry.Pinyin, style) + "] ";
    if (first && !jyutping.empty()) out.append("{").append(jyutping).append("} ");
    out += '/';
    // Each sense closes with its own slash: senses a and b give /a/b/.
    for (const std::string& sense : entry.Senses) out += StyleReadingsInText(sense, style) + '/';
  }
  return out;
}

WordEntries GatherWord(const EntriesFile* file, std::string_view line, int64_t lineStart, std::string_view typed) {
  WordEntries word;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  word.Line = line;
  // Without a file, or with no record at this line start, the result carries the line alone and
  // FormatWord falls back to it.
  if (file && file->Find(lineStart, &word.Entries)) {
    std::string_view head = LineHead(line);
    OrderForTyped(&word.Entries, typed, head.substr(0, head.find(' ')));
  }
  return word;
}

std::string FormatWord(const WordEntries& word, std::string_view typed, ReadingStyle style) {
  if (word.Entries.empty()) return StyleReadingsInText(word.Line, style);
  return std::string(LineHead(word.Line)) + ' ' + FormatEntries(word.Entries, typed, style);
}

}  // namespace entries
