/*
 * Lays out a small fixed-size modal box around a spin box and hands the accepted number back to
 * the caller. Execute loads the start value and runs the modal loop. The two buttons and the keys
 * seen by FormKey end that loop through done, and Execute turns the result code into the number or
 * 0.
 */
#include "editor/NumberInputDialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace pm {

NumberInputDialog::NumberInputDialog(QWidget* owner) : KeyPreviewDialog(owner) {
  setObjectName(QStringLiteral("TFormInputNumber"));
  setWindowTitle(QStringLiteral("問題番号へ移動"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  QFont font(QStringLiteral("ＭＳ ゴシック"));
  font.setPixelSize(13);
  setFont(font);
  setFixedSize(260, 118);
  lbPrompt = new QLabel(QStringLiteral("問題番号を入力して下さい。"), this);
  lbPrompt->setGeometry(14, 10, 232, 20);
  edNumber = new QSpinBox(this);
  edNumber->setObjectName(QStringLiteral("Edit1"));
  edNumber->setGeometry(14, 36, 120, 26);
  edNumber->setRange(1, 9999);
  edNumber->setWrapping(false);
  edNumber->setValue(1);
  edNumber->setAttribute(Qt::WA_InputMethodEnabled, false);
  btOK = DialogButton(this, "btOK", QStringLiteral("OK"), {56, 76, 94, 30},
                      "設定を確定して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>, 入力後<Enter>");
  btCancel = DialogButton(this, "btCancel", QStringLiteral("ｷｬﾝｾﾙ"), {156, 76, 94, 30},
                          "設定を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>");
  connect(btOK, &QPushButton::clicked, this, [this] { done(kModalOk); });
  connect(btCancel, &QPushButton::clicked, this, [this] { done(kModalCancel); });
  PreviewKeysOfChildren();
}

int NumberInputDialog::Execute(int number) {
  edNumber->setValue(number);
  if (exec() != kModalOk) return 0;
  // Typed text may not have become the value yet, so it is parsed before value() is read. The
  // range starts at 1, so a confirmed number cannot be mistaken for the 0 of a cancel.
  edNumber->interpretText();
  return edNumber->value();
}

void NumberInputDialog::FormShow() {
  edNumber->setFocus();
  edNumber->selectAll();
}

bool NumberInputDialog::FormKey(QKeyEvent* event, QObject* target) {
  // A spin box takes its typing in an inner QLineEdit, so the target can be either object.
  const bool inBox = target == edNumber || target == edNumber->findChild<QLineEdit*>();
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!inBox) return false;
      edNumber->interpretText();
      done(kModalOk);
      return true;
    case Qt::Key_F4:
      edNumber->interpretText();
      done(kModalOk);
      return true;
    case Qt::Key_Escape:
      done(kModalCancel);
      return true;
    default:
      return false;
  }
}

}  // namespace pm
