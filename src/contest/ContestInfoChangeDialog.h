#pragma once
// "全国大会の登録・プレイヤー情報の更新": the four registration choices of
// the contest window (register, update, unify with a keyword, undo the
// unification), each with its explanation.
#include <QDialog>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;

namespace pm {

class RichEditMargin;

class ContestInfoChangeDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ContestInfoChangeDialog(QWidget* parent = nullptr);

  enum class Choice { None, Register, Update, Unify, Ununify };
  Choice Chosen() const;
  std::string Keyword() const;

  // The enabling of the choices by the contest state, the player flag and
  // whether the player is unified (the contest window's table).
  void SetUpChoices(int contestState, int playerFlag, bool notUnified);

  // OK's checks; true when the dialog may close with OK.
  bool btOKClick();

  QLabel* lbCode = nullptr;
  QLineEdit* edCode = nullptr;
  QRadioButton* registerRadio = nullptr;
  QRadioButton* ununifyRadio = nullptr;
  QRadioButton* unifyRadio = nullptr;
  QRadioButton* updateRadio = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;
  RichEditMargin* registrationExplanation = nullptr;
  RichEditMargin* updateExplanation = nullptr;

  // The help page of the window (<F1>) and key-ups for the main window.
  std::function<void()> showHelp;
  std::function<void(QKeyEvent*)> mainKeyUp;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace pm
