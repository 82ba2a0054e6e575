// SPDX-License-Identifier: MIT
// Reader view, the results: the clipboard's whole text as copied, scanned by the annotation in pieces, each word
// shown as it was copied with its entries, other text on lines of its own.
#include <climits>
#include <optional>
#include <cstring>
#include <unordered_map>

#include "../annotate/annotate.h"
#include "../codepages/codepage.h"
#include "../convert/convert.h"
#include "../engine/engine.h"
#include "../keep/keep.h"
#include "inside.h"
#include "../platform/userfiles.h"

namespace reader {

namespace {

// The text is converted and scanned a piece of this many Big5 bytes at a time, so that the conversion's
// buffer stays small whatever the text's length.
constexpr size_t PieceBytes = 4096;
// What the results say when the clipboard (and, for "Get All Glossets", the primary selection) holds no text.
constexpr char NoTextNote[] = "The clipboard holds no text.";
bool SayNoText = true;

std::vector<Item> Items;
GlossEntries Distinct;
std::u16string Shown;
// The latest gloss's copied text, whole, for the romaji pane; made from CopiedInput when first asked for.
std::string CopiedInput;
std::u16string CopiedUnits;
bool CopiedMade = false;
entries::EntriesFile EntriesOfData;
bool EntriesTried = false;
std::string EntriesProblem;
lexicon::Lexicon WordsOfData;
bool WordsTried = false;
std::string WordsProblem;
// The reader's own words, read again at a gloss when the file changed; which file (see UseOwnWordsFile).
lexicon::OwnWordsFile OwnWordsOfReader;
std::string OwnWordsPath;
// The readings that the front asked for beside the shell's style (see UseReadings).
bool MandarinShown = true, JyutpingShown = false;
// The known words, read again at a gloss when the file changed; which file (see UseKnownWordsFile).
keep::KnownWords KnownOfReader;
std::string KnownPath, KnownLoaded;
UserFileStamp KnownStamp;

// What the known words' file holds that cannot be read, waiting to be said in the next gloss's items.
std::vector<std::string> KnownProblems;

// The known words' file as it is now, read again when it changed.
void RefreshKnown() {
  std::string path = KnownPath.empty() ? keep::UserFilePath(keep::KnownFileName) : KnownPath == "none" ? "" : KnownPath;
  UserFileStamp stamp = StampOfUserFile(path);
  if (path == KnownLoaded && stamp == KnownStamp) return;
  // Another file starts afresh; the same one read again keeps the changes not yet written on top.
  if (path != KnownLoaded) KnownOfReader = keep::KnownWords();
  KnownLoaded = path;
  KnownStamp = stamp;
  if (!path.empty()) KnownOfReader.Load(path, &KnownProblems);
}

bool Blank(char c) { return c == ' ' || c == '\t'; }

// The scan of the copied text: UTF-8, its Big5 form with the UTF-8 position of each Big5 byte's character.
struct Scan {
  std::string Input;
  std::string Big5;
  std::vector<size_t> Big5ToInput;
  // The piece being scanned: where it starts in Big5, its conversion and each converted byte's Big5 offset.
  size_t PieceStart = 0;
  std::vector<unsigned char> Converted;  // kept from piece to piece, NUL-terminated at Length
  std::vector<int> Origins;
  int Length = 0;
  size_t ShownTo = 0;  // the copied text before this is in Items

  size_t InputAt(int converted) const { return Big5ToInput[PieceStart + static_cast<size_t>(Origins[converted])]; }

  size_t CharEnd(size_t at) const {
    NextUtf8(Input, &at);
    return at;
  }

  // The copied text from ShownTo to `to` that is no word: each of its lines that holds more than blanks on a
  // line of its own, a blank line where a line of the text ended.
  void AddText(size_t to) {
    if (to <= ShownTo) return;
    std::string_view text(Input.data() + ShownTo, to - ShownTo);
    ShownTo = to;
    size_t at = 0;
    while (at <= text.size()) {
      size_t end = text.find_first_of("\r\n", at);
      bool broken = end != std::string_view::npos;
      if (!broken) end = text.size();
      std::string_view line = text.substr(at, end - at);
      while (!line.empty() && Blank(line.front())) line.remove_prefix(1);
      while (!line.empty() && Blank(line.back())) line.remove_suffix(1);
      if (!line.empty()) Items.push_back(Item{Item::Text, std::string(line), "", -1, 0});
      if (!broken) break;
      if (!Items.empty() && Items.back().What != Item::Break) Items.push_back(Item{Item::Break, "", "", -1, 0});
      at = end + 1;
      if (text[end] == '\r' && at < text.size() && text[at] == '\n') at++;
    }
  }

