// SPDX-License-Identifier: MIT
// Fuzz target: the whole-entries file, damaged anywhere or replaced by random bytes, opened and searched at
// every line start and between them. A refusal is a closed file; a record found holds whole entries.
#include <fuzzer/FuzzedDataProvider.h>

#include "entries/entries.h"
#include "harness.h"

namespace {

// A cdicteuc of three lines and the entries file made for it.
const std::string Text = "a [a1] /x/\r\nb [b1] /y/\r\ncc [c1] /z/\r\n";

std::string GoodFile() {
  entries::EntriesFileMaker maker;
  maker.AddLine(0, {{"甲", "甲", "jia3", {"first", "armour"}, "itself"}});
  maker.AddLine(12, {{"颱風", "台风", "tai2 feng1", {"typhoon"}, "simplified"},
                     {"臺風", "台风", "tai2 feng1", {"stage presence"}, "simplified"}});
  maker.AddLine(24, {{"丙", "丙", "bing3", {"third"}, "itself"}});
  return maker.Finish(static_cast<uint32_t>(Text.size()), 3);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Folder().Write("cdicteuc", Text);
  return 0;
}

// The first byte picks random bytes (odd) or the sound file with bytes changed (even): pairs of a position
// and a new byte, or a cut.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string good = GoodFile();
  FuzzedDataProvider input(data, size);
  std::string file = fuzz::DamagedFile(&input, good);
  fuzz::Folder().Write(entries::EntriesFileName, file);
  entries::EntriesFile entriesFile;
  std::string problem;
  bool opened = entriesFile.Open("", &problem);
  fuzz::Require(opened == entriesFile.IsOpen(), "the file is open when it opens");
  fuzz::Require(opened || !problem.empty(), "a refusal says why");
  for (int64_t start = -1; start <= static_cast<int64_t>(Text.size()) + 1; start++) {
    std::vector<entries::Entry> found;
    bool any = entriesFile.Find(start, &found);
    fuzz::Require(any == !found.empty(), "entries come only with a record found");
    fuzz::Require(!any || opened, "a refused file gives no entries");
    for (const entries::Entry& entry : found) fuzz::Require(!entry.Traditional.empty(), "an entry has its form");
  }
  entriesFile.Close();
  return 0;
}
