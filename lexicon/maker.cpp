// SPDX-License-Identifier: MIT
// Makes the reader's dictionary: the entries' records, the headwords and their starts as sorted keys with a
// hash over them, the English words of the senses, and the entry lists of both.
#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <unordered_map>

#include "codepages/codepage.h"
#include "inside.h"

namespace lexicon {

namespace {

// Lowest byte first, whatever the machine's own order: 258 is written as the bytes 02 01 00 00.
void PutNumber(std::string* out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) *out += static_cast<char>(value >> shift & 0xFF);
}

// Whether a sense is the word itself: the whole sense, or a part of it between "; ", with or without "to ".
bool SenseIsWord(std::string_view sense, std::string_view word) {
  size_t at = 0;
  // The test lets at equal the size, so an empty sense or one ending in ";" gets a last empty
  // part; at then passes the size and the loop ends.
  while (at <= sense.size()) {
    size_t end = sense.find(';', at);
    if (end == std::string_view::npos) end = sense.size();
    std::string_view part = sense.substr(at, end - at);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    if (part.size() > 3 && part.substr(0, 3) == "to ") part.remove_prefix(3);
    // Only the part is lower-cased, so word must be lower case already, as EnglishWords gives it.
    // The sizes are compared first because std::equal reads as many characters of word as the part
    // has.
    if (part.size() == word.size() &&
        std::equal(part.begin(), part.end(), word.begin(),
                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }))
      return true;
    at = end + 1;
  }
  return false;
}

// A sorted table of texts with their lists, written as key records into out, texts into text, lists into lists.
struct TableWriter {
  std::string* Records;
  std::string* Text;
  std::string* Lists;
  // Counts numbers, not bytes. A table that shares Lists with an earlier one must start from that
  // one's count.
  uint32_t ListCount = 0;

  // Appends one record of four numbers: text offset, length with flags, start of the list, and
  // list count with the cost in the top byte. The text itself is placed by the caller. The length
  // must stay below the flag bits.
  void Add(uint32_t textOffset, uint32_t length, uint32_t flags, const std::vector<uint32_t>& list, int cost = 0) {
    PutNumber(Records, textOffset);
    PutNumber(Records, length | flags);
    PutNumber(Records, ListCount);
    // A cost of 300 is kept as 255 and a negative one as 0, so that it fits the top byte.
    PutNumber(Records, static_cast<uint32_t>(std::min<size_t>(list.size(), ListCountMask)) |
                           static_cast<uint32_t>(std::clamp(cost, 0, 255)) << 24);
    for (uint32_t number : list) PutNumber(Lists, number);
    // Moves on by the full size even where the count in the record was capped, because the whole
    // list was written and the next one starts after it.
    ListCount += static_cast<uint32_t>(list.size());
  }
};

// The Jyutping numbers of the keys and the text they point into, keys with the same readings sharing them.
struct JyutpingWriter {
  std::string Numbers, Text;
  std::unordered_map<std::string, uint32_t> Placed;

  // Called once for each key in key order, with null for a key without readings, so that the
  // number at position i belongs to key i.
  void Add(const Cantonese* readings) {
    std::string joined;
    // Tab parts the readings and a newline ends the text, so a reading holding either is left out.
    if (readings)
      for (const std::string& reading : readings->Readings)
        if (!reading.empty() && reading.find_first_of("\t\n") == std::string::npos)
          joined += (joined.empty() ? "" : "\t") + reading;
    // Readings that are too long together are dropped as a whole, not cut.
    if (joined.size() >= LongestJyutping) joined.clear();
    if (joined.empty()) {
      PutNumber(&Numbers, 0);
      return;
    }
    auto [at, added] = Placed.try_emplace(joined, static_cast<uint32_t>(Text.size()));
    if (added) Text += joined + '\n';
    // One is added to the offset because 0 means no readings: the text at offset 0 is stored as 1.
    // The flag is set per key, so keys sharing a text may differ in it.
    PutNumber(&Numbers, (at->second + 1) | (readings->Built ? JyutpingBuilt : 0));
  }
};

}  // namespace

// In ASCII, everything but letters and digits counts, spaces and control characters too. The gaps
// between the later ranges are deliberate in effect: U+3005 and U+3007, which stand for characters
// in words, and the full-width letters and digits are not silent.
bool SilentCharacter(char32_t ch) {
  if (ch < 0x80) return !std::isalnum(static_cast<int>(ch));
  return ch == 0xB7 || (ch >= 0x2000 && ch <= 0x206F) || (ch >= 0x3000 && ch <= 0x3003) ||
         (ch >= 0x3008 && ch <= 0x3011) || (ch >= 0x3014 && ch <= 0x301F) || ch == 0x30FB ||
         (ch >= 0xFE30 && ch <= 0xFE4F) || (ch >= 0xFF01 && ch <= 0xFF0F) || (ch >= 0xFF1A && ch <= 0xFF20) ||
         (ch >= 0xFF3B && ch <= 0xFF40) || (ch >= 0xFF5B && ch <= 0xFF65);
}

