// SPDX-License-Identifier: MIT
// Desktop backend, program windows: implements BackendBeginPaint, BackendEndPaint, BackendDrawText,
// BackendTextOut, BackendFillRect, BackendTextExtent, BackendTextMetrics, BackendSysColor, BackendPaneFont,
// BackendScrollBarWidth, BackendScrollChanged, BackendSetFocus, BackendSetCursor, BackendClientOrigin and
// BackendTrackPopupMenu on Qt Widgets. A child window of a program class is a QWidget painted by its WM_PAINT
// through a QPainter (fonts as QFont, measures from QFontMetrics, a cell's top left at y and its baseline at
// the ascent), its input handed to the layer as messages, its WS_VSCROLL bar a QScrollBar at its right edge
// whose actions are WM_VSCROLL codes; a popup menu is a QMenu run where the program asks; the system colours
// are the application palette's. Left out: ExtTextOutW's spacing array (the font's own advances are used),
// and Qt's font fallback stays on.
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QWheelEvent>

#include <cmath>
#include <map>
#include <tuple>

#include "../inside.h"
#include "../keys.h"
#include "widgets.h"

namespace {

// The window whose WM_PAINT runs, the painter its drawing calls draw with, and the area Qt asked for.
HWND PaintingWindow = nullptr;
QPainter* Painter = nullptr;
QRect PaintArea;

QColor ColorOf(COLORREF color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }
COLORREF RefOf(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }
QRect RectOf(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
QString TextOf(std::u16string_view text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

// A font's description as Qt's font: the face (the application's when none is named), the characters'
// pixel height, weight, italic and underline. Made once for each description.
const QFont& QtFont(const LOGFONTW& font) {
  using Key = std::tuple<std::string, int, LONG, BYTE, BYTE>;
  static std::map<Key, QFont> fonts;
  Key key{layer::FaceOf(font), layer::PixelHeight(font), font.lfWeight, font.lfItalic, font.lfUnderline};
  auto found = fonts.find(key);
  if (found != fonts.end()) return found->second;
  QFont made = QApplication::font();
  if (!std::get<0>(key).empty()) made.setFamily(QString::fromStdString(std::get<0>(key)));
  made.setPixelSize(std::max(1, std::get<1>(key)));
  // Qt's weights are the same scale, 100 to 900; 0 is the normal one.
  made.setWeight(static_cast<QFont::Weight>(font.lfWeight > 0 ? std::clamp<LONG>(font.lfWeight, 100, 900) : 400));
  made.setItalic(font.lfItalic != 0);
  made.setUnderline(font.lfUnderline != 0);
  return fonts.emplace(key, made).first->second;
}

bool Painting(const layer::WindowRecord& window) { return window.Handle == PaintingWindow && Painter; }

// The window under a point of the screen, and the point in its client coordinates.
HWND WindowAt(const QPoint& global, QPoint* local) {
  QWidget* under = QApplication::widgetAt(global);
  HWND window = desktop::WindowOfWidget(under);
  if (QWidget* client = window ? desktop::ClientOf(window) : nullptr) *local = client->mapFromGlobal(global);
  return window;
}

WPARAM ButtonsOf(Qt::MouseButtons buttons) {
  return (buttons & Qt::LeftButton ? MK_LBUTTON : 0) | (buttons & Qt::RightButton ? MK_RBUTTON : 0);
}

void TakeModifiers(Qt::KeyboardModifiers modifiers) {
  layer::SetModifiers(modifiers & Qt::ShiftModifier, modifiers & Qt::ControlModifier);
}

// Qt's key as a virtual key, 0 for one the program does not take.
int VirtualKeyOf(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Equal: return VK_OEM_PLUS;
    case Qt::Key_Minus: return VK_OEM_MINUS;
    default: return 0;
  }
}

// The latest press: a second press of the left button on the same window, soon and near enough, is a double
// click, as the system judges it (Qt 6 gives that press and then a double click of its own, which is passed over).
struct Press {
  HWND Window = nullptr;
  ulong Time = 0;
  QPoint Global;
  ulong Stamp = 0;  // the latest press event's, any button's
  bool Counts = false;  // a first click, which a second one may make a double click
} LastPress;

UINT PressMessage(HWND under, const QMouseEvent& press) {
  QPoint global = press.globalPosition().toPoint();
  LastPress.Stamp = press.timestamp();
  if (press.button() != Qt::LeftButton) {
    LastPress.Counts = false;
    return WM_RBUTTONDOWN;
  }
  const QStyleHints* hints = QGuiApplication::styleHints();
  bool second = LastPress.Counts && LastPress.Window == under &&
                press.timestamp() - LastPress.Time <= static_cast<ulong>(hints->mouseDoubleClickInterval()) &&
                (global - LastPress.Global).manhattanLength() <= hints->mouseDoubleClickDistance();
  // A third press starts again, as on the system.
  LastPress.Counts = !second;
  LastPress.Window = under;
  LastPress.Time = press.timestamp();
  LastPress.Global = global;
  return second ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
}

// The bar's actions as the codes of WM_VSCROLL.
int CodeOf(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
    default: return -1;
  }
}

// A child window of a program class. Its bar (WS_VSCROLL) does not move by itself: each action becomes a
// WM_VSCROLL code and the bar shows the position that the procedure then sets.
class ProgramWidget : public QWidget {
 public:
  ProgramWidget(layer::WindowRecord& window, QWidget* parent) : QWidget(parent), handle_(window.Handle) {
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);  // the procedure takes the focus itself, with SetFocus
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAttribute(Qt::WA_OpaquePaintEvent, window.ClassBrush != nullptr);
    if (window.Style & WS_VSCROLL) {
      bar_ = new QScrollBar(Qt::Vertical, this);
      connect(bar_, &QScrollBar::actionTriggered, this, [this](int action) { Act(action); });
      connect(bar_, &QScrollBar::sliderReleased, this, [this] {
        layer::ScrollBarInput(handle_, SB_THUMBPOSITION, bar_->sliderPosition());
        layer::ScrollBarInput(handle_, SB_ENDSCROLL, 0);
        Follow();
      });
      bar_->installEventFilter(this);
      Follow();
    }
  }

