// SPDX-License-Identifier: MIT
// Helpers for the desktop tests: reading menus and panes, answering modal boxes from inside their loops.
#ifndef GLOSSETS_TESTS_GUI_H
#define GLOSSETS_TESTS_GUI_H

#include <QAction>
#include <QMenuBar>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32.h"

class QPlainTextEdit;
class QWidget;

namespace gui {

// The menu bar as "File>Get Glossets=106" lines in order, "File>-" for a separator.
std::vector<std::string> MenuLines(QMenuBar* bar);
QAction* FindAction(QMenuBar* bar, const QString& text);
// The bytes the layer holds for an EDIT pane.
std::string PaneBytes(HWND pane);
inline QString Utf8(const char* text) { return QString::fromUtf8(text); }
// The widget of an EDIT pane; null for none.
QPlainTextEdit* Edit(HWND pane);
// Picks a menu item and runs the loop until its command is done (a test failure when there is none).
void Pick(QMenuBar* bar, const char* item);
// Presses keys in a widget as a reader does, and runs the loop until their command is done.
void Press(QWidget* widget, const char* keys);

// Chinese text typed the way an input method commits it.
void TypeChinese(QWidget* widget, const QString& text);

enum class DialogInput { Enter, Escape, OkButton, Close };
struct DialogState {
  bool Seen = false;
  size_t Delivered = 0;   // inputs that reached the box while it was open
  bool LeftOpen = false;  // still open after the last input: closed with its Ok button
};
using DialogRun = std::shared_ptr<DialogState>;
// Answers the next modal dialog, one input per turn of its loop; `inspect` sees it first.
DialogRun AnswerDialog(std::vector<DialogInput> inputs, std::function<void(QWidget*)> inspect = nullptr);

// Answers every message box that appears while it lives with its OK button, and keeps what each showed.
class BoxAnswerer {
 public:
  struct Box {
    QString Caption, Text;
    QWidget* Owner;
    int Buttons;
  };
  BoxAnswerer();
  ~BoxAnswerer();
  BoxAnswerer(const BoxAnswerer&) = delete;
  BoxAnswerer& operator=(const BoxAnswerer&) = delete;
  const std::vector<Box>& Boxes() const { return boxes_; }

 private:
  QTimer* timer_;
  std::vector<Box> boxes_;
};

}  // namespace gui

#endif
