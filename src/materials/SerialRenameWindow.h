#pragma once
// "ファイル名を変更": serial renaming of several files of one folder. The old
// names stand on the left (oldNamesList), the new names made by "変更する" beside
// them (newNamesList); OK hands both lists back to the caller, which renames.
#include <QDialog>
#include <string>
#include <vector>

#include "materials/SerialRenameNames.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QVBoxLayout;

namespace pm {

class SerialRenameWindow : public QDialog {
 public:
  explicit SerialRenameWindow(QWidget* owner = nullptr);

  QLabel *lbDir = nullptr, *oldNamesCaption = nullptr, *newNamesCaption = nullptr;
  QListWidget *oldNamesList = nullptr, *newNamesList = nullptr;
  QToolButton *bbUp = nullptr, *bbDown = nullptr;
  QPushButton *btDel = nullptr, *btOpenFile = nullptr, *btSort = nullptr, *btRep = nullptr,
              *btRepUndo = nullptr, *btEdit = nullptr, *headResetButton = nullptr, *bodyResetButton = nullptr,
              *numberingResetButton = nullptr, *btRename = nullptr, *btOK = nullptr, *btCancel = nullptr;
  QRadioButton *sortByItemRadio = nullptr, *sortByFileNameRadio = nullptr, *sortByExtensionRadio = nullptr,
               *sortByCreatedRadio = nullptr;
  QLineEdit *replaceFromEdit = nullptr, *replaceToEdit = nullptr, *edEdit = nullptr,
            *headPatternEdit = nullptr, *bodyPatternEdit = nullptr, *numberingPatternEdit = nullptr;
  QCheckBox* cbRepSelectOnly = nullptr;
  QCheckBox* digitChecks[3][3] = {};  // cb11 ... cb33
  QPlainTextEdit* memoHelp = nullptr;

  // The program folder, for the folder shown in lbDir.
  void SetProgramFolder(const std::string& folder) { programFolder_ = folder; }
  // The folder ("/" form, with "/") and the names relative to it: the rows
  // of oldNamesList and the items.
  void LoadRenameItems(const std::string& folder, const std::vector<std::string>& names);
  void SetPatterns(const std::string& p1, const std::string& p2, const std::string& p3);
  void SetDigitBoxes(const SerialDigitBoxes& boxes);
  const std::vector<RenameItem>& Items() const { return items_; }

  void RefreshOldNames();
  void bbUpClick();
  void bbDownClick();
  void btDelClick();
  void btOpenFileClick();
  void btSortClick();
  void btRepClick();
  void btRepUndoClick();
  void btEditClick();
  void btRenameClick();
  // The checks of OK; true when the window closed with OK.
  bool btOKClick();
  // Moves the item of row from to the place of row to, as a drop does.
  void MoveRow(int from, int to);

  // After OK: the item texts in their final order and the new names.
  std::vector<std::string> OldNames() const;
  std::vector<std::string> NewNames() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The steps of building the window.
  std::pair<QVBoxLayout*, QVBoxLayout*> BuildNameLists(QVBoxLayout* v);
  void BuildListCommands(QVBoxLayout* left, QVBoxLayout* right);
  void BuildPatternBox(QVBoxLayout* v);
  void BuildHelpAndButtons(QVBoxLayout* v);
  void ConnectCommands();
  void SetHints();
  void FollowRow(QListWidget* from);
  std::string programFolder_;
  std::string folder_;
  std::vector<RenameItem> items_;
  std::string initial_[3] = {"?**", "?", "?"};
  int dragStart_ = -1;
  bool following_ = false;
};

}  // namespace pm