  // The bar shows the record's range, page and position.
  void Follow() {
    layer::WindowRecord* w = layer::Find(handle_);
    if (!bar_ || !w) return;
    const layer::ScrollRecord& s = w->Scroll;
    QSignalBlocker block(bar_);
    int top = static_cast<int>(std::max<long long>(s.Min, static_cast<long long>(s.Max) - std::max<UINT>(s.Page, 1) + 1));
    bar_->setRange(s.Min, top);
    bar_->setPageStep(static_cast<int>(std::max<UINT>(s.Page, 1)));
    bar_->setSingleStep(1);
    if (!bar_->isSliderDown()) bar_->setValue(s.Pos);
    bar_->setEnabled(static_cast<long long>(s.Max) - s.Min + 1 > static_cast<long long>(s.Page));
    bar_->setVisible(layer::ScrollBarShown(*w));
    Place();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    layer::WindowRecord* w = layer::Find(handle_);
    COLORREF background = 0;
    // The class's brush erases what is to be painted, as WM_ERASEBKGND does.
    if (w && w->ClassBrush && layer::BrushColor(w->ClassBrush, &background)) painter.fillRect(event->rect(), ColorOf(background));
    desktop::PaintWindow(handle_, painter, event->rect());
  }

  void resizeEvent(QResizeEvent*) override { Place(); }

