// The password window for `shot`, as <F3> asks for the teacher password
// with the keep box ticked and a password half typed.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "Command.h"
#include "workstate/PasswordDialog.h"

PELMORA_DEV_WINDOW("TFormPW", [](const std::string&) -> QWidget* {
  auto* window = new pm::PasswordDialog(nullptr);
  window->setWindowTitle(QStringLiteral("編集パスワード入力"));
  window->lbPrompt->setText(QStringLiteral("先生用編集パスワードを入力して下さい。"));
  window->edPW->setText(QStringLiteral("sense"));
  window->cbPW->setChecked(true);
  return window;
});
