// SPDX-License-Identifier: MIT
// Parsing the sources: the dictionary script, CC-CEDICT lines, Unihan variant and reading fields, our tables.
#include <algorithm>
#include <cstdlib>

#include "parse.h"

#include "codepages/codepage.h"
#include "mapping.h"
#include "pinned/pinned.h"

namespace datagen {

using pinned::SourceError;

// Turns source texts already in memory into entries, lists and maps for the builder. CedictBody
// cuts the dictionary text out of its script, and ParseCedict reads text of that kind line by
// line. The three ReadUnihan functions add to a UnihanData that the caller passes in, each to maps
// of its own, so they can run in any order. Strictness differs: Unihan lines that do not fit are
// skipped and dictionary lines that do not fit are counted, while the Jyutping list and the
// character tables throw SourceError with the line number.
std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  size_t pos = 0;
  while (pos < text.size()) out += NextUtf8(text, &pos);
  return out;
}

std::string CedictBody(std::string_view script) {
  size_t first = script.find('`');
  size_t last = script.rfind('`');
  // With a single backquote both searches find the same place, so equal positions mean that the
  // text has no end. Two backquotes side by side pass and give an empty body.
  if (first == std::string_view::npos || last == first) {
    throw SourceError(std::string(CedictMember) + ": no dictionary text between backquotes");
  }
  std::string_view body = script.substr(first + 1, last - first - 1);
  // Inside a template literal these would change the text when run; we read it as it stands, so refuse them.
  if (body.find('\\') != std::string_view::npos) {
    throw SourceError(std::string(CedictMember) + ": the dictionary text holds a backslash; refusing it");
  }
  if (body.find("${") != std::string_view::npos) {
    throw SourceError(std::string(CedictMember) + ": the dictionary text holds \"${\"; refusing it");
  }
  return std::string(body);
}

namespace {

// Calls take(line) for every line of text, without its LF or a CR before it.
template <typename Take>
void ForEachLine(std::string_view text, Take take) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    // A last line without an LF runs to the end of the text; pos then lands past the end and stops
    // the loop. Text that ends in an LF yields no extra empty line, but empty lines within it are
    // passed on, which keeps the callers' line numbers right.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (line.ends_with('\r')) line.remove_suffix(1);
    take(line);
    pos = end + 1;
  }
}

// Empty fields are kept, so "a,,b" split at commas gives "a", "" and "b", and an empty line gives
// one empty field. The views point into the line's own text and must not outlive it.
std::vector<std::string_view> SplitFields(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  size_t pos = 0;
  while (true) {
    size_t end = line.find(separator, pos);
    fields.push_back(line.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
    if (end == std::string_view::npos) return fields;
    pos = end + 1;
  }
}

// "U+4E18" or "U+4E18<kMatthews" gives U+4E18; 0 when it is not a code point.
char32_t CodePoint(std::string_view field) {
  if (!field.starts_with("U+")) return 0;
  field.remove_prefix(2);
  field = field.substr(0, field.find('<'));
  // Six hex digits at most keep the value within 0xFFFFFF, so the sum below cannot overflow; the
  // last line then refuses what lies above 0x10FFFF.
  if (field.empty() || field.size() > 6) return 0;
  char32_t value = 0;
  for (char c : field) {
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return 0;
    value = value * 16 + static_cast<char32_t>(digit);
  }
  return value <= 0x10FFFF ? value : 0;
}

// Finds the delimiters first and fills the entry only once the shape is right. In "AB CD [x] /y/"
// the spaces are at 2 and 5, the bracket closes at 8 and the last slash is at 12, so the glosses
// start at 11 and are 12 - 8 - 3 = 1 byte long. A line with only empty glosses gives false with
// the entry already changed, so the caller must drop it.
bool ParseCedictLine(std::string_view line, CedictEntry* entry) {
  size_t space1 = line.find(' ');
  if (space1 == 0 || space1 == std::string_view::npos) return false;
  size_t space2 = line.find(' ', space1 + 1);
  if (space2 == std::string_view::npos || space2 == space1 + 1) return false;
  if (space2 + 1 >= line.size() || line[space2 + 1] != '[') return false;
  size_t close = line.find(']', space2 + 2);
  if (close == std::string_view::npos || line.substr(close + 1, 2) != " /") return false;
  size_t last = line.rfind('/');
  // The opening slash is at close + 2; if the last slash is that one, nothing closes the glosses.
  // Text after the last slash is ignored.
  if (last <= close + 2) return false;
  entry->traditional = DecodeUtf8(line.substr(0, space1));
  entry->simplified = DecodeUtf8(line.substr(space1 + 1, space2 - space1 - 1));
  entry->pinyin = std::string(line.substr(space2 + 2, close - space2 - 2));
  entry->glosses.clear();
  for (std::string_view gloss : SplitFields(line.substr(close + 3, last - close - 3), '/')) {
    if (!gloss.empty()) entry->glosses.emplace_back(gloss);
  }
  return !entry->glosses.empty();
}

}  // namespace

