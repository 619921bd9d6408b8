#pragma once
// A modal dialog that sees every key before its controls, as the program's
// small dialogs do: the subclass's FormKey decides (Esc, F4, Enter ...);
// once a result is set, further key presses are swallowed, so the key that
// closed the dialog never types into a control; key releases go on to the
// main window's key-up handler; on showing, the main window's dialog-shown
// hook runs.
#include <QDialog>
#include <functional>

class QKeyEvent;
class QPushButton;

class QHBoxLayout;

namespace pm {

class KeyPreviewDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kModalOk = 1;
  static constexpr int kModalCancel = 2;
  static constexpr int kModalYes = 6;

  std::function<bool(QWidget*)> DialogShown;
  std::function<void(QKeyEvent*)> MainKeyUp;

  // The result set so far (0 while the dialog runs).
  int ModalResult() const { return modalResult_; }

 protected:
  explicit KeyPreviewDialog(QWidget* owner = nullptr);
  // The form's own keys; true when the key was taken. `target` is the
  // control the key was meant for (the dialog itself when none).
  virtual bool FormKey(QKeyEvent* event, QObject* target) = 0;
  // Called at the end of the subclass's constructor: every control made so
  // far passes its keys to the form first.
  void PreviewKeysOfChildren();
  // Runs when the dialog is shown, before DialogShown.
  virtual void FormShow() {}

  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  int modalResult_ = 0;
  const QEvent* forwardedKeyUp_ = nullptr;
};

// A named button of a small dialog at its place, with its hint; Enter does
// not press it (the dialogs decide about Enter themselves).
QPushButton* DialogButton(QWidget* parent, const char* name, const QString& caption, const QRect& at,
                          const char* hint = nullptr);

// The row of "OK" and "ｷｬﾝｾﾙ" (btOK, btCancel) at the right of a laid-out
// dialog; Enter presses neither.
QHBoxLayout* OkCancelRow(QPushButton*& ok, QPushButton*& cancel);

}  // namespace pm
