#pragma once
// The one-line input dialog. The caller creates it, sets the caption, the
// prompts and the text of inputEdit, may size it and move inputPanel, calls exec()
// and reads inputEdit when the result is kModalOk; then deletes it.
//
// <Enter> in the edit box and <F4> are OK, <Esc> is Cancel; once a result
// is set the key that closed the dialog never reaches the edit box. Key
// releases go on to the main window's key-up handler.
#include <QDialog>
#include <functional>

class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pm {

class TextInputDialog : public QDialog {
  Q_OBJECT
 public:
  // The results of exec(): OK 1, Cancel 2 (the close box gives 0).
  static constexpr int kModalOk = 1;
  static constexpr int kModalCancel = 2;

  explicit TextInputDialog(QWidget* owner = nullptr);

  QLabel* firstPromptLabel = nullptr;
  QLabel* secondPromptLabel = nullptr;
  QFrame* inputPanel = nullptr;
  QLineEdit* inputEdit = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;

  // The main window's hooks: DialogShown when the dialog is shown, and the
  // key-up handler that every dialog's key releases go on to.
  std::function<bool(QWidget*)> DialogShown;
  std::function<void(QKeyEvent*)> MainKeyUp;

  void btOKClick();
  void btCancelClick();
  // The result set so far (0 while the dialog runs).
  int ModalResult() const { return modalResult_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  void FormShow();
  // FormKeyDown and FormKeyPress together: true when the key was consumed.
  bool FormKey(QKeyEvent* event, bool inEdit);
  void PlaceButtons();
  int modalResult_ = 0;
  const QEvent* forwardedKeyUp_ = nullptr;
};

}  // namespace pm