CedictText ParseCedict(std::string_view text) {
  CedictText cedict;
  ForEachLine(text, [&](std::string_view line) {
    if (line.empty() || line.starts_with('#')) return;
    // Counted before parsing, so each line read ends up either in entries or in malformed.
    ++cedict.read;
    CedictEntry entry;
    if (ParseCedictLine(line, &entry)) {
      cedict.entries.push_back(std::move(entry));
    } else {
      ++cedict.malformed;
    }
  });
  return cedict;
}

void ReadUnihanVariants(std::string_view text, UnihanData* data) {
  ForEachLine(text, [&](std::string_view line) {
    if (line.empty() || line.starts_with('#')) return;
    std::vector<std::string_view> fields = SplitFields(line, '\t');
    if (fields.size() < 3) return;
    char32_t ch = CodePoint(fields[0]);
    std::unordered_map<char32_t, std::vector<char32_t>>* target =
        fields[1] == "kSimplifiedVariant" ? &data->simplified
        : fields[1] == "kSemanticVariant" ? &data->semantic
        : fields[1] == "kZVariant"        ? &data->zvariant
                                          : nullptr;
    if (ch == 0 || target == nullptr) return;
    for (std::string_view value : SplitFields(fields[2], ' ')) {
      // The order of the field is kept, and it matters: CharMapper takes the first candidate that
      // GB 2312 holds. Values that are not code points are passed over without creating an entry.
      if (char32_t variant = CodePoint(value)) (*target)[ch].push_back(variant);
    }
  });
}

void ReadUnihanReadings(std::string_view text, UnihanData* data) {
  ForEachLine(text, [&](std::string_view line) {
    if (line.empty() || line.starts_with('#')) return;
    std::vector<std::string_view> fields = SplitFields(line, '\t');
    if (fields.size() < 3) return;
    char32_t ch = CodePoint(fields[0]);
    if (ch == 0) return;
    if (fields[1] == "kMandarin") {
      // Only the first of several readings, up to the first space, is used.
      std::string reading = ToneNumberPinyin(fields[2].substr(0, fields[2].find(' ')));
      // An unreadable reading is not stored, so CharMapper::Map goes on to the geta mark instead
      // of giving empty braces.
      if (!reading.empty()) data->reading[ch] = reading;
    } else if (fields[1] == "kHanyuPinlu") {
      // "de(5096) dé(1496)": each reading with the number of times it was counted.
      std::vector<std::pair<std::string, int>> counts;
      for (std::string_view value : SplitFields(fields[2], ' ')) {
        size_t open = value.find('(');
        if (open == std::string_view::npos || !value.ends_with(')')) continue;
        std::string reading = ToneNumberPinyin(value.substr(0, open));
        // For "de(5096)" open is 2 and the size is 8, so 8 - 2 - 2 = 4 digits are taken.
        std::string_view digits = value.substr(open + 1, value.size() - open - 2);
        // At most nine digits keep the count below the limit of a 32-bit int, so atoi cannot
        // overflow.
        if (reading.empty() || digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string_view::npos) {
          continue;
        }
        counts.emplace_back(reading, std::atoi(std::string(digits).c_str()));
      }
      // A later line for the same character replaces these counts, whereas Cantonese readings add
      // up and stay as written.
      if (!counts.empty()) data->pinlu[ch] = std::move(counts);
    } else if (fields[1] == "kCantonese") {
      for (std::string_view value : SplitFields(fields[2], ' '))
        if (!value.empty()) data->cantonese[ch].emplace_back(value);
    }
  });
}

void ReadUnihanFrequencies(std::string_view text, UnihanData* data) {
  ForEachLine(text, [&](std::string_view line) {
    if (line.empty() || line.starts_with('#')) return;
    std::vector<std::string_view> fields = SplitFields(line, '\t');
    if (fields.size() < 3 || fields[1] != "kFrequency") return;
    char32_t ch = CodePoint(fields[0]);
    // Anything but a single digit from 1 to 5 is passed over, and the character then gets no
    // frequency from this line.
    if (ch != 0 && fields[2].size() == 1 && fields[2][0] >= '1' && fields[2][0] <= '5') {
      data->frequency[ch] = fields[2][0] - '0';
    }
  });
}

