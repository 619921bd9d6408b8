/*
 * Asks for the name, password and picture conversion of a parcel file. Name, Password and Convert
 * carry the values both ways: each showing loads them into the widgets, and only an accepted OK
 * writes them back, so cancelling leaves them as they were. modalResult_ is 0 while the dialog is
 * open and is set in done(), after which further keys are swallowed. Keys arrive through the event
 * filter on the input widgets or through keyPressEvent, and both pass them to FormKey.
 */
#include "parcels/ClassNameInputDialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "foundation/platform/Messages.h"
#include "foundation/services/FileNameRules.h"

namespace pm {

namespace {

QLabel* Label(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
              bool bold = false) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromUtf8(name));
  label->setGeometry(x, y, w, 18);
  if (bold) {
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
  }
  return label;
}

// A read-only note of two lines in a sunken frame.
void Note(QWidget* parent, const char* name, const QString& a, const QString& b, int y,
          const QColor& colour) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(QString::fromUtf8(name));
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setFrameShadow(QFrame::Sunken);
  frame->setGeometry(14, y, 452, 44);
  // A QFrame does not paint its palette's Window colour by itself; without this the note would
  // show no tint.
  frame->setAutoFillBackground(true);
  QPalette p = frame->palette();
  p.setColor(QPalette::Window, colour);
  frame->setPalette(p);
  for (int i = 0; i < 2; ++i) {
    auto* line = new QLabel(i == 0 ? a : b, frame);
    // The lines start at 4 and 22 and are 18 high, so the second ends at 40, inside the frame's
    // 44.
    line->setGeometry(8, 4 + i * 18, 440, 18);
  }
}

}  // namespace

ClassNameInputDialog::ClassNameInputDialog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormInputClzName"));
  setWindowTitle(QStringLiteral("小包ファイルを作成する"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  QFont font(QStringLiteral("ＭＳ ゴシック"));
  font.setPixelSize(13);
  setFont(font);

  Label(this, "Label1", QStringLiteral("●小包ファイル名"), 14, 12, 200, true);
  Label(this, "Label2", QStringLiteral("※拡張子 \".clz\" は不要です。"), 250, 12, 220);
  nameEdit = new QLineEdit(this);
  nameEdit->setObjectName(QStringLiteral("Edit1"));
  nameEdit->setGeometry(14, 32, 452, 26);
  Note(this, "Panel3", QStringLiteral("小包ファイルをぺるもらランドにアップロードしたときは，"),
       QStringLiteral("小包ファイル名が，ぺるもらランドの紹介ページで使われます。"), 62,
       QColor(0xF4, 0xF8, 0xFF));

  Label(this, "Label3", QStringLiteral("●小包パスワード (省略可)"), 14, 118, 250, true);
  passwordEdit = new QLineEdit(this);
  passwordEdit->setObjectName(QStringLiteral("Edit2"));
  passwordEdit->setGeometry(14, 138, 452, 26);
  // Typed unseen: someone beside the teacher must not read it off the screen.
  passwordEdit->setEchoMode(QLineEdit::Password);
  Note(this, "Panel1", QStringLiteral("パスワードを設定すると，この小包ファイルを取り込むときに，"),
       QStringLiteral("ここで設定したパスワードの入力が必要になります。"), 168, QColor(0xFF, 0xF8, 0xF0));
  Note(this, "Panel2", QStringLiteral("この小包ファイルをパスワードなしで，誰でも取り込むことが"),
       QStringLiteral("できるようにするときは，パスワードの設定は不要です。"), 214, QColor(0xFF, 0xF8, 0xF0));

  Label(this, "Label4", QStringLiteral("●画像変換"), 14, 270, 200, true);
  cbCP = new QCheckBox(QStringLiteral("bmp画像をjpg画像に変換する"), this);
  cbCP->setObjectName(QStringLiteral("cbCP"));
  cbCP->setGeometry(24, 290, 300, 22);
  Note(this, "Panel4", QStringLiteral("小包ファイル名は，小包ファイル作成後に，"),
       QStringLiteral("ファイル操作で変更することもできます。"), 320, QColor(0xF0, 0xFF, 0xF0));

  btOK = new QPushButton(QStringLiteral("OK"), this);
  btOK->setObjectName(QStringLiteral("btOK"));
  btOK->setGeometry(264, 376, 96, 30);
  // Keeps Enter in an edit box from pressing a button and closing the dialog early.
  btOK->setAutoDefault(false);
  btOK->setToolTip(QStringLiteral("小包ファイルを作成します。　【ｷｰﾎﾞｰﾄﾞ】<F4>"));
  btCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  btCancel->setGeometry(370, 376, 96, 30);
  btCancel->setAutoDefault(false);
  btCancel->setToolTip(QStringLiteral("小包ファイルの作成を中止します。　【ｷｰﾎﾞｰﾄﾞ】<Esc>"));
  connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
  connect(btCancel, &QPushButton::clicked, this, [this] { btCancelClick(); });
  // The casts give the braced list one element type, which the range loop needs. A further input
  // widget must be added here for its keys to reach FormKey first.
  for (QWidget* child :
       {static_cast<QWidget*>(nameEdit), static_cast<QWidget*>(passwordEdit), static_cast<QWidget*>(cbCP),
        static_cast<QWidget*>(btOK), static_cast<QWidget*>(btCancel)})
    child->installEventFilter(this);
  setFixedSize(480, 418);
}

// Checks the trimmed name before anything is stored; each refusal puts the focus back on the name,
// returns false and leaves the dialog open. The password is taken as typed, blanks included.
bool ClassNameInputDialog::btOKClick() {
  const std::string name = nameEdit->text().trimmed().toStdString();
  if (name.empty() || !CheckFileNameChars(name, false)) {
    if (name.empty())
      ShowMessage(MsgKind::Warning, "小包ファイル名を入力して下さい。", MsgButtons::Ok, Beep::Information);
    nameEdit->setFocus();
    return false;
  }
  if (!CheckNoDoubleZeroFolder(name)) {
    ShowMessage(MsgKind::Warning, "\"00\" で始まる名前を指定することはできません。", MsgButtons::Ok,
                Beep::Information);
    nameEdit->setFocus();
    return false;
  }
  Name = name;
  Password = passwordEdit->text().toStdString();
  Convert = cbCP->isChecked();
  // The fields are assigned before this, so whoever continues after the dialog closes finds them
  // filled.
  done(kModalOk);
  return true;
}

void ClassNameInputDialog::btCancelClick() { done(kModalCancel); }

void ClassNameInputDialog::done(int result) {
  // Set before the base class closes the window, so a key press arriving during the closing
  // already finds the final result in FormKey.
  modalResult_ = result;
  QDialog::done(result);
}

void ClassNameInputDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void ClassNameInputDialog::FormShow() {
  // A dialog shown again still holds its last result, and FormKey would swallow every key if it
  // were not reset.
  modalResult_ = 0;
  nameEdit->setText(QString::fromStdString(Name));
  passwordEdit->setText(QString::fromStdString(Password));
  cbCP->setChecked(Convert);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // Centres within the usable area: 1920 x 1040 at the origin gives x = (1920 - 480) / 2 = 720
    // and y = (1040 - 418) / 2 = 311.
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
  }
  nameEdit->setFocus();
  // Selected as a whole, so typing replaces the offered name.
  nameEdit->selectAll();
  // Called last, so the callback sees the dialog filled, placed and focused.
  if (DialogShown) DialogShown(this);
}

