// SPDX-License-Identifier: MIT
// Fuzz target: glossets-cli's option parsing on random arguments, and the --all line cutting and glossing on
// random input: the pieces make up the input and convert as it does, and the output is whole UTF-8 characters.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>

#include "convert/convert.h"
#include "engine/engine.h"
#include "harness.h"
#include "codepages/codepage.h"
#include "lexicon/lexicon.h"
#include "platform/headless/headless.h"
#include "shell/shell.h"
#include "tools/cli/frontend.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WriteFixtureData();
  return 0;
}

namespace {

bool ValidUtf8(const std::string& text) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t before = pos;
    if (NextUtf8(text, &pos) == 0xFFFD && text.compare(before, 3, "\xEF\xBF\xBD") != 0) return false;
  }
  return true;
}

std::string Convert(const std::string& big5) { return reinterpret_cast<const char*>(cli::ConvertForScan(big5).Text); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  std::vector<std::string> args;
  for (int n = input.ConsumeIntegralInRange(0, 6); n > 0; n--) args.push_back(input.ConsumeRandomLengthString(24));
  cli::Options options;
  int status = cli::ParseOptions(args, &options);
  fuzz::Require(status == -1 || status == 0 || status == 2, "parsing goes on, or ends with 0 or 2");
  if (status == -1) {
    fuzz::Require(!(options.All && !options.Actions.empty()), "--all comes alone");
    for (const cli::Action& action : options.Actions) {
      fuzz::Require(action.Start >= 0 && action.Start <= action.End && action.End <= 65535, "a selection is in range");
      if (action.What == cli::Action::Single) fuzz::Require(!action.Text.empty(), "--single has a text");
    }
  }

  bool big5 = input.ConsumeBool();
  std::string original = input.ConsumeRemainingBytesAsString();
  std::string text = original;
  // A NUL ends the text that the conversion sees; here every byte is to be compared.
  for (char& c : text) c = c == '\0' ? ' ' : c;
  // Long lines from short inputs: the text repeated up to a few chunks.
  while (!text.empty() && text.size() < 2 * cli::LineChunk + 7) text += text;
  std::vector<std::string> pieces;
  cli::LineCutter cutter(big5, [&](const std::string& piece, bool whole) {
    // Only a line whose pieces were all taken ends with an empty one.
    fuzz::Require(!piece.empty() || whole, "a piece of a line is not empty");
    pieces.push_back(piece);
    return piece.size();
  });
  // In blocks of every size from one byte up, as reads may return them.
  for (size_t at = 0, size = 1; at < text.size(); at += size, size = size % 97 + 1)
    cutter.Put(text.data() + at, std::min(size, text.size() - at));
  cutter.Finish();
  std::string joined;
  std::string converted;
  for (const std::string& piece : pieces) {
    fuzz::Require(piece.size() <= cli::LineChunk + 1, "a piece is at most a chunk");
    joined += piece;
    converted += big5 ? Convert(piece) : Utf8ToBig5(piece);
  }
  fuzz::Require(joined == text, "the pieces make up the input");
  // Each line converts as its pieces do, one after the other.
  std::string whole;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    whole += big5 ? Convert(text.substr(start, end - start)) : Utf8ToBig5(text.substr(start, end - start));
    start = end;
  }
  fuzz::Require(converted == whole, "the pieces convert as their lines do");

  // Glossing on the fixture data, as --all does it; the shown text is whole characters.
  static bool opened = false;
  if (!opened) {
    fuzz::StartProgram();
    CaptureClipboard(MainWindow);
    OpenDictionaries(MainWindow);
    opened = true;
  }
  cli::Options lineOptions;
  lineOptions.All = true;
  lineOptions.Big5 = big5;
  cli::MissingCharacters lineMissing;
  std::string shown = cli::GlossLine(original.substr(0, 1024), lineOptions, cli::LinePlace{}, &lineMissing);
  fuzz::Require(ValidUtf8(shown), "the output is whole UTF-8 characters");
  fuzz::Require(shown.empty() || shown.back() == '\n', "the output ends its line");

  // Read in blocks and cut into pieces, the long lines give the words of their uncut lines, NULs and all. Glossing
  // a few thousand bytes twice is slow under the sanitizers: one input in eight is taken, by its length.
  if (original.size() % 8 != 0) return 0;
  std::string withNuls = original;
  while (!withNuls.empty() && withNuls.size() < 2 * cli::LineChunk + 7) withNuls += withNuls;
  cli::Options all;
  all.All = true;
  all.Big5 = big5;
  all.Json = input.remaining_bytes() == 0 && !withNuls.empty() && withNuls[0] % 2 == 0;
  cli::MissingCharacters missing;
  std::string cut;
  cli::TextGlosser glosser(all, nullptr, &missing, nullptr, nullptr, [&](const std::string& out) { cut += out; });
  for (size_t at = 0, size = 1; at < withNuls.size(); at += size, size = size * 7 % 5003 + 1)
    glosser.Put(withNuls.data() + at, std::min(size, withNuls.size() - at));
  glosser.Finish();
  std::string uncut;
  int lineNumber = 1;
  for (size_t start = 0; start < withNuls.size();) {
    size_t end = withNuls.find('\n', start);
    end = end == std::string::npos ? withNuls.size() : end + 1;
    cli::LinePlace place;
    place.Line = lineNumber++;
    uncut += cli::GlossLine(withNuls.substr(start, end - start), all, place, &missing);
    start = end;
  }
  fuzz::Require(cut == uncut, "long lines give the words of their uncut lines");

  // The same over the reader's dictionary, whose words are split by their costs; kept open for the whole run.
  static lexicon::Lexicon* words = [] {
    fuzz::Folder().Write(lexicon::LexiconFileName,
                         lexicon::MakeLexicon({{"中國", "中国", "Zhong1 guo2", {"China"}, ""},
                                               {"中國人", "中国人", "Zhong1 guo2 ren2", {"Chinese person"}, ""},
                                               {"國人", "国人", "guo2 ren2", {"compatriots"}, ""},
                                               {"人", "人", "ren2", {"person"}, ""},
                                               {"學生", "学生", "xue2 sheng5", {"student"}, ""},
                                               {"T恤", "T恤", "T xu4", {"T-shirt"}, ""}},
                                              {{"中國", 60}, {"中國人", 130}, {"國人", 70}, {"人", 40}}));
    auto* opened = new lexicon::Lexicon;
    std::string problem;
    fuzz::Require(opened->Open("", &problem), "the reader's dictionary opens");
    return opened;
  }();
  // A run of other text longer than a piece is shown in parts, each on a line of its own: the words and the
  // text shown are those of the uncut line, the blanks and line ends between them aside.
  cli::Options wordOptions = all;
  wordOptions.Json = false;
  std::string cutWords, uncutWords;
  cli::TextGlosser wordGlosser(wordOptions, nullptr, &missing, nullptr, nullptr,
                               [&](const std::string& out) { cutWords += out; }, words);
  for (size_t at = 0, size = 1; at < withNuls.size(); at += size, size = size * 7 % 5003 + 1)
    wordGlosser.Put(withNuls.data() + at, std::min(size, withNuls.size() - at));
  wordGlosser.Finish();
  lineNumber = 1;
  for (size_t start = 0; start < withNuls.size();) {
    size_t end = withNuls.find('\n', start);
    end = end == std::string::npos ? withNuls.size() : end + 1;
    cli::LinePlace place;
    place.Line = lineNumber++;
    uncutWords +=
        cli::GlossLine(withNuls.substr(start, end - start), wordOptions, place, &missing, nullptr, nullptr, words);
    start = end;
  }
  fuzz::Require(ValidUtf8(cutWords), "the words' output is whole UTF-8 characters");
  auto unspaced = [](std::string text) {
    std::erase_if(text, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    return text;
  };
  fuzz::Require(unspaced(cutWords) == unspaced(uncutWords),
                "long lines give the words of their uncut lines over the reader's dictionary");
  return 0;
}
