// Glossing for the command line: the text as the program takes it, and each line's words as typed with their
// dictionary lines, as text or as JSON.
#ifndef GLOSSETS_TOOLS_CLI_GLOSS_H
#define GLOSSETS_TOOLS_CLI_GLOSS_H

#include <string>
#include <vector>

#include "entries/entries.h"
#include "options.h"

namespace cli {

// Characters of the input that Big5 lacks: they reach the program as '?'. The first few are kept to be shown.
struct MissingCharacters {
  size_t Count = 0;
  std::vector<std::string> First;
};

// A pane's text as the window shows it (UTF-8, each line break one LF, ending in LF), or its bytes as they are.
std::string PaneOutput(const std::string& bytes, bool raw);
// The input as the program reads it (Big5), with the position in the input of each Big5 byte's character;
// counts into *missing the characters that Big5 lacks.
std::string IntakeBig5(const std::string& input, bool big5, std::vector<size_t>* origins, MissingCharacters* missing);

// Where a line, or a piece of a long one, stands: its number in its file, the characters of the line before
// the piece, and the file's name when files are named (null otherwise).
struct LinePlace {
  int Line = 1;
  size_t CharBase = 0;
  const std::string* File = nullptr;
};
// The output of one line or piece for --all or --json, with the annotation's own word steps and no window;
// the conversion tables and the dictionary must be loaded. Each word shows the whole entries of its line from
// entriesFile, when one is given and holds them, else the dictionary line.
std::string GlossLine(const std::string& line, const Options& options, const LinePlace& place,
                      MissingCharacters* missing, const entries::EntriesFile* entriesFile = nullptr);

}  // namespace cli

#endif
