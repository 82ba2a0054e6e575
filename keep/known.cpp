// SPDX-License-Identifier: MIT
// The known words: known.txt, one word a line, and a word's other forms through the reader's dictionary.
#include <algorithm>

#include "codepages/codepage.h"
#include "inside.h"
#include "keep.h"

namespace keep {

namespace {

// Reads and writes words as records whose key is the word itself. KnownKey decides what a line
// means, both for RecordFile through KnownKind and for Mark, which tests a word with it before
// putting it. Contains and Mark go by the exact form, while IsKnown and Unmark widen the word
// through FormsOf. Changes stay in file_ until Save writes them.
constexpr char KnownHead[] =
    "# Glossets: the words you know, one a line (UTF-8); a line that starts with # is a comment.\n";

// A word's line: the word, then (from a later version) a tab and more, kept as it is.
bool KnownKey(std::string_view line, std::string* key, bool* unreadable) {
  *unreadable = false;
  size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos || line[first] == '#') return false;
  // Blank lines and comments have already returned, so a long comment is not reported as
  // unreadable. The limit counts the whole line, with its leading blanks and anything after a tab.
  if (line.size() > LongestKnownWord || !PlainUtf8(line)) {
    *unreadable = true;
    return false;
  }
  std::string_view word = line.substr(first);
  // Without a tab, find gives npos and substr keeps everything.
  word = word.substr(0, word.find('\t'));
  while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
  key->assign(word);
  return true;
}

const RecordFile::Kind KnownKind = {KnownKey, KnownHead, nullptr, true};

}  // namespace

bool PlainUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    size_t from = at;
    char32_t ch = NextUtf8(text, &at);
    if (ch < 0x20 && ch != '\t') return false;
    if (ch == 0x7F) return false;
    // U+FFFD passes only when the text really holds its three bytes; otherwise it stands for a
    // sequence that could not be decoded.
    if (ch == 0xFFFD && text.substr(from, at - from) != "\xEF\xBF\xBD") return false;
  }
  return true;
}

std::vector<std::string> FormsOf(std::string_view word, const lexicon::Lexicon* words) {
  std::vector<std::string> forms{std::string(word)};
  if (!words || !words->IsOpen()) return forms;
  lexicon::KeyNumber key = words->Find(word);
  std::vector<entries::Entry> found;
  if (key == lexicon::NoKey || !words->EntriesOf(key, &found)) return forms;
  for (const entries::Entry& entry : found) {
    // With entries 發/发 and 髮/发, the word 发 gathers both traditional forms, while 發 gathers 发 but
    // not 髮.
    if (entry.Traditional != word && entry.Simplified != word) continue;
    for (const std::string* form : {&entry.Traditional, &entry.Simplified})
      if (std::find(forms.begin(), forms.end(), *form) == forms.end()) forms.push_back(*form);
  }
  return forms;
}

KnownWords::KnownWords() : file_(KnownKind) {}

bool KnownWords::IsKnown(std::string_view word, const lexicon::Lexicon* words) const {
  if (Contains(word)) return true;
  // An empty list needs no dictionary lookup.
  if (file_.Count() == 0) return false;
  for (const std::string& form : FormsOf(word, words))
    if (Contains(form)) return true;
  return false;
}

bool KnownWords::Mark(std::string_view word) {
  std::string key;
  bool unreadable = false;
  // Only what reads back as the same word is written.
  if (!KnownKey(word, &key, &unreadable) || key != word || Contains(word)) return false;
  file_.Put(key, key);
  return true;
}

bool KnownWords::Unmark(std::string_view word, const lexicon::Lexicon* words) {
  bool was = false;
  // Every form has to go, or IsKnown would still find the word through one left behind.
  for (const std::string& form : FormsOf(word, words)) {
    if (!Contains(form)) continue;
    file_.Remove(form);
    was = true;
  }
  return was;
}

std::vector<std::string> KnownWords::Words() const {
  std::vector<std::string> out;
  for (auto& [key, line] : file_.Records()) out.push_back(key);
  return out;
}

}  // namespace keep
