// SPDX-License-Identifier: MIT
// The words the reader keeps: the known words (known.txt) and the saved words (saved.tsv) in the user's data
// folder, merged with another running copy's changes at each write; a word's sentence, the new words of a text,
// and their export as flashcards (Anki's text import, CSV).
#ifndef GLOSSETS_KEEP_H
#define GLOSSETS_KEEP_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "entries/entries.h"
#include "lexicon/lexicon.h"
#include "platform/settings.h"

namespace keep {

constexpr char KnownFileName[] = "known.txt";
constexpr char SavedFileName[] = "saved.tsv";
// The file in the user's data folder; "" when the system names no such folder.
std::string UserFilePath(const char* name);

// --- A file of records (store.cpp): each line a record with a key, or a line kept as it is (a comment, a
// header, a line that cannot be read, a line of a later version). The program's own changes since the file was
// last read (each record put or removed) are applied, at each write, to the file as it is then, re-read under
// the lock: another copy's changes in between are kept.
class RecordFile {
 public:
  // How a kind of file reads and writes its lines.
  struct Kind {
    // The record's key, or false for a line kept as it is; *unreadable when it is kept because it cannot be read.
    bool (*KeyOf)(std::string_view line, std::string* key, bool* unreadable);
    // The lines a new file starts with, each ended by LF; written before the lines of a file that does not start
    // with HeadMark (null: of an empty file only).
    const char* Head;
    const char* HeadMark;
    // Records in key order (else in the order they were put), after the lines kept as they are.
    bool Sorted;
  };
  explicit RecordFile(const Kind& kind) : kind_(&kind) {}
  // Reads the file (a missing one is empty), the changes not yet written applied on top; false when it exists and
  // cannot be read. Each line that cannot be read goes to *problems the first time it is met ("PATH, line N:
  // ...").
  bool Load(const std::string& path, std::vector<std::string>* problems);
  const std::string& Path() const { return path_; }
  // The record's line, or null.
  const std::string* Find(const std::string& key) const;
  void Put(const std::string& key, std::string line);
  void Remove(const std::string& key);
  // The records as they stand, in the file's order: key and line.
  std::vector<std::pair<std::string, std::string>> Records() const;
  size_t Count() const { return view_.Count; }
  // Whether changes wait to be written.
  bool Pending() const { return !changes_.empty(); }
  // Writes the changes into the file re-read under the lock; false with *problem saying why, the changes kept
  // for the next try. What it re-reads that cannot be read goes to *problems as Load's does.
  bool Save(std::vector<std::string>* problems, std::string* problem);
  // The whole text the records give, as a write would make it.
  std::string Text() const;

 private:
  struct Line {
    std::string Text;
    int64_t Order;
  };
  // Records by key; lines kept as they are under keys that start with a NUL, so that they sort first.
  struct Lines {
    std::map<std::string, Line> ByKey;
    size_t Count = 0;  // records, the kept lines left out
    bool Headed = false;
    int64_t NextOrder = 0;
  };
  struct Change {
    bool Removed;
    std::string Key, Line;
  };
  void Parse(std::string_view text, Lines* into, std::vector<std::string>* problems);
  static void Apply(const Change& change, Lines* lines);
  static std::string TextOf(const Lines& lines, bool sorted);

  const Kind* kind_;
  std::string path_;
  Lines view_;
  std::vector<Change> changes_;
  std::set<std::string> reported_;  // lines that could not be read and were said
};

// --- The known words (known.txt): one word a line, UTF-8, "#" starts a comment, sorted; a word is known in
// all its forms (學生 known is 学生 known), found through the reader's dictionary.
class KnownWords {
 public:
  KnownWords();
  bool Load(const std::string& path, std::vector<std::string>* problems) { return file_.Load(path, problems); }
  const std::string& Path() const { return file_.Path(); }
  // The word as written in the file.
  bool Contains(std::string_view word) const { return file_.Find(std::string(word)) != nullptr; }
  // The word, or another form of it (words: null for none), is in the file.
  bool IsKnown(std::string_view word, const lexicon::Lexicon* words) const;
  // Marks the word known; gives false when it already was, in this form.
  bool Mark(std::string_view word);
  // The word is no longer known in any form; gives false when it was not known.
  bool Unmark(std::string_view word, const lexicon::Lexicon* words);
  std::vector<std::string> Words() const;
  size_t Count() const { return file_.Count(); }
  bool Pending() const { return file_.Pending(); }
  bool Save(std::vector<std::string>* problems, std::string* problem) { return file_.Save(problems, problem); }

