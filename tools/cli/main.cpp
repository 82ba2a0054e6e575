// SPDX-License-Identifier: MIT
// glossets-cli: the program's own commands on the headless backend with each text as the clipboard, or every
// line of the texts glossed word by word.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <unordered_set>
#include <string>
#include <utility>
#include <vector>

#include "annotate/annotate.h"
#include "console.h"
#include "convert/convert.h"
#include "codepages/codepage.h"
#include "engine/engine.h"
#include "frontend.h"
#include "keep/keep.h"
#include "platform/headless/headless.h"
#include "platform/userfiles.h"
#include "reader/reader.h"
#include "romaji/romaji.h"
#include "shell/shell.h"
#include "tools/common/datafolder.h"
#include "tools/common/output.h"

using namespace cli;

namespace {

// A pane's text as the window shows it, or its bytes as they are.
void PrintPane(const std::string& bytes, bool raw) {
  std::string out = PaneOutput(bytes, raw);
  fwrite(out.data(), 1, out.size(), stdout);
}

// The word list's pane, its lines as they are shown: UTF-8, each line ended by one LF.
void PrintWordList(const std::string& pane) {
  std::string out;
  out.reserve(pane.size() + 1);
  for (size_t i = 0; i < pane.size(); i++)
    if (pane[i] != '\r' || i + 1 == pane.size() || pane[i + 1] != '\n') out += pane[i];
  if (!out.empty() && out.back() != '\n') out += '\n';
  fwrite(out.data(), 1, out.size(), stdout);
}

// Characters of the input that Big5 lacks, over the whole run.
MissingCharacters Missing;

void ReportMissing() {
  if (Missing.Malformed > 0)
    fprintf(stderr, "glossets-cli: the text is not valid UTF-8 (%zu byte%s could not be read); if it is Big5, use --big5\n",
            Missing.Malformed, Missing.Malformed == 1 ? "" : "s");
  if (Missing.Count == 0) return;
  std::string shown;
  for (const std::string& ch : Missing.First) shown += " " + ch;
  fprintf(stderr, "glossets-cli: %zu character%s could not be glossed, having no Big5 form:%s\n", Missing.Count,
          Missing.Count == 1 ? "" : "s", shown.c_str());
}

// The first place where `wanted` stands in the results as whole characters, as the pane shows them.
size_t FindWholeCharacters(const std::string& results, const std::string& wanted) {
  if (wanted.empty()) return std::string::npos;
  std::vector<size_t> places = headless::ShownPlaces(results);
  for (size_t at = results.find(wanted); at != std::string::npos; at = results.find(wanted, at + 1))
    if (std::binary_search(places.begin(), places.end(), at)) return at;
  return std::string::npos;
}

// The whole entries of the dictionary's lines, for --all and --json; closed when the file cannot be used.
entries::EntriesFile WholeEntries;
// The reader's dictionary, for --all and --json; closed when it cannot be used.
lexicon::Lexicon Words;
// The reader's own words, read once for the run.
lexicon::OwnWordsFile OwnWordsOfReader;
// The words printed so far, each formatted once for the whole run.
ShownWords Shown;

// The dictionary files that a run reads as it goes, as they were when opened: one cut short or rewritten under
// the run is told by name, since what is read of it after the change would pass for words without entries.
class HeldData {
 public:
  // After the files are opened.
  void Record() {
    held_.clear();
    for (const auto& [name, file] : {std::pair{DictSlot[0].TextName, DictSlot[0].TextFile},
                                     std::pair{DictSlot[0].IndexName, DictSlot[0].IndexFile}})
      if (file != HFILE_ERROR) held_.push_back({name, file, entries::IdentityOfOpenFile(file)});
    if (Words.IsOpen()) held_.push_back({lexicon::LexiconFileName, Words.File(), entries::IdentityOfOpenFile(Words.File())});
  }
  // Says which files changed since Record, each once; false when any did.
  bool Check() {
    bool same = true;
    for (Held& file : held_) {
      if (file.Told || entries::IdentityOfOpenFile(file.File) == file.Opened) continue;
      file.Told = true;
      Changed(file.Name);
      same = false;
    }
    if (WholeEntries.IsOpen() && WholeEntries.NoteIfChanged() && !entriesTold_) {
      entriesTold_ = true;
      Changed(entries::EntriesFileName);
    }
    return same && !entriesTold_;
  }

