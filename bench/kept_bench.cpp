// SPDX-License-Identifier: MIT
// Kept words' benchmarks: known.txt of 20,000 words read at start (the target: under 20 ms), a word marked and the
// file written back, and the new words of a 5,000-character text over a generated reader's dictionary.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "codepages/codepage.h"
#include "keep/keep.h"
#include "lexicon/lexicon.h"
#include "support/fixture.h"

namespace {

constexpr int KnownWordCount = 20000;

// The n-th word of two or three CJK characters, every one distinct.
std::string WordOf(int n) {
  std::string word;
  AppendUtf8(word, static_cast<char32_t>(0x4E00 + n % 2000));
  AppendUtf8(word, static_cast<char32_t>(0x4E00 + (n / 2000) % 2000));
  if (n % 3 == 0) AppendUtf8(word, static_cast<char32_t>(0x5E00 + n % 500));
  return word;
}

struct KnownFile {
  // The stream is closed when the constructor ends, so the whole file is on disk before a
  // benchmark loads it.
  KnownFile() {
    path = (dir.Path() / keep::KnownFileName).string();
    std::ofstream out(path, std::ios::binary);
    out << "# Glossets: the words you know\n";
    std::vector<std::string> words;
    for (int i = 0; i < KnownWordCount; i++) words.push_back(WordOf(i));
    std::sort(words.begin(), words.end());
    for (const std::string& word : words) out << word << '\n';
  }
  fixture::DataDir dir;
  std::string path;
};

void BM_ReadKnownWordsAtStart(benchmark::State& state) {
  KnownFile file;
  for (auto _ : state) {
    // A new object each round, so that no load finds the words of the round before.
    keep::KnownWords known;
    std::vector<std::string> problems;
    benchmark::DoNotOptimize(known.Load(file.path, &problems));
    benchmark::DoNotOptimize(known.Count());
  }
  state.counters["words"] = KnownWordCount;
}
BENCHMARK(BM_ReadKnownWordsAtStart)->Unit(benchmark::kMillisecond);

void BM_MarkOneAndWriteBack(benchmark::State& state) {
  KnownFile file;
  keep::KnownWords known;
  std::vector<std::string> problems;
  std::string problem;
  known.Load(file.path, &problems);
  int n = 0;
  for (auto _ : state) {
    // n never goes back within a run, so each round marks a word not marked before; 新 (U+65B0)
    // lies outside the ranges WordOf draws from, so none is in the file already.
    known.Mark("新" + std::to_string(n++));
    if (!known.Save(&problems, &problem)) state.SkipWithError(problem.c_str());
  }
}
BENCHMARK(BM_MarkOneAndWriteBack)->Unit(benchmark::kMillisecond);

void BM_NewWordsOfAText(benchmark::State& state) {
  fixture::DataDir dir;
  std::vector<entries::Entry> entries;
  // The same 20,000 words that KnownFile writes, so each dictionary headword is also in the known
  // list.
  for (int i = 0; i < 20000; i++) entries.push_back(entries::Entry{WordOf(i), WordOf(i), "zi4", {"a word"}, ""});
  dir.Write(lexicon::LexiconFileName, lexicon::MakeLexicon(entries));
  lexicon::Lexicon words;
  std::string problem;
  if (!words.Open(dir.Path().string(), &problem)) return state.SkipWithError(problem.c_str());
  KnownFile file;
  keep::KnownWords known;
  std::vector<std::string> problems;
  known.Load(file.path, &problems);
  std::string text;
  // 5000 * 3 is bytes: these characters take three each in UTF-8. Steps of 7 end near i = 13,800,
  // still inside the dictionary's 20,000 words; every fifth word gets a full stop.
  for (int i = 0; text.size() < 5000 * 3; i += 7) text += WordOf(i) + (i % 5 == 0 ? "。" : "");
  for (auto _ : state) benchmark::DoNotOptimize(keep::NewWordsOf(words, &known, text).size());
}
BENCHMARK(BM_NewWordsOfAText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
