// SPDX-License-Identifier: MIT
// Fuzz target: "b2jtab.tbl" and "suptab.tbl" bytes (short, long, random, or missing) through the capture and
// the conversion of every Big5 code.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstring>

#include "convert/inside.h"
#include "harness.h"
#include "platform/headless/headless.h"
#include "shell/shell.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  int missing = input.ConsumeIntegralInRange(0, 3);
  std::string clipboard = input.ConsumeRandomLengthString(512);
  std::string big5Table = input.ConsumeRandomLengthString(Big5TableSize + 100);
  std::string supplementTable = input.ConsumeRemainingBytesAsString();
  const fixture::DataDir& dir = fuzz::Folder();
  dir.Remove("b2jtab.tbl");
  dir.Remove("suptab.tbl");
  if (!(missing & 1)) dir.Write("b2jtab.tbl", big5Table);
  if (!(missing & 2)) dir.Write("suptab.tbl", supplementTable);
  fuzz::StartProgram();
  headless::SetClipboard(clipboard);
  CaptureClipboard(MainWindow);
  // A box for each missing table, and one for each table shorter than the bytes the capture reads.
  size_t shortTables = (!(missing & 1) && big5Table.size() < static_cast<size_t>(Big5TableRead)) +
                       (!(missing & 2) && supplementTable.size() < static_cast<size_t>(SupplementTableRead));
  // And one for a whole Big5 table without one GB 2312 character.
  bool holdsCharacter = false;
  for (size_t i = 0; i + 1 < std::min<size_t>(big5Table.size(), Big5TableRead); i += 2) {
    auto first = static_cast<unsigned char>(big5Table[i]), second = static_cast<unsigned char>(big5Table[i + 1]);
    holdsCharacter = holdsCharacter || (first >= 0xA1 && first <= 0xFE && second >= 0xA1 && second <= 0xFE);
  }
  if (!(missing & 1) && big5Table.size() >= static_cast<size_t>(Big5TableRead) && !holdsCharacter) shortTables++;
  fuzz::Require(headless::MessageBoxLog().size() == static_cast<size_t>((missing & 1) + (missing >> 1)) + shortTables,
                "one box for each missing or short table");
  fuzz::RequireBuffersTerminated();
  fuzz::Require(strlen(reinterpret_cast<char*>(ClipboardText)) == std::min<size_t>(strlen(clipboard.c_str()), ClipboardTextSize - 1),
                "ClipboardText holds the clipboard's text");
  // Every code of every lead byte into a buffer of exactly 256 bytes, so that AddressSanitizer sees an overrun.
  std::vector<unsigned char> out(ReplacementSize);
  for (int number = 1; number <= 14758; number++) {
    ConvertBig5Char(number, out.data());
    fuzz::Require(memchr(out.data(), 0, ReplacementSize) != nullptr, "a replacement ends within 256 bytes");
  }
  fuzz::ClearAllAndCheck();
  return 0;
}