 private:
  static void Changed(const std::string& name) {
    fprintf(stderr, "glossets-cli: %s changed while it was read; what was glossed after the change may be wrong\n",
            name.c_str());
  }
  struct Held {
    std::string Name;
    HFILE File;
    entries::FileIdentity Opened;
    bool Told = false;
  };
  std::vector<Held> held_;
  bool entriesTold_ = false;
};
HeldData Held;

// Input is read this many bytes at a time.
constexpr size_t InputBlock = 65536;

// Whether standard input was closed when the program started; descriptor 0 is then held by /dev/null, so that
// no file the program opens takes its place.
bool InputClosed = false;

// The next block of a text straight from its descriptor, as much as one read gives (a terminal gives a line);
// 0 at its end, and on an error, with errno set and *failed.
size_t ReadBlock(FILE* file, char* block, size_t size, bool* failed) {
  for (;;) {
    ssize_t got = read(fileno(file), block, size);
    if (got >= 0) return static_cast<size_t>(got);
    if (errno == EINTR) continue;
    *failed = true;
    return 0;
  }
}

// The name of a text in messages.
std::string TextName(const std::string* fileName) { return fileName ? *fileName : "standard input"; }

// A text as the program takes it, a block at a time: UTF-16, known by its byte-order mark or by its zeros,
// turned into UTF-8 (standard error says so once), a byte-order mark dropped. With --big5 the bytes are taken
// as they are, and a text marked as UTF-16 is refused: read as Big5 it would be glossed as noise.
class TextSource {
 public:
  TextSource(FILE* file, const std::string* fileName, bool big5)
      : file_(file), name_(TextName(fileName)), big5_(big5), block_(InputBlock) {}

  // The next piece of the text into *out, never empty; false at its end, on a read error (*failed, errno set)
  // or when the text is refused (*refused).
  bool Next(std::string* out, bool* failed, bool* refused) {
    out->clear();
    while (out->empty() && !ended_) {
      size_t got = ReadBlock(file_, block_.data(), block_.size(), failed);
      ended_ = got == 0;
      if (encoding_.What != TextEncoding::Undecided) {
        Take(block_.data(), got, out);
      } else {
        opening_.append(block_.data(), got);
        if (!Decide(refused)) return false;
        if (encoding_.What == TextEncoding::Undecided) continue;
        size_t mark = encoding_.Marked ? 2 : ByteOrderMarkBytes(opening_.substr(0, 3), big5_);
        Take(opening_.data() + mark, opening_.size() - mark, out);
        std::string().swap(opening_);
      }
      if (ended_ && decoder_) decoder_->Finish(out);
    }
    return !out->empty();
  }

 private:
  // Settles the encoding once the opening shows it; false when the text is refused.
  bool Decide(bool* refused) {
    TextEncoding found = DetectEncoding(opening_, ended_ || big5_);
    if (big5_) {
      if (opening_.size() < 2 && !ended_) return true;
      if (found.What == TextEncoding::Utf16 && found.Marked) {
        fprintf(stderr, "glossets-cli: %s is UTF-16 text (%s), not Big5: leave out --big5\n", name_.c_str(),
                found.BigEndian ? "big-endian" : "little-endian");
        *refused = true;
        return false;
      }
      encoding_.What = TextEncoding::Bytes;
      return true;
    }
    // A UTF-8 byte-order mark cut short waits for its last bytes.
    if (found.What == TextEncoding::Bytes && !ended_ && opening_.size() < 3 &&
        std::string_view("\xEF\xBB\xBF").starts_with(opening_))
      return true;
    encoding_ = found;
    if (found.What != TextEncoding::Utf16) return true;
    decoder_.emplace(found.BigEndian);
    const char* order = found.BigEndian ? "big-endian" : "little-endian";
    if (found.Marked)
      fprintf(stderr, "glossets-cli: %s is UTF-16 text (%s, with a byte-order mark): read as such\n", name_.c_str(),
              order);
    else
      fprintf(stderr, "glossets-cli: %s looks like UTF-16 text without a byte-order mark (%s: every other byte is "
              "zero): read as such\n", name_.c_str(), order);
    return true;
  }

  void Take(const char* bytes, size_t count, std::string* out) {
    if (decoder_)
      decoder_->Put(bytes, count, out);
    else
      out->append(bytes, count);
  }

