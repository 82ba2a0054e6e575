// SPDX-License-Identifier: MIT
// The whole-entries file: opened and checked against its cdicteuc, records found by their line's start.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "entries.h"
#include "platform/files.h"

// Systems without these flags have no FIFO to wait on, or read text in the C library's binary mode only when
// asked (line counts must see every byte).
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif
#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif
#ifndef O_BINARY
#define O_BINARY 0
#endif

namespace entries {

namespace {

uint32_t Word(const unsigned char* at) {
  return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

std::string InFolder(const std::string& folder, const char* name) {
  return folder.empty() ? std::string(name) : folder + "/" + name;
}

// Whether a regular file has the size and the line count given; its lines are counted, in blocks, only when
// its size is right, so that a file of another size (however large) is not read. Opened without waiting, so
// that a FIFO in its place does not hold the program.
bool HasSizeAndLines(const std::string& path, uint64_t wantedSize, uint64_t wantedLines) {
  int file = open(path.c_str(), O_RDONLY | O_BINARY | O_CLOEXEC | O_NONBLOCK);
  if (file < 0) return false;
  struct stat status;
  if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode) || static_cast<uint64_t>(status.st_size) != wantedSize) {
    close(file);
    return false;
  }
  uint64_t size = 0, lines = 0;
  static constexpr size_t Block = 1 << 16;
  std::vector<char> block(Block);
  for (;;) {
    ssize_t got = read(file, block.data(), Block);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      close(file);
      return got == 0 && size == wantedSize && lines == wantedLines;
    }
    size += static_cast<uint64_t>(got);
    lines += static_cast<uint64_t>(std::count(block.begin(), block.begin() + got, '\n'));
  }
}

// One text line of a record: ROUTE TAB and the entry's fields.
bool ParseEntry(std::string_view line, Entry* entry) {
  size_t tab = line.find('\t');
  if (tab == std::string_view::npos || !ParseEntryFields(line.substr(tab + 1), entry)) return false;
  entry->Route = line.substr(0, tab);
  return true;
}

// Bytes [offset, offset + count) of a file opened with _lopen: where they lie in its mapping, else read into
// *copy (the file could not be mapped, for want of address space: that is no damage); null when the file does
// not hold them.
const unsigned char* FileBytes(int file, int64_t offset, size_t count, std::vector<unsigned char>* copy) {
  if (const unsigned char* mapped = MappedRange(file, offset, count)) return mapped;
  copy->resize(count);
  if (_llseek(file, static_cast<LONG>(offset), FILE_BEGIN) != offset) return nullptr;
  if (count > 0 && _lread(file, copy->data(), static_cast<UINT>(count)) != count) return nullptr;
  return copy->data();
}

FileIdentity IdentityOf(const struct stat& status) {
  FileIdentity identity;
  identity.Device = static_cast<uint64_t>(status.st_dev);
  identity.Inode = static_cast<uint64_t>(status.st_ino);
  identity.Size = static_cast<int64_t>(status.st_size);
#ifdef _WIN32
  identity.Seconds = static_cast<int64_t>(status.st_mtime);
#else
  identity.Seconds = static_cast<int64_t>(status.st_mtim.tv_sec);
  identity.Nanoseconds = static_cast<int64_t>(status.st_mtim.tv_nsec);
#endif
  return identity;
}

void PutWord(std::string* out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) *out += static_cast<char>(value >> shift & 0xFF);
}

}  // namespace

FileIdentity IdentityOfOpenFile(int file) {
  struct stat status;
  return fstat(file, &status) == 0 ? IdentityOf(status) : FileIdentity{};
}

FileIdentity IdentityOfFile(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 ? IdentityOf(status) : FileIdentity{};
}

EntriesFileMaker::EntriesFileMaker() : records_(EntriesHeaderSize, '\0') {}

void EntriesFileMaker::AddLine(uint32_t lineStart, const std::vector<Entry>& entries) {
  PutWord(&table_, lineStart);
  PutWord(&table_, static_cast<uint32_t>(records_.size()));
  for (const Entry& entry : entries) {
    records_ += EntryField(entry.Route) + '\t' + EntryFields(entry) + '\n';
  }
  ++lines_;
}

std::string EntriesFileMaker::Finish(uint32_t textSize, uint32_t textLines) {
  std::string header(EntriesMagic, sizeof EntriesMagic);
  PutWord(&header, textSize);
  PutWord(&header, textLines);
  PutWord(&header, lines_);
  PutWord(&header, static_cast<uint32_t>(records_.size()));
  header.resize(EntriesHeaderSize, '\0');
  return header + records_.substr(EntriesHeaderSize) + table_;
}

EntriesFile::~EntriesFile() { Close(); }

void EntriesFile::Close() {
  if (file_ != NoFile) _lclose(file_);
  file_ = NoFile;
  pairs_ = nullptr;
  std::vector<unsigned char>().swap(pairsCopy_);
  records_ = table_ = 0;
  opened_ = FileIdentity{};
  changed_ = false;
}

