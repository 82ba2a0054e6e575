// glossets-cli front: its options, and the cutting and glossing of the input line by line for --all.
#ifndef GLOSSETS_TOOLS_CLI_FRONTEND_H
#define GLOSSETS_TOOLS_CLI_FRONTEND_H

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace cli {

// A line longer than this is glossed in pieces, so that memory stays bounded whatever the input.
constexpr size_t LineChunk = 4096;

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

// Prints a usage error on one line of standard error; gives the exit status 2.
int UsageError(const std::string& reason);
// Reads the arguments after the program name; -1 means go on, otherwise the exit status, the help or the
// version or the usage error already printed.
int ParseOptions(const std::vector<std::string>& args, Options* options);

// Where a piece of a line may end without splitting a character; the piece starts on a character.
size_t CutPoint(const std::string& chunk, bool big5);

// Takes the input a byte at a time and hands on every line, and every piece of a long one, as it is complete.
class LineCutter {
 public:
  LineCutter(bool big5, std::function<void(const std::string&)> take) : big5_(big5), take_(std::move(take)) {}
  // One byte of input, or EOF at its end.
  void Put(int c);

 private:
  bool big5_;
  std::function<void(const std::string&)> take_;
  std::string line_;
};

// A pane's text as the window shows it: UTF-8, each line break one LF, ending in LF; or its bytes as they are.
std::string PaneOutput(const std::string& bytes, bool raw);
// The output of one line or piece of --all: its annotation, every word step of it, with no window.
std::string GlossLine(const std::string& line, bool big5, bool raw);

}  // namespace cli

#endif
