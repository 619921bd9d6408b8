#pragma once
// "全角・半角変換の設定": what the editor's width conversion converts (the
// player's WidthConvBits and NoConvertChars) and, from two of its buttons,
// which conversion to run at once. Created for each use: the caller sets
// the two values, calls exec(), reads them back and Conversion().
//
// <Esc> cancels, <F4> and <Enter> in the memo are OK; once a result is set
// further keys are swallowed; key releases go on to the main window's
// key-up handler.
#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>

#include "markup/WidthConversion.h"

class QCheckBox;
class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace pm {

class TFormHanZenSettei : public QDialog {
  Q_OBJECT
 public:
  // The results of exec(): OK 1 (also 全角→半角), Cancel 2, Yes 6 (半角→全角).
  static constexpr int kModalOk = 1;
  static constexpr int kModalCancel = 2;
  static constexpr int kModalYes = 6;
  enum class Run { None, ToHalf, ToFull };

  explicit TFormHanZenSettei(QWidget* owner = nullptr);

  // In before exec(), out after a storing button.
  std::uint8_t WidthConvBits = widthbits::kDefault;
  std::string NoConvertChars;

  QCheckBox* cbAlpha = nullptr;
  QCheckBox* cbSuuji = nullptr;
  QCheckBox* cbSymbol = nullptr;
  QCheckBox* cbKana = nullptr;
  QCheckBox* cbAll = nullptr;
  QCheckBox* cbKaitou = nullptr;
  QCheckBox* cbKakko = nullptr;
  QCheckBox* cbNoChange = nullptr;
  QPlainTextEdit* memoNoChange = nullptr;
  QPushButton* btNoChange = nullptr;
  QLabel* lbNote = nullptr;
  QPushButton* btZenToHan = nullptr;
  QPushButton* btHanToZen = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;

  std::function<void(QKeyEvent*)> MainKeyUp;

  void btOKClick();
  void btZenToHanClick();
  void btHanToZenClick();
  void btCancelClick();
  void btNoChangeClick();

  int ModalResult() const { return modalResult_; }
  // The conversion the closing button asked for.
  Run Conversion() const { return run_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  void StoreSettings();
  bool FormKey(QKeyEvent* event, bool inMemo);
  int modalResult_ = 0;
  Run run_ = Run::None;
  const QEvent* forwardedKeyUp_ = nullptr;
};

}  // namespace pm
