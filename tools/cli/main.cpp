// glossets-cli: the program's own commands on the headless backend with each text as the clipboard, or every
// line of the texts glossed word by word.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "annotate/annotate.h"
#include "convert/convert.h"
#include "engine/engine.h"
#include "entry.h"
#include "options.h"
#include "pinyin.h"
#include "platform/codepage.h"
#include "platform/headless/headless.h"
#include "platform/panetext.h"
#include "romaji/romaji.h"
#include "shell/shell.h"

namespace {

constexpr size_t ClipboardInputLimit = 1 << 20;
constexpr size_t LineChunk = 4096;
// How many of the characters that Big5 lacks the closing message shows.
constexpr size_t MissingShown = 5;

int UsageError(const std::string& reason) {
  fprintf(stderr, "glossets-cli: %s (see --help)\n", reason.c_str());
  return 2;
}

// Pane bytes as the window shows them: UTF-8, each line break one LF.
std::string ShownText(const std::string& bytes) {
  PaneText text(bytes);
  std::string out;
  for (char16_t unit : text.Shown()) AppendUtf8(out, unit);
  return out;
}

// A pane's text as the window shows it, or its bytes as they are.
void PrintPane(const std::string& bytes, bool raw) {
  if (raw) {
    fwrite(bytes.data(), 1, bytes.size(), stdout);
    return;
  }
  std::string out = ShownText(bytes);
  fwrite(out.data(), 1, out.size(), stdout);
  if (!out.empty() && out.back() != '\n') fputc('\n', stdout);
}

// Characters of the input that Big5 lacks, over the whole run: they reach the program as '?'.
struct MissingCharacters {
  size_t Count = 0;
  std::vector<std::string> First;
};
MissingCharacters Missing;

// The input as the program reads it (Big5), with the position in the input of each Big5 byte's character.
std::string IntakeBig5(const std::string& input, bool big5, std::vector<size_t>* origins) {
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
    Missing.Count++;
    if (Missing.First.size() < MissingShown &&
        std::find(Missing.First.begin(), Missing.First.end(), shown) == Missing.First.end())
      Missing.First.push_back(shown);
  }
  return out;
}

void ReportMissing() {
  if (Missing.Count == 0) return;
  std::string shown;
  for (const std::string& ch : Missing.First) shown += " " + ch;
  fprintf(stderr, "glossets-cli: %zu character%s could not be glossed, having no Big5 form:%s\n", Missing.Count,
          Missing.Count == 1 ? "" : "s", shown.c_str());
}

// Where the input character at byte `at` ends: the same steps as the intake's (UTF-8) or the conversion's (Big5).
size_t CharEnd(const std::string& input, size_t at, bool big5) {
  if (!big5) {
    NextUtf8(input, &at);
    return at;
  }
  unsigned char lead = static_cast<unsigned char>(input[at]);
  bool pair = lead >= 0xA0 && at + 1 < input.size() && Big5Index(lead, static_cast<unsigned char>(input[at + 1])) > 0;
  return at + (pair ? 2 : 1);
}

// Input bytes as UTF-8 text, malformed bytes shown as U+FFFD.
std::string TypedText(const std::string& input, size_t from, size_t to, bool big5) {
  std::string_view part = std::string_view(input).substr(from, to - from);
  if (big5) return Big5ToUtf8(part);
  std::string out;
  for (size_t pos = 0; pos < part.size();) AppendUtf8(out, NextUtf8(part, &pos));
  return out;
}

// Counts characters the way CharEnd walks them.
size_t CharCount(const std::string& input, size_t to, bool big5) {
  size_t count = 0;
  for (size_t at = 0; at < to; at = CharEnd(input, at, big5)) count++;
  return count;
}

// One line of input glossed with the annotation's own word steps, each converted byte traced back to the
// input character it came from, so that words show as typed.
struct LineGloss {
  const Options* Opts;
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

