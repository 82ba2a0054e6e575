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
#include "tools/cli/frontend.h"

namespace {

constexpr size_t ClipboardInputLimit = 1 << 20;

void PrintPane(const std::string& bytes, bool raw) {
  std::string out = cli::PaneOutput(bytes, raw);
  fwrite(out.data(), 1, out.size(), stdout);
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

// Glosses the input line by line with the annotation's own word steps and no window, as it arrives.
void GlossAll(const cli::Options& options) {
  CaptureClipboard(MainWindow);  // loads the two conversion tables
  OpenDictionaries(MainWindow);
  cli::LineCutter cutter(options.Big5, [&](const std::string& line) {
    std::string out = cli::GlossLine(line, options.Big5, options.Raw);
    fwrite(out.data(), 1, out.size(), stdout);
  });
  int c;
  do {
    c = getchar();
    cutter.Put(c);
    // Once the output cannot be written, the rest of the input would be glossed for nothing.
  } while (c != EOF && !ferror(stdout));
}

}  // namespace

int main(int argc, char** argv) {
  cli::Options options;
  int parsed = cli::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), &options);
  if (parsed >= 0) return parsed;
  if (options.HasDataDir && chdir(options.DataDir.c_str()) != 0)
    return cli::UsageError("cannot enter the data folder " + options.DataDir);
  struct stat inputStatus;
  if (fstat(STDIN_FILENO, &inputStatus) == 0 && S_ISDIR(inputStatus.st_mode))
    return cli::UsageError("standard input is a folder");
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
    const cli::Action* Selection;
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
    for (const cli::Action& action : options.Actions) {
      if (action.What == cli::Action::Romaji)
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
      if (const cli::Action* action = next.Selection) {
        int start = action->Start, end = action->End;
        if (action->What == cli::Action::Single) {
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
