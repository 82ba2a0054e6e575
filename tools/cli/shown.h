// SPDX-License-Identifier: MIT
// Shown words: what the fronts print for a dictionary line and the form typed, kept once formatted.
#ifndef GLOSSETS_TOOLS_CLI_SHOWN_H
#define GLOSSETS_TOOLS_CLI_SHOWN_H

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace cli {

// A bounded store of formatted words by key (the line, the typed form, and whatever else the form depends
// on), the one used longest ago given up first: a frequent word is formatted once and then only copied.
class ShownWords {
 public:
  // A text has a few thousand distinct words in use at a time; the bytes bound what long entries can take, so
  // that the store adds at most a few MiB to the data's mapped pages.
  static constexpr size_t DefaultRecords = 8192;
  static constexpr size_t DefaultBytes = size_t{4} << 20;

  explicit ShownWords(size_t records = DefaultRecords, size_t bytes = DefaultBytes)
      : maxRecords_(records), maxBytes_(bytes) {}
  // The form kept for the key, now the most recently used; null when none is kept.
  const std::string* Find(const std::string& key);
  // Keeps a form for a key (in place of any kept for it) and gives it back; the least recently used go until
  // the bounds hold.
  const std::string& Keep(const std::string& key, std::string shown);
  size_t Records() const { return order_.size(); }
  size_t Bytes() const { return bytes_; }

 private:
  using Record = std::pair<std::string, std::string>;  // key, form
  size_t maxRecords_;
  size_t maxBytes_;
  size_t bytes_ = 0;
  std::list<Record> order_;  // the most recently used first
  std::unordered_map<std::string, std::list<Record>::iterator> byKey_;
};

}  // namespace cli

#endif
