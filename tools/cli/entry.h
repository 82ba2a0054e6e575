// SPDX-License-Identifier: MIT
// A dictionary line taken apart: its headword and each reading with its glosses.
#ifndef GLOSSETS_TOOLS_CLI_ENTRY_H
#define GLOSSETS_TOOLS_CLI_ENTRY_H

#include <string>
#include <string_view>
#include <vector>

namespace cli {

struct Reading {
  std::string Pinyin;
  std::vector<std::string> Glosses;
};

struct DictionaryEntry {
  std::string Headword;
  std::vector<Reading> Readings;
};

// Takes apart "HEADWORD [SIMPLIFIED] [pinyin] /gloss/gloss/ [pinyin] /gloss/" (UTF-8, line end or not);
// false when the line has no reading in brackets.
bool ParseDictionaryLine(std::string_view line, DictionaryEntry* entry);

}  // namespace cli

#endif
