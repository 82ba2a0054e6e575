// SPDX-License-Identifier: MIT
// Reader view, the words the reader keeps: "Known" and "Save Word" for a word of the latest gloss or the
// selection, the lists of "Saved Words…" and "Known Words…", and the exports, written through keep/.
#include <algorithm>
#include <string>
#include <vector>

#include "../codepages/codepage.h"
#include "../keep/keep.h"
#include "../platform/userfiles.h"
#include "inside.h"

namespace reader {

namespace {

// A word of the Words menu: a word of the latest gloss (Item its number), or the selected text (Item -1).
struct Target {
  std::string Typed;
  int Item = -1;
};

// A word number of 0 or more decides alone and the selection is then ignored; a negative number
// means the selection. *out is filled only when the result is true.
bool TargetOf(int word, LPCWSTR selected, int length, Target* out) {
  const std::vector<Item>& items = GlossItems();
  if (word >= 0) {
    // Each gloss replaces the items, so a number kept from an earlier page can lie past the end or
    // stand for text, a break or a note; those are refused here.
    if (static_cast<size_t>(word) >= items.size() || items[static_cast<size_t>(word)].What != Item::Word) return false;
    out->Typed = items[static_cast<size_t>(word)].Typed;
    out->Item = word;
    return true;
  }
  if (!selected || length <= 0) return false;
  // length counts UTF-16 units, and the selection is read by that count, not up to a NUL.
  std::string typed = Utf16ToUtf8(std::u16string_view(Units(selected), static_cast<size_t>(length)));
  // Both searches fail together, on a selection of blanks alone, so testing first is enough. Two
  // blanks, two three-byte characters and a line end give first 2 and last 7, and so the six bytes
  // from 2.
  size_t first = typed.find_first_not_of(" \t\r\n"), last = typed.find_last_not_of(" \t\r\n");
  if (first == std::string::npos) return false;
  typed = typed.substr(first, last - first + 1);
  // A selection of several lines or of a whole paragraph is no word to keep.
  if (typed.find_first_of("\r\n\t") != std::string::npos || typed.size() > keep::LongestKnownWord) return false;
  out->Typed = std::move(typed);
  return true;
}

// A file that could not be written, in a box with its path as it is.
void SayUnwritten(HWND window, const std::string& problem, const char* after) {
  // The box text must stay in a variable, as PaneUnits only points into it. Callers begin `after`
  // with the full stop that ends the problem's sentence.
  std::u16string text = Utf8ToUtf16(problem + after);
  MessageBoxW(window, PaneUnits(text), reinterpret_cast<LPCWSTR>(u"Glossets"), MB_OK);
}

// The saved words, read again before each use; a change that could not be written waits in it for the next try.
keep::SavedWords SavedOfReader;
std::vector<std::string> SavedProblems;

// Gives the one shared object, so what a caller changes is what its Write then writes. Take the
// reference once per action: another call would load the file again between the change and the
// write.
keep::SavedWords& Saved() {
  SavedOfReader.Load(keep::UserFilePath(keep::SavedFileName), &SavedProblems);
  return SavedOfReader;
}

// What the latest list showed, entry by entry: a saved word's traditional form or a known word.
std::vector<std::string> Listed;
// Set together with Listed; RemoveListed chooses by it whether the known or the saved words lose
// the entry.
BOOL ListedKnown = FALSE;
// Owns the text that ListedWord points to, which therefore holds only until the next call of
// ListedWord.
std::u16string ListedUnits;

// entry is the index in Listed that RemoveListed and ListedWord take; -1 marks a run that stands
// for no entry, such as a note or a sentence.
page::Run ListRun(std::string_view text, page::Role role, COLORREF colour, int entry = -1) {
  page::Run run;
  run.Text = Utf8ToUtf16(text);
  run.Of = role;
  run.Colour = colour;
  run.Word = entry;
  run.Gap = 6;
  return run;
}

}  // namespace

// Three answers: 1 for known, 0 for not known, -1 when there is no word to ask about.
int KnownOf(int word, LPCWSTR selected, int length) {
  Target target;
  if (!TargetOf(word, selected, length, &target)) return -1;
  return ReaderKnownWords().IsKnown(target.Typed, Words(nullptr)) ? 1 : 0;
}

// The result says whether the mark changed, not whether it reached the file: a failed write shows
// a box and still gives the change's result.
BOOL SetKnown(HWND window, int word, LPCWSTR selected, int length, BOOL known) {
  Target target;
  if (!TargetOf(word, selected, length, &target)) return FALSE;
  keep::KnownWords& kept = ReaderKnownWords();
  bool changed = known ? kept.Mark(target.Typed) : kept.Unmark(target.Typed, Words(nullptr));
  std::vector<std::string> problems;
  std::string problem;
  // Pending is asked rather than `changed`, so a change left over from an earlier failed write is
  // tried again even when this call alters nothing.
  if (kept.Pending() && !kept.Save(&problems, &problem))
    SayUnwritten(window, problem, ".\nThe change is kept and written with the next one.");
  return changed;
}

BOOL SaveWord(HWND window, int word, LPCWSTR selected, int length) {
  Target target;
  if (!TargetOf(word, selected, length, &target)) return FALSE;
  std::string_view copied = GlossedInput();
  std::vector<entries::Entry> found;
  size_t start = std::string::npos;
  const lexicon::Lexicon* words = Words(nullptr);
  if (target.Item >= 0) {
    const GlossEntries& gloss = EntriesOfGloss();
    int distinct = gloss.Of[static_cast<size_t>(target.Item)];
    // A copy of the entries in the order Distinguish gave them for this place, so the saved word
    // follows the gloss.
    if (distinct >= 0) found = gloss.Words[static_cast<size_t>(distinct)].Entries;
    // InputStart counts bytes of the same text that GlossedInput gives, so the sentence is the one
    // around this very occurrence, even when the word comes up several times.
    start = GlossItems()[static_cast<size_t>(target.Item)].InputStart;
  } else {
    if (words) {
      lexicon::KeyNumber key = words->Find(target.Typed);
      if (key != lexicon::NoKey) words->EntriesOf(key, &found);
      // A selection has no known neighbours, so the order by use gets empty text on both sides.
      lexicon::OrderForUse(*words, &found, target.Typed, "", "");
    }
    // The first occurrence stands in for the selection's place. A selection from elsewhere may not
    // occur in the copied text; the word is then saved with an empty sentence.
    start = copied.find(target.Typed);
  }
  keep::Sentence sentence;
  // The npos test must come first: npos plus a size of 6 wraps round to 5 and would pass the
  // length test.
  if (start != std::string::npos && start + target.Typed.size() <= copied.size())
    sentence = keep::SentenceAround(copied, start, target.Typed.size());
  keep::SavedWords& saved = Saved();
  saved.Save(keep::SavedWordOf(found, target.Typed, sentence.Text, "clipboard", keep::Today()));
  std::string problem;
  if (!saved.Write(&SavedProblems, &problem)) {
    SayUnwritten(window, problem, ".\nThe word is kept and written with the next change.");
    return FALSE;
  }
  return TRUE;
}

// Builds the page and Listed in step, since the entry numbers in the runs are indexes into Listed;
// a change to one loop must keep both in the same order.
void ListKept(BOOL known, const PageLook* look, page::Document* out) {
  *out = page::Document{};
  Listed.clear();
  ListedKnown = known;
  const page::Palette& colours = look->Colours;
  auto note = [&](const std::string& text) {
    page::Paragraph paragraph;
    paragraph.Runs.push_back(ListRun(text, page::Role::Note, colours.Quiet));
    out->Paragraphs.push_back(std::move(paragraph));
  };
  if (known) {
    std::vector<std::string> words = ReaderKnownWords().Words();
    note(std::to_string(words.size()) + " known words (Delete: no longer known, Enter: look up)");
    for (std::string& word : words) {
      page::Paragraph paragraph;
      // The number is taken before the push below, so the first word gets 0 and then lands at
      // index 0. The word is moved away only after the run has read it.
      paragraph.Runs.push_back(ListRun(word, page::Role::Headword, colours.Text, static_cast<int>(Listed.size())));
      out->Paragraphs.push_back(std::move(paragraph));
      Listed.push_back(std::move(word));
    }
    return;
  }
  std::vector<keep::SavedWord> words = Saved().Words();
  note(std::to_string(words.size()) + " saved words, newest first (Delete: remove, Enter: look up)");
  // Walked from the back, so entry numbers run against the stored order: of three saved words,
  // entry 0 is the last one stored.
  for (auto word = words.rbegin(); word != words.rend(); ++word) {
    page::Paragraph head;
    int entry = static_cast<int>(Listed.size());
    head.Runs.push_back(ListRun(word->Traditional, page::Role::Headword, colours.Text, entry));
    if (word->Simplified != word->Traditional)
      head.Runs.push_back(ListRun(word->Simplified, page::Role::Characters, colours.Text, entry));
    // Without an entry number, unlike the headword and the simplified form, which share one.
    head.Runs.push_back(ListRun(keep::NoteOf(*word).Pinyin + "  " + word->English, page::Role::Sense, colours.Text));
    head.Runs.push_back(ListRun(word->Date, page::Role::Note, colours.Quiet));
    out->Paragraphs.push_back(std::move(head));
    if (!word->Sentence.empty()) {
      page::Paragraph sentence;
      sentence.Indent = 16;
      sentence.SpaceAfter = 4;
      sentence.Runs.push_back(ListRun(word->Sentence, page::Role::Characters, colours.Quiet));
      out->Paragraphs.push_back(std::move(sentence));
    }
    Listed.push_back(word->Traditional);
  }
}

// Listed is left as it is, so the numbers on the page still fit until ListKept builds the list
// again. TRUE means the word was removed in memory, even when the write failed and a box said so.
BOOL RemoveListed(HWND window, int entry) {
  if (entry < 0 || static_cast<size_t>(entry) >= Listed.size()) return FALSE;
  const std::string& word = Listed[static_cast<size_t>(entry)];
  std::string problem;
  if (ListedKnown) {
    keep::KnownWords& kept = ReaderKnownWords();
    if (!kept.Unmark(word, nullptr)) return FALSE;
    std::vector<std::string> problems;
    if (!kept.Save(&problems, &problem)) SayUnwritten(window, problem, ".\nThe change is kept and written with the next one.");
    return TRUE;
  }
  keep::SavedWords& saved = Saved();
  if (!saved.Remove(word)) return FALSE;
  if (!saved.Write(&SavedProblems, &problem)) SayUnwritten(window, problem, ".\nThe change is kept and written with the next one.");
  return TRUE;
}

// An entry out of range gives an empty text of length 0, not a null pointer.
LPCWSTR ListedWord(int entry, int* length) {
  *length = 0;
  ListedUnits.clear();
  if (entry >= 0 && static_cast<size_t>(entry) < Listed.size()) ListedUnits = Utf8ToUtf16(Listed[static_cast<size_t>(entry)]);
  *length = static_cast<int>(ListedUnits.size());
  return PaneUnits(ListedUnits);
}

void ExportKept(HWND window, BOOL newWords) {
  std::vector<keep::Note> notes;
  if (newWords) {
    const lexicon::Lexicon* words = Words(nullptr);
    if (words)
      for (const keep::NewWord& word : keep::NewWordsOf(*words, &ReaderKnownWords(), GlossedInput()))
        notes.push_back(keep::NoteOf(word, "clipboard"));
  } else {
    for (const keep::SavedWord& word : Saved().Words()) notes.push_back(keep::NoteOf(word));
  }
  // The name asked for, the format by its extension, else by the filter chosen.
  constexpr size_t NameUnits = 1024;
  // The dialog reads the suggested name from this buffer and writes the chosen path over it; the
  // zero fill ends the suggestion.
  std::u16string name(NameUnits, u'\0');
  std::u16string first = newWords ? u"new words.txt" : u"saved words.txt";
  std::copy(first.begin(), first.end(), name.begin());
  OPENFILENAMEW request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = window;
  // Pairs of label and pattern, each ended by a NUL; the literal's own closing NUL adds the empty
  // string that ends the list.
  static const char16_t Filter[] = u"Anki text import (*.txt)\0*.txt\0CSV (*.csv)\0*.csv\0";
  request.lpstrFilter = reinterpret_cast<LPCWSTR>(Filter);
  request.nFilterIndex = 1;
  request.lpstrFile = reinterpret_cast<LPWSTR>(name.data());
  request.nMaxFile = NameUnits;
  request.lpstrTitle = reinterpret_cast<LPCWSTR>(newWords ? u"Export New Words of This Text" : u"Export Saved Words");
  request.lpstrDefExt = reinterpret_cast<LPCWSTR>(u"txt");
  request.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!GetSaveFileNameW(&request)) return;
  // Going through c_str stops at the first NUL and so drops the unused rest of the 1024 units.
  std::string path = Utf16ToUtf8(std::u16string_view(name.c_str()));
  std::string lower = path;
  // Bytes of UTF-8 above 127 may be negative as char, which tolower does not accept, hence the
  // unsigned char. Only this copy is lowered; the file keeps the name's case.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(tolower(c)); });
  auto endsWith = [&lower](std::string_view end) {
    return lower.size() >= end.size() && lower.compare(lower.size() - end.size(), end.size(), end) == 0;
  };
  // The filter index counts from 1, so 2 is CSV. "a.CSV" gives CSV under either filter, "a.txt"
  // gives Anki text even under the CSV filter, and "a.dat" follows the filter.
  bool csv = endsWith(".csv") || (!endsWith(".txt") && request.nFilterIndex == 2);
  std::string problem;
  if (!ReplaceUserFile(path, csv ? keep::CsvText(notes) : keep::AnkiText(notes), &problem))
    SayUnwritten(window, problem, ".\nNothing was exported.");
}

void RememberSetting(const char* key, const char* value) {
  // Read again before each change, so that another copy's settings and the reader's own edits stay; a value
  // that is already there is not written again. One that cannot be written waits for the next change.
  static keep::SettingsFile settings;
  settings.Load();
  const std::string* now = settings.Find("view", key);
  // An equal value ends the call only when nothing is waiting; otherwise Save below gets another
  // try.
  if (now && *now == value && !settings.Pending()) return;
  settings.Set("view", key, value);
  std::string problem;
  settings.Save(&problem);
}

}  // namespace reader
