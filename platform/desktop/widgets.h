// SPDX-License-Identifier: MIT
// Desktop backend, inside: the Qt widgets behind window handles. Seen by the backend and its tests only.
#ifndef GLOSSETS_PLATFORM_DESKTOP_WIDGETS_H
#define GLOSSETS_PLATFORM_DESKTOP_WIDGETS_H

#include <QAction>
#include <QClipboard>
#include <QFont>
#include <QMainWindow>
#include <QPainter>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>
#include <string_view>

#include "../win32.h"

namespace layer {
struct WindowRecord;
}

namespace desktop {

// The Qt application, created on first use.
void EnsureApplication();

// The widget of a live window, or null.
QWidget* WidgetOf(HWND window);
// Where a window's children go: a top-level window's client area, else the window's own widget.
QWidget* ClientOf(HWND window);
// The top-level widget that a window belongs to, or null: the owner of message boxes and dialogs.
QWidget* TopWidgetOf(HWND window);

// Gives a top-level window with a menu its keys: mnemonics on the popup titles, F10, and the command
// shortcuts, shown beside their menu items.
void AddKeys(QMainWindow* frame, HWND window);
// The menu item that posts `command`, searched through every popup, or null.
QAction* MenuItemOf(const QList<QAction*>& actions, UINT command);
// Makes the text of every pane one step larger (1) or smaller (-1), or gives it its first size (0); panes made
// later take the same size. Places and selections stay as they are.
void ZoomPanes(QMainWindow* frame, int step);
// The program's window that put the clipboard's present data there, or null for another program.
HWND OwnClipboardWindow();
// Whether another program owns the clipboard (or the selection) on X11, told by the X server without asking
// the owner; then its text is read with ForeignClipboardText, and never through Qt, which would wait on it.
bool ClipboardIsForeign(QClipboard::Mode mode);
// The text (UTF-8) that another program holds there; nullopt when it has none or has not answered within a
// second, while the window's events other than input go on.
std::optional<std::string> ForeignClipboardText(QClipboard::Mode mode);

// The panes' font at a zoom step.
QFont PaneFontAt(int step);

// Windows of program classes: the widget of a child, the paint of a window (its WM_PAINT drawing with the
// painter, `area` what Qt asks for), the reader's input on a window's widget handed to the layer as messages
// (false for an event that is no input), and the bar following the window's scroll record.
QWidget* CreateProgramWidget(layer::WindowRecord& window, QWidget* parent);
void PaintWindow(HWND window, QPainter& painter, const QRect& area);
bool ForwardInput(HWND window, QWidget* widget, QEvent* event);
void FollowScrollBar(HWND window);
// The program's window that a widget stands for: its own or its nearest parent's; null for none.
HWND WindowOfWidget(QWidget* widget);

// The layer's byte texts (EUC-CN) as Qt text.
QString EucToQString(std::string_view euc);

}  // namespace desktop

#endif