  void OnStep(int start, int covered) {
    int last = std::min(start + (covered > 0 ? covered : 1), Length) - 1;
    size_t from = InputAt(start), to = CharEnd(InputAt(last));
    AddText(from);
    Item word{Item::Word, Input.substr(from, to - from), "", -1, from};
    if (covered > 0) {
      word.Line = LineOfMatch();
      word.LineStart = MatchLineStart();
    }
    Items.push_back(std::move(word));
    ShownTo = std::max(ShownTo, to);
  }
};

void IgnoreBytes(const unsigned char*, int, void*) {}

void OnStep(int start, int covered, void* context) { static_cast<Scan*>(context)->OnStep(start, covered); }

// Converts and scans one piece [start, end) of the Big5 text; a step starts only below limit, or, when the
// piece ends before the text does, only where its 20-byte key lies wholly in the piece, so that the word at the
// cut is found as in the uncut text. Gives where the next piece starts.
size_t ScanPiece(Scan* scan, size_t start, size_t end, bool whole) {
  scan->PieceStart = start;
  scan->Length = ConvertForScan(std::string_view(scan->Big5).substr(start, end - start), &scan->Converted,
                                &scan->Origins);
  int length = scan->Length;
  bool cut = end < scan->Big5.size();
  int limit = !whole ? ScanLimit : cut && length > WordKeyBytes ? length - WordKeyBytes : INT_MAX;
  size_t mark = Items.size(), shownTo = scan->ShownTo;
  const unsigned char* text = scan->Converted.data();
  int stopped = AnnotateScan(text, limit, IgnoreBytes, scan, OnStep);
  if (!whole) {
    // The text that the start's steps copied through, after its last word, is shown too.
    scan->AddText(stopped < length ? scan->InputAt(stopped) : scan->Big5ToInput[end]);
    return end;
  }
  if (!cut) return end;
  if (stopped >= length) return end;
  size_t next = start + static_cast<size_t>(scan->Origins[stopped]);
  if (next > start) {
    // The character where the scan stopped is scanned again from its start with the next piece: what was found
    // within it goes.
    size_t from = scan->Big5ToInput[next];
    while (Items.size() > mark && Items.back().What == Item::Word && Items.back().InputStart >= from) Items.pop_back();
    scan->ShownTo = std::min(scan->ShownTo, from);
    return next;
  }
  // One character fills the piece's converted text: the piece is taken whole.
  Items.resize(mark);
  scan->ShownTo = shownTo;
  AnnotateScan(text, INT_MAX, IgnoreBytes, scan, OnStep);
  return end;
}

// Counts the characters of UTF-8 text, up to `limit`; gives the byte where the limit is reached.
size_t CountCharacters(std::string_view text, size_t limit, size_t* count) {
  size_t at = 0;
  *count = 0;
  while (at < text.size() && *count < limit) {
    NextUtf8(text, &at);
    ++*count;
  }
  return at;
}

// The clipboard's whole text as copied; without Unicode text, the Big5 text that the capture took (the primary
// selection's, when the clipboard had none).
std::string CopiedText(HWND window) {
  std::string text;
  bool found = false;
  if (OpenClipboard(window)) {
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      if (const WCHAR* units = static_cast<const WCHAR*>(GlobalLock(data))) {
        text = Utf16ToUtf8(Units(units));
        found = true;
      }
      GlobalUnlock(data);
    }
    CloseClipboard();
  }
  if (!found && ClipboardText) text = Big5ToUtf8(reinterpret_cast<const char*>(ClipboardText));
  return text;
}

// The copied text's words over the reader's dictionary. "Get Glossets" glosses the words that begin in as much
// of the text as its Big5 form's first ScanLimit bytes hold, as the dictionary's scan does.
void CollectWords(const lexicon::Lexicon& words, Scan* scan, size_t keptBytes, bool whole) {
  std::string_view glossed(scan->Input.data(), keptBytes);
  size_t taken = 0;
  std::vector<lexicon::Piece> pieces = lexicon::Split(words, glossed, true, &taken);
  size_t big5Bytes = 0, counted = 0;
  // Counts the Big5 bytes of the text up to `to` (a character is two, ASCII one); gives where the limit came.
  auto count = [&](size_t to) {
    while (counted < to && big5Bytes < static_cast<size_t>(ScanLimit)) {
      size_t from = counted;
      NextUtf8(glossed, &counted);
      big5Bytes += counted - from == 1 ? 1 : 2;
    }
    return counted;
  };
  for (const lexicon::Piece& piece : pieces) {
    if (!whole && (count(piece.Start) < piece.Start || big5Bytes >= static_cast<size_t>(ScanLimit))) break;
    if (piece.What == lexicon::Piece::Text) {
      // Text after the start's last word shows as far as the start reaches, as the program's own text does.
      scan->AddText(whole ? piece.Start + piece.Length : count(piece.Start + piece.Length));
      continue;
    }
    scan->AddText(piece.Start);
    Item word{Item::Word, scan->Input.substr(piece.Start, piece.Length), "", -1, piece.Start};
    if (piece.What == lexicon::Piece::Word) word.Key = piece.Key;
    Items.push_back(std::move(word));
    scan->ShownTo = piece.Start + piece.Length;
  }
}

void Collect(HWND window, bool whole) {
  // The earlier gloss's words go, room and all: a short text after a long one holds only what it needs.
  std::vector<Item>().swap(Items);
  Scan scan;
  scan.Input = CopiedText(window);
  CopiedInput = scan.Input;
  std::u16string().swap(CopiedUnits);
  CopiedMade = false;
  if (scan.Input.empty()) {
    if (SayNoText) Items.push_back(Item{Item::Note, NoTextNote, "", -1, 0});
    return;
  }
  // "Get All Glossets" keeps the text's first characters up to the limit; "Get Glossets" needs no count.
  size_t kept = 0, keptBytes = whole ? CountCharacters(scan.Input, ReaderCharacterLimit, &kept) : scan.Input.size();
  std::string_view glossed(scan.Input.data(), keptBytes);
  if (const lexicon::Lexicon* words = Words(nullptr)) {
    // What the reader's own words file holds that cannot be read is said once, when it is read.
    std::string folder = UserDataFolder(), path = OwnWordsPath;
    if (path.empty() && !folder.empty()) path = folder + "/" + lexicon::OwnWordsFileName;
    if (path == "none") path.clear();
    std::vector<std::string> problems;
    if (OwnWordsOfReader.Refresh(path, &problems)) WordsOfData.UseOwnWords(&OwnWordsOfReader.Words());
    for (const std::string& problem : problems)
      Items.push_back(Item{Item::Note, "(" + std::string(lexicon::OwnWordsFileName) + ", " + problem +
                                           ": the line is left out)", "", -1, 0});
    RefreshKnown();
    for (const std::string& problem : KnownProblems) Items.push_back(Item{Item::Note, "(" + problem + ")", "", -1, 0});
    KnownProblems.clear();
    CollectWords(*words, &scan, keptBytes, whole);
  } else {
    scan.Big5 = Utf8ToBig5(glossed, &scan.Big5ToInput);
    scan.Big5ToInput.push_back(keptBytes);  // the end, for a piece that ends there
    size_t at = 0;
    while (at < scan.Big5.size()) {
      size_t end = std::min(scan.Big5.size(), at + PieceBytes);
      while (end < scan.Big5.size() && end > at + 1 && scan.Big5ToInput[end] == scan.Big5ToInput[end - 1]) end--;
      at = ScanPiece(&scan, at, end, whole);
      if (!whole) break;
    }
  }
  if (whole) {
    scan.AddText(keptBytes);
    if (keptBytes < scan.Input.size()) {
      size_t total = 0;
      CountCharacters(scan.Input, SIZE_MAX, &total);
      Items.push_back(Item{Item::Note, "(glossed " + std::to_string(kept) + " of " + std::to_string(total) +
                                           " characters of the copied text)", "", -1, 0});
    }
    return;
  }
  // "Get Glossets" glosses the words that start in the text's first bytes: the note says how far that went.
  if (scan.ShownTo < glossed.size() && glossed.find_first_not_of(" \t\r\n", scan.ShownTo) != std::string_view::npos) {
    size_t shown = 0;
    CountCharacters(std::string_view(scan.Input.data(), scan.ShownTo), SIZE_MAX, &shown);
    size_t last = glossed.find_last_not_of(" \t\r\n") + 1, upTo = 0;
    CountCharacters(std::string_view(scan.Input.data(), last), SIZE_MAX, &upTo);
    Items.push_back(Item{Item::Note, "(glossed the first " + std::to_string(shown) + " of " + std::to_string(upTo) +
                                         " characters; Get All Glossets glosses the whole text)", "", -1, 0});
  }
}

// Each word's entries in order for where it stands, found once for all the places where they are the same.
void Distinguish() {
  Distinct = GlossEntries{};
  const lexicon::Lexicon* words = Words(&Distinct.Problem);
  const entries::EntriesFile* file = words ? nullptr : Entries(nullptr);
  Distinct.Of.assign(Items.size(), -1);
  // Typed text, line start and what the order by use reads of the word's neighbours.
  std::unordered_map<std::string, int> seen;
  std::optional<lexicon::UseContexts> contexts;
  if (words) contexts.emplace(*words);
  // The text beside a word, as the order by use reads it: a word or text on the line, nothing past its end.
  auto beside = [](size_t i) {
    if (i >= Items.size() || (Items[i].What != Item::Word && Items[i].What != Item::Text)) return std::string_view();
    return std::string_view(Items[i].Typed);
  };
  for (size_t i = 0; i < Items.size(); i++) {
    const Item& item = Items[i];
    if (item.What != Item::Word) continue;
    std::string_view before = i > 0 ? beside(i - 1) : std::string_view(), after = beside(i + 1);
    std::string key = item.Typed + '\0' + std::to_string(item.LineStart);
    if (item.Key != lexicon::NoKey && contexts) key += '\0' + contexts->Of(item.Key, item.Typed, before, after);
    auto found = seen.find(key);
    if (found != seen.end()) {
      Distinct.Of[i] = found->second;
      continue;
    }
    entries::WordEntries word;
    std::string jyutping;
    if (item.Key != lexicon::NoKey && words) {
      words->EntriesOf(item.Key, &word.Entries);
      lexicon::OrderForUse(*words, &word.Entries, item.Typed, before, after);
      lexicon::Cantonese cantonese;
      if (words->Jyutping(item.Key, &cantonese)) jyutping = lexicon::JyutpingText(cantonese, false);
    } else if (!item.Line.empty()) {
      word = entries::GatherWord(file, item.Line, item.LineStart, item.Typed);
    }
    Distinct.Of[i] = static_cast<int>(Distinct.Words.size());
    seen.emplace(std::move(key), Distinct.Of[i]);
    Distinct.Words.push_back(std::move(word));
    Distinct.Jyutping.push_back(std::move(jyutping));
  }
  Distinct.Known.assign(Distinct.Words.size(), false);
}

// The items in the style, straight into the pane's text; a word's line is formed once for all its repetitions.
LPCWSTR Format(int style) {
  entries::ReadingStyle reading = MandarinShown ? StyleOf(style) : entries::ReadingStyle::None;
  const lexicon::Lexicon* words = Words(nullptr);
  size_t before = Shown.size();
  std::u16string().swap(Shown);  // the pane holds its own copy
  Shown.reserve(before);
  auto add = [](std::string_view line) {
    if (!Shown.empty()) Shown += u"\r\n";
    AppendUtf16(Shown, line);
  };
  if (!Distinct.Problem.empty()) add("(" + Distinct.Problem + ": the dictionary's own lines are shown)");
  // Where the line first formed for each distinct word stands in Shown.
  std::vector<std::pair<size_t, size_t>> formed(Distinct.Words.size(), {std::u16string::npos, 0});
  for (size_t i = 0; i < Items.size(); i++) {
    const Item& item = Items[i];
    if (item.What != Item::Word) {
      add(item.Typed);
      continue;
    }
    size_t distinct = static_cast<size_t>(Distinct.Of[i]);
    std::pair<size_t, size_t>& line = formed[distinct];
    if (line.first != std::u16string::npos) {
      Shown += u"\r\n";
      Shown.append(Shown, line.first, line.second);
      continue;
    }
    add("");
    size_t start = Shown.size();
    const entries::WordEntries& word = Distinct.Words[distinct];
    std::string jyutping = JyutpingShown ? Distinct.Jyutping[distinct] : std::string();
    // A known word takes one short line: its first reading and first sense. Its place in the page knows it too.
    bool known = item.Key != lexicon::NoKey && words && KnownOfReader.Count() > 0 && !word.Entries.empty() &&
                 KnownOfReader.IsKnown(item.Typed, words);
    Distinct.Known[distinct] = known;
    if (known) {
      entries::WordEntries brief{word.Line, {word.Entries.front()}};
      if (brief.Entries[0].Senses.size() > 1) brief.Entries[0].Senses.resize(1);
      AppendUtf16(Shown, entries::ReaderLine(brief, item.Typed, reading, jyutping));
    } else {
      AppendUtf16(Shown, entries::ReaderLine(word, item.Typed, reading, jyutping));
    }
    line = std::make_pair(start, Shown.size() - start);
  }
  Shown.shrink_to_fit();
  return PaneUnits(Shown);
}

LPCWSTR Gloss(HWND window, BOOL whole, int style) {
  Collect(window, whole);
  Distinguish();
  return Format(style);
}

LPCWSTR Copied(int* length) {
  if (!CopiedMade) CopiedUnits = Utf8ToUtf16(CopiedInput);
  CopiedMade = true;
  *length = static_cast<int>(std::min<size_t>(CopiedUnits.size(), INT_MAX));
  return PaneUnits(CopiedUnits);
}

void Clear() {
  std::vector<Item>().swap(Items);
  Distinct = GlossEntries{};
  std::u16string().swap(Shown);
  std::string().swap(CopiedInput);
  std::u16string().swap(CopiedUnits);
  CopiedMade = false;
  ForgetEntries();
}

}  // namespace

