// SPDX-License-Identifier: MIT
// Engine figures on the real data: pages read and memo hits for "Get Glossets" on a sentence and for glossing
// every line of a long text, as glossets-cli --all does, each with the memo of recent searches and without, and
// with the walk over each word's prefixes inside the runs and without it.
//
// The data folder is the build's (or $GLOSSETS_BENCH_DATA); the text is the 1 MB text that bench/compare.sh
// makes (or $GLOSSETS_BENCH_TEXT, UTF-8), of which the first TextBytes are glossed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "annotate/annotate.h"
#include "codepages/codepage.h"
#include "convert/convert.h"
#include "engine/counters.h"
#include "engine/engine.h"
#include "platform/headless/headless.h"
#include "support.h"

namespace {

const HWND Owner = reinterpret_cast<HWND>(0x1000);
constexpr size_t TextBytes = 256 * 1024;
const char Sentence[] = "中華民國的首都是臺北";

std::string Setting(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != 0 ? value : fallback;
}

// Enters the data folder; false (and the benchmark skipped) when it holds no dictionary.
bool EnterData(benchmark::State& state) {
  std::string data = Setting("GLOSSETS_BENCH_DATA", GLOSSETS_DATA_DIR);
  if (chdir(data.c_str()) != 0 || access("cdicteuc", R_OK) != 0 || access("cdicteuc.xjdx", R_OK) != 0) {
    state.SkipWithError(("no data files in " + data).c_str());
    return false;
  }
  state.SetLabel(data);
  return true;
}

// The text's lines, each converted as the clipboard would be; empty when there is no text.
const std::vector<std::vector<unsigned char>>& TextLines() {
  static std::vector<std::vector<unsigned char>> lines = [] {
    std::vector<std::vector<unsigned char>> converted;
    std::ifstream file(Setting("GLOSSETS_BENCH_TEXT", GLOSSETS_BENCH_TEXT), std::ios::binary);
    std::string text(TextBytes, '\0');
    text.resize(file.read(text.data(), static_cast<std::streamsize>(text.size())).gcount());
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      std::string big5 = Utf8ToBig5(line);
      std::vector<unsigned char> out(ConvertedRoom(big5.size()));
      ConvertBig5Text(reinterpret_cast<const unsigned char*>(big5.c_str()), out.data(), static_cast<int>(out.size()));
      converted.push_back(std::move(out));
    }
    return converted;
  }();
  return lines;
}

void Discard(const unsigned char*, int, void*) {}

// Pages read and prefix searches per unit (a command, or 1 KB of text), and the share the memo answered.
void SetCounters(benchmark::State& state, const std::string& unit, int64_t pages, int64_t searches, int64_t hits,
                 double units) {
  state.counters["pages/" + unit] = static_cast<double>(pages) / units;
  state.counters["searches/" + unit] = static_cast<double>(searches) / units;
  state.counters["memo hits %"] = searches > 0 ? 100.0 * static_cast<double>(hits) / static_cast<double>(searches) : 0.0;
}

// "Get Glossets" on one sentence, the conversion tables and the dictionary opened afresh each time: pages read
// per command (the memo starts empty every time, as the dictionary is opened anew).
void GetGlossetsOfSentence(benchmark::State& state) {
  if (!EnterData(state)) return;
  SearchMemoOn = state.range(0) != 0;
  PrefixWalkOn = state.range(1) != 0;
  headless::Reset();
  headless::SetClipboard(Utf8ToBig5(Sentence));
  int64_t pages = PagesRead, lookups = PrefixSearches, hits = MemoHits;
  for (auto _ : state) {
    CaptureClipboard(Owner);
    OpenDictionaries(Owner);
    AnnotateText(Owner);
    benchmark::DoNotOptimize(AnnotatedText);
  }
  SetCounters(state, "command", PagesRead - pages, PrefixSearches - lookups, MemoHits - hits,
              static_cast<double>(state.iterations()));
  ReleaseAll();
  SearchMemoOn = true;
  PrefixWalkOn = true;
}
BENCHMARK(GetGlossetsOfSentence)->ArgNames({"memo", "walk"})->ArgsProduct({{1, 0}, {1, 0}})->Unit(benchmark::kMicrosecond);

// Every line of the text glossed whole, the dictionary opened once: pages read and searches per 1 KB of text.
void AllOfText(benchmark::State& state) {
  if (!EnterData(state)) return;
  headless::Reset();
  headless::SetClipboard("");
  CaptureClipboard(Owner);  // loads the conversion tables
  const auto& lines = TextLines();
  if (lines.empty()) {
    state.SkipWithError("no text: run bench/compare.sh first, or set GLOSSETS_BENCH_TEXT");
    return;
  }
  SearchMemoOn = state.range(0) != 0;
  PrefixWalkOn = state.range(1) != 0;
  int64_t pages = 0, lookups = 0, hits = 0;
  for (auto _ : state) {
    OpenDictionaries(Owner);
    int64_t p = PagesRead, l = PrefixSearches, h = MemoHits;
    for (const auto& line : lines) AnnotateScan(line.data(), INT_MAX, Discard, nullptr);
    pages += PagesRead - p;
    lookups += PrefixSearches - l;
    hits += MemoHits - h;
  }
  double kilobytes = static_cast<double>(TextBytes) / 1024.0 * static_cast<double>(state.iterations());
  SetCounters(state, "KB", pages, lookups, hits, kilobytes);
  state.SetBytesProcessed(static_cast<int64_t>(TextBytes) * state.iterations());
  ReleaseAll();
  SearchMemoOn = true;
  PrefixWalkOn = true;
}
BENCHMARK(AllOfText)->ArgNames({"memo", "walk"})->ArgsProduct({{1, 0}, {1, 0}})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
