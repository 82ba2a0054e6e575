// Glossing for the command line: a line's words as typed with their dictionary lines, as text or JSON.
#include "gloss.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "annotate/annotate.h"
#include "codepages/codepage.h"
#include "convert/convert.h"
#include "engine/engine.h"
#include "platform/panetext.h"
#include "text.h"

namespace cli {

namespace {

// How many of the characters that Big5 lacks are kept to be shown.
constexpr size_t MissingShown = 5;

// The words that --all has shown, each formatted once: by its line's start, the reading style and the text as
// typed (颱風 and 臺風 show the same line's entries in other orders); "" for a line without entries. Emptied
// when it holds ShownWordsKept of them, so that memory stays bounded.
constexpr size_t ShownWordsKept = 1 << 14;
std::unordered_map<std::string, std::string> ShownWords;
const entries::EntriesFile* ShownWordsFile = nullptr;

const std::string& ShownWord(const entries::EntriesFile* file, std::string_view line, const std::string& typed,
                             entries::ReadingStyle style) {
  if (file != ShownWordsFile || ShownWords.size() >= ShownWordsKept) {
    ShownWords.clear();
    ShownWordsFile = file;
  }
  int64_t start = MatchLineStart();
  std::string key(reinterpret_cast<const char*>(&start), sizeof start);
  key += static_cast<char>(style);
  key += typed;
  auto [at, fresh] = ShownWords.try_emplace(std::move(key));
  if (fresh) {
    // With entries only the line's head is shown. " [" never stands inside an EUC character.
    line = line.substr(0, std::min(line.find(" ["), line.size()) + 2);
    entries::WordEntries found = entries::GatherWord(file, EucToUtf8(line), start, typed);
    if (!found.Entries.empty()) at->second = entries::FormatWord(found, typed, style) + '\n';
  }
  return at->second;
}

}  // namespace

std::string PaneOutput(const std::string& bytes, bool raw) {
  if (raw) return bytes;
  std::string out = ShownUtf8(bytes);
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
  for (size_t k = 0; k < out.size(); k++) {
    size_t pos = (*origins)[k];
    if (out[k] != '?' || input[pos] == '?') continue;
    std::string shown;
    AppendUtf8(shown, NextUtf8(input, &pos));
    missing->Count++;
    if (missing->First.size() < MissingShown &&
        std::find(missing->First.begin(), missing->First.end(), shown) == missing->First.end())
      missing->First.push_back(shown);
  }
  return out;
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
  // The word's line as the reader sees it, shown in place of the dictionary line that the scan writes next.
  const std::string* Shown = nullptr;
  bool ShownNext = false;

  size_t InputAt(int converted) const { return Big5ToInput[ConvertedToBig5[converted]]; }

  void Flush() {
    if (Pending.empty()) return;
    std::string shown = ShownUtf8(Pending);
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

  void OnStep(int start, int covered) {
    int end = std::min(start + (covered > 0 ? covered : 2), ConvertedLength);
    size_t from = InputAt(start);
    size_t to = CharEnd(Input, InputAt(end - 1), Opts->Big5);
    std::string typed = TypedText(Input, from, to, Opts->Big5);
    ShownTo = std::max(ShownTo, to);
    std::string_view line(reinterpret_cast<const char*>(MatchLine), strnlen(reinterpret_cast<const char*>(MatchLine),
                                                                              MatchLineSize));
    if (!Opts->Json) {
      Flush();
      Out += typed;
      WordNext = true;
      Shown = covered > 0 && Entries ? &ShownWord(Entries, line, typed, Opts->Style) : nullptr;
      ShownNext = Shown && !Shown->empty();
      return;
    }
    entries::WordEntries found;
    if (covered > 0) found = entries::GatherWord(Entries, EucToUtf8(line), Entries ? MatchLineStart() : -1, typed);
    nlohmann::ordered_json word;
    word["text"] = typed;
    word["start"] = CharBase + CharNumber[from];
    word["end"] = CharBase + CharNumber[to];
    word["line"] = LineNumber;
    if (FileName) word["file"] = *FileName;
    entries::DictionaryEntry entry;
    if (covered == 0) {
      word["match"] = nullptr;
    } else {
      word["match"] = EucToUtf8(std::string(reinterpret_cast<const char*>(Converted) + start, covered));
    }
    if (covered > 0 && ParseDictionaryLine(found.Line, &entry)) {
      word["headword"] = entry.Headword;
      nlohmann::ordered_json readings = nlohmann::ordered_json::array();
      auto styled = [&](const std::vector<std::string>& glosses) {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const std::string& gloss : glosses) out.push_back(entries::StyleReadingsInText(gloss, Opts->Style));
        return out;
      };
      // One element for each whole entry, with its own forms; without them, one for each reading of the line.
      for (const entries::Entry& whole : found.Entries) {
        readings.push_back({{"traditional", whole.Traditional},
                            {"simplified", whole.Simplified},
                            {"pinyin", entries::StyleReading(whole.Pinyin, Opts->Style)},
                            {"glosses", styled(whole.Senses)}});
      }
      if (found.Entries.empty()) {
        for (const entries::Reading& reading : entry.Readings)
          readings.push_back(
              {{"pinyin", entries::StyleReading(reading.Pinyin, Opts->Style)}, {"glosses", styled(reading.Glosses)}});
      }
      word["readings"] = readings;
    }
    Out += word.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    Out += '\n';
  }

  // The word's own bytes are the first piece after its step: the typed text stands in for them.
  void OnBytes(const unsigned char* bytes, int count) {
    const unsigned char* text = Converted;
    if (bytes >= text && bytes < text + ConvertedLength) {
      if (!Opts->Json) OnText(static_cast<int>(bytes - text));
    } else if (WordNext) {
      WordNext = false;
    } else if (ShownNext && bytes == MatchLine) {
      Flush();
      Out += *Shown;
      ShownNext = false;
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

std::string GlossLine(const std::string& line, const Options& options, const LinePlace& place,
                      MissingCharacters* missing, const entries::EntriesFile* entriesFile) {
  LineGloss gloss;
  gloss.Opts = &options;
  gloss.Entries = entriesFile;
  gloss.Input = line;
  gloss.LineNumber = place.Line;
  gloss.CharBase = place.CharBase;
  gloss.FileName = place.File;
  std::string big5 = IntakeBig5(line, options.Big5, &gloss.Big5ToInput, missing);
  // One Big5 character can become at most 255 bytes. The buffers are kept from line to line: the conversion
  // ends its text with a NUL and traces every byte it writes, so nothing of an earlier line is read.
  static std::vector<unsigned char> converted;
  static std::vector<int> origins;
  size_t room = big5.size() * 128 + 2;
  if (converted.size() < room) {
    converted.resize(room);
    origins.resize(room);
  }
  gloss.Converted = converted.data();
  gloss.ConvertedToBig5 = origins.data();
  gloss.ConvertedLength = ConvertBig5Text(reinterpret_cast<const unsigned char*>(big5.c_str()), converted.data(),
                                          static_cast<int>(room), origins.data());
  if (options.Raw) {
    std::string annotated;
    AnnotateScan(converted.data(), INT_MAX, CollectRaw, &annotated);
    return annotated;
  }
  if (options.Json) {
    gloss.CharNumber.assign(line.size() + 1, 0);
    size_t count = 0;
    for (size_t at = 0; at < line.size(); at = CharEnd(line, at, options.Big5)) gloss.CharNumber[at] = count++;
    gloss.CharNumber[line.size()] = count;
  }
  AnnotateScan(
      converted.data(), INT_MAX,
      [](const unsigned char* bytes, int count, void* context) { static_cast<LineGloss*>(context)->OnBytes(bytes, count); },
      &gloss, [](int start, int covered, void* context) { static_cast<LineGloss*>(context)->OnStep(start, covered); });
  gloss.Flush();
  if (!options.Json && !gloss.Out.empty() && gloss.Out.back() != '\n') gloss.Out += '\n';
  return gloss.Out;
}

}  // namespace cli