const std::vector<Item>& GlossItems() { return Items; }
std::string_view GlossedInput() { return CopiedInput; }
const GlossEntries& EntriesOfGloss() { return Distinct; }

const entries::EntriesFile* Entries(std::string* problem) {
  if (!EntriesTried) {
    EntriesTried = true;
    EntriesProblem.clear();
    EntriesOfData.Open("", &EntriesProblem);
  }
  if (problem) *problem = EntriesOfData.IsOpen() ? "" : EntriesProblem;
  return EntriesOfData.IsOpen() ? &EntriesOfData : nullptr;
}

void ForgetEntries() {
  EntriesOfData.Close();
  EntriesTried = false;
  WordsOfData.Close();
  WordsTried = false;
}

const lexicon::Lexicon* Words(std::string* problem) {
  if (!WordsTried) {
    WordsTried = true;
    WordsProblem.clear();
    WordsOfData.Open("", &WordsProblem);
    WordsOfData.UseOwnWords(&OwnWordsOfReader.Words());
  }
  if (problem) *problem = WordsOfData.IsOpen() ? "" : WordsProblem;
  return WordsOfData.IsOpen() ? &WordsOfData : nullptr;
}

entries::ReadingStyle StyleOf(int style) {
  return style == StyleToneNumbers ? entries::ReadingStyle::Numbers
         : style == StyleZhuyin    ? entries::ReadingStyle::Zhuyin
                                   : entries::ReadingStyle::Marks;
}