namespace {

// Syllables of lower-case letters each ending in a tone number 1 to 6, one space apart: "hok6 saang1".
bool IsJyutping(std::string_view reading) {
  // Letters seen since the last tone number: a number needs at least one before it, and any left
  // over at the end mean a syllable without a tone.
  size_t letters = 0;
  for (size_t i = 0; i < reading.size(); i++) {
    char c = reading[i];
    if (c >= 'a' && c <= 'z') {
      letters++;
    } else if (c >= '1' && c <= '6' && letters > 0) {
      letters = 0;
      // After a tone number comes the end or a space with more text behind it. In "hok6 saang1"
      // the 6 is at 3 and the space at 4 is skipped, so the loop goes on at the "s"; a second
      // space would fail as an unexpected character.
      if (i + 1 < reading.size() && (reading[i + 1] != ' ' || i + 2 == reading.size())) return false;
      if (i + 1 < reading.size()) i++;
    } else {
      return false;
    }
  }
  return !reading.empty() && letters == 0;
}

// "5%" gives 5; -1 for anything else.
double WeightOf(std::string_view field) {
  if (field.size() < 2 || field.size() > 8 || field.back() != '%') return -1;
  std::string number(field.substr(0, field.size() - 1));
  if (number.find_first_not_of("0123456789.") != std::string::npos) return -1;
  char* end = nullptr;
  double weight = std::strtod(number.c_str(), &end);
  // strtod stops at what it cannot read, so "1.2.3" or a lone "." does not reach the end of the
  // string and gives -1.
  return end == number.c_str() + number.size() && weight <= 100 ? weight : -1;
}

}  // namespace

