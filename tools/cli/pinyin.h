// SPDX-License-Identifier: MIT
// Pinyin: numbered syllables (xue2, lu:4) rewritten with tone marks (xué, lǜ).
#ifndef GLOSSETS_TOOLS_CLI_PINYIN_H
#define GLOSSETS_TOOLS_CLI_PINYIN_H

#include <string>
#include <string_view>

namespace cli {

// One syllable with its tone number (1 to 5) as UTF-8 with the tone mark; anything else comes back as it is.
std::string MarkSyllable(std::string_view syllable);
// Every syllable of a reading ("Tai2 wan1" gives "Tái wān"); other words and signs are kept.
std::string MarkReading(std::string_view reading);
// A dictionary line (UTF-8) with the reading inside each pair of brackets marked, glosses included.
std::string MarkReadingsInLine(std::string_view line);

}  // namespace cli

#endif
