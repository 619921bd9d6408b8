#pragma once
// The small dialogs the settings window's pickers open: the date of the
// league season end (CalendarDialog), a comma list (CommaListInputDialog), a
// text of several lines (MultiLineInputDialog) and one outside-tool entry
// (OutsideToolInputDialog). Each answers OK or Cancel; the caller reads the
// controls.
#include <QDate>
#include <functional>
#include <string>

#include "foundation/controls/KeyPreviewDialog.h"

class QCalendarWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace pm {

class SpinButton;

// The outside-tool kinds, in the order of the kind list.
inline constexpr const char* kOutsideToolKinds[] = {"テキスト編集", "画像編集", "音声編集"};

class CalendarDialog : public KeyPreviewDialog {
  Q_OBJECT
 public:
  explicit CalendarDialog(QWidget* owner = nullptr);
  // The date shown first (the caller's date text and calendar date).
  void SetDate(QDate date);
  QDate Date() const;
  // Today for the refusal of a past date (tests set it).
  std::function<QDate()> today = [] { return QDate::currentDate(); };

  QLineEdit* edDate = nullptr;
  SpinButton* udMonth = nullptr;
  QCalendarWidget* Calendar1 = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;

  void btOKClick();
  // One month later (+1) or earlier (-1), the day cut to a shorter month.
  void StepMonth(int months);

 protected:
  void FormShow() override;
  bool FormKey(QKeyEvent* event, QObject* target) override;

 private:
  void ShowDateText();
};

class CommaListInputDialog : public KeyPreviewDialog {
  Q_OBJECT
 public:
  explicit CommaListInputDialog(QWidget* owner = nullptr);
  char Separator = ',';

  QLabel* lbCounter = nullptr;
  QPlainTextEdit* textEdit = nullptr;
  QPushButton* sb4 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;

  // "%d 個目のデータ / 全データ %d 個" for the text and caret.
  static QString CounterText(const QString& text, int caret, QChar separator);
  void UpdateCounter();
  void sb4Click();
  // The phrase-mark item i (pm0 ... pm5).
  QAction* PhraseItem(int i) const;

 protected:
  void FormShow() override;
  bool FormKey(QKeyEvent* event, QObject* target) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

class MultiLineInputDialog : public KeyPreviewDialog {
  Q_OBJECT
 public:
  explicit MultiLineInputDialog(QWidget* owner = nullptr);
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QPlainTextEdit* textEdit = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;

  // The settings' "\n" marker and line breaks, both ways.
  static QString FromSettingText(const QString& text);
  static QString ToSettingText(const QString& text);

 protected:
  void FormShow() override;
  bool FormKey(QKeyEvent* event, QObject* target) override;
};

class OutsideToolInputDialog : public KeyPreviewDialog {
  Q_OBJECT
 public:
  explicit OutsideToolInputDialog(QWidget* owner = nullptr);
  // 0 a new entry, 1 the entry given to Prepare.
  int Tag = 0;
  std::string programFolder;
  // The entry being edited ("name｜kind｜program") with Tag 1.
  QString editedEntry;
  // Chooses the program (the program's own open dialog); empty for Cancel.
  std::function<std::string()> chooseProgram;

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QPushButton* btSansyou = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;

  void btSansyouClick();
  void btOKClick();
  // The list entry of the dialog's values: name｜kind｜program. An entry
  // whose kind was not one of the three keeps its kind text while no kind is
  // chosen.
  QString Entry() const;

 protected:
  void FormShow() override;
  bool FormKey(QKeyEvent* event, QObject* target) override;

 private:
  QString keptKind_;
};

}  // namespace pm
