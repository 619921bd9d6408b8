#include <QFile>
#include <QTemporaryDir>

#include "Command.h"
#include "app/GuideLink.h"
#include "app/TForm1.h"
#include "guide/OperationGuide.h"
#include "app/TSplashWindow.h"

// The main window on the program folder given with --data, as on the server
// (it completes the folder as the program would). Without --data it runs on
// an empty temporary folder, so that nothing is made beside pelmora-dev.
PELMORA_DEV_WINDOW("TForm1", [](const std::string& dataDir) -> QWidget* {
  static QTemporaryDir scratch;
  pm::StartOptions options;
  options.programFolder = dataDir.empty() ? scratch.path().toStdString() : dataDir;
  options.server = true;
  auto* form = new pm::TForm1(std::move(options));
  // --guide N: guide task N at step 1, as chosen in the task list. The
  // factories see only --data; the process's command line has all.
  QStringList words;
  QFile cmdline(QStringLiteral("/proc/self/cmdline"));
  if (cmdline.open(QIODevice::ReadOnly))
    for (const QByteArray& word : cmdline.readAll().split('\0')) words << QString::fromLocal8Bit(word);
  const int at = words.indexOf(QStringLiteral("--guide"));
  if (at >= 0 && at + 1 < words.size())
    if (pm::TOperationGuide* guide = pm::GuideOf(*form)) guide->StartTask(words[at + 1].toInt());
  return form;
});

PELMORA_DEV_WINDOW("TSplashWindow", [](const std::string&) -> QWidget* {
  return new pm::TSplashWindow(pm::TSplashWindow::Kind::Start);
});
