// SPDX-License-Identifier: MIT
// Benchmark of the reader view on the desktop backend (Qt, offscreen): "Get All Glossets" of 100,000 characters
// of real text, glossed and shown, the page painted once, with the process's peak memory (run once: the figure is
// what a reader waits for); the page of 5,000 characters from the command to its first paint; a scroll step of
// the page of 100,000 characters, painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "codepages/codepage.h"
#include "page/pane.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/widgets.h"
#include "reader/reader.h"
#include "realtext.h"
#include "shell/shell.h"

namespace {

namespace fs = std::filesystem;

// The window in the data folder with the text on the clipboard; false with the state told why without data.
bool Start(benchmark::State& state, fs::path* previous, size_t characters) {
  fs::path data = std::getenv("GLOSSETS_BENCH_DATA") ? fs::path(std::getenv("GLOSSETS_BENCH_DATA"))
                                                      : fs::path(GLOSSETS_DATA_DIR);
  if (!fs::exists(data / "cdicteuc")) {
    state.SkipWithError("no data: build it first");
    return false;
  }
  *previous = fs::current_path();
  fs::current_path(data);
  desktop::Reset();
  InstallReaderView(&EntriesReaderView);
  HINSTANCE instance = RegisterModule(&ShellResources);
  InitApplication(instance);
  InitInstance(instance, SW_SHOWNORMAL);
  const std::string text = RealTextOfLength(characters);
  QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  return true;
}

void Stop(const fs::path& previous) {
  ClearAll(MainWindow);
  CloseReaderView();
  InstallReaderView(nullptr);
  desktop::Reset();
  fs::current_path(previous);
}

// The command, then the page laid out and painted as the reader first sees it.
void GlossAndPaint(int command) {
  PostMessageA(MainWindow, WM_COMMAND, command, 0);
  desktop::RunUntilIdle();
  if (QWidget* page = desktop::WidgetOf(ReaderPagePane())) page->grab();
}

void ReaderShowsAllGlossets100k(benchmark::State& state) {
  fs::path previous;
  if (!Start(state, &previous, 100000)) return;
  state.counters["start MiB"] = PeakMebibytes();
  for (auto _ : state) GlossAndPaint(CmdGetAllGlossets);
  auto* pane = dynamic_cast<QPlainTextEdit*>(desktop::WidgetOf(ResultsPane));
  state.counters["word list characters"] = pane ? static_cast<double>(pane->document()->characterCount()) : 0;
  state.counters["peak MiB"] = PeakMebibytes();
  Stop(previous);
}
BENCHMARK(ReaderShowsAllGlossets100k)->Unit(benchmark::kMillisecond)->Iterations(1);

void ReaderPage5kToFirstPaint(benchmark::State& state) {
  fs::path previous;
  if (!Start(state, &previous, 5000)) return;
  for (auto _ : state) GlossAndPaint(CmdGetGlossets);
  Stop(previous);
}
BENCHMARK(ReaderPage5kToFirstPaint)->Unit(benchmark::kMillisecond);

void ReaderPageScrollStep100k(benchmark::State& state) {
  fs::path previous;
  if (!Start(state, &previous, 100000)) return;
  GlossAndPaint(CmdGetAllGlossets);
  HWND pane = ReaderPagePane();
  QWidget* widget = desktop::WidgetOf(pane);
  for (auto _ : state) {
    SendMessageA(pane, WM_VSCROLL, page::ScrollOf(pane) + 2000 < page::LayoutOf(pane)->Height ? SB_PAGEDOWN : SB_TOP, 0);
    if (widget) widget->grab();
  }
  Stop(previous);
}
BENCHMARK(ReaderPageScrollStep100k)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  desktop::Start(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
