// The built-in browser for `shot`: ContestBrowserWindow showing the top page of an
// in-process stand-in service (or the page of --url).
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "Command.h"
#include "ShotOptions.h"
#include "StandInServer.h"
#include "StandInService.h"
#include "contest/browser/ContestBrowserWindow.h"

namespace {

PELMORA_DEV_WINDOW("TFormBrowser", [](const std::string&) -> QWidget* {
  // The service lives as long as the shot.
  static QTemporaryDir serviceDir;
  static pmws::StandInService service(serviceDir.path());
  static pmws::StandInServer server(service, pmws::StandInMode::Normal);
  QString url = pmdev::ShotOption(QStringLiteral("--url"));
  if (url.isEmpty()) {
    server.Listen(0);
    url = QStringLiteral("http://127.0.0.1:%1/index.html").arg(server.Port());
  }
  auto* w = new pm::ContestBrowserWindow;
  w->resize(760, 520);
  w->StartAddress = url.toStdString();
  w->Title = QStringLiteral("ぺるもらランド");
  w->show();
  for (int i = 0; i < 200 && w->PagesCompleted() == 0; ++i)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  return w;
});

}  // namespace