  bool event(QEvent* event) override {
    if (desktop::ForwardInput(handle_, this, event)) return true;
    return QWidget::event(event);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != bar_) return false;
    if (event->type() == QEvent::MouseButtonRelease && !bar_->isSliderDown()) {
      // An arrow or the track let go: the end of the scroll, as the system's bar says.
      QMetaObject::invokeMethod(this, [this] { layer::ScrollBarInput(handle_, SB_ENDSCROLL, 0); }, Qt::QueuedConnection);
    }
    if (event->type() == QEvent::Wheel) {
      // The wheel over the bar is the window's.
      return desktop::ForwardInput(handle_, this, event);
    }
    return false;
  }

 private:
  void Place() {
    if (!bar_) return;
    int barWidth = layer::BackendScrollBarWidth();
    bar_->setGeometry(width() - barWidth, 0, barWidth, height());
  }

  void Act(int action) {
    int code = CodeOf(action);
    if (code < 0) return;
    layer::ScrollBarInput(handle_, code, bar_->sliderPosition());
    if (!layer::Find(handle_)) return;
    // The thumb follows the pointer while it is dragged; otherwise the bar shows what the procedure set.
    layer::WindowRecord* w = layer::Find(handle_);
    if (code != SB_THUMBTRACK && w) bar_->setSliderPosition(w->Scroll.Pos);
  }

  HWND handle_;
  QScrollBar* bar_ = nullptr;
};

Qt::CursorShape ShapeOf(HCURSOR cursor) {
  auto is = [cursor](LPCSTR id) { return cursor == LoadCursorA(nullptr, id); };
  if (is(IDC_IBEAM)) return Qt::IBeamCursor;
  if (is(IDC_HAND)) return Qt::PointingHandCursor;
  if (is(IDC_SIZENS)) return Qt::SizeVerCursor;
  return Qt::ArrowCursor;
}

}  // namespace

namespace desktop {

HWND WindowOfWidget(QWidget* widget) {
  for (; widget; widget = widget->parentWidget()) {
    for (layer::WindowRecord* w : layer::AllWindows())
      if (desktop::ClientOf(w->Handle) == widget) return w->Handle;
  }
  return nullptr;
}

QWidget* CreateProgramWidget(layer::WindowRecord& window, QWidget* parent) {
  auto* widget = new ProgramWidget(window, parent);
  widget->setGeometry(window.X, window.Y, window.Width, window.Height);
  return widget;
}

void PaintWindow(HWND window, QPainter& painter, const QRect& area) {
  HWND outerWindow = PaintingWindow;
  QPainter* outerPainter = Painter;
  QRect outerArea = PaintArea;
  PaintingWindow = window;
  Painter = &painter;
  PaintArea = area;
  SendMessageA(window, WM_PAINT, 0, 0);
  PaintingWindow = outerWindow;
  Painter = outerPainter;
  PaintArea = outerArea;
}

bool ForwardInput(HWND window, QWidget* widget, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      TakeModifiers(mouse->modifiers());
      // The pointer's window: this one, or while a button is held the one it is over now (none: the point
      // stays the screen's).
      QPoint global = mouse->globalPosition().toPoint(), local = global;
      HWND under = window;
      if (widget->rect().contains(mouse->position().toPoint()))
        local = mouse->position().toPoint();
      else
        under = WindowAt(global, &local);
      WPARAM buttons = ButtonsOf(mouse->buttons());
      bool left = mouse->button() == Qt::LeftButton, right = mouse->button() == Qt::RightButton;
      if (event->type() == QEvent::MouseMove)
        layer::MouseMoved(under, local.x(), local.y(), buttons);
      else if (event->type() == QEvent::MouseButtonPress && (left || right))
        layer::MouseButton(under, PressMessage(under, *mouse), local.x(), local.y(), buttons);
      else if (event->type() == QEvent::MouseButtonDblClick && (left || right) && mouse->timestamp() != LastPress.Stamp)
        // A platform that gives the second press as a double click alone (no press before it).
        layer::MouseButton(under, left ? WM_LBUTTONDBLCLK : WM_RBUTTONDOWN, local.x(), local.y(), buttons);
      else if (event->type() == QEvent::MouseButtonRelease && (left || right))
        layer::MouseButton(under, left ? WM_LBUTTONUP : WM_RBUTTONUP, local.x(), local.y(), buttons);
      return true;
    }
    case QEvent::Wheel: {
      auto* wheel = static_cast<QWheelEvent*>(event);
      TakeModifiers(wheel->modifiers());
      int delta = wheel->angleDelta().y();
      if (delta == 0) return true;
      QPoint local = desktop::ClientOf(window)->mapFromGlobal(wheel->globalPosition().toPoint());
      layer::MouseWheel(window, local.x(), local.y(), delta, ButtonsOf(wheel->buttons()));
      return true;
    }
    case QEvent::Leave:
      layer::MouseLeft(window);
      return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      // Alt's keys are the menu's.
      if (key->modifiers() & Qt::AltModifier) return false;
      int virtualKey = VirtualKeyOf(key->key());
      if (!virtualKey) return false;
      TakeModifiers(key->modifiers());
      if (event->type() == QEvent::KeyRelease) {
        layer::KeyUp(virtualKey);
      } else {
        // What the key types, unless Ctrl is held (the layer gives the letters' control codes then).
        QString typed = key->modifiers() & Qt::ControlModifier ? QString() : key->text();
        if (virtualKey == VK_TAB) typed = QStringLiteral("\t");
        std::u16string units(reinterpret_cast<const char16_t*>(typed.utf16()), static_cast<size_t>(typed.size()));
        if (typed.size() == 1 && typed[0].unicode() < 0x20 && virtualKey != VK_RETURN && virtualKey != VK_TAB &&
            virtualKey != VK_BACK && virtualKey != VK_ESCAPE)
          units.clear();
        layer::KeyDown(virtualKey, units);
      }
      layer::SetModifiers(false, false);
      return true;
    }
    default:
      return false;
  }
}

