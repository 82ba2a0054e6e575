// Helpers for the desktop tests: reading menus and panes, answering modal boxes from inside their loops.
#ifndef GLOSSETS_TESTS_GUI_H
#define GLOSSETS_TESTS_GUI_H

#include <QAction>
#include <QMenuBar>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace gui {

// The menu bar as "File>Get Glossets=106" lines in order, "File>-" for a separator.
std::vector<std::string> MenuLines(QMenuBar* bar);
QAction* FindAction(QMenuBar* bar, const QString& text);
// The bytes the layer holds for an EDIT pane.
std::string PaneBytes(HWND pane);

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

struct BoxState {
  bool Seen = false;
  QString Caption, Text;
  QWidget* Owner = nullptr;
  int Buttons = 0;
};
using BoxRun = std::shared_ptr<BoxState>;
// Reads the next message box and closes it with its OK button.
BoxRun AnswerMessageBox();

}  // namespace gui

#endif
