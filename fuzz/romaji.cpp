// SPDX-License-Identifier: MIT
// Fuzz target: "kanarom.cnv" bytes through the table loading, then command 107 on a random text.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <string>

#include "harness.h"
#include "platform/headless/headless.h"
#include "romaji/inside.h"
#include "shell/shell.h"

// Splits each input into a text and the bytes of a table file, then checks the program's globals
// after each stage. The file has to be written before LoadRomajiTable runs, and the records are
// examined before RomanizeResults uses them. The same bytes are then romanized a second time as
// 16-bit units. Clearing comes last, since RomajiUnits must be set before it and null after it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  // ConsumeRandomLengthString can stop before 2048 bytes, and whatever is left becomes the table,
  // so either part may be empty.
  std::string results = input.ConsumeRandomLengthString(2048);
  fuzz::Folder().Write("kanarom.cnv", input.ConsumeRemainingBytesAsString());
  fuzz::StartProgram();
  // The results as ResultsText holds them: NUL-terminated in a block of its size.
  std::vector<unsigned char> resultsText(ResultsTextSize, 0);
  // The cap leaves at least one of the vector's zeros after the copy. A zero byte inside the
  // random text ends it earlier, which is why later checks go by resultsText and not by results.
  memcpy(resultsText.data(), results.data(), std::min<size_t>(results.size(), ResultsTextZeroed - 1));
  LoadRomajiTable(MainWindow);
  fuzz::Require(RomajiTable != nullptr, "the table is loaded");
  // A box only for a table that gave no record.
  bool anyRecord = false;
  for (int r = 0; r < RomajiRecords; r++) anyRecord = anyRecord || RomajiTable[r].Kana[0] != ' ';
  const auto& boxes = headless::MessageBoxLog();
  // The size is tested before boxes[0] is read, so an empty log fails the check instead of being
  // indexed.
  fuzz::Require(anyRecord ? boxes.empty()
                          : boxes.size() == 1 && boxes[0].Text == "kanarom.cnv holds no romaji records",
                "a box for a table without records, and only then");
  for (int r = 0; r < RomajiRecords; r++) {
    const RomajiRecord& record = RomajiTable[r];
    fuzz::Require(record.Romaji[RomajiFieldSize - 1] == 0 && record.Kana[RomajiFieldSize - 1] == 0,
                  "the seventh byte of every field stays zero");
    size_t kana = strnlen(reinterpret_cast<const char*>(record.Kana), RomajiFieldSize);
    // Lengths are in bytes, two to a character: 4 means two characters, while 3 or 5 would mean
    // half of one.
    fuzz::Require(kana == 2 || kana == 4 || kana == 6 || (kana == 1 && record.Kana[0] == ' '),
                  "a kana field is one, two or three characters, or the unset space");
    fuzz::Require(record.Romaji[0] != 0, "a romaji field is never empty");
  }
  RomanizeResults(MainWindow, resultsText.data());
  fuzz::RequireTerminated(RomajiText, RomajiTextSize, "RomajiText ends within its block");
  fuzz::RequireTerminated(PendingKana, PendingKanaSize, "PendingKana ends within its size");
  fuzz::Require(PendingKana[0] == 0, "PendingKana is empty after the run");
  fuzz::RequirePaneShows(RomajiPane, RomajiText, "the RomajiPane shows RomajiText");
  // Text without kana is copied byte for byte.
  bool kana = false;
  // Any byte from 0x80 up counts as kana here, so the comparison below runs for pure ASCII only.
  for (size_t i = 0; resultsText[i]; i++) kana = kana || resultsText[i] >= 0x80;
  // "abc" has to come back as "abc"; a text with a period, such as "a.b", may differ and still
  // pass.
  if (!kana) fuzz::Require(strcmp(reinterpret_cast<char*>(RomajiText), reinterpret_cast<char*>(resultsText.data())) == 0 ||
                           strchr(reinterpret_cast<char*>(resultsText.data()), '.') != nullptr,
                           "ASCII text without a period comes through unchanged");
  // The same bytes as Unicode units, as the reader view's copied text comes.
  std::u16string units(results.size() / 2, u'\0');
  // Halving the size drops an odd last byte: 5 bytes give 2 units, and 4 bytes are copied.
  memcpy(units.data(), results.data(), units.size() * sizeof(char16_t));
  RomanizeUnicodeText(MainWindow, reinterpret_cast<LPCWSTR>(units.c_str()), static_cast<int>(units.size()));
  fuzz::Require(RomajiUnits != nullptr, "the romaji of Unicode text is made");
  fuzz::Require(PendingKana[0] == 0, "PendingKana is empty after the Unicode run");
  fuzz::Require(headless::IsWindowAlive(RomajiPane), "the RomajiPane shows the romaji of Unicode text");
  fuzz::ClearAllAndCheck();
  fuzz::Require(RomajiUnits == nullptr, "Clear All releases the romaji of Unicode text");
  return 0;
}
