#pragma once
// FuriganaInputDialog: the furigana assist, a small frameless window at the
// caret that asks for a word, its reading and its lower reading. It shows
// whether the word is in the test's furigana file (the symbol button), can
// stop the file's reading for the mark ("" ) and opens the registration
// window. KanaEdit, its word box, hands on the reading the input method
// composed before it committed a conversion.
#include <QLineEdit>
#include <QPoint>
#include <functional>
#include <string>

#include "foundation/controls/KeyPreviewDialog.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace pm {

class FuriganaFileCheckWindow;

// True when every character is kana (hiragana, katakana, the long vowel
// mark or half-width katakana).
bool IsKanaOnly(const QString& text);

class KanaEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit KanaEdit(QWidget* parent = nullptr);
  // TFurigana: the reading of a committed conversion (the last kana-only
  // composition before the commit). Input methods that compose nothing
  // give no reading.
  std::function<void(KanaEdit* sender, const QString& kana)> OnFurigana;

 protected:
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  QString lastKana_;
};

class FuriganaInputDialog : public KeyPreviewDialog {
  Q_OBJECT
 public:
  explicit FuriganaInputDialog(QWidget* owner = nullptr);

  // --- set by the caller before showing -----------------------------------
  // Readings are typed in hiragana (pmFuriHira), else katakana.
  bool Hiragana = true;
  // The page may be edited (the registration button is offered only then).
  bool CanEdit = true;
  // The test's furigana file (empty: none named).
  std::string FuriganaPath;
  // The registration window of "ふりがなファイル表示".
  FuriganaFileCheckWindow* CheckWindow = nullptr;
  // <F1>.
  std::function<void()> ShowHelp;

  // --- state -----------------------------------------------------------------
  // The reading kept while the file's reading is stopped.
  QString SavedReading;
  // 0: the stop button up, 1: down (edReading holds two double quotes).
  int StopFileTag = 0;
  // The look-up state the symbol shows (0-10).
  int SymbolState = 0;

  // Shows the window modally; kModalOk with the boxes trimmed.
  int Execute();
  void btOKClick();
  void bbStopFileClick();
  void bbLookUpSymbolClick();
  void bbShowFuriganaFileClick();
  // A reading from the input method for the word box.
  void WordReadingTyped(const QString& kana);

  QLabel* lbWord = nullptr;
  QLabel* lbExample = nullptr;
  QLabel* lbLower = nullptr;
  KanaEdit* edWord = nullptr;
  QLineEdit* edReading = nullptr;
  QLineEdit* edLowerReading = nullptr;
  QCheckBox* cbTakeConversion = nullptr;
  QPushButton* bbStopFile = nullptr;
  QPushButton* bbLookUpSymbol = nullptr;
  QPushButton* bbShowFuriganaFile = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;

 protected:
  bool FormKey(QKeyEvent* event, QObject* target) override;
  void FormShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QPoint dragOffset_;
  bool dragging_ = false;
};

}  // namespace pm