JyutpingList ReadJyutpingList(std::string_view text, const std::string& name) {
  JyutpingList list;
  std::unordered_map<std::string, std::vector<std::pair<double, std::string>>> weighed;
  bool body = false;
  size_t number = 0;
  ForEachLine(text, [&](std::string_view line) {
    // Header lines count too, so that the number in an error is the line's place in the whole
    // text.
    number++;
    if (!body) {
      body = line == "...";
      return;
    }
    if (line.empty() || line.starts_with('#')) return;
    std::vector<std::string_view> fields = SplitFields(line, '\t');
    // A reading without a weight gets 100, the highest that WeightOf accepts, so no weighted
    // reading sorts before it except a tie listed earlier.
    double weight = fields.size() == 3 ? WeightOf(fields[2]) : 100;
    if (fields.size() < 2 || fields.size() > 3 || fields[0].empty() || !IsJyutping(fields[1]) || weight < 0)
      throw SourceError(name + ", line " + std::to_string(number) + ": not WORD<TAB>JYUTPING[<TAB>WEIGHT%]");
    weighed[std::string(fields[0])].emplace_back(weight, fields[1]);
  });
  if (!body) throw SourceError(name + ": no \"...\" line ends its header");
  if (weighed.empty()) throw SourceError(name + ": no readings found");
  for (auto& [word, readings] : weighed) {
    // Highest weight first; the stable sort leaves equal weights in the order of the list. The
    // loop below then keeps a repeated reading only at its first, best place.
    std::stable_sort(readings.begin(), readings.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string>& out = list[word];
    for (auto& reading : readings)
      if (std::find(out.begin(), out.end(), reading.second) == out.end()) out.push_back(std::move(reading.second));
  }
  return list;
}

// Collects plain letters and remembers the tone, which goes at the end: "lǜ" becomes "lu:4", and
// "de", without a mark, becomes "de5". Capitals are lowered. A character that is neither a letter
// nor in the table makes the whole result "", which callers take as no reading.
std::string ToneNumberPinyin(std::string_view marked) {
  struct Marked {
    char32_t ch;
    const char* base;
    int tone;
  };
  static const Marked table[] = {
      {U'ā', "a", 1}, {U'á', "a", 2}, {U'ǎ', "a", 3}, {U'à', "a", 4}, {U'ē', "e", 1}, {U'é', "e", 2},
      {U'ě', "e", 3}, {U'è', "e", 4}, {U'ī', "i", 1}, {U'í', "i", 2}, {U'ǐ', "i", 3}, {U'ì', "i", 4},
      {U'ō', "o", 1}, {U'ó', "o", 2}, {U'ǒ', "o", 3}, {U'ò', "o", 4}, {U'ū', "u", 1}, {U'ú', "u", 2},
      {U'ǔ', "u", 3}, {U'ù', "u", 4}, {U'ǖ', "u:", 1}, {U'ǘ', "u:", 2}, {U'ǚ', "u:", 3}, {U'ǜ', "u:", 4},
      {U'ü', "u:", 0}, {U'ń', "n", 2}, {U'ň', "n", 3}, {U'ǹ', "n", 4}, {U'ḿ', "m", 2}, {U'ê', "e", 0},
      {U'ế', "e", 2}, {U'ề', "e", 4},
      // Combining marks, as in "ê̄" and "m̀".
      {0x0304, "", 1}, {0x0301, "", 2}, {0x030C, "", 3}, {0x0300, "", 4}, {0x0302, "", 0}};
  std::string out;
  int tone = 0;
  size_t pos = 0;
  while (pos < marked.size()) {
    char32_t ch = NextUtf8(marked, &pos);
    if (ch < 0x80) {
      if (ch >= 'A' && ch <= 'Z') ch += 'a' - 'A';
      if (ch < 'a' || ch > 'z') return "";
      out += static_cast<char>(ch);
      continue;
    }
    const Marked* found = nullptr;
    for (const Marked& m : table) {
      if (m.ch == ch) found = &m;
    }
    if (found == nullptr) return "";
    out += found->base;
    // Tone 0 in the table means that the character carries no tone, so it must not clear one
    // already found. A combining mark has an empty base and only sets the tone: "m̀" gives "m4".
    if (found->tone != 0) tone = found->tone;
  }
  if (out.empty()) return "";
  return out + static_cast<char>('0' + (tone == 0 ? 5 : tone));
}

namespace {

// Lines "U+XXXX<TAB>character<TAB>replacement[<TAB>...]" of one of our tables; the replacements in EUC. check
// sees the fields and the EUC replacement and gives an error text, or "" when the line is good.
template <typename Check>
std::map<char32_t, std::string> ParseCharTable(std::string_view text, const char* table, Check check) {
  std::map<char32_t, std::string> replacements;
  int number = 0;
  ForEachLine(text, [&](std::string_view line) {
    ++number;
    if (line.empty() || line.starts_with('#')) return;
    std::string where = std::string(table) + ", line " + std::to_string(number) + ": ";
    std::vector<std::string_view> fields = SplitFields(line, '\t');
    if (fields.size() < 3) throw SourceError(where + "expected U+XXXX, the character and its replacement");
    char32_t ch = CodePoint(fields[0]);
    // The code and the character must name the same single character, so a slip in either column
    // is caught. ParseStandIns relies on this when it takes the first character of the field.
    if (ch == 0 || DecodeUtf8(fields[1]) != std::u32string(1, ch)) {
      throw SourceError(where + "the character does not match its code");
    }
    std::string euc;
    size_t pos = 0;
    while (pos < fields[2].size()) {
      char32_t c = NextUtf8(fields[2], &pos);
      // Square brackets would be dropped by the annotation as if they held a reading.
      if (c == '[' || c == ']') throw SourceError(where + "no square brackets in a replacement");
      if (c >= 0x20 && c < 0x7F) {
        euc += static_cast<char>(c);
      } else if (unsigned gb = UnicodeToGbCode(c)) {
        euc += static_cast<char>(gb >> 8);
        euc += static_cast<char>(gb & 0xFF);
      } else {
        throw SourceError(where + "the replacement holds a character that GB 2312 lacks");
      }
    }
    // SupplementPacker::Add refuses longer strings, and BuildTables would then put the geta mark
    // in place of the replacement.
    if (euc.size() > SupplementStringMax) throw SourceError(where + "a replacement of at most 255 bytes expected");
    if (std::string error = check(fields, euc); !error.empty()) throw SourceError(where + error);
    if (!replacements.emplace(ch, euc).second) throw SourceError(where + "the character is listed twice");
  });
  return replacements;
}

}  // namespace

// Needs no check beyond the shared ones; columns after the third are ignored.
std::map<char32_t, std::string> ParseExpansions(std::string_view text) {
  return ParseCharTable(text, "expansion table",
                        [](const std::vector<std::string_view>&, const std::string&) { return std::string(); });
}

std::map<char32_t, std::string> ParseStandIns(std::string_view text) {
  return ParseCharTable(text, "variant table", [](const std::vector<std::string_view>& fields, const std::string& euc) {
    if (euc.size() != 2 || static_cast<unsigned char>(euc[0]) < 0xA1)
      return std::string("one GB 2312 character expected");
    if (UnicodeToGbCode(DecodeUtf8(fields[1])[0]) != 0) return std::string("the character is in GB 2312 already");
    // A fourth column that is empty or holds only spaces counts as missing.
    if (fields.size() < 4 || fields[3].find_first_not_of(' ') == std::string_view::npos) {
      return std::string("the reason for the stand-in is missing");
    }
    return std::string();
  });
}

}  // namespace datagen
