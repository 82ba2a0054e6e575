// SPDX-License-Identifier: MIT
// Glossing for the command line: a line's words as typed with their dictionary lines, as text or JSON.
#include "gloss.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <nlohmann/json.hpp>

#include "annotate/annotate.h"
#include "codepages/codepage.h"
#include "convert/convert.h"
#include "engine/engine.h"
#include "platform/headless/headless.h"
#include "text.h"

namespace cli {

namespace {

// How many of the characters that Big5 lacks are kept to be shown.
constexpr size_t MissingShown = 5;

}  // namespace

std::string PaneOutput(const std::string& bytes, bool raw) {
  if (raw) return bytes;
  std::string out = headless::ShownUtf8(bytes);
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out;
}

std::string IntakeBig5(const std::string& input, bool big5, std::vector<size_t>* origins, MissingCharacters* missing) {
  if (big5) {
    origins->resize(input.size());
    for (size_t i = 0; i < input.size(); i++) (*origins)[i] = i;
    return input;
  }
  std::string out = Utf8ToBig5(input, origins);
  if (missing) CountMissing(input, out, *origins, input.size(), missing);
  return out;
}

void CountMissing(const std::string& input, const std::string& big5, const std::vector<size_t>& origins, size_t upTo,
                  MissingCharacters* missing) {
  const std::string& out = big5;
  for (size_t k = 0; k < out.size() && origins[k] < upTo; k++) {
    size_t pos = origins[k];
    if (out[k] != '?' || input[pos] == '?') continue;
    size_t next = pos;
    if (NextUtf8(input, &next) == 0xFFFD && next == pos + 1) {
      missing->Malformed++;
      continue;
    }
    std::string shown;
    AppendUtf8(shown, NextUtf8(input, &pos));
    missing->Count++;
    if (missing->First.size() < MissingShown &&
        std::find(missing->First.begin(), missing->First.end(), shown) == missing->First.end())
      missing->First.push_back(shown);
  }
}

ScanText ConvertForScan(const std::string& big5) {
  // The buffers are kept from call to call: the conversion ends its text with a NUL and traces every byte it
  // writes, so nothing of an earlier text is read.
  static std::vector<unsigned char> converted;
  static std::vector<int> origins;
  size_t room = ConvertedRoom(big5.size());
  if (converted.size() < room) {
    converted.resize(room);
    origins.resize(room);
  }
  int length = ConvertBig5Text(reinterpret_cast<const unsigned char*>(big5.c_str()), converted.data(),
                               static_cast<int>(room), origins.data());
  return ScanText{converted.data(), origins.data(), length};
}

namespace {

// One line of input glossed with the annotation's own word steps, each converted byte traced back to the
// input character it came from, so that words show as typed.
struct LineGloss {
  const Options* Opts;
  const entries::EntriesFile* Entries = nullptr;
  std::string Input;
  std::vector<size_t> Big5ToInput;
  const unsigned char* Converted = nullptr;
  const int* ConvertedToBig5 = nullptr;
  int ConvertedLength = 0;
  // Where the line sits: its number in its file, the characters of the line before this piece, the file.
  int LineNumber = 0;
  size_t CharBase = 0;
  const std::string* FileName = nullptr;
  // The character number of each input byte that starts one (JSON offsets).
  std::vector<size_t> CharNumber;

  std::string Out;      // UTF-8, ready to print
  std::string Pending;  // separators and dictionary lines, EUC, not yet decoded
  size_t ShownTo = 0;   // input bytes before this are in Out already
  bool WordNext = false;
  // The word's line as the reader sees it, shown in place of the dictionary line that the scan writes next;
  // null when there is none.
  const std::string* Shown = nullptr;
  // Where formatted words are kept from line to line (null: none), and the latest form when none are kept.
  ShownWords* Cache = nullptr;
  std::string Uncached;
  std::string Key;  // the latest word's key in the store, its room kept from word to word

  size_t InputAt(int converted) const { return Big5ToInput[ConvertedToBig5[converted]]; }

  void Flush() {
    if (Pending.empty()) return;
    // Plain ASCII without CR and brackets (the separators) shows as it is.
    if (std::all_of(Pending.begin(), Pending.end(), [](char c) { return c > 0 && c != '\r' && c != '['; })) {
      Out += Pending;
      Pending.clear();
      return;
    }
    std::string shown = headless::ShownUtf8(Pending);
    Out += entries::StyleReadingsInText(shown, Opts->Style);
    Pending.clear();
  }

