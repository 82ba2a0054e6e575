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
#include <string>
#include <vector>

#include "annotate/annotate.h"
#include "convert/convert.h"
#include "codepages/codepage.h"
#include "engine/engine.h"
#include "frontend.h"
#include "platform/headless/headless.h"
#include "platform/panetext.h"
#include "romaji/romaji.h"
#include "shell/shell.h"

using namespace cli;

namespace {

constexpr size_t ClipboardInputLimit = 1 << 20;

// A pane's text as the window shows it, or its bytes as they are.
void PrintPane(const std::string& bytes, bool raw) {
  std::string out = PaneOutput(bytes, raw);
  fwrite(out.data(), 1, out.size(), stdout);
}

// Characters of the input that Big5 lacks, over the whole run.
MissingCharacters Missing;

void ReportMissing() {
  if (Missing.Count == 0) return;
  std::string shown;
  for (const std::string& ch : Missing.First) shown += " " + ch;
  fprintf(stderr, "glossets-cli: %zu character%s could not be glossed, having no Big5 form:%s\n", Missing.Count,
          Missing.Count == 1 ? "" : "s", shown.c_str());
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

// Glosses one text line by line as it arrives; a line longer than LineChunk bytes is glossed in pieces, so
// memory stays bounded whatever the input.
void GlossStream(FILE* in, const std::string* fileName, const Options& options) {
  LinePlace place;
  place.File = fileName;
  LineCutter cutter(options.Big5, [&](const std::string& piece) {
    std::string out = GlossLine(piece, options, place, &Missing);
    fwrite(out.data(), 1, out.size(), stdout);
    if (piece.back() == '\n') {
      place.Line++;
      place.CharBase = 0;
    } else if (options.Json) {
      place.CharBase += CharCount(piece, piece.size(), options.Big5);
    }
  });
  int c;
  do {
    c = getc(in);
    cutter.Put(c);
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
  run->Big5 = IntakeBig5(run->Input, options.Big5, &run->Big5ToInput, &Missing);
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
  int parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), &options);
  if (parsed >= 0) return parsed;
  if (char* folder = getcwd(nullptr, 0)) {
    StartFolder = folder;
    free(folder);
  }
  if (!options.DataDir.empty() && chdir(options.DataDir.c_str()) != 0)
    return UsageError("cannot enter the data folder " + options.DataDir);
  bool readsInput = options.Files.empty() ||
                    std::find(options.Files.begin(), options.Files.end(), "-") != options.Files.end();
  struct stat inputStatus;
  if (readsInput && fstat(STDIN_FILENO, &inputStatus) == 0 && S_ISDIR(inputStatus.st_mode))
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
  size_t nextName = 0;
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
