/*
 * Holds the names given at loading in the order received and hands a copy of that list back as the
 * old names; each load replaces the list before it.
 */
#include "materials/TFormRenbanRename.h"

namespace pm {

TFormRenbanRename::TFormRenbanRename(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("ファイル名を変更"));
}
void TFormRenbanRename::LoadRenameItems(const std::string&, const std::vector<std::string>& names) {
  old_ = names;
}
void TFormRenbanRename::SetPatterns(const std::string&, const std::string&, const std::string&) {}
void TFormRenbanRename::btRenameClick() {}
bool TFormRenbanRename::btOKClick() { return false; }
std::vector<std::string> TFormRenbanRename::OldNames() const { return old_; }
std::vector<std::string> TFormRenbanRename::NewNames() const { return {}; }

}  // namespace pm