// Breaks at whatever isalnum refuses, so "Don't" gives "don" and "t". Words come in order and
// repeats are kept.
std::vector<std::string> EnglishWords(std::string_view sense) {
  std::vector<std::string> words;
  std::string word;
  for (char c : sense) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      // A moved-from string has no promised content, so it is cleared before the next word is
      // gathered.
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// An entry is known everywhere by its index in entries. The sorted maps fix the order of the
// output; the unordered ones are only looked up in. Offsets and counts are written as 32 bits, so
// the sections must fit that. counts may be null.
std::string MakeLexicon(const std::vector<entries::Entry>& entries, const std::unordered_map<std::string, int>& costs,
                        const std::unordered_map<std::string, Cantonese>& jyutping, JyutpingCounts* counts) {
  std::string records, recordTable;
  std::map<std::string, std::vector<uint32_t>> byTraditional, bySimplified;
  std::map<std::string, std::vector<uint32_t>> byEnglish, ownEnglish;
  for (uint32_t i = 0; i < entries.size(); i++) {
    const entries::Entry& entry = entries[i];
    PutNumber(&recordTable, static_cast<uint32_t>(records.size()));
    records += entries::EntryFields(entry) + '\n';
    std::string traditional = entries::EntryField(entry.Traditional), simplified = entries::EntryField(entry.Simplified);
    byTraditional[traditional].push_back(i);
    if (!simplified.empty()) bySimplified[simplified].push_back(i);
    // Sets, so that an entry enters a word's list once however many of its senses have the word.
    std::set<std::string> words, own;
    for (const std::string& sense : entry.Senses) {
      for (std::string& word : EnglishWords(sense)) {
        if (SenseIsWord(sense, word)) own.insert(word);
        words.insert(std::move(word));
      }
    }
    // For one word an entry goes to just one of the two maps, so joining their lists later brings
    // no duplicates.
    for (const std::string& word : words) (own.count(word) ? ownEnglish : byEnglish)[word].push_back(i);
  }
  // One more offset than there are entries: record i runs from offset i to offset i + 1, the last
  // one too.
  PutNumber(&recordTable, static_cast<uint32_t>(records.size()));

  // Each headword's entries in order for it typed; then every start of a headword as a key of its own.
  std::map<std::string, std::vector<uint32_t>> keys;
  // Traditional matches come first, then simplified ones, then entries sharing a simplified form
  // with the traditional matches. With entry 0 as A/B and entry 1 as B/B, key A lists 0, 1 and key
  // B lists 1, 0.
  auto listOf = [&](const std::string& key) {
    std::vector<uint32_t> list;
    auto add = [&list](const std::vector<uint32_t>& more) {
      for (uint32_t number : more)
        if (std::find(list.begin(), list.end(), number) == list.end()) list.push_back(number);
    };
    auto traditional = byTraditional.find(key);
    if (traditional != byTraditional.end()) add(traditional->second);
    auto simplified = bySimplified.find(key);
    if (simplified != bySimplified.end()) add(simplified->second);
    if (traditional != byTraditional.end()) {
      for (uint32_t number : traditional->second) {
        auto others = bySimplified.find(entries::EntryField(entries[number].Simplified));
        if (others != bySimplified.end()) add(others->second);
      }
    }
    return list;
  };
  for (const auto& [key, numbers] : byTraditional) keys[key] = listOf(key);
  for (const auto& [key, numbers] : bySimplified)
    if (!keys.count(key)) keys[key] = listOf(key);
  size_t longest = 0;
  std::vector<std::string> starts;
  for (const auto& [key, list] : keys) {
    longest = std::max(longest, key.size());
    // NextUtf8 moves at on before the test, so starts end between characters and the whole key is
    // not among them: "abc" gives "a" and "ab".
    for (size_t at = 0; NextUtf8(key, &at), at < key.size();) starts.push_back(key.substr(0, at));
  }
  // A start that is also a headword keeps its list; any other gets an empty list, which is how the
  // code below tells it from a headword.
  for (std::string& start : starts) keys.try_emplace(std::move(start));

  // The key text: a key that the next key begins with lies inside that one's text.
  std::vector<std::pair<const std::string*, const std::vector<uint32_t>*>> sorted;
  // These point into the nodes of keys, which must not change from here on. The position in sorted
  // is the key's number in the records, the readings and the hash.
  for (const auto& [key, list] : keys) sorted.emplace_back(&key, &list);
  std::vector<uint32_t> textOffset(sorted.size());
  std::string text;
  // Goes backwards because a key may take over the offset of the next. For "a", "ab", "b" the text
  // becomes "bab", with "b" at 0 and both others at 1. Sorting puts the keys that begin with a key
  // right after it, so looking at the next is enough.
  for (size_t i = sorted.size(); i-- > 0;) {
    const std::string& key = *sorted[i].first;
    if (i + 1 < sorted.size() && sorted[i + 1].first->compare(0, key.size(), key) == 0) {
      textOffset[i] = textOffset[i + 1];
    } else {
      textOffset[i] = static_cast<uint32_t>(text.size());
      text += key;
    }
  }
  std::string keyRecords, englishRecords, lists;
  TableWriter keyTable{&keyRecords, &text, &lists};
  JyutpingWriter readings;
  for (size_t i = 0; i < sorted.size(); i++) {
    const std::string& key = *sorted[i].first;
    // A headword's own readings, else those of its entries' traditional forms, the word list's first.
    const Cantonese* cantonese = nullptr;
    auto own = jyutping.find(key);
    if (own != jyutping.end()) cantonese = &own->second;
    for (size_t n = 0; !cantonese && n < sorted[i].second->size(); n++) {
      auto form = jyutping.find(entries::EntryField(entries[(*sorted[i].second)[n]].Traditional));
      if (form != jyutping.end() && !form->second.Built) cantonese = &form->second;
    }
    for (size_t n = 0; !cantonese && n < sorted[i].second->size(); n++) {
      auto form = jyutping.find(entries::EntryField(entries[(*sorted[i].second)[n]].Traditional));
      if (form != jyutping.end()) cantonese = &form->second;
    }
    // A mere start gets no readings, even if jyutping has some for it.
    if (sorted[i].second->empty()) cantonese = nullptr;
    readings.Add(cantonese);
    if (counts && !sorted[i].second->empty()) {
      size_t first = 0;
      NextUtf8(key, &first);
      bool one = first == key.size();
      (!cantonese ? counts->None : cantonese->Built ? counts->Built : one ? counts->Characters : counts->Words)++;
    }
    bool longer = i + 1 < sorted.size() && sorted[i + 1].first->size() > key.size() &&
                  sorted[i + 1].first->compare(0, key.size(), key) == 0;
    auto cost = costs.find(key);
    keyTable.Add(textOffset[i], static_cast<uint32_t>(key.size()), longer ? LongerKeys : 0, *sorted[i].second,
                 cost != costs.end() && !sorted[i].second->empty() ? cost->second : 0);
  }
  // English words after the keys in the same text, the entries with a sense that is the word first.
  for (const auto& [word, numbers] : ownEnglish) byEnglish.try_emplace(word);
  // Carries on the count of the key table, since both write into the same lists.
  TableWriter englishTable{&englishRecords, &text, &lists, keyTable.ListCount};
  for (auto& [word, numbers] : byEnglish) {
    std::vector<uint32_t> list;
    auto own = ownEnglish.find(word);
    if (own != ownEnglish.end()) list = own->second;
    list.insert(list.end(), numbers.begin(), numbers.end());
    // The offset is the text's size before the word is appended, so this call must come first.
    englishTable.Add(static_cast<uint32_t>(text.size()), static_cast<uint32_t>(word.size()), 0, list);
    text += word;
  }

  // The hash: at most half full.
  uint32_t slotCount = 1;
  while (slotCount < sorted.size() * 2) slotCount *= 2;
  // A slot holds the key's number plus one, 0 meaning empty. The count is a power of two so that a
  // mask can wrap the hash: 3 keys get 8 slots.
  std::vector<uint32_t> slots(slotCount, 0);
  for (uint32_t i = 0; i < sorted.size(); i++) {
    // A taken slot passes the key to the next one, wrapping at the end. A lookup has to use the
    // same hash and steps, and may stop at an empty slot.
    uint32_t slot = KeyHash(*sorted[i].first) & (slotCount - 1);
    while (slots[slot] != 0) slot = (slot + 1) & (slotCount - 1);
    slots[slot] = i + 1;
  }
  std::string slotBytes;
  for (uint32_t value : slots) PutNumber(&slotBytes, value);

  // Room for the header is held from the start, so the section offsets count from the beginning of
  // the file.
  std::string file(HeaderSize, '\0');
  std::string header(Magic, sizeof Magic);
  PutNumber(&header, 0);  // the size, once known
  // Notes the offset before appending, so the order of the calls below fixes both the layout and
  // the header.
  auto section = [&](const std::string& bytes, size_t count) {
    PutNumber(&header, static_cast<uint32_t>(file.size()));
    PutNumber(&header, static_cast<uint32_t>(count));
    file += bytes;
  };
  section(records, records.size());
  section(recordTable, entries.size());
  section(keyRecords, sorted.size());
  section(text, text.size());
  section(slotBytes, slotCount);
  section(englishRecords, byEnglish.size());
  section(lists, lists.size() / 4);
  section(readings.Numbers, sorted.size());
  section(readings.Text, readings.Text.size());
  PutNumber(&header, static_cast<uint32_t>(longest));
  // Brought to exactly the room held for it, since another length would shift every section from
  // its noted offset.
  header.resize(HeaderSize, '\0');
  file.replace(0, HeaderSize, header);
  for (int shift = 0; shift < 32; shift += 8) file[8 + shift / 8] = static_cast<char>(file.size() >> shift & 0xFF);
  return file;
}

}  // namespace lexicon
