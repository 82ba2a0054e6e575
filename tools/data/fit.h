// SPDX-License-Identifier: MIT
// Inside the data builder: a dictionary line's readings and senses, and its fitting into what the panes hold.
#ifndef GLOSSETS_TOOLS_DATA_FIT_H
#define GLOSSETS_TOOLS_DATA_FIT_H

#include <cstddef>
#include <string>
#include <vector>

#include "dictionary.h"

namespace datagen {

struct Sense {
  std::string text;  // converted
  bool pointer;
};

struct Reading {
  std::string pinyin;           // converted
  std::vector<size_t> entries;  // indices into the kept entries, which grow while readings are gathered
  std::vector<Sense> senses;    // the real senses, then the pointers
  size_t order;                 // of its first entry
};

struct Line {
  std::string headword;
  std::vector<Reading> readings;
  std::vector<std::string> simplified;
};

// The line as the dictionary text holds it, before its CR LF.
std::string LineText(const Line& line);

// A sense longer than this, a third of a line, would crowd the others out of a line that must be shortened.
constexpr size_t LongSenseBytes = 64;

// Shortens a line longer than LineBytesMax to fit it, free senses before notes; a line that fits stays as it is.
// The counts say what was left out or cut, and whether the line differs from what fitting by the senses' places
// gave.
void FitLine(Line& line, DictionaryCounts& counts);

}  // namespace datagen

#endif
