#include "Command.h"
#include "app/TForm1.h"
#include "app/TSplashWindow.h"

// The main window on the program folder given with --data (the folder of
// pelmora-dev when none is given), as on the server.
PELMORA_DEV_WINDOW("TForm1", [](const std::string& dataDir) -> QWidget* {
  pm::StartOptions options;
  options.programFolder = dataDir;
  options.server = true;
  return new pm::TForm1(std::move(options));
});

PELMORA_DEV_WINDOW("TSplashWindow", [](const std::string&) -> QWidget* {
  return new pm::TSplashWindow(pm::TSplashWindow::Kind::Start);
});
