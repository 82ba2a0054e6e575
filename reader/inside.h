// SPDX-License-Identifier: MIT
// Reader view's inside: the entries file and the texts that the glossing and the listing share.
#ifndef GLOSSETS_READER_INSIDE_H
#define GLOSSETS_READER_INSIDE_H

#include <string>
#include <string_view>
#include <vector>

#include "../entries/entries.h"
#include "../lexicon/lexicon.h"
#include "reader.h"

namespace reader {

// What the view shows, line by line: a word (or sign) with its dictionary line, other text as it was copied, the
// blank line of a paragraph's end, or a note of the view's own.
struct Item {
  enum Kind { Word, Text, Break, Note } What;
  std::string Typed;       // the word or the text (UTF-8)
  std::string Line;        // a word's dictionary line (UTF-8), empty when no line holds it
  int64_t LineStart = -1;  // where that line starts in the dictionary
  size_t InputStart = 0;   // where the word starts in the copied text
  lexicon::KeyNumber Key = lexicon::NoKey;  // a word's headword in the reader's dictionary
};
// The latest gloss's items, and the entries of its words: each distinct word's in order for where it stands.
struct GlossEntries {
  std::vector<int> Of;  // for each item, its distinct word; -1 for an item that is no word
  std::vector<entries::WordEntries> Words;
  // For each distinct word: a word the reader knows (its reading left out of the page, the word in a quieter
  // colour), and its Cantonese reading in jyutping ("" for none), drawn under the Mandarin one when asked.
  // Nothing fills them yet: they are the page's room for the reader's own words and the Cantonese readings.
  std::vector<bool> Known;
  std::vector<std::string> Jyutping;
  std::string Problem;  // why the reader's dictionary could not be used, or ""
};
const std::vector<Item>& GlossItems();
const GlossEntries& EntriesOfGloss();

// The entries file of the data folder, opened on first use after start or "Clear All"; null when it cannot
// be used, with *problem (when given) saying why, once per opening.
const entries::EntriesFile* Entries(std::string* problem);
void ForgetEntries();
// The reader's dictionary of the data folder, opened as the entries file is; null when it cannot be used, with
// *problem (when given) saying why. Without it the view shows the dictionary's lines, as the entries file has them.
const lexicon::Lexicon* Words(std::string* problem);
// The style that the shell numbers.
entries::ReadingStyle StyleOf(int style);
// Converts Big5 text through the conversion tables as the intake does, into *converted (NUL-terminated; the
// buffers grow as needed and are kept by the caller); origins receives, for each byte of the result, the
// position in big5 of its character. Gives the converted length.
int ConvertForScan(std::string_view big5, std::vector<unsigned char>* converted, std::vector<int>* origins);
// The line that the latest search found (MatchLine), in UTF-8 without its line end.
std::string LineOfMatch();
// The layer's WCHAR is char16_t; on Windows it is the 16-bit wchar_t, the same units under another type.
inline LPCWSTR PaneUnits(const std::u16string& text) { return reinterpret_cast<LPCWSTR>(text.c_str()); }
inline const char16_t* Units(LPCWSTR text) { return reinterpret_cast<const char16_t*>(text); }
// Lines joined by CR LF, as UTF-16 for the pane.
std::u16string PaneText(const std::vector<std::string>& lines);

// The listing of "Single Definition" (define.cpp).
LPCWSTR Define(HWND window, LPCWSTR selected, int length, int style);
// The reader's dictionary's lines for typed text, as the listing shows them (at most 100; *more when there were
// others): for English the entries its words are in, else each headword that the text (or its longest start
// that begins one) begins, its own first.
std::vector<std::string> ListWords(const lexicon::Lexicon& words, const std::string& typed, entries::ReadingStyle style,
                                   bool* more);
// The latest gloss's copied text, whole (UTF-8): the words' InputStart count its bytes.
std::string_view GlossedInput();
// The words the reader keeps (kept_words.cpp), as KeptWordsCalls has them.
int KnownOf(int word, LPCWSTR selected, int length);
BOOL SetKnown(HWND window, int word, LPCWSTR selected, int length, BOOL known);
BOOL SaveWord(HWND window, int word, LPCWSTR selected, int length);
void ListKept(BOOL known, const PageLook* look, page::Document* out);
BOOL RemoveListed(HWND window, int entry);
LPCWSTR ListedWord(int entry, int* length);
void ExportKept(HWND window, BOOL newWords);
void RememberSetting(const char* key, const char* value);
// The page pane's documents (page_documents.cpp).
void PageDocument(BOOL wordList, const PageLook* look, page::Document* out);
void WordCard(int word, const PageLook* look, page::Document* out);

}  // namespace reader

#endif
