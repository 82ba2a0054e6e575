// SPDX-License-Identifier: MIT
// Fuzz target: known.txt and saved.tsv read from random bytes, changed and written back; a word's sentence at a
// random place of random text, and a setting written into it. Every line is read or kept; a write keeps every line
// it could not read and each record's line as it was; a sentence holds its word; a setting written reads back.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <fstream>

#include "harness.h"
#include "keep/keep.h"

namespace {

// The file's lines as a write keeps them, blank ones left out.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line != "\r") lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

// Every line of `before` but `removed` is a line of `after`, as often.
void RequireKept(const std::string& before, const std::string& after, const std::string& removed) {
  std::vector<std::string> had = Lines(before), has = Lines(after);
  std::sort(has.begin(), has.end());
  for (const std::string& line : had) {
    if (line == removed) continue;
    auto found = std::lower_bound(has.begin(), has.end(), line);
    fuzz::Require(found != has.end() && *found == line, "a write keeps every line it did not remove");
    has.erase(found);
  }
}

std::string Read(const std::string& path) {
  std::string text;
  ReadUserFile(path, &text);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  bool saved = input.ConsumeBool();
  std::string word = input.ConsumeRandomLengthString(16);
  size_t place = input.ConsumeIntegral<uint16_t>(), length = input.ConsumeIntegral<uint8_t>();
  std::string file = input.ConsumeRemainingBytesAsString();
  std::string path = (fuzz::Folder().Path() / (saved ? keep::SavedFileName : keep::KnownFileName)).string();
  std::ofstream(path, std::ios::binary | std::ios::trunc) << file;

  std::vector<std::string> problems;
  std::string problem;
  if (saved) {
    keep::SavedWords words;
    fuzz::Require(words.Load(path, &problems), "saved.tsv is read");
    std::vector<keep::SavedWord> listed = words.Words();
    fuzz::Require(listed.size() == words.Count(), "each record is a saved word");
    for (const keep::SavedWord& one : listed) {
      keep::SavedWord back;
      fuzz::Require(keep::ParseSavedLine(keep::SavedLine(one), &back) && back.English == one.English &&
                        back.Sentence == one.Sentence && back.Later == one.Later,
                    "a saved word's line reads back as the word");
    }
    // A new word (not one of the file's) is added: everything else stays.
    std::string added = "\x01" + word;
    for (char& c : added)
      if (c == '\t' || c == '\n' || c == '\r' || c == '\\') c = ' ';
    if (!added.empty() && words.Count() < 100000) {
      words.Save(keep::SavedWord{added, "", "", word, word, "", "", ""});
      fuzz::Require(words.Write(&problems, &problem), "saved.tsv is written");
      RequireKept(file, Read(path), "");
    }
  } else {
    keep::KnownWords known;
    fuzz::Require(known.Load(path, &problems), "known.txt is read");
    std::vector<std::string> listed = known.Words();
    fuzz::Require(std::is_sorted(listed.begin(), listed.end()), "the known words are sorted");
    for (const std::string& one : listed) fuzz::Require(known.Contains(one), "a listed word is known");
    bool marked = known.Mark(word);
    if (marked) fuzz::Require(known.Contains(word), "a marked word is known");
    if (known.Pending()) {
      fuzz::Require(known.Save(&problems, &problem), "known.txt is written");
      RequireKept(file, Read(path), "");
    }
  }

  // The sentence of a word at a random place holds that word whole and no more than its room.
  std::string text = file.substr(0, 4096);
  keep::Sentence sentence = keep::SentenceAround(text, place, length);
  fuzz::Require(sentence.WordStart + sentence.WordLength <= sentence.Text.size(), "the word lies in its sentence");
  size_t start = std::min(place, text.size()), taken = std::min(length, text.size() - start);
  fuzz::Require(sentence.Text.compare(sentence.WordStart, sentence.WordLength, text, start, taken) == 0,
                "the sentence holds the word as the text has it");

  // A setting written into random text reads back, and removed is gone.
  std::string set = keep::SetInSettings(text, "view", "zoom", "7", false);
  Settings parsed = ParseSettings(set);
  const Setting* found = parsed.Find("view", "zoom");
  fuzz::Require(found && found->Value == "7", "a setting written reads back");
  fuzz::Require(!ParseSettings(keep::SetInSettings(set, "view", "zoom", "", true)).Find("view", "zoom"),
                "a setting removed is gone");
  return 0;
}
