/*
 * Runs a modal dialog in which the user picks one of two files, seeing the name and the file times
 * of each. ChooseFromPair copies the pair and the preselected index into the dialog; FormShow then
 * moves them into the widgets, through showEvent in a normal run or by a direct call when a test
 * hook is set. Mouse and keys end in the same click methods, and the radios hold the choice until
 * btOKClick writes it to ChoiceIndex. The caller's index changes only on an accepted result.
 */
#include "materials/TestFileChoiceDialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "foundation/text/QtText.h"
#include "materials/ManagerHelpers.h"
#include "materials/MaterialNames.h"

namespace pm {

namespace {

// All three colour groups are set because the name boxes sit on disabled panels and so are drawn
// with the Disabled group; setting Active alone would show no change.
void PaintBase(QWidget* w, const QColor& colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::Active, QPalette::Base, colour);
  p.setColor(QPalette::Inactive, QPalette::Base, colour);
  p.setColor(QPalette::Disabled, QPalette::Base, colour);
  w->setPalette(p);
}

}  // namespace

std::string ChoiceDateText(const std::string& path) {
  const QFileInfo info(Q(FileSystemPath(path)));
  if (!info.exists() || !info.isFile()) return {};
  // Where the file system keeps no creation time the last change stands in.
  QDateTime created = info.birthTime();
  if (!created.isValid()) created = info.metadataChangeTime();
  if (!created.isValid()) created = info.lastModified();
  // "MM" is the month and "mm" the minutes: 5 March 2024, 09:07:02 gives "24/03/05 09:07:02".
  const QString form = QStringLiteral("yy/MM/dd HH:mm:ss");
  return (QStringLiteral(" 【作成日時】") + created.toLocalTime().toString(form) +
          QStringLiteral(" 【更新日時】") + info.lastModified().toLocalTime().toString(form))
      .toStdString();
}

std::function<int(TestFileChoiceDialog&)>& ChooseTestHook() {
  // One hook for the whole process, handed out by reference so that a test can assign or clear it;
  // it starts empty, which makes ChooseFromPair run the real dialog.
  static std::function<int(TestFileChoiceDialog&)> hook;
  return hook;
}

