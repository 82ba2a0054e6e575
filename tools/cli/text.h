// Input text, UTF-8 or Big5: its characters as the intake and the conversion take them, and where long lines are cut.
#ifndef GLOSSETS_TOOLS_CLI_TEXT_H
#define GLOSSETS_TOOLS_CLI_TEXT_H

#include <cstddef>
#include <functional>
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

// A line longer than this is glossed in pieces, so that memory stays bounded whatever the input.
constexpr size_t LineChunk = 4096;

// Takes the input a byte at a time and hands on every line, with its LF, and every piece of a long one, as it
// is complete.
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

#endif
