// SPDX-License-Identifier: MIT
// Entries for the fronts: the whole-entries file, reading styles, and a word with its entries as the reader sees it.
#ifndef GLOSSETS_ENTRIES_H
#define GLOSSETS_ENTRIES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace entries {

// --- Reading styles (styles.cpp): readings are stored as numbered syllables ("xue2", "lu:4", "r5"). None shows
// no Mandarin reading at all.
enum class ReadingStyle { Marks, Numbers, Zhuyin, None };
// "marks", "numbers", "zhuyin" or "none"; false for anything else.
bool ParseReadingStyle(std::string_view name, ReadingStyle* style);
// One numbered syllable with its tone mark ("xué"); anything else comes back as it is.
std::string MarkSyllable(std::string_view syllable);
// One numbered syllable in zhuyin with its tone sign ("ㄒㄩㄝˊ", "˙ㄉㄜ"); anything else comes back as it is.
std::string ZhuyinSyllable(std::string_view syllable);
// Every syllable of a reading ("Tai2 wan1") in the style; other words and signs are kept.
std::string StyleReading(std::string_view reading, ReadingStyle style);
// Text with the reading inside each pair of brackets in the style: a dictionary line, or a sense's cross-reference.
// With None the brackets go, with a space before them.
std::string StyleReadingsInText(std::string_view text, ReadingStyle style);
// The tone of each syllable of a Jyutping reading ("hok6 saang1": 6, 1), 0 for one without a tone 1 to 6.
std::vector<int> JyutpingTones(std::string_view reading);

// --- Dictionary lines (line.cpp): "HEADWORD [FORM]... [pinyin] /gloss/gloss/ [pinyin] /gloss/" in UTF-8.
struct Reading {
  std::string Pinyin;
  std::vector<std::string> Glosses;
};
struct DictionaryEntry {
  std::string Headword;
  std::vector<Reading> Readings;
};
// Takes a line apart (line end or not); false when it has no reading in brackets.
bool ParseDictionaryLine(std::string_view line, DictionaryEntry* entry);
// The line's text before its first reading: the headword and its other forms ("台湾 臺灣"); "" without a reading.
std::string_view LineHead(std::string_view line);

// --- The whole-entries file (file.cpp)
// Beside "cdicteuc": for each of its lines, in the same order, the CC-CEDICT entries merged into it, whole.
constexpr char EntriesFileName[] = "cdictentries";
// Layout, all numbers 32-bit little-endian:
//   header (EntriesHeaderSize bytes): EntriesMagic; the size and the line count of the cdicteuc it was made
//   with; the number of records N; the offset of the table; zeros.
//   records: for each line one record of UTF-8 text, one entry to a text line:
//     ROUTE TAB TRADITIONAL TAB SIMPLIFIED TAB PINYIN TAB /sense/sense/ LF
//   table: N pairs (start of the line in cdicteuc, start of its record in this file), by line start; a
//   record ends where the next one starts, the last one where the table starts.
constexpr char EntriesMagic[8] = {'G', 'L', 'E', 'N', 'T', 'R', 'Y', '1'};
constexpr size_t EntriesHeaderSize = 32;
constexpr size_t EntriesPairSize = 8;

// One CC-CEDICT entry as the file keeps it.
struct Entry {
  std::string Traditional, Simplified;  // UTF-8
  std::string Pinyin;                   // numbered, as CC-CEDICT writes it
  std::vector<std::string> Senses;      // CC-CEDICT's own text, cross-references "繁|简[pin1 yin1]" included
  // How the entry reached its line, the least direct route of its characters: "itself", "simplified" (through
  // its simplified form), "variant", "stand-in" (data/variants.txt), "expansion" or "reading".
  std::string Route;
};

// An entry as one line of text, TRADITIONAL TAB SIMPLIFIED TAB PINYIN TAB /sense/sense/, as the data files keep it:
// a tab, line end or slash inside a field becomes a space. ParseEntryFields takes such a line apart (without its
// line end); false when it is not of that shape.
std::string EntryField(std::string_view text);
std::string EntryFields(const Entry& entry);
bool ParseEntryFields(std::string_view line, Entry* entry);

// What tells a data file from another one in its place, or from itself changed: device and inode, size and the
// time of its latest change. Size -1 when there is no such file.
struct FileIdentity {
  uint64_t Device = 0, Inode = 0;
  int64_t Size = -1;
  int64_t Seconds = 0, Nanoseconds = 0;
  bool operator==(const FileIdentity&) const = default;
};
// Of an open file (a descriptor, as the layer's handles are), and of the file that a name names now.
FileIdentity IdentityOfOpenFile(int file);
FileIdentity IdentityOfFile(const std::string& path);

