// SPDX-License-Identifier: MIT
// The window and another program's clipboard on X11: an owner that has stopped never holds the window up for
// longer than a moment, and a text sent in increments is read whole. Runs under Xvfb (session/foreign_clipboard.sh); on any other platform it is skipped.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "codepages/codepage.h"
#include "engine/engine.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/widgets.h"
#include "romaji/romaji.h"
#include "shell/shell.h"
#include "support/fixture.h"

namespace {

// The window that owns the clipboard now, asked of the X server.
xcb_window_t ClipboardOwner() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const char name[] = "CLIPBOARD";
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
  xcb_window_t owner = 0;
  if (atom) {
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
    if (reply) owner = reply->owner;
    free(reply);
  }
  free(atom);
  xcb_disconnect(connection);
  return owner;
}

// Another program that takes the clipboard with a text and keeps it while it lives; stopped, it never answers a
// request.
class ForeignOwner {
 public:
  ForeignOwner(const std::string& text, bool stopped) {
    xcb_window_t before = ClipboardOwner();
    int input[2];
    if (pipe(input) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(input[0], STDIN_FILENO);
      close(input[1]);
      execlp("xclip", "xclip", "-quiet", "-selection", "clipboard", "-i", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(input[0]);
    for (size_t at = 0; at < text.size();) {
      ssize_t written = write(input[1], text.data() + at, text.size() - at);
      if (written <= 0) break;
      at += static_cast<size_t>(written);
    }
    close(input[1]);
    // Stopped as soon as it owns the clipboard, before this program has handled the change.
    for (int i = 0; i < 500 && ClipboardOwner() == before; i++) usleep(10000);
    owns_ = ClipboardOwner() != before;
    if (stopped) kill(pid_, SIGSTOP);
  }
  ~ForeignOwner() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  bool Owns() const { return owns_; }

 private:
  pid_t pid_ = -1;
  bool owns_ = false;
};

// The window over the standard data, on a real X server.
class ForeignClipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop::Reset();
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs X11 (run under Xvfb)";
    fixture::WriteStandardData(data_);
    HINSTANCE instance = RegisterModule(&ShellResources);
    InitApplication(instance);
    InitInstance(instance, SW_SHOWNORMAL);
  }
  void TearDown() override {
    if (MainWindow) ClearAll(MainWindow);
    desktop::Reset();
    MainWindow = ResultsPane = SinglePane = RomajiPane = nullptr;
  }
  fixture::DataDir data_;
};

TEST_F(ForeignClipboard, AStoppedOwnerNeverFreezesTheWindow) {
  PostMessageA(MainWindow, WM_COMMAND, CmdFollowClipboard, 0);
  desktop::RunUntilIdle();

  // The window's events keep coming while the change is handled: the longest gap between two ticks.
  QElapsedTimer clock, sinceTick;
  qint64 longestGap = 0;
  QTimer ticks;
  QObject::connect(&ticks, &QTimer::timeout, [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
  auto runFor = [&](qint64 milliseconds, const std::function<bool()>& done) {
    clock.start();
    sinceTick.start();
    longestGap = 0;
    ticks.start(20);
    while (clock.elapsed() < milliseconds && !done()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      desktop::RunUntilIdle();
    }
    ticks.stop();
    return clock.elapsed();
  };

  ForeignOwner owner("學生", true);
  ASSERT_TRUE(owner.Owns()) << "xclip did not take the clipboard";
  // Followed, the change is asked for its text, which never comes: it is given up on, and nothing is glossed.
  runFor(2500, [] { return false; });
  EXPECT_LT(longestGap, 500) << "the window waited on the owner when the clipboard changed";
  EXPECT_EQ(ResultsPane, nullptr);

  // "Get Glossets" reads the clipboard, gives up within a second and runs to its end.
  PostMessageA(MainWindow, WM_COMMAND, CmdGetGlossets, 0);
  qint64 took = runFor(4000, [] { return ResultsPane != nullptr; });
  EXPECT_NE(ResultsPane, nullptr) << "the command ran to its end";
  EXPECT_LT(took, 2000) << "the read is given up after a second";
  EXPECT_LT(longestGap, 500) << "the window waited on the owner while the command read the clipboard";

  // The clipboard's Unicode text, which the reader view glosses, is given up on as soon.
  clock.start();
  ASSERT_TRUE(OpenClipboard(MainWindow));
  HANDLE unicode = GetClipboardData(CF_UNICODETEXT);
  CloseClipboard();
  EXPECT_EQ(unicode, nullptr);
  EXPECT_LT(clock.elapsed(), 2000) << "the Unicode read is given up after a second";
}

// A text larger than one property holds comes in increments: it is read to its end and glossed.
TEST_F(ForeignClipboard, ATextSentInIncrementsIsReadToItsEnd) {
  desktop::RunUntilIdle();

  // 1.5 MB, more than the owner puts in one property, its end marked.
  std::string text = "學生";
  while (text.size() < 1500000) text += "中國人的學生用電腦。\n";
  text += "颱風";
  ForeignOwner owner(text, false);
  ASSERT_TRUE(owner.Owns()) << "xclip did not take the clipboard";

  ASSERT_TRUE(OpenClipboard(MainWindow));
  HANDLE unicode = GetClipboardData(CF_UNICODETEXT);
  std::string read = unicode ? Utf16ToUtf8(static_cast<const WCHAR*>(GlobalLock(unicode))) : "";
  if (unicode) GlobalUnlock(unicode);
  CloseClipboard();
  EXPECT_EQ(read.size(), text.size());
  EXPECT_TRUE(read == text) << "the text read differs from the one copied";

  PostMessageA(MainWindow, WM_COMMAND, CmdGetGlossets, 0);
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 10000 && !ResultsPane) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    desktop::RunUntilIdle();
  }
  ASSERT_NE(ResultsPane, nullptr);
  ASSERT_NE(ResultsText, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ResultsText)).rfind(Utf8ToEuc("学生"), 0), 0u)
      << "the text's start is glossed";
}

}  // namespace
