// SPDX-License-Identifier: MIT
// Fuzz target: the reader's own words file read from random bytes, then used in the split of random text. Every
// line is either read or said with its number; what is read is whole; a split with them covers the text.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>

#include "harness.h"
#include "lexicon/lexicon.h"

// Splits one random text against a small dictionary twice, as complete and as unfinished, with the
// words parsed from random bytes in use. The input's first part becomes the text and whatever
// remains becomes the file, so both vary independently. The dictionary is built on the first input
// and shared by all later ones, while the parsed words last for one call; they must therefore be
// set before the splits and unset before returning.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static lexicon::Lexicon* words = [] {
    fuzz::Folder().Write(lexicon::LexiconFileName,
                         lexicon::MakeLexicon({{"學生", "学生", "xue2 sheng5", {"student"}, ""},
                                               {"大學生", "大学生", "da4 xue2 sheng1", {"university student"}, ""},
                                               {"T恤", "T恤", "T xu4", {"T-shirt"}, ""}},
                                              {{"學生", 60}, {"大學生", 100}}));
    auto* opened = new lexicon::Lexicon;
    std::string problem;
    fuzz::Require(opened->Open("", &problem), "the reader's dictionary opens");
    return opened;
  }();
  FuzzedDataProvider input(data, size);
  std::string text = input.ConsumeRandomLengthString(512);
  std::string file = input.ConsumeRemainingBytesAsString();
  lexicon::OwnWords own;
  std::vector<std::string> problems;
  own.Parse(file, &problems);
  // An upper bound: "a\nb" gives 2, an empty file 1, and a final line feed counts one more, empty
  // line.
  size_t lines = static_cast<size_t>(std::count(file.begin(), file.end(), '\n')) + 1;
  for (const std::string& problem : problems) {
    fuzz::Require(problem.rfind("line ", 0) == 0, "a problem names its line");
    // Skips the five characters of "line "; stoul stops at the first non-digit and throws if no
    // digit comes first, which also ends the run.
    fuzz::Require(std::stoul(problem.substr(5)) <= lines, "a problem's line is a line of the file");
  }
  for (const lexicon::OwnWords::Split& split : own.Splits()) {
    std::string joined;
    for (const std::string& word : split.Words) joined += word;
    // The words join with nothing between them, as 大 and 學生 give 大學生.
    fuzz::Require(split.Words.size() >= 2 && joined == split.Joined, "a split is its words");
  }
  for (const std::string& headword : own.Headwords()) {
    fuzz::Require(!headword.empty(), "an own headword is not empty");
    for (const entries::Entry* entry : own.EntriesOf(headword))
      fuzz::Require(!entry->Senses.empty(), "an own entry has senses");
  }
  words->UseOwnWords(&own);
  for (bool complete : {true, false}) {
    size_t taken = 0, at = 0;
    for (const lexicon::Piece& piece : lexicon::Split(*words, text, complete, &taken)) {
      fuzz::Require(piece.Start == at && piece.Length > 0, "the pieces follow each other");
      at += piece.Length;
      if (piece.What == lexicon::Piece::Word) {
        std::vector<entries::Entry> found;
        fuzz::Require(words->EntriesOf(piece.Key, &found) && !found.empty(), "a word has its entries");
      }
    }
    // Pieces of 6 and 3 bytes start at 0 and 6, so taken must be 9; only an incomplete text may
    // leave a rest unsplit.
    fuzz::Require(at == taken && (!complete || taken == text.size()), "the pieces end where the split says");
  }
  words->UseOwnWords(nullptr);
  return 0;
}