  size_t InputAt(int converted) const { return Big5ToInput[ConvertedToBig5[converted]]; }

  void Flush() {
    if (Pending.empty()) return;
    std::string shown = ShownText(Pending);
    Out += Opts->NumberedPinyin ? shown : MarkReadingsInLine(shown);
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
    if (!Opts->Json) {
      Flush();
      Out += typed;
      WordNext = true;
      return;
    }
    nlohmann::ordered_json word;
    word["text"] = typed;
    word["start"] = CharBase + CharNumber[from];
    word["end"] = CharBase + CharNumber[to];
    word["line"] = LineNumber;
    if (FileName) word["file"] = *FileName;
    DictionaryEntry entry;
    std::string line(reinterpret_cast<const char*>(MatchLine), strnlen(reinterpret_cast<const char*>(MatchLine),
                                                                         MatchLineSize));
    if (covered == 0 || !ParseDictionaryLine(EucToUtf8(line), &entry)) {
      word["match"] = nullptr;
    } else {
      word["match"] = EucToUtf8(std::string(reinterpret_cast<const char*>(Converted) + start, covered));
      word["headword"] = entry.Headword;
      nlohmann::ordered_json readings = nlohmann::ordered_json::array();
      for (const Reading& reading : entry.Readings) {
        nlohmann::ordered_json glosses = nlohmann::ordered_json::array();
        for (const std::string& gloss : reading.Glosses)
          glosses.push_back(Opts->NumberedPinyin ? gloss : MarkReadingsInLine(gloss));
        readings.push_back({{"pinyin", Opts->NumberedPinyin ? reading.Pinyin : MarkReading(reading.Pinyin)},
                            {"glosses", glosses}});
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
    } else if (!Opts->Json) {
      for (int i = 0; i < count && bytes[i]; i++) Pending += static_cast<char>(bytes[i]);
    }
  }
};

// --raw: the annotation's bytes as they are. A word cut by the end of the line brings the key's NUL along: the
// text ends there, as in the pane.
void CollectRaw(const unsigned char* bytes, int count, void* context) {
  auto* line = static_cast<std::string*>(context);
  for (int i = 0; i < count && bytes[i]; i++) *line += static_cast<char>(bytes[i]);
}

void GlossLine(const std::string& line, int lineNumber, size_t charBase, const std::string* fileName,
               const Options& options) {
  LineGloss gloss;
  gloss.Opts = &options;
  gloss.Input = line;
  gloss.LineNumber = lineNumber;
  gloss.CharBase = charBase;
  gloss.FileName = fileName;
  std::string big5 = IntakeBig5(line, options.Big5, &gloss.Big5ToInput);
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
    PrintPane(annotated, true);
    return;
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
  fwrite(gloss.Out.data(), 1, gloss.Out.size(), stdout);
  if (!options.Json && !gloss.Out.empty() && gloss.Out.back() != '\n') fputc('\n', stdout);
}

// Where a long line may be cut without splitting a character: after the last byte that cannot belong to a
// character's middle (UTF-8: before any byte but a continuation; Big5: after a byte below 0x40, which no trail
// byte is). A Big5 chunk with no such byte is walked character by character from its start, a boundary.
size_t CutPoint(const std::string& chunk, bool big5) {
  for (size_t i = chunk.size(); i-- > 1;) {
    unsigned char byte = static_cast<unsigned char>(chunk[i]);
    if (big5 ? byte < 0x40 : (byte & 0xC0) != 0x80) return big5 ? i + 1 : i;
  }
  if (!big5) return chunk.size();
  size_t cut = 0;
  while (cut < chunk.size()) {
    unsigned char lead = static_cast<unsigned char>(chunk[cut]);
    size_t width = lead >= 0x81 && lead <= 0xFE ? 2 : 1;
    if (cut + width > chunk.size()) break;
    cut += width;
  }
  return cut;
}

// The first place where `wanted` stands in the results as whole characters, as the pane shows them.
size_t FindWholeCharacters(const std::string& results, const std::string& wanted) {
  if (wanted.empty()) return std::string::npos;
  PaneText pane(results);
  size_t place = 0;
  for (size_t at = results.find(wanted); at != std::string::npos; at = results.find(wanted, at + 1)) {
    while (place < pane.Shown().size() && pane.ByteAt(place) < at) place++;
    if (pane.ByteAt(place) == at) return at;
  }
  return std::string::npos;
}

// Glosses one text line by line with the annotation's own word steps and no window, as it arrives; a line
// longer than LineChunk bytes is glossed in pieces, so memory stays bounded whatever the input.
void GlossStream(FILE* in, const std::string* fileName, const Options& options) {
  std::string line;
  int lineNumber = 1;
  size_t charBase = 0;
  int c;
  do {
    c = getc(in);
    if (c != EOF) line += static_cast<char>(c);
    if (line.size() >= LineChunk && c != '\n') {
      size_t cut = CutPoint(line, options.Big5);
      std::string piece = line.substr(0, cut);
      GlossLine(piece, lineNumber, charBase, fileName, options);
      if (options.Json) charBase += CharCount(piece, piece.size(), options.Big5);
      line.erase(0, cut);
    }
    if ((c == '\n' || c == EOF) && !line.empty()) {
      GlossLine(line, lineNumber, charBase, fileName, options);
      line.clear();
    }
    if (c == '\n') {
      lineNumber++;
      charBase = 0;
    }
    // Once the output cannot be written, the rest of the input would be glossed for nothing.
  } while (c != EOF && !ferror(stdout));
  if (ferror(in)) fprintf(stderr, "glossets-cli: cannot read %s: %s\n", fileName ? fileName->c_str() : "standard input",
                          strerror(errno));
}

// The folder the program was started in: the texts named on the command line are found from there, though
// the program works in the data folder.
std::string StartFolder;

// Opens a text to read: "-" is standard input. Null, with a message, when it cannot be read.
FILE* OpenText(const std::string& name) {
  if (name == "-") return stdin;
  std::string path = name[0] == '/' || StartFolder.empty() ? name : StartFolder + "/" + name;
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) fprintf(stderr, "glossets-cli: cannot read %s: %s\n", name.c_str(), strerror(errno));
  return file;
}

