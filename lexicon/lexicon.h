// SPDX-License-Identifier: MIT
// The reader's dictionary: every CC-CEDICT entry by its traditional and its simplified headword in UTF-8, with
// an index for the longest match, the words that begin with a text, and the entries an English word is in.
#ifndef GLOSSETS_LEXICON_H
#define GLOSSETS_LEXICON_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "codepages/codepage.h"
#include "entries/entries.h"
#include "platform/userfiles.h"

namespace lexicon {

constexpr char LexiconFileName[] = "cdictwords";
// Layout, all numbers 32-bit little-endian, each section starting where the header says:
//   header (HeaderSize bytes): Magic; the file's size; for each section in turn (records, record table, keys,
//     key text, slots, english, lists, jyutping, jyutping text) its offset and its count (bytes for the three
//     texts, else numbers or records); the longest headword's length in bytes; zeros.
//   records: each entry as one text line, TRADITIONAL TAB SIMPLIFIED TAB PINYIN TAB /sense/sense/ LF; the
//     record table gives where each starts (count + 1 numbers, the last one the records' end).
//   keys: sorted by their bytes, KeyRecordSize bytes each: the key's offset and length in the key text (the
//     length's top bit set when a longer key begins with it), where its entry numbers start in the lists and
//     how many there are (0 for a key that only begins longer ones) in the low 24 bits, with the word's cost
//     in the top 8 (tenths of the natural log of how rarely it is used; 0 when no count was found). Every start of a headword, in whole
//     characters, is a key, so that the longest match grows a character at a time.
//   slots: a power of two of key numbers + 1 (0 for none), by the FNV-1a hash of the key, probed linearly.
//   english: sorted like the keys, each an English word of the senses (lower case) with its entries.
//   lists: entry numbers; a headword's entries in order for that headword typed (those it is the traditional
//     form of, those it is the simplified form of, then those that share a simplified form with the first),
//     an English word's entries with a sense that is that word first.
//   jyutping: one number per key, in key order: 0 for none, else where its readings start in the jyutping text,
//     plus one, with the top bit (JyutpingBuilt) set for a reading built from its parts (the word list's words
//     within it, else its characters).
//   jyutping text: each key's readings, apart by tabs, ended by LF; keys with the same readings share them.
constexpr char Magic[8] = {'G', 'L', 'W', 'O', 'R', 'D', 'S', '3'};
constexpr size_t HeaderSize = 96;
// A headword longer than this is no headword of the dictionary: the file is damaged.
constexpr size_t LongestKeyLimit = 1024;
constexpr size_t KeyRecordSize = 16;
constexpr uint32_t LongerKeys = 0x80000000u;
constexpr uint32_t ListCountMask = 0x00FFFFFFu;
constexpr uint32_t JyutpingBuilt = 0x80000000u;
// A key's readings longer than this are no readings of the dictionary: the file is damaged.
constexpr size_t LongestJyutping = 4096;

// A key of the dictionary: a headword or the start of one, by its number in key order.
using KeyNumber = uint32_t;
constexpr KeyNumber NoKey = UINT32_MAX;

// A headword that a text begins with: its length in bytes, its key, and its cost (see below).
struct Match {
  uint32_t Length;
  KeyNumber Key;
  int Cost;
};
// The cost of a word, in tenths of the natural log of the inverse of its share of use: a word without a count
// costs FloorCost, a character without any entry UnknownCost, so that the split prefers known words.
constexpr int FloorCost = 190;
constexpr int UnknownCost = 230;
// At most this many headwords begin at one point (one for each character of the longest).
constexpr size_t MostMatches = LongestKeyLimit;

// A word's Jyutping, Cantonese in syllables with tone numbers 1 to 6 ("hok6 saang1"), the first reading the one to
// show first. Built: no list gives the word whole, so its reading is each character's most used one in turn.
struct Cantonese {
  std::vector<std::string> Readings;
  bool Built = false;
};
// The readings as the fronts show them: the first, or all of them apart by ", ", after "*" for a built one; "" for
// none.
std::string JyutpingText(const Cantonese& cantonese, bool all);
// A character that a word's reading passes over (punctuation, a space): "，" in 一不做，二不休.
bool SilentCharacter(char32_t ch);
// The reading of word character by character, from what reading gives for each (null: none), silent characters
// passed over; false when a character that is not silent has none.
template <typename ReadingOf>
bool BuildJyutping(std::string_view word, ReadingOf reading, std::string* out);

class OwnWords;
// Own words that the dictionary lacks are keys from this number on; an own word costs OwnCost, less than any.
constexpr KeyNumber OwnKeys = 0x80000000u;
constexpr int OwnCost = 1;

// The file, read through the layer's read-only mapping, checked when opened and bounded at every read.
class Lexicon {
 public:
  Lexicon() = default;
  Lexicon(const Lexicon&) = delete;
  Lexicon& operator=(const Lexicon&) = delete;
  ~Lexicon();
  // Opens "cdictwords" in folder ("" for the current folder). False, with *problem saying why in one
  // sentence, when it is missing, damaged or truncated. A file that cannot be mapped is read whole instead
  // (std::bad_alloc when there is no memory for it).
  bool Open(const std::string& folder, std::string* problem);
  void Close();
  bool IsOpen() const { return file_ != NoFile; }
  // The layer's handle of the open file, for a front that checks whether it changed under it.
  int File() const { return file_; }

