// Windows of the data store for `shot`: the wait window as the store shows it.
#include <QLabel>

#include "Command.h"
#include "foundation/datastore/FileWaitWindow.h"

PELMORA_DEV_WINDOW("TFormMes", [](const std::string&) -> QWidget* {
  auto* window = new pm::FileWaitWindow(nullptr);
  window->setAttribute(Qt::WA_DeleteOnClose, false);  // `shot` deletes it
  window->lbMes->setText(QStringLiteral("ファイルにアクセスしています．．．"));
  window->lbBar->setText(QString(20, QLatin1Char('*')));
  return window;
});