// --all and --json: every text in turn.
int GlossAll(const Options& options) {
  CaptureClipboard(MainWindow);  // loads the two conversion tables
  OpenDictionaries(MainWindow);
  if (options.Files.empty()) {
    GlossStream(stdin, nullptr, options);
    return ferror(stdin) ? 1 : 0;
  }
  int status = 0;
  for (const std::string& name : options.Files) {
    FILE* file = OpenText(name);
    if (!file) {
      status = 1;
      continue;
    }
    GlossStream(file, &name, options);
    if (ferror(file)) status = 1;
    if (file != stdin) fclose(file);
  }
  return status;
}

// The text of one clipboard run: as read, and as the program takes it.
struct ClipboardRun {
  std::string Name;
  std::string Input;
  std::string Big5;
  std::vector<size_t> Big5ToInput;
};

bool ReadClipboardRun(const std::string& name, const Options& options, ClipboardRun* run) {
  FILE* file = OpenText(name);
  if (!file) return false;
  // The clipboard text is cut at 19,999 bytes by the program; far more than that is never read.
  run->Name = name == "-" ? "standard input" : name;
  run->Input.assign(ClipboardInputLimit, '\0');
  run->Input.resize(fread(run->Input.data(), 1, run->Input.size(), file));
  bool failed = ferror(file);
  if (failed) fprintf(stderr, "glossets-cli: cannot read %s: %s\n", run->Name.c_str(), strerror(errno));
  if (file != stdin) fclose(file);
  if (failed) return false;
  run->Big5 = IntakeBig5(run->Input, options.Big5, &run->Big5ToInput);
  return true;
}

