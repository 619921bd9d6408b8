// Windows of long work and one-line questions for `shot`: the progress window
// of the participation-code request in mid-cycle, and the input dialog as the
// material manager asks for a new name.
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>

#include "Command.h"
#include "foundation/controls/TextInputDialog.h"
#include "foundation/progress/ProgressWindow.h"

PELMORA_DEV_WINDOW("TFormProBar", [](const std::string&) -> QWidget* {
  auto* window = new pm::ProgressWindow(nullptr);
  window->setWindowTitle(QStringLiteral("環境設定"));
  window->Title = QStringLiteral("ぺるもら情報を送信中");
  window->StartProgressBar(true);
  window->tickTimer->stop();
  for (int i = 0; i < 38; ++i) window->Tick();
  window->lbPos->setText(QStringLiteral("1536"));
  return window;
});

PELMORA_DEV_WINDOW("TFormInputStr", [](const std::string&) -> QWidget* {
  auto* dialog = new pm::TextInputDialog(nullptr);
  dialog->setWindowTitle(QStringLiteral("名前の変更"));
  dialog->firstPromptLabel->setText(QStringLiteral("新しいフォルダ名を入力して下さい。"));
  dialog->secondPromptLabel->setText(QStringLiteral("（使えない文字： \\ / : * ? \" < > |）"));
  dialog->resize(440, 180);
  dialog->inputPanel->move(0, 56);
  dialog->inputEdit->setText(QStringLiteral("かけ算九九"));
  return dialog;
});