  // The longest headword that text begins with: its length in bytes, 0 when none; *key names it.
  size_t Longest(std::string_view text, KeyNumber* key) const;
  // Every headword that text begins with, the shortest first, into out (room for MostMatches); gives how many.
  size_t Matches(std::string_view text, Match* out) const;
  // The headword that is text exactly; NoKey when there is none.
  KeyNumber Find(std::string_view text) const;
  std::string_view KeyText(KeyNumber key) const;
  // The key's entries in order for the key typed; false when the file is damaged there.
  bool EntriesOf(KeyNumber key, std::vector<entries::Entry>* out) const;
  // The headword's Jyutping: the word list's readings, or one built from its characters'; an own word's is
  // built from the dictionary's characters. False when it has none (or the file is damaged there).
  bool Jyutping(KeyNumber key, Cantonese* out) const;
  // The headwords that begin with prefix, in key order, at most `most`; *more says whether there were others.
  std::vector<KeyNumber> Beginning(std::string_view prefix, size_t most, bool* more) const;
  // The entries with the English word (any case) in their senses as a whole word, those with a sense that is
  // the word first, at most `most`; *more says whether there were others.
  std::vector<entries::Entry> WithEnglish(std::string_view word, size_t most, bool* more) const;
  // The longest headword's length in bytes: a text cut later than this before its end finds its words whole.
  size_t LongestKeyBytes() const { return longestKey_; }
  // How many keys there are; keys are numbered from 0, the starts of headwords among them (with no entries).
  uint32_t KeyCount() const { return IsOpen() ? keys_.Count : 0; }
  // The reader's own words, found with the dictionary's and their entries first (null: none); kept by the caller.
  void UseOwnWords(const OwnWords* own);
  const OwnWords* Own() const { return own_; }

 private:
  struct Section {
    uint32_t Offset = 0, Count = 0;
  };
  const unsigned char* At(uint32_t offset) const { return bytes_ + offset; }
  uint32_t Number(const Section& section, size_t index) const;
  std::string_view KeyOf(const Section& table, uint32_t index, uint32_t* flags = nullptr) const;
  bool EntryAt(uint32_t number, entries::Entry* entry) const;
  // The first record of a sorted table (keys or english) whose text is not less than text.
  uint32_t LowerBound(const Section& table, std::string_view text) const;
  KeyNumber Probe(std::string_view text, uint32_t hash) const;
  size_t DictionaryMatches(std::string_view text, Match* out) const;
  bool ListOf(const Section& table, uint32_t index, uint32_t* start, uint32_t* count, int* cost = nullptr) const;

