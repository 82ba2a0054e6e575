// SPDX-License-Identifier: MIT
// Desktop backend, dialogs: implements BackendMessageBox, BackendDialog, BackendEndDialog and
// BackendSaveFileName on Qt. A message
// box is a modal QMessageBox with one OK button; a dialog is laid out from its template in dialog units and
// runs modally until EndDialog, its buttons and keys reaching the dialog procedure as WM_COMMAND. Left out:
// message box icons and buttons other than OK, control styles other than SS_CENTER, SS_LEFT and
// BS_DEFPUSHBUTTON, and controls other than STATIC and BUTTON (they are not created). The Save dialog is a modal
// QFileDialog: its title, filters, first name and folder from the request, the overwrite question unless the
// request leaves out OFN_OVERWRITEPROMPT; hooks, templates and the custom filter are left out.
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <cmath>
#include <strings.h>

#include "../inside.h"
#include "widgets.h"

namespace {

// The frame a dialog with WS_DLGFRAME gets around its client area, in pixels.
constexpr int DialogFrameWidth = 3;

int MulDiv(int value, int numerator, int denominator) {
  return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

// Static text shows '&' as a prefix: "&&" is one '&', a single '&' is dropped.
QString StaticText(LPCSTR text) {
  QString in = desktop::EucToQString(text ? text : ""), out;
  for (qsizetype i = 0; i < in.size(); i++) {
    if (in[i] == u'&' && i + 1 < in.size()) i++;
    else if (in[i] == u'&') continue;
    out += in[i];
  }
  return out;
}

class DialogBox : public QDialog {
 public:
  DialogBox(QWidget* owner, HWND handle, DLGPROC proc, int defaultId)
      : QDialog(owner), handle_(handle), proc_(proc), defaultId_(defaultId) {}

  void Command(int id) { proc_(handle_, WM_COMMAND, MAKELONG(id, BN_CLICKED), 0); }

 protected:
  // Enter is the default button's command and Escape is IDCANCEL; neither closes the box by itself.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) return QWidget::keyPressEvent(event);
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        Command(defaultId_);
        return;
      case Qt::Key_Escape:
        Command(IDCANCEL);
        return;
      default:
        QWidget::keyPressEvent(event);
    }
  }
  // Closing the box from outside asks the procedure, as Escape does.
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    Command(IDCANCEL);
  }
  void reject() override { Command(IDCANCEL); }

 private:
  HWND handle_;
  DLGPROC proc_;
  int defaultId_;
};

