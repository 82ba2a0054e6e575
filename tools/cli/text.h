// Input text, UTF-8 or Big5: its characters as the intake and the conversion take them, and where long lines are cut.
#ifndef GLOSSETS_TOOLS_CLI_TEXT_H
#define GLOSSETS_TOOLS_CLI_TEXT_H

#include <cstddef>
#include <string>

// Where the input character at byte `at` ends: the same steps as the intake's (UTF-8) or the conversion's (Big5).
size_t CharEnd(const std::string& input, size_t at, bool big5);
// Input bytes from..to as UTF-8 text, malformed bytes shown as U+FFFD.
std::string TypedText(const std::string& input, size_t from, size_t to, bool big5);
// The characters before byte `to`, counted the way CharEnd walks them.
size_t CharCount(const std::string& input, size_t to, bool big5);
// Where a long line may be cut without splitting a character: after the last byte that cannot belong to a
// character's middle (UTF-8: before any byte but a continuation; Big5: after a byte below 0x40, which no trail
// byte is). A Big5 chunk with no such byte is walked character by character from its start, a boundary.
size_t CutPoint(const std::string& chunk, bool big5);

#endif
