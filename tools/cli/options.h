// SPDX-License-Identifier: MIT
// glossets-cli's command line: what the reader asked for, and the help text.
#ifndef GLOSSETS_TOOLS_CLI_OPTIONS_H
#define GLOSSETS_TOOLS_CLI_OPTIONS_H

#include <string>
#include <vector>

#include "entries/entries.h"

namespace cli {

struct Action {
  enum Kind { Select, Single, Romaji } What;
  int Start = 0, End = 0;
  std::string Text;
};

struct Options {
  bool Big5 = false, Raw = false, All = false, Json = false, Plain = false;
  entries::ReadingStyle Style = entries::ReadingStyle::Marks;
  bool Jyutping = false;  // each word's Jyutping beside its Mandarin readings
  std::string DataDir;
  // The reader's own words: a file, "none", or "" for my-words.txt in the user's data folder.
  std::string OwnWords;
  std::vector<Action> Actions;
  // --- Kept words: the known words' file (a file, "none", or "" for known.txt in the user's data folder); the
  // export's format ("anki" or "csv", "" for none); the words to mark known, to unmark and to save.
  std::string Known;
  std::string Export;
  std::vector<std::string> MarkKnown, UnmarkKnown, Save;
  // The texts to read in turn; "-" is standard input. Empty: standard input alone.
  std::vector<std::string> Files;
};

// The default: the whole text in the window's word list; --plain, --raw, --all, --json and the commands on
// the results (--single, --select, --romaji) ask for something else.
inline bool WordList(const Options& options) {
  return !options.Plain && !options.Raw && !options.All && options.Actions.empty() && options.Export.empty() &&
         options.MarkKnown.empty() && options.UnmarkKnown.empty() && options.Save.empty();
}
// --mark-known, --unmark-known and --save change the user's files instead of glossing.
inline bool ChangesKept(const Options& options) {
  return !options.MarkKnown.empty() || !options.UnmarkKnown.empty() || !options.Save.empty();
}

enum class Parsed { Run, Help, Version, Error };

// Reads the arguments after the program's name; on Error, *error says why in one line.
Parsed ParseOptions(const std::vector<std::string>& args, Options* options, std::string* error);
// The text of --help.
const char* HelpText();

}  // namespace cli

#endif