bool EntriesFile::NoteIfChanged() const {
  if (file_ != NoFile && !changed_) changed_ = !(IdentityOfOpenFile(file_) == opened_);
  return changed_;
}

bool EntriesFile::Open(const std::string& folder, std::string* problem) {
  Close();
  HFILE file = _lopen(InFolder(folder, EntriesFileName).c_str(), OF_READ);
  if (file == HFILE_ERROR) {
    *problem = std::string(EntriesFileName) + " is missing or cannot be read";
    return false;
  }
  LONG size = _llseek(file, 0, FILE_END);
  std::vector<unsigned char> headCopy;
  const unsigned char* head =
      size >= static_cast<LONG>(EntriesHeaderSize) ? FileBytes(file, 0, EntriesHeaderSize, &headCopy) : nullptr;
  uint32_t records = head ? Word(head + 16) : 0, table = head ? Word(head + 20) : 0;
  if (!head || std::memcmp(head, EntriesMagic, sizeof EntriesMagic) != 0 || table < EntriesHeaderSize ||
      static_cast<uint64_t>(table) + uint64_t{records} * EntriesPairSize != static_cast<uint64_t>(size)) {
    _lclose(file);
    *problem = std::string(EntriesFileName) + " is damaged or truncated";
    return false;
  }
  if (records != Word(head + 12) || !HasSizeAndLines(InFolder(folder, "cdicteuc"), Word(head + 8), records)) {
    _lclose(file);
    *problem = std::string(EntriesFileName) + " was made for another cdicteuc";
    return false;
  }
  file_ = file;
  records_ = records;
  table_ = table;
  opened_ = IdentityOfOpenFile(file);
  return true;
}

bool EntriesFile::Find(int64_t lineStart, std::vector<Entry>* entries) const {
  entries->clear();
  if (file_ == NoFile || lineStart < 0 || records_ == 0) return false;
  // Each way to find nothing asks whether the file has changed since it was opened: a file cut short or
  // rewritten reads as no record, which is not the file's answer.
  if (!Search(lineStart, entries)) {
    NoteIfChanged();
    return false;
  }
  return true;
}

bool EntriesFile::Search(int64_t lineStart, std::vector<Entry>* entries) const {
  if (!pairs_) pairs_ = FileBytes(file_, table_, size_t{records_} * EntriesPairSize, &pairsCopy_);
  if (!pairs_) return false;
  // The first pair whose line starts at lineStart or after it.
  uint32_t low = 0, high = records_;
  while (low < high) {
    uint32_t middle = low + (high - low) / 2;
    if (Word(pairs_ + size_t{middle} * EntriesPairSize) < lineStart) low = middle + 1;
    else high = middle;
  }
  if (low == records_) return false;
  const unsigned char* pair = pairs_ + size_t{low} * EntriesPairSize;
  if (Word(pair) != lineStart) return false;
  uint32_t from = Word(pair + 4), to = low + 1 < records_ ? Word(pair + 12) : table_;
  if (from < EntriesHeaderSize || to < from || to > table_) return false;
  std::vector<unsigned char> recordCopy;
  const unsigned char* record = FileBytes(file_, from, to - from, &recordCopy);
  if (!record) return false;
  std::string_view text(reinterpret_cast<const char*>(record), to - from);
  while (!text.empty()) {
    size_t end = text.find('\n');
    if (end == std::string_view::npos) end = text.size();
    Entry entry;
    if (!ParseEntry(text.substr(0, end), &entry)) {
      entries->clear();
      return false;
    }
    entries->push_back(std::move(entry));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return !entries->empty();
}

}  // namespace entries

namespace entries {

std::string EntryField(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\t' || c == '\n' || c == '\r' || c == '/') c = ' ';
  }
  return out;
}

std::string EntryFields(const Entry& entry) {
  std::string out = EntryField(entry.Traditional) + '\t' + EntryField(entry.Simplified) + '\t' +
                    EntryField(entry.Pinyin) + "\t/";
  for (const std::string& sense : entry.Senses) out += EntryField(sense) + '/';
  return out;
}

bool ParseEntryFields(std::string_view line, Entry* entry) {
  std::string_view fields[4];
  for (int i = 0; i < 3; i++) {
    size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return false;
    fields[i] = line.substr(0, tab);
    line.remove_prefix(tab + 1);
  }
  fields[3] = line;
  if (fields[0].empty() || fields[3].size() < 2 || fields[3].front() != '/' || fields[3].back() != '/') return false;
  entry->Traditional = fields[0];
  entry->Simplified = fields[1];
  entry->Pinyin = fields[2];
  entry->Senses.clear();
  std::string_view senses = fields[3].substr(1);
  for (size_t slash; (slash = senses.find('/')) != std::string_view::npos; senses.remove_prefix(slash + 1)) {
    if (slash > 0) entry->Senses.emplace_back(senses.substr(0, slash));
  }
  return true;
}

}  // namespace entries
