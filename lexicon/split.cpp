// SPDX-License-Identifier: MIT
// A text in pieces over the reader's dictionary: the longest headword at each point, signs on their own, and
// runs of other text between them.
#include "codepages/codepage.h"
#include "lexicon.h"

namespace lexicon {

namespace {

bool AsciiAlphanumeric(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Characters of alphabetic text, which go into runs: ASCII, and the letters of the scripts before the
// general punctuation (Latin with its accents, Greek, Cyrillic, ...). The rest are looked up, or are signs.
bool RunCharacter(char32_t ch) {
  if (ch < 0x80) return true;
  if (ch == 0xFFFD) return false;
  return ch >= 0xC0 && ch < 0x2000 && ch != 0xD7 && ch != 0xF7;
}

bool HasNonAscii(std::string_view text) {
  for (unsigned char c : text)
    if (c >= 0x80) return true;
  return false;
}

}  // namespace

std::vector<Piece> Split(const Lexicon& lexicon, std::string_view text, bool complete, size_t* taken) {
  auto longest = [](const void* context, std::string_view rest, KeyNumber* key) {
    return static_cast<const Lexicon*>(context)->Longest(rest, key);
  };
  return Split(longest, &lexicon, lexicon.LongestKeyBytes(), text, complete, taken);
}

std::vector<Piece> Split(LongestHeadword longest, const void* context, size_t reach, std::string_view text,
                         bool complete, size_t* taken) {
  std::vector<Piece> pieces;
  // A piece that starts within `reach` of the end of an incomplete text could be longer with what follows.
  size_t at = 0;
  *taken = text.size();
  auto add = [&](Piece::Kind kind, size_t start, size_t length, KeyNumber key) {
    if (kind == Piece::Text && !pieces.empty() && pieces.back().What == Piece::Text &&
        pieces.back().Start + pieces.back().Length == start) {
      pieces.back().Length += length;
      return;
    }
    pieces.push_back(Piece{kind, start, length, key});
  };
  while (at < text.size()) {
    if (!complete && !pieces.empty() && at + reach >= text.size()) {
      // Stops where the last piece began when it is a run that what follows could go on.
      if (pieces.back().What == Piece::Text && pieces.size() > 1) {
        at = pieces.back().Start;
        pieces.pop_back();
      }
      *taken = at;
      return pieces;
    }
    size_t next = at;
    char32_t ch = NextUtf8(text, &next);
    auto c = static_cast<unsigned char>(text[at]);
    KeyNumber key = NoKey;
    // Latin letters begin a headword only at a word's start and only one with more than Latin in it that
    // takes the whole Latin word (T恤, AA制).
    bool wordStart = !AsciiAlphanumeric(c) || at == 0 || !AsciiAlphanumeric(static_cast<unsigned char>(text[at - 1]));
    size_t length = wordStart ? longest(context, text.substr(at), &key) : 0;
    if (length > 0 && c < 0x80) {
      std::string_view found = text.substr(at, length);
      size_t latin = 0;
      while (latin < found.size() && AsciiAlphanumeric(static_cast<unsigned char>(found[latin]))) latin++;
      bool wholeWord = at + latin >= text.size() || !AsciiAlphanumeric(static_cast<unsigned char>(text[at + latin]));
      if (!HasNonAscii(found) || !wholeWord) length = 0;
    }
    if (length > 0) {
      add(Piece::Word, at, length, key);
      at += length;
    } else if (RunCharacter(ch) && text[at] != '\r' && text[at] != '\n') {
      add(Piece::Text, at, next - at, NoKey);
      at = next;
    } else {
      add(ch == '\r' || ch == '\n' ? Piece::Text : Piece::Sign, at, next - at, NoKey);
      at = next;
    }
  }
  return pieces;
}

}  // namespace lexicon
