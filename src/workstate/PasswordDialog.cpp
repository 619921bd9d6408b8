/*
 * Asks for a password in a small modal window and hands back the typed text and the keep box. Run
 * fills the fields, runs the event loop and copies the fields back on OK. A focused child gets
 * each key press first, so eventFilter passes it to FormKey, which can end the window through the
 * button handlers. These meet in done, which sets modalResult_; showEvent clears it again.
 */
#include "workstate/PasswordDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace pm {

// One static hook serves the whole process: assigning to the returned reference changes later Run
// calls, and an empty function brings the real window back.
PasswordDialog::RunHook& PasswordDialog::TestHook() {
  static RunHook hook;
  return hook;
}

PasswordDialog::PasswordDialog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("TFormPW"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  QFont font(QStringLiteral("ＭＳ ゴシック"));
  font.setPixelSize(16);
  setFont(font);
  // A soft yellow face, like the program's other small dialogs.
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xFF, 0xFB, 0xE8));
  setPalette(pal);
  setAutoFillBackground(true);

  lbPrompt = new QLabel(this);
  lbPrompt->setObjectName(QStringLiteral("lbPrompt"));
  lbPrompt->setGeometry(16, 14, 360, 22);

  edPW = new QLineEdit(this);
  edPW->setObjectName(QStringLiteral("edPW"));
  edPW->setGeometry(16, 42, 210, 28);
  edPW->setEchoMode(QLineEdit::Password);
  edPW->setAttribute(Qt::WA_InputMethodEnabled, false);
  edPW->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                            Qt::ImhLatinOnly);
  edPW->setToolTip(QStringLiteral(
      "先生用編集パスワードを入力すると先生用編集モード，生徒用編集パスワードを入力すると生徒用編集モードになります。 ※半角文字のみ有効"));

  cbPW = new QCheckBox(QStringLiteral("パスワード保持"), this);
  cbPW->setObjectName(QStringLiteral("cbPW"));
  cbPW->setGeometry(236, 44, 150, 24);
  cbPW->setFocusPolicy(Qt::NoFocus);
  cbPW->setToolTip(QStringLiteral(
      "入力した編集パスワードが保持されます。何度も編集モードにするときに，パスワード入力を省くことができます。　【ｷｰﾎﾞｰﾄﾞ】<Shift>+<F11>, <Ctrl>, <Alt>"));

  btOK = new QPushButton(QStringLiteral("OK"), this);
  btOK->setObjectName(QStringLiteral("btOK"));
  btOK->setGeometry(176, 84, 96, 30);
  btOK->setAutoDefault(false);
  btOK->setToolTip(
      QStringLiteral("設定を確定して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>, 入力後<Enter>"));
  btCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  btCancel->setGeometry(282, 84, 96, 30);
  btCancel->setAutoDefault(false);
  btCancel->setToolTip(QStringLiteral("設定を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>"));
  connect(btOK, &QPushButton::clicked, this, &PasswordDialog::btOKClick);
  connect(btCancel, &QPushButton::clicked, this, &PasswordDialog::btCancelClick);

  // The edit box consumes many keys itself, so the dialog's own keyPressEvent would miss them; the
  // filter sees them before the child does.
  for (QWidget* child : {static_cast<QWidget*>(edPW), static_cast<QWidget*>(btOK),
                         static_cast<QWidget*>(btCancel), static_cast<QWidget*>(cbPW)})
    child->installEventFilter(this);
  // No layout manager adjusts the children: btCancel ends at x 282 + 96 = 378 and y 84 + 30 = 114,
  // leaving margins of 16 and 12.
  setFixedSize(394, 126);
}

void PasswordDialog::btOKClick() { done(kModalOk); }
void PasswordDialog::btCancelClick() { done(kModalCancel); }

// The result is stored before QDialog::done hides the window, so FormKey already swallows keys
// that arrive meanwhile. Closing from the title bar comes through here with 0, which Run treats
// like Cancel.
void PasswordDialog::done(int result) {
  modalResult_ = result;
  QDialog::done(result);
}

void PasswordDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  modalResult_ = 0;
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // Placed after QDialog::showEvent so that this position stands. An area of 1920 x 1040 at 0,0
    // gives x (1920 - 394) / 2 = 763 and y (1040 - 126) / 2 = 457.
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
  }
  edPW->setFocus();
  if (DialogShown) DialogShown(this);
}

// True means the key is used up. inEdit is true just for a press caught on edPW, so Enter
// elsewhere is not taken as OK.
bool PasswordDialog::FormKey(QKeyEvent* event, bool inEdit) {
  // The key that closed the window must not type into it.
  if (modalResult_ == kModalOk || modalResult_ == kModalCancel) return true;
  switch (event->key()) {
    case Qt::Key_Escape:
      btCancelClick();
      return true;
    case Qt::Key_F4:
      // Alt+F4 stays the system's close command and must not count as OK.
      if (event->modifiers() & Qt::AltModifier) return false;
      btOKClick();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!inEdit) return false;
      btOKClick();
      return true;
    case Qt::Key_Control:
    case Qt::Key_Alt:
      cbPW->toggle();
      return true;
    case Qt::Key_F11:
      if (!(event->modifiers() & Qt::ShiftModifier)) return false;
      cbPW->toggle();
      return true;
    case Qt::Key_F1:
      if (ShowHelp) ShowHelp();
      return true;
    default:
      return false;
  }
}

bool PasswordDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // Accepting the override makes Qt deliver Escape and F4 as ordinary key presses, so a shortcut
    // elsewhere in the program does not take them first.
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_F4) event->accept();
    return false;
  }
  if (event->type() == QEvent::KeyPress) {
    if (FormKey(static_cast<QKeyEvent*>(event), watched == edPW)) return true;
  } else if (event->type() == QEvent::KeyRelease) {
    // A release that the child ignores travels on to the dialog as the same event object; its
    // address lets keyReleaseEvent skip it, so MainKeyUp does not run twice.
    forwardedKeyUp_ = event;
    if (MainKeyUp) MainKeyUp(static_cast<QKeyEvent*>(event));
    return false;
  }
  return QDialog::eventFilter(watched, event);
}

void PasswordDialog::keyPressEvent(QKeyEvent* event) {
  if (FormKey(event, false)) return;
  QDialog::keyPressEvent(event);
}

void PasswordDialog::keyReleaseEvent(QKeyEvent* event) {
  if (event != forwardedKeyUp_ && MainKeyUp) MainKeyUp(event);
  forwardedKeyUp_ = nullptr;
}

bool PasswordDialog::Run(QWidget* owner, const std::string& caption, const std::string& prompt,
                         std::string& password, bool& keep, std::function<void()> showHelp,
                         std::function<void(QKeyEvent*)> mainKeyUp) {
  if (TestHook()) {
    // The hook works on copies, so a false answer leaves the caller's password and keep box as
    // they were.
    std::string typed = password;
    bool k = keep;
    if (!TestHook()(caption, prompt, typed, k)) return false;
    password = typed;
    keep = k;
    return true;
  }
  PasswordDialog window(owner);
  window.setWindowTitle(QString::fromStdString(caption));
  window.lbPrompt->setText(QString::fromStdString(prompt));
  window.edPW->setText(QString::fromStdString(password));
  window.cbPW->setChecked(keep);
  window.ShowHelp = std::move(showHelp);
  window.MainKeyUp = std::move(mainKeyUp);
  if (window.exec() != kModalOk) return false;
  password = window.edPW->text().toStdString();
  keep = window.cbPW->isChecked();
  // The typed text does not outlive the window.
  window.edPW->clear();
  return true;
}

}  // namespace pm
