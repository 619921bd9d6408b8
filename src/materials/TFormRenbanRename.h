#pragma once
// "ファイル名を変更": serial renaming of several files of one folder.
#include <QDialog>
#include <string>
#include <vector>

namespace pm {

class TFormRenbanRename : public QDialog {
 public:
  explicit TFormRenbanRename(QWidget* owner = nullptr);
  void SetProgramFolder(const std::string& folder) { programFolder_ = folder; }
  // The folder (with "/") and the names relative to it, in item order.
  void LoadRenameItems(const std::string& folder, const std::vector<std::string>& names);
  void SetPatterns(const std::string& ed1, const std::string& ed2, const std::string& ed3);
  void btRenameClick();
  // The checks of OK; true when the window closed with OK.
  bool btOKClick();
  // After OK: the item texts in their final order and the new names.
  std::vector<std::string> OldNames() const;
  std::vector<std::string> NewNames() const;

 private:
  std::string programFolder_;
  std::vector<std::string> old_;
};

}  // namespace pm
