// SPDX-License-Identifier: MIT
// The reader's dictionary's inside: the hash that its maker and its reader share.
#ifndef GLOSSETS_LEXICON_INSIDE_H
#define GLOSSETS_LEXICON_INSIDE_H

#include <cstdint>
#include <string_view>

#include "lexicon.h"

namespace lexicon {

constexpr uint32_t HashStart = 2166136261u;
// FNV-1a, which a longer text continues from its start's hash.
inline uint32_t HashMore(uint32_t hash, std::string_view bytes) {
  for (unsigned char c : bytes) hash = (hash ^ c) * 16777619u;
  return hash;
}
inline uint32_t KeyHash(std::string_view key) { return HashMore(HashStart, key); }

}  // namespace lexicon

#endif
