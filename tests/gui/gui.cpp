// SPDX-License-Identifier: MIT
// Helpers for the desktop tests: reading menus and panes, answering modal boxes from inside their loops.
#include "gui.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/desktop/desktop.h"
#include "platform/desktop/widgets.h"
#include "platform/inside.h"

namespace gui {

namespace {

// Turns of the event loop to wait for a modal box to appear.
constexpr int AppearTries = 200;

// The text as a menu shows it: "&&" is one '&', a single '&' marks a mnemonic and is not shown.
std::string Shown(const QString& text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); i++) {
    // For "Salt && Pepper" the index moves on to the second '&', which is then added. For "F&old"
    // the '&' is skipped, giving "Fold"; a single '&' at the end is dropped too.
    if (text[i] == u'&' && i + 1 < text.size() && text[i + 1] == u'&') i++;
    else if (text[i] == u'&') continue;
    out += text[i];
  }
  return out.toStdString();
}

// Walks a popup depth first, lengthening the prefix by one title per level, so an item inside a
// nested popup reads "File>Sub>Item=5".
void AddLines(QMenu* menu, const std::string& prefix, std::vector<std::string>& lines) {
  for (QAction* action : menu->actions()) {
    if (action->isSeparator())
      lines.push_back(prefix + ">-");
    else if (action->menu())
      AddLines(action->menu(), prefix + ">" + Shown(action->text()), lines);
    else
      lines.push_back(prefix + ">" + Shown(action->text()) + "=" + std::to_string(action->data().toInt()));
  }
}

// Falls back to the first button when none is the default, and to null when the box has none.
QPushButton* DefaultButton(QWidget* box) {
  for (auto* button : box->findChildren<QPushButton*>())
    if (button->isDefault()) return button;
  auto buttons = box->findChildren<QPushButton*>();
  return buttons.isEmpty() ? nullptr : buttons.first();
}

void Deliver(QWidget* box, DialogInput input) {
  // Keys go to the widget with the focus, as the reader's would, or to the box itself when nothing
  // has it.
  QWidget* target = box->focusWidget() ? box->focusWidget() : box;
  switch (input) {
    case DialogInput::Enter:
      QTest::keyClick(target, Qt::Key_Return);
      break;
    case DialogInput::Escape:
      QTest::keyClick(target, Qt::Key_Escape);
      break;
    case DialogInput::OkButton:
      if (QPushButton* ok = DefaultButton(box)) QTest::mouseClick(ok, Qt::LeftButton);
      break;
    case DialogInput::Close:
      box->close();
      break;
  }
}

// One turn gives the box one input and then schedules the next turn, so the dialog's own loop
// handles the input in between.
void DialogTurn(DialogRun run, std::vector<DialogInput> inputs, std::function<void(QWidget*)> inspect, int tries) {
  QWidget* box = QApplication::activeModalWidget();
  // No box means either that it has not appeared yet, and the turn tries again after 10 ms for up
  // to 200 tries, or that it was seen and has closed, which ends the run.
  if (!box) {
    if (!run->Seen && tries < AppearTries)
      QTimer::singleShot(10, [=] { DialogTurn(run, inputs, inspect, tries + 1); });
    return;
  }
  if (!run->Seen) {
    run->Seen = true;
    if (inspect) inspect(box);
  }
  if (run->Delivered < inputs.size()) {
    // Counted before it is delivered, so the count is right even if this input closes the box.
    Deliver(box, inputs[run->Delivered++]);
  } else {
    // Inputs are used up and the box is still open: this is noted for the test, and Ok is pressed
    // so that the modal call can return.
    run->LeftOpen = true;
    Deliver(box, DialogInput::OkButton);
  }
  // Tied to the box: once it is gone the next turn never comes.
  QTimer::singleShot(0, box, [=] { DialogTurn(run, inputs, inspect, tries); });
}

}  // namespace

std::vector<std::string> MenuLines(QMenuBar* bar) {
  std::vector<std::string> lines;
  for (QAction* action : bar->actions())
    if (action->menu()) AddLines(action->menu(), Shown(action->text()), lines);
  return lines;
}

// Searches the popups' direct items by shown text and returns the first match; items of nested
// popups are not found.
QAction* FindAction(QMenuBar* bar, const QString& text) {
  for (QAction* top : bar->actions())
    if (top->menu())
      for (QAction* action : top->menu()->actions())
        if (Shown(action->text()) == text.toStdString()) return action;
  return nullptr;
}

// An unknown window and one that is no edit control give the same empty string as an empty pane.
std::string PaneBytes(HWND pane) {
  layer::WindowRecord* record = layer::Find(pane);
  return record && record->IsEdit ? record->Pane.Bytes() : std::string();
}

QPlainTextEdit* Edit(HWND pane) { return dynamic_cast<QPlainTextEdit*>(desktop::WidgetOf(pane)); }

void Pick(QMenuBar* bar, const char* item) {
  QAction* action = FindAction(bar, item);
  // A failed ASSERT returns from this helper only; the calling test goes on.
  ASSERT_NE(action, nullptr) << item;
  action->trigger();
  desktop::RunUntilIdle();
}

void Press(QWidget* widget, const char* keys) {
  QTest::keySequence(widget, QKeySequence(QString::fromLatin1(keys)));
  desktop::RunUntilIdle();
}

void TypeChinese(QWidget* widget, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(widget, &event);
}

// Returns before any input is given: the first turn waits for an event loop, normally that of the
// dialog opened next. The returned state is shared with the timers, so it can be read after the
// dialog has ended.
DialogRun AnswerDialog(std::vector<DialogInput> inputs, std::function<void(QWidget*)> inspect) {
  auto run = std::make_shared<DialogState>();
  QTimer::singleShot(0, [=] { DialogTurn(run, inputs, inspect, 0); });
  return run;
}

BoxAnswerer::BoxAnswerer() : timer_(new QTimer) {
  QObject::connect(timer_, &QTimer::timeout, [this] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    int buttons = static_cast<int>(box->buttons().size());
    // Recorded before the click, while the box is still there to be read. A box without an Ok
    // button stays open and is recorded again at each tick.
    boxes_.push_back(Box{box->windowTitle(), box->text(), box->parentWidget(), buttons});
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) QTest::mouseClick(ok, Qt::LeftButton);
  });
  timer_->start(5);
}

// The timer has no parent, and its callback uses this object, so it has to go with it.
BoxAnswerer::~BoxAnswerer() { delete timer_; }

}  // namespace gui
