/*
 * Builds a dialog in which the user picks one of four contest operations, and checks the choice
 * before it closes with OK. The constructor puts two explanation texts on the same spot above a
 * panel of radio buttons. SetUpChoices has to run before the dialog is shown, because it decides
 * which text is visible, which choices are enabled and which one is preselected. OK and <F4> both
 * pass through btOKClick, which refuses a missing choice or keyword. The caller then reads the
 * result with Chosen and Keyword; nothing is sent from here.
 */
#include "contest/ContestInfoChangeDialog.h"

#include <QButtonGroup>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "foundation/controls/SmallControls.h"
#include "foundation/platform/Messages.h"

namespace pm {
namespace {

const char* kFirstRegistration[] = {"ここでは，このぺるもらに登録されているプレイヤーの",
                                    "名前，学年，パスワードなどの情報をぺるもらランドに",
                                    "送信して，全国大会に登録します。",
                                    "",
                                    "この登録で，全国大会に出場する準備は完了です。",
                                    "今後は，テスト（全国大会用）やゲームの結果が送信",
                                    "されて，全国大会の記録に反映されるようになります。"};
const char* kUpdate[] = {"ここでは，このぺるもらに登録されているプレイヤーの",
                         "名前，学年，パスワードなどの情報をぺるもらランドに",
                         "送信して，全国大会に登録されているプレイヤー情報を",
                         "更新します。",
                         "",
                         "プレイヤーを一元化するときは，キーワードを入力",
                         "して下さい。詳しくは<F1>ｷｰでヘルプをご覧下さい。"};

// Puts a newline between the lines and none after the last. count must not exceed the length of
// the array; both tables above have 7 entries.
RichEditMargin* Explanation(QWidget* parent, const char* name, const char* const* lines, int count) {
  auto* edit = new RichEditMargin(parent);
  edit->setObjectName(QString::fromUtf8(name));
  edit->setGeometry(12, 10, 396, 136);
  edit->setReadOnly(true);
  edit->setFrameShape(QFrame::NoFrame);
  edit->setFocusPolicy(Qt::NoFocus);
  edit->setStyleSheet(QStringLiteral("background-color: #FFFFC0; color: black;"));
  edit->SetIndentLeft(10);
  edit->SetIndentTop(8);
  QString text;
  for (int i = 0; i < count; ++i) text += QString::fromUtf8(lines[i]) + (i + 1 < count ? "\n" : "");
  edit->setPlainText(text);
  return edit;
}

}  // namespace

ContestInfoChangeDialog::ContestInfoChangeDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormHenkouZenkokuInfo"));
  setWindowTitle(QStringLiteral("全国大会の登録・プレイヤー情報の更新"));
  setFixedSize(420, 356);
  registrationExplanation = Explanation(this, "RichEditMargin1", kFirstRegistration, 7);
  updateExplanation = Explanation(this, "RichEditMargin2", kUpdate, 7);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setGeometry(12, 154, 396, 150);
  auto radio = [panel](const char* name, const char* caption, int y, const char* hint) {
    auto* r = new QRadioButton(QString::fromUtf8(caption), panel);
    r->setObjectName(QString::fromUtf8(name));
    r->setGeometry(14, y, 370, 22);
    r->setToolTip(QString::fromUtf8(hint));
    return r;
  };
  registerRadio =
      radio("rb1", "プレイヤーを全国大会に登録する", 8, "新しいプレイヤーを全国大会に登録します。");
  updateRadio =
      radio("rb4", "全国大会に登録されている情報を更新する", 34,
            "このぺるもらで行ったプレイヤーの名前・学年・パスワードなどの変更を，全国大会に反映させます。");
  unifyRadio = radio(
      "rb3", "プレイヤーを一元化する", 60,
      "プレイヤーを一元化します。下の枠にキーワードを入力して下さい。 ※一元化の本プレイヤー側では適当に決めて，その後，別の場所のプレイヤー側では同じキーワードを入力して下さい。");
  lbCode = new QLabel(QStringLiteral("キーワード"), panel);
  lbCode->setObjectName(QStringLiteral("lbCode"));
  lbCode->setGeometry(40, 88, 80, 22);
  edCode = new QLineEdit(panel);
  edCode->setObjectName(QStringLiteral("edCode"));
  edCode->setGeometry(122, 88, 240, 22);
  edCode->setToolTip(QStringLiteral(
      "キーワードを入力して下さい。一元化の本プレイヤー側では適当に決めて，別の場所のプレイヤー側では同じ文字列を入力して下さい。"));
  // Lets eventFilter see the focus and arrow keys of the keyword field before the field itself
  // does.
  edCode->installEventFilter(this);
  ununifyRadio = radio("rb2", "プレイヤーの一元化を解除する", 118, "プレイヤーの一元化を解除します。");
  auto* group = new QButtonGroup(this);
  for (QRadioButton* r : {registerRadio, updateRadio, unifyRadio, ununifyRadio}) group->addButton(r);