// After "Get Glossets": when the text goes on past what its scan glossed, says how much that was. The scan is
// run again over the same converted text to find where it stopped.
void ReportGlossed(const ClipboardRun& run, bool named, const Options& options) {
  if (!ConvertedText || !ClipboardText) return;
  int scanned = AnnotateScan(ConvertedText, ScanLimit, [](const unsigned char*, int, void*) {}, nullptr);
  // Trace the clipboard's own conversion back to the Big5 bytes, and those to the input.
  std::vector<unsigned char> converted(ConvertedTextSize, 0);
  std::vector<int> origins(ConvertedTextSize, 0);
  int length = ConvertBig5Text(ClipboardText, converted.data(), ConvertedTextSize, origins.data());
  size_t big5End = scanned < length ? origins[scanned] : strlen(reinterpret_cast<const char*>(ClipboardText));
  size_t glossedTo = big5End < run.Big5ToInput.size() ? run.Big5ToInput[big5End] : run.Input.size();
  size_t textEnd = run.Input.find_last_not_of(" \t\r\n");
  textEnd = textEnd == std::string::npos ? 0 : textEnd + 1;
  if (glossedTo >= textEnd) return;
  fprintf(stderr, "glossets-cli: %s%sglossed the first %zu of %zu characters, as the window does; --all glosses "
          "the whole text\n", named ? run.Name.c_str() : "", named ? ": " : "",
          CharCount(run.Input, glossedTo, options.Big5), CharCount(run.Input, textEnd, options.Big5));
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string error;
  switch (ParseOptions(std::vector<std::string>(argv + 1, argv + argc), &options, &error)) {
    case Parsed::Help:
      fputs(HelpText(), stdout);
      return 0;
    case Parsed::Version:
      printf("glossets-cli %s\n", GLOSSETS_VERSION);
      return 0;
    case Parsed::Error:
      return UsageError(error);
    case Parsed::Run:
      break;
  }
  if (char* folder = getcwd(nullptr, 0)) {
    StartFolder = folder;
    free(folder);
  }
  if (!options.DataDir.empty() && chdir(options.DataDir.c_str()) != 0)
    return UsageError("cannot enter the data folder " + options.DataDir);
  bool readsInput = options.Files.empty() ||
                    std::find(options.Files.begin(), options.Files.end(), "-") != options.Files.end();
  struct stat input;
  if (readsInput && fstat(STDIN_FILENO, &input) == 0 && S_ISDIR(input.st_mode))
    return UsageError("standard input is a folder");
  // With standard output closed, the files the program opens could take its place.
  if (fcntl(STDOUT_FILENO, F_GETFD) == -1) {
    fprintf(stderr, "glossets-cli: standard output is closed\n");
    return 1;
  }
  if (options.Files.empty() && isatty(STDIN_FILENO))
    fputs("glossets-cli: reading Chinese text from the terminal; end it with Ctrl+D (--help for more)\n", stderr);
  std::vector<std::string> names = options.Files.empty() ? std::vector<std::string>{"-"} : options.Files;
  bool named = names.size() > 1;

  // Every box the program shows tells of a file it could not read or memory it could not obtain.
  bool failed = false, dataMissing = false;
  headless::OnMessageBox([&](const headless::MessageBoxEntry& box) {
    fprintf(stderr, "[%s] %s\n", box.Caption.c_str(), box.Text.c_str());
    failed = true;
    if (box.Text.rfind("Cannot open", 0) == 0 || box.Text == "Stat() error") dataMissing = true;
  });
  int status = 0;
  // The commands to run, one per idle turn; each pane is printed once its command has run.
  struct Step {
    int Command;  // 0: read the next text into the clipboard
    HWND* Printed;
    const Action* Selection;
  };
  std::vector<Step> steps;
  size_t step = 0;
  int printed = 0;
  ClipboardRun run;
  if (options.All) {
    headless::OnIdle([&] {
      if (step++ == 0) {
        status = GlossAll(options);
        PostMessageA(MainWindow, WM_COMMAND, CmdExit, 0);
      }
    });
  } else {
    // For each text: read it into the clipboard, "Get Glossets", what the options ask; at the end "Exit".
    for (size_t i = 0; i < names.size(); i++) {
      steps.push_back({0, nullptr, nullptr});
      steps.push_back({CmdGetGlossets, options.Actions.empty() ? &ResultsPane : nullptr, nullptr});
      for (const Action& action : options.Actions) {
        if (action.What == Action::Romaji)
          steps.push_back({CmdRomanize, &RomajiPane, nullptr});
        else
          steps.push_back({CmdSingleDefinition, &SinglePane, &action});
      }
    }
    steps.push_back({CmdExit, nullptr, nullptr});
    size_t nextName = 0;
    headless::OnIdle([&] {
      if (step > 0 && steps[step - 1].Command == CmdGetGlossets) ReportGlossed(run, named, options);
      if (step > 0 && steps[step - 1].Printed) {
        if (printed++ > 0) fputc('\n', stdout);
        PrintPane(headless::PaneBytes(*steps[step - 1].Printed), options.Raw);
      }
      if (step >= steps.size()) return;
      while (steps[step].Command == 0) {
        step++;
        if (!ReadClipboardRun(names[nextName++], options, &run)) {
          // Nothing to gloss: on to the next text's steps.
          status = 1;
          while (steps[step].Command != 0 && steps[step].Command != CmdExit) step++;
          continue;
        }
        if (named) {
          if (printed++ > 0) fputc('\n', stdout);
          printf("==> %s <==\n", run.Name.c_str());
          printed = 0;
        }
        headless::SetClipboard(run.Big5);
      }
      const Step& next = steps[step++];
      if (const Action* action = next.Selection) {
        int start = action->Start, end = action->End;
        if (action->What == Action::Single) {
          std::string results = headless::PaneBytes(ResultsPane);
          std::string wanted = Utf8ToEuc(action->Text);
          size_t at = FindWholeCharacters(results, wanted);
          if (at == std::string::npos) {
            // Traditional text as the results show it: converted through the tables, like the clipboard.
            std::string big5 = Utf8ToBig5(action->Text);
            std::vector<unsigned char> converted(big5.size() * 128 + 2, 0);
            ConvertBig5Text(reinterpret_cast<const unsigned char*>(big5.c_str()), converted.data(),
                            static_cast<int>(converted.size()));
            wanted = reinterpret_cast<const char*>(converted.data());
            at = FindWholeCharacters(results, wanted);
          }
          if (at == std::string::npos) {
            fprintf(stderr, "glossets-cli: \"%s\" is not in the results\n", action->Text.c_str());
            status = 2;
            step = steps.size();
            PostMessageA(MainWindow, WM_COMMAND, CmdExit, 0);
            return;
          }
          start = static_cast<int>(at);
          end = static_cast<int>(at + wanted.size());
        }
        SendMessageA(ResultsPane, EM_SETSEL, start, end);
      }
      PostMessageA(MainWindow, WM_COMMAND, next.Command, 0);
    });
  }
  HINSTANCE instance = RegisterModule(&ShellResources);
  int code = WinMain(instance, nullptr, const_cast<char*>(""), SW_SHOWNORMAL);
  ReportMissing();
  if (fflush(stdout) != 0 || ferror(stdout)) {
    fprintf(stderr, "glossets-cli: cannot write the results: %s\n", strerror(errno ? errno : EIO));
    return 1;
  }
  if (dataMissing) {
    char folder[PATH_MAX];
    fprintf(stderr, "glossets-cli: the data files could not be read in %s; name their folder with --data DIR\n",
            getcwd(folder, sizeof folder) ? folder : options.DataDir.c_str());
  }
  if (code != 0) return code;
  return failed ? 1 : status;
}
