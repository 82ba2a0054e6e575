// SPDX-License-Identifier: MIT
// The character mapping to GB 2312 and the two conversion tables, "b2jtab.tbl" and "suptab.tbl", that hold it.
#ifndef GLOSSETS_TOOLS_DATA_MAPPING_H
#define GLOSSETS_TOOLS_DATA_MAPPING_H

#include <array>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "convert/big5.h"
#include "parse.h"

namespace datagen {

constexpr unsigned char GetaLead = 0xA1;  // GB 2312 0xA1 0xFE is the geta mark U+3013
constexpr unsigned char GetaTrail = 0xFE;
constexpr int TableEntries = Big5TableEntries;  // Big5CharNumbers 1 to 13973 (lead bytes 0xA1 to 0xF9)
constexpr int TableBytes = Big5TableRead;
constexpr int SupplementNumbers = SupplementCount;
constexpr int SupplementBytes = SupplementTableRead;
constexpr int SupplementOffsetBytes = 2 * SupplementNumbers;
constexpr int SupplementStringMax = 255;
constexpr unsigned Level1First = 0xA440;  // Big5 level-1 hanzi
constexpr unsigned Level1Last = 0xC67E;

enum class Route { Itself, Simplified, StandIn, Variant, Expansion, Reading, Geta };
constexpr int RouteCount = 7;
const char* RouteName(Route route);

struct CharMapping {
  Route route;
  std::string text;  // EUC bytes: one GB 2312 character, or a supplement string, or the geta mark
};
bool IsSingleGbChar(const CharMapping& mapping);

// Maps one character to GB 2312: itself; its simplified form (CC-CEDICT pairs by frequency, then Unihan's
// simplified variants); our stand-in; Unihan's semantic then Z variants; our expansion; its reading in braces;
// the geta mark.
class CharMapper {
 public:
  CharMapper(const std::vector<CedictEntry>& entries, const UnihanData& unihan,
             const std::map<char32_t, std::string>& expansions, const std::map<char32_t, std::string>& standIns);
  CharMapping Map(char32_t ch) const;

 private:
  std::unordered_map<char32_t, std::vector<char32_t>> pairs_;  // traditional -> simplified, most frequent first
  const UnihanData& unihan_;
  const std::map<char32_t, std::string>& expansions_;
  const std::map<char32_t, std::string>& standIns_;
};

// Hands out supplement numbers; equal strings share one. Add gives -1 when the string breaks a limit.
class SupplementPacker {
 public:
  int Add(const std::string& text);
  int Numbers() const { return static_cast<int>(strings_.size()); }
  int BytesUsed() const;  // offset table plus strings with their NULs
  int Longest() const { return longest_; }
  std::string Bytes() const;  // the whole "suptab.tbl", exactly SupplementBytes long

 private:
  std::vector<std::string> strings_;
  std::unordered_map<std::string, int> numbers_;
  int stringBytes_ = 0;
  int longest_ = 0;
};

// Big5CharNumber k (1 to 14758) to its code, lead << 8 | trail.
using ::Big5CodeOfNumber;
// The Big5CharNumber of a code, or -1.
constexpr int Big5NumberOfCode(unsigned code) {
  return code > 0xFFFF ? -1 : Big5Index(static_cast<unsigned char>(code >> 8), static_cast<unsigned char>(code & 0xFF));
}

// The tables' figures, which the build's report shows.
struct TableCounts {
  std::array<int, RouteCount> routeCount{};
  int undecodable = 0;      // codes the layer's Big5 does not decode (given the geta mark)
  int supplementFull = 0;   // strings that found no room (given the geta mark)
  int level1Codes = 0;      // decodable codes 0xA440 to 0xC67E
  int level1Mapped = 0;     // of those, mapped to a GB 2312 character
  int supplementNumbers = 0;
  int supplementBytes = 0;
  int longestSupplement = 0;
};
struct TableBuild : TableCounts {
  std::string big5Table;        // "b2jtab.tbl", TableBytes long
  std::string supplementTable;  // "suptab.tbl", SupplementBytes long
  std::vector<CharMapping> entry;  // by Big5CharNumber (entry 0 unused): the text the two tables give
};
TableBuild BuildTables(const CharMapper& mapper);

}  // namespace datagen

#endif
