// SPDX-License-Identifier: MIT
// Desktop backend, windows: implements BackendCreated, BackendShown, BackendTextChanged, BackendMoved,
// BackendDestroying, BackendGetSelection, BackendSetSelection, BackendMenuChecked, BackendInvalidate,
// BackendClientSize, BackendMenuEnabled and BackendSetClipboardText on Qt Widgets. A top-level window is a QMainWindow with a white client
// area, painted by its procedure's WM_PAINT and sized by it through WM_SIZE, and a menu bar built from its menu
// resource (a run of MFT_RADIOCHECK items is one group of radio marks); an EDIT pane is a QPlainTextEdit at its
// pixel place in the client area, its text zoomed as the window's keys ask. Left out: icons, cursors, single-line EDITs
// (every EDIT is multi-line), and class brushes other than white (the program registers one class, with the
// white brush).
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>
#include <QTimer>
#include <unistd.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "../frame.h"
#include "../inside.h"
#include "../keys.h"
#include "desktop.h"
#include "widgets.h"

namespace {

std::map<HWND, QPointer<QWidget>> Widgets;
std::map<HWND, QPointer<QWidget>> Clients;

// Zoom of the panes' text (steps and bounds in keys.h): kept by each top-level window as its "zoom"
// property, for all its panes.
constexpr char ZoomProperty[] = "zoom";

// Marks data copied out of a pane, with the process and the pane: "pid:handle".
constexpr char OwnerFormat[] = "application/x-glossets-owner";

class MainFrame : public QMainWindow {
 public:
  explicit MainFrame(HWND handle) : handle_(handle) {}
  HWND Handle() const { return handle_; }

 protected:
  // The close box asks the window procedure, which decides whether the window goes.
  void closeEvent(QCloseEvent* event) override {
    PostMessageA(handle_, WM_CLOSE, 0, 0);
    event->ignore();
  }

 private:
  HWND handle_;
};

// Menu resource texts carry no mnemonics: a literal '&' stays an '&' (the backend's keys add their own).
QString MenuText(LPCSTR text) { return desktop::EucToQString(text ? text : "").replace('&', "&&"); }

// The menu resource is a flat list: MF_POPUP opens a popup, MF_END closes the innermost open one.
void BuildMenu(QMenuBar* bar, const MENURES& menu, HWND window) {
  std::vector<QMenu*> open;
  QActionGroup* radios = nullptr;  // the group of the latest run of radio items
  for (int i = 0; i < menu.ItemCount; i++) {
    const MENUITEMRES& item = menu.Items[i];
    if (!(item.Flags & MFT_RADIOCHECK)) radios = nullptr;
    if (item.Flags & MF_POPUP) {
      QString text = MenuText(item.Text);
      QMenu* popup = open.empty() ? bar->addMenu(text) : open.back()->addMenu(text);
      open.push_back(popup);
      continue;
    }
    if (item.Flags & MF_SEPARATOR) {
      if (!open.empty()) open.back()->addSeparator();
    } else {
      QString text = MenuText(item.Text);
      QAction* action = open.empty() ? bar->addAction(text) : open.back()->addAction(text);
      action->setData(static_cast<int>(item.Id));
      if (item.Flags & MFT_RADIOCHECK) {
        // Qt draws the radio mark for the items of an exclusive group; which one is checked stays the program's.
        if (!radios) {
          radios = new QActionGroup(action->parent());
          radios->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        }
        action->setCheckable(true);
        radios->addAction(action);
      }
      UINT id = item.Id;
      // A check mark is the program's to set (CheckMenuItem): the one Qt gives a checkable item is taken back.
      QObject::connect(action, &QAction::triggered, action, [window, id, action](bool checked) {
        if (action->isCheckable()) action->setChecked(!checked);
        PostMessageA(window, WM_COMMAND, id, 0);
      });
    }
    if (item.Flags & MF_END && !open.empty()) open.pop_back();
  }
}

// The client area: its paint is the window procedure's WM_PAINT, over the white background; the mouse over
// it and the keys while it has the focus are the window's messages.
class ClientArea : public QWidget {
 public:
  ClientArea(HWND handle, QWidget* parent) : QWidget(parent), handle_(handle) {
    setMouseTracking(true);
    setContextMenuPolicy(Qt::PreventContextMenu);
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    bool maximized = window()->isMaximized();
    SendMessageA(handle_, WM_SIZE, maximized ? SIZE_MAXIMIZED : SIZE_RESTORED, MAKELONG(width(), height()));
  }

  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    desktop::PaintWindow(handle_, painter, event->rect());
  }

