// Desktop backend, keys: keyboard access to a top-level window's menu and commands. The menu resource holds
// no mnemonics and no accelerators, so the backend adds them: each popup title gets a mnemonic (Alt+F opens
// "File"), and every key of the table below either stands beside the menu item of its command, where it
// shows, or, when the window's menu has no item for the command, works anywhere in the window. The zoom keys
// make the panes' text larger and smaller.
#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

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

// A key of a top-level window: posts WM_COMMAND with Command to the window, or, when Command is 0, runs
// the backend's own Action. A key with both has a menu item whose command the backend carries out itself
// (the zoom of the panes' text, which the program leaves to the backend): item and key run the Action.
struct KeyBinding {
  const char* Keys;  // Qt's portable notation: "Ctrl+G", "F1"
  UINT Command;
  void (*Action)(QMainWindow* frame);
};

void ZoomIn(QMainWindow* frame) { desktop::ZoomPanes(frame, 1); }
void ZoomOut(QMainWindow* frame) { desktop::ZoomPanes(frame, -1); }
void ZoomReset(QMainWindow* frame) { desktop::ZoomPanes(frame, 0); }

// "Clear All" (108) has no key on purpose: it empties the clipboard, so an accident should take the menu.
const KeyBinding Keys[] = {
    {"Ctrl+G", 106, nullptr},        // Get Glossets
    {"Ctrl+Shift+G", 109, nullptr},  // Get All Glossets
    {"Ctrl+D", 105, nullptr},  // Single Definition
    {"F1", 102, nullptr},      // About
    {"Ctrl+Q", 101, nullptr},  // Exit
    {"Ctrl+R", 107, nullptr},  // the romaji pane, which has no menu item
    {"F10", 0, OpenFirstMenu},
    {"Ctrl+=", 115, ZoomIn},  // Larger Text
    {"Ctrl++", 0, ZoomIn},    // the same key with Shift, and the keypad's plus
    {"Ctrl+-", 116, ZoomOut},   // Smaller Text
    {"Ctrl+0", 117, ZoomReset},  // Normal Size
};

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
  for (const KeyBinding& key : Keys) {
    QKeySequence keys(QString::fromLatin1(key.Keys));
    QAction* item = key.Command ? MenuItemOf(bar->actions(), key.Command) : nullptr;
    if (item) {
      // The item's own shortcut: shown beside it, and it triggers the item's command.
      item->setShortcut(keys);
      if (auto run = key.Action) QObject::connect(item, &QAction::triggered, frame, [frame, run] { run(frame); });
      continue;
    }
    auto* action = new QAction(frame);
    action->setShortcut(keys);
    UINT command = key.Command;
    auto run = key.Action;
    QObject::connect(action, &QAction::triggered, frame, [frame, window, command, run] {
      if (run) run(frame);
      else PostMessageA(window, WM_COMMAND, command, 0);
    });
    frame->addAction(action);
  }
}

}  // namespace desktop