TestFileChoiceDialog::TestFileChoiceDialog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormChooseTest"));
  setWindowTitle(QStringLiteral("テストの選択"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(12);
  setFont(font);
  setFixedSize(552, 299);
  promptLabel = Named(new QLabel(QStringLiteral("処理するテストを選択して下さい。"), this), "Label1");
  promptLabel->setGeometry(16, 12, 520, 20);
  // Builds one choice and stores its widgets through the pointer references. Offsets count from
  // top: for 44 the radio is at 44, the panel at 70 and the dates at 100; the second group at 140
  // ends at 216, above the buttons at 252.
  auto group = [this](int top, QRadioButton*& rb, const char* rbName, const QString& caption, QFrame*& pn,
                      const char* pnName, QLineEdit*& ed, const char* edName, QLabel*& lb,
                      const char* lbName) {
    rb = Named(new QRadioButton(caption, this), rbName);
    rb->setGeometry(16, top, 300, 22);
    // The box lies on a disabled panel: it shows the name and takes no input.
    pn = Named(new QFrame(this), pnName);
    pn->setGeometry(32, top + 26, 504, 26);
    pn->setEnabled(false);
    ed = Named(new QLineEdit(pn), edName);
    ed->setGeometry(0, 0, 504, 26);
    ed->setReadOnly(true);
    // Shown in the normal text colour although the panel is disabled.
    QPalette palette = ed->palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, palette.color(QPalette::Active, QPalette::Text));
    ed->setPalette(palette);
    lb = Named(new QLabel(this), lbName);
    lb->setGeometry(32, top + 56, 504, 20);
    // clicked is not emitted by setChecked, so code that checks a radio itself must call
    // choiceRadioClick afterwards to move the highlight.
    connect(rb, &QRadioButton::clicked, this, [this] { choiceRadioClick(); });
    rb->installEventFilter(this);
  };
  // Both radios are children of the dialog and thus exclude each other, so checking one is enough
  // to clear the other.
  group(44, firstTestRadio, "rb0", QStringLiteral("作成日時が新しいテスト"), firstNamePanel, "pn0",
        firstNameEdit, "ed0", firstDatesLabel, "lb0");
  group(140, secondTestRadio, "rb1", QStringLiteral("作成日時が古いテスト"), secondNamePanel, "pn1",
        secondNameEdit, "ed1", secondDatesLabel, "lb1");
  firstTestRadio->setChecked(true);
  btOK = Named(new QPushButton(QStringLiteral("OK"), this), "btOK");
  btOK->setGeometry(160, 252, 100, 30);
  btCancel = Named(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this), "btCancel");
  btCancel->setGeometry(292, 252, 100, 30);
  btOK->setToolTip(QStringLiteral("操作を確定して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>"));
  btCancel->setToolTip(QStringLiteral("操作を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>"));
  connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
  connect(btCancel, &QPushButton::clicked, this, [this] { btCancelClick(); });
  if (QScreen* screen = QApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

// Reloads each widget from the Choice fields, so a dialog shown again carries nothing over. The
// cursor goes to the end of each name so that the tail of a long one is in view.
void TestFileChoiceDialog::FormShow() {
  firstNameEdit->setText(Q(ChoiceNames[0]));
  secondNameEdit->setText(Q(ChoiceNames[1]));
  firstNameEdit->end(false);
  secondNameEdit->end(false);
  (ChoiceIndex == 1 ? secondTestRadio : firstTestRadio)->setChecked(true);
  choiceRadioClick();
  // A file that is not found shows no dates, never those of an earlier pair.
  firstDatesLabel->setText(Q(ChoiceDateText(ChoiceFolders[0] + ChoiceNames[0])));
  secondDatesLabel->setText(Q(ChoiceDateText(ChoiceFolders[1] + ChoiceNames[1])));
}

void TestFileChoiceDialog::choiceRadioClick() {
  PaintBase(firstNameEdit,
            firstTestRadio->isChecked() ? QColor(200, 255, 255) : palette().color(QPalette::Base));
  PaintBase(secondNameEdit,
            secondTestRadio->isChecked() ? QColor(200, 255, 255) : palette().color(QPalette::Base));
}

// The only place where the dialog writes ChoiceIndex; after a cancel it still holds the value the
// caller put in.
void TestFileChoiceDialog::btOKClick() {
  ChoiceIndex = firstTestRadio->isChecked() ? 0 : 1;
  done(QDialog::Accepted);
}

void TestFileChoiceDialog::btCancelClick() { done(QDialog::Rejected); }

void TestFileChoiceDialog::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

// Shared by keyPressEvent and eventFilter; true means the key is used up and must not be passed
// on. Control switches to the other radio.
bool TestFileChoiceDialog::HandleKey(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Control:
      (firstTestRadio->isChecked() ? secondTestRadio : firstTestRadio)->setChecked(true);
      choiceRadioClick();
      return true;
    case Qt::Key_Escape:
      btCancelClick();
      return true;
    case Qt::Key_F4:
      // Alt+F4 is left unhandled so that it is not taken for the plain F4 that confirms.
      if (event->modifiers() & Qt::AltModifier) return false;
      btOKClick();
      return true;
    default:
      return false;
  }
}

void TestFileChoiceDialog::keyPressEvent(QKeyEvent* event) {
  if (!HandleKey(event)) QDialog::keyPressEvent(event);
}

void TestFileChoiceDialog::keyReleaseEvent(QKeyEvent* event) {
  if (MainKeyUp) MainKeyUp(event);
  QDialog::keyReleaseEvent(event);
}

// Sees the keys of a focused radio before the radio does. Returning true stops the event there, so
// a key handled here does not reach keyPressEvent and act twice.
bool TestFileChoiceDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == firstTestRadio || watched == secondTestRadio)) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter in a radio confirms the choice.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      btOKClick();
      return true;
    }
    if (HandleKey(key)) return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool ChooseFromPair(QWidget* owner, const std::string names[2], const std::string folders[2], int& index,
                    const std::function<void(QKeyEvent*)>& mainKeyUp) {
  TestFileChoiceDialog dialog(owner);
  dialog.MainKeyUp = mainKeyUp;
  for (int i = 0; i < 2; ++i) {
    dialog.ChoiceNames[i] = names[i];
    dialog.ChoiceFolders[i] = folders[i];
  }
  dialog.ChoiceIndex = index;
  int result;
  if (ChooseTestHook()) {
    // No show event comes on this path, so the widgets are filled by hand before the hook looks at
    // them.
    dialog.FormShow();
    result = ChooseTestHook()(dialog);
  } else {
    result = dialog.exec();
  }
  if (result != QDialog::Accepted) return false;
  index = dialog.ChoiceIndex;
  return true;
}

}  // namespace pm
