// "TForm1.news": the main window of the program folder --data with the
// records panel open on the rest-time panel's news page, for the player
// --player NAME (school year --year I, default 4).
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>

#include "Command.h"
#include "app/TForm1.h"

namespace {

QString ShotOption(const QString& name) {
  // The shot factories see only --data; the process's command line has all.
  QStringList args;
  QFile cmdline(QStringLiteral("/proc/self/cmdline"));
  if (cmdline.open(QIODevice::ReadOnly))
    for (const QByteArray& word : cmdline.readAll().split('\0')) args << QString::fromLocal8Bit(word);
  const int i = args.indexOf(name);
  return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
}

}  // namespace

PELMORA_DEV_WINDOW("TForm1.news", [](const std::string& dataDir) -> QWidget* {
  const std::string folder = dataDir.empty() ? QDir::currentPath().toStdString() : dataDir;
  pmdev::UseProgramFolderMarker(folder);
  pm::StartOptions options;
  options.programFolder = folder;
  options.server = true;
  auto* form = new pm::TForm1(options);
  const QString player = ShotOption(QStringLiteral("--player"));
  const QString year = ShotOption(QStringLiteral("--year"));
  if (!player.isEmpty()) {
    form->State().CurrentUser.Name = player.toStdString();
    form->State().CurrentUser.PlayerCode = "SHOT0000000000000001";
    form->State().CurrentUser.Gakunen = year.isEmpty() ? 4 : year.toInt();
    form->State().CurrentUser.Kumi = 1;
    form->Screen()->btPlayer->setText(player);
  }
  form->Services().rewards->ResetForPlayer();
  pm::TMainScreen& s = *form->Screen();
  s.pnKojinKiroku->setVisible(true);
  s.pnKirokuFruit->setVisible(true);
  s.pnKirokuFruit->raise();
  s.pcFruit->setCurrentWidget(s.tsNews);
  form->show();
  return form;
});
