// glossets-cli: the program's own commands on the headless backend, standard input as the clipboard.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "annotate/annotate.h"
#include "convert/convert.h"
#include "engine/engine.h"
#include "platform/codepage.h"
#include "platform/headless/headless.h"
#include "platform/panetext.h"
#include "romaji/romaji.h"
#include "shell/shell.h"

namespace {

constexpr size_t ClipboardInputLimit = 1 << 20;
constexpr size_t LineChunk = 4096;

const char Usage[] =
    "usage: glossets-cli [options] < text\n"
    "Glosses traditional Chinese text read from standard input (UTF-8) with its dictionary lines.\n"
    "  --big5              standard input is Big5, not UTF-8\n"
    "  --select START:END  select bytes START to END of the results, then \"Single Definition\"\n"
    "  --single TEXT       select the first TEXT in the results, then \"Single Definition\"\n"
    "  --romaji            rewrite the kana of the results as romaji (command 107)\n"
    "  --all               gloss every line of the input, not only its start\n"
    "  --raw               print the panes' bytes as they are (EUC-CN, CR LF line ends)\n"
    "  --data DIR          read the data files from DIR\n"
    "  --help, --version\n"
    "Exit status: 0 done; 1 a data file or the input could not be read, memory could not be obtained,\n"
    "or the output could not be written; 2 a usage error, a --single text that is not in the results,\n"
    "or a folder as standard input.\n";

struct Action {
  enum Kind { Select, Single, Romaji } What;
  int Start = 0, End = 0;
  std::string Text;
};

struct Options {
  bool Big5 = false, Raw = false, All = false, HasDataDir = false;
  std::string DataDir;
  std::vector<Action> Actions;
};

int UsageError(const std::string& reason) {
  fprintf(stderr, "glossets-cli: %s (see --help)\n", reason.c_str());
  return 2;
}

bool ParseRange(const std::string& text, int* start, int* end) {
  size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  auto number = [](const std::string& s, int* out) {
    if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    *out = std::stoi(s);
    return *out <= 65535;
  };
  return number(text.substr(0, colon), start) && number(text.substr(colon + 1), end) && *start <= *end;
}

// A pane's text as the window shows it: UTF-8, each line break one LF; or its bytes as they are.
void PrintPane(const std::string& bytes, bool raw) {
  if (raw) {
    fwrite(bytes.data(), 1, bytes.size(), stdout);
    return;
  }
  PaneText text(bytes);
  std::string out;
  for (char16_t unit : text.Shown()) AppendUtf8(out, unit);
  fwrite(out.data(), 1, out.size(), stdout);
  if (!out.empty() && out.back() != '\n') fputc('\n', stdout);
}

// A word cut by the end of the line brings the key's NUL along: the text ends there, as in the pane.
void CollectLine(const unsigned char* bytes, int count, void* context) {
  auto* line = static_cast<std::string*>(context);
  for (int i = 0; i < count && bytes[i]; i++) *line += static_cast<char>(bytes[i]);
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

void GlossLine(const std::string& line, const Options& options, std::vector<unsigned char>& converted) {
  std::string big5 = options.Big5 ? line : Utf8ToBig5(line);
  // One Big5 character can become at most 255 bytes.
  converted.assign(big5.size() * 128 + 2, 0);
  ConvertBig5Text(reinterpret_cast<const unsigned char*>(big5.c_str()), converted.data(),
                  static_cast<int>(converted.size()));
  std::string annotated;
  AnnotateScan(converted.data(), INT_MAX, CollectLine, &annotated);
  PrintPane(annotated, options.Raw);
}

// Glosses the input line by line with the annotation's own word steps and no window, as it arrives; a line
// longer than LineChunk bytes is glossed in pieces, so memory stays bounded whatever the input.
void GlossAll(const Options& options) {
  CaptureClipboard(MainWindow);  // loads the two conversion tables
  OpenDictionaries(MainWindow);
  std::string line;
  std::vector<unsigned char> converted;
  int c;
  do {
    c = getchar();
    if (c != EOF) line += static_cast<char>(c);
    if (line.size() >= LineChunk && c != '\n') {
      size_t cut = CutPoint(line, options.Big5);
      GlossLine(line.substr(0, cut), options, converted);
      line.erase(0, cut);
    }
    if ((c == '\n' || c == EOF) && !line.empty()) {
      GlossLine(line, options, converted);
      line.clear();
    }
    // Once the output cannot be written, the rest of the input would be glossed for nothing.
  } while (c != EOF && !ferror(stdout));
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); i++) {
    const std::string& arg = args[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= args.size()) return false;
      *out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--help") {
      fputs(Usage, stdout);
      return 0;
    } else if (arg == "--version") {
      printf("glossets-cli %s\n", GLOSSETS_VERSION);
      return 0;
    } else if (arg == "--big5") {
      options.Big5 = true;
    } else if (arg == "--raw") {
      options.Raw = true;
    } else if (arg == "--all") {
      options.All = true;
    } else if (arg == "--romaji") {
      options.Actions.push_back(Action{Action::Romaji, 0, 0, {}});
    } else if (arg == "--data") {
      if (!value(&options.DataDir) || options.DataDir.empty()) return UsageError("--data needs a folder");
      options.HasDataDir = true;
    } else if (arg == "--select") {
      Action action{Action::Select, 0, 0, {}};
      if (!value(&text) || !ParseRange(text, &action.Start, &action.End))
        return UsageError("--select needs START:END, byte positions from 0 to 65535 with START <= END");
      options.Actions.push_back(action);
    } else if (arg == "--single") {
      Action action{Action::Single, 0, 0, {}};
      if (!value(&action.Text) || action.Text.empty()) return UsageError("--single needs a text");
      options.Actions.push_back(action);
    } else {
      return UsageError("unknown option " + arg);
    }
  }
  if (options.All && !options.Actions.empty()) return UsageError("--all goes with no other command");
  if (options.HasDataDir && chdir(options.DataDir.c_str()) != 0)
    return UsageError("cannot enter the data folder " + options.DataDir);
  struct stat inputStatus;
  if (fstat(STDIN_FILENO, &inputStatus) == 0 && S_ISDIR(inputStatus.st_mode))
    return UsageError("standard input is a folder");
  // With standard output closed, the files the program opens could take its place.
  if (fcntl(STDOUT_FILENO, F_GETFD) == -1) {
    fprintf(stderr, "glossets-cli: standard output is closed\n");
    return 1;
  }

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
    int Command;
    HWND* Printed;
    const Action* Selection;
  };
  std::vector<Step> steps;
  size_t step = 0;
  int printed = 0;
  if (options.All) {
    headless::OnIdle([&] {
      if (step++ == 0) {
        GlossAll(options);
        PostMessageA(MainWindow, WM_COMMAND, CmdExit, 0);
      }
    });
  } else {
    // The clipboard text is cut at 19,999 bytes by the program; far more than that is never read.
    std::string input(ClipboardInputLimit, '\0');
    input.resize(fread(input.data(), 1, input.size(), stdin));
    if (ferror(stdin)) {
      fprintf(stderr, "glossets-cli: cannot read standard input: %s\n", strerror(errno));
      return 1;
    }
    headless::SetClipboard(options.Big5 ? input : Utf8ToBig5(input));
    // "Get Glossets", what the options ask, then "Exit".
    steps = {{CmdGetGlossets, options.Actions.empty() ? &ResultsPane : nullptr, nullptr}};
    for (const Action& action : options.Actions) {
      if (action.What == Action::Romaji)
        steps.push_back({CmdRomanize, &RomajiPane, nullptr});
      else
        steps.push_back({CmdSingleDefinition, &SinglePane, &action});
    }
    steps.push_back({CmdExit, nullptr, nullptr});
    headless::OnIdle([&] {
      if (step > 0 && steps[step - 1].Printed) {
        if (printed++ > 0) fputc('\n', stdout);
        PrintPane(headless::PaneBytes(*steps[step - 1].Printed), options.Raw);
      }
      if (step >= steps.size()) return;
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
  if (ferror(stdin)) {
    fprintf(stderr, "glossets-cli: cannot read standard input\n");
    return 1;
  }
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
