// SPDX-License-Identifier: MIT
// Fuzz target: a mutated dictionary text, with its index as built or as random bytes, through both lookups.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <vector>

#include "engine/indexbuild.h"
#include "harness.h"
#include "platform/headless/headless.h"
#include "engine/walk.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Folder();
  return 0;
}

namespace {

void SetKey(const std::string& key) {
  memset(SearchKey, 0, SearchKeySize);
  memcpy(SearchKey, key.data(), std::min<size_t>(key.size(), SearchKeySize - 1));
}

// MatchLine holds the no-match text, or a line whose first LF is followed by the NUL.
void RequireMatchLine() {
  if (memcmp(MatchLine, "  NOMATCH  ", 12) == 0 || memcmp(MatchLine, "  NOMATCH  \n", 13) == 0) return;
  const void* lineFeed = memchr(MatchLine, '\n', MatchLineSize - 1);
  fuzz::Require(lineFeed != nullptr, "MatchLine holds a line feed");
  fuzz::Require(static_cast<const unsigned char*>(lineFeed)[1] == 0, "MatchLine's line feed is followed by its NUL");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  bool randomIndex = input.ConsumeBool();
  std::string text = input.ConsumeRandomLengthString(8192);
  std::string index = randomIndex ? input.ConsumeRandomLengthString(4096) : std::string();
  fuzz::Folder().Write("cdicteuc", text);
  if (randomIndex) {
    fuzz::Folder().Write("cdicteuc.xjdx", index);
  } else {
    std::vector<int32_t> positions = IndexPositions(text);
    SortIndexPositions(text, positions);
    std::string error;
    fuzz::Require(WriteIndexFile("cdicteuc.xjdx", positions, &error), "the index is written");
  }
  headless::Reset();
  OpenDictionaries(nullptr);
  // Both files open; a random index or a text of nothing but line ends may be named as damaged.
  for (const headless::MessageBoxEntry& box : headless::MessageBoxLog()) {
    fuzz::Require(box.Text.find(": empty or damaged; build the data again") != std::string::npos, "both files open");
  }
  // The literal walk is the oracle where the index is in order, which a NUL in the text breaks.
  bool ordered = !randomIndex && text.find('\0') == std::string::npos;
  std::vector<unsigned char> single(SingleTextSize);
  for (int k = 0; k < 8 && input.remaining_bytes() > 0; k++) {
    std::string key = input.ConsumeRandomLengthString(48);
    SetKey(key);
    LookupLongest();
    RequireMatchLine();
    fuzz::Require(CurrentDict == 0, "CurrentDict is 0");
    fuzz::RequireTerminated(SearchKey, SearchKeySize, "SearchKey ends within 40 bytes");

    std::fill(single.begin(), single.end(), 0);
    SingleText = single.data();
    SetKey(key);
    LookupAll();
    RequireMatchLine();
    size_t length = strnlen(reinterpret_cast<char*>(single.data()), SingleTextSize);
    fuzz::Require(length <= SingleTextLimit + 4, "SingleText stops a few bytes past its limit");
    for (size_t i = length; i < single.size(); i++) fuzz::Require(single[i] == 0, "SingleText is zero after its text");
    std::string collected(reinterpret_cast<char*>(single.data()), length);
    std::string lastLine(reinterpret_cast<char*>(MatchLine), strnlen(reinterpret_cast<char*>(MatchLine), MatchLineSize));
    int32_t entry = CurrentEntry;
    int status = MatchStatus;
    if (ordered) {
      WalkOutcome expected = WalkOneByOne(key.substr(0, SearchKeySize - 1));
      std::string shown = expected.Lines.empty() ? "  NOMATCH  \n" : ShownLines(expected.Lines);
      fuzz::Require(shown.compare(0, collected.size(), collected) == 0, "SingleText begins as the literal walk's lines");
      if (shown.size() <= SingleTextLimit) fuzz::Require(collected == shown, "SingleText holds the literal walk's lines");
      fuzz::Require(lastLine.compare(0, expected.LastLine.size(), expected.LastLine) == 0,
                    "MatchLine ends as after the literal walk");
      fuzz::Require(entry == expected.Entry && status == expected.Status, "the walk ends at the literal walk's entry");
    }
  }
  SingleText = nullptr;
  fixture::ClearEngine();
  fuzz::Require(headless::LiveBlocks() == 0, "no block left after closing");
  return 0;
}