  bool event(QEvent* event) override {
    if (desktop::ForwardInput(handle_, this, event)) return true;
    return QWidget::event(event);
  }

 private:
  HWND handle_;
};

QWidget* CreateFrame(layer::WindowRecord& window) {
  auto* frame = new MainFrame(window.Handle);
  frame->setWindowTitle(desktop::EucToQString(window.Title));
  auto* client = new ClientArea(window.Handle, frame);
  client->setAutoFillBackground(true);
  QPalette palette = client->palette();
  palette.setColor(QPalette::Window, Qt::white);
  client->setPalette(palette);
  frame->setCentralWidget(client);
  if (window.Menu) {
    frame->menuBar()->setNativeMenuBar(false);
    BuildMenu(frame->menuBar(), *window.Menu, window.Handle);
    desktop::AddKeys(frame, window.Handle);
  }
  int menuHeight = window.Menu ? frame->menuBar()->sizeHint().height() : 0;
  if (window.Width == CW_USEDEFAULT)
    frame->resize(DefaultClientWidth, DefaultClientHeight + menuHeight);
  else
    frame->resize(window.Width, window.Height);
  if (window.X != CW_USEDEFAULT) frame->move(window.X, window.Y);
  Clients[window.Handle] = client;
  return frame;
}

// An EDIT pane. Its document always shows the record's PaneText, one document position per shown place, so
// that a cursor position is a place the layer maps to bytes.
class Pane : public QPlainTextEdit {
 public:
  Pane(HWND handle, QWidget* parent) : QPlainTextEdit(parent), handle_(handle) {
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) { Changed(position, removed, added); });
  }

  // The pane's font at the zoom step.
  void Zoom(int step) { setFont(desktop::PaneFontAt(step)); }

  void Show(const std::u16string& shown) {
    syncing_ = true;
    setPlainText(QString::fromUtf16(shown.data(), static_cast<qsizetype>(shown.size())));
    syncing_ = false;
  }

 protected:
  // Text copied or dragged out of the pane carries the pane's mark, so that its clipboard change is known as
  // the program's own.
  // The widget's own data names its formats itself and would hide the mark: its formats are copied over.
  QMimeData* createMimeDataFromSelection() const override {
    std::unique_ptr<QMimeData> selected(QPlainTextEdit::createMimeDataFromSelection());
    auto* data = new QMimeData;
    for (const QString& format : selected->formats()) data->setData(format, selected->data(format));
    QString owner = QString("%1:%2").arg(getpid()).arg(reinterpret_cast<quintptr>(handle_));
    data->setData(OwnerFormat, owner.toLatin1());
    return data;
  }

 private:
  // The document's text with every line break as '\n'.
  QString Text() const {
    QString text = document()->toRawText();
    for (QChar& ch : text)
      if (ch == QChar::ParagraphSeparator || ch == QChar::LineSeparator) ch = u'\n';
    return text;
  }

  // The reader changed the text: the same change goes to the record's bytes. Qt may report a wider range
  // than what changed (it does for the whole document at times), so the range is narrowed to what differs.
  void Changed(int position, int removed, int added) {
    if (syncing_) return;
    layer::WindowRecord* record = layer::Find(handle_);
    if (!record) return;
    QString now = Text();
    // What the pane showed before the change: the record's shown text, which the document always holds.
    const std::u16string& before = record->Pane.Shown();
    QStringView old(before.data(), static_cast<qsizetype>(before.size()));
    qsizetype p = std::clamp<qsizetype>(position, 0, std::min(old.size(), now.size()));
    qsizetype gone = std::clamp<qsizetype>(removed, 0, old.size() - p);
    qsizetype come = std::clamp<qsizetype>(added, 0, now.size() - p);
    if (old.size() - gone + come != now.size() || old.left(p) != now.left(p)) {
      // A report that does not fit the texts: take the span between their common ends instead.
      p = 0;
      while (p < old.size() && p < now.size() && old[p] == now[p]) p++;
      qsizetype tail = 0;
      while (tail < old.size() - p && tail < now.size() - p && old[old.size() - 1 - tail] == now[now.size() - 1 - tail])
        tail++;
      gone = old.size() - p - tail;
      come = now.size() - p - tail;
    }
    while (gone > 0 && come > 0 && old[p] == now[p]) {
      p++;
      gone--;
      come--;
    }
    while (gone > 0 && come > 0 && old[p + gone - 1] == now[p + come - 1]) {
      gone--;
      come--;
    }
    std::u16string typed;
    for (QChar ch : now.mid(p, come)) {
      // A character outside the basic plane takes two places here; as two '?' bytes it keeps them.
      typed += ch.isSurrogate() ? u'?' : static_cast<char16_t>(ch.unicode());
    }
    record->Pane.Replace(static_cast<size_t>(p), static_cast<size_t>(gone), typed);
    if (record->Pane.Shown().size() != static_cast<size_t>(now.size())) {
      // The new bytes joined with their neighbours into other characters: show what the bytes now hold.
      QPointer<Pane> self(this);
      QTimer::singleShot(0, this, [self] {
        layer::WindowRecord* again = self ? layer::Find(self->handle_) : nullptr;
        if (!again) return;
        int caret = self->textCursor().position();
        self->Show(again->Pane.Shown());
        QTextCursor cursor = self->textCursor();
        cursor.setPosition(std::min(caret, static_cast<int>(again->Pane.Shown().size())));
        self->setTextCursor(cursor);
      });
    }
  }

  HWND handle_;
  bool syncing_ = false;
};