// The file, read through a read-only mapping: its header when opened, its table and records as they are asked for.
class EntriesFile {
 public:
  EntriesFile() = default;
  EntriesFile(const EntriesFile&) = delete;
  EntriesFile& operator=(const EntriesFile&) = delete;
  ~EntriesFile();
  // Opens "cdictentries" in folder ("" for the current folder) and checks it against that folder's
  // "cdicteuc". False, with *problem saying why in one sentence, when the file is missing, damaged or made for
  // another cdicteuc: the fronts then show the cdicteuc lines.
  bool Open(const std::string& folder, std::string* problem);
  void Close();
  bool IsOpen() const { return file_ != NoFile; }
  // The entries of the line that starts at lineStart in cdicteuc, in the data's order; false when the file
  // records no line there or the record is damaged. A file that cannot be mapped is read instead; memory that
  // cannot be obtained for that throws std::bad_alloc.
  bool Find(int64_t lineStart, std::vector<Entry>* entries) const;
  // Whether a search that found nothing found the file changed (cut short, grown or rewritten) since it was
  // opened: what it then answers is no answer of the data, and the front says so.
  bool Changed() const { return changed_; }
  // Asks now; true when the file has changed since it was opened.
  bool NoteIfChanged() const;

 private:
  bool Search(int64_t lineStart, std::vector<Entry>* entries) const;
  static constexpr int NoFile = -1;
  int file_ = NoFile;  // the layer's file handle
  mutable const unsigned char* pairs_ = nullptr;  // the table, mapped (or read) at the first search
  mutable std::vector<unsigned char> pairsCopy_;  // the table when the file could not be mapped
  uint32_t records_ = 0;
  uint32_t table_ = 0;
  FileIdentity opened_;  // the file when opened
  mutable bool changed_ = false;
};

// Makes the file (for the data builder and test fixtures): AddLine for each line of cdicteuc in turn, then
// Finish with that cdicteuc's size and line count. A tab, line end or slash inside a field becomes a space.
class EntriesFileMaker {
 public:
  EntriesFileMaker();
  void AddLine(uint32_t lineStart, const std::vector<Entry>& entries);
  std::string Finish(uint32_t textSize, uint32_t textLines);

 private:
  std::string records_;
  std::string table_;
  uint32_t lines_ = 0;
};

// --- A word as the reader sees it (word.cpp)
// Orders entries for the text as typed: those whose traditional form is the typed text, then those whose
// traditional form is its simplified form (the line's headword: 只 for a typed 隻), then the rest, each group
// in the data's order.
void OrderForTyped(std::vector<Entry>* entries, std::string_view typed, std::string_view simplified);
// Each entry as "[reading] /sense/sense/" in the style, senses' cross-references included, preceded by its
// traditional form where that is not the typed text; one space between entries. The word's Jyutping, when given,
// follows the first entry's reading in braces: "[tái fēng] {toi4 fung1} /typhoon/".
std::string FormatEntries(const std::vector<Entry>& entries, std::string_view typed, ReadingStyle style,
                          std::string_view jyutping = {});

// A word that the scan found, with its dictionary line (UTF-8, without its line end) and the line's entries.
struct WordEntries {
  std::string Line;
  std::vector<Entry> Entries;  // ordered for the typed form; empty when the entries file has none for the line
};
// Gathers the entries of the line that starts at lineStart, ordered for the typed text; file may be null.
WordEntries GatherWord(const EntriesFile* file, std::string_view line, int64_t lineStart, std::string_view typed);
// "HEADWORD [FORM]... " and the entries, or without entries the line itself, in the style.
std::string FormatWord(const WordEntries& word, std::string_view typed, ReadingStyle style);

// --- The reader view's line of a word (reader.cpp): the same entries in the same order as FormatWord, laid out
// for reading: "颱風  [tái fēng] typhoon  臺風 [tái fēng] stage presence; poise". The typed text, two spaces,
// each entry's reading in brackets and its senses joined by "; ", an entry whose traditional form is not the
// typed text preceded by that form, two spaces between entries. Without entries the dictionary line's readings
// and senses stand in; without a line (a word no entry holds, a sign) the typed text stands alone. With typed
// empty (a listing of lines) every entry shows its traditional form, and a line without entries its headword.
// The word's Jyutping, when given, follows the first reading in braces ("颱風  [tái fēng] {toi4 fung1} typhoon").
std::string ReaderLine(const WordEntries& word, std::string_view typed, ReadingStyle style,
                       std::string_view jyutping = {});

}  // namespace entries

#endif