int ConvertForScan(std::string_view big5, std::vector<unsigned char>* converted, std::vector<int>* origins) {
  std::string text(big5);  // NUL-terminated for the conversion
  size_t room = ConvertedRoom(text.size());
  // The buffers only grow: the conversion writes its NUL and traces every byte it writes.
  if (converted->size() < room) converted->resize(room);
  if (origins->size() < room) origins->resize(room);
  return ConvertBig5Text(reinterpret_cast<const unsigned char*>(text.c_str()), converted->data(),
                         static_cast<int>(room), origins->data());
}

std::string LineOfMatch() {
  std::string_view line(reinterpret_cast<const char*>(MatchLine), strnlen(reinterpret_cast<const char*>(MatchLine),
                                                                             MatchLineSize));
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return EucToUtf8(line);
}

std::u16string PaneText(const std::vector<std::string>& lines) {
  std::u16string text;
  for (size_t i = 0; i < lines.size(); i++) {
    if (i > 0) text += u"\r\n";
    AppendUtf16(text, lines[i]);
  }
  return text;
}

}  // namespace reader

namespace {
const KeptWordsCalls KeptOfReader = {reader::KnownOf,    reader::SetKnown,   reader::SaveWord,  reader::ListKept,
                                     reader::RemoveListed, reader::ListedWord, reader::ExportKept,
                                     reader::RememberSetting};
}  // namespace

const ReaderViewCalls EntriesReaderView = {reader::Gloss,  reader::Format,       reader::Define,   reader::Clear,
                                           reader::Copied, reader::PageDocument, reader::WordCard, &KeptOfReader};

void CloseReaderView() { reader::ForgetEntries(); }

void UseOwnWordsFile(const std::string& path) { reader::OwnWordsPath = path; }

void SayWhenNothingIsCopied(bool say) { reader::SayNoText = say; }
void UseReadings(bool mandarin, bool jyutping) {
  reader::MandarinShown = mandarin;
  reader::JyutpingShown = jyutping;
}

void UseKnownWordsFile(const std::string& path) { reader::KnownPath = path; }

keep::KnownWords& ReaderKnownWords() {
  reader::RefreshKnown();
  return reader::KnownOfReader;
}