  static constexpr int NoFile = -1;
  int file_ = NoFile;  // the layer's file handle
  const unsigned char* bytes_ = nullptr;
  std::vector<unsigned char> copy_;  // the file's bytes when it could not be mapped
  uint32_t size_ = 0;
  bool DictionaryJyutping(KeyNumber key, Cantonese* out) const;
  Section records_, recordTable_, keys_, keyText_, slots_, english_, lists_, jyutping_, jyutpingText_;
  size_t longestKey_ = 0;
  const OwnWords* own_ = nullptr;
  std::vector<std::string> ownKeys_;  // the own headwords, by key number less OwnKeys
};

// The English words of a text, lower case: its runs of ASCII letters and digits, as the English table keeps them.
std::vector<std::string> EnglishWords(std::string_view text);

// How the headwords of a made file got their Jyutping.
struct JyutpingCounts {
  int Words = 0;       // a word's own reading, of a word of more than one character
  int Characters = 0;  // a one-character word's own readings
  int Built = 0;       // built from their parts
  int None = 0;
};
// Makes the file (for the data builder and test fixtures) from the entries in the data's order, each headword
// with its cost where `costs` gives one (1 to 255; the rest cost FloorCost) and its Jyutping where `jyutping`
// gives one for it by its traditional form: a headword that is no entry's traditional form takes that of its
// entries' traditional forms, the first with a reading from the word list, else the first with one.
std::string MakeLexicon(const std::vector<entries::Entry>& entries,
                        const std::unordered_map<std::string, int>& costs = {},
                        const std::unordered_map<std::string, Cantonese>& jyutping = {},
                        JyutpingCounts* counts = nullptr);

// --- The reader's own words (own.cpp): "my-words.txt" in the user's data folder, UTF-8. A line with "[" is an
// entry in CC-CEDICT's line syntax ("學生 学生 [xue2 sheng5] /student/", the simplified form may be left out),
// shown before the dictionary's and used by the split; a line of words apart by spaces ("研究 生命") is a split
// that the text's split keeps wherever those words stand together; "#" starts a comment.
constexpr char OwnWordsFileName[] = "my-words.txt";
class OwnWords {
 public:
  struct Split {
    std::string Joined;               // the words without the spaces
    std::vector<std::string> Words;
  };
  // Takes the file's text apart; each line it cannot read into *problems (when given), "line N: why".
  void Parse(std::string_view text, std::vector<std::string>* problems);
  bool Empty() const { return entries_.empty() && splits_.empty(); }
  // The own entries whose traditional or simplified form is the word, in the file's order.
  std::vector<const entries::Entry*> EntriesOf(std::string_view word) const;
  // The own headwords that text begins with, and all of them (each form once).
  size_t HeadwordsAt(std::string_view text, std::vector<std::string_view>* found) const;
  std::vector<std::string> Headwords() const;
  const std::vector<Split>& Splits() const { return splits_; }
  // The longest own headword or split, in bytes.
  size_t LongestBytes() const;

 private:
  std::vector<entries::Entry> entries_;
  std::vector<Split> splits_;
};
// The file read again when it changed (its size or time), or when another one is named; "" names none.
class OwnWordsFile {
 public:
  // True when it was read (anew); what could not be read is then said in *problems.
  bool Refresh(const std::string& path, std::vector<std::string>* problems);
  const OwnWords& Words() const { return words_; }

