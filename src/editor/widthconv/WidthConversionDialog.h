#pragma once
// "全角・半角変換の設定": what the editor's width conversion converts (the
// player's WidthConvBits and NoConvertChars) and, from two of its buttons,
// which conversion to run at once. Created for each use: the caller sets
// the two values, calls exec(), reads them back and Conversion().
//
// <Esc> cancels, <F4> and <Enter> in the memo are OK; once a result is set
// further keys are swallowed; key releases go on to the main window's
// key-up handler.
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/controls/KeyPreviewDialog.h"
#include "markup/WidthConversion.h"

class QCheckBox;
class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace pm {

class WidthConversionDialog : public KeyPreviewDialog {
  Q_OBJECT
 public:
  // The results of exec(): OK (also 全角→半角), Cancel, Yes (半角→全角).
  enum class Run { None, ToHalf, ToFull };

  explicit WidthConversionDialog(QWidget* owner = nullptr);

  // In before exec(), out after a storing button.
  std::uint8_t WidthConvBits = widthbits::kDefault;
  std::string NoConvertChars;

  QCheckBox* cbAlpha = nullptr;
  QCheckBox* cbDigits = nullptr;
  QCheckBox* cbSymbol = nullptr;
  QCheckBox* cbKana = nullptr;
  QCheckBox* cbAll = nullptr;
  QCheckBox* cbInAnswerBrackets = nullptr;
  QCheckBox* cbInCalcBrackets = nullptr;
  QCheckBox* cbNoChange = nullptr;
  QPlainTextEdit* memoNoChange = nullptr;
  QPushButton* btNoChange = nullptr;
  QLabel* lbNote = nullptr;
  QPushButton* btToHalfWidth = nullptr;
  QPushButton* btToFullWidth = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;

  void btOKClick();
  void btToHalfWidthClick();
  void btToFullWidthClick();
  void btCancelClick();
  void btNoChangeClick();

  // The conversion the closing button asked for.
  Run Conversion() const { return run_; }

 protected:
  void FormShow() override;
  bool FormKey(QKeyEvent* event, QObject* target) override;

 private:
  void StoreSettings();
  Run run_ = Run::None;
};

}  // namespace pm
