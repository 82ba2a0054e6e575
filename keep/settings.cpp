// SPDX-License-Identifier: MIT
// settings.ini's writing side: each change made to the lines of the file as it is at the write, read again under
// the lock, so that another copy's settings and every line the program does not know stay.
#include <cctype>

#include "keep.h"
#include "platform/userfiles.h"

namespace keep {

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// A line of the file: its text with its line end, and, as the reader reads it, the section it is in and its key
// ("" for a comment, a section's head or a line that cannot be read).
struct Line {
  std::string_view Text;
  std::string_view Section, Key;
  bool Head = false, Blank = false;
};

std::vector<Line> LinesOf(std::string_view text) {
  std::vector<Line> lines;
  std::string_view section;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    end = end == std::string_view::npos ? text.size() : end + 1;
    Line line{text.substr(at, end - at), section, "", false, false};
    std::string_view content = Trim(line.Text.substr(0, line.Text.size() - (line.Text.back() == '\n' ? 1 : 0)));
    line.Blank = content.empty();
    at = end;
    if (!content.empty() && content.front() == '[' && content.back() == ']' && content.size() >= 3) {
      section = Trim(content.substr(1, content.size() - 2));
      line.Section = section;
      line.Head = true;
    } else if (!content.empty() && content.front() != ';' && content.front() != '#' && content.front() != '[') {
      size_t equals = content.find('=');
      if (equals != std::string_view::npos) line.Key = Trim(content.substr(0, equals));
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

std::string SetInSettings(std::string_view text, std::string_view section, std::string_view key,
                          std::string_view value, bool remove) {
  // A byte-order mark stays first, whatever is added.
  constexpr std::string_view Mark = "\xEF\xBB\xBF";
  bool marked = text.starts_with(Mark);
  if (marked) text.remove_prefix(Mark.size());
  std::string out = marked ? std::string(Mark) : std::string();
  std::vector<Line> lines = LinesOf(text);
  // A value is one line.
  std::string oneLine(value);
  for (char& c : oneLine)
    if (c == '\n' || c == '\r') c = ' ';
  std::string written = std::string(key) + " = " + oneLine + "\n";
  size_t last = lines.size(), sectionEnd = lines.size();
  bool sectionSeen = section.empty();
  for (size_t i = 0; i < lines.size(); i++) {
    if (!SameName(lines[i].Section, section)) continue;
    sectionSeen = true;
    if (!lines[i].Blank) sectionEnd = i;
    if (!lines[i].Key.empty() && SameName(lines[i].Key, key)) last = i;
  }
  if (remove) {
    for (const Line& line : lines)
      if (!(SameName(line.Section, section) && !line.Key.empty() && SameName(line.Key, key))) out += line.Text;
    return out;
  }
  for (size_t i = 0; i < lines.size(); i++) {
    std::string_view line = lines[i].Text;
    if (i == last) {
      out += written;
      continue;
    }
    out += line;
    if (last == lines.size() && sectionSeen && i == sectionEnd) {
      if (!out.empty() && out.back() != '\n') out += '\n';
      out += written;
    }
  }
  // A section without a line yet (or the lines before the first section when it is ""): at the end, or at the
  // start of a text that has none.
  if (last == lines.size() && (!sectionSeen || sectionEnd == lines.size())) {
    if (section.empty()) return (marked ? std::string(Mark) : std::string()) + written + out.substr(marked ? Mark.size() : 0);
    bool empty = out.size() == (marked ? Mark.size() : 0);
    if (!empty && out.back() != '\n') out += '\n';
    if (!empty) out += '\n';
    out += "[" + std::string(section) + "]\n" + written;
  }
  return out;
}

bool SettingsFile::Load(const std::string& path) {
  path_ = path.empty() ? UserFilePath(SettingsFileName) : path;
  std::string text;
  bool read = ReadUserFile(path_, &text);
  if (!read && StampOfUserFile(path_).Exists) return false;
  text_ = read ? text : "";
  for (const Change& change : changes_) text_ = SetInSettings(text_, change.Section, change.Key, change.Value, change.Removed);
  values_ = ParseSettings(text_);
  return true;
}

const std::string* SettingsFile::Find(std::string_view section, std::string_view key) const {
  const Setting* found = values_.Find(section, key);
  return found ? &found->Value : nullptr;
}

void SettingsFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  changes_.push_back(Change{std::string(section), std::string(key), std::string(value), false});
  text_ = SetInSettings(text_, section, key, value, false);
  values_ = ParseSettings(text_);
}

void SettingsFile::Remove(std::string_view section, std::string_view key) {
  changes_.push_back(Change{std::string(section), std::string(key), "", true});
  text_ = SetInSettings(text_, section, key, "", true);
  values_ = ParseSettings(text_);
}

bool SettingsFile::Save(std::string* problem) {
  if (path_.empty()) {
    *problem = "the system names no data folder for the file";
    return false;
  }
  UserFileLock lock;
  if (!lock.Acquire(path_, problem)) return false;
  std::string text;
  if (!ReadUserFile(path_, &text) && StampOfUserFile(path_).Exists) {
    *problem = "cannot read " + path_ + " to add the changes to it";
    return false;
  }
  for (const Change& change : changes_) text = SetInSettings(text, change.Section, change.Key, change.Value, change.Removed);
  if (!ReplaceUserFile(path_, text, problem)) return false;
  changes_.clear();
  text_ = std::move(text);
  values_ = ParseSettings(text_);
  return true;
}

}  // namespace keep
