#pragma once
// "小包ファイルを作成する": the name of a new parcel, its optional password
// and whether bitmap pictures are converted to JPEG on the way.
//
// The caller sets Name, Password and Convert, runs exec() and reads them
// back after kModalOk. <Esc> is Cancel, <F4> OK, <F1> the help page.
#include <QDialog>
#include <functional>
#include <string>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pm {

class ClassNameInputDialog : public QDialog {
 public:
  static constexpr int kModalOk = 1;
  static constexpr int kModalCancel = 2;

  explicit ClassNameInputDialog(QWidget* owner = nullptr);

  QLineEdit* nameEdit = nullptr;      // the name
  QLineEdit* passwordEdit = nullptr;  // the password (typed unseen)
  QCheckBox* cbCP = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;

  std::string Name;
  std::string Password;
  bool Convert = true;

  std::function<bool(QWidget*)> DialogShown;
  std::function<void(QKeyEvent*)> MainKeyUp;
  std::function<void()> ShowHelp;

  // Tests the name; stores the three values and closes with OK.
  bool btOKClick();
  void btCancelClick();
  int ModalResult() const { return modalResult_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  void FormShow();
  bool FormKey(QKeyEvent* event);
  int modalResult_ = 0;
};

}  // namespace pm
