#pragma once
// "組名リストの編集": the teacher's editor of the class-name list. One school's
// block of class lines is edited at a time; OK writes the list file.
#include <QDialog>
#include <string>
#include <vector>

#include "players/ClassNames.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace pm {

class KeyComboBox;
class SpinButton;

class GradeNamesDialog : public QDialog {
  Q_OBJECT
 public:
  // settingsFolder: the program folder's "設定" folder.
  explicit GradeNamesDialog(const std::string& settingsFolder, QWidget* parent = nullptr);

  const std::string& ListPath() const { return listPath_; }
  ClassPattern Pattern() const;
  // The editor's actions (buttons and spin buttons).
  void Step(int yearStep, int classStep);
  void AddClicked();
  void DeleteClicked();
  void ClearLastClicked();
  void ClearAllClicked();
  void OkClicked();
  void SchoolChosen(int index);

  KeyComboBox* schoolCombo = nullptr;
  KeyComboBox* yearCombo = nullptr;
  KeyComboBox* classCombo = nullptr;
  SpinButton* yearSpin = nullptr;
  SpinButton* classSpin = nullptr;
  QLineEdit* classNameEdit = nullptr;
  QPushButton* addButton = nullptr;
  QPushButton* deleteButton = nullptr;
  QPlainTextEdit* classListEdit = nullptr;
  QLabel* lineNumberGutter = nullptr;  // the line-number gutter
  QPushButton* clearLastButton = nullptr;
  QPushButton* clearAllButton = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void ResetAddText();
  void RedrawGutter();
  void SelectCaretLine();
  std::vector<std::string> EditorLines() const;
  std::vector<std::string> fileLines_;
  std::string listPath_;
  bool fileExisted_ = false;
};

}  // namespace pm
