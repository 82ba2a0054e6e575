// SPDX-License-Identifier: MIT
// Glossing for the command line: the text as the program takes it, and each line's words as typed with their
// dictionary lines, as text or as JSON.
#ifndef GLOSSETS_TOOLS_CLI_GLOSS_H
#define GLOSSETS_TOOLS_CLI_GLOSS_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "entries/entries.h"
#include "keep/keep.h"
#include "lexicon/lexicon.h"
#include "options.h"
#include "shown.h"
#include "text.h"

namespace cli {

// Characters of the input that Big5 lacks: they reach the program as '?'. The first few are kept to be shown.
// Bytes that are not UTF-8 where UTF-8 is read are counted apart: they are no characters at all.
struct MissingCharacters {
  size_t Count = 0;
  std::vector<std::string> First;
  size_t Malformed = 0;
};

// A pane's text as the window shows it (UTF-8, each line break one LF, ending in LF), or its bytes as they are.
std::string PaneOutput(const std::string& bytes, bool raw);
// The input as the program reads it (Big5), with the position in the input of each Big5 byte's character;
// counts into *missing the characters that Big5 lacks.
std::string IntakeBig5(const std::string& input, bool big5, std::vector<size_t>* origins, MissingCharacters* missing);
// Counts into *missing the characters of UTF-8 input before upTo that its Big5 form (with the origins that
// IntakeBig5 gave) lacks, and the bytes that are not UTF-8.
void CountMissing(const std::string& input, const std::string& big5, const std::vector<size_t>& origins, size_t upTo,
                  MissingCharacters* missing);
// Big5 text converted to the dictionary's encoding (NUL-terminated), with the Big5 byte that each converted
// byte came from. The buffers are kept from call to call and reused by the next one.
struct ScanText {
  const unsigned char* Text;
  const int* Origins;
  int Length;
};
ScanText ConvertForScan(const std::string& big5);

// Where a line, or a piece of a long one, stands: its number in its file, the characters of the line before
// the piece, and the file's name when files are named (null otherwise).
struct LinePlace {
  int Line = 1;
  size_t CharBase = 0;
  const std::string* File = nullptr;
};
// The output of one line or piece for --all or --json, with the annotation's own word steps and no window;
// the conversion tables and the dictionary must be loaded. Each word shows the whole entries of its line from
// entriesFile, when one is given and holds them, else the dictionary line. With `shown`, each word's line is
// formatted once and kept there for later lines (one store for one set of options and one entries file).
// With `words`, the reader's dictionary, --all and --json take their words from it instead (GlossWords).
std::string GlossLine(const std::string& line, const Options& options, const LinePlace& place,
                      MissingCharacters* missing, const entries::EntriesFile* entriesFile = nullptr,
                      ShownWords* shown = nullptr, const lexicon::Lexicon* words = nullptr);
// The same for the start of a long line, the piece that a LineCutter hands on: the scan stops before the first
// word whose key would reach past the piece's end, and *taken says how many bytes of it were glossed; the rest
// is glossed with the next piece, so that every word is glossed as in the uncut line. A scan may stand inside a
// character where it stops: *skip, given 0 for a line's first piece, carries how far, from piece to piece (and
// *taken may then be 0). A NUL byte is a character of its own, without an entry, passed through as text.
std::string GlossPiece(const std::string& piece, bool whole, const Options& options, const LinePlace& place,
                       MissingCharacters* missing, const entries::EntriesFile* entriesFile, ShownWords* shown,
                       int* skip, size_t* taken, const lexicon::Lexicon* words = nullptr,
                       lexicon::UseContexts* contexts = nullptr, std::string* before = nullptr);
// --all and --json of a line or piece over the reader's dictionary: each word with its whole entries, each sign
// and each run of other text on a line (--all, blanks around it left out) or as an object (--json, every byte
// of the line in one) of its own. A piece that is not `whole` is glossed up to the first word that what follows
// could lengthen, and *taken says how many of its bytes that was.
// What follows a word as typed there: for --all the line's rest (four spaces, the simplified form, the entries
// and the line end), for --json the members after "match", the closing brace and the line end. With --jyutping,
// the word's readings (null: none) in braces after the first entry's Mandarin reading, or as the member
// "jyutping" ({"readings": [...], "built": ...}, null for none) after "readings".
std::string WordForm(const std::vector<entries::Entry>& found, const std::string& typed, const Options& options,
                     const lexicon::Cantonese* jyutping = nullptr);
// Each word's entries are ordered for where it stands (lexicon::OrderForUse); `contexts`, kept from piece to
// piece, tells the places apart where that order differs, for the words kept in `shown`; *before, "" at a
// line's start, is the text of the piece before the first, and is left holding the last.
std::string GlossWords(const std::string& piece, bool whole, const Options& options, const LinePlace& place,
                       MissingCharacters* missing, const lexicon::Lexicon& words, ShownWords* shown, size_t* taken,
                       lexicon::UseContexts* contexts, std::string* before);

// The known words that --json tells of ("known" of each word), found in all their forms through the reader's
// dictionary; null (the start) for none.
void UseKnownWords(const keep::KnownWords* known);

// --all and --json over one text as it arrives in blocks: line by line, a long line piece by piece, each word
// glossed as in the uncut line, formatted once in `shown` when one is given; every output goes to `print` as
// it is ready.
class TextGlosser {
 public:
  TextGlosser(const Options& options, const std::string* fileName, MissingCharacters* missing,
              const entries::EntriesFile* entriesFile, ShownWords* shown,
              std::function<void(const std::string&)> print, const lexicon::Lexicon* words = nullptr);
  void Put(const char* bytes, size_t count) { cutter_.Put(bytes, count); }
  void Finish() { cutter_.Finish(); }

 private:
  size_t Take(const std::string& piece, bool whole);
  const Options& options_;
  MissingCharacters* missing_;
  const entries::EntriesFile* entries_;
  const lexicon::Lexicon* words_;
  std::unique_ptr<lexicon::UseContexts> contexts_;
  std::string before_;  // the text of the piece before the next one of the line
  ShownWords* shown_;
  std::function<void(const std::string&)> print_;
  LinePlace place_;
  int skip_ = 0;
  // What the line's output so far ends with: nothing printed yet, a line feed, or anything else.
  enum class LineEnd { Nothing, Ended, Open } lineEnd_ = LineEnd::Nothing;
  LineCutter cutter_;
};

}  // namespace cli

#endif
