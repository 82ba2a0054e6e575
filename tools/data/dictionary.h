// SPDX-License-Identifier: MIT
// The dictionary text "cdicteuc" and its entries file: CC-CEDICT entries as GB 2312 lines.
#ifndef GLOSSETS_TOOLS_DATA_DICTIONARY_H
#define GLOSSETS_TOOLS_DATA_DICTIONARY_H

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "mapping.h"
#include "parse.h"

namespace datagen {

// Converts characters as converted clipboard text shows them: a Big5 character by its table entry, any
// other character by the mapper.
class TextConverter {
 public:
  TextConverter(const TableBuild& tables, const CharMapper& mapper) : tables_(tables), mapper_(mapper) {}
  const CharMapping& Convert(char32_t ch);
  // Every character converted; ASCII stays, control characters become spaces.
  std::string ConvertText(std::u32string_view text);
  // A headword: ASCII and characters that become one GB 2312 character; false when another one occurs.
  bool ConvertWord(std::u32string_view word, std::string* out);
  // True when some Big5 code of the tables decodes to ch.
  static bool InBig5(char32_t ch);
  // True when every character of converted text is ASCII or the table entry of some Big5 code.
  bool Reachable(std::string_view euc);
  // True when every character of word is ASCII or a Big5 character that the tables give as itself or as its
  // simplified form (not through a variant or an expansion).
  bool WrittenAsItself(std::u32string_view word);

 private:
  const TableBuild& tables_;
  const CharMapper& mapper_;
  std::unordered_map<char32_t, CharMapping> cache_;
  std::unordered_set<std::string> tableChars_;  // the GB 2312 characters that table entries give
};

// A gloss: a cross-reference "TRAD|SIMP" is written once when both sides convert alike, and only the side that
// converts to GB 2312 characters when the other one does not.
std::string ConvertGloss(std::string_view gloss, TextConverter& converter);

// A line's text before its CR LF holds at most this many bytes: MatchLine's 200 less CR, LF and NUL.
constexpr size_t LineBytesMax = 197;

// A sense that only sends the reader to another word: "(old) variant of X", "used in X", "see X",
// "also written X", "surname X", a numeral system's digit. gloss is the source's text. *target is where the word it points to starts (npos
// when it names none).
bool IsPointerSense(std::string_view gloss, size_t* target = nullptr);

// What set the order of a line's first two readings.
enum class OrderRule { Name, Pinlu, Words, Mandarin, RealSense, Source };
constexpr int OrderRuleCount = 6;
const char* OrderRuleName(OrderRule rule);

// The dictionary's figures, which the build's report shows.
struct DictionaryCounts {
  int kept = 0;         // entries written into a line
  int leftOut = 0;      // entries whose headword has a character without one GB 2312 character
  int unreachable = 0;  // entries whose headword has a character that no Big5 code decodes to
  int onlyEntries = 0;  // of such entries, those kept as the only ones of a headword Big5 text can reach
  int merged = 0;       // entries whose senses went into the line of an earlier entry
  int lines = 0;
  int multiReading = 0;     // lines with more than one reading
  int selfPointers = 0;     // glosses dropped as pointing to their own line
  int repeats = 0;          // glosses dropped as repeating one of the same reading
  int emptyReadings = 0;    // readings dropped because nothing but self-pointers was left
  int shortened = 0;        // lines whose senses did not all fit
  int sensesDropped = 0;    // senses left out to fit
  int readingsDropped = 0;  // readings left out to fit
  int sensesCut = 0;        // senses cut by the limit after a word (or, for a first sense, anywhere), marked "..."
  int refitted = 0;         // shortened lines that fitting by the senses' places alone would have written otherwise
  std::array<int, OrderRuleCount> orderRule{};
};
struct DictionaryBuild : DictionaryCounts {
  std::string text;                         // "cdicteuc"
  std::string entries;                      // "cdictentries": each line's whole entries, in the library's layout
  std::vector<const CedictEntry*> entryOrder;  // the entries of the lines, in the lines' order and their own
  std::vector<std::string> leftOutEntries;  // "TRAD SIMP [pinyin] (the character)", UTF-8
  std::vector<std::string> unreachableEntries;
};
// One line per converted headword; its readings by use, each with its senses, then CR LF.
DictionaryBuild BuildDictionary(const CedictText& cedict, const UnihanData& unihan, TextConverter& converter);

// The route by which an entry reached its line, as the entries file names it: the least direct of its
// characters' routes.
const char* EntryRouteName(const CedictEntry& entry, TextConverter& converter);

}  // namespace datagen

#endif