bool ClassNameInputDialog::FormKey(QKeyEvent* event) {
  // The key that closed the dialog never types into a box.
  if (modalResult_ == kModalCancel || modalResult_ == kModalOk) return true;
  switch (event->key()) {
    case Qt::Key_Escape:
      // Goes through the button so that the result is kModalCancel; QDialog's own Escape handling
      // would call reject() and pass QDialog::Rejected.
      btCancel->click();
      return true;
    case Qt::Key_F4:
      // Alt+F4 must not create the parcel file, so it is left to the system as a close command.
      if (event->modifiers() & Qt::AltModifier) return false;
      btOK->click();
      return true;
    case Qt::Key_F1:
      if (ShowHelp) ShowHelp();
      return true;
    default:
      return false;
  }
}

bool ClassNameInputDialog::eventFilter(QObject* watched, QEvent* event) {
  // Accepting the override makes Qt deliver these keys as ordinary key presses instead of
  // triggering a matching shortcut. Returning false still lets the widget see the event.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_F4 || key->key() == Qt::Key_F1) event->accept();
    return false;
  }
  if (event->type() == QEvent::KeyPress && FormKey(static_cast<QKeyEvent*>(event))) return true;
  return QDialog::eventFilter(watched, event);
}

// Handles keys that arrive at the dialog itself, for instance when an unfiltered child has passed
// them up.
void ClassNameInputDialog::keyPressEvent(QKeyEvent* event) {
  if (FormKey(event)) return;
  QDialog::keyPressEvent(event);
}

void ClassNameInputDialog::keyReleaseEvent(QKeyEvent* event) {
  // Releases are not filtered, so this runs for those the focused child leaves unhandled, even
  // after a closing key.
  if (MainKeyUp) MainKeyUp(event);
  QDialog::keyReleaseEvent(event);
}

}  // namespace pm
