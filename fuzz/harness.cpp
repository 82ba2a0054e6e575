// SPDX-License-Identifier: MIT
// Fuzz harness: fixture data, a program started afresh for each input, and the common checks.
#include "harness.h"

#include <sanitizer/common_interface_defs.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "annotate/annotate.h"
#include "convert/inside.h"
#include "engine/engine.h"
#include "platform/headless/headless.h"
#include "romaji/inside.h"
#include "shell/shell.h"

namespace fuzz {

// The folder is made on the first call and shared by every later one, so files written for one
// input stay until they are written again.
const fixture::DataDir& Folder() {
  static std::optional<fixture::DataDir> folder;
  if (!folder) {
    struct stat status;
    // An existing TMPDIR wins, because the last argument forbids overwriting. The variable has to
    // be set before the folder is made to have an effect on its place.
    if (stat("/dev/shm", &status) == 0 && S_ISDIR(status.st_mode)) setenv("TMPDIR", "/dev/shm", 0);
    folder.emplace();
  }
  return *folder;
}

void WriteFixtureData() {
  const fixture::DataDir& dir = Folder();
  std::vector<std::string> lines = fixture::StandardLines();
  for (const char* line : {"中华民国 [Zhong1 hua2 Min2 guo2] /Republic of China/", "华 [hua2] /flowery/",
                           "民 [min2] /people/", "国民 [guo2 min2] /citizen/", "是 [shi4] /is/", "不是 [bu2 shi4] /no/",
                           "是不是 [shi4 bu5 shi4] /is or isn't/", "カタ [ka1 ta1] /katakana/", "コカ [ko1 ka1] /made up/",
                           "to [x] /to/", "the [x] /the/", "(中) /in brackets/"})
    lines.push_back(line);
  // Over 300 bytes, so the line is longer than MatchLine and a lookup that copies it must cut it.
  std::string longLine = "中国中国 [long] /";
  while (longLine.size() < 300) longLine += "a very long gloss/";
  lines.push_back(longLine);
  // A line with a NUL inside and one with a lone CR, which the index builder indexes like any other.
  lines.push_back(std::string("zq\0x /nul inside/", 17));
  lines.push_back("cr\rinside /lone cr/");
  fixture::WriteDictionary(dir, lines);
  fixture::WriteTables(dir, {{"中", "中"}, {"國", "国"}, {"學", "学"}, {"生", "生"}, {"人", "人"}, {"好", "好"},
                             {"華", "华"}, {"民", "民"}, {"是", "是"}, {"不", "不"}, {"き", "き"}, {"っ", "っ"},
                             {"て", "て"}, {"カ", "カ"}, {"タ", "タ"}, {"コ", "コ"}});
  // Supplement strings of every length class for the first row of Big5 symbols: empty, short, 255 bytes.
  std::string table;
  {
    // The table just written by WriteTables is read back and patched, which keeps its mappings
    // outside the entries changed below. A short read leaves zeros at the end.
    FILE* file = fopen((dir.Path() / "b2jtab.tbl").c_str(), "rb");
    table.assign(Big5TableRead, '\0');
    if (file) {
      size_t got = fread(table.data(), 1, table.size(), file);
      (void)got;
      fclose(file);
    }
  }
  std::string supplements(SupplementTableRead, '\0');
  // The strings start behind the array of two-byte offsets, one for each supplement.
  int offset = 2 * SupplementCount;
  for (int j = 0; j < 64; j++) {
    // Entry j refers to supplement j, high byte first: entry 5 becomes 80 05. The offsets in the
    // supplement table are stored the other way round, low byte first.
    table[2 * j] = static_cast<char>(0x80 + (j >> 8));
    table[2 * j + 1] = static_cast<char>(j & 0xFF);
    std::string text = j == 0 ? "" : j == 1 ? std::string(255, 'x') : "{s" + std::to_string(j) + "}";
    supplements[2 * j] = static_cast<char>(offset & 0xFF);
    supplements[2 * j + 1] = static_cast<char>(offset >> 8);
    // The replaced range is as long as the text, so the table keeps its size. The terminating NUL
    // is already there from the zero fill, and the extra 1 in the next offset steps over it:
    // string 0 takes 1 byte and string 1 takes 256, so string 2 starts 257 bytes after the first.
    supplements.replace(offset, text.size(), text);
    offset += static_cast<int>(text.size()) + 1;
  }
  // The remaining supplements all point at string 0, the empty one, so that their offsets are
  // valid too.
  for (int j = 64; j < SupplementCount; j++) {
    supplements[2 * j] = static_cast<char>((2 * SupplementCount) & 0xFF);
    supplements[2 * j + 1] = static_cast<char>((2 * SupplementCount) >> 8);
  }
  // Entries out of range: a reference past the supplements and a literal pair with a NUL first byte.
  table[2 * 64] = static_cast<char>(0x9F);
  table[2 * 64 + 1] = static_cast<char>(0xFF);
  dir.Write("b2jtab.tbl", table);
  dir.Write("suptab.tbl", supplements);
  fixture::WriteRomajiTable(dir);
}

// A failed check aborts the process, which libFuzzer records as a crash with the input that caused
// it.
void Require(bool condition, const char* what) {
  if (condition) return;
  // Through the sanitizers' report, which reaches libFuzzer's output also when the target's stderr is closed.
  std::string summary = std::string("fuzz check failed: ") + what;
  __sanitizer_report_error_summary(summary.c_str());
  abort();
}

// The reset comes first, so that nothing of the previous input's run is left when the window is
// created. Run needs the MainWindow that this sets up.
void StartProgram() {
  headless::Reset();
  HINSTANCE instance = RegisterModule(&ShellResources);
  InitApplication(instance);
  InitInstance(instance, SW_SHOWNORMAL);
}

// All commands are posted before the first is handled, then the queue is run until it is empty.
void Run(std::initializer_list<int> commands) {
  for (int command : commands) headless::PostCommand(MainWindow, command);
  headless::RunUntilIdle();
}

// A null buffer passes, since a block may not be allocated at this point. The search is bounded by
// the size, so the check itself does not read past the block.
void RequireTerminated(const unsigned char* buffer, size_t size, const char* what) {
  if (buffer == nullptr) return;
  Require(memchr(buffer, 0, size) != nullptr, what);
}

void RequireBuffersTerminated() {
  RequireTerminated(SearchKey, SearchKeySize, "SearchKey ends within 40 bytes");
  RequireTerminated(MatchLine, MatchLineSize, "MatchLine ends within 200 bytes");
  RequireTerminated(ClipboardText, ClipboardTextSize, "ClipboardText ends within its block");
  RequireTerminated(ConversionOutput, ConversionOutputSize, "ConversionOutput ends within its block");
  RequireTerminated(ConvertedText, ConvertedTextSize, "ConvertedText ends within its block");
  RequireTerminated(AnnotatedText, AnnotatedTextSize, "AnnotatedText ends within its block");
  // The bound here is the zeroed part of ResultsText, not the size of its block.
  RequireTerminated(ResultsText, ResultsTextZeroed, "ResultsText ends within its zeroed bytes");
  RequireTerminated(SingleText, SingleTextSize, "SingleText ends within its block");
  RequireTerminated(RomajiText, RomajiTextSize, "RomajiText ends within its block");
  RequireTerminated(PendingKana, PendingKanaSize, "PendingKana ends within its size");
}

// The text is read up to its NUL, so RequireBuffersTerminated belongs before this call. A null
// text expects an empty pane.
void RequirePaneShows(void* pane, const unsigned char* text, const char* what) {
  std::string expected = text != nullptr ? reinterpret_cast<const char*>(text) : "";
  Require(headless::PaneBytes(static_cast<HWND>(pane)) == expected, what);
}

// This ends an input's run: blocks, panes, clipboard and the files of the first dictionary slot
// must all be released by the one command.
void ClearAllAndCheck() {
  Run({CmdClearAll});
  Require(headless::LiveBlocks() == 0, "no block left after Clear All");
  Require(headless::Children(MainWindow).empty(), "no pane left after Clear All");
  Require(!headless::Clipboard().has_value(), "the clipboard empty after Clear All");
  Require(DictSlot[0].TextFile == HFILE_ERROR && DictSlot[0].IndexFile == HFILE_ERROR,
          "the dictionary files closed after Clear All");
}

// An odd first number takes the remaining bytes as the whole file. An even one starts from the
// good file, which may be cut and then also have bytes changed.
std::string DamagedFile(FuzzedDataProvider* input, const std::string& good) {
  if (input->ConsumeIntegral<uint8_t>() % 2 == 1) return input->ConsumeRemainingBytesAsString();
  std::string file = good;
  if (input->ConsumeBool()) file.resize(input->ConsumeIntegralInRange<size_t>(0, file.size()));
  // A cut may leave nothing, and then size() - 1 would wrap around to a huge position, hence the
  // test for an empty file. Each round uses up at least the byte for the new value, so the loop
  // ends with the input.
  while (input->remaining_bytes() >= 2 && !file.empty()) {
    size_t at = input->ConsumeIntegralInRange<size_t>(0, file.size() - 1);
    file[at] = static_cast<char>(input->ConsumeIntegral<uint8_t>());
  }
  return file;
}

}  // namespace fuzz