  // Copied text bytes show as the input character they came from, once however many bytes it became.
  void OnText(int at) {
    size_t from = InputAt(at);
    if (from < ShownTo) return;
    Flush();
    ShownTo = CharEnd(Input, from, Opts->Big5);
    std::string typed = TypedText(Input, from, ShownTo, Opts->Big5);
    typed.erase(std::remove(typed.begin(), typed.end(), '\r'), typed.end());  // as the pane shows CR LF
    Out += typed;
  }

  // What a word's line is shown as, from the store when it is kept there: for --all the text printed in place
  // of the line (its whole entries, or the line itself, in the reading style), for --json the members that
  // follow "match" and the object's closing brace.
  const std::string& ShownForm(int covered, const std::string& typed) {
    std::string_view line(reinterpret_cast<const char*>(MatchLine),
                          strnlen(reinterpret_cast<const char*>(MatchLine), MatchLineSize));
    int64_t lineStart = Entries ? MatchLineStart() : -1;
    if (Cache) {
      // With the entries file, the line's start names the line and its entries, which the typed form orders;
      // without it, the form is the line's own.
      Key.clear();
      Key += Opts->Json ? 'J' : 'A';
      Key += static_cast<char>('0' + static_cast<int>(Opts->Style));
      if (Entries) {
        Key.append(reinterpret_cast<const char*>(&lineStart), sizeof lineStart);
        Key += typed;
      } else {
        Key += line;
      }
      if (const std::string* kept = Cache->Find(Key)) return *kept;
    }
    // --all shows only the line's head with its entries, so only that is decoded; " [" never stands inside an
    // EUC character.
    std::string_view decoded = line;
    if (!Opts->Json && Entries) decoded = line.substr(0, std::min(line.find(" ["), line.size()) + 2);
    entries::WordEntries found = entries::GatherWord(Entries, EucToUtf8(decoded), lineStart, typed);
    std::string form;
    if (!Opts->Json) {
      form = found.Entries.empty() ? entries::StyleReadingsInText(headless::ShownUtf8(line), Opts->Style)
                                   : entries::FormatWord(found, typed, Opts->Style) + '\n';
    } else {
      entries::DictionaryEntry entry;
      if (covered > 0 && ParseDictionaryLine(found.Line, &entry)) form = JsonReadings(found, entry);
      form += '}';
    }
    if (!Cache) {
      Uncached = std::move(form);
      return Uncached;
    }
    return Cache->Keep(Key, std::move(form));
  }

  // ,"headword":...,"readings":[...] of a word's JSON object.
  std::string JsonReadings(const entries::WordEntries& found, const entries::DictionaryEntry& entry) const {
    nlohmann::ordered_json readings = nlohmann::ordered_json::array();
    auto styled = [&](const std::vector<std::string>& glosses) {
      nlohmann::ordered_json out = nlohmann::ordered_json::array();
      for (const std::string& gloss : glosses) out.push_back(entries::StyleReadingsInText(gloss, Opts->Style));
      return out;
    };
    // One element for each whole entry, with its own forms; without them, one for each reading of the line.
    // With no readings asked for, "pinyin" is left out; the dictionary's own lines hold no Jyutping.
    bool pinyin = Opts->Style != entries::ReadingStyle::None;
    for (const entries::Entry& whole : found.Entries) {
      nlohmann::ordered_json element = {{"traditional", whole.Traditional}, {"simplified", whole.Simplified}};
      if (pinyin) element["pinyin"] = entries::StyleReading(whole.Pinyin, Opts->Style);
      element["glosses"] = styled(whole.Senses);
      readings.push_back(std::move(element));
    }
    if (found.Entries.empty()) {
      for (const entries::Reading& reading : entry.Readings) {
        nlohmann::ordered_json element = nlohmann::ordered_json::object();
        if (pinyin) element["pinyin"] = entries::StyleReading(reading.Pinyin, Opts->Style);
        element["glosses"] = styled(reading.Glosses);
        readings.push_back(std::move(element));
      }
    }
    constexpr auto replace = nlohmann::ordered_json::error_handler_t::replace;
    return ",\"headword\":" + nlohmann::ordered_json(entry.Headword).dump(-1, ' ', false, replace) +
           ",\"readings\":" + readings.dump(-1, ' ', false, replace) + (Opts->Jyutping ? ",\"jyutping\":null" : "");
  }

