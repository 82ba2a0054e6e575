// SPDX-License-Identifier: MIT
// Benchmarks of the intake and the annotation: clipboard capture, the scan, and a whole "Get Glossets" without the pane.
//
// By default the tables and the dictionary are generated (every Big5 character that GB 2312 holds, and 100,000
// random words of those characters). With GLOSSETS_BENCH_DATA naming a folder that holds "b2jtab.tbl",
// "suptab.tbl" and "cdicteuc" (and perhaps "cdicteuc.xjdx"), those files are used instead.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "annotate/annotate.h"
#include "convert/convert.h"
#include "engine/counters.h"
#include "engine/engine.h"
#include "engine/indexbuild.h"
#include "codepages/codepage.h"
#include "platform/headless/headless.h"
#include "support.h"
#include "support/fixture.h"

namespace {

namespace fs = std::filesystem;

const HWND Owner = reinterpret_cast<HWND>(0x1000);
constexpr size_t ClipboardBytes = 6 * 1024;
constexpr int GeneratedWords = 100000;

void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadFile(const fs::path& name) {
  std::ifstream file(name, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// Every Big5 character of the table's range that GB 2312 holds maps to itself; the rest to one supplement.
std::vector<unsigned> WriteGeneratedTables() {
  std::string big5(Big5TableRead, '\0');
  std::string supplement(SupplementTableRead, '\0');
  const std::string unknown = "{?}";
  int offset = 2 * SupplementCount;
  supplement[0] = static_cast<char>(offset & 0xFF);
  supplement[1] = static_cast<char>(offset >> 8);
  supplement.replace(offset, unknown.size(), unknown);
  std::vector<unsigned> gbCodes;
  for (int number = 1; number <= Big5TableEntries; ++number) {
    unsigned code = Big5CodeOfNumber(number);
    char32_t ch = Big5CodeToUnicode(code >> 8, code & 0xFF);
    unsigned gb = ch ? UnicodeToGbCode(ch) : 0;
    if (gb) {
      big5[2 * (number - 1)] = static_cast<char>(gb >> 8);
      big5[2 * (number - 1) + 1] = static_cast<char>(gb & 0xFF);
      gbCodes.push_back(gb);
    } else {
      big5[2 * (number - 1)] = static_cast<char>(0x80);
    }
  }
  WriteFile("b2jtab.tbl", big5);
  WriteFile("suptab.tbl", supplement);
  return gbCodes;
}

void WriteGeneratedDictionary(const std::vector<unsigned>& gbCodes) {
  std::mt19937 random(7);
  std::uniform_int_distribution<size_t> character(0, gbCodes.size() - 1);
  std::uniform_int_distribution<int> length(1, 4);
  std::string text;
  for (int w = 0; w < GeneratedWords; ++w) {
    int n = length(random);
    for (int i = 0; i < n; ++i) {
      unsigned gb = gbCodes[character(random)];
      text += static_cast<char>(gb >> 8);
      text += static_cast<char>(gb & 0xFF);
    }
    text += " [pin1 yin1] /a gloss/another gloss/\r\n";
  }
  WriteFile("cdicteuc", text);
}

// Big5 text made of the dictionary's own headwords that Big5 can write, with punctuation and line ends.
std::string ClipboardFromDictionary() {
  std::string dictionary = ReadFile("cdicteuc");
  std::vector<std::string> headwords;
  size_t start = 0;
  while (start < dictionary.size()) {
    size_t end = dictionary.find('\n', start);
    if (end == std::string::npos) end = dictionary.size();
    size_t space = dictionary.find(' ', start);
    if (space < end && space > start) {
      std::string big5 = Utf8ToBig5(EucToUtf8(dictionary.substr(start, space - start)));
      if (big5.find('?') == std::string::npos) headwords.push_back(big5);
    }
    start = end + 1;
  }
  if (headwords.empty()) throw std::runtime_error("no headword of the dictionary can be written in Big5");
  std::mt19937 random(11);
  std::uniform_int_distribution<size_t> pick(0, headwords.size() - 1);
  std::string big5;
  for (int words = 1;; ++words) {
    std::string next = headwords[pick(random)];
    if (words % 7 == 0) next += "\xA1\x41";  // a Big5 comma
    if (words % 40 == 0) next += "\r\n";
    if (big5.size() + next.size() > ClipboardBytes) break;
    big5 += next;
  }
  big5.resize(ClipboardBytes, ' ');
  return big5;
}

// The data files in a scratch folder that is the current directory for the whole run.
class BenchFolder {
 public:
  BenchFolder() {
    const char* data = std::getenv("GLOSSETS_BENCH_DATA");
    fs::path given = data && *data ? fs::absolute(previous_ / data) : fs::path();
    folder_.emplace();
    if (!given.empty()) {
      for (const char* name : {"b2jtab.tbl", "suptab.tbl", "cdicteuc", "cdicteuc.xjdx"})
        if (fs::exists(given / name)) fs::copy_file(given / name, name);
      Source = "files from " + given.string();
    } else {
      WriteGeneratedDictionary(WriteGeneratedTables());
      Source = "generated tables and dictionary";
    }
    std::string error;
    if (!fs::exists("cdicteuc.xjdx") && !BuildIndexFile("cdicteuc", "cdicteuc.xjdx", &error))
      throw std::runtime_error(error);
    Clipboard = ClipboardFromDictionary();
  }
  std::string Source;
  std::string Clipboard;

 private:
  fs::path previous_ = fs::current_path();
  std::optional<fixture::DataDir> folder_;
};

BenchFolder& Folder() {
  static BenchFolder folder;
  return folder;
}

void Prepare(benchmark::State& state) {
  headless::Reset();
  headless::SetClipboard(Folder().Clipboard);
  state.SetLabel(Folder().Source);
}

void CaptureClipboardOf6KB(benchmark::State& state) {
  Prepare(state);
  for (auto _ : state) {
    CaptureClipboard(Owner);
    benchmark::DoNotOptimize(ConvertedText);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ClipboardBytes));
  ReleaseAll();
}
BENCHMARK(CaptureClipboardOf6KB)->Unit(benchmark::kMicrosecond);

// The scan alone, over a dictionary opened once: pages stay in the cache after the first run.
void AnnotateTextWarmCache(benchmark::State& state) {
  Prepare(state);
  CaptureClipboard(Owner);
  OpenDictionaries(Owner);
  AnnotateText(Owner);
  int64_t pagesBefore = PagesRead;
  for (auto _ : state) {
    AnnotateText(Owner);
    benchmark::DoNotOptimize(AnnotatedText);
  }
  state.counters["pages/run"] =
      benchmark::Counter(static_cast<double>(PagesRead - pagesBefore) / static_cast<double>(state.iterations()));
  ReleaseAll();
}
BENCHMARK(AnnotateTextWarmCache)->Unit(benchmark::kMicrosecond);

// Capture, open and annotate, as "Get Glossets" runs them before showing the pane; each run starts a new cache.
void GetGlossetsWithoutPane(benchmark::State& state) {
  Prepare(state);
  int64_t pagesBefore = PagesRead;
  for (auto _ : state) {
    CaptureClipboard(Owner);
    OpenDictionaries(Owner);
    AnnotateText(Owner);
    benchmark::DoNotOptimize(AnnotatedText);
  }
  state.counters["pages/run"] =
      benchmark::Counter(static_cast<double>(PagesRead - pagesBefore) / static_cast<double>(state.iterations()));
  ReleaseAll();
}
BENCHMARK(GetGlossetsWithoutPane)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