QWidget* CreatePane(layer::WindowRecord& window, QWidget* parent) {
  auto* pane = new Pane(window.Handle, parent);
  pane->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  pane->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  pane->setVerticalScrollBarPolicy(window.Style & WS_VSCROLL ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  if (window.Style & WS_BORDER) {
    pane->setFrameShape(QFrame::Box);
    pane->setFrameShadow(QFrame::Plain);
    pane->setLineWidth(1);
  } else {
    pane->setFrameShape(QFrame::NoFrame);
  }
  QPalette palette = pane->palette();
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, Qt::black);
  if (window.Style & ES_NOHIDESEL) {
    // The selection stays as visible while another window or the menu has the focus.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
  } else {
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Inactive, QPalette::Base));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Inactive, QPalette::Text));
  }
  pane->setPalette(palette);
  pane->setGeometry(window.X, window.Y, window.Width, window.Height);
  pane->Zoom(parent ? parent->window()->property(ZoomProperty).toInt() : 0);
  pane->Show(window.Pane.Shown());
  return pane;
}

// The place whose bytes hold `byte`: the place that starts there or the one it falls inside.
size_t PlaceOf(const PaneText& text, size_t byte, bool roundUp) {
  size_t places = text.Shown().size();
  // The first place that ends after `byte`: positions only grow from place to place.
  size_t low = 0, high = places;
  while (low < high) {
    size_t middle = low + (high - low) / 2;
    if (text.ByteAt(middle + 1) <= byte) low = middle + 1;
    else high = middle;
  }
  size_t place = low;
  if (roundUp && place < places && text.ByteAt(place) < byte) place++;
  return place;
}

}  // namespace

namespace desktop {

QWidget* WidgetOf(HWND window) {
  auto found = Widgets.find(window);
  return found == Widgets.end() ? nullptr : found->second.data();
}

QWidget* ClientOf(HWND window) {
  auto found = Clients.find(window);
  if (found != Clients.end() && found->second) return found->second.data();
  return WidgetOf(window);
}

QWidget* TopWidgetOf(HWND window) {
  QWidget* widget = WidgetOf(window);
  return widget ? widget->window() : nullptr;
}

QFont PaneFontAt(int step) {
  QFont font = QApplication::font("QPlainTextEdit");
  font.setPointSizeF(font.pointSizeF() * std::pow(ZoomStepFactor, step));
  return font;
}

// The panes zoom themselves; the program's own windows hear of the font (WM_SETFONT) and scale theirs.
void ZoomPanes(QMainWindow* frame, int step) {
  int now = step == 0 ? 0 : std::clamp(frame->property(ZoomProperty).toInt() + step, SmallestZoomStep, LargestZoomStep);
  frame->setProperty(ZoomProperty, now);
  for (Pane* pane : frame->findChildren<Pane*>()) pane->Zoom(now);
  auto* main = dynamic_cast<MainFrame*>(frame);
  layer::WindowRecord* record = main ? layer::Find(main->Handle()) : nullptr;
  if (!record || record->ZoomStep == now) return;
  record->ZoomStep = now;
  layer::ZoomChanged(record->Handle);
}

HWND OwnClipboardWindow() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
  if (!data || !data->hasFormat(OwnerFormat)) return nullptr;
  QList<QByteArray> owner = data->data(OwnerFormat).split(':');
  if (owner.size() != 2 || owner[0].toLongLong() != getpid()) return nullptr;
  HWND pane = reinterpret_cast<HWND>(static_cast<quintptr>(owner[1].toULongLong()));
  return layer::Find(pane) ? pane : nullptr;
}

}  // namespace desktop