  FILE* file_;
  std::string name_;
  bool big5_;
  std::vector<char> block_;
  std::string opening_;  // the first bytes, held until they show how the text is written
  TextEncoding encoding_;
  std::optional<Utf16Decoder> decoder_;
  bool ended_ = false;
};

// Glosses one text line by line as it arrives, a block at a time; a line longer than LineChunk bytes is
// glossed in pieces, so memory stays bounded whatever the input. False when the text could not be read whole.
bool GlossStream(FILE* in, const std::string* fileName, const Options& options) {
  if (in == stdin && InputClosed) {
    fprintf(stderr, "glossets-cli: cannot read standard input: it is closed\n");
    return false;
  }
  TextGlosser glosser(options, fileName, &Missing, WholeEntries.IsOpen() ? &WholeEntries : nullptr, &Shown,
                      [](const std::string& out) { fwrite(out.data(), 1, out.size(), stdout); },
                      Words.IsOpen() ? &Words : nullptr);
  TextSource source(in, fileName, options.Big5);
  std::string block;
  bool failed = false, refused = false;
  // Once the output cannot be written, the rest of the input would be glossed for nothing.
  while (!ferror(stdout) && source.Next(&block, &failed, &refused)) glosser.Put(block.data(), block.size());
  if (refused) return false;
  glosser.Finish();
  if (failed) {
    fprintf(stderr, "glossets-cli: cannot read %s: %s\n", TextName(fileName).c_str(), strerror(errno));
    return false;
  }
  return true;
}

// The folder the program was started in: the texts named on the command line are found from there, though
// the program works in the data folder.
std::string StartFolder;
// No folder held the data files, and the first line said so.
bool DataNotFound = false;

// Opens a text to read: "-" is standard input. Null, with a message, when it cannot be read.
FILE* OpenText(const std::string& name) {
  if (name == "-") return stdin;
  std::string path = IsAbsolutePath(name) || StartFolder.empty() ? name : StartFolder + "/" + name;
  FILE* file = OpenRead(path);
  if (!file) fprintf(stderr, "glossets-cli: cannot read %s: %s\n", name.c_str(), strerror(errno));
  return file;
}

// The reader's own words file that the options name: the user's data folder's, a path from the folder the
// program started in, or "none".
std::string OwnWordsPathOf(const Options& options) {
  std::string path = options.OwnWords;
  if (path.empty()) {
    std::string folder = UserDataFolder();
    if (!folder.empty()) path = folder + "/" + lexicon::OwnWordsFileName;
  } else if (path != "none" && !IsAbsolutePath(path) && !StartFolder.empty()) {
    path = StartFolder + "/" + path;
  }
  return path;
}

// A word named in a message: its first characters, so that a long text does not fill the terminal.
constexpr size_t ShownWordCharacters = 40;
std::string TextStart(const std::string& text) {
  size_t end = 0;
  for (size_t shown = 0; shown < ShownWordCharacters && end < text.size(); shown++) end = CharEnd(text, end, false);
  return end < text.size() ? text.substr(0, end) + "..." : text;
}

// The known words' file that the options name: the user's data folder's, a path from the folder the program
// started in, or "none".
std::string KnownPathOf(const Options& options) {
  std::string path = options.Known;
  if (path.empty()) return keep::UserFilePath(keep::KnownFileName);
  if (path != "none" && !IsAbsolutePath(path) && !StartFolder.empty()) path = StartFolder + "/" + path;
  return path;
}

// The known words of the run, for --json and the kept words' commands.
keep::KnownWords KnownOfRun;

// Reads the known words that the options name; false when the file is there and cannot be read.
bool LoadKnown(const Options& options) {
  std::string path = KnownPathOf(options);
  if (path.empty() || path == "none") return true;
  std::vector<std::string> problems;
  bool read = KnownOfRun.Load(path, &problems);
  for (const std::string& problem : problems) fprintf(stderr, "glossets-cli: %s\n", problem.c_str());
  if (!read) fprintf(stderr, "glossets-cli: cannot read %s\n", path.c_str());
  else if (!options.Known.empty() && !StampOfUserFile(path).Exists && options.MarkKnown.empty())
    fprintf(stderr, "glossets-cli: cannot read %s; no words are known\n", options.Known.c_str());
  return read;
}

// The text of one FILE (or standard input, "-") whole, as the program takes it, for --export and --save; at most
// WordListInputLimit bytes of it, as many as the word list glosses.
constexpr size_t KeptTextLimit = 4 * ReaderCharacterLimit;
bool ReadWholeText(const std::string& name, const Options& options, std::string* text) {
  text->clear();
  if (name == "-" && InputClosed) {
    fprintf(stderr, "glossets-cli: cannot read standard input: it is closed\n");
    return false;
  }
  FILE* file = OpenText(name);
  if (!file) return false;
  TextSource source(file, name == "-" ? nullptr : &name, options.Big5);
  std::string block;
  bool failed = false, refused = false, cut = false;
  while (source.Next(&block, &failed, &refused)) {
    if (text->size() + block.size() > KeptTextLimit) {
      text->append(block, 0, KeptTextLimit - text->size());
      cut = true;
      break;
    }
    text->append(block);
  }
  if (failed) fprintf(stderr, "glossets-cli: cannot read %s: %s\n", TextName(name == "-" ? nullptr : &name).c_str(),
                      strerror(errno));
  if (file != stdin) fclose(file);
  if (options.Big5) *text = Big5ToUtf8(*text);
  if (cut) {
    text->resize(CutPoint(*text, false));
    fprintf(stderr, "glossets-cli: %s: only the first %zu bytes are read\n", name.c_str(), KeptTextLimit);
  }
  return !failed && !refused;
}

// Where a word first stands in a text, with its neighbours as the order by use reads them: a word of the text's
// split first, else the word's first place in it. False when it is not there.
struct WordPlace {
  size_t Start = 0;
  std::string Before, After;
};
bool FindWord(const std::string& text, const std::string& word, WordPlace* place) {
  size_t taken = 0;
  std::vector<lexicon::Piece> pieces = lexicon::Split(Words, text, true, &taken);
  auto textOf = [&](size_t i) {
    return i < pieces.size() && pieces[i].What != lexicon::Piece::Text ? text.substr(pieces[i].Start, pieces[i].Length)
                                                                       : std::string();
  };
  for (size_t i = 0; i < pieces.size(); i++) {
    if (pieces[i].What != lexicon::Piece::Word || text.compare(pieces[i].Start, pieces[i].Length, word) != 0) continue;
    *place = WordPlace{pieces[i].Start, i > 0 ? textOf(i - 1) : "", textOf(i + 1)};
    return true;
  }
  size_t at = text.find(word);
  if (at == std::string::npos) return false;
  *place = WordPlace{at, "", ""};
  return true;
}

// --export, --mark-known, --unmark-known and --save: the new words of the texts as flashcards, or the user's
// files changed as the window changes them. A file that cannot be written is said, and the status is 1.
int KeptRun(const Options& options) {
  struct Closer {
    ~Closer() { Words.Close(); }
  } closer;
  std::string problem;
  if (!Words.Open("", &problem)) {
    fprintf(stderr, "glossets-cli: %s; the kept words need the reader's dictionary\n", problem.c_str());
    return 1;
  }
  if (!LoadKnown(options)) return 1;
  bool withKnown = KnownPathOf(options) != "none" && !KnownPathOf(options).empty();
  int status = 0;
  std::vector<std::string> problems;
  if (!options.MarkKnown.empty() || !options.UnmarkKnown.empty()) {
    if (!withKnown) {
      fprintf(stderr, "glossets-cli: the system names no data folder for %s; give one with --known FILE\n",
              keep::KnownFileName);
      return 1;
    }
    for (const std::string& word : options.MarkKnown)
      if (!KnownOfRun.Mark(word))
        fprintf(stderr, KnownOfRun.Contains(word) ? "glossets-cli: %s is known already\n"
                                                  : "glossets-cli: %s cannot be kept as a known word\n",
                TextStart(word).c_str());
    for (const std::string& word : options.UnmarkKnown)
      if (!KnownOfRun.Unmark(word, &Words)) fprintf(stderr, "glossets-cli: %s was not known\n", TextStart(word).c_str());
    if (KnownOfRun.Pending() && !KnownOfRun.Save(&problems, &problem)) {
      fprintf(stderr, "glossets-cli: %s; the known words are as they were\n", problem.c_str());
      status = 1;
    }
  }
  if (options.Save.empty() && options.Export.empty()) return status;

  std::vector<std::string> names = options.Files.empty() ? std::vector<std::string>{"-"} : options.Files;
  std::vector<std::pair<std::string, std::string>> texts;  // source and text
  for (const std::string& name : names) {
    std::string text;
    if (!ReadWholeText(name, options, &text)) {
      status = 1;
      continue;
    }
    texts.emplace_back(name == "-" ? "clipboard" : name, std::move(text));
  }
  if (!options.Save.empty()) {
    keep::SavedWords saved;
    std::string path = keep::UserFilePath(keep::SavedFileName);
    if (!saved.Load(path, &problems)) {
      fprintf(stderr, "glossets-cli: cannot read %s\n", path.c_str());
      return 1;
    }
    std::string today = keep::Today();
    for (const std::string& word : options.Save) {
      WordPlace place;
      const std::pair<std::string, std::string>* in = nullptr;
      for (const auto& text : texts)
        if (!in && FindWord(text.second, word, &place)) in = &text;
      if (!in)
        fprintf(stderr, "glossets-cli: %s is not in the text; it is saved without a sentence\n", TextStart(word).c_str());
      std::vector<entries::Entry> found;
      lexicon::KeyNumber key = Words.Find(word);
      if (key != lexicon::NoKey) Words.EntriesOf(key, &found);
      lexicon::OrderForUse(Words, &found, word, place.Before, place.After);
      keep::Sentence sentence = in ? keep::SentenceAround(in->second, place.Start, word.size()) : keep::Sentence();
      saved.Save(keep::SavedWordOf(found, word, sentence.Text, in ? in->first : "", today));
    }
    for (const std::string& line : problems) fprintf(stderr, "glossets-cli: %s\n", line.c_str());
    problems.clear();
    if (!saved.Write(&problems, &problem)) {
      fprintf(stderr, "glossets-cli: %s; nothing was saved\n", problem.c_str());
      status = 1;
    }
  }
  if (!options.Export.empty()) {
    std::vector<keep::Note> notes;
    std::unordered_set<std::string> seen;
    for (const auto& [source, text] : texts)
      for (const keep::NewWord& word : keep::NewWordsOf(Words, withKnown ? &KnownOfRun : nullptr, text))
        if (seen.insert(word.Typed).second) notes.push_back(keep::NoteOf(word, source, &Words));
    std::string out = options.Export == "csv" ? keep::CsvText(notes) : keep::AnkiText(notes);
    fwrite(out.data(), 1, out.size(), stdout);
  }
  for (const std::string& line : problems) fprintf(stderr, "glossets-cli: %s\n", line.c_str());
  return status;
}

// --all and --json: every text in turn.
int GlossAll(const Options& options) {
  // Closed however the run ends, for want of memory too, while the layer that mapped them is still there.
  struct Closer {
    ~Closer() {
      WholeEntries.Close();
      Words.Close();
    }
  } closer;
  // Output to a file or a pipe goes in large blocks: --all writes many times the text it reads.
  static char OutputBuffer[1 << 20];
  if (!isatty(STDOUT_FILENO)) setvbuf(stdout, OutputBuffer, _IOFBF, sizeof OutputBuffer);
  LoadConversionTables(MainWindow);
  OpenDictionaries(MainWindow);
  std::string problem, wordsProblem;
  // The reader's dictionary; without it, the dictionary's lines with the entries file's whole entries.
  if (!options.Raw && !Words.Open("", &wordsProblem) && !WholeEntries.Open("", &problem))
    fprintf(stderr, "glossets-cli: %s, and %s; the dictionary lines are shown instead of whole entries\n",
            wordsProblem.c_str(), problem.c_str());
  else if (!options.Raw && !Words.IsOpen())
    fprintf(stderr, "glossets-cli: %s; the dictionary lines are shown with the entries of %s\n", wordsProblem.c_str(),
            entries::EntriesFileName);
  Held.Record();
  if (Words.IsOpen() && options.OwnWords != "none") {
    std::string path = OwnWordsPathOf(options);
    std::vector<std::string> problems;
    OwnWordsOfReader.Refresh(path, &problems);
    if (!options.OwnWords.empty() && !StampOfUserFile(path).Exists)
      fprintf(stderr, "glossets-cli: cannot read %s; no words of your own are used\n", options.OwnWords.c_str());
    for (const std::string& problem : problems)
      fprintf(stderr, "glossets-cli: %s, %s; the line is left out\n", path.c_str(), problem.c_str());
    Words.UseOwnWords(&OwnWordsOfReader.Words());
  }
  if (options.Json && Words.IsOpen() && LoadKnown(options)) UseKnownWords(&KnownOfRun);
  int status = 0;
  if (options.Files.empty() && !GlossStream(stdin, nullptr, options)) status = 1;
  for (const std::string& name : options.Files) {
    FILE* file = OpenText(name);
    if (!file) {
      status = 1;
      continue;
    }
    if (!GlossStream(file, &name, options)) status = 1;
    if (file != stdin) fclose(file);
  }
  if (!Held.Check()) status = 1;
  return status;
}

// The text of one clipboard run: as read, and as the program takes it; and how many characters the whole text
// holds, up to its last one that is not white space.
struct ClipboardRun {
  std::string Name;
  std::string Input;
  std::string Big5;
  std::vector<size_t> Big5ToInput;
  size_t Characters = 0;
  bool MoreThan = false;  // the text goes on past CountedInputLimit bytes: more than Characters
};

// The clipboard text is cut at 19,999 bytes by the program; more than this much of it is never kept.
constexpr size_t ClipboardInputLimit = 1 << 20;
// The word list glosses at most ReaderCharacterLimit characters: room for that many of the longest.
constexpr size_t WordListInputLimit = 4 * ReaderCharacterLimit;
// Past what is kept, the text is read on only to count its characters, and no further than this: endless
// input still ends.
constexpr size_t CountedInputLimit = size_t{100} << 20;

bool ReadClipboardRun(const std::string& name, const Options& options, ClipboardRun* run) {
  run->Name = name == "-" ? "standard input" : name;
  if (name == "-" && InputClosed) {
    fprintf(stderr, "glossets-cli: cannot read standard input: it is closed\n");
    return false;
  }
  FILE* file = OpenText(name);
  if (!file) return false;
  run->Input.clear();
  run->MoreThan = false;
  CharTally tally(options.Big5);
  TextSource source(file, name == "-" ? nullptr : &name, options.Big5);
  std::string block;
  size_t total = 0, limit = WordList(options) ? WordListInputLimit : ClipboardInputLimit;
  bool failed = false, refused = false, cutShort = false;
  while (source.Next(&block, &failed, &refused)) {
    size_t kept = std::min(block.size(), limit - run->Input.size());
    run->Input.append(block.data(), kept);
    cutShort = cutShort || kept < block.size();
    tally.Put(block.data(), block.size());
    total += block.size();
    if (total >= CountedInputLimit) {
      run->MoreThan = true;
      break;
    }
  }
  if (failed) fprintf(stderr, "glossets-cli: cannot read %s: %s\n", run->Name.c_str(), strerror(errno));
  if (file != stdin) fclose(file);
  if (failed || refused) return false;
  tally.Finish();
  run->Characters = tally.ThroughText();
  // What is kept ends between characters, so that none is taken in part.
  if (cutShort) run->Input.resize(CutPoint(run->Input, options.Big5));
  if (WordList(options)) {
    // The word list glosses as many characters as the window's "Get All Glossets" does.
    size_t end = 0;
    for (size_t counted = 0; end < run->Input.size() && counted < ReaderCharacterLimit; counted++)
      end = CharEnd(run->Input, end, options.Big5);
    run->Input.resize(end);
  }
  run->Big5 = IntakeBig5(run->Input, options.Big5, &run->Big5ToInput, &Missing);
  return true;
}

// After "Get Glossets", or the word list's "Get All Glossets": when the text goes on past what was glossed,
// says how much that was.
void ReportGlossed(const ClipboardRun& run, bool named, const Options& options) {
  size_t glossedTo = run.Input.size();
  if (!WordList(options)) {
    int glossed = GlossedClipboardBytes();
    if (glossed < 0) return;
    size_t big5End = static_cast<size_t>(glossed);
    if (big5End < run.Big5ToInput.size()) glossedTo = run.Big5ToInput[big5End];
  }
  size_t glossedCharacters = CharCount(run.Input, glossedTo, options.Big5);
  if (glossedCharacters >= run.Characters && !run.MoreThan) return;
  fprintf(stderr, "glossets-cli: %s%sglossed the first %zu of %s%zu characters, as the window does; --all glosses "
          "the whole text\n", named ? run.Name.c_str() : "", named ? ": " : "", glossedCharacters,
          run.MoreThan ? "more than " : "", run.Characters);
}

// Whether every data file may be read in a folder named in UTF-8; none is opened, so that a FIFO does not
// block the search.
bool HoldsDataFiles(const std::string& folder) {
  for (const char* name : desktop_start::DataFileNames)
    if (!MayRead(folder + "/" + name)) return false;
  return true;
}

// Without --data, the program works where the window would find the data files: the folder it starts in, the
// one that GLOSSETS_DATA names, then its own installation's data folder and its build tree's (on Windows the
// folder that holds it). When none holds them it stays where it started, and the boxes that follow name the
// files as they always do, after a line that names the folders tried.
void EnterDataFolder() {
  std::string own = ProgramFolder();
  std::vector<std::string> owned;
#ifdef GLOSSETS_INSTALLED_DATA
  for (const char* relative : {GLOSSETS_INSTALLED_DATA, GLOSSETS_BUILD_DATA})
    if (!own.empty()) owned.push_back((std::filesystem::path(own) / relative).lexically_normal().string());
#else
  owned.push_back(own);
#endif
  std::vector<std::string> candidates = desktop_start::DataFolderCandidates(
      StartFolder.empty() ? "." : StartFolder, std::getenv("GLOSSETS_DATA"), owned.empty() ? "" : owned.front());
  for (const std::string& folder : owned)
    if (!folder.empty() && std::find(candidates.begin(), candidates.end(), folder) == candidates.end())
      candidates.push_back(folder);
  std::string found = desktop_start::FindDataFolder(candidates, HoldsDataFiles);
  if (!found.empty() && (found == candidates.front() || EnterFolder(found))) return;
  DataNotFound = true;
  std::string note = desktop_start::TriedFoldersNote(candidates);
  note[0] = static_cast<char>(tolower(static_cast<unsigned char>(note[0])));  // within the sentence
  fprintf(stderr, "glossets-cli: %s; name their folder with --data DIR\n", note.c_str());
}

// Checks that come before any run; gives the exit status when the program is not to run, else -1.
int CheckStart(const Options& options) {
  // With standard input closed, the first data file opened would become descriptor 0 and be read as the text.
  bool held = true;
  InputClosed = InputClosedAtStart(&held);
  if (InputClosed && !held) {
    fprintf(stderr, "glossets-cli: standard input is closed\n");
    return 1;
  }
  StartFolder = WorkingFolder();
  if (!options.DataDir.empty() && !EnterFolder(options.DataDir))
    return UsageError("cannot enter the data folder " + options.DataDir);
  if (options.DataDir.empty()) EnterDataFolder();
  // --mark-known and --unmark-known alone read no text.
  bool readsText = !ChangesKept(options) || !options.Save.empty();
  bool readsInput = readsText && (options.Files.empty() ||
                                  std::find(options.Files.begin(), options.Files.end(), "-") != options.Files.end());
  struct stat inputStatus;
  if (readsInput && fstat(STDIN_FILENO, &inputStatus) == 0 && S_ISDIR(inputStatus.st_mode))
    return UsageError("standard input is a folder");
  // With standard output closed, the files the program opens could take its place.
  if (OutputClosed()) {
    fprintf(stderr, "glossets-cli: standard output is closed\n");
    return 1;
  }
  if (readsInput && options.Files.empty() && isatty(STDIN_FILENO))
    fprintf(stderr, "glossets-cli: reading Chinese text from the terminal; end it with %s (--help for more)\n",
            EndOfInputKeys());
  if (readsInput) ReadyInput(options.Big5);
  return -1;
}

// One command to run in an idle turn; the pane it names is printed once the command has run.
struct Step {
  int Command;  // 0: read the next text into the clipboard
  HWND* Printed;
  const Action* Selection;
};

// For each text: read it into the clipboard, "Get Glossets", what the options ask; at the end "Exit". The
// word list: the reading style, then "Get All Glossets" in the reader view.
std::vector<Step> PlanSteps(const Options& options, size_t texts) {
  std::vector<Step> steps;
  for (size_t i = 0; i < texts; i++) {
    steps.push_back({0, nullptr, nullptr});
    if (WordList(options)) {
      // No readings is the reader view's own choice (UseReadings), over the shell's tone marks.
      if (options.Style == entries::ReadingStyle::Numbers || options.Style == entries::ReadingStyle::Zhuyin)
        steps.push_back({options.Style == entries::ReadingStyle::Zhuyin ? CmdZhuyin : CmdToneNumbers, nullptr, nullptr});
      steps.push_back({CmdGetAllGlossets, &ResultsPane, nullptr});
      continue;
    }
    steps.push_back({CmdGetGlossets, options.Actions.empty() ? &ResultsPane : nullptr, nullptr});
    for (const Action& action : options.Actions) {
      if (action.What == Action::Romaji)
        steps.push_back({CmdRomanize, &RomajiPane, nullptr});
      else
        steps.push_back({CmdSingleDefinition, &SinglePane, &action});
    }
  }
  steps.push_back({CmdExit, nullptr, nullptr});
  return steps;
}

// Where a "--single" text stands in the results, as the results show it; npos when it is not there.
size_t FindInResults(const std::string& text, std::string* wanted) {
  std::string results = headless::PaneBytes(ResultsPane);
  *wanted = Utf8ToEuc(text);
  size_t at = FindWholeCharacters(results, *wanted);
  if (at != std::string::npos) return at;
  // Traditional text as the results show it: converted through the tables, like the clipboard.
  std::string big5 = Utf8ToBig5(text);
  *wanted = reinterpret_cast<const char*>(ConvertForScan(big5).Text);
  return FindWholeCharacters(results, *wanted);
}

// The run of the planned steps over the texts, one step per idle turn of the program's message loop.
class Session {
 public:
  Session(const Options& options, std::vector<std::string> names)
      : options_(options), names_(std::move(names)), named_(names_.size() > 1), steps_(PlanSteps(options, names_.size())) {}

