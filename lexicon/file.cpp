// SPDX-License-Identifier: MIT
// The reader's dictionary read through the layer's mapping: checked when opened, every offset bounded when read.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "codepages/codepage.h"
#include "inside.h"
#include "lexicon.h"
#include "platform/files.h"

namespace lexicon {

namespace {

// Built byte by byte, so the result depends neither on the machine's byte order nor on at being
// aligned: the bytes 60 01 00 00 (hex) give 0x160.
uint32_t Word(const unsigned char* at) {
  return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

// With an empty folder a joined "/" would point at the root, so the bare name is used.
std::string InFolder(const std::string& folder, const char* name) {
  return folder.empty() ? std::string(name) : folder + "/" + name;
}

// The cast to unsigned char is needed: std::tolower is undefined for a negative char, which a
// UTF-8 byte can be.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

Lexicon::~Lexicon() { Close(); }

// The own words stay, so a lexicon opened again still uses them. Views that KeyText gave into the
// file's bytes must not be used after this.
void Lexicon::Close() {
  if (file_ != NoFile) _lclose(file_);
  file_ = NoFile;
  bytes_ = nullptr;
  // Swapped with an empty vector because clear() would keep the memory.
  std::vector<unsigned char>().swap(copy_);
  size_ = 0;
  records_ = recordTable_ = keys_ = keyText_ = slots_ = english_ = lists_ = jyutping_ = jyutpingText_ = Section();
  longestKey_ = 0;
}

bool Lexicon::Open(const std::string& folder, std::string* problem) {
  // Whatever fails below, the lexicon is left closed, not on the earlier file.
  Close();
  HFILE file = _lopen(InFolder(folder, LexiconFileName).c_str(), OF_READ);
  if (file == HFILE_ERROR) {
    *problem = std::string(LexiconFileName) + " is missing or cannot be read";
    return false;
  }
  // A failed seek gives a negative size, which is below HeaderSize and so ends as damaged.
  LONG size = _llseek(file, 0, FILE_END);
  const unsigned char* bytes =
      size >= static_cast<LONG>(HeaderSize) ? MappedRange(file, 0, static_cast<size_t>(size)) : nullptr;
  // A file that cannot be mapped (for want of address space: no damage) is read instead; memory that cannot
  // be obtained for that throws std::bad_alloc.
  if (!bytes && size >= static_cast<LONG>(HeaderSize)) {
    copy_.resize(static_cast<size_t>(size));
    // Back to the start first, since asking for the size left the position at the end. A short
    // read leaves bytes null, which is reported as damage.
    if (_llseek(file, 0, FILE_BEGIN) == 0 && _lread(file, copy_.data(), static_cast<UINT>(size)) == static_cast<UINT>(size))
      bytes = copy_.data();
  }
  // Closes the local handle itself: file_ is not set yet, so Close would not know of it.
  auto damaged = [&] {
    _lclose(file);
    std::vector<unsigned char>().swap(copy_);
    *problem = std::string(LexiconFileName) + " is damaged or truncated";
    return false;
  };
  // The size written in the header must be the real one, which finds a file cut short before any
  // section is looked at.
  if (!bytes || std::memcmp(bytes, Magic, sizeof Magic) != 0 || Word(bytes + 8) != static_cast<uint32_t>(size))
    return damaged();
  Section* sections[] = {&records_, &recordTable_, &keys_, &keyText_, &slots_, &english_, &lists_, &jyutping_,
                         &jyutpingText_};
  // Each section's size in bytes for its count: texts count bytes, the record table one number more than the
  // entries, the tables records, the rest numbers.
  const uint64_t unit[] = {1, 4, KeyRecordSize, 1, 4, KeyRecordSize, 4, 4, 1};
  // Magic takes 8 bytes and the size 4, so the nine pairs of offset and count run from byte 12 to
  // 84, where the longest key's length stands.
  for (size_t i = 0; i < std::size(sections); i++) {
    sections[i]->Offset = Word(bytes + 12 + 8 * i);
    sections[i]->Count = Word(bytes + 16 + 8 * i);
    // Reckoned in 64 bits, since a 32-bit count times 16 could wrap and pass the check. A record
    // table for 3 entries holds 4 numbers, 16 bytes.
    uint64_t length = (sections[i]->Count + uint64_t{sections[i] == &recordTable_}) * unit[i];
    if (sections[i]->Offset < HeaderSize || sections[i]->Offset + length > static_cast<uint64_t>(size)) {
      records_ = recordTable_ = keys_ = keyText_ = slots_ = english_ = lists_ = jyutping_ = jyutpingText_ = Section();
      return damaged();
    }
  }
  uint32_t longest = Word(bytes + 12 + 8 * std::size(sections));
  bool slotsPowerOfTwo = slots_.Count != 0 && (slots_.Count & (slots_.Count - 1)) == 0;
  // Probe masks with the slot count less one, which needs a power of two (8 & 7 is 0, 12 & 11 is
  // not), and more slots than keys leave an empty one to stop at. The jyutping table is indexed by
  // key number, so both counts must agree.
  if (!slotsPowerOfTwo || slots_.Count <= keys_.Count || longest > LongestKeyLimit || jyutping_.Count != keys_.Count) {
    records_ = recordTable_ = keys_ = keyText_ = slots_ = english_ = lists_ = jyutping_ = jyutpingText_ = Section();
    return damaged();
  }
  // The members are set only after every check, as IsOpen goes by file_ and the readers below rely
  // on the sections lying within the file.
  file_ = file;
  bytes_ = bytes;
  size_ = static_cast<uint32_t>(size);
  longestKey_ = longest;
  return true;
}

// Does not check index: callers hold it below the section's count, or at the count for the record
// table's closing number.
uint32_t Lexicon::Number(const Section& section, size_t index) const { return Word(At(section.Offset) + 4 * index); }

// A length of 0x80000006 means 6 bytes with longer keys after it. Text outside the key text gives
// an empty view, while the flag is still reported; index must be below the table's count.
std::string_view Lexicon::KeyOf(const Section& table, uint32_t index, uint32_t* flags) const {
  const unsigned char* record = At(table.Offset) + size_t{index} * KeyRecordSize;
  uint32_t offset = Word(record), length = Word(record + 4);
  if (flags) *flags = length & LongerKeys;
  length &= ~LongerKeys;
  if (uint64_t{offset} + length > keyText_.Count) return std::string_view();
  return std::string_view(reinterpret_cast<const char*>(At(keyText_.Offset)) + offset, length);
}

// The last number packs two values: 0xBE000003 is a cost of 190 and 3 entries. On false the start
// and count are set but must not be used to read the lists.
bool Lexicon::ListOf(const Section& table, uint32_t index, uint32_t* start, uint32_t* count, int* cost) const {
  const unsigned char* record = At(table.Offset) + size_t{index} * KeyRecordSize;
  *start = Word(record + 8);
  *count = Word(record + 12) & ListCountMask;
  if (cost) *cost = static_cast<int>(Word(record + 12) >> 24);
  return uint64_t{*start} + *count <= lists_.Count;
}

KeyNumber Lexicon::Probe(std::string_view text, uint32_t hash) const {
  uint32_t mask = slots_.Count - 1;
  // At most every slot once, however the file was made.
  for (uint32_t slot = hash & mask, tried = 0; tried < slots_.Count; slot = (slot + 1) & mask, tried++) {
    // Slots hold the key number plus one, so that 0 can mean empty; an empty slot proves the text
    // is no key.
    uint32_t value = Number(slots_, slot);
    if (value == 0) return NoKey;
    if (value > keys_.Count) return NoKey;
    // The texts are compared because different keys can land on the same slot. With 8 slots, a
    // hash of 15 starts at slot 7 and goes on at slot 0.
    if (KeyOf(keys_, value - 1) == text) return value - 1;
  }
  return NoKey;
}

size_t Lexicon::Longest(std::string_view text, KeyNumber* key) const {
  std::vector<Match> found(MostMatches);
  size_t count = Matches(text, found.data());
  *key = count > 0 ? found[count - 1].Key : NoKey;
  return count > 0 ? found[count - 1].Length : 0;
}

// The headwords are copied here and an own key is a position among them, so after own words change
// this must be called again, and own keys given out before may then name other words.
void Lexicon::UseOwnWords(const OwnWords* own) {
  own_ = own;
  ownKeys_ = own ? own->Headwords() : std::vector<std::string>();
}

size_t Lexicon::Matches(std::string_view text, Match* out) const {
  size_t found = DictionaryMatches(text, out);
  if (!own_) return found;
  // The own headwords there: the dictionary's key where it has the word, else an own key; either costs OwnCost.
  std::vector<std::string_view> forms;
  own_->HeadwordsAt(text, &forms);
  for (std::string_view form : forms) {
    size_t i = 0;
    while (i < found && out[i].Length < form.size()) i++;
    // Both are starts of the same text, so equal length means the same word.
    if (i < found && out[i].Length == form.size()) {
      out[i].Cost = OwnCost;
      continue;
    }
    // Checked before the insertion, which moves the later matches up by one and would otherwise
    // write past the room in out.
    if (found == MostMatches) break;
    auto own = std::find(ownKeys_.begin(), ownKeys_.end(), form);
    // Keeps the order by length that Longest relies on: an own word of 6 bytes goes between
    // matches of 3 and 9.
    std::copy_backward(out + i, out + found, out + found + 1);
    out[i] = Match{static_cast<uint32_t>(form.size()), OwnKeys + static_cast<KeyNumber>(own - ownKeys_.begin()), OwnCost};
    found++;
  }
  return found;
}

size_t Lexicon::DictionaryMatches(std::string_view text, Match* out) const {
  if (!IsOpen()) return 0;
  size_t found = 0, at = 0;
  uint32_t hash = HashStart;
  while (at < text.size() && found < MostMatches) {
    size_t next = at;
    NextUtf8(text, &next);
    // Only the new character is hashed, going on from the hash of the text before it.
    hash = HashMore(hash, text.substr(at, next - at));
    KeyNumber number = Probe(text.substr(0, next), hash);
    if (number == NoKey) break;
    uint32_t start = 0, count = 0, flags = 0;
    int cost = 0;
    KeyOf(keys_, number, &flags);
    // A key without entries is only the start of longer ones: it is no match, but the walk goes on
    // through it.
    if (ListOf(keys_, number, &start, &count, &cost) && count > 0)
      out[found++] = Match{static_cast<uint32_t>(next), number, cost > 0 ? cost : FloorCost};
    if (!flags) break;
    at = next;
  }
  return found;
}

KeyNumber Lexicon::Find(std::string_view text) const {
  if (text.empty()) return NoKey;
  KeyNumber number = IsOpen() ? Probe(text, KeyHash(text)) : NoKey;
  uint32_t start = 0, count = 0;
  // A key that only begins longer words does not count, so an own word of the same text is still
  // found below.
  if (number != NoKey && ListOf(keys_, number, &start, &count) && count > 0) return number;
  auto own = std::find(ownKeys_.begin(), ownKeys_.end(), text);
  return own == ownKeys_.end() ? NoKey : OwnKeys + static_cast<KeyNumber>(own - ownKeys_.begin());
}

std::string_view Lexicon::KeyText(KeyNumber key) const {
  // NoKey is above OwnKeys too, but lies past the own words and the dictionary's keys, so it gives
  // an empty text.
  if (key >= OwnKeys && key - OwnKeys < ownKeys_.size()) return ownKeys_[key - OwnKeys];
  if (!IsOpen() || key >= keys_.Count) return std::string_view();
  return KeyOf(keys_, key);
}

bool Lexicon::EntryAt(uint32_t number, entries::Entry* entry) const {
  if (number >= recordTable_.Count) return false;
  uint32_t from = Number(recordTable_, number), to = Number(recordTable_, size_t{number} + 1);
  // An empty record is refused as well, so line.back() below has a character to look at.
  if (from > to || to > records_.Count || to == from) return false;
  std::string_view line(reinterpret_cast<const char*>(At(records_.Offset)) + from, to - from);
  if (line.back() == '\n') line.remove_suffix(1);
  return entries::ParseEntryFields(line, entry);
}

bool Lexicon::EntriesOf(KeyNumber key, std::vector<entries::Entry>* out) const {
  out->clear();
  // The reader's own entries of the word first.
  if (own_)
    for (const entries::Entry* entry : own_->EntriesOf(KeyText(key))) out->push_back(*entry);
  if (key >= OwnKeys) return !out->empty();
  uint32_t start = 0, count = 0;
  if (!IsOpen() || key >= keys_.Count || !ListOf(keys_, key, &start, &count)) return false;
  size_t own = out->size();
  out->resize(own + count);
  for (uint32_t i = 0; i < count; i++) {
    // One entry that cannot be read empties the whole list, own entries included, so that no
    // caller shows part of it.
    if (!EntryAt(Number(lists_, size_t{start} + i), &(*out)[own + i])) {
      out->clear();
      return false;
    }
  }
  return true;
}

std::string JyutpingText(const Cantonese& cantonese, bool all) {
  std::string text;
  for (const std::string& reading : cantonese.Readings) {
    // The star stands once, before the first reading; later ones get the comma instead.
    text += (text.empty() ? cantonese.Built ? "*" : "" : ", ") + reading;
    if (!all) break;
  }
  return text;
}

bool Lexicon::DictionaryJyutping(KeyNumber key, Cantonese* out) const {
  out->Readings.clear();
  out->Built = false;
  if (!IsOpen() || key >= jyutping_.Count) return false;
  uint32_t number = Number(jyutping_, key);
  // 0x80000005 is a built reading that starts at byte 4. For 0 the subtraction wraps round, which
  // the next line catches by testing number itself.
  uint32_t start = (number & ~JyutpingBuilt) - 1;
  if (number == 0 || start >= jyutpingText_.Count) return false;
  std::string_view text(reinterpret_cast<const char*>(At(jyutpingText_.Offset)) + start,
                        std::min<size_t>(jyutpingText_.Count - start, LongestJyutping));
  size_t end = text.find('\n');
  if (end == std::string_view::npos || end == 0) return false;
  // Runs up to and including end so that a tab right before the line end shows as an empty
  // reading, which voids them all.
  for (size_t at = 0; at <= end;) {
    size_t tab = std::min(text.find('\t', at), end);
    if (tab == at) {
      out->Readings.clear();
      return false;
    }
    out->Readings.emplace_back(text.substr(at, tab - at));
    at = tab + 1;
  }
  out->Built = (number & JyutpingBuilt) != 0;
  return true;
}

bool Lexicon::Jyutping(KeyNumber key, Cantonese* out) const {
  if (key < OwnKeys) return DictionaryJyutping(key, out);
  // An own word that the dictionary lacks: its characters' first readings, where the dictionary has them all.
  out->Readings.clear();
  out->Built = true;
  std::string_view word = KeyText(key);
  Cantonese character;
  std::string first, built;
  auto reading = [&](char32_t ch) -> const std::string* {
    std::string text;
    AppendUtf8(text, ch);
    KeyNumber found = Find(text);
    // NoKey is not below OwnKeys, so this one test turns away both unknown characters and own
    // words.
    if (found >= OwnKeys || !DictionaryJyutping(found, &character)) return nullptr;
    first = character.Readings.front();
    // Points to first, which the next call overwrites; BuildJyutping copies each reading before it
    // asks for another.
    return &first;
  };
  if (word.empty() || !BuildJyutping(word, reading, &built)) return false;
  out->Readings.push_back(std::move(built));
  return true;
}

uint32_t Lexicon::LowerBound(const Section& table, std::string_view text) const {
  uint32_t low = 0, high = table.Count;
  while (low < high) {
    uint32_t middle = low + (high - low) / 2;
    // string_view compares bytes as unsigned, the order in which the tables are sorted.
    if (KeyOf(table, middle) < text) low = middle + 1;
    else high = middle;
  }
  return low;
}

std::vector<KeyNumber> Lexicon::Beginning(std::string_view prefix, size_t most, bool* more) const {
  std::vector<KeyNumber> found;
  *more = false;
  if (prefix.empty()) return found;
  // The own headwords that the dictionary lacks first.
  for (size_t i = 0; i < ownKeys_.size() && found.size() < most; i++)
    if (ownKeys_[i].substr(0, prefix.size()) == prefix && Find(ownKeys_[i]) >= OwnKeys)
      found.push_back(OwnKeys + static_cast<KeyNumber>(i));
  if (!IsOpen()) return found;
  for (uint32_t i = LowerBound(keys_, prefix); i < keys_.Count; i++) {
    std::string_view key = KeyOf(keys_, i);
    // Keys with the same start stand together in the sorted table, so the first that differs ends
    // the search.
    if (key.substr(0, prefix.size()) != prefix) break;
    uint32_t start = 0, count = 0;
    if (!ListOf(keys_, i, &start, &count) || count == 0) continue;
    // Tested only once a further headword with entries is at hand, so *more is not set for mere
    // starts of words.
    if (found.size() == most) {
      *more = true;
      break;
    }
    found.push_back(i);
  }
  return found;
}

std::vector<entries::Entry> Lexicon::WithEnglish(std::string_view word, size_t most, bool* more) const {
  std::vector<entries::Entry> found;
  *more = false;
  if (!IsOpen()) return found;
  std::string wanted = Lower(word);
  uint32_t index = LowerBound(english_, wanted);
  uint32_t start = 0, count = 0;
  // LowerBound gives the place where the word would stand, so the text there must still be
  // compared.
  if (index >= english_.Count || KeyOf(english_, index) != wanted || !ListOf(english_, index, &start, &count))
    return found;
  for (uint32_t i = 0; i < count; i++) {
    if (found.size() == most) {
      *more = true;
      break;
    }
    entries::Entry entry;
    // An entry that cannot be read is passed over here, whereas EntriesOf gives up the whole list.
    if (EntryAt(Number(lists_, size_t{start} + i), &entry)) found.push_back(std::move(entry));
  }
  return found;
}

}  // namespace lexicon
