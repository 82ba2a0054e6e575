// SPDX-License-Identifier: MIT
// Reader view, "Single Definition": the text the reader selected or typed goes through the intake into SearchKey,
// and every dictionary line that the key begins an indexed text of is listed whole, in the reader's style.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <unordered_set>

#include "../codepages/codepage.h"
#include "../engine/engine.h"
#include "inside.h"

namespace reader {

namespace {

// A listing names at most this many lines, and tests at most this many index entries for them (a common English
// word begins a run of thousands).
constexpr size_t MostLines = 100;
constexpr int MostEntriesTested = 20000;

std::u16string Listing;

bool Spacing(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The selection without the blanks and line ends around it, and without the ideographic space.
std::string Trimmed(std::string text) {
  static const std::string Ideographic = "\u3000";
  bool changed = true;
  while (changed) {
    changed = false;
    while (!text.empty() && Spacing(text.back())) text.pop_back(), changed = true;
    while (!text.empty() && Spacing(text.front())) text.erase(0, 1), changed = true;
    if (text.size() >= 3 && text.compare(text.size() - 3, 3, Ideographic) == 0) text.resize(text.size() - 3), changed = true;
    if (text.compare(0, 3, Ideographic) == 0) text.erase(0, 3), changed = true;
  }
  return text;
}

// SearchKey from the converted text: as much of it as fits, whole characters only.
void LoadKey(const unsigned char* converted, int length) {
  memset(SearchKey, 0, SearchKeySize);
  int used = 0;
  while (used < length) {
    int width = CharWidth(converted[used]);
    if (used + width > SearchKeySize - 1 || used + width > length) break;
    used += width;
  }
  memcpy(SearchKey, converted, static_cast<size_t>(used));
}

struct FoundLine {
  int64_t Start;
  std::string Text;  // UTF-8, without its line end
};

// The lines of the index entries whose text begins with SearchKey, each line once, in the dictionary's order.
// A key of Chinese characters that no entry begins with gives way to its longest start, in whole characters,
// that one does; a key that starts with a letter is looked up whole (its first letter alone begins words in
// nearly every line). Gives whether more were left out.
bool MatchingLines(std::vector<FoundLine>* lines) {
  int length = static_cast<int>(strlen(reinterpret_cast<const char*>(SearchKey)));
  std::vector<int> ends;  // the end of each whole character of the key
  for (int at = 0; at < length; at += CharWidth(SearchKey[at])) ends.push_back(std::min(length, at + CharWidth(SearchKey[at])));
  if (SearchKey[0] < 0x7F) ends.assign(1, length);
  std::unordered_set<int64_t> seen;
  for (auto k = ends.rbegin(); k != ends.rend(); ++k) {
    int status = NotFoundStatus, offset = 0, lineLength = 0;
    int32_t entry = 0;
    SearchIndex(FindFirstMode, 0, 0, *k, SearchKey, &status, &entry, &offset, &lineLength, MatchLine);
    bool more = false;
    for (int tested = 0; status == FoundStatus; tested++) {
      if (tested >= MostEntriesTested) {
        more = true;
        break;
      }
      int64_t start = MatchLineStart();
      if (seen.insert(start).second) lines->push_back(FoundLine{start, LineOfMatch()});
      SearchIndex(TestEntryMode, 0, entry + 1, *k, SearchKey, &status, &entry, &offset, &lineLength, MatchLine);
    }
    if (lines->empty()) continue;
    std::sort(lines->begin(), lines->end(), [](const FoundLine& a, const FoundLine& b) { return a.Start < b.Start; });
    return more;
  }
  return false;
}

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A line that is the word itself: its headword is the key, or one of its senses is the typed word.
bool IsTheWord(const FoundLine& line, std::string_view key, std::string_view typed) {
  entries::DictionaryEntry entry;
  if (!entries::ParseDictionaryLine(line.Text, &entry)) return false;
  if (entry.Headword == key) return true;
  for (const entries::Reading& reading : entry.Readings)
    for (const std::string& gloss : reading.Glosses)
      if (SameLetters(gloss, typed)) return true;
  return false;
}

// Whether an entry's senses hold each of the words as a whole word.
bool HasWords(const entries::Entry& entry, const std::vector<std::string>& words) {
  std::vector<std::string> own;
  for (const std::string& sense : entry.Senses)
    for (std::string& word : lexicon::EnglishWords(sense)) own.push_back(std::move(word));
  return std::all_of(words.begin(), words.end(),
                     [&](const std::string& word) { return std::find(own.begin(), own.end(), word) != own.end(); });
}

}  // namespace

// The reader's dictionary's lines for the typed text: for English, the entries its words are in, those with
// a sense that is the word first; else each headword that the text begins, the text's own first, or those of
// its longest start, in whole characters, that begins one.
std::vector<std::string> ListWords(const lexicon::Lexicon& words, const std::string& typed, entries::ReadingStyle style,
                                   bool* more) {
  std::vector<std::string> shown;
  std::unordered_set<std::string> seen;
  auto show = [&](const std::vector<entries::Entry>& found) {
    std::string line = entries::ReaderLine(entries::WordEntries{"", found}, "", style);
    if (!found.empty() && seen.insert(line).second) shown.push_back(std::move(line));
  };
  *more = false;
  if (static_cast<unsigned char>(typed[0]) < 0x80) {
    std::vector<std::string> english = lexicon::EnglishWords(typed);
    if (english.empty()) return shown;
    std::vector<entries::Entry> found = words.WithEnglish(english[0], MostEntriesTested, more);
    size_t kept = 0;
    for (entries::Entry& entry : found) {
      if (!HasWords(entry, english)) continue;
      if (kept == MostLines) {
        *more = true;
        break;
      }
      kept++;
      show({std::move(entry)});
    }
    return shown;
  }
  std::vector<size_t> ends;  // the end of each whole character of the text
  for (size_t at = 0; at < typed.size();) {
    NextUtf8(typed, &at);
    ends.push_back(at);
  }
  std::vector<entries::Entry> found;
  for (auto end = ends.rbegin(); end != ends.rend() && shown.empty(); ++end) {
    std::string_view start(typed.data(), *end);
    lexicon::KeyNumber own = words.Find(start);
    std::vector<lexicon::KeyNumber> keys = words.Beginning(start, MostLines + 1, more);
    if (own != lexicon::NoKey) {
      std::erase(keys, own);
      keys.insert(keys.begin(), own);
    }
    for (lexicon::KeyNumber key : keys) {
      if (shown.size() == MostLines) {
        *more = true;
        break;
      }
      if (words.EntriesOf(key, &found)) show(found);
    }
  }
  return shown;
}

LPCWSTR Define(HWND, LPCWSTR selected, int length, int style) {
  std::string typed = Trimmed(Utf16ToUtf8(std::u16string_view(Units(selected), static_cast<size_t>(length))));
  std::vector<std::string> shown;
  if (typed.empty()) {
    memset(SearchKey, 0, SearchKeySize);
    Listing = Utf8ToUtf16(NothingSelectedText);
    return PaneUnits(Listing);
  }
  // The same intake as the clipboard's: to Big5, then through the tables.
  std::vector<unsigned char> converted;
  std::vector<int> origins;
  int convertedLength = ConvertForScan(Utf8ToBig5(typed), &converted, &origins);
  LoadKey(converted.data(), convertedLength);
  if (const lexicon::Lexicon* words = Words(nullptr)) {
    bool more = false;
    shown = ListWords(*words, typed, StyleOf(style), &more);
    if (more) shown.push_back("(more lines than these)");
    if (shown.empty()) shown.push_back("Nothing found for \u201C" + typed + "\u201D.");
    Listing = PaneText(shown);
    return PaneUnits(Listing);
  }
  std::vector<FoundLine> lines;
  bool more = SearchKey[0] != 0 && MatchingLines(&lines);
  // The lines of the word itself first ("student" before "university student"), the rest in the dictionary's order.
  std::string key = EucToUtf8(reinterpret_cast<const char*>(SearchKey));
  std::stable_partition(lines.begin(), lines.end(), [&](const FoundLine& line) { return IsTheWord(line, key, typed); });
  if (lines.size() > MostLines) {
    lines.resize(MostLines);
    more = true;
  }
  const entries::EntriesFile* file = Entries(nullptr);
  for (const FoundLine& line : lines)
    shown.push_back(entries::ReaderLine(entries::GatherWord(file, line.Text, line.Start, typed), "", StyleOf(style)));
  if (more) shown.push_back("(more lines than these)");
  if (shown.empty()) shown.push_back("Nothing found for \u201C" + typed + "\u201D.");
  Listing = PaneText(shown);
  return PaneUnits(Listing);
}

}  // namespace reader
