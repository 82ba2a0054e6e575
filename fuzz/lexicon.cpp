// SPDX-License-Identifier: MIT
// Fuzz target: the reader's dictionary, damaged anywhere or replaced by random bytes, opened and asked for the
// words of a random text, the headwords that begin its words, its words' entries in order for where they stand
// (pointers in a ring among them), their Jyutping, and an English word's entries. A refusal is a closed file; a
// split covers the text piece by piece, and every word is a headword of the file.
#include <fuzzer/FuzzedDataProvider.h>

#include "harness.h"
#include "lexicon/lexicon.h"

namespace {

std::string GoodFile() {
  return lexicon::MakeLexicon({{"颱風", "台风", "tai2 feng1", {"typhoon"}, ""},
                               {"臺風", "台风", "tai2 feng1", {"stage presence"}, ""},
                               {"學生", "学生", "xue2 sheng5", {"student"}, ""},
                               {"大學生", "大学生", "da4 xue2 sheng1", {"university student"}, ""},
                               {"T恤", "T恤", "T xu4", {"T-shirt"}, ""},
                               {"帳戶", "帐户", "zhang4 hu4", {"variant of 賬戶|账户[zhang4 hu4]"}, ""},
                               {"賬戶", "账户", "zhang4 hu4", {"see 帳戶[zhang4 hu4]"}, ""},
                               {"行", "行", "Xing2", {"see 行政區[Xing2 zheng4 qu1]"}, ""},
                               {"行", "行", "xing2", {"(bound form) to walk", "capable", "CL:個[ge4]"}, ""},
                               {"行", "行", "hang2", {"(bound form) row"}, ""}},
                              {},
                              {{"颱風", {{"toi4 fung1"}, false}},
                               {"學生", {{"hok6 saang1"}, false}},
                               {"大學生", {{"daai6 hok6 saang1"}, true}},
                               {"行", {{"haang4", "hang4", "hong4"}, false}}});
}

}  // namespace

// The first byte picks random bytes (odd) or the sound file with bytes changed (even): a cut, then pairs of a
// position and a new byte; what remains after a zero byte is the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string good = GoodFile();
  FuzzedDataProvider input(data, size);
  std::string text = input.ConsumeRandomLengthString(256);
  std::string file = fuzz::DamagedFile(&input, good);
  fuzz::Folder().Write(lexicon::LexiconFileName, file);
  lexicon::Lexicon words;
  std::string problem;
  bool opened = words.Open("", &problem);
  fuzz::Require(opened == words.IsOpen(), "the file is open when it opens");
  fuzz::Require(opened || !problem.empty(), "a refusal says why");
  for (bool complete : {true, false}) {
    size_t taken = 0, at = 0;
    std::vector<lexicon::Piece> pieces = lexicon::Split(words, text, complete, &taken);
    for (size_t i = 0; i < pieces.size(); i++) {
      const lexicon::Piece& piece = pieces[i];
      fuzz::Require(piece.Start == at && piece.Length > 0, "the pieces follow each other");
      at += piece.Length;
      fuzz::Require(piece.What != lexicon::Piece::Word || opened, "a refused file gives no words");
      if (piece.What != lexicon::Piece::Word) continue;
      fuzz::Require(words.KeyText(piece.Key) == std::string_view(text).substr(piece.Start, piece.Length),
                    "a word is its headword");
      std::vector<entries::Entry> found;
      words.EntriesOf(piece.Key, &found);
      auto textOf = [&](size_t other) {
        return std::string_view(text).substr(pieces[other].Start, pieces[other].Length);
      };
      size_t count = found.size();
      lexicon::OrderForUse(words, &found, textOf(i), i > 0 ? textOf(i - 1) : "",
                           i + 1 < pieces.size() ? textOf(i + 1) : "");
      fuzz::Require(found.size() == count, "ordering for use keeps every entry");
      bool more = false;
      words.Beginning(words.KeyText(piece.Key), 5, &more);
      lexicon::Cantonese cantonese;
      bool read = words.Jyutping(piece.Key, &cantonese);
      fuzz::Require(read != cantonese.Readings.empty(), "a word read in Jyutping has a reading");
      for (const std::string& reading : cantonese.Readings)
        fuzz::Require(!reading.empty() && reading.size() < lexicon::LongestJyutping, "a reading is bounded");
    }
    fuzz::Require(at == taken && taken <= text.size(), "the pieces end where the split says");
    fuzz::Require(!complete || taken == text.size(), "a complete text is split whole");
    fuzz::Require(complete || pieces.empty() == text.empty(), "an incomplete text gives a piece");
  }
  bool more = false;
  words.WithEnglish(text, 5, &more);
  words.Close();
  return 0;
}
