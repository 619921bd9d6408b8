#pragma once
// "機能文字削除の設定": which function marks the editor's deletion command
// removes (★), whether the answer brackets holding them go too (☆), which
// marks leave their value behind, and the command's scope; with named
// settings kept in a list. Made once after the editor; Start() reads the
// settings file into the list and the editor's current flags, Edit() is the
// menu command, End() writes the file at program end.
#include <QHash>
#include <functional>
#include <string>

#include "foundation/controls/KeyPreviewDialog.h"
#include "markup/FuncDeleteFlags.h"

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace pm {

class FunctionMarkDeletionDialog : public KeyPreviewDialog {
  Q_OBJECT
 public:
  explicit FunctionMarkDeletionDialog(QWidget* owner = nullptr);

  // Program start: the file (the settings prefix + "機能文字削除設定.txt")
  // into the list and `current` (the editor's flags); without a file the
  // factory settings are in force.
  void Start(const std::string& filePath, FunctionMarkEraseFlags& current);
  // "機能文字削除の設定 (&Y)": shows `current`; OK stores the boxes into it.
  int Edit();
  // Program end: the selection and the current settings as line 1, then the
  // list. False when the file could not be written.
  bool End();

  // Every box, by its name (cb000 ... cb420).
  QCheckBox* Box(const QString& name) const { return boxes_.value(name); }
  void GetDeleteFlags(FunctionMarkEraseFlags& flags) const;
  void SetDeleteFlags(const FunctionMarkEraseFlags& flags);
  void LoadListFlags(int index, FunctionMarkEraseFlags& flags) const;
  void FitListScrollWidth(QListWidget* list);
  int BulkClearState = 0;

  QRadioButton* rbAtCaret = nullptr;
  QRadioButton* rbWholeText = nullptr;
  QCheckBox* cbIgnore = nullptr;
  QTabWidget* pcMarkPages = nullptr;
  QPushButton* btSelectAllMarks = nullptr;
  QPushButton* btClearAllMarks = nullptr;
  QPushButton* btSelectAllBrackets = nullptr;
  QPushButton* btClearAllBrackets = nullptr;
  QPushButton* btBackToCurrent = nullptr;
  QPushButton* btBackToFactory = nullptr;
  QListWidget* lboxAdd = nullptr;
  QPushButton* btDelete = nullptr;
  QLineEdit* edAdd = nullptr;
  QPushButton* btAdd = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;

  // <F1>: the dialog's help page.
  std::function<void()> ShowHelp;

  void btSelectAllMarksClick();
  void btClearAllMarksClick();
  void btSelectAllBracketsClick();
  void btClearAllBracketsClick();
  void btBackToCurrentClick();
  void btBackToFactoryClick();
  void btAddClick();
  void btDeleteClick();
  void lboxAddClick();

 protected:
  bool FormKey(QKeyEvent* event, QObject* target) override;

 private:
  void BuildPage(QWidget* page, int pageNumber);
  QCheckBox* MakeBox(QWidget* parent, const char* name, const QString& caption, const QRect& at);
  void Toggled(QCheckBox* box, bool on);
  void Set(const char* name, bool on);
  bool On(const char* name) const;
  bool AskForPage(const char* rest);
  std::vector<std::string> ListLines() const;

  QHash<QString, QCheckBox*> boxes_;
  QHash<QCheckBox*, int> flagOf_;
  bool loading_ = false;
  FuncDeleteSettingsFile file_;
  FunctionMarkEraseFlags* current_ = nullptr;
  FunctionMarkEraseFlags fallback_{};
};

}  // namespace pm