void FollowScrollBar(HWND window) {
  if (auto* widget = dynamic_cast<ProgramWidget*>(desktop::WidgetOf(window))) widget->Follow();
}

}  // namespace desktop

namespace layer {

void BackendBeginPaint(WindowRecord& window, RECT* paint) {
  if (!Painting(window)) return;
  // Qt's area to paint is what the paint covers, the layer's invalidated rectangle within it.
  *paint = RECT{PaintArea.left(), PaintArea.top(), PaintArea.right() + 1, PaintArea.bottom() + 1};
}

void BackendEndPaint(WindowRecord&) {}

void BackendDrawText(WindowRecord& window, const DcRecord& dc, const std::string& text, const RECT& rect, UINT format) {
  if (!Painting(window)) return;  // only inside the window's own paint
  int flags = (format & DT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft) |
              (format & DT_VCENTER && format & DT_SINGLELINE ? Qt::AlignVCenter : Qt::AlignTop) |
              (format & DT_SINGLELINE ? Qt::TextSingleLine : Qt::TextWordWrap);
  Painter->setPen(ColorOf(dc.TextColor));
  Painter->drawText(RectOf(rect), flags, desktop::EucToQString(text));
}

void BackendTextOut(WindowRecord& window, const DcRecord& dc, int x, int y, UINT options, const RECT* rect,
                    std::u16string_view text) {
  if (!Painting(window)) return;
  const QFont& font = QtFont(FontOf(dc.Font));
  QFontMetrics metrics(font);
  QString shown = TextOf(text);
  Painter->save();
  if (rect && options & ETO_CLIPPED) Painter->setClipRect(RectOf(*rect), Qt::IntersectClip);
  if (rect && options & ETO_OPAQUE) Painter->fillRect(RectOf(*rect), ColorOf(dc.BkColor));
  if (dc.BkMode == OPAQUE && !shown.isEmpty())
    Painter->fillRect(QRect(x, y, metrics.horizontalAdvance(shown), metrics.height()), ColorOf(dc.BkColor));
  Painter->setFont(font);
  Painter->setPen(ColorOf(dc.TextColor));
  Painter->drawText(QPoint(x, y + metrics.ascent()), shown);
  Painter->restore();
}

void BackendFillRect(WindowRecord& window, const DcRecord&, const RECT& rect, COLORREF color) {
  if (Painting(window)) Painter->fillRect(RectOf(rect), ColorOf(color));
}

SIZE BackendTextExtent(const LOGFONTW& font, std::u16string_view text) {
  desktop::EnsureApplication();
  QFontMetrics metrics(QtFont(font));
  return SIZE{metrics.horizontalAdvance(TextOf(text)), metrics.height()};
}

void BackendTextMetrics(const LOGFONTW& font, TEXTMETRICW* tm) {
  desktop::EnsureApplication();
  const QFont& qfont = QtFont(font);
  QFontMetrics metrics(qfont);
  tm->tmHeight = metrics.height();
  tm->tmAscent = metrics.ascent();
  tm->tmDescent = metrics.descent();
  tm->tmInternalLeading = std::max(0, metrics.height() - qfont.pixelSize());
  tm->tmExternalLeading = std::max(0, metrics.leading());
  tm->tmAveCharWidth = metrics.averageCharWidth();
  tm->tmMaxCharWidth = metrics.maxWidth();
}

// The palette tells a dark theme from a light one: the program's colours follow it.
COLORREF BackendSysColor(int index) {
  desktop::EnsureApplication();
  QPalette palette = QApplication::palette();
  switch (index) {
    case COLOR_WINDOW: return RefOf(palette.color(QPalette::Active, QPalette::Base));
    case COLOR_WINDOWTEXT: return RefOf(palette.color(QPalette::Active, QPalette::Text));
    case COLOR_HIGHLIGHT: return RefOf(palette.color(QPalette::Active, QPalette::Highlight));
    case COLOR_HIGHLIGHTTEXT: return RefOf(palette.color(QPalette::Active, QPalette::HighlightedText));
    case COLOR_GRAYTEXT: return RefOf(palette.color(QPalette::Active, QPalette::PlaceholderText));
    default: return RefOf(palette.color(QPalette::Active, QPalette::WindowText));
  }
}

LOGFONTW BackendPaneFont(WindowRecord& top) {
  desktop::EnsureApplication();
  QFont font = desktop::PaneFontAt(top.ZoomStep);
  LOGFONTW made{};
  made.lfHeight = -QFontInfo(font).pixelSize();
  made.lfWeight = FW_NORMAL;
  made.lfCharSet = DEFAULT_CHARSET;
  std::u16string face = font.family().toStdU16String();
  face.resize(std::min<size_t>(face.size(), LF_FACESIZE - 1));
  std::copy(face.begin(), face.end(), made.lfFaceName);
  return made;
}

int BackendScrollBarWidth() {
  desktop::EnsureApplication();
  return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

void BackendScrollChanged(WindowRecord& window) { desktop::FollowScrollBar(window.Handle); }

void BackendSetFocus(HWND window) {
  if (!window) {
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    return;
  }
  if (QWidget* widget = desktop::ClientOf(window)) widget->setFocus(Qt::OtherFocusReason);
}

HWND BackendActiveWindow() {
  QWidget* active = QApplication::activeWindow();
  if (!active) return nullptr;
  for (WindowRecord* w : AllWindows())
    if (!w->Parent && desktop::WidgetOf(w->Handle) == active) return w->Handle;
  return nullptr;
}

void BackendSetCursor(HWND window, HCURSOR cursor) {
  QWidget* widget = window ? desktop::ClientOf(window) : nullptr;
  if (!widget) return;
  if (cursor) widget->setCursor(ShapeOf(cursor));
  else widget->setCursor(Qt::BlankCursor);
}

void BackendClientOrigin(WindowRecord& window, int* x, int* y) {
  QWidget* client = desktop::ClientOf(window.Handle);
  QPoint origin = client ? client->mapToGlobal(QPoint(0, 0)) : QPoint();
  *x = origin.x();
  *y = origin.y();
}

UINT_PTR BackendTrackPopup(const PopupRecord& popup, int x, int y, HWND owner) {
  desktop::EnsureApplication();
  QMenu menu(desktop::TopWidgetOf(owner));
  for (const PopupItem& item : popup.Items) {
    if (item.Flags & MF_SEPARATOR) {
      menu.addSeparator();
      continue;
    }
    QAction* action = menu.addAction(TextOf(item.Text));
    action->setData(QVariant::fromValue<qulonglong>(item.Id));
    action->setEnabled(!(item.Flags & MF_GRAYED));
    action->setCheckable(item.Flags & MF_CHECKED);
    action->setChecked(item.Flags & MF_CHECKED);
  }
  QAction* chosen = menu.exec(QPoint(x, y));
  return chosen ? static_cast<UINT_PTR>(chosen->data().toULongLong()) : 0;
}

}  // namespace layer