namespace layer {

void BackendCreated(WindowRecord& window) {
  desktop::EnsureApplication();
  QWidget* parent = window.Parent ? desktop::ClientOf(window.Parent) : nullptr;
  QWidget* widget = nullptr;
  if (window.IsEdit) {
    widget = CreatePane(window, parent);
  } else if (!parent) {
    widget = CreateFrame(window);
  } else {
    widget = desktop::CreateProgramWidget(window, parent);
  }
  widget->setVisible(false);
  Widgets[window.Handle] = widget;
  window.BackendData = widget;
}

void BackendShown(WindowRecord& window) {
  if (QWidget* widget = desktop::WidgetOf(window.Handle)) widget->setVisible(window.Visible);
}

void BackendTextChanged(WindowRecord& window) {
  QWidget* widget = desktop::WidgetOf(window.Handle);
  if (auto* pane = dynamic_cast<Pane*>(widget)) {
    pane->Show(window.Pane.Shown());
  } else if (widget && !window.Parent) {
    widget->setWindowTitle(desktop::EucToQString(window.Title));
  }
}

void BackendMoved(WindowRecord& window) {
  QWidget* widget = desktop::WidgetOf(window.Handle);
  if (!widget) return;
  if (window.Parent) {
    widget->setGeometry(window.X, window.Y, window.Width, window.Height);
  } else {
    widget->move(window.X, window.Y);
    widget->resize(window.Width, window.Height);
  }
}

void BackendDestroying(WindowRecord& window) {
  // A window's widget may be gone with its parent's already.
  if (QWidget* widget = desktop::WidgetOf(window.Handle)) delete widget;
  Widgets.erase(window.Handle);
  Clients.erase(window.Handle);
  window.BackendData = nullptr;
}

void BackendGetSelection(WindowRecord& pane, size_t* start, size_t* end) {
  auto* edit = dynamic_cast<QPlainTextEdit*>(desktop::WidgetOf(pane.Handle));
  if (!edit) {
    *start = *end = 0;
    return;
  }
  QTextCursor cursor = edit->textCursor();
  pane.SelStart = pane.Pane.ByteAt(static_cast<size_t>(cursor.selectionStart()));
  pane.SelEnd = pane.Pane.ByteAt(static_cast<size_t>(cursor.selectionEnd()));
  *start = pane.SelStart;
  *end = pane.SelEnd;
}

void BackendSetSelection(WindowRecord& pane, size_t start, size_t end) {
  auto* edit = dynamic_cast<QPlainTextEdit*>(desktop::WidgetOf(pane.Handle));
  if (!edit) return;
  // A widget selects whole places: a byte inside a character widens the selection to take it in.
  int from = static_cast<int>(PlaceOf(pane.Pane, start, false));
  int to = static_cast<int>(PlaceOf(pane.Pane, end, start != end));
  QTextCursor cursor = edit->textCursor();
  cursor.setPosition(from);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  edit->setTextCursor(cursor);
  pane.SelStart = pane.Pane.ByteAt(static_cast<size_t>(from));
  pane.SelEnd = pane.Pane.ByteAt(static_cast<size_t>(to));
}

void BackendMenuChecked(WindowRecord& window, UINT item, bool checked) {
  auto* frame = dynamic_cast<QMainWindow*>(desktop::WidgetOf(window.Handle));
  QAction* action = frame ? desktop::MenuItemOf(frame->menuBar()->actions(), item) : nullptr;
  if (!action) return;
  action->setCheckable(true);
  action->setChecked(checked);
}

void BackendInvalidate(WindowRecord& window) {
  const RECT& r = window.InvalidRect;
  if (QWidget* client = desktop::ClientOf(window.Handle)) client->update(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
}

void BackendMenuEnabled(WindowRecord& window, UINT item, bool enabled) {
  auto* frame = dynamic_cast<QMainWindow*>(desktop::WidgetOf(window.Handle));
  if (QAction* action = frame ? desktop::MenuItemOf(frame->menuBar()->actions(), item) : nullptr) action->setEnabled(enabled);
}

// The text carries the owner's mark, as a copy out of a pane does, so that the change is known as the
// program's own.
void BackendSetClipboardText(const std::u16string& text, HWND owner) {
  desktop::EnsureApplication();
  auto* data = new QMimeData;
  data->setText(QString::fromStdU16String(text));
  data->setData(OwnerFormat, QString("%1:%2").arg(getpid()).arg(reinterpret_cast<quintptr>(owner)).toLatin1());
  QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

void BackendClientSize(WindowRecord& window, int* width, int* height) {
  QWidget* client = desktop::ClientOf(window.Handle);
  *width = client ? client->width() : 0;
  *height = client ? client->height() : 0;
}

}  // namespace layer
