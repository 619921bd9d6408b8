#pragma once
// NumberInputDialog "問題番号へ移動": asks for a question number (1 to 9999)
// for the jump. Enter in the number box and F4 confirm, Esc cancels; the
// keys after the result are swallowed.
#include "foundation/controls/KeyPreviewDialog.h"

class QLabel;
class QSpinBox;

namespace pm {

class NumberInputDialog : public KeyPreviewDialog {
  Q_OBJECT
 public:
  explicit NumberInputDialog(QWidget* owner = nullptr);

  QLabel* lbPrompt = nullptr;
  // The number box with its up-down buttons (`edNumber` and `UpDown1`).
  QSpinBox* edNumber = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;

  // Shows the dialog modally with the number; the number chosen, 0 when
  // cancelled.
  int Execute(int number);

 protected:
  bool FormKey(QKeyEvent* event, QObject* target) override;
  void FormShow() override;
};

}  // namespace pm
