// glossets-cli: the program's own commands on the headless backend, standard input as the clipboard.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "annotate/annotate.h"
#include "convert/convert.h"
#include "engine/engine.h"
#include "codepages/codepage.h"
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
    "  --help, --version\n";

struct Action {
  enum Kind { Select, Single, Romaji } What;
  int Start = 0, End = 0;
  std::string Text;
};

struct Options {
  bool Big5 = false, Raw = false, All = false;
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
  std::string out = ShownUtf8(bytes);
  fwrite(out.data(), 1, out.size(), stdout);
  if (!out.empty() && out.back() != '\n') fputc('\n', stdout);
}

// A word cut by the end of the line brings the key's NUL along: the text ends there, as in the pane.
void CollectLine(const unsigned char* bytes, int count, void* context) {
  auto* line = static_cast<std::string*>(context);
  line->append(reinterpret_cast<const char*>(bytes), strnlen(reinterpret_cast<const char*>(bytes), count));
}

// Where a long line may be cut without splitting a character: after the last byte that cannot belong to a
// character's middle (UTF-8: any byte but a continuation; Big5: below 0x40, which no trail byte is), or at an
// even length when a Big5 chunk has none.
size_t CutPoint(const std::string& chunk, bool big5) {
  for (size_t i = chunk.size(); i-- > 1;) {
    unsigned char byte = static_cast<unsigned char>(chunk[i]);
    if (big5 ? byte < 0x40 : (byte & 0xC0) != 0x80) return big5 ? i + 1 : i;
  }
  return big5 ? chunk.size() & ~size_t{1} : chunk.size();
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
  } while (c != EOF);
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
      if (!value(&options.DataDir)) return UsageError("--data needs a folder");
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
  if (!options.DataDir.empty() && chdir(options.DataDir.c_str()) != 0)
    return UsageError("cannot enter the data folder " + options.DataDir);

  headless::OnMessageBox([](const headless::MessageBoxEntry& box) {
    fprintf(stderr, "[%s] %s\n", box.Caption.c_str(), box.Text.c_str());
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
          size_t at = results.find(wanted);
          if (at == std::string::npos) {
            // Traditional text as the results show it: converted through the tables, like the clipboard.
            std::string big5 = Utf8ToBig5(action->Text);
            std::vector<unsigned char> converted(big5.size() * 128 + 2, 0);
            ConvertBig5Text(reinterpret_cast<const unsigned char*>(big5.c_str()), converted.data(),
                            static_cast<int>(converted.size()));
            wanted = reinterpret_cast<const char*>(converted.data());
            at = wanted.empty() ? std::string::npos : results.find(wanted);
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
  fflush(stdout);
  return code != 0 ? code : status;
}