  int Status() const { return status_; }

  void OnIdle() {
    // The dictionary files that a gloss opened are read by the commands after it.
    int done = step_ > 0 ? steps_[step_ - 1].Command : 0;
    if (done == CmdGetGlossets || done == CmdGetAllGlossets) {
      Held.Record();
      ReportGlossed(run_, named_, options_);
    } else if (step_ > 0 && !Held.Check()) {
      status_ = 1;
    }
    if (step_ > 0 && steps_[step_ - 1].Printed) {
      if (printed_++ > 0) fputc('\n', stdout);
      HWND pane = *steps_[step_ - 1].Printed;
      if (WordList(options_))
        PrintWordList(headless::PaneUtf8(pane));
      else
        PrintPane(headless::PaneBytes(pane), options_.Raw);
    }
    if (step_ >= steps_.size()) return;
    ReadTexts();
    const Step& next = steps_[step_++];
    if (next.Selection && !Select(*next.Selection)) {
      status_ = 2;
      step_ = steps_.size();
      PostMessageA(MainWindow, WM_COMMAND, CmdExit, 0);
      return;
    }
    PostMessageA(MainWindow, WM_COMMAND, next.Command, 0);
  }

 private:
  // Takes the reading steps at the current step: the next text goes to the clipboard; a text that cannot be
  // read has nothing to gloss, and its steps are passed over.
  void ReadTexts() {
    while (steps_[step_].Command == 0) {
      step_++;
      if (!ReadClipboardRun(names_[nextName_++], options_, &run_)) {
        status_ = 1;
        while (steps_[step_].Command != 0 && steps_[step_].Command != CmdExit) step_++;
        continue;
      }
      if (named_) {
        if (printed_++ > 0) fputc('\n', stdout);
        printf("==> %s <==\n", run_.Name.c_str());
        printed_ = 0;
      }
      if (WordList(options_))
        headless::SetClipboardText(options_.Big5 ? Big5ToUtf8(run_.Input) : run_.Input);
      else
        headless::SetClipboard(run_.Big5);
    }
  }

