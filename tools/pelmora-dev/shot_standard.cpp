// The toolkit's standard dialogs as the program opens them, for `shot` and
// `layout`: "QMessageBox" a three-way question, "QFontDialog", "QColorDialog"
// and "QPrintDialog" (on a printer of its own).
#include <QColorDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include "Command.h"

PELMORA_DEV_WINDOW("QMessageBox", [](const std::string&) -> QWidget* {
  auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("ぺるもら"),
                              QStringLiteral("変更を保存しますか。"),
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  box->setDefaultButton(QMessageBox::Yes);
  return box;
});

PELMORA_DEV_WINDOW("QFontDialog", [](const std::string&) -> QWidget* {
  auto* dialog = new QFontDialog(QFont(QStringLiteral("ＭＳ ゴシック"), 12));
  dialog->setOption(QFontDialog::DontUseNativeDialog);
  dialog->setWindowTitle(QStringLiteral("フォント"));
  return dialog;
});

PELMORA_DEV_WINDOW("QColorDialog", [](const std::string&) -> QWidget* {
  auto* dialog = new QColorDialog(QColor(0xFF, 0xFF, 0xE0));
  dialog->setOption(QColorDialog::DontUseNativeDialog);
  dialog->setWindowTitle(QStringLiteral("背景色"));
  return dialog;
});

PELMORA_DEV_WINDOW("QPrintDialog", [](const std::string&) -> QWidget* {
  static QPrinter printer;
  return new QPrintDialog(&printer);
});
