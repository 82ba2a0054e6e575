// SPDX-License-Identifier: MIT
// limit: the practical limit for `glossets-cli --all` on this machine, a yardstick for bench/compare.sh only.
//
// usage: limit DATA_DIR < TEXT > OUT. The whole dictionary text is read into memory and its headwords into a
// hash table; each line of the text is taken in as the program takes it (Big5, then the two tables' EUC), and
// at each word the longest headword of at most the word key's bytes gives the line. The output has the shape
// of --all (the word as typed, four spaces, the line in UTF-8 with tone marks; "  NOMATCH  " after eight
// spaces; the line's whole entries, the typed form's first, where the entries file has them), each distinct
// line and typed form formatted once. The engine's own rules (its index order, the headword test,
// the fall back to a line that only holds the word) are left out, so a few words get another line.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "codepages/codepage.h"
#include "convert/convert.h"
#include "engine/engine.h"
#include "entries/entries.h"
#include "gloss.h"
#include "platform/headless/headless.h"
#include "text.h"

namespace {

// Open addressing over the headwords: a slot holds a line number + 1, 0 = empty.
struct HeadwordTable {
  std::string Text;
  std::vector<uint32_t> LineStart;  // where each line begins in Text
  std::vector<uint32_t> HeadLength;
  std::vector<uint32_t> Slots;
  std::vector<std::string> Formatted;  // each line's output without entries, made the first time it is printed
  std::vector<bool> IsFormatted;
  entries::EntriesFile Entries;
  std::unordered_map<std::string, std::string> WithEntries;  // by line number and typed form

  static uint64_t Hash(std::string_view key) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : key) h = (h ^ c) * 1099511628211ull;
    return h;
  }

  void Load(const char* name) {
    FILE* file = fopen(name, "rb");
    if (!file) {
      perror(name);
      exit(2);
    }
    char block[1 << 16];
    for (size_t got; (got = fread(block, 1, sizeof block, file)) > 0;) Text.append(block, got);
    fclose(file);
    for (size_t at = 0; at < Text.size();) {
      size_t end = Text.find('\n', at);
      if (end == std::string::npos) end = Text.size();
      size_t space = Text.find(' ', at);
      LineStart.push_back(static_cast<uint32_t>(at));
      HeadLength.push_back(static_cast<uint32_t>((space < end ? space : end) - at));
      at = end + 1;
    }
    size_t slots = 1;
    while (slots < LineStart.size() * 2) slots *= 2;
    Slots.assign(slots, 0);
    for (uint32_t line = 0; line < LineStart.size(); line++) {
      std::string_view head(Text.data() + LineStart[line], HeadLength[line]);
      // The first line of a headword keeps it.
      if (Find(head) == UINT32_MAX) Slots[Place(head)] = line + 1;
    }
    Formatted.resize(LineStart.size());
    IsFormatted.assign(LineStart.size(), false);
  }

  size_t Place(std::string_view key) const {
    size_t mask = Slots.size() - 1;
    size_t i = Hash(key) & mask;
    while (Slots[i] != 0 && Head(Slots[i] - 1) != key) i = (i + 1) & mask;
    return i;
  }
  std::string_view Head(uint32_t line) const { return {Text.data() + LineStart[line], HeadLength[line]}; }
  uint32_t Find(std::string_view key) const {
    uint32_t slot = Slots[Place(key)];
    return slot == 0 ? UINT32_MAX : slot - 1;
  }

  // "    " and the line with its LF, or its entries ordered for the typed form, as --all prints them.
  const std::string& Output(uint32_t line, std::string_view typed) {
    if (Entries.IsOpen()) {
      std::string key = std::to_string(line) + '\t';
      key += typed;
      auto found = WithEntries.find(key);
      if (found != WithEntries.end()) return found->second;
      size_t end = Text.find('\n', LineStart[line]);
      if (end == std::string::npos) end = Text.size();
      std::string utf8 = EucToUtf8(std::string_view(Text).substr(LineStart[line], end - LineStart[line]));
      entries::WordEntries word = entries::GatherWord(&Entries, utf8, LineStart[line], typed);
      if (!word.Entries.empty())
        return WithEntries[key] = "    " + entries::FormatWord(word, typed, entries::ReadingStyle::Marks) + '\n';
    }
    if (!IsFormatted[line]) {
      size_t end = Text.find('\n', LineStart[line]);
      if (end == std::string::npos) end = Text.size();
      std::string euc = "    " + Text.substr(LineStart[line], end - LineStart[line]) + "\n";
      Formatted[line] = entries::StyleReadingsInText(headless::ShownUtf8(euc), entries::ReadingStyle::Marks);
      IsFormatted[line] = true;
    }
    return Formatted[line];
  }
};

