/*
 * Implements the key handling shared by small modal dialogs. The dialog filters the events of its
 * child controls, so a press reaches the subclass's FormKey first and goes on to the control only
 * when FormKey declines it. modalResult_ links the parts: done sets it, showEvent clears it, and a
 * nonzero value blocks further presses. A subclass has to call PreviewKeysOfChildren once its
 * controls exist.
 */
#include "foundation/controls/KeyPreviewDialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace pm {

QPushButton* DialogButton(QWidget* parent, const char* name, const QString& caption, const QRect& at,
                          const char* hint) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromUtf8(name));
  b->setGeometry(at);
  b->setAutoDefault(false);
  if (hint) b->setToolTip(QString::fromUtf8(hint));
  return b;
}

QHBoxLayout* OkCancelRow(QPushButton*& ok, QPushButton*& cancel) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  ok = new QPushButton(QStringLiteral("OK"));
  ok->setObjectName(QStringLiteral("btOK"));
  cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"));
  cancel->setObjectName(QStringLiteral("btCancel"));
  for (QPushButton* b : {ok, cancel}) {
    b->setMinimumSize(90, 30);
    b->setAutoDefault(false);
    row->addWidget(b);
  }
  return row;
}

KeyPreviewDialog::KeyPreviewDialog(QWidget* owner) : QDialog(owner) {}

void KeyPreviewDialog::PreviewKeysOfChildren() {
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

void KeyPreviewDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  modalResult_ = 0;
  FormShow();
  if (DialogShown) DialogShown(this);
}

// The result is stored before the base class hides the dialog, so a press arriving during closing
// is already swallowed. accept and reject also come through here.
void KeyPreviewDialog::done(int result) {
  modalResult_ = result;
  QDialog::done(result);
}

bool KeyPreviewDialog::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ShortcutOverride: {
      // The form's keys reach the key-press stage even where a control would
      // take them as shortcuts.
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Escape || key == Qt::Key_F4 || key == Qt::Key_F1 || key == Qt::Key_Return ||
          key == Qt::Key_Enter)
        event->accept();
      return false;
    }
    case QEvent::KeyPress:
      if (modalResult_ != 0) return true;
      // A press that both FormKey and the control decline bubbles up to keyPressEvent, so FormKey
      // can see one key twice, the second time with the dialog as target.
      if (FormKey(static_cast<QKeyEvent*>(event), watched)) return true;
      break;
    case QEvent::KeyRelease:
      // Forwarded once here; the same event bubbling up to the form is
      // skipped there.
      forwardedKeyUp_ = event;
      if (MainKeyUp) MainKeyUp(static_cast<QKeyEvent*>(event));
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

void KeyPreviewDialog::keyPressEvent(QKeyEvent* event) {
  if (modalResult_ != 0 || FormKey(event, this)) return;
  QDialog::keyPressEvent(event);
}

void KeyPreviewDialog::keyReleaseEvent(QKeyEvent* event) {
  // The stored pointer is only compared, not dereferenced, because the event may be gone by then.
  if (event != forwardedKeyUp_ && MainKeyUp) MainKeyUp(event);
  forwardedKeyUp_ = nullptr;
}

}  // namespace pm
