#pragma once
// The password window "編集パスワード入力": the caller sets the caption and
// the prompt, the start text and the keep box, runs exec() and reads edPW
// and cbPW after OK. The text shows as "*" and the input method is off.
//
// Keys: <Enter> in the edit box and <F4> are OK, <Esc> Cancel; <Ctrl>,
// <Alt> and <Shift>+<F11> toggle the keep box; <F1> opens the window's help
// page. Keys after OK or Cancel are swallowed; key releases go on to the
// main window's key-up handler.
#include <QDialog>
#include <functional>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pm {

class PasswordDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kModalOk = 1;
  static constexpr int kModalCancel = 2;

  explicit PasswordDialog(QWidget* owner = nullptr);

  QLabel* lbPrompt = nullptr;
  QLineEdit* edPW = nullptr;
  QCheckBox* cbPW = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;

  std::function<void()> ShowHelp;
  std::function<void(QKeyEvent*)> MainKeyUp;
  std::function<bool(QWidget*)> DialogShown;

  void btOKClick();
  void btCancelClick();
  int ModalResult() const { return modalResult_; }

  // Shows the window modally: true on OK with `password` the typed text and
  // `keep` the keep box's state; on Cancel both stay as they were.
  static bool Run(QWidget* owner, const std::string& caption, const std::string& prompt,
                  std::string& password, bool& keep, std::function<void()> showHelp = {},
                  std::function<void(QKeyEvent*)> mainKeyUp = {});
  // Tests answer Run without a window: the function gets the caption, the
  // prompt and the keep box and returns false for Cancel, or true with the
  // typed text (and may change the keep box).
  using RunHook = std::function<bool(const std::string& caption, const std::string& prompt,
                                     std::string& typed, bool& keep)>;
  static RunHook& TestHook();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  bool FormKey(QKeyEvent* event, bool inEdit);
  int modalResult_ = 0;
  const QEvent* forwardedKeyUp_ = nullptr;
};

}  // namespace pm
