// SPDX-License-Identifier: MIT
// Desktop backend, application: implements BackendWaitForMessage, BackendClipboardText, BackendClipboardUnicode,
// BackendEmptyClipboard and BackendSelectionText on Qt, and the start-up and test calls of desktop.h. The clipboard is the desktop's
// (QClipboard's "Clipboard" mode), the primary selection its "Selection" mode where the platform has one (X11);
// their Unicode text is handed over as Big5, another program's on X11 read by foreign.cpp. Every change of the
// clipboard is reported to the layer.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "codepages/codepage.h"
#include "../inside.h"
#include "desktop.h"
#include "widgets.h"

namespace {

// QApplication keeps references to these for its whole life.
int ArgumentCount = 1;
char ProgramName[] = "glossets";
char* DefaultArguments[] = {ProgramName, nullptr};
char** Arguments = DefaultArguments;

}  // namespace

namespace desktop {

void Start(int argc, char** argv) {
  if (QApplication::instance()) return;
  if (argc > 0 && argv) {
    ArgumentCount = argc;
    Arguments = argv;
  }
  auto* application = new QApplication(ArgumentCount, Arguments);
  // Windows end when their procedure destroys them, not when Qt closes the last one.
  application->setQuitOnLastWindowClosed(false);
  // Whose data it is, told without asking another program for it: it may never answer.
  QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, application, [] {
    layer::ClipboardChanged(ClipboardIsForeign(QClipboard::Clipboard) ? nullptr : desktop::OwnClipboardWindow());
  });
  // The focus the reader moves (a click in a pane, another program's window) is the layer's too. A popup
  // menu takes none, as the system's does not, nor do Qt's own widgets (the menu bar, a box's buttons): the
  // program's window keeps it while they have Qt's.
  QObject::connect(application, &QApplication::focusChanged, application, [](QWidget*, QWidget* now) {
    if (QApplication::activePopupWidget()) return;
    HWND window = desktop::WindowOfWidget(now);
    if (now && !window) return;
    layer::FocusMoved(window);
  });
  // The desktop entry that stands for the program: the desktop takes its name and icon from it.
  QGuiApplication::setDesktopFileName(QString::fromLatin1(ProgramName));
}

void EnsureApplication() { Start(0, nullptr); }

QString EucToQString(std::string_view euc) {
  std::string utf8 = EucToUtf8(euc);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

void Reset() {
  EnsureApplication();
  layer::ResetWindows();
  layer::ResetClipboard();
  layer::ResetMemory();
  QCoreApplication::processEvents();
}

int RunUntilIdle() {
  EnsureApplication();
  MSG message;
  while (true) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (layer::QueueEmpty()) return -1;
    if (!GetMessageA(&message, nullptr, 0, 0)) return static_cast<int>(message.wParam);
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

}  // namespace desktop

namespace layer {

bool BackendWaitForMessage() {
  desktop::EnsureApplication();
  while (QueueEmpty()) {
    // With no window left nothing can post a message any more.
    if (AllWindows().empty()) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

namespace {

// The text of the clipboard or the primary selection in UTF-8; another program's is read without Qt, which
// would wait on an owner that never answers.
std::optional<std::string> Utf8TextOf(QClipboard::Mode mode) {
  if (desktop::ClipboardIsForeign(mode)) return desktop::ForeignClipboardText(mode);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
  if (!data || !data->hasText()) return std::nullopt;
  return data->text().toStdString();
}

}  // namespace

std::optional<std::string> BackendClipboardText() {
  desktop::EnsureApplication();
  std::optional<std::string> text = Utf8TextOf(QClipboard::Clipboard);
  if (!text) return std::nullopt;
  return Utf8ToBig5(*text);
}

std::optional<std::u16string> BackendClipboardUnicode() {
  desktop::EnsureApplication();
  std::optional<std::string> text = Utf8TextOf(QClipboard::Clipboard);
  if (!text) return std::nullopt;
  return Utf8ToUtf16(*text);
}

std::optional<std::string> BackendSelectionText() {
  desktop::EnsureApplication();
  // Text selected in the program's own panes is the program's, not the reader's copy from elsewhere.
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard->supportsSelection() || clipboard->ownsSelection()) return std::nullopt;
  std::optional<std::string> text = Utf8TextOf(QClipboard::Selection);
  if (!text) return std::nullopt;
  return Utf8ToBig5(*text);
}

void BackendEmptyClipboard() {
  desktop::EnsureApplication();
  // Qt clears only a clipboard it owns: take it over with no data, then give it up, so that whoever held
  // the text loses it.
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setMimeData(new QMimeData, QClipboard::Clipboard);
  clipboard->clear(QClipboard::Clipboard);
}

}  // namespace layer
