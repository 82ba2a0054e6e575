// SPDX-License-Identifier: MIT
// A word's sentence: the text between the sentence ends around it, cut about the word when it is long; and the
// new words of a text, each with the first sentence it stands in.
#include <unordered_set>

#include "codepages/codepage.h"
#include "keep.h"

namespace keep {

namespace {

// Marks that end a sentence, and the closing quotes and brackets that still belong to the sentence they end.
bool EndsSentence(char32_t ch) {
  switch (ch) {
    case U'。': case U'！': case U'？': case U'；': case U'!': case U'?': case U';': case U'…': case U'\n':
    case U'\r': case U'\u2029':
      return true;
    default:
      return false;
  }
}
bool Closes(char32_t ch) {
  switch (ch) {
    case U'」': case U'』': case U'”': case U'’': case U'）': case U')': case U'"': case U'\'': case U'》': case U'〉':
      return true;
    default:
      return false;
  }
}
bool Space(char32_t ch) { return ch == U' ' || ch == U'\t' || ch == U'\u3000' || ch == U'\u00A0'; }

constexpr char Ellipsis[] = "…";

// The start of the character that ends at `at`, never below floor; one byte back where the bytes before are
// no whole character (malformed text), so that a step back never passes what the forward reading made of them.
size_t PreviousStart(std::string_view text, size_t at, size_t floor = 0) {
  if (at <= floor) return floor;
  for (size_t back = at - 1;; back--) {
    if ((static_cast<unsigned char>(text[back]) & 0xC0) != 0x80) {
      size_t next = back;
      NextUtf8(text, &next);
      return next == at ? back : at - 1;
    }
    if (back == floor || at - back >= 4) return at - 1;
  }
}

char32_t CharAt(std::string_view text, size_t at, size_t* end = nullptr) {
  size_t next = at;
  char32_t ch = NextUtf8(text, &next);
  if (end) *end = next;
  return ch;
}

}  // namespace

Sentence SentenceAround(std::string_view text, size_t start, size_t length) {
  if (start > text.size()) start = text.size();
  if (length > text.size() - start) length = text.size() - start;
  size_t wordEnd = start + length;
  // Back to the end of the sentence before, past the closing marks that belong to it.
  size_t from = start;
  while (from > 0) {
    size_t previous = PreviousStart(text, from);
    char32_t ch = CharAt(text, previous);
    if (EndsSentence(ch)) break;
    if (Closes(ch)) {
      // A closing mark right after an end mark ends the sentence before with it.
      size_t before = previous;
      while (before > 0 && Closes(CharAt(text, PreviousStart(text, before)))) before = PreviousStart(text, before);
      if (before > 0 && EndsSentence(CharAt(text, PreviousStart(text, before)))) break;
    }
    from = previous;
  }
  // On to this sentence's end mark and the closing marks after it; a line break is no part of it.
  size_t to = wordEnd;
  while (to < text.size()) {
    size_t next;
    char32_t ch = CharAt(text, to, &next);
    if (ch == U'\n' || ch == U'\r' || ch == U'\u2029') break;
    to = next;
    if (EndsSentence(ch)) {
      while (to < text.size()) {
        char32_t after = CharAt(text, to, &next);
        if (!Closes(after) && !(EndsSentence(after) && after != U'\n' && after != U'\r')) break;
        to = next;
      }
      break;
    }
  }
  // Blanks at either edge go.
  while (from < start && Space(CharAt(text, from))) {
    size_t next;
    CharAt(text, from, &next);
    from = next;
  }
  while (to > wordEnd && Space(CharAt(text, PreviousStart(text, to, wordEnd)))) to = PreviousStart(text, to, wordEnd);

  // Counted in characters: the word whole, then as many before as after it while the room lasts.
  auto count = [&](size_t a, size_t b) {
    size_t n = 0;
    for (size_t at = a; at < b; n++) CharAt(text, at, &at);
    return n;
  };
  size_t word = count(start, wordEnd), before = count(from, start), after = count(wordEnd, to);
  size_t room = word >= SentenceCharacters ? 0 : SentenceCharacters - word;
  size_t keepBefore = std::min(before, room / 2), keepAfter = std::min(after, room - keepBefore);
  keepBefore = std::min(before, room - keepAfter);
  size_t cutFrom = start;
  for (size_t i = 0; i < keepBefore; i++) cutFrom = PreviousStart(text, cutFrom, from);
  size_t cutTo = wordEnd;
  for (size_t i = 0; i < keepAfter; i++) CharAt(text, cutTo, &cutTo);

  Sentence sentence;
  if (cutFrom > from) sentence.Text = Ellipsis;
  sentence.Text.append(text.substr(cutFrom, start - cutFrom));
  sentence.WordStart = sentence.Text.size();
  sentence.WordLength = length;
  sentence.Text.append(text.substr(start, to > cutTo ? cutTo - start : to - start));
  if (cutTo < to) sentence.Text += Ellipsis;
  return sentence;
}

std::vector<NewWord> NewWordsOf(const lexicon::Lexicon& words, const KnownWords* known, std::string_view text) {
  std::vector<NewWord> found;
  size_t taken = 0;
  std::vector<lexicon::Piece> pieces = lexicon::Split(words, text, true, &taken);
  std::unordered_set<std::string> seen;
  auto textOf = [&](size_t i) {
    if (i >= pieces.size() || pieces[i].What == lexicon::Piece::Text) return std::string_view();
    return text.substr(pieces[i].Start, pieces[i].Length);
  };
  for (size_t i = 0; i < pieces.size(); i++) {
    const lexicon::Piece& piece = pieces[i];
    if (piece.What != lexicon::Piece::Word) continue;
    std::string typed(text.substr(piece.Start, piece.Length));
    if (seen.count(typed) || (known && known->IsKnown(typed, &words))) continue;
    seen.insert(typed);
    NewWord word{typed, SentenceAround(text, piece.Start, piece.Length), {}};
    words.EntriesOf(piece.Key, &word.Entries);
    lexicon::OrderForUse(words, &word.Entries, typed, i > 0 ? textOf(i - 1) : std::string_view(), textOf(i + 1));
    found.push_back(std::move(word));
  }
  return found;
}

}  // namespace keep
