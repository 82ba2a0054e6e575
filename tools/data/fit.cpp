// SPDX-License-Identifier: MIT
// Fitting a dictionary line into what the panes hold.
#include "fit.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace datagen {

std::string LineText(const Line& line) {
  std::string text = line.headword;
  for (const std::string& form : line.simplified) text += " " + form;
  for (const Reading& reading : line.readings) {
    text += " [" + reading.pinyin + "] /";
    for (const Sense& sense : reading.senses) text += sense.text + "/";
  }
  return text;
}


namespace {

// Sense classes for fitting a line. Grammatical senses tell how a word is used, marked ones belong to an old or
// regional language; "(bound form)" and "(Tw)" are neither, since the readers are in Taiwan.
bool IsGrammaticalSense(std::string_view text) {
  for (std::string_view lead : {"classifier", "used", "(used", "(after"}) {
    if (text.starts_with(lead)) return true;
  }
  return false;
}

bool IsMarkedSense(std::string_view text) {
  for (std::string_view lead : {"(literary)", "(archaic)", "(old)", "(dialect)", "(obsolete)"}) {
    if (text.starts_with(lead)) return true;
  }
  return false;
}

constexpr std::string_view Ellipsis = "...";

// The longest start of a sense that fits in room bytes with "..." after it, ending after a whole word; "" when
// not even its first word fits.
std::string CutAfterWord(const std::string& text, size_t room) {
  if (room <= Ellipsis.size()) return "";
  size_t keep = room - Ellipsis.size();
  size_t cut = std::string::npos;
  for (size_t space = text.find(' '); space != std::string::npos && space <= keep; space = text.find(' ', space + 1))
    cut = space;
  if (cut == std::string::npos || cut == 0) return "";
  return text.substr(0, cut) + std::string(Ellipsis);
}

// A sense cut at a character boundary, after a word where one ends in its second half, so that a line keeps
// something of its first sense whatever its length.
std::string CutAnywhere(const std::string& sense, size_t room) {
  size_t keep = room > Ellipsis.size() ? room - Ellipsis.size() : 0;
  size_t boundary = 0, space = 0;
  for (size_t i = 0; i < keep;) {
    size_t width = static_cast<unsigned char>(sense[i]) >= 0x80 ? 2 : 1;
    if (i + width > keep) break;
    if (sense[i] == ' ') space = i;
    i += width;
    boundary = i;
  }
  if (space > boundary / 2) boundary = space;
  return sense.substr(0, boundary) + std::string(Ellipsis);
}

}  // namespace

// Fits a line that is too long by keeping what readers need first. Within a reading the first sense stays
// first, grammatical senses come next, the others follow in order, marked senses last. Senses are then taken
// by need: the first reading's first three, one sense of each later reading, the first reading's others, the
// later readings' others, and last the readings made only of surnames and pointers. A sense that does not fit
// is cut after a word, marked "...", when at least a word of it fits; a pointer is kept whole or not at all.
void FitLine(Line& line, DictionaryCounts& build) {
  if (LineText(line).size() <= LineBytesMax) return;
  ++build.shortened;
  for (Reading& reading : line.readings) {
    if (reading.senses.size() < 2) continue;
    auto rank = [](const Sense& sense) { return IsMarkedSense(sense.text) ? 2 : IsGrammaticalSense(sense.text) ? 0 : 1; };
    std::stable_sort(reading.senses.begin() + 1, reading.senses.end(),
                     [&](const Sense& a, const Sense& b) { return rank(a) < rank(b); });
  }
  auto onlyPointers = [](const Reading& reading) {
    return std::all_of(reading.senses.begin(), reading.senses.end(), [](const Sense& sense) { return sense.pointer; });
  };
  std::vector<std::pair<size_t, size_t>> order;  // (reading, sense) by need
  const size_t readings = line.readings.size();
  auto take = [&](size_t r, size_t from, size_t to) {
    for (size_t i = from; i < std::min(to, line.readings[r].senses.size()); ++i) order.emplace_back(r, i);
  };
  take(0, 0, 3);
  for (size_t r = 1; r < readings; ++r) {
    if (!onlyPointers(line.readings[r])) take(r, 0, 1);
  }
  take(0, 3, SIZE_MAX);
  for (size_t r = 1; r < readings; ++r) {
    if (!onlyPointers(line.readings[r])) take(r, 1, SIZE_MAX);
  }
  for (size_t r = 1; r < readings; ++r) {
    if (onlyPointers(line.readings[r])) take(r, 0, SIZE_MAX);
  }

  auto headBytes = [&] {
    size_t bytes = line.headword.size();
    for (const std::string& form : line.simplified) bytes += 1 + form.size();
    return bytes;
  };
  auto readingBytes = [&](size_t r) { return line.readings[r].pinyin.size() + 5; };  // " [" pinyin "] /"
  // The first sense, whole or cut: the other forms of the headword go first when it does not fit with them.
  const std::string& first = line.readings[0].senses[0].text;
  while (!line.simplified.empty() && headBytes() + readingBytes(0) + first.size() + 1 > LineBytesMax)
    line.simplified.pop_back();
  std::vector<std::vector<std::string>> kept(readings);
  for (size_t r = 0; r < readings; ++r) kept[r].resize(line.readings[r].senses.size());
  std::vector<std::vector<bool>> has(readings);
  for (size_t r = 0; r < readings; ++r) has[r].assign(line.readings[r].senses.size(), false);
  std::vector<bool> shown(readings, false);
  size_t used = headBytes();
  for (auto [r, i] : order) {
    const std::string& text = line.readings[r].senses[i].text;
    size_t opening = shown[r] ? 0 : readingBytes(r);
    std::string piece = text;
    if (used + opening + text.size() + 1 > LineBytesMax) {
      size_t room = used + opening + 1 < LineBytesMax ? LineBytesMax - used - opening - 1 : 0;
      // A pointer cut before the word it points to says nothing.
      piece = line.readings[r].senses[i].pointer ? "" : CutAfterWord(text, room);
      if (piece.empty() && r == 0 && i == 0) piece = CutAnywhere(text, room);
      if (piece.empty()) {
        ++build.sensesDropped;
        continue;
      }
      ++build.sensesCut;
    }
    kept[r][i] = piece;
    has[r][i] = true;
    shown[r] = true;
    used += opening + piece.size() + 1;
  }
  std::vector<Reading> fitted;
  for (size_t r = 0; r < readings; ++r) {
    if (!shown[r]) {
      ++build.readingsDropped;
      continue;
    }
    Reading reading = line.readings[r];
    reading.senses.clear();
    for (size_t i = 0; i < kept[r].size(); ++i) {
      if (has[r][i]) reading.senses.push_back({kept[r][i], line.readings[r].senses[i].pointer});
    }
    fitted.push_back(std::move(reading));
  }
  line.readings = std::move(fitted);
}

}  // namespace datagen
