// SPDX-License-Identifier: MIT
// Pinyin tone marks: the standard placement rule over numbered syllables.
#include "pinyin.h"

#include "codepages/codepage.h"

namespace cli {

namespace {

// The four marked forms of each vowel, tones 1 to 4.
struct MarkedVowel {
  char32_t Plain;
  char32_t Tones[4];
};
// Capitals have rows of their own because MarkSyllable looks up the letter with its case kept, so
// E with tone 2 gives É.
constexpr MarkedVowel MarkedVowels[] = {
    {U'a', {U'ā', U'á', U'ǎ', U'à'}}, {U'e', {U'ē', U'é', U'ě', U'è'}}, {U'i', {U'ī', U'í', U'ǐ', U'ì'}},
    {U'o', {U'ō', U'ó', U'ǒ', U'ò'}}, {U'u', {U'ū', U'ú', U'ǔ', U'ù'}}, {U'ü', {U'ǖ', U'ǘ', U'ǚ', U'ǜ'}},
    {U'A', {U'Ā', U'Á', U'Ǎ', U'À'}}, {U'E', {U'Ē', U'É', U'Ě', U'È'}}, {U'I', {U'Ī', U'Í', U'Ǐ', U'Ì'}},
    {U'O', {U'Ō', U'Ó', U'Ǒ', U'Ò'}}, {U'U', {U'Ū', U'Ú', U'Ǔ', U'Ù'}}, {U'Ü', {U'Ǖ', U'Ǘ', U'Ǚ', U'Ǜ'}},
};
// Syllables without a vowel (m2, n3, ng4) carry the mark on m or n as a combining sign.
constexpr char32_t CombiningTones[4] = {0x0304, 0x0301, 0x030C, 0x0300};

// Enough for the letters MarkSyllable collects: ASCII letters and ü or Ü. Its result is only
// compared, never written out.
char32_t Lower(char32_t ch) { return ch == U'Ü' ? U'ü' : ch >= 'A' && ch <= 'Z' ? ch + 32 : ch; }

bool IsVowel(char32_t ch) {
  char32_t lower = Lower(ch);
  return lower == 'a' || lower == 'e' || lower == 'i' || lower == 'o' || lower == 'u' || lower == U'ü';
}

}  // namespace

// Works in two passes: the letters are gathered as code points, so that ü is one element, then one
// of them is marked. Any sign that is not a letter sends the syllable back untouched, digit
// included.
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
    // The colon is consumed with its u, so lu:4 is gathered as l, ü; a colon after any other
    // letter fails the letter test above.
    if ((c == 'u' || c == 'U') && i + 2 < syllable.size() && syllable[i + 1] == ':') {
      letters += upper ? U'Ü' : U'ü';
      i++;
    } else if (c == 'v' || c == 'V') {
      letters += upper ? U'Ü' : U'ü';
    } else {
      letters += static_cast<char32_t>(c);
    }
  }
  // Tone 5 has no mark and only loses its digit: ma5 gives ma, and lu:5 still gives lü.
  if (tone != '5') {
    // a or e takes the mark; in ou the o; otherwise the last vowel.
    size_t at = std::u32string::npos;
    // The order of these four searches is the rule, as each runs only while no place is found:
    // xue2 stops at e (xué), dou1 at o (dōu), and gui4 falls through to its last vowel (guì).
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
      // A marked form equals no Plain, so the letter is replaced once at most.
      for (const MarkedVowel& vowel : MarkedVowels)
        if (vowel.Plain == letters[at]) letters[at] = vowel.Tones[index];
    } else {
      for (size_t i = 0; i < letters.size(); i++) {
        if (Lower(letters[i]) == 'm' || Lower(letters[i]) == 'n') {
          // A combining sign follows the letter it marks, hence i + 1: ng4 becomes n, U+0300, g.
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

std::string MarkReading(std::string_view reading) {
  std::string out;
  size_t pos = 0;
  while (pos < reading.size()) {
    size_t space = reading.find(' ', pos);
    if (space == std::string_view::npos) space = reading.size();
    // Two spaces in a row give an empty syllable here, which comes back empty, so the spacing is
    // kept.
    out += MarkSyllable(reading.substr(pos, space - pos));
    if (space < reading.size()) out += ' ';
    pos = space + 1;
  }
  return out;
}

std::string MarkReadingsInLine(std::string_view line) {
  std::string out;
  size_t pos = 0;
  for (;;) {
    size_t open = line.find('[', pos);
    // A missing bracket of either kind leaves close at npos; the rest of the line is then copied
    // as it stands.
    size_t close = open == std::string_view::npos ? open : line.find(']', open);
    if (close == std::string_view::npos) break;
    out.append(line.substr(pos, open + 1 - pos));
    out += MarkReading(line.substr(open + 1, close - open - 1));
    // Resumes on the closing bracket itself, which the next append copies.
    pos = close;
  }
  out.append(line.substr(pos));
  return out;
}

}  // namespace cli
