// SPDX-License-Identifier: MIT
// A text in pieces over the reader's dictionary: between runs of other text, the most probable path through the
// headwords at each point; signs on their own.
#include <algorithm>
#include <climits>
#include <cstdint>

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

// The words of one span of looked-up characters, [from, to) of the text: every headword at each point, then the
// least costly path back from the end.
class Span {
 public:
  Span(HeadwordsAt headwords, const void* context, std::string_view text, std::vector<Match>* found)
      : headwords_(headwords), context_(context), text_(text), found_(*found) {}

  // Gathers the headwords from `from` on, as far as the characters that are looked up go (and as far as a
  // headword reaches past them); gives where the span ends.
  size_t Gather(size_t from) {
    from_ = from;
    starts_.clear();
    matches_.clear();
    kept_.clear();
    size_t at = from, reached = from;
    while (at < text_.size()) {
      size_t next = at;
      char32_t ch = NextUtf8(text_, &next);
      if (at >= reached && (RunCharacter(ch) || ch == '\r' || ch == '\n')) break;
      size_t count = headwords_(context_, text_.substr(at), found_.data());
      starts_.push_back(Start{at, matches_.size(), count, next});
      for (size_t i = 0; i < count; i++) {
        matches_.push_back(found_[i]);
        reached = std::max(reached, at + found_[i].Length);
      }
      at = next;
    }
    to_ = at;
    return at;
  }

  // The own splits found in the span: each of their words a headword there that the path must take.
  void Keep(const OwnWords& own) {
    kept_.clear();
    std::string_view span = text_.substr(from_, to_ - from_);
    for (const OwnWords::Split& split : own.Splits()) {
      for (size_t at = span.find(split.Joined); at != std::string_view::npos; at = span.find(split.Joined, at + 1)) {
        size_t word = from_ + at;
        for (const std::string& part : split.Words) {
          size_t count = headwords_(context_, text_.substr(word), found_.data());
          KeyNumber key = NoKey;
          for (size_t i = 0; i < count; i++)
            if (found_[i].Length == part.size()) key = found_[i].Key;
          kept_.push_back(Kept{word, Match{static_cast<uint32_t>(part.size()), key, KeptCost}});
          word += part.size();
        }
      }
    }
    std::sort(kept_.begin(), kept_.end(), [](const Kept& a, const Kept& b) { return a.At < b.At; });
  }

  // The last point of the span after its start, at most `limit`, that nothing before it reaches across (no
  // headword, no character), so that the path to it is the whole span's path that far; the start when there
  // is none.
  size_t CutBefore(size_t limit) const {
    size_t reached = from_, cut = from_;
    for (const Start& start : starts_) {
      if (start.At > limit) break;
      if (start.At > from_ && start.At >= reached) cut = start.At;
      reached = std::max(reached, start.Next);
      for (size_t i = 0; i < start.Count; i++) reached = std::max(reached, start.At + matches_[start.First + i].Length);
    }
    if (to_ <= limit && reached <= to_) cut = to_;
    return cut;
  }

  // The pieces of the least costly path over [from, to), `to` a point of the span.
  void Path(size_t to, std::vector<Piece>* pieces) const {
    // Best cost and piece count from each point to `to`, by the index of the point in starts_.
    size_t points = 0;
    while (points < starts_.size() && starts_[points].At < to) points++;
    thread_local std::vector<int64_t> cost;
    thread_local std::vector<int> words;
    thread_local std::vector<size_t> next;
    thread_local std::vector<KeyNumber> key;
    cost.assign(points + 1, 0);
    words.assign(points + 1, 0);
    next.assign(points + 1, points);
    key.assign(points + 1, NoKey);
    auto indexOf = [&](size_t at) {
      size_t low = 0, high = points;
      while (low < high) {
        size_t middle = (low + high) / 2;
        if (starts_[middle].At < at) low = middle + 1;
        else high = middle;
      }
      return low < points && starts_[low].At == at ? low : at == to ? points : SIZE_MAX;
    };
    for (size_t i = points; i-- > 0;) {
      const Start& start = starts_[i];
      // A character no headword begins at stands alone.
      cost[i] = INT64_MAX;
      size_t single = indexOf(start.Next);
      if (single != SIZE_MAX && cost[single] != INT64_MAX) {
        cost[i] = cost[single] + UnknownCost;
        words[i] = words[single] + 1;
        next[i] = single;
      }
      auto keptFrom = std::lower_bound(kept_.begin(), kept_.end(), start.At,
                                       [](const Kept& kept, size_t at) { return kept.At < at; });
      size_t keptCount = 0;
      while (keptFrom + keptCount != kept_.end() && keptFrom[keptCount].At == start.At) keptCount++;
      for (size_t m = 0; m < start.Count + keptCount; m++) {
        const Match& match = m < start.Count ? matches_[start.First + m] : keptFrom[m - start.Count].Word;
        size_t end = indexOf(start.At + match.Length);
        if (end == SIZE_MAX || cost[end] == INT64_MAX) continue;
        int64_t total = cost[end] + match.Cost;
        if (total < cost[i] || (total == cost[i] && words[end] + 1 < words[i]) ||
            (total == cost[i] && words[end] + 1 == words[i] && key[i] == NoKey)) {
          cost[i] = total;
          words[i] = words[end] + 1;
          next[i] = end;
          key[i] = match.Key;
        }
      }
    }
    for (size_t i = 0; i < points; i = next[i]) {
      size_t end = next[i] < points ? starts_[next[i]].At : to;
      pieces->push_back(Piece{key[i] != NoKey ? Piece::Word : Piece::Sign, starts_[i].At, end - starts_[i].At, key[i]});
      if (next[i] <= i) break;  // no path: never for a span, as every character stands alone
    }
  }

