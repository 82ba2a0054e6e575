// SPDX-License-Identifier: MIT
// A file of records kept in the user's data folder: read whole, changed in memory, and written by applying the
// program's own changes to the file re-read under the lock, so that two copies running at once lose nothing.
#include <algorithm>

#include "keep.h"
#include "platform/userfiles.h"

namespace keep {

namespace {

// The key of the n-th line kept as it is: a NUL first, so that it sorts before every record, then n in digits.
std::string KeptKey(int64_t n) {
  std::string digits = std::to_string(n);
  return std::string(1, '\0') + std::string(20 - digits.size(), '0') + digits;
}

}  // namespace

std::string UserFilePath(const char* name) {
  std::string folder = UserDataFolder();
  if (folder.empty()) return "";
#ifdef _WIN32
  return folder + "\\" + name;
#else
  return folder + "/" + name;
#endif
}

void RecordFile::Parse(std::string_view text, Lines* into, std::vector<std::string>* problems) {
  *into = Lines();
  into->Headed = kind_->HeadMark ? text.starts_with(kind_->HeadMark)
                                : text.find_first_not_of(" \t\r\n") != std::string_view::npos;
  size_t at = 0, number = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    // The line is kept with its CR, as a file edited elsewhere has it; it is read without.
    std::string_view whole = text.substr(at, end - at), line = whole;
    at = end + 1;
    number++;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string key;
    bool unreadable = false;
    if (kind_->KeyOf(line, &key, &unreadable)) {
      auto [place, added] = into->ByKey.try_emplace(key, Line{std::string(whole), into->NextOrder++});
      if (added) {
        into->Count++;
        continue;
      }
      // The same record twice (a hand's edit): the first one counts, the second is kept as it is.
    } else if (line.empty()) {
      continue;
    }
    if (unreadable && problems && reported_.insert(std::string(whole)).second)
      problems->push_back(path_ + ", line " + std::to_string(number) + ": cannot be read; kept as it is");
    into->ByKey.emplace(KeptKey(into->NextOrder), Line{std::string(whole), into->NextOrder});
    into->NextOrder++;
  }
}

void RecordFile::Apply(const Change& change, Lines* lines) {
  auto found = lines->ByKey.find(change.Key);
  if (change.Removed) {
    if (found != lines->ByKey.end()) {
      lines->ByKey.erase(found);
      lines->Count--;
    }
    return;
  }
  if (found != lines->ByKey.end()) {
    found->second = Line{change.Line, lines->NextOrder++};
    return;
  }
  lines->ByKey.emplace(change.Key, Line{change.Line, lines->NextOrder++});
  lines->Count++;
}

bool RecordFile::Load(const std::string& path, std::vector<std::string>* problems) {
  if (path != path_) reported_.clear();
  path_ = path;
  std::string text;
  bool read = ReadUserFile(path, &text);
  bool missing = !read && !StampOfUserFile(path).Exists;
  if (!read && !missing) return false;
  Parse(text, &view_, problems);
  for (const Change& change : changes_) Apply(change, &view_);
  return true;
}

const std::string* RecordFile::Find(const std::string& key) const {
  if (key.empty() || key[0] == '\0') return nullptr;
  auto found = view_.ByKey.find(key);
  return found == view_.ByKey.end() ? nullptr : &found->second.Text;
}

void RecordFile::Put(const std::string& key, std::string line) {
  changes_.push_back(Change{false, key, std::move(line)});
  Apply(changes_.back(), &view_);
}

void RecordFile::Remove(const std::string& key) {
  changes_.push_back(Change{true, key, {}});
  Apply(changes_.back(), &view_);
}

std::vector<std::pair<std::string, std::string>> RecordFile::Records() const {
  std::vector<std::pair<int64_t, const std::pair<const std::string, Line>*>> order;
  for (const auto& record : view_.ByKey)
    if (record.first[0] != '\0') order.push_back({kind_->Sorted ? 0 : record.second.Order, &record});
  if (!kind_->Sorted)
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::pair<std::string, std::string>> out;
  out.reserve(order.size());
  for (const auto& [_, record] : order) out.emplace_back(record->first, record->second.Text);
  return out;
}

std::string RecordFile::TextOf(const Lines& lines, bool sorted) {
  std::vector<const Line*> order;
  order.reserve(lines.ByKey.size());
  for (const auto& record : lines.ByKey) order.push_back(&record.second);
  // Sorted: the kept lines first (their keys sort first, in their order), then the records by key.
  if (!sorted)
    std::stable_sort(order.begin(), order.end(), [](const Line* a, const Line* b) { return a->Order < b->Order; });
  std::string text;
  for (const Line* line : order) {
    text += line->Text;
    text += '\n';
  }
  return text;
}

std::string RecordFile::Text() const {
  return (view_.Headed ? std::string() : std::string(kind_->Head)) + TextOf(view_, kind_->Sorted);
}

bool RecordFile::Save(std::vector<std::string>* problems, std::string* problem) {
  if (path_.empty()) {
    *problem = "the system names no data folder for the file";
    return false;
  }
  UserFileLock lock;
  if (!lock.Acquire(path_, problem)) return false;
  std::string text;
  bool read = ReadUserFile(path_, &text);
  if (!read && StampOfUserFile(path_).Exists) {
    *problem = "cannot read " + path_ + " to add the changes to it";
    return false;
  }
  Lines merged;
  Parse(text, &merged, problems);
  for (const Change& change : changes_) Apply(change, &merged);
  std::string out = (merged.Headed ? std::string() : std::string(kind_->Head)) + TextOf(merged, kind_->Sorted);
  if (!ReplaceUserFile(path_, out, problem)) return false;
  // The view is what was written, its head among its kept lines.
  changes_.clear();
  Parse(out, &view_, nullptr);
  return true;
}

}  // namespace keep
