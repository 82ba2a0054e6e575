// SPDX-License-Identifier: MIT
// Benchmark of "Get All Glossets" through the window on the headless backend: 6,399 bytes of real text (the
// paragraphs of tests/support, repeated) over the generated data of the build, or the folder that
// GLOSSETS_BENCH_DATA names. Each run is the whole command: capture, conversion, annotation and the pane.
// With the reader view installed: "Get Glossets" of a sentence, and "Get All Glossets" of 100,000 characters,
// with the process's peak memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "convert/convert.h"
#include "codepages/codepage.h"
#include "platform/headless/headless.h"
#include "page/pane.h"
#include "reader/reader.h"
#include "realtext.h"
#include "shell/shell.h"

namespace {

namespace fs = std::filesystem;

// All that ConvertedText holds of the copied text.
constexpr size_t TextBytes = ConvertedTextSize - 1;

// The paragraphs in Big5, repeated and cut to TextBytes at a character's end.
std::string RealText() {
  std::ifstream file(GLOSSETS_PARAGRAPHS, std::ios::binary);
  std::ostringstream utf8;
  utf8 << file.rdbuf();
  std::string paragraphs = Utf8ToBig5(utf8.str()), text;
  if (paragraphs.empty()) return text;
  while (text.size() < TextBytes) text += paragraphs;
  size_t end = 0;
  while (end < TextBytes) {
    size_t width = static_cast<unsigned char>(text[end]) >= 0xA1 ? 2 : 1;
    if (end + width > TextBytes) break;
    end += width;
  }
  text.resize(end);
  text.resize(TextBytes, ' ');
  return text;
}

// Starts the window in the data folder; false with the state told why when the data is not there.
bool StartWindow(benchmark::State& state, fs::path* previous, bool reader = false) {
  const char* given = std::getenv("GLOSSETS_BENCH_DATA");
  fs::path data = given && *given ? fs::absolute(given) : fs::path(GLOSSETS_DATA_DIR);
  for (const char* name : {"b2jtab.tbl", "suptab.tbl", "cdicteuc", "cdicteuc.xjdx"})
    if (!fs::exists(data / name)) {
      state.SkipWithError(((data / name).string() + " is missing: build the data first").c_str());
      return false;
    }
  *previous = fs::current_path();
  fs::current_path(data);
  headless::Reset();
  InstallReaderView(reader ? &EntriesReaderView : nullptr);
  HINSTANCE instance = RegisterModule(&ShellResources);
  InitApplication(instance);
  InitInstance(instance, SW_SHOWNORMAL);
  state.SetLabel(data.string());
  return true;
}

void StopWindow(const fs::path& previous) {
  ClearAll(MainWindow);
  InstallReaderView(nullptr);
  CloseReaderView();
  headless::Reset();
  fs::current_path(previous);
}

// How much the pane holds, and of how many characters of the copied text (its last line says when not all).
void CountResults(benchmark::State& state) {
  const char* results = ResultsText ? reinterpret_cast<const char*>(ResultsText) : "";
  state.counters["results bytes"] = static_cast<double>(strlen(results));
  int glossed = 0, copied = 0;
  if (const char* last = strstr(results, "(glossed ")) sscanf(last, "(glossed %d of %d", &glossed, &copied);
  state.counters["glossed characters"] = glossed;
}

// The first "Get All Glossets" after start or "Clear All": the dictionary's page cache starts empty.
void GetAllGlossetsColdCache(benchmark::State& state) {
  fs::path previous;
  if (!StartWindow(state, &previous)) return;
  const std::string text = RealText();
  for (auto _ : state) {
    headless::SetClipboard(text);
    headless::PostCommand(MainWindow, CmdGetAllGlossets);
    headless::RunUntilIdle();
    state.PauseTiming();
    CountResults(state);
    headless::PostCommand(MainWindow, CmdClearAll);
    headless::RunUntilIdle();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  StopWindow(previous);
}
BENCHMARK(GetAllGlossetsColdCache)->Unit(benchmark::kMillisecond);

// "Get All Glossets" again on the same text: the pages it needs are in the cache.
void GetAllGlossetsWarmCache(benchmark::State& state) {
  fs::path previous;
  if (!StartWindow(state, &previous)) return;
  const std::string text = RealText();
  headless::SetClipboard(text);
  headless::PostCommand(MainWindow, CmdGetAllGlossets);
  headless::RunUntilIdle();
  for (auto _ : state) {
    headless::PostCommand(MainWindow, CmdGetAllGlossets);
    headless::RunUntilIdle();
  }
  CountResults(state);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  StopWindow(previous);
}
BENCHMARK(GetAllGlossetsWarmCache)->Unit(benchmark::kMillisecond);

// The reader view of "Get Glossets" on a sentence: the command as ever and the reader's words beside it.
void ReaderGetGlossetsSentence(benchmark::State& state) {
  fs::path previous;
  if (!StartWindow(state, &previous, true)) return;
  const std::string sentence = "中央氣象局今天上午發布颱風警報，強烈颱風預計明天清晨登陸臺灣東部。";
  headless::SetClipboardText(sentence);
  for (auto _ : state) {
    headless::PostCommand(MainWindow, CmdGetGlossets);
    headless::RunUntilIdle();
  }
  state.counters["pane units"] = GetWindowTextLengthW(ResultsPane);
  StopWindow(previous);
}
BENCHMARK(ReaderGetGlossetsSentence)->Unit(benchmark::kMillisecond);

// The reader view of "Get All Glossets" on 100,000 characters of real text, every word with its entries.
void ReaderGetAllGlossets100k(benchmark::State& state) {
  fs::path previous;
  if (!StartWindow(state, &previous, true)) return;
  const std::string text = RealTextOfLength(100000);
  headless::SetClipboardText(text);
  for (auto _ : state) {
    headless::PostCommand(MainWindow, CmdGetAllGlossets);
    headless::RunUntilIdle();
  }
  state.counters["pane units"] = GetWindowTextLengthW(ResultsPane);
  state.counters["peak MiB"] = PeakMebibytes();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  StopWindow(previous);
}
BENCHMARK(ReaderGetAllGlossets100k)->Unit(benchmark::kMillisecond)->Iterations(5);

// The page of 5,000 characters from the command to its first paint: the split, the lookups, the word list's text
// under the page, the page's document and its layout, and the paint of what shows.
void ReaderPage5kToFirstPaint(benchmark::State& state) {
  fs::path previous;
  if (!StartWindow(state, &previous, true)) return;
  const std::string text = RealTextOfLength(5000);
  headless::SetClipboardText(text);
  for (auto _ : state) {
    headless::PostCommand(MainWindow, CmdGetGlossets);
    headless::RunUntilIdle();
  }
  const page::Layout* layout = page::LayoutOf(ReaderPagePane());
  state.counters["lines"] = layout ? static_cast<double>(layout->Lines.size()) : 0;
  state.counters["texts painted"] = static_cast<double>(headless::PaintLog(ReaderPagePane()).size());
  StopWindow(previous);
}
BENCHMARK(ReaderPage5kToFirstPaint)->Unit(benchmark::kMillisecond);

// A page down in the page of 100,000 characters, painted.
void ReaderPageScrollStep100k(benchmark::State& state) {
  fs::path previous;
  if (!StartWindow(state, &previous, true)) return;
  headless::SetClipboardText(RealTextOfLength(100000));
  headless::PostCommand(MainWindow, CmdGetAllGlossets);
  headless::RunUntilIdle();
  HWND pane = ReaderPagePane();
  for (auto _ : state) {
    SendMessageA(pane, WM_VSCROLL, page::ScrollOf(pane) + 2000 < page::LayoutOf(pane)->Height ? SB_PAGEDOWN : SB_TOP, 0);
    headless::RunUntilIdle();
  }
  state.counters["peak MiB"] = PeakMebibytes();
  StopWindow(previous);
}
BENCHMARK(ReaderPageScrollStep100k)->Unit(benchmark::kMillisecond);

// "Known" (Ctrl+K) on the keyboard's word of the page of 5,000 characters, the word list's text and the page
// redrawn, painted; each step marks or unmarks, so the file stays one word long. known.txt is written into a
// user folder of the benchmark's own.
void ReaderMarkKnown5k(benchmark::State& state) {
  fs::path previous;
  const char* home = std::getenv("XDG_DATA_HOME");
  std::string before = home ? home : "";
  fs::path folder = fs::temp_directory_path() / ("glossets-bench-" + std::to_string(getpid()));
  setenv("XDG_DATA_HOME", folder.c_str(), 1);
  if (StartWindow(state, &previous, true)) {
    headless::SetClipboardText(RealTextOfLength(5000));
    headless::PostCommand(MainWindow, CmdGetGlossets);
    headless::RunUntilIdle();
    for (auto _ : state) {
      headless::PostCommand(MainWindow, CmdKnown);
      headless::RunUntilIdle();
    }
    state.counters["texts painted"] = static_cast<double>(headless::PaintLog(ReaderPagePane()).size());
    StopWindow(previous);
  }
  if (home) setenv("XDG_DATA_HOME", before.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  fs::remove_all(folder);
}
BENCHMARK(ReaderMarkKnown5k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
