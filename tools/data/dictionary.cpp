// SPDX-License-Identifier: MIT
// The dictionary text: CC-CEDICT entries as GB 2312 lines, converted exactly as the clipboard text is.
#include "dictionary.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <tuple>
#include <unordered_set>

#include "codepages/codepage.h"
#include "entries/entries.h"
#include "fit.h"

namespace datagen {
namespace {

// A character that may belong to either side of a cross-reference "TRAD|SIMP".
bool InReference(char32_t ch) {
  return ch >= 0x80 || (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

bool HasNonAscii(std::u32string_view text) {
  for (char32_t ch : text) {
    if (ch >= 0x80) return true;
  }
  return false;
}

std::string AsciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

const CharMapping& TextConverter::Convert(char32_t ch) {
  if (auto found = cache_.find(ch); found != cache_.end()) return found->second;
  CharMapping mapping;
  if (ch < 0x20 || ch == 0x7F) {
    // Keeps NUL and CR (and every other control byte) out of the dictionary text.
    mapping = {Route::Itself, " "};
  } else if (ch < 0x80) {
    mapping = {Route::Itself, std::string(1, static_cast<char>(ch))};
  } else {
    unsigned code = UnicodeToBig5Code(ch);
    int number = code != 0 ? Big5NumberOfCode(code) : -1;
    mapping = number >= 1 && number <= TableEntries ? tables_.entry[number] : mapper_.Map(ch);
  }
  return cache_.emplace(ch, mapping).first->second;
}

std::string TextConverter::ConvertText(std::u32string_view text) {
  std::string out;
  for (char32_t ch : text) out += Convert(ch).text;
  return out;
}

bool TextConverter::ConvertWord(std::u32string_view word, std::string* out) {
  out->clear();
  if (word.empty()) return false;
  for (char32_t ch : word) {
    if (ch <= 0x20 || ch == 0x7F) return false;
    if (ch < 0x80) {
      *out += static_cast<char>(ch);
      continue;
    }
    const CharMapping& mapping = Convert(ch);
    if (!IsSingleGbChar(mapping)) return false;
    *out += mapping.text;
  }
  return true;
}

bool TextConverter::InBig5(char32_t ch) {
  if (ch < 0x80) return true;
  unsigned code = UnicodeToBig5Code(ch);
  int number = code != 0 ? Big5NumberOfCode(code) : -1;
  return number >= 1 && number <= TableEntries;
}

bool TextConverter::Reachable(std::string_view euc) {
  if (tableChars_.empty()) {
    for (int number = 1; number <= TableEntries; ++number) {
      if (IsSingleGbChar(tables_.entry[number])) tableChars_.insert(tables_.entry[number].text);
    }
  }
  for (size_t i = 0; i < euc.size();) {
    if (static_cast<unsigned char>(euc[i]) < 0x80) {
      ++i;
      continue;
    }
    if (!tableChars_.contains(std::string(euc.substr(i, 2)))) return false;
    i += 2;
  }
  return true;
}

bool TextConverter::WrittenAsItself(std::u32string_view word) {
  for (char32_t ch : word) {
    if (ch < 0x80) continue;
    if (!InBig5(ch)) return false;
    Route route = Convert(ch).route;
    if (route != Route::Itself && route != Route::Simplified) return false;
  }
  return true;
}

std::string ConvertGloss(std::string_view gloss, TextConverter& converter) {
  std::u32string text = DecodeUtf8(gloss);
  std::u32string_view view(text);
  std::string out;
  size_t done = 0;  // text before this position is in out
  size_t i = 0;
  while (i < view.size()) {
    if (view[i] != U'|') {
      ++i;
      continue;
    }
    size_t left = i;
    while (left > done && InReference(view[left - 1])) --left;
    size_t right = i + 1;
    while (right < view.size() && InReference(view[right])) ++right;
    std::u32string_view traditional = view.substr(left, i - left);
    std::u32string_view simplified = view.substr(i + 1, right - i - 1);
    if (traditional.empty() || simplified.empty() || !(HasNonAscii(traditional) || HasNonAscii(simplified))) {
      ++i;
      continue;
    }
    out += converter.ConvertText(view.substr(done, left - done));
    std::string first = converter.ConvertText(traditional);
    std::string second = converter.ConvertText(simplified);
    // A side that GB 2312 cannot write (a reading in braces, the geta mark) is left out when the other one can.
    std::string word;
    bool firstWritten = converter.ConvertWord(traditional, &word);
    bool secondWritten = converter.ConvertWord(simplified, &word);
    if (second == first || (firstWritten && !secondWritten)) {
      out += first;
    } else if (secondWritten && !firstWritten) {
      out += second;
    } else {
      out += first + "|" + second;
    }
    done = i = right;
  }
  out += converter.ConvertText(view.substr(done));
  return out;
}

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-'; }

bool HasHighByte(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

bool IsPointerSense(std::string_view gloss, size_t* target) {
  size_t unused;
  if (target == nullptr) target = &unused;
  *target = std::string_view::npos;
  if (gloss.find(" numeral system") != std::string_view::npos && gloss.starts_with("numeral ")) return true;
  if (gloss.starts_with("surname ")) {
    std::string_view name = gloss.substr(8);
    return !name.empty() && name[0] >= 'A' && name[0] <= 'Z' && name.find(' ') == std::string_view::npos;
  }
  // "see X", "see also X", "used in X", "also written X", "variant of X" after a qualifier ("(old)") and up
  // to three words ("erhua", "less common"); X must be a Chinese word.
  size_t at = 0;
  if (gloss.starts_with('(')) {
    size_t close = gloss.find(") ");
    if (close == std::string_view::npos || close > 12) return false;
    at = close + 2;
  }
  std::string_view rest = gloss.substr(at);
  for (const char* lead : {"see also ", "see ", "used in ", "often used in ", "usually used in ", "also written "}) {
    if (at == 0 || lead[0] == 's') {
      if (rest.starts_with(lead) && HasHighByte(rest)) {
        *target = at + std::string_view(lead).size();
        return true;
      }
    }
  }
  for (int words = 0; words <= 3; ++words) {
    if (rest.starts_with("variant of ")) {
      if (!HasHighByte(rest)) return false;
      *target = gloss.size() - rest.size() + 11;
      return true;
    }
    size_t end = 0;
    while (end < rest.size() && IsLetter(rest[end])) ++end;
    if (end == 0 || end == rest.size() || rest[end] != ' ') return false;
    rest.remove_prefix(end + 1);
  }
  return false;
}

const char* EntryRouteName(const CedictEntry& entry, TextConverter& converter) {
  // From the most direct route to the least.
  static constexpr struct {
    Route route;
    const char* name;
  } Ranks[] = {{Route::Itself, "itself"},      {Route::Simplified, "simplified"}, {Route::Variant, "variant"},
               {Route::StandIn, "stand-in"},   {Route::Expansion, "expansion"},   {Route::Reading, "reading"},
               {Route::Geta, "geta mark"}};
  size_t least = 0;
  for (char32_t ch : entry.traditional) {
    if (ch < 0x80) continue;
    Route route = converter.Convert(ch).route;
    for (size_t rank = least; rank < std::size(Ranks); ++rank) {
      if (Ranks[rank].route == route) least = rank;
    }
  }
  return Ranks[least].name;
}

const char* OrderRuleName(OrderRule rule) {
  static const char* const names[OrderRuleCount] = {"a name's reading after the others", "kHanyuPinlu counts",
                                                    "words using the reading",           "kMandarin's first reading",
                                                    "real senses before pointers",       "source order"};
  return names[static_cast<int>(rule)];
}

namespace {

constexpr int NoFrequency = 6;  // after kFrequency's 5

struct KeptEntry {
  const CedictEntry* entry;
  std::string simplified;  // converted; "" when it equals the headword or does not convert
  bool asItself;           // written with Big5 characters taken as themselves or their simplified forms
  int frequency;           // kFrequency of the form's rarest character
  size_t order;            // position in the source
};

// The characters of converted text: one byte for ASCII, two for a GB 2312 character.
std::vector<std::string> EucChars(std::string_view text) {
  std::vector<std::string> chars;
  for (size_t i = 0; i < text.size();) {
    size_t width = static_cast<unsigned char>(text[i]) >= 0x80 && i + 1 < text.size() ? 2 : 1;
    chars.emplace_back(text.substr(i, width));
    i += width;
  }
  return chars;
}

std::vector<std::string> Syllables(const std::string& pinyin) {
  std::vector<std::string> syllables;
  size_t pos = 0;
  while (pos <= pinyin.size()) {
    size_t end = std::min(pinyin.find(' ', pos), pinyin.size());
    syllables.push_back(AsciiLower(pinyin.substr(pos, end - pos)));
    pos = end + 1;
  }
  return syllables;
}

bool IsName(const std::string& pinyin) { return !pinyin.empty() && pinyin[0] >= 'A' && pinyin[0] <= 'Z'; }

// Orders the readings of a line and tells which rule set the first two apart.
class ReadingOrder {
 public:
  ReadingOrder(const UnihanData& unihan, const std::unordered_map<std::string, int>& wordUses)
      : unihan_(unihan), wordUses_(wordUses) {}

  OrderRule Sort(const std::string& headword, std::vector<Reading>& readings) const {
    bool oneChar = headword.size() == 2 && static_cast<unsigned char>(headword[0]) >= 0xA1;
    char32_t ch =
        oneChar
            ? GbCodeToUnicode(static_cast<unsigned char>(headword[0]) << 8 | static_cast<unsigned char>(headword[1]))
            : 0;
    using Key = std::tuple<int, int, int, int, int, size_t>;  // one field per rule, in OrderRule's order
    auto key = [&](const Reading& reading) -> Key {
      if (!oneChar) {
        bool onlyPointers =
            std::all_of(reading.senses.begin(), reading.senses.end(), [](const Sense& sense) { return sense.pointer; });
        return {0, 0, 0, 0, onlyPointers ? 1 : 0, reading.order};
      }
      std::string lower = AsciiLower(reading.pinyin);
      int pinlu = 0;
      if (auto found = unihan_.pinlu.find(ch); found != unihan_.pinlu.end()) {
        for (const auto& [spelling, count] : found->second) {
          if (spelling == lower) pinlu = count;
        }
      }
      int words = 0;
      if (auto found = wordUses_.find(headword + lower); found != wordUses_.end()) words = found->second;
      auto mandarin = unihan_.reading.find(ch);
      bool first = mandarin != unihan_.reading.end() && mandarin->second == lower;
      return {IsName(reading.pinyin) ? 1 : 0, -pinlu, -words, first ? 0 : 1, 0, reading.order};
    };
    std::stable_sort(readings.begin(), readings.end(),
                     [&](const Reading& a, const Reading& b) { return key(a) < key(b); });
    Key a = key(readings[0]), b = key(readings[1]);
    if (std::get<0>(a) != std::get<0>(b)) return OrderRule::Name;
    if (std::get<1>(a) != std::get<1>(b)) return OrderRule::Pinlu;
    if (std::get<2>(a) != std::get<2>(b)) return OrderRule::Words;
    if (std::get<3>(a) != std::get<3>(b)) return OrderRule::Mandarin;
    if (std::get<4>(a) != std::get<4>(b)) return OrderRule::RealSense;
    return OrderRule::Source;
  }

 private:
  const UnihanData& unihan_;
  const std::unordered_map<std::string, int>& wordUses_;
};

// A pointer sense whose target, once converted, is the line's own headword and reading.
bool PointsToItself(std::string_view gloss, std::string_view converted, const std::string& headword,
                    const std::string& pinyin) {
  size_t target;
  if (!IsPointerSense(gloss, &target) || target == std::string::npos) return false;
  // The source's text before the target is ASCII, which the conversion keeps byte for byte.
  std::string_view to = converted.substr(std::min(target, converted.size()));
  return to == headword || to == headword + "[" + pinyin + "]";
}

// The senses of one reading: its entries' real senses, then their pointers, each once; a pointer to the line's
// own headword and reading is dropped.
void CollectSenses(const std::string& headword, Reading& reading, const std::vector<KeptEntry>& keptEntries,
                   TextConverter& converter, DictionaryBuild& build) {
  std::stable_sort(reading.entries.begin(), reading.entries.end(), [&](size_t i, size_t j) {
    const KeptEntry& a = keptEntries[i];
    const KeptEntry& b = keptEntries[j];
    if (a.asItself != b.asItself) return a.asItself;
    if (a.asItself && a.frequency != b.frequency) return a.frequency < b.frequency;
    return a.order < b.order;
  });
  std::vector<Sense> real, pointers;
  std::unordered_set<std::string> seen;
  for (size_t kept : reading.entries) {
    for (const std::string& gloss : keptEntries[kept].entry->glosses) {
      bool pointer = IsPointerSense(gloss);
      std::string converted = ConvertGloss(gloss, converter);
      if (PointsToItself(gloss, converted, headword, reading.pinyin)) {
        ++build.selfPointers;
        continue;
      }
      if (!seen.insert(converted).second) {
        ++build.repeats;
        continue;
      }
      (pointer ? pointers : real).push_back({converted, pointer});
    }
  }
  reading.senses = std::move(real);
  reading.senses.insert(reading.senses.end(), pointers.begin(), pointers.end());
}

// A kept entry as the entries file holds it.
entries::Entry WholeEntry(const KeptEntry& kept, TextConverter& converter) {
  const CedictEntry& source = *kept.entry;
  entries::Entry entry;
  for (char32_t ch : source.traditional) AppendUtf8(entry.Traditional, ch);
  for (char32_t ch : source.simplified) AppendUtf8(entry.Simplified, ch);
  entry.Pinyin = source.pinyin;
  entry.Senses = source.glosses;
  entry.Route = EntryRouteName(source, converter);
  return entry;
}

std::string EntryText(const CedictEntry& entry, char32_t culprit) {
  std::string text;
  for (char32_t ch : entry.traditional) AppendUtf8(text, ch);
  text += ' ';
  for (char32_t ch : entry.simplified) AppendUtf8(text, ch);
  text += " [" + entry.pinyin + "] (";
  AppendUtf8(text, culprit);
  char code[16];
  std::snprintf(code, sizeof code, " U+%04X)", static_cast<unsigned>(culprit));
  return text + code;
}

// Headwords to which an entry written with Big5 characters gives a sense: an entry written with a character
// that Big5 lacks adds nothing there but noise ("old variant of" senses of characters no text can hold).
std::unordered_set<std::string> Big5Headwords(const CedictText& cedict, TextConverter& converter) {
  std::unordered_set<std::string> big5Headwords;
  for (const CedictEntry& entry : cedict.entries) {
    std::string headword;
    bool inBig5 = std::all_of(entry.traditional.begin(), entry.traditional.end(), TextConverter::InBig5);
    if (!inBig5 || !converter.ConvertWord(entry.traditional, &headword)) continue;
    std::string pinyin = converter.ConvertText(DecodeUtf8(entry.pinyin));
    for (const std::string& gloss : entry.glosses) {
      if (!PointsToItself(gloss, ConvertGloss(gloss, converter), headword, pinyin)) {
        big5Headwords.insert(headword);
        break;
      }
    }
  }
  return big5Headwords;
}

// Whether an entry goes into a line; the ones that do not are counted and listed. An entry written with a
// character that no Big5 code decodes to is kept only as the sole entries of a headword that converted Big5
// text can still hold.
bool Admitted(const CedictEntry& entry, bool converts, const std::string& headword,
              const std::unordered_set<std::string>& big5Headwords, TextConverter& converter, DictionaryBuild& build) {
  auto unreachable = std::find_if(entry.traditional.begin(), entry.traditional.end(),
                                  [](char32_t ch) { return !TextConverter::InBig5(ch); });
  if (unreachable != entry.traditional.end()) {
    if (!converts || big5Headwords.contains(headword) || !converter.Reachable(headword)) {
      ++build.unreachable;
      build.unreachableEntries.push_back(EntryText(entry, *unreachable));
      return false;
    }
    ++build.onlyEntries;
  }
  if (!converts) {
    char32_t culprit = 0;
    for (char32_t ch : entry.traditional) {
      std::string one;
      if (culprit == 0 && !converter.ConvertWord(std::u32string(1, ch), &one)) culprit = ch;
    }
    ++build.leftOut;
    build.leftOutEntries.push_back(EntryText(entry, culprit));
    return false;
  }
  return true;
}

KeptEntry Keep(const CedictEntry& entry, size_t order, const std::string& headword, const UnihanData& unihan,
               TextConverter& converter) {
  KeptEntry kept{&entry, "", converter.WrittenAsItself(entry.traditional), 0, order};
  for (char32_t ch : entry.traditional) {
    if (ch < 0x80) continue;
    auto found = unihan.frequency.find(ch);
    kept.frequency = std::max(kept.frequency, found == unihan.frequency.end() ? NoFrequency : found->second);
  }
  if (!converter.ConvertWord(entry.simplified, &kept.simplified) || kept.simplified == headword) {
    kept.simplified.clear();
  }
  return kept;
}

// The kept entries in source order, each in the line of its converted headword and there in the reading of
// its converted pinyin; lines and readings in the order of their first entries.
struct Gathered {
  std::vector<KeptEntry> keptEntries;
  std::vector<Line> lines;
  std::unordered_map<std::string, int> wordUses;  // GB 2312 character and syllable -> words that use them
};

Gathered GatherLines(const CedictText& cedict, const UnihanData& unihan,
                     const std::unordered_set<std::string>& big5Headwords, TextConverter& converter,
                     DictionaryBuild& build) {
  Gathered gathered;
  std::unordered_map<std::string, size_t> lineOfHeadword;
  std::vector<std::unordered_map<std::string, size_t>> readingOfPinyin;
  for (size_t order = 0; order < cedict.entries.size(); ++order) {
    const CedictEntry& entry = cedict.entries[order];
    std::string headword;
    bool converts = converter.ConvertWord(entry.traditional, &headword);
    if (!Admitted(entry, converts, headword, big5Headwords, converter, build)) continue;
    ++build.kept;
    gathered.keptEntries.push_back(Keep(entry, order, headword, unihan, converter));
    std::string pinyin = converter.ConvertText(DecodeUtf8(entry.pinyin));

    auto [lineAt, newLine] = lineOfHeadword.emplace(headword, gathered.lines.size());
    if (newLine) {
      gathered.lines.push_back(Line{headword, {}, {}});
      readingOfPinyin.emplace_back();
    } else {
      ++build.merged;
    }
    Line& line = gathered.lines[lineAt->second];
    auto [readingAt, newReading] = readingOfPinyin[lineAt->second].emplace(pinyin, line.readings.size());
    if (newReading) line.readings.push_back(Reading{pinyin, {}, {}, order});
    line.readings[readingAt->second].entries.push_back(gathered.keptEntries.size() - 1);

    std::vector<std::string> chars = EucChars(headword);
    std::vector<std::string> syllables = Syllables(pinyin);
    if (chars.size() > 1 && chars.size() == syllables.size()) {
      for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i].size() == 2) ++gathered.wordUses[chars[i] + syllables[i]];
      }
    }
  }
  return gathered;
}

// Each line with senses left: its readings ordered and fitted, written to the text, and its whole entries, those
// of the readings left with nothing among them, to the entries file.
void WriteLines(Gathered& gathered, const UnihanData& unihan, TextConverter& converter, DictionaryBuild& build) {
  const std::vector<KeptEntry>& keptEntries = gathered.keptEntries;
  ReadingOrder order(unihan, gathered.wordUses);
  entries::EntriesFileMaker entriesFile;
  for (Line& line : gathered.lines) {
    std::vector<size_t> emptied;  // entries of readings left with nothing: still merged into the line
    for (Reading& reading : line.readings) {
      CollectSenses(line.headword, reading, keptEntries, converter, build);
      if (reading.senses.empty()) emptied.insert(emptied.end(), reading.entries.begin(), reading.entries.end());
    }
    size_t before = line.readings.size();
    std::erase_if(line.readings, [](const Reading& reading) { return reading.senses.empty(); });
    build.emptyReadings += static_cast<int>(before - line.readings.size());
    if (line.readings.empty()) continue;
    if (line.readings.size() > 1) {
      ++build.multiReading;
      ++build.orderRule[static_cast<int>(order.Sort(line.headword, line.readings))];
    }
    std::vector<size_t> merged;
    for (const Reading& reading : line.readings) merged.insert(merged.end(), reading.entries.begin(), reading.entries.end());
    merged.insert(merged.end(), emptied.begin(), emptied.end());
    std::vector<entries::Entry> whole;
    for (size_t kept : merged) {
      whole.push_back(WholeEntry(keptEntries[kept], converter));
      build.entryOrder.push_back(keptEntries[kept].entry);
    }
    entriesFile.AddLine(static_cast<uint32_t>(build.text.size()), whole);
    for (const Reading& reading : line.readings) {
      for (size_t kept : reading.entries) {
        const std::string& simplified = keptEntries[kept].simplified;
        if (!simplified.empty() &&
            std::find(line.simplified.begin(), line.simplified.end(), simplified) == line.simplified.end()) {
          line.simplified.push_back(simplified);
        }
      }
    }
    FitLine(line, build);
    build.text += LineText(line) + "\r\n";  // the CR belongs to the line; Single Definition shows it as a line break
    ++build.lines;
  }
  build.entries = entriesFile.Finish(static_cast<uint32_t>(build.text.size()), static_cast<uint32_t>(build.lines));
}

}  // namespace

// Three passes: the headwords that Big5 entries give a sense, the entries kept and gathered into lines, then
// the lines written.
DictionaryBuild BuildDictionary(const CedictText& cedict, const UnihanData& unihan, TextConverter& converter) {
  DictionaryBuild build;
  std::unordered_set<std::string> big5Headwords = Big5Headwords(cedict, converter);
  Gathered gathered = GatherLines(cedict, unihan, big5Headwords, converter, build);
  WriteLines(gathered, unihan, converter, build);
  return build;
}

}  // namespace datagen
