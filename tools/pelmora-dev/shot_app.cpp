#include <QTemporaryDir>

#include "Command.h"
#include "app/TForm1.h"
#include "app/TSplashWindow.h"

// The main window on the program folder given with --data, as on the server
// (it completes the folder as the program would). Without --data it runs on
// an empty temporary folder, so that nothing is made beside pelmora-dev.
PELMORA_DEV_WINDOW("TForm1", [](const std::string& dataDir) -> QWidget* {
  static QTemporaryDir scratch;
  pm::StartOptions options;
  options.programFolder = dataDir.empty() ? scratch.path().toStdString() : dataDir;
  options.server = true;
  return new pm::TForm1(std::move(options));
});

PELMORA_DEV_WINDOW("TSplashWindow", [](const std::string&) -> QWidget* {
  return new pm::TSplashWindow(pm::TSplashWindow::Kind::Start);
});
