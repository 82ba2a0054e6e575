// glossets-cli: the program's own commands on the headless backend, standard input as the clipboard.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "annotate/annotate.h"
#include "convert/convert.h"
#include "engine/engine.h"
#include "platform/codepage.h"
#include "platform/headless/headless.h"
#include "romaji/romaji.h"
#include "shell/shell.h"
#include "tools/cli/frontend.h"

namespace {

constexpr size_t ClipboardInputLimit = 1 << 20;

void PrintPane(const std::string& bytes, bool raw) {
  std::string out = cli::PaneOutput(bytes, raw);
  fwrite(out.data(), 1, out.size(), stdout);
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
  } while (c != EOF);
}

}  // namespace

int main(int argc, char** argv) {
  cli::Options options;
  int parsed = cli::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), &options);
  if (parsed >= 0) return parsed;
  if (!options.DataDir.empty() && chdir(options.DataDir.c_str()) != 0) {
    fprintf(stderr, "glossets-cli: cannot enter the data folder %s (see --help)\n", options.DataDir.c_str());
    return 2;
  }

  headless::OnMessageBox([](const headless::MessageBoxEntry& box) {
    fprintf(stderr, "[%s] %s\n", box.Caption.c_str(), box.Text.c_str());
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