 private:
  // A word of an own split costs so little that the path takes every one it can.
  static constexpr int KeptCost = -1000000;
  struct Kept {
    size_t At;
    Match Word;
  };
  struct Start {
    size_t At;     // where the point is in the text
    size_t First;  // its first headword in matches_
    size_t Count;  // how many begin there
    size_t Next;   // where its character ends
  };
  HeadwordsAt headwords_;
  const void* context_;
  std::string_view text_;
  std::vector<Match>& found_;  // room for MostMatches, the split's own
  std::vector<Start> starts_;
  std::vector<Match> matches_;
  std::vector<Kept> kept_;
  size_t from_ = 0, to_ = 0;
};

}  // namespace

std::vector<Piece> Split(const Lexicon& lexicon, std::string_view text, bool complete, size_t* taken) {
  auto headwords = [](const void* context, std::string_view rest, Match* out) {
    return static_cast<const Lexicon*>(context)->Matches(rest, out);
  };
  size_t reach = std::max(lexicon.LongestKeyBytes(), lexicon.Own() ? lexicon.Own()->LongestBytes() : 0);
  return Split(headwords, &lexicon, reach, text, complete, taken, lexicon.Own());
}

std::vector<Piece> Split(HeadwordsAt headwords, const void* context, size_t reach, std::string_view text,
                         bool complete, size_t* taken, const OwnWords* own) {
  std::vector<Piece> pieces;
  // Room for the headwords at a point, made once for the thread: a split of a short line costs no more.
  thread_local std::vector<Match> found(MostMatches);
  Span span(headwords, context, text, &found);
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
  // An incomplete text is split only as far as what follows cannot change: up to `reach` before its end.
  size_t settled = complete ? text.size() : text.size() > reach ? text.size() - reach : 0;
  while (at < text.size()) {
    if (!complete && !pieces.empty() && at >= settled) {
      // A run that what follows could go on is taken up again with it.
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
    if (c < 0x80) {
      // Latin letters begin a headword only at a word's start and only one with more than Latin in it that
      // takes the whole Latin word and goes on at once with another script (T恤, AA制).
      size_t length = 0;
      KeyNumber key = NoKey;
      bool wordStart = AsciiAlphanumeric(c) && (at == 0 || !AsciiAlphanumeric(static_cast<unsigned char>(text[at - 1])));
      size_t run = at;
      while (wordStart && run < text.size() && AsciiAlphanumeric(static_cast<unsigned char>(text[run]))) run++;
      // Only a Latin word that more than Latin follows at once can begin such a headword.
      if (wordStart && run < text.size() && static_cast<unsigned char>(text[run]) >= 0x80) {
        size_t count = headwords(context, text.substr(at), found.data());
        if (count > 0) {
          std::string_view longest = text.substr(at, found[count - 1].Length);
          size_t latin = 0;
          while (latin < longest.size() && AsciiAlphanumeric(static_cast<unsigned char>(longest[latin]))) latin++;
          bool wholeWord = at + latin >= text.size() || !AsciiAlphanumeric(static_cast<unsigned char>(text[at + latin]));
          if (HasNonAscii(longest) && wholeWord) {
            length = longest.size();
            key = found[count - 1].Key;
          }
        }
      }
      if (length > 0) {
        add(Piece::Word, at, length, key);
        at += length;
      } else {
        add(Piece::Text, at, 1, NoKey);
        at = next;
      }
      continue;
    }
    if (RunCharacter(ch)) {
      add(Piece::Text, at, next - at, NoKey);
      at = next;
      continue;
    }
    size_t end = span.Gather(at);
    if (own) span.Keep(*own);
    if (!complete && end > settled) {
      // The span goes on into what may change: its path is taken as far as a point that no word crosses.
      size_t cut = span.CutBefore(settled);
      if (cut == at && pieces.empty()) cut = end;  // nothing settled: the whole span, so that the text goes on
      if (cut > at) span.Path(cut, &pieces);
      *taken = cut;
      return pieces;
    }
    span.Path(end, &pieces);
    at = end;
  }
  return pieces;
}

}  // namespace lexicon
