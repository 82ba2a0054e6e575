// SPDX-License-Identifier: MIT
// Reading styles: numbered syllables with tone marks by the standard placement rule, or in zhuyin.
#include "entries.h"

#include "codepages/codepage.h"

namespace entries {

namespace {

// The four marked forms of each vowel, tones 1 to 4.
struct MarkedVowel {
  char32_t Plain;
  char32_t Tones[4];
};
constexpr MarkedVowel MarkedVowels[] = {
    {U'a', {U'ā', U'á', U'ǎ', U'à'}}, {U'e', {U'ē', U'é', U'ě', U'è'}}, {U'i', {U'ī', U'í', U'ǐ', U'ì'}},
    {U'o', {U'ō', U'ó', U'ǒ', U'ò'}}, {U'u', {U'ū', U'ú', U'ǔ', U'ù'}}, {U'ü', {U'ǖ', U'ǘ', U'ǚ', U'ǜ'}},
    {U'A', {U'Ā', U'Á', U'Ǎ', U'À'}}, {U'E', {U'Ē', U'É', U'Ě', U'È'}}, {U'I', {U'Ī', U'Í', U'Ǐ', U'Ì'}},
    {U'O', {U'Ō', U'Ó', U'Ǒ', U'Ò'}}, {U'U', {U'Ū', U'Ú', U'Ǔ', U'Ù'}}, {U'Ü', {U'Ǖ', U'Ǘ', U'Ǚ', U'Ǜ'}},
};
// Syllables without a vowel (m2, n3, ng4) carry the mark on m or n as a combining sign.
constexpr char32_t CombiningTones[4] = {0x0304, 0x0301, 0x030C, 0x0300};

char32_t Lower(char32_t ch) { return ch == U'Ü' ? U'ü' : ch >= 'A' && ch <= 'Z' ? ch + 32 : ch; }

bool IsVowel(char32_t ch) {
  char32_t lower = Lower(ch);
  return lower == 'a' || lower == 'e' || lower == 'i' || lower == 'o' || lower == 'u' || lower == U'ü';
}

}  // namespace

std::string MarkSyllable(std::string_view syllable) {
  if (syllable.size() < 2) return std::string(syllable);
  char tone = syllable.back();
  if (tone < '1' || tone > '5') return std::string(syllable);
  // Letters only, with u: or v standing for ü.
  std::u32string letters;
  for (size_t i = 0; i + 1 < syllable.size(); i++) {
    char c = syllable[i];
    bool upper = c >= 'A' && c <= 'Z';
    if (!upper && !(c >= 'a' && c <= 'z')) return std::string(syllable);
    if ((c == 'u' || c == 'U') && i + 2 < syllable.size() && syllable[i + 1] == ':') {
      letters += upper ? U'Ü' : U'ü';
      i++;
    } else if (c == 'v' || c == 'V') {
      letters += upper ? U'Ü' : U'ü';
    } else {
      letters += static_cast<char32_t>(c);
    }
  }
  if (tone != '5') {
    // a or e takes the mark; in ou the o; otherwise the last vowel.
    size_t at = std::u32string::npos;
    for (size_t i = 0; i < letters.size() && at == std::u32string::npos; i++)
      if (Lower(letters[i]) == 'a') at = i;
    for (size_t i = 0; i < letters.size() && at == std::u32string::npos; i++)
      if (Lower(letters[i]) == 'e') at = i;
    for (size_t i = 0; i + 1 < letters.size() && at == std::u32string::npos; i++)
      if (Lower(letters[i]) == 'o' && Lower(letters[i + 1]) == 'u') at = i;
    for (size_t i = letters.size(); i-- > 0 && at == std::u32string::npos;)
      if (IsVowel(letters[i])) at = i;
    int index = tone - '1';
    if (at != std::u32string::npos) {
      for (const MarkedVowel& vowel : MarkedVowels)
        if (vowel.Plain == letters[at]) letters[at] = vowel.Tones[index];
    } else {
      for (size_t i = 0; i < letters.size(); i++) {
        if (Lower(letters[i]) == 'm' || Lower(letters[i]) == 'n') {
          letters.insert(letters.begin() + i + 1, CombiningTones[index]);
          break;
        }
      }
    }
  }
  std::string out;
  for (char32_t ch : letters) AppendUtf8(out, ch);
  return out;
}


namespace {

// Zhuyin initials, two-letter ones first so that zh is not taken for z.
struct ZhuyinPart {
  const char* Pinyin;
  const char* Zhuyin;
};
constexpr ZhuyinPart ZhuyinInitials[] = {
    {"zh", "ㄓ"}, {"ch", "ㄔ"}, {"sh", "ㄕ"}, {"b", "ㄅ"}, {"p", "ㄆ"}, {"m", "ㄇ"}, {"f", "ㄈ"}, {"d", "ㄉ"},
    {"t", "ㄊ"},  {"n", "ㄋ"},  {"l", "ㄌ"},  {"g", "ㄍ"}, {"k", "ㄎ"}, {"h", "ㄏ"}, {"j", "ㄐ"}, {"q", "ㄑ"},
    {"x", "ㄒ"},  {"r", "ㄖ"},  {"z", "ㄗ"},  {"c", "ㄘ"}, {"s", "ㄙ"},
};
// Finals as spelled after an initial, with y and w spellings already undone and ü written "v".
constexpr ZhuyinPart ZhuyinFinals[] = {
    {"a", "ㄚ"},     {"o", "ㄛ"},     {"e", "ㄜ"},     {"ai", "ㄞ"},   {"ei", "ㄟ"},     {"ao", "ㄠ"},
    {"ou", "ㄡ"},    {"an", "ㄢ"},    {"en", "ㄣ"},    {"ang", "ㄤ"},  {"eng", "ㄥ"},    {"ong", "ㄨㄥ"},
    {"er", "ㄦ"},    {"i", "ㄧ"},     {"ia", "ㄧㄚ"},  {"io", "ㄧㄛ"}, {"ie", "ㄧㄝ"},   {"iao", "ㄧㄠ"},
    {"iu", "ㄧㄡ"},  {"iou", "ㄧㄡ"}, {"ian", "ㄧㄢ"}, {"in", "ㄧㄣ"}, {"iang", "ㄧㄤ"}, {"ing", "ㄧㄥ"},
    {"iong", "ㄩㄥ"}, {"u", "ㄨ"},    {"ua", "ㄨㄚ"},  {"uo", "ㄨㄛ"}, {"uai", "ㄨㄞ"},  {"ui", "ㄨㄟ"},
    {"uei", "ㄨㄟ"}, {"uan", "ㄨㄢ"}, {"un", "ㄨㄣ"},  {"uen", "ㄨㄣ"}, {"uang", "ㄨㄤ"}, {"ueng", "ㄨㄥ"},
    {"v", "ㄩ"},     {"ve", "ㄩㄝ"},  {"van", "ㄩㄢ"}, {"vn", "ㄩㄣ"}, {"m", "ㄇ"},       {"n", "ㄋ"},
    {"ng", "ㄫ"},
};
// Tones 2 to 4 follow the syllable; the neutral tone's dot goes before it; the first tone has no sign.
constexpr const char* ZhuyinTones[] = {"", "", "ˊ", "ˇ", "ˋ"};
constexpr char ZhuyinNeutral[] = "˙";
constexpr char ZhuyinErhua[] = "ㄦ";

// The letters of a syllable without its tone, lower case, with u: and v both written v; false for anything
// that is not letters.
bool ZhuyinLetters(std::string_view letters, std::string* out) {
  out->clear();
  for (size_t i = 0; i < letters.size(); i++) {
    char c = letters[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c == 'u' && i + 1 < letters.size() && letters[i + 1] == ':') {
      c = 'v';
      i++;
    }
    if (c < 'a' || c > 'z') return false;
    *out += c;
  }
  return !out->empty();
}

// A toneless lower-case syllable in zhuyin; false when it is no syllable of Mandarin.
bool ZhuyinOf(std::string syllable, std::string* out) {
  if (syllable == "ng") {
    *out = "ㄫ";
    return true;
  }
  std::string initial;
  for (const ZhuyinPart& part : ZhuyinInitials) {
    std::string_view pinyin = part.Pinyin;
    if (syllable.starts_with(pinyin) && syllable.size() > pinyin.size()) {
      initial = part.Zhuyin;
      syllable.erase(0, pinyin.size());
      // After j, q and x a u is ü; zhi, chi, shi, ri, zi, ci, si write the initial alone.
      if ((pinyin == "j" || pinyin == "q" || pinyin == "x") && syllable[0] == 'u') syllable[0] = 'v';
      bool buzzing = pinyin.size() == 2 || pinyin == "r" || pinyin == "z" || pinyin == "c" || pinyin == "s";
      if (buzzing && syllable == "i") {
        *out = initial;
        return true;
      }
      break;
    }
  }
  if (initial.empty()) {
    // Without an initial, y and w stand for the medials i, ü and u.
    if (syllable.starts_with("yi")) syllable.erase(0, 1);
    else if (syllable.starts_with("yu")) syllable.replace(0, 2, "v");
    else if (syllable.starts_with("y")) syllable[0] = 'i';
    else if (syllable.starts_with("wu")) syllable.erase(0, 1);
    else if (syllable.starts_with("w")) syllable[0] = 'u';
  }
  for (const ZhuyinPart& part : ZhuyinFinals) {
    if (syllable == part.Pinyin) {
      *out = initial + part.Zhuyin;
      return true;
    }
  }
  return false;
}

}  // namespace

std::string ZhuyinSyllable(std::string_view syllable) {
  if (syllable.size() < 2) return std::string(syllable);
  char tone = syllable.back();
  std::string letters;
  if (tone < '1' || tone > '5' || !ZhuyinLetters(syllable.substr(0, syllable.size() - 1), &letters))
    return std::string(syllable);
  // Erhua: a lone r, or an r after a whole syllable (huar1), is a ㄦ after it.
  bool erhua = letters.size() > 1 && letters.back() == 'r' && letters != "er";
  if (erhua) letters.pop_back();
  std::string out;
  if (letters == "r") {
    out = ZhuyinErhua;
  } else if (ZhuyinOf(letters, &out)) {
    out = tone == '5' ? ZhuyinNeutral + out : out + ZhuyinTones[tone - '0'];
    if (erhua) out += ZhuyinErhua;
  } else {
    return std::string(syllable);
  }
  return out;
}

bool ParseReadingStyle(std::string_view name, ReadingStyle* style) {
  if (name == "marks") *style = ReadingStyle::Marks;
  else if (name == "numbers") *style = ReadingStyle::Numbers;
  else if (name == "zhuyin") *style = ReadingStyle::Zhuyin;
  else if (name == "none") *style = ReadingStyle::None;
  else return false;
  return true;
}

std::string StyleReading(std::string_view reading, ReadingStyle style) {
  if (style == ReadingStyle::Numbers) return std::string(reading);
  if (style == ReadingStyle::None) return "";
  std::string out;
  size_t pos = 0;
  while (pos < reading.size()) {
    size_t space = reading.find(' ', pos);
    if (space == std::string_view::npos) space = reading.size();
    std::string_view syllable = reading.substr(pos, space - pos);
    out += style == ReadingStyle::Zhuyin ? ZhuyinSyllable(syllable) : MarkSyllable(syllable);
    if (space < reading.size()) out += ' ';
    pos = space + 1;
  }
  return out;
}

std::string StyleReadingsInText(std::string_view text, ReadingStyle style) {
  if (style == ReadingStyle::Numbers) return std::string(text);
  std::string out;
  size_t pos = 0;
  for (;;) {
    size_t open = text.find('[', pos);
    size_t close = open == std::string_view::npos ? open : text.find(']', open);
    if (close == std::string_view::npos) break;
    if (style == ReadingStyle::None) {
      out.append(text.substr(pos, open > pos && text[open - 1] == ' ' ? open - 1 - pos : open - pos));
      pos = close + 1;
      continue;
    }
    out.append(text.substr(pos, open + 1 - pos));
    out += StyleReading(text.substr(open + 1, close - open - 1), style);
    pos = close;
  }
  out.append(text.substr(pos));
  return out;
}

std::vector<int> JyutpingTones(std::string_view reading) {
  std::vector<int> tones;
  size_t pos = 0;
  while (pos < reading.size()) {
    size_t space = reading.find(' ', pos);
    if (space == std::string_view::npos) space = reading.size();
    if (space > pos) {
      char tone = reading[space - 1];
      tones.push_back(space - pos > 1 && tone >= '1' && tone <= '6' ? tone - '0' : 0);
    }
    pos = space + 1;
  }
  return tones;
}

}  // namespace entries