  // Selects in the ResultsPane what a "Single Definition" action names; false when its text is not there.
  bool Select(const Action& action) {
    int start = action.Start, end = action.End;
    if (action.What == Action::Single) {
      std::string wanted;
      size_t at = FindInResults(action.Text, &wanted);
      if (at == std::string::npos) {
        fprintf(stderr, "glossets-cli: \"%s\" is not in the results\n", TextStart(action.Text).c_str());
        return false;
      }
      start = static_cast<int>(at);
      end = static_cast<int>(at + wanted.size());
    }
    SendMessageA(ResultsPane, EM_SETSEL, start, end);
    return true;
  }

  const Options& options_;
  std::vector<std::string> names_;
  bool named_;
  std::vector<Step> steps_;
  size_t step_ = 0;
  int printed_ = 0;
  size_t nextName_ = 0;
  ClipboardRun run_;
  int status_ = 0;
};

}  // namespace

namespace {

int Run(int argc, char** argv) {
  StartConsole(&argc, &argv);
  Options options;
  int parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), &options);
  if (parsed >= 0) return FinishOutput("glossets-cli", parsed);
  int refused = CheckStart(options);
  if (refused >= 0) return refused;
  if (!options.Export.empty() || ChangesKept(options)) {
    int status = KeptRun(options);
    return FinishOutput("glossets-cli", 0) != 0 ? 1 : status;
  }
  std::vector<std::string> names = options.Files.empty() ? std::vector<std::string>{"-"} : options.Files;

  // Every box the program shows tells of a file it could not read or memory it could not obtain.
  bool failed = false, dataMissing = false, memoryMissing = false;
  headless::OnMessageBox([&](const headless::MessageBoxEntry& box) {
    fprintf(stderr, "[%s] %s\n", box.Caption.c_str(), box.Text.c_str());
    failed = true;
    if (box.Text.rfind("Cannot open", 0) == 0 || box.Text == "Stat() error") dataMissing = true;
    // The blank caption is the program's for a block it could not obtain (and for a size it could not read).
    else if (box.Caption == " ") memoryMissing = true;
  });
  int allStatus = 0;
  bool allRun = false;
  Session session(options, names);
  if (options.All) {
    headless::OnIdle([&] {
      if (allRun) return;
      allRun = true;
      allStatus = GlossAll(options);
      PostMessageA(MainWindow, WM_COMMAND, CmdExit, 0);
    });
  } else {
    headless::OnIdle([&] { session.OnIdle(); });
  }
  HINSTANCE instance = RegisterModule(&ShellResources);
  if (WordList(options)) {
    UseOwnWordsFile(OwnWordsPathOf(options));
    SayWhenNothingIsCopied(false);
    UseReadings(options.Style != entries::ReadingStyle::None, options.Jyutping);
    std::string known = KnownPathOf(options);
    UseKnownWordsFile(known.empty() ? "none" : known);
    InstallReaderView(&EntriesReaderView);
  }
  int code = WinMain(instance, nullptr, const_cast<char*>(""), SW_SHOWNORMAL);
  // Closed while the layer that mapped the entries file is still there.
  CloseReaderView();
  int status = options.All ? allStatus : session.Status();
  ReportMissing();
  if (FinishOutput("glossets-cli", 0) != 0) return 1;
  if (dataMissing && !DataNotFound) {
    std::string folder = WorkingFolder();
    fprintf(stderr, "glossets-cli: the data files could not be read in %s; name their folder with --data DIR\n",
            !folder.empty() ? folder.c_str() : options.DataDir.c_str());
  }
  // A run cut short for want of memory ends by saying so, as one that the front's own allocations end does.
  if (memoryMissing) fputs("glossets-cli: out of memory\n", stderr);
  if (code != 0) return code;
  return failed ? 1 : status;
}

}  // namespace

int main(int argc, char** argv) {
  // Memory the front cannot obtain ends the run as a failure that says so, not as a crash.
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    // The reader view's entries file goes while the layer that mapped it is still there.
    CloseReaderView();
    fputs("glossets-cli: out of memory\n", stderr);
    return 1;
  }
}
