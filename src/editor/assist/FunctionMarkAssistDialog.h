#pragma once
// "入力アシスト": the dialog in which the editor asks for the arguments of a
// function mark. It shows the mark's format drawn with the argument being
// entered underlined, its help and three argument boxes, and returns the
// finished mark on OK. It also carries the options of the enclosing
// commands and of when the assist is shown, which it reads from the editor
// when shown and writes back when it closes (OK or Cancel).
//
// Made once at program start: the arguments accepted for each kind are
// remembered for the rest of the run.
#include <QColor>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "editor/assist/AssistOptions.h"
#include "editor/assist/AssistSample.h"
#include "editor/assist/AssistTables.h"
#include "foundation/controls/KeyPreviewDialog.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class QKeyEvent;

namespace pm {

class FunctionMarkAssistDialog : public KeyPreviewDialog {
  Q_OBJECT
 public:
  explicit FunctionMarkAssistDialog(const FuncTableSources& sources, QWidget* owner = nullptr);

  // --- set by the caller before showing ---------------------------------
  int AssistKind = 0;
  bool EditExisting = false;
  // --- the result -----------------------------------------------------------
  std::string AssistResult;
  // --- state ---------------------------------------------------------------
  std::vector<AssistEntry> FuncTable;
  std::array<std::string, 4> FormatParts;
  int CurrentArg = 1;
  QColor SampleColor = Qt::black;

  // --- what the dialog takes from the editor -------------------------------
  std::function<AssistOptions()> ReadOptions;
  std::function<void(const AssistOptions&)> WriteOptions;
  // The font name of the editor's test page and its body text colour.
  std::function<QString()> SampleFontName;
  std::function<QColor()> BodyColour;
  // The explanation and memorise marks of the settings now (the help of
  // kinds 13 and 14).
  std::function<std::pair<std::string, std::string>()> CurrentMarks;
  // <F1>.
  std::function<void()> ShowHelp;
  // "表示": the editor's material-file command on the name in box A.
  std::function<void()> OpenMaterialFile;

  // Shows the dialog modally; the modal result (kModalOk, kModalCancel).
  int Execute();
  // The arguments of the boxes (for the caller of an existing mark).
  void SetArguments(const std::string& a, const std::string& b, const std::string& c);
  void btOKClick();
  // The sample as drawn last, and where its parts went.
  const QImage& SampleImage() const { return sample_; }
  const AssistSampleLayout& SampleLayout() const { return layout_; }

  QLabel* imSample = nullptr;
  QPlainTextEdit* reHelp = nullptr;
  QLineEdit* edArgumentA = nullptr;
  QLineEdit* edArgumentB = nullptr;
  QLineEdit* edArgumentC = nullptr;
  QLabel* lbA = nullptr;
  QLabel* lbB = nullptr;
  QLabel* lbC = nullptr;
  QPushButton* bbShowFile = nullptr;
  QCheckBox* cbHalfWidthSymbols = nullptr;
  QLineEdit* edHalfWidthSymbols = nullptr;
  QCheckBox* cbSplitAtSymbols = nullptr;
  QLineEdit* edSplitSymbols = nullptr;
  QCheckBox* cbCaretIn = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;
  QGroupBox* gbAssist = nullptr;
  QCheckBox* cbAlways = nullptr;         // いつも
  QCheckBox* cbArgumentsOnly = nullptr;  // 引数のみ

 protected:
  bool FormKey(QKeyEvent* event, QObject* target) override;
  void FormShow() override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void DrawSample(int n);
  void LoadOptions();
  void StoreOptions();
  std::array<QLineEdit*, 3> Boxes() const { return {edArgumentA, edArgumentB, edArgumentC}; }
  QImage sample_;
  AssistSampleLayout layout_;
};

// The shared parts of the two assists' windows.
namespace assistui {
// Enables or greys an argument box with its label; a box of no argument
// shows "引数はありません。" when it is box A.
void SetBoxEnabled(QLineEdit* box, QLabel* label, bool on);
// Scrolls the help by one line (up when negative).
void ScrollHelpLine(QPlainTextEdit* help, int lines);
// The help box: read-only plain text on grey with the "コピー" menu.
QPlainTextEdit* MakeHelpBox(QWidget* parent);
// The keys both assists share: <Enter> and <F4> confirm, <Esc> cancels,
// the arrows scroll the help a line, <F1> shows the help. True when the key
// was one of them.
bool HandleAssistKey(QKeyEvent* event, QPlainTextEdit* help, const std::function<void()>& confirm,
                     const std::function<void()>& cancel, const std::function<void()>& showHelp);
}  // namespace assistui

}  // namespace pm
