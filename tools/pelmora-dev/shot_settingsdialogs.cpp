// The settings window's small dialogs, filled as their pickers fill them.
#include <QPlainTextEdit>

#include "Command.h"
#include "settings/window/SmallInputDialogs.h"

// Creates four input dialogs, each with sample content put in before it is returned.
PELMORA_DEV_WINDOW("TFormCalendar", [](const std::string&) -> QWidget* {
  auto* calendar = new pm::CalendarDialog;
  // addMonths keeps the day within the target month: 31 January gives the last day of February.
  calendar->SetDate(QDate::currentDate().addMonths(1));
  return calendar;
});

PELMORA_DEV_WINDOW("TFormInputCommaText", [](const std::string&) -> QWidget* {
  auto* dialog = new pm::CommaListInputDialog;
  // The first comma is full-width and belongs to the greeting; the two plain commas separate three
  // entries.
  dialog->textEdit->setPlainText(
      QStringLiteral("おはよう，{プレイヤー名}さん！,きょうもがんばろう！,{正解率}%だよ"));
  dialog->UpdateCounter();
  return dialog;
});

PELMORA_DEV_WINDOW("TFormInputReturnText", [](const std::string&) -> QWidget* {
  auto* dialog = new pm::MultiLineInputDialog;
  // The doubled backslash makes this a backslash and an n, two characters, as FromSettingText
  // receives it.
  dialog->textEdit->setPlainText(
      pm::MultiLineInputDialog::FromSettingText(QStringLiteral("きょうは運動会です。\\nみんながんばろう！")));
  return dialog;
});

PELMORA_DEV_WINDOW("TFormInputTool", [](const std::string&) -> QWidget* {
  auto* dialog = new pm::OutsideToolInputDialog;
  dialog->Tag = 1;
  dialog->editedEntry = QStringLiteral("お絵かき｜画像編集｜/usr/bin/gimp");
  return dialog;
});
