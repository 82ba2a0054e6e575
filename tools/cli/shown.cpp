// SPDX-License-Identifier: MIT
// Shown words: a map from key to a place in a list kept in the order of use.
#include "shown.h"

namespace cli {

const std::string* ShownWords::Find(const std::string& key) {
  auto found = byKey_.find(key);
  if (found == byKey_.end()) return nullptr;
  order_.splice(order_.begin(), order_, found->second);
  return &found->second->second;
}

const std::string& ShownWords::Keep(const std::string& key, std::string shown) {
  if (auto kept = byKey_.find(key); kept != byKey_.end()) {
    bytes_ -= key.size() + kept->second->second.size();
    order_.erase(kept->second);
    byKey_.erase(kept);
  }
  bytes_ += key.size() + shown.size();
  order_.emplace_front(key, std::move(shown));
  byKey_[key] = order_.begin();
  // The newest record stays even when it alone passes the bounds: it is the one about to be printed.
  while (order_.size() > 1 && (order_.size() > maxRecords_ || bytes_ > maxBytes_)) {
    const Record& oldest = order_.back();
    bytes_ -= oldest.first.size() + oldest.second.size();
    byKey_.erase(oldest.first);
    order_.pop_back();
  }
  return order_.front().second;
}

}  // namespace cli
