#pragma once
// "入力アシスト ～ 特殊計算": the dialog in which the editor's user chooses one
// of the special calculations that may stand inside a calculation bracket
// and enters its arguments; OK returns the call ("{FRA(13/3,2)}", "#D").
// Made once at program start: the calculation chosen last, the arguments of
// each and the brace option are remembered for the rest of the run.
#include <QColor>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "editor/assist/AssistSample.h"
#include "editor/assist/AssistTables.h"
#include "foundation/controls/KeyPreviewDialog.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace pm {

class SpecialCalculationAssistDialog : public KeyPreviewDialog {
  Q_OBJECT
 public:
  explicit SpecialCalculationAssistDialog(QWidget* owner = nullptr);

  // The calculation shown: the one chosen last (the caller sets it only for
  // an existing call).
  int SpecialCalcKind = 0;
  bool EditExisting = false;
  std::string AssistResult;
  // The bare call of the calculation accepted last ("FRA()" at start);
  // the editor inserts it when no assist is wanted.
  std::string LastSpecialCall = "FRA()";
  // The remembered state of the brace box for the functions.
  bool BraceOption = false;
  std::vector<AssistEntry> SpecialCalcTable;
  std::array<std::string, 4> FormatParts;
  int CurrentArg = 1;
  QColor SampleColor = Qt::black;

  // The editor's test-page font name, body colour and background.
  std::function<QString()> SampleFontName;
  std::function<QColor()> BodyColour;
  std::function<QColor()> PageBackground;
  std::function<void()> ShowHelp;
  // Runs first at every showing (the owner may set the brace box).
  std::function<void()> BeforeShow;

  int Execute();
  void SetArguments(const std::string& a, const std::string& b, const std::string& c);
  // A click on the radio button of a calculation.
  void ChooseCalculation(int kind);
  void btOKClick();
  const QImage& SampleImage() const { return sample_; }
  const AssistSampleLayout& SampleLayout() const { return layout_; }

  QFrame* pnCalculations = nullptr;
  std::array<QRadioButton*, kSpecialCalcKinds> rb{};
  QLabel* imSample = nullptr;
  QPlainTextEdit* reHelp = nullptr;
  QLineEdit* edArgumentA = nullptr;
  QLineEdit* edArgumentB = nullptr;
  QLineEdit* edArgumentC = nullptr;
  QLabel* lbA = nullptr;
  QLabel* lbB = nullptr;
  QLabel* lbC = nullptr;
  QCheckBox* cbAddBraces = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;

 protected:
  bool FormKey(QKeyEvent* event, QObject* target) override;
  void FormShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowCalculation();
  void DrawSample(int n);
  void StoreBoxes();
  QImage sample_;
  AssistSampleLayout layout_;
};

}  // namespace pm
