// Input text, UTF-8 or Big5: its characters as the intake and the conversion take them, and where long lines are cut.
#ifndef GLOSSETS_TOOLS_CLI_TEXT_H
#define GLOSSETS_TOOLS_CLI_TEXT_H

#include <cstddef>
#include <functional>
#include <string>

namespace cli {

// Where the input character at byte `at` ends: the same steps as the intake's (UTF-8) or the conversion's (Big5).
size_t CharEnd(const std::string& input, size_t at, bool big5);
// Input bytes from..to as UTF-8 text, malformed bytes shown as U+FFFD.
std::string TypedText(const std::string& input, size_t from, size_t to, bool big5);
// The characters before byte `to`, counted the way CharEnd walks them.
size_t CharCount(const std::string& input, size_t to, bool big5);
// Where a piece of a line may end without splitting a character. UTF-8: before the last byte that is not a
// continuation byte. Big5: after the last character as the conversion takes them, walking from the start,
// since a trail byte may look like ASCII; a possible lead byte at the very end waits for the next piece.
size_t CutPoint(const std::string& chunk, bool big5);

// The bytes of a UTF-8 byte-order mark at the start of a text (3), which the program drops; 0 when there is
// none, and always for Big5 text.
size_t ByteOrderMarkBytes(const std::string& text, bool big5);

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

}  // namespace cli

#endif
