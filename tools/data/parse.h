// SPDX-License-Identifier: MIT
// Parsing the sources: the dictionary script's body, CC-CEDICT lines, Unihan fields, our two character tables.
#ifndef GLOSSETS_TOOLS_DATA_PARSE_H
#define GLOSSETS_TOOLS_DATA_PARSE_H

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace datagen {

constexpr const char* CedictMember = "package/lib/data/cedict_ts.u8.js";

// UTF-8 text as code points; malformed bytes give U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
// The dictionary text of cedict_ts.u8.js: the body between the first and the last backquote, read as text only.
std::string CedictBody(std::string_view script);

struct CedictEntry {
  std::u32string traditional;
  std::u32string simplified;
  std::string pinyin;               // UTF-8, as in the source
  std::vector<std::string> glosses;  // UTF-8, without the slashes
};
struct CedictText {
  std::vector<CedictEntry> entries;
  int read = 0;       // lines that are neither comments nor empty
  int malformed = 0;  // of those, lines that are not "TRAD SIMP [pinyin] /gloss/.../"
};
CedictText ParseCedict(std::string_view text);

struct UnihanData {
  std::unordered_map<char32_t, std::vector<char32_t>> simplified;  // kSimplifiedVariant
  std::unordered_map<char32_t, std::vector<char32_t>> semantic;    // kSemanticVariant
  std::unordered_map<char32_t, std::vector<char32_t>> zvariant;    // kZVariant
  std::unordered_map<char32_t, std::string> reading;               // first kMandarin reading, tone number form
  // kHanyuPinlu: each reading (tone number form) with how often a corpus used it.
  std::unordered_map<char32_t, std::vector<std::pair<std::string, int>>> pinlu;
  std::unordered_map<char32_t, int> frequency;  // kFrequency: 1 the most frequent to 5
  std::unordered_map<char32_t, std::vector<std::string>> cantonese;  // kCantonese: Jyutping, as given
};
void ReadUnihanVariants(std::string_view text, UnihanData* data);
void ReadUnihanReadings(std::string_view text, UnihanData* data);  // kMandarin, kHanyuPinlu and kCantonese
void ReadUnihanFrequencies(std::string_view text, UnihanData* data);
// rime-data-jyut6ping3's lists (its words, its characters): after the header's "..." line, WORD TAB JYUTPING
// [TAB WEIGHT%] lines. Each word's readings, the most weighted first (no weight counts as 100%), ties in the file's
// order. A list without the header's end, with a line of another shape or with no word is refused (SourceError,
// naming `name` and the line).
using JyutpingList = std::unordered_map<std::string, std::vector<std::string>>;
JyutpingList ReadJyutpingList(std::string_view text, const std::string& name);

// "qiū" gives "qiu1", "lǚ" gives "lu:3" (CC-CEDICT's spelling), a syllable without a mark gets 5; "" if unreadable.
std::string ToneNumberPinyin(std::string_view marked);

// data/symbols.txt: "U+XXXX<TAB>character<TAB>replacement" lines; the replacements come back in EUC.
std::map<char32_t, std::string> ParseExpansions(std::string_view text);
// data/variants.txt: "U+XXXX<TAB>character<TAB>stand-in<TAB>reason" lines for characters GB 2312 lacks; the
// stand-in is one GB 2312 character, given back in EUC.
std::map<char32_t, std::string> ParseStandIns(std::string_view text);

}  // namespace datagen

#endif