 private:
  OwnWords words_;
  std::string path_;
  UserFileStamp stamp_;
  bool loaded_ = false;
};

// --- A text in pieces (split.cpp): each headword, each sign or other character without one, and each run of
// other text (Latin letters, digits, blanks and ASCII signs), in the text's order. Between runs, the words are
// the most probable path: the least cost in all, the fewer words where two paths cost the same.
struct Piece {
  enum Kind { Word, Sign, Text } What;
  size_t Start, Length;  // bytes of the text
  KeyNumber Key;         // a word's headword
};
// The pieces of UTF-8 text; malformed bytes are signs of one byte each. With `complete` false the text is
// the start of a longer one: the split stops before the first piece that what follows could change, and
// *taken says where (the whole text when complete).
std::vector<Piece> Split(const Lexicon& lexicon, std::string_view text, bool complete, size_t* taken);
// The same over another lookup of the headwords at a point (a yardstick's in memory, as Lexicon::Matches), whose
// headwords are at most `reach` bytes long.
// The own words' splits, when given, are kept wherever their words stand together.
using HeadwordsAt = size_t (*)(const void* context, std::string_view text, Match* out);
std::vector<Piece> Split(HeadwordsAt headwords, const void* context, size_t reach, std::string_view text,
                         bool complete, size_t* taken, const OwnWords* own = nullptr);

// --- A word's entries in order for where it stands (use.cpp, the rules' table in use_rules.cpp)
// A condition on a neighbouring word: that it is one of Words (Is), or that it touches the word with one of
// them (Touches: the previous word ends with it, the next one starts with it); Any for none. Words are
// separated by spaces; a class stands for many: <number> (digits and numerals, 第 before them), <edge> (a
// line's edge or a sign), <end> (a line's edge or a sign that ends a sentence), <pronoun>, <verb>, <place>
// (words after which a name is a place's).
struct Neighbour {
  enum Kind { Any, Is, Touches } What;
  const char* Words;
};
// A one-character word (traditional, or simplified as its entries say) between neighbours that meet both
// conditions reads as Reading, written as CC-CEDICT writes it ("dei3").
struct ReadingRule {
  const char* Character;
  const char* Reading;
  Neighbour Before, After;
  const char* Reason;
};
// Every rule, tried in this order: the first that a word meets is the one that holds.
std::span<const ReadingRule> ReadingRules();
// The rule that the word, with its entries as EntriesOf gives them, meets between the text of the pieces
// before and after it ("" at a line's edge); null when none does, or for a word of more than one character.
const ReadingRule* RuleForUse(const std::vector<entries::Entry>& entries, std::string_view word,
                              std::string_view before, std::string_view after);
// Orders a word's entries, as EntriesOf gives them, for where it stands (the word as typed, the text of the
// pieces before and after it, "" at a line's edge), each group keeping its order:
//   - the entries of the reading that its rule selects;
//   - after a number or a demonstrative (三, 這), a character's entries with a classifier sense, that sense
//     first in each;
//   - the typed form's own entries, before those of forms that share its simplified form;
//   - among those, entries with free senses of their own, then those of bound forms alone (a one-character
//     word's), then names (unless the word follows a <place> word and the name is a place's), then entries
//     whose senses only point to another word, each pointer followed by the first senses of the word it points
//     to (looked up in words).
// In each entry of a one-character word, bound forms go after its free senses, dated ones ("(literary) ...")
// after those.
void OrderForUse(const Lexicon& words, std::vector<entries::Entry>* entries, std::string_view word,
                 std::string_view before, std::string_view after);
// What OrderForUse of a headword depends on where it stands, as a short text: the same at two places when it
// orders the word's entries alike there, for a front that keeps each word formatted once. Learns what it needs
// of each word's entries the first time it meets the word.
class UseContexts {
 public:
  explicit UseContexts(const Lexicon& words) : words_(words) {}
  const std::string& Of(KeyNumber key, std::string_view word, std::string_view before, std::string_view after);

 private:
  struct Word {
    bool One = false, Name = false;
    std::vector<entries::Entry> Forms;  // the traditional forms that the rules look at, senses left out
  };
  const Lexicon& words_;
  std::unordered_map<KeyNumber, Word> known_;
  std::string context_;
};

template <typename ReadingOf>
bool BuildJyutping(std::string_view word, ReadingOf reading, std::string* out) {
  out->clear();
  for (size_t at = 0; at < word.size();) {
    char32_t ch = NextUtf8(word, &at);
    if (SilentCharacter(ch)) continue;
    const std::string* syllables = reading(ch);
    if (!syllables || syllables->empty()) return false;
    if (!out->empty()) *out += ' ';
    *out += *syllables;
  }
  return !out->empty();
}

}  // namespace lexicon

#endif