 private:
  RecordFile file_;
};
// The word and its other forms: the traditional and simplified forms of its entries whose own form it is.
std::vector<std::string> FormsOf(std::string_view word, const lexicon::Lexicon* words);
// A known word's line cannot hold more than this many bytes: a longer line is kept as it is, unread.
constexpr size_t LongestKnownWord = 256;

// --- The saved words (saved.tsv): a header line, then one saved word a line, its fields apart by tabs, with
// "\t", "\n" and "\\" for a tab, a line break and a backslash inside a field.
struct SavedWord {
  std::string Traditional, Simplified;
  std::string Pinyin;   // numbered, as CC-CEDICT writes it
  std::string English;  // the first senses, "; " between them
  std::string Sentence;
  std::string Source;   // the file's name, or "clipboard"
  std::string Date;     // YYYY-MM-DD
  std::string Later;    // fields of a later version after these, as the file holds them
};
// The columns that this version writes, in order.
constexpr char SavedHeader[] = "traditional\tsimplified\tpinyin\tenglish\tsentence\tsource\tdate";
std::string EscapeField(std::string_view text);
// False for a backslash before anything but t, n, r or a backslash.
bool UnescapeField(std::string_view text, std::string* out);
std::string SavedLine(const SavedWord& word);
bool ParseSavedLine(std::string_view line, SavedWord* word);
class SavedWords {
 public:
  SavedWords();
  bool Load(const std::string& path, std::vector<std::string>* problems) { return file_.Load(path, problems); }
  const std::string& Path() const { return file_.Path(); }
  // Keeps the word; one saved before with the same traditional form gives way to it.
  void Save(const SavedWord& word);
  // Gives false when no word of that traditional form was saved.
  bool Remove(std::string_view traditional);
  // Oldest first, as the file keeps them.
  std::vector<SavedWord> Words() const;
  size_t Count() const { return file_.Count(); }
  bool Pending() const { return file_.Pending(); }
  bool Write(std::vector<std::string>* problems, std::string* problem) { return file_.Save(problems, problem); }
  std::string Text() const { return file_.Text(); }

 private:
  RecordFile file_;
};
// The local date as YYYY-MM-DD.
std::string Today();
// The senses kept with a saved word and written into a flashcard: the first entry's first senses.
constexpr size_t SensesKept = 6;
// A saved word from its entries, as OrderForUse gives them (the first one's forms, reading and senses).
SavedWord SavedWordOf(const std::vector<entries::Entry>& entries, std::string_view typed, std::string_view sentence,
                      std::string_view source, std::string_view date);

// --- A word's sentence (sentence.cpp): the text between the sentence ends around it, at most
// SentenceCharacters characters about the word, "…" where it was cut.
constexpr size_t SentenceCharacters = 200;
struct Sentence {
  std::string Text;
  size_t WordStart = 0, WordLength = 0;  // bytes of Text
};
// The sentence of the word at bytes [start, start + length) of the UTF-8 text.
Sentence SentenceAround(std::string_view text, size_t start, size_t length);
// The new words of a text: its words (the split over the reader's dictionary) that are not known, each once (as
// typed), with the first sentence it stands in and its entries in order for that place, in the text's order.
struct NewWord {
  std::string Typed;
  Sentence Where;
  std::vector<entries::Entry> Entries;
};
std::vector<NewWord> NewWordsOf(const lexicon::Lexicon& words, const KnownWords* known, std::string_view text);

// --- Flashcards (export.cpp): one note for each word, with its fields.
struct Note {
  std::string Traditional, Simplified, Pinyin, Zhuyin, Jyutping, English;
  Sentence Where;  // the word within its sentence
  std::string Source;
};
// The note of a word; its Jyutping is the first of its headword's in words (the reader's dictionary), when given.
Note NoteOf(const SavedWord& word, const lexicon::Lexicon* words = nullptr);
Note NoteOf(const NewWord& word, std::string_view source, const lexicon::Lexicon* words = nullptr);
// The field names, in order; the tags column comes last.
constexpr const char* NoteColumns[] = {"Traditional", "Simplified", "Pinyin", "Zhuyin", "Jyutping",
                                       "English",     "Sentence",   "Source", "Tags"};
constexpr char NoteTag[] = "glossets";
// Anki's text import: UTF-8, the file headers (#separator:tab, #html:true, #columns:, #tags column:), one note a
// line, every field HTML-escaped (the word in its sentence in <b>…</b>), a field with a tab, a line break or a
// quote put in quotes with its quotes doubled.
std::string AnkiText(const std::vector<Note>& notes);
// CSV with a header line and a UTF-8 byte-order mark, CR LF line ends, fields quoted where they need it.
std::string CsvText(const std::vector<Note>& notes);
// Text with &, < and > written as HTML entities.
std::string HtmlEscape(std::string_view text);

// --- The settings' writing side (settings.cpp): settings.ini as the reader reads it (platform/settings.h), each
// key that the program set or removed since it read the file written into the file re-read under the lock; every
// other line (comments, other keys, lines it cannot read, a later version's) stays as it is.
class SettingsFile {
 public:
  // Reads the file ("" for settings.ini in the user's data folder), the changes not yet written applied on top;
  // false when it is there and cannot be read.
  bool Load(const std::string& path = "");
  const std::string& Path() const { return path_; }
  const Settings& Values() const { return values_; }
  // The key's value as it stands, or null.
  const std::string* Find(std::string_view section, std::string_view key) const;
  void Set(std::string_view section, std::string_view key, std::string_view value);
  void Remove(std::string_view section, std::string_view key);
  bool Pending() const { return !changes_.empty(); }
  // False with *problem saying why; the changes are then kept for the next try.
  bool Save(std::string* problem);

 private:
  struct Change {
    std::string Section, Key, Value;
    bool Removed;
  };
  std::string path_, text_;
  Settings values_;
  std::vector<Change> changes_;
};
// The text with one change made: the key's last line in its section given the value (or taken away, with all
// its lines there), else a line added at the section's end, else the section added at the text's end.
std::string SetInSettings(std::string_view text, std::string_view section, std::string_view key,
                          std::string_view value, bool remove);

}  // namespace keep

#endif
