// SPDX-License-Identifier: MIT
// The saved words: saved.tsv, a header line and one word a line, its fields apart by tabs and escaped.
#include <ctime>

#include "inside.h"
#include "keep.h"

namespace keep {

namespace {

// The fields this version reads and writes; a later version's come after them.
constexpr size_t SavedFields = 7;

// Splits a line at its tabs.
std::vector<std::string_view> Fields(std::string_view line) {
  // The views point into the caller's line and must not outlive it. An empty line gives one empty
  // field, and a tab at the end gives an empty last field.
  std::vector<std::string_view> fields;
  for (size_t at = 0;;) {
    size_t tab = line.find('\t', at);
    fields.push_back(line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
    if (tab == std::string_view::npos) return fields;
    at = tab + 1;
  }
}

bool SavedKey(std::string_view line, std::string* key, bool* unreadable) {
  *unreadable = false;
  // The header, this version's or a later one's.
  if (line.starts_with("traditional\t")) return false;
  SavedWord word;
  // A failed parse counts as unreadable unless the line is empty, so blank lines are kept without
  // a report.
  if (!ParseSavedLine(line, &word)) {
    *unreadable = !line.empty();
    return false;
  }
  *key = word.Traditional;
  return true;
}

// Must stay above SavedKind, which stores a pointer into this string: within a file, such objects
// are initialized from top to bottom.
const std::string SavedHead = std::string(SavedHeader) + "\n";
const RecordFile::Kind SavedKind = {SavedKey, SavedHead.c_str(), "traditional\t", false};

}  // namespace

// The backslash is escaped as well, so that a backslash followed by the letter t in the text does
// not read back as a tab.
std::string EscapeField(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  return out;
}

// On false, *out holds whatever was decoded before the bad escape.
bool UnescapeField(std::string_view text, std::string* out) {
  out->clear();
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] != '\\') {
      *out += text[i];
      continue;
    }
    // Steps to the character after the backslash; a backslash that ends the field has none and
    // fails.
    if (++i >= text.size()) return false;
    switch (text[i]) {
      case 't': *out += '\t'; break;
      case 'n': *out += '\n'; break;
      case 'r': *out += '\r'; break;
      case '\\': *out += '\\'; break;
      default: return false;
    }
  }
  return true;
}

std::string SavedLine(const SavedWord& word) {
  std::string line;
  for (const std::string* field : {&word.Traditional, &word.Simplified, &word.Pinyin, &word.English, &word.Sentence,
                                   &word.Source, &word.Date}) {
    // An empty line does not prove that this is the first field, because Traditional may itself be
    // empty. The address test keeps the tab then: "" and "x" give a tab followed by x.
    if (!line.empty() || field != &word.Traditional) line += '\t';
    line += EscapeField(*field);
  }
  // Later goes out unescaped because ParseSavedLine stored it raw; escaping it would double its
  // backslashes at each rewrite.
  if (!word.Later.empty()) line += '\t' + word.Later;
  return line;
}

bool ParseSavedLine(std::string_view line, SavedWord* word) {
  if (!PlainUtf8(line)) return false;
  std::vector<std::string_view> fields = Fields(line);
  if (fields.size() < SavedFields) return false;
  std::string* into[] = {&word->Traditional, &word->Simplified, &word->Pinyin, &word->English, &word->Sentence,
                         &word->Source,      &word->Date};
  // The fields are filled one by one, so a false return can leave *word partly overwritten.
  for (size_t i = 0; i < SavedFields; i++)
    if (!UnescapeField(fields[i], into[i])) return false;
  if (word->Traditional.empty()) return false;
  word->Later.clear();
  if (fields.size() > SavedFields) {
    // Fields are views into line, so the pointer difference is the offset of the first extra
    // field. Seven one-byte fields with a tab after each put it at 14, and everything from there
    // on is kept, tabs included.
    size_t at = static_cast<size_t>(fields[SavedFields].data() - line.data());
    word->Later.assign(line.substr(at));
  }
  return true;
}

SavedWords::SavedWords() : file_(SavedKind) {}

// The traditional form is the key, so two words that share it cannot both be kept, even when their
// readings differ.
void SavedWords::Save(const SavedWord& word) { file_.Put(word.Traditional, SavedLine(word)); }

bool SavedWords::Remove(std::string_view traditional) {
  std::string key(traditional);
  if (!file_.Find(key)) return false;
  file_.Remove(key);
  return true;
}

std::vector<SavedWord> SavedWords::Words() const {
  std::vector<SavedWord> out;
  for (auto& [key, line] : file_.Records()) {
    SavedWord word;
    std::string_view text = line;
    // PlainUtf8 refuses a carriage return, so a line still ending in one would fail to parse and
    // its word would be missing from the list.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (ParseSavedLine(text, &word)) out.push_back(std::move(word));
  }
  return out;
}

std::string Today() {
  time_t now = time(nullptr);
  struct tm local = {};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  // The date takes ten characters and a NUL, which fits in 16.
  char text[16];
  strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

SavedWord SavedWordOf(const std::vector<entries::Entry>& entries, std::string_view typed, std::string_view sentence,
                      std::string_view source, std::string_view date) {
  SavedWord word;
  // Without entries the typed text stands for both forms, and the reading and the senses stay
  // empty.
  word.Traditional = word.Simplified = std::string(typed);
  if (!entries.empty()) {
    const entries::Entry& first = entries.front();
    word.Traditional = first.Traditional;
    word.Simplified = first.Simplified;
    word.Pinyin = first.Pinyin;
    for (size_t i = 0; i < first.Senses.size() && i < SensesKept; i++)
      word.English += (i > 0 ? "; " : "") + first.Senses[i];
  }
  word.Sentence = sentence;
  word.Source = source;
  word.Date = date;
  return word;
}

}  // namespace keep
