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
  Label1 = new QLabel(QStringLiteral("問題番号を入力して下さい。"), this);
  Label1->setGeometry(14, 10, 232, 20);
  Edit1 = new QSpinBox(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setGeometry(14, 36, 120, 26);
  Edit1->setRange(1, 9999);
  Edit1->setWrapping(false);
  Edit1->setValue(1);
  Edit1->setAttribute(Qt::WA_InputMethodEnabled, false);
  btOK = DialogButton(this, "btOK", QStringLiteral("OK"), {56, 76, 94, 30},
                      "設定を確定して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>, 入力後<Enter>");
  btCancel = DialogButton(this, "btCancel", QStringLiteral("ｷｬﾝｾﾙ"), {156, 76, 94, 30},
                          "設定を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>");
  connect(btOK, &QPushButton::clicked, this, [this] { done(kModalOk); });
  connect(btCancel, &QPushButton::clicked, this, [this] { done(kModalCancel); });
  PreviewKeysOfChildren();
}

int NumberInputDialog::Execute(int number) {
  Edit1->setValue(number);
  if (exec() != kModalOk) return 0;
  Edit1->interpretText();
  return Edit1->value();
}

void NumberInputDialog::FormShow() {
  Edit1->setFocus();
  Edit1->selectAll();
}

bool NumberInputDialog::FormKey(QKeyEvent* event, QObject* target) {
  const bool inBox = target == Edit1 || target == Edit1->findChild<QLineEdit*>();
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!inBox) return false;
      Edit1->interpretText();
      done(kModalOk);
      return true;
    case Qt::Key_F4:
      Edit1->interpretText();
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