  void OnStep(int start, int covered) {
    int end = std::min(start + (covered > 0 ? covered : 2), ConvertedLength);
    size_t from = InputAt(start);
    size_t to = CharEnd(Input, InputAt(end - 1), Opts->Big5);
    std::string typed = TypedText(Input, from, to, Opts->Big5);
    ShownTo = std::max(ShownTo, to);
    if (!Opts->Json) {
      Flush();
      Out += typed;
      WordNext = true;
      // A word without a line (covered 0) has the no-match text, which goes through as it is.
      Shown = covered > 0 ? &ShownForm(covered, typed) : nullptr;
      return;
    }
    nlohmann::ordered_json word;
    word["text"] = typed;
    word["start"] = CharBase + CharNumber[from];
    word["end"] = CharBase + CharNumber[to];
    word["line"] = LineNumber;
    if (FileName) word["file"] = *FileName;
    if (covered == 0) {
      word["match"] = nullptr;
    } else {
      word["match"] = EucToUtf8(std::string(reinterpret_cast<const char*>(Converted) + start, covered));
    }
    Out += word.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    Out.pop_back();  // the closing brace, which the shown form brings
    Out += covered > 0 ? ShownForm(covered, typed) : std::string("}");
    Out += '\n';
  }

  // The word's own bytes are the first piece after its step: the typed text stands in for them.
  void OnBytes(const unsigned char* bytes, int count) {
    const unsigned char* text = Converted;
    if (bytes >= text && bytes < text + ConvertedLength) {
      if (!Opts->Json) OnText(static_cast<int>(bytes - text));
    } else if (WordNext) {
      WordNext = false;
    } else if (Shown && bytes == MatchLine) {
      Flush();
      Out += *Shown;
      Shown = nullptr;
    } else if (!Opts->Json) {
      Pending.append(reinterpret_cast<const char*>(bytes), strnlen(reinterpret_cast<const char*>(bytes), count));
    }
  }
};

// --raw: the annotation's bytes as they are. A word cut by the end of the line brings the key's NUL along: the
// text ends there, as in the pane.
void CollectRaw(const unsigned char* bytes, int count, void* context) {
  auto* line = static_cast<std::string*>(context);
  line->append(reinterpret_cast<const char*>(bytes), strnlen(reinterpret_cast<const char*>(bytes), count));
}

}  // namespace

namespace {

// The word steps over converted text from `from` on, as the annotation's scan takes them. With `mayStop`, the
// scan stops at the first step at which a word's key would reach past the text's end, so that the word is
// looked up again with what follows; with `mustStep` too, never before it has made a step (the piece must go
// forward). Gives where it stopped.
int ScanPiece(const unsigned char* converted, int length, int from, bool mayStop, bool mustStep, AnnotateSink sink,
              void* context, AnnotateStepSink step = nullptr) {
  int last = mayStop ? length - WordKeyBytes : INT_MAX;
  int p = from;
  while (converted[p] != 0) {
    if (p > last && (p > from || !mustStep)) break;
    p = AnnotateStep(converted, p, sink, context, step);
  }
  return p;
}

// Where a run's scan stopped, as the next piece takes it up: the input bytes before the character it stopped in,
// and how far into that character's converted bytes the scan stood (a scan that steps two bytes at a time can
// stand inside a character, and goes on there).
struct Stop {
  size_t Taken = 0;
  int Skip = 0;
};

// One run of text without NUL bytes, the last of a piece when `mayStop`, the piece's first when `first`, its scan
// started `skip` bytes into its first character's converted bytes.
std::string GlossRun(const std::string& line, bool mayStop, bool first, int skip, const Options& options,
                     const LinePlace& place, MissingCharacters* missing, const entries::EntriesFile* entriesFile,
                     ShownWords* shown, Stop* stop) {
  LineGloss gloss;
  gloss.Opts = &options;
  gloss.Entries = entriesFile;
  gloss.Cache = shown;
  gloss.Input = line;
  gloss.LineNumber = place.Line;
  gloss.CharBase = place.CharBase;
  gloss.FileName = place.File;
  // What could not be glossed is counted once the scan has stopped, over what it took: the rest goes again
  // with the next piece.
  std::string big5 = IntakeBig5(line, options.Big5, &gloss.Big5ToInput, nullptr);
  auto countMissing = [&] {
    if (!options.Big5 && missing) CountMissing(line, big5, gloss.Big5ToInput, stop->Taken, missing);
  };
  ScanText scan = ConvertForScan(big5);
  gloss.Converted = scan.Text;
  gloss.ConvertedToBig5 = scan.Origins;
  gloss.ConvertedLength = scan.Length;
  skip = std::min(skip, gloss.ConvertedLength);
  // A character that an earlier piece's scan stood inside has been shown already.
  if (skip > 0) gloss.ShownTo = CharEnd(line, 0, options.Big5);
  auto stoppedAt = [&](int stopped) {
    if (stopped >= gloss.ConvertedLength) {
      *stop = Stop{line.size(), 0};
      return;
    }
    int start = stopped;
    while (start > 0 && scan.Origins[start - 1] == scan.Origins[stopped]) start--;
    *stop = Stop{gloss.InputAt(stopped), stopped - start};
  };
  if (options.Raw) {
    std::string annotated;
    stoppedAt(ScanPiece(scan.Text, gloss.ConvertedLength, skip, mayStop, first, CollectRaw, &annotated));
    countMissing();
    return annotated;
  }
  if (options.Json) {
    gloss.CharNumber.assign(line.size() + 1, 0);
    size_t count = 0;
    for (size_t at = 0; at < line.size(); at = CharEnd(line, at, options.Big5)) gloss.CharNumber[at] = count++;
    gloss.CharNumber[line.size()] = count;
  }
  stoppedAt(ScanPiece(
      scan.Text, gloss.ConvertedLength, skip, mayStop, first,
      [](const unsigned char* bytes, int count, void* context) { static_cast<LineGloss*>(context)->OnBytes(bytes, count); },
      &gloss, [](int start, int covered, void* context) { static_cast<LineGloss*>(context)->OnStep(start, covered); }));
  gloss.Flush();
  countMissing();
  return gloss.Out;
}

}  // namespace

std::string GlossPiece(const std::string& piece, bool whole, const Options& options, const LinePlace& place,
                       MissingCharacters* missing, const entries::EntriesFile* entriesFile, ShownWords* shown,
                       int* skip, size_t* taken, const lexicon::Lexicon* words, lexicon::UseContexts* contexts,
                       std::string* before) {
  if (words && !options.Raw) {
    *skip = 0;
    std::string lineStart;
    lexicon::UseContexts own(*words);
    return GlossWords(piece, whole, options, place, missing, *words, shown, taken, contexts ? contexts : &own,
                      before ? before : &lineStart);
  }
  std::string out;
  LinePlace at = place;
  size_t start = 0;
  for (;;) {
    size_t nul = piece.find('\0', start);
    std::string run = piece.substr(start, nul == std::string::npos ? std::string::npos : nul - start);
    Stop stop;
    out += GlossRun(run, nul == std::string::npos && !whole, start == 0, start == 0 ? *skip : 0, options, at,
                    missing, entriesFile, shown, &stop);
    if (nul == std::string::npos) {
      *taken = start + stop.Taken;
      *skip = stop.Skip;
      break;
    }
    // The NUL: a character without an entry, shown as it is.
    if (!options.Json) out += '\0';
    at.CharBase += CharCount(run, run.size(), options.Big5) + 1;
    start = nul + 1;
  }
  return out;
}

std::string GlossLine(const std::string& line, const Options& options, const LinePlace& place,
                      MissingCharacters* missing, const entries::EntriesFile* entriesFile, ShownWords* shown,
                      const lexicon::Lexicon* words) {
  size_t taken = 0;
  int skip = 0;
  std::string out = GlossPiece(line, true, options, place, missing, entriesFile, shown, &skip, &taken, words);
  if (!options.Json && !out.empty() && out.back() != '\n') out += '\n';
  return out;
}

TextGlosser::TextGlosser(const Options& options, const std::string* fileName, MissingCharacters* missing,
                         const entries::EntriesFile* entriesFile, ShownWords* shown,
                         std::function<void(const std::string&)> print, const lexicon::Lexicon* words)
    : options_(options),
      missing_(missing),
      entries_(entriesFile),
      words_(words),
      contexts_(words ? std::make_unique<lexicon::UseContexts>(*words) : nullptr),
      shown_(shown),
      print_(std::move(print)),
      cutter_(options.Big5, [this](const std::string& piece, bool whole) { return Take(piece, whole); }) {
  place_.File = fileName;
}

size_t TextGlosser::Take(const std::string& piece, bool whole) {
  size_t taken = 0;
  std::string out = GlossPiece(piece, whole, options_, place_, missing_, entries_, shown_, &skip_, &taken, words_,
                               contexts_.get(), &before_);
  if (!out.empty()) lineEnd_ = out.back() == '\n' ? LineEnd::Ended : LineEnd::Open;
  // The line's output ends its line, however many pieces it came in.
  if (whole && !options_.Json && lineEnd_ == LineEnd::Open) out += '\n';
  if (whole) lineEnd_ = LineEnd::Nothing;
  print_(out);
  if (whole) {
    place_.Line++;
    place_.CharBase = 0;
    skip_ = 0;
    before_.clear();
  } else {
    place_.CharBase += CharCount(piece, taken, options_.Big5);
  }
  return taken;
}

}  // namespace cli
