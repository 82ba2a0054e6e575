// SPDX-License-Identifier: MIT
// limit: the practical limit for `glossets-cli --all` on this machine, a yardstick for bench/compare.sh only.
//
// usage: limit DATA_DIR < TEXT > OUT. Every headword of the reader's dictionary (and every start of one) is read
// into an in-memory hash table with its cost; each line of the text is split by the same
// rules as --all (the longest headword at each point, signs and runs of other text on lines of their own) and
// each distinct word formatted once, so the output is --all's. What it leaves out is the program's own work:
// the mapped file's checks and bounds, the long lines' pieces, the bounded store of formatted words.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gloss.h"
#include "lexicon/lexicon.h"

namespace {

struct Headword {
  lexicon::KeyNumber Key;
  bool Word;
  int Cost;
};

std::unordered_map<std::string_view, Headword> Headwords;
std::vector<std::string> KeyTexts;
size_t Longest = 0;
std::unordered_map<std::string, std::string> Forms;  // by typed form and the context of its order
// The entries of a word are read from the file the first time it is printed in a context of its own (its
// entries ordered for where it stands, as --all orders them); the matching is in memory.
lexicon::Lexicon Words;
lexicon::UseContexts* Contexts = nullptr;

// The headwords at the text's start, a character at a time while a longer one may follow.
size_t HeadwordsInMemory(const void*, std::string_view text, lexicon::Match* out) {
  size_t found = 0;
  for (size_t at = 0; at < text.size() && at < Longest && found < lexicon::MostMatches;) {
    unsigned char lead = static_cast<unsigned char>(text[at]);
    at += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (at > text.size()) break;
    auto hit = Headwords.find(text.substr(0, at));
    if (hit == Headwords.end()) break;
    if (hit->second.Word) out[found++] = lexicon::Match{static_cast<uint32_t>(at), hit->second.Key, hit->second.Cost};
  }
  return found;
}

void GlossLine(std::string_view line, const cli::Options& options, std::string* out) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  size_t taken = 0;
  std::vector<lexicon::Piece> pieces = lexicon::Split(HeadwordsInMemory, nullptr, Longest, line, true, &taken);
  auto textOf = [&](size_t i) {
    return i < pieces.size() ? line.substr(pieces[i].Start, pieces[i].Length) : std::string_view();
  };
  for (size_t i = 0; i < pieces.size(); i++) {
    const lexicon::Piece& piece = pieces[i];
    std::string typed(line.substr(piece.Start, piece.Length));
    if (piece.What != lexicon::Piece::Word) {
      size_t first = typed.find_first_not_of(" \t\r\n"), last = typed.find_last_not_of(" \t\r\n");
      if (first != std::string::npos) out->append(typed, first, last + 1 - first).append("\n");
      continue;
    }
    *out += typed;
    std::string_view before = i > 0 ? textOf(i - 1) : std::string_view(), after = textOf(i + 1);
    std::string key = typed + '\x1F' + Contexts->Of(piece.Key, typed, before, after);
    auto form = Forms.find(key);
    if (form == Forms.end()) {
      std::vector<entries::Entry> found;
      Words.EntriesOf(piece.Key, &found);
      lexicon::OrderForUse(Words, &found, typed, before, after);
      form = Forms.emplace(key, cli::WordForm(found, typed, options)).first;
    }
    *out += form->second;
  }
}

}  // namespace

int main(int argc, char** argv) {
  lexicon::Lexicon& words = Words;
  std::string problem;
  if (argc != 2 || chdir(argv[1]) != 0) {
    fputs("usage: limit DATA_DIR < TEXT > OUT\n", stderr);
    return 2;
  }
  if (!words.Open("", &problem)) {
    fprintf(stderr, "limit: %s\n", problem.c_str());
    return 2;
  }
  KeyTexts.resize(words.KeyCount());
  std::vector<int> costs(words.KeyCount(), 0);
  for (lexicon::KeyNumber key = 0; key < words.KeyCount(); key++) {
    KeyTexts[key] = words.KeyText(key);
    lexicon::Match match[lexicon::MostMatches];
    size_t count = words.Matches(KeyTexts[key], match);
    if (count > 0 && match[count - 1].Key == key) costs[key] = match[count - 1].Cost;
    Longest = std::max(Longest, KeyTexts[key].size());
  }
  for (lexicon::KeyNumber key = 0; key < words.KeyCount(); key++)
    Headwords.emplace(KeyTexts[key], Headword{key, costs[key] > 0, costs[key]});
  lexicon::UseContexts contexts(Words);
  Contexts = &contexts;
  cli::Options options;
  options.All = true;
  std::string pending, out;
  char block[1 << 16];
  for (size_t got; (got = fread(block, 1, sizeof block, stdin)) > 0;) {
    pending.append(block, got);
    size_t at = 0;
    for (size_t end; (end = pending.find('\n', at)) != std::string::npos; at = end + 1)
      GlossLine(std::string_view(pending).substr(at, end + 1 - at), options, &out);
    pending.erase(0, at);
    if (out.size() > (1 << 20)) {
      fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  if (!pending.empty()) GlossLine(pending, options, &out);
  fwrite(out.data(), 1, out.size(), stdout);
  Words.Close();
  return fflush(stdout) == 0 ? 0 : 1;
}
