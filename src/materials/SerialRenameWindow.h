#pragma once
// "ファイル名を変更": serial renaming of several files of one folder. The old
// names stand on the left (lbox1), the new names made by "変更する" beside
// them (lbox2); OK hands both lists back to the caller, which renames.
#include <QDialog>
#include <string>
#include <vector>

#include "materials/RenbanNames.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace pm {

class SerialRenameWindow : public QDialog {
 public:
  explicit SerialRenameWindow(QWidget* owner = nullptr);

  QLabel *lbDir = nullptr, *Label1 = nullptr, *Label2 = nullptr;
  QListWidget *lbox1 = nullptr, *lbox2 = nullptr;
  QToolButton *bbUp = nullptr, *bbDown = nullptr;
  QPushButton *btDel = nullptr, *btOpenFile = nullptr, *btSort = nullptr, *btRep = nullptr,
              *btRepUndo = nullptr, *btEdit = nullptr, *btIni1 = nullptr, *btIni2 = nullptr,
              *btIni3 = nullptr, *btRename = nullptr, *btOK = nullptr, *btCancel = nullptr;
  QRadioButton *rb1 = nullptr, *rb2 = nullptr, *rb3 = nullptr, *rb4 = nullptr;
  QLineEdit *edRep1 = nullptr, *edRep2 = nullptr, *edEdit = nullptr, *ed1 = nullptr, *ed2 = nullptr,
            *ed3 = nullptr;
  QCheckBox* cbRepSelectOnly = nullptr;
  QCheckBox* cb[3][3] = {};  // cb11 ... cb33
  QPlainTextEdit* memoHelp = nullptr;

  // The program folder, for the folder shown in lbDir.
  void SetProgramFolder(const std::string& folder) { programFolder_ = folder; }
  // The folder ("/" form, with "/") and the names relative to it: the rows
  // of lbox1 and the items.
  void LoadRenameItems(const std::string& folder, const std::vector<std::string>& names);
  void SetPatterns(const std::string& p1, const std::string& p2, const std::string& p3);
  void SetDigitBoxes(const RenbanDigitBoxes& boxes);
  const std::vector<RenameItem>& Items() const { return items_; }

  void lbox1Kousin();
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
