// The function-mark deletion settings on page " その１ ", with the factory
// settings and two named settings.
#include <QListWidget>

#include "Command.h"
#include "editor/funcdelete/FunctionMarkDeletionDialog.h"

PELMORA_DEV_WINDOW("TFormFuncDelete", [](const std::string&) -> QWidget* {
  auto* dialog = new pm::FunctionMarkDeletionDialog;
  dialog->lboxAdd->addItem(QStringLiteral("理科用,32965608,33291696,191,2"));
  dialog->lboxAdd->addItem(QStringLiteral("ふりがなだけ,8388608,0,0,2"));
  dialog->FitListScrollWidth(dialog->lboxAdd);
  return dialog;
});