  btOK = new QPushButton(QStringLiteral("OK"), this);
  btOK->setObjectName(QStringLiteral("btOK"));
  btOK->setGeometry(220, 316, 90, 28);
  btOK->setToolTip(QStringLiteral("操作を確定して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>"));
  btCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  btCancel->setGeometry(318, 316, 90, 28);
  btCancel->setToolTip(QStringLiteral("操作を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>"));
  // The dialog is accepted only when btOKClick returns true; otherwise it stays open for a
  // correction.
  connect(btOK, &QPushButton::clicked, this, [this] {
    if (btOKClick()) accept();
  });
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// A nonzero contestState shuts off all four choices. With 0, a playerFlag of 1 allows registering
// only, 0 allows updating, and another value enables nothing. For example (0, 0, true) enables
// update, unify and the keyword field and preselects update, while (0, 0, false) enables ununify
// in place of unify and the field.
void ContestInfoChangeDialog::SetUpChoices(int contestState, int playerFlag, bool notUnified) {
  for (QRadioButton* r : {registerRadio, ununifyRadio, unifyRadio, updateRadio}) {
    r->setAutoExclusive(false);
    r->setChecked(false);
    r->setAutoExclusive(true);
  }
  if (contestState != 0) {
    registerRadio->setEnabled(false);
    updateRadio->setEnabled(false);
  } else {
    registerRadio->setEnabled(playerFlag == 1);
    updateRadio->setEnabled(playerFlag == 0);
    if (registerRadio->isEnabled()) registerRadio->setChecked(true);
    if (updateRadio->isEnabled()) updateRadio->setChecked(true);
  }
  // Unifying and undoing it both depend on the update choice, so a player who still has to
  // register gets neither.
  const bool update = updateRadio->isEnabled();
  unifyRadio->setEnabled(update && notUnified);
  edCode->setEnabled(update && notUnified);
  ununifyRadio->setEnabled(update && !notUnified);
  // Both texts share one rectangle, so exactly one may be visible. The registration text is also
  // the one shown when no choice is enabled.
  registrationExplanation->setVisible(!update);
  updateExplanation->setVisible(update);
  lbCode->setEnabled(edCode->isEnabled());
  edCode->clear();
}

// None is a real result: no button starts out checked, and SetUpChoices may find nothing to
// preselect.
ContestInfoChangeDialog::Choice ContestInfoChangeDialog::Chosen() const {
  if (registerRadio->isChecked()) return Choice::Register;
  if (updateRadio->isChecked()) return Choice::Update;
  if (unifyRadio->isChecked()) return Choice::Unify;
  if (ununifyRadio->isChecked()) return Choice::Ununify;
  return Choice::None;
}

// Returns the field as UTF-8. The text is trimmed only if btOKClick has run with unify chosen.
std::string ContestInfoChangeDialog::Keyword() const { return edCode->text().toStdString(); }

bool ContestInfoChangeDialog::btOKClick() {
  if (Chosen() == Choice::None) {
    ShowNotice("処理する内容を選択して下さい。");
    return false;
  }
  if (unifyRadio->isChecked()) {
    // The trimmed text is written back so that Keyword returns the same string that was checked
    // here. A keyword made only of blanks becomes empty and is refused.
    edCode->setText(edCode->text().trimmed());
    if (edCode->text().isEmpty()) {
      ShowNotice(
          "一元化のキーワードを入力して下さい。\r\n\r\n"
          "※一元化の本プレイヤーは，文字列を適当に決めて入力して下さい。\r\n"
          "別の場所のプレイヤーは，同じ文字列を入力して下さい。");
      edCode->setFocus();
      return false;
    }
  }
  return true;
}

void ContestInfoChangeDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Focus follows the preselected choice. With neither register nor update checked, it goes to
  // Cancel.
  if (registerRadio->isChecked())
    registerRadio->setFocus();
  else if (updateRadio->isChecked())
    updateRadio->setFocus();
  else
    btCancel->setFocus();
}

void ContestInfoChangeDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      reject();
      return;
    case Qt::Key_F4:
      // Goes through the button and not straight to accept(), so <F4> gets the same checks as a
      // mouse click.
      btOK->click();
      return;
    case Qt::Key_F1:
      if (showHelp) showHelp();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void ContestInfoChangeDialog::keyReleaseEvent(QKeyEvent* event) {
  // The hook may be unset; if set, it sees the key release before the dialog does.
  if (mainKeyUp) mainKeyUp(event);
  QDialog::keyReleaseEvent(event);
}

bool ContestInfoChangeDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edCode) {
    // Entering the field selects unify with it, so the typed keyword and the chosen operation
    // agree. The event is not consumed, so the field still receives its focus.
    if (event->type() == QEvent::FocusIn && unifyRadio->isEnabled()) unifyRadio->setChecked(true);
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Up) {
        unifyRadio->setFocus();
        return true;
      }
      // SetUpChoices enables this field only together with a disabled ununify, so Down then lands
      // on update. Returning true keeps the key from the field.
      if (key->key() == Qt::Key_Down) {
        (ununifyRadio->isEnabled() ? ununifyRadio : updateRadio)->setFocus();
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace pm
