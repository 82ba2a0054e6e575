// SPDX-License-Identifier: MIT
// Benchmark of the reader view on the desktop backend (Qt, offscreen): "Get All Glossets" of 100,000 characters
// of real text, glossed and shown, the pane painted once; with the process's peak memory. Run once: the figure
// is what a reader waits for.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "codepages/codepage.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/widgets.h"
#include "reader/reader.h"
#include "shell/shell.h"

namespace {

namespace fs = std::filesystem;

std::string Paragraphs(size_t characters) {
  std::ifstream file(GLOSSETS_PARAGRAPHS, std::ios::binary);
  std::ostringstream read;
  read << file.rdbuf();
  std::string paragraphs = read.str(), text;
  size_t count = 0;
  while (!paragraphs.empty() && count < characters) {
    for (size_t at = 0; at < paragraphs.size() && count < characters; count++) {
      size_t from = at;
      NextUtf8(paragraphs, &at);
      text.append(paragraphs, from, at - from);
    }
  }
  return text;
}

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
  const std::string text = Paragraphs(100000);
  QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  state.counters["start MiB"] = static_cast<double>(before.ru_maxrss) / 1024.0;
  for (auto _ : state) {
    PostMessageA(MainWindow, WM_COMMAND, CmdGetAllGlossets, 0);
    desktop::RunUntilIdle();
    desktop::WidgetOf(ResultsPane)->grab();  // laid out and painted as the reader first sees it
  }
  auto* pane = dynamic_cast<QPlainTextEdit*>(desktop::WidgetOf(ResultsPane));
  state.counters["pane characters"] = pane ? static_cast<double>(pane->document()->characterCount()) : 0;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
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
