// SPDX-License-Identifier: MIT
// Desktop backend, keys: keyboard access to a top-level window's menu and commands. The menu resource holds
// no mnemonics and no accelerators, so the backend adds them: each popup title gets a mnemonic (Alt+F opens
// "File"), and every key of the layer's table (keys.h) either stands beside the menu item of its command,
// where it shows, or, when the window's menu has no item for the command, works anywhere in the window. The
// zoom keys make the panes' text larger and smaller.
#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

#include "../keys.h"
#include "widgets.h"

namespace {

// Opens the first popup of the menu bar, as F10 does in desktop programs.
void OpenFirstMenu(QMainWindow* frame) {
  QMenuBar* bar = frame->menuBar();
  for (QAction* action : bar->actions())
    if (action->menu() && action->isEnabled()) {
      bar->setActiveAction(action);
      return;
    }
}

void ZoomIn(QMainWindow* frame) { desktop::ZoomPanes(frame, 1); }
void ZoomOut(QMainWindow* frame) { desktop::ZoomPanes(frame, -1); }
void ZoomReset(QMainWindow* frame) { desktop::ZoomPanes(frame, 0); }

void (*ActionOf(KeyAction action))(QMainWindow*) {
  switch (action) {
    case KeyAction::OpenMenu: return OpenFirstMenu;
    case KeyAction::ZoomIn: return ZoomIn;
    case KeyAction::ZoomOut: return ZoomOut;
    case KeyAction::ZoomReset: return ZoomReset;
    default: return nullptr;
  }
}

// The title with a mnemonic before its first letter or digit that no earlier title took; `text` is already
// escaped ("&&" for a shown '&'), and a title left with no free letter gets none.
QString WithMnemonic(const QString& text, QSet<QChar>& taken) {
  for (qsizetype i = 0; i < text.size(); i++) {
    if (text[i] == u'&') {
      i++;  // the second '&' of a pair
      continue;
    }
    QChar letter = text[i].toLower();
    if (!text[i].isLetterOrNumber() || taken.contains(letter)) continue;
    taken.insert(letter);
    return text.left(i) + u'&' + text.mid(i);
  }
  return text;
}

}  // namespace

namespace desktop {

QAction* MenuItemOf(const QList<QAction*>& actions, UINT command) {
  for (QAction* action : actions) {
    if (QMenu* popup = action->menu()) {
      if (QAction* found = MenuItemOf(popup->actions(), command)) return found;
    } else if (!action->isSeparator() && action->data().toUInt() == command) {
      return action;
    }
  }
  return nullptr;
}

void AddKeys(QMainWindow* frame, HWND window) {
  QMenuBar* bar = frame->menuBar();
  QSet<QChar> taken;
  for (QAction* action : bar->actions())
    if (action->menu()) action->setText(WithMnemonic(action->text(), taken));
  for (const KeyBinding& key : WindowKeys) {
    QKeySequence keys(QString::fromLatin1(key.Keys));
    QAction* item = key.Command ? MenuItemOf(bar->actions(), key.Command) : nullptr;
    if (item) {
      // The item's own shortcut: shown beside it, and it triggers the item's command.
      item->setShortcut(keys);
      if (auto run = ActionOf(key.Action)) QObject::connect(item, &QAction::triggered, frame, [frame, run] { run(frame); });
      continue;
    }
    auto* action = new QAction(frame);
    action->setShortcut(keys);
    UINT command = key.Command;
    auto run = ActionOf(key.Action);
    QObject::connect(action, &QAction::triggered, frame, [frame, window, command, run] {
      if (run) run(frame);
      else PostMessageA(window, WM_COMMAND, command, 0);
    });
    frame->addAction(action);
  }
}

}  // namespace desktop