HeadwordTable Dictionary;
std::string Out;

// One line of input, as --all glosses it.
void GlossLine(const std::string& input) {
  std::vector<size_t> big5ToInput;
  cli::MissingCharacters missing;
  std::string big5 = cli::IntakeBig5(input, false, &big5ToInput, &missing);
  cli::ScanText scan = cli::ConvertForScan(big5);
  const unsigned char* text = scan.Text;
  int length = scan.Length;
  auto inputAt = [&](int at) { return big5ToInput[scan.Origins[at]]; };
  size_t shownTo = 0;
  size_t outStart = Out.size();
  static const std::string NoMatch = "          NOMATCH  ";
  for (int p = 0; p < length;) {
    unsigned char b = text[p];
    if (b < 0x7F) {
      size_t from = inputAt(p);
      if (b != '[' && from >= shownTo) {
        shownTo = cli::CharEnd(input, from, false);
        for (size_t i = from; i < shownTo; i++) {
          if (input[i] != '\r') Out += input[i];
        }
      }
      p++;
      continue;
    }
    int s = p;
    if (text[p + 1] == ' ' && p > 0 && text[p - 1] != ' ') s = p - 1;
    int available = 0;
    while (available < WordKeyBytes && text[s + available] != 0) ++available;
    uint32_t line = UINT32_MAX;
    int covered = 0;
    for (int k = available / 2; k >= 1 && line == UINT32_MAX; k--) {
      line = Dictionary.Find(std::string_view(reinterpret_cast<const char*>(text) + s, 2 * k));
      covered = 2 * k;
    }
    if (line == UINT32_MAX) covered = 0;
    int end = s + (covered > 0 ? covered : 2);
    if (end > length) end = length;
    size_t from = inputAt(s);
    size_t to = cli::CharEnd(input, inputAt(end - 1), false);
    std::string_view typed = std::string_view(input).substr(from, to - from);
    Out += typed;
    if (to > shownTo) shownTo = to;
    if (line == UINT32_MAX) Out += NoMatch;
    else Out += Dictionary.Output(line, typed);
    p = s + (covered < available ? (covered > 0 ? covered : 2) : available);
  }
  if (Out.size() > outStart && Out.back() != '\n') Out += '\n';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || chdir(argv[1]) != 0) {
    fputs("usage: limit DATA_DIR < TEXT > OUT\n", stderr);
    return 2;
  }
  LoadConversionTables(nullptr);
  Dictionary.Load("cdicteuc");
  std::string problem;
  if (!Dictionary.Entries.Open("", &problem)) fprintf(stderr, "limit: %s\n", problem.c_str());
  std::string pending;
  char block[1 << 16];
  for (size_t got; (got = fread(block, 1, sizeof block, stdin)) > 0;) {
    pending.append(block, got);
    size_t at = 0;
    for (size_t end; (end = pending.find('\n', at)) != std::string::npos; at = end + 1)
      GlossLine(pending.substr(at, end + 1 - at));
    pending.erase(0, at);
    if (Out.size() > (1 << 20)) {
      fwrite(Out.data(), 1, Out.size(), stdout);
      Out.clear();
    }
  }
  if (!pending.empty()) GlossLine(pending);
  fwrite(Out.data(), 1, Out.size(), stdout);
  Dictionary.Entries.Close();
  return fflush(stdout) == 0 ? 0 : 1;
}
