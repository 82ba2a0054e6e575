// SPDX-License-Identifier: MIT
// The reader view's line of a word: its entries, or its dictionary line, laid out for reading.
#include "entries.h"

namespace entries {

namespace {

// "[reading] sense; sense" in the style, cross-references in the senses included, the Jyutping (when given) in
// braces after the reading.
void AppendReading(std::string* out, std::string_view pinyin, const std::vector<std::string>& senses,
                   ReadingStyle style, std::string_view jyutping = {}) {
  size_t start = out->size();
  if (style != ReadingStyle::None) *out += '[' + StyleReading(pinyin, style) + ']';
  if (!jyutping.empty()) out->append(out->size() > start ? " {" : "{").append(jyutping).append("}");
  bool head = out->size() > start;
  for (size_t i = 0; i < senses.size(); i++)
    *out += (i > 0 ? "; " : head ? " " : "") + StyleReadingsInText(senses[i], style);
}

}  // namespace

std::string ReaderLine(const WordEntries& word, std::string_view typed, ReadingStyle style, std::string_view jyutping) {
  std::string out(typed);
  auto separate = [&out] {
    if (!out.empty()) out += "  ";
  };
  if (!word.Entries.empty()) {
    for (const Entry& entry : word.Entries) {
      separate();
      if (entry.Traditional != typed) out += entry.Traditional + ' ';
      AppendReading(&out, entry.Pinyin, entry.Senses, style, &entry == &word.Entries.front() ? jyutping : "");
    }
    return out;
  }
  DictionaryEntry line;
  if (word.Line.empty()) return out;
  if (!ParseDictionaryLine(word.Line, &line)) {
    separate();
    return out + StyleReadingsInText(word.Line, style);
  }
  if (typed.empty()) out += LineHead(word.Line);
  for (const Reading& reading : line.Readings) {
    separate();
    AppendReading(&out, reading.Pinyin, reading.Glosses, style);
  }
  return out;
}

}  // namespace entries
