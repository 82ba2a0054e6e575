// Desktop backend, inside: the Qt widgets behind window handles. Seen by the backend and its tests only.
#ifndef GLOSSETS_PLATFORM_DESKTOP_WIDGETS_H
#define GLOSSETS_PLATFORM_DESKTOP_WIDGETS_H

#include <QMainWindow>
#include <QString>
#include <QWidget>
#include <string_view>

#include "../win32.h"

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

// The layer's byte texts (EUC-CN) as Qt text.
QString EucToQString(std::string_view euc);

}  // namespace desktop

#endif
