#include "foundation/controls/TextInputDialog.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace pm {

TextInputDialog::TextInputDialog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormInputStr"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  QFont font(QStringLiteral("ＭＳ ゴシック"));
  font.setPixelSize(16);
  setFont(font);

  firstPromptLabel = new QLabel(this);
  firstPromptLabel->setObjectName(QStringLiteral("lbPrompt1"));
  firstPromptLabel->setGeometry(14, 10, 412, 20);
  secondPromptLabel = new QLabel(this);
  secondPromptLabel->setObjectName(QStringLiteral("lbPrompt2"));
  secondPromptLabel->setGeometry(14, 31, 412, 20);

  inputPanel = new QFrame(this);
  inputPanel->setObjectName(QStringLiteral("Panel1"));
  inputPanel->setFrameShape(QFrame::NoFrame);
  inputPanel->setGeometry(0, 35, 440, 40);
  inputEdit = new QLineEdit(inputPanel);
  inputEdit->setObjectName(QStringLiteral("Edit1"));
  inputEdit->setGeometry(14, 6, 412, 28);

  btOK = new QPushButton(QStringLiteral("OK"), this);
  btOK->setObjectName(QStringLiteral("btOK"));
  btOK->setToolTip(QStringLiteral("操作を確定して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>, <Enter>"));
  btOK->setAutoDefault(false);
  btCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  btCancel->setToolTip(QStringLiteral("操作を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>"));
  btCancel->setAutoDefault(false);
  connect(btOK, &QPushButton::clicked, this, &TextInputDialog::btOKClick);
  connect(btCancel, &QPushButton::clicked, this, &TextInputDialog::btCancelClick);

  // The form sees every key first, as a key-preview form does.
  for (QWidget* child :
       {static_cast<QWidget*>(inputEdit), static_cast<QWidget*>(btOK), static_cast<QWidget*>(btCancel)})
    child->installEventFilter(this);

  resize(440, 159);
}

void TextInputDialog::btOKClick() { done(kModalOk); }

void TextInputDialog::btCancelClick() { done(kModalCancel); }

void TextInputDialog::done(int result) {
  modalResult_ = result;
  QDialog::done(result);
}

void TextInputDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TextInputDialog::FormShow() {
  modalResult_ = 0;
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
  }
  inputEdit->setFocus();
  if (DialogShown) DialogShown(this);
}

void TextInputDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  PlaceButtons();
}

void TextInputDialog::PlaceButtons() {
  // The buttons keep to the lower right corner whatever size the caller sets.
  const int w = 96, h = 30, gap = 10;
  btCancel->setGeometry(width() - gap - w - 4, height() - h - 12, w, h);
  btOK->setGeometry(btCancel->x() - gap - w, btCancel->y(), w, h);
  inputPanel->resize(width(), inputPanel->height());
  inputEdit->resize(width() - 28, inputEdit->height());
  firstPromptLabel->resize(width() - 28, firstPromptLabel->height());
  secondPromptLabel->resize(width() - 28, secondPromptLabel->height());
}

bool TextInputDialog::FormKey(QKeyEvent* event, bool inEdit) {
  // A key arriving after the result is set is the one that closed the
  // dialog: it must not type into the box.
  if (modalResult_ == kModalOk || modalResult_ == kModalCancel) return true;
  switch (event->key()) {
    case Qt::Key_Escape:
      btCancelClick();
      return true;
    case Qt::Key_F4:
      if (event->modifiers() & Qt::AltModifier) return false;
      btOKClick();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!inEdit) return false;
      btOKClick();
      return true;
    default:
      return false;
  }
}

bool TextInputDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::ShortcutOverride) {
      // Let the form's keys reach the KeyPress stage even where the edit box
      // would take them as shortcuts.
      if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_F4) event->accept();
      return false;
    }
    if (FormKey(key, watched == inputEdit)) return true;
  } else if (event->type() == QEvent::KeyRelease) {
    // Forwarded here once; the control still gets the release (a button
    // clicks on it), and the same event bubbling up to the form is skipped.
    forwardedKeyUp_ = event;
    if (MainKeyUp) MainKeyUp(static_cast<QKeyEvent*>(event));
    return false;
  }
  return QDialog::eventFilter(watched, event);
}

void TextInputDialog::keyPressEvent(QKeyEvent* event) {
  if (FormKey(event, false)) return;
  QDialog::keyPressEvent(event);
}

void TextInputDialog::keyReleaseEvent(QKeyEvent* event) {
  if (event != forwardedKeyUp_ && MainKeyUp) MainKeyUp(event);
  forwardedKeyUp_ = nullptr;
}

}  // namespace pm