// Dialog units: a quarter of the font's average character width across, an eighth of its height down.
struct DialogUnits {
  explicit DialogUnits(const QFont& font) {
    QFontMetrics metrics(font);
    averageWidth = (metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
    lineHeight = metrics.height();
  }
  int Across(int units) const { return MulDiv(units, averageWidth, 4); }
  int Down(int units) const { return MulDiv(units, lineHeight, 8); }
  int averageWidth;
  int lineHeight;
};

// The control for a template item: a STATIC label or a BUTTON; null for any other class.
QWidget* CreateControl(DialogBox& box, const DLGITEMRES& item) {
  if (strcasecmp(item.ClassName, "STATIC") == 0) {
    auto* label = new QLabel(StaticText(item.Text), &box);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(((item.Style & 0x3) == SS_CENTER ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    return label;
  }
  if (strcasecmp(item.ClassName, "BUTTON") == 0) {
    auto* button = new QPushButton(desktop::EucToQString(item.Text ? item.Text : ""), &box);
    button->setDefault(item.Style & BS_DEFPUSHBUTTON);
    int id = item.Id;
    QObject::connect(button, &QPushButton::clicked, &box, [&box, id] { box.Command(id); });
    return button;
  }
  return nullptr;
}

// Lays the box out from its template: frame, size, controls and place; gives the first control with a tab stop.
QWidget* LayOut(DialogBox& box, const DLGRES& dialog, HWND owner) {
  bool captioned = (dialog.Style & WS_CAPTION) == WS_CAPTION;
  box.setWindowFlags(captioned ? Qt::Dialog : Qt::Dialog | Qt::FramelessWindowHint);
  box.setWindowModality(Qt::ApplicationModal);
  DialogUnits units(box.font());

  int frame = dialog.Style & WS_DLGFRAME ? DialogFrameWidth : dialog.Style & WS_BORDER ? 1 : 0;
  box.setFixedSize(units.Across(dialog.Cx) + 2 * frame, units.Down(dialog.Cy) + 2 * frame);
  if (frame) {
    auto* border = new QFrame(&box);
    border->setFrameShape(frame == 1 ? QFrame::Box : QFrame::Panel);
    border->setFrameShadow(frame == 1 ? QFrame::Plain : QFrame::Raised);
    border->setLineWidth(frame);
    border->setGeometry(0, 0, box.width(), box.height());
  }
  QWidget* firstStop = nullptr;
  for (int i = 0; i < dialog.ItemCount; i++) {
    const DLGITEMRES& item = dialog.Items[i];
    QWidget* control = CreateControl(box, item);
    if (!control) continue;
    control->setGeometry(frame + units.Across(item.X), frame + units.Down(item.Y), units.Across(item.Cx),
                         units.Down(item.Cy));
    control->setVisible(item.Style & WS_VISIBLE);
    if (item.Style & WS_TABSTOP && !firstStop) firstStop = control;
  }

  // The template's place is counted from the owner's client area.
  QPoint origin(units.Across(dialog.X), units.Down(dialog.Y));
  if (QWidget* client = desktop::ClientOf(owner)) origin = client->mapToGlobal(origin);
  box.move(origin);
  return firstStop;
}

}  // namespace

namespace layer {

int BackendMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT, bool utf8) {
  desktop::EnsureApplication();
  auto shown = [utf8](LPCSTR bytes) { return utf8 ? QString::fromUtf8(bytes) : desktop::EucToQString(bytes); };
  QMessageBox box(QMessageBox::NoIcon, shown(caption), shown(text), QMessageBox::Ok, desktop::TopWidgetOf(owner));
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  if (QAbstractButton* ok = box.button(QMessageBox::Ok)) ok->setIcon(QIcon());  // a plain OK, as the system's
  box.exec();
  return IDOK;
}

INT_PTR BackendDialog(HINSTANCE, const DLGRES& dialog, LPCSTR, HWND owner, DLGPROC proc, LPARAM param,
                      DialogRecord& record) {
  desktop::EnsureApplication();
  DialogBox box(desktop::TopWidgetOf(owner), record.Handle, proc, DefaultButtonId(dialog));
  QWidget* firstStop = LayOut(box, dialog, owner);
  QEventLoop loop;
  record.BackendData = &loop;
  if (proc(record.Handle, WM_INITDIALOG, 0, param) && firstStop) firstStop->setFocus();
  if (!record.Ended) {
    box.show();
    box.activateWindow();
    if (firstStop) firstStop->setFocus();
    loop.exec();
  }
  box.hide();
  return record.Result;
}

bool BackendSaveFileName(const OPENFILENAMEW& request, std::u16string* chosen, DWORD* filterIndex) {
  desktop::EnsureApplication();
  auto text = [](LPCWSTR units) {
    return units ? QString::fromUtf16(reinterpret_cast<const char16_t*>(units)) : QString();
  };
  // The request's pairs of a name and its patterns, as the toolkit writes a filter: "Name (*.txt *.text)".
  QStringList filters;
  for (LPCWSTR at = request.lpstrFilter; at && *at;) {
    QString name = text(at);
    while (*at) at++;
    at++;
    if (!*at) break;
    QString patterns = text(at).replace(u';', u' ');
    while (*at) at++;
    at++;
    filters << (name.contains(u'(') ? name : name + " (" + patterns + ")");
  }
  QFileDialog dialog(desktop::TopWidgetOf(request.hwndOwner), text(request.lpstrTitle));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setWindowModality(Qt::ApplicationModal);
  if (!(request.Flags & OFN_OVERWRITEPROMPT)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    if (request.nFilterIndex >= 1 && request.nFilterIndex <= static_cast<DWORD>(filters.size()))
      dialog.selectNameFilter(filters[static_cast<int>(request.nFilterIndex) - 1]);
  }
  if (request.lpstrInitialDir) dialog.setDirectory(text(request.lpstrInitialDir));
  QString first = text(request.lpstrFile);
  if (!first.isEmpty()) dialog.selectFile(first);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  QString path = dialog.selectedFiles().first();
  chosen->assign(reinterpret_cast<const char16_t*>(path.utf16()), static_cast<size_t>(path.size()));
  qsizetype index = filters.indexOf(dialog.selectedNameFilter());
  if (index >= 0) *filterIndex = static_cast<DWORD>(index + 1);
  return true;
}

void BackendEndDialog(DialogRecord& record) {
  if (record.BackendData) static_cast<QEventLoop*>(record.BackendData)->quit();
}

}  // namespace layer
