// SPDX-License-Identifier: MIT
// The character mapping to GB 2312 and the two conversion tables that hold it for every Big5 code.
#include <algorithm>

#include "mapping.h"

#include "codepages/codepage.h"

namespace datagen {
namespace {

std::string GbBytes(unsigned code) {
  return std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

const std::string& Geta() {
  static const std::string geta{static_cast<char>(GetaLead), static_cast<char>(GetaTrail)};
  return geta;
}

// The first candidate that GB 2312 holds, as its two bytes; "" when none does.
std::string FirstInGb(const std::vector<char32_t>& candidates) {
  for (char32_t candidate : candidates) {
    if (unsigned gb = UnicodeToGbCode(candidate)) return GbBytes(gb);
  }
  return "";
}

template <typename Map>
const std::vector<char32_t>& Candidates(const Map& map, char32_t ch) {
  static const std::vector<char32_t> none;
  auto found = map.find(ch);
  return found == map.end() ? none : found->second;
}

// A string the table entry holds itself, without a supplement number: one GB 2312 character, or one or two
// ASCII bytes (an entry's first byte 0x80 to 0x9F would read as a reference, a NUL would end the text).
bool FitsInEntry(const std::string& text) {
  if (text.empty() || text.size() > 2) return false;
  unsigned char first = static_cast<unsigned char>(text[0]);
  if (first >= 0x80 && first <= 0x9F) return false;
  return text.find('\0') == std::string::npos;
}

}  // namespace

const char* RouteName(Route route) {
  static const char* const names[RouteCount] = {"itself",    "simplified", "our variant", "variant",
                                                "expansion", "reading",    "geta mark"};
  return names[static_cast<int>(route)];
}

bool IsSingleGbChar(const CharMapping& mapping) {
  return mapping.route != Route::Geta && mapping.text.size() == 2 &&
         static_cast<unsigned char>(mapping.text[0]) >= 0xA1 && static_cast<unsigned char>(mapping.text[1]) >= 0xA1;
}

CharMapper::CharMapper(const std::vector<CedictEntry>& entries, const UnihanData& unihan,
                       const std::map<char32_t, std::string>& expansions,
                       const std::map<char32_t, std::string>& standIns)
    : unihan_(unihan), expansions_(expansions), standIns_(standIns) {
  // Character pairs from entries whose two forms have the same length, counted.
  std::unordered_map<char32_t, std::unordered_map<char32_t, int>> counts;
  for (const CedictEntry& entry : entries) {
    if (entry.traditional.size() != entry.simplified.size()) continue;
    for (size_t i = 0; i < entry.traditional.size(); ++i) {
      if (entry.traditional[i] != entry.simplified[i]) ++counts[entry.traditional[i]][entry.simplified[i]];
    }
  }
  for (const auto& [traditional, simplified] : counts) {
    std::vector<std::pair<int, char32_t>> ranked;
    for (const auto& [ch, count] : simplified) ranked.emplace_back(-count, ch);
    std::sort(ranked.begin(), ranked.end());  // most frequent first, then the lower code point
    std::vector<char32_t>& list = pairs_[traditional];
    for (const auto& [count, ch] : ranked) list.push_back(ch);
  }
}

CharMapping CharMapper::Map(char32_t ch) const {
  if (ch < 0x80) return {Route::Itself, std::string(1, static_cast<char>(ch))};
  if (unsigned gb = UnicodeToGbCode(ch)) return {Route::Itself, GbBytes(gb)};
  std::string text = FirstInGb(Candidates(pairs_, ch));
  if (text.empty()) text = FirstInGb(Candidates(unihan_.simplified, ch));
  if (!text.empty()) return {Route::Simplified, text};
  if (auto found = standIns_.find(ch); found != standIns_.end()) return {Route::StandIn, found->second};
  text = FirstInGb(Candidates(unihan_.semantic, ch));
  if (text.empty()) text = FirstInGb(Candidates(unihan_.zvariant, ch));
  if (!text.empty()) return {Route::Variant, text};
  if (auto found = expansions_.find(ch); found != expansions_.end()) return {Route::Expansion, found->second};
  if (auto found = unihan_.reading.find(ch); found != unihan_.reading.end()) {
    return {Route::Reading, "{" + found->second + "}"};
  }
  return {Route::Geta, Geta()};
}

int SupplementPacker::Add(const std::string& text) {
  if (auto found = numbers_.find(text); found != numbers_.end()) return found->second;
  if (text.size() > SupplementStringMax || text.find('\0') != std::string::npos) return -1;
  int size = static_cast<int>(text.size()) + 1;
  if (Numbers() >= SupplementNumbers || SupplementOffsetBytes + stringBytes_ + size > SupplementBytes) return -1;
  int number = Numbers();
  strings_.push_back(text);
  numbers_.emplace(text, number);
  stringBytes_ += size;
  longest_ = std::max(longest_, size - 1);
  return number;
}

int SupplementPacker::BytesUsed() const { return SupplementOffsetBytes + stringBytes_; }

std::string SupplementPacker::Bytes() const {
  std::string bytes(SupplementBytes, '\0');
  // Unused numbers point at the last byte, always a NUL: padding, or the NUL of the last string.
  int unused = SupplementBytes - 1;
  int offset = SupplementOffsetBytes;
  for (int j = 0; j < SupplementNumbers; ++j) {
    int at = unused;
    if (j < Numbers()) {
      at = offset;
      bytes.replace(static_cast<size_t>(offset), strings_[j].size(), strings_[j]);
      offset += static_cast<int>(strings_[j].size()) + 1;
    }
    bytes[2 * j] = static_cast<char>(at & 0xFF);  // offsets are stored low byte first
    bytes[2 * j + 1] = static_cast<char>(at >> 8);
  }
  return bytes;
}

TableBuild BuildTables(const CharMapper& mapper) {
  TableBuild tables;
  tables.entry.assign(TableEntries + 1, CharMapping{Route::Geta, Geta()});
  for (int number = 1; number <= TableEntries; ++number) {
    unsigned code = Big5CodeOfNumber(number);
    char32_t ch = Big5CodeToUnicode(code >> 8, code & 0xFF);
    if (ch == 0) {
      ++tables.undecodable;
    } else {
      tables.entry[number] = mapper.Map(ch);
    }
  }

  // Supplement numbers go to our expansions first, then to the readings, so that a full table never costs an
  // expansion; within each, in Big5 order.
  SupplementPacker packer;
  std::vector<int> reference(TableEntries + 1, -1);
  for (Route route : {Route::Expansion, Route::Reading}) {
    for (int number = 1; number <= TableEntries; ++number) {
      CharMapping& mapping = tables.entry[number];
      if (mapping.route != route || FitsInEntry(mapping.text)) continue;
      reference[number] = packer.Add(mapping.text);
      if (reference[number] < 0) {
        ++tables.supplementFull;
        mapping = CharMapping{Route::Geta, Geta()};
      }
    }
  }

  tables.big5Table.assign(TableBytes, '\0');
  for (int number = 1; number <= TableEntries; ++number) {
    const CharMapping& mapping = tables.entry[number];
    char* entry = &tables.big5Table[2 * static_cast<size_t>(number - 1)];
    if (reference[number] >= 0) {
      entry[0] = static_cast<char>(0x80 + (reference[number] >> 8));  // references are stored high byte first
      entry[1] = static_cast<char>(reference[number] & 0xFF);
    } else {
      entry[0] = mapping.text[0];
      entry[1] = mapping.text.size() > 1 ? mapping.text[1] : '\0';
    }
    ++tables.routeCount[static_cast<int>(mapping.route)];
    unsigned code = Big5CodeOfNumber(number);
    if (code >= Level1First && code <= Level1Last && Big5CodeToUnicode(code >> 8, code & 0xFF) != 0) {
      ++tables.level1Codes;
      if (IsSingleGbChar(mapping)) ++tables.level1Mapped;
    }
  }
  tables.supplementTable = packer.Bytes();
  tables.supplementNumbers = packer.Numbers();
  tables.supplementBytes = packer.BytesUsed();
  tables.longestSupplement = packer.Longest();
  return tables;
}

}  // namespace datagen
