// SPDX-License-Identifier: MIT
// Benchmark of the reader view on the desktop backend (Qt, offscreen): "Get All Glossets" of 100,000 characters
// of real text, glossed and shown, the pane painted once; with the process's peak memory. Run once: the figure
// is what a reader waits for.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "codepages/codepage.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/widgets.h"
#include "reader/reader.h"
#include "realtext.h"
#include "shell/shell.h"

namespace {

namespace fs = std::filesystem;

void ReaderShowsAllGlossets100k(benchmark::State& state) {
  fs::path data = std::getenv("GLOSSETS_BENCH_DATA") ? fs::path(std::getenv("GLOSSETS_BENCH_DATA"))
                                                      : fs::path(GLOSSETS_DATA_DIR);
  if (!fs::exists(data / "cdicteuc")) {
    state.SkipWithError("no data: build it first");
    return;
  }
  fs::path previous = fs::current_path();
  fs::current_path(data);
  desktop::Reset();
  InstallReaderView(&EntriesReaderView);
  HINSTANCE instance = RegisterModule(&ShellResources);
  InitApplication(instance);
  InitInstance(instance, SW_SHOWNORMAL);
  const std::string text = RealTextOfLength(100000);
  QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  state.counters["start MiB"] = PeakMebibytes();
  for (auto _ : state) {
    PostMessageA(MainWindow, WM_COMMAND, CmdGetAllGlossets, 0);
    desktop::RunUntilIdle();
    desktop::WidgetOf(ResultsPane)->grab();  // laid out and painted as the reader first sees it
  }
  auto* pane = dynamic_cast<QPlainTextEdit*>(desktop::WidgetOf(ResultsPane));
  state.counters["pane characters"] = pane ? static_cast<double>(pane->document()->characterCount()) : 0;
  state.counters["peak MiB"] = PeakMebibytes();
  ClearAll(MainWindow);
  CloseReaderView();
  InstallReaderView(nullptr);
  desktop::Reset();
  fs::current_path(previous);
}
BENCHMARK(ReaderShowsAllGlossets100k)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  desktop::Start(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
