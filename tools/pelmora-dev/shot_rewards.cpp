// "TForm1.news": the main window of the program folder --data with the
// records panel open on the rest-time panel's news page, for the player
// --player NAME (school year --year I, default 4).
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "Command.h"
#include "app/TForm1.h"
#include "foundation/datastore/DataFileStore.h"
#include "rewards/MainRewards.h"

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

// The main window on the records panel's rest-time face at the page --rest
// items|league|map|winners|news (default news), through the rest-time
// button, for the player --player NAME (school year --year I, default 4).
QWidget* RestTimeShot(const std::string& dataDir, QString page) {
  const std::string folder = dataDir.empty() ? QDir::currentPath().toStdString() : dataDir;
  pmdev::UseProgramFolderMarker(folder);
  // The connected-PC list of the award lives in the settings folder.
  QDir().mkpath(QString::fromStdString(folder + "/設定"));
  pm::StartOptions options;
  options.programFolder = folder;
  options.server = true;
  auto* form = new pm::TForm1(options);
  // A bare folder has no settings file to stand for the data folder.
  pm::DataStore().MarkerCheckOff = true;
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
  form->show();
  if (page.isEmpty()) page = ShotOption(QStringLiteral("--rest"));
  QWidget* tab = page == QStringLiteral("items")     ? s.tsFruit
                 : page == QStringLiteral("league")  ? s.tsLg
                 : page == QStringLiteral("map")     ? s.tsMap
                 : page == QStringLiteral("winners") ? s.tsWinner
                                                     : s.tsNews;
  s.pcFruit->setCurrentWidget(tab);
  form->Services().rewards->RestTimeClick();
  return form;
}

PELMORA_DEV_WINDOW("TForm1.news", [](const std::string& dataDir) -> QWidget* {
  return RestTimeShot(dataDir, QStringLiteral("news"));
});
PELMORA_DEV_WINDOW("TForm1.rest",
                   [](const std::string& dataDir) -> QWidget* { return RestTimeShot(dataDir, {}); });

// "TForm1.finished": the main window after a finished test-mode run of
// --asked A questions (default 10) with --right R first-try answers (default
// A) by --player NAME: --finished new|best|plain picks the new record, the
// personal best or a plain finish; the banner runs to its last stage and
// --frames N title frames (default 3) grow the towers and make the award.
PELMORA_DEV_WINDOW("TForm1.finished", [](const std::string& dataDir) -> QWidget* {
  const std::string folder = dataDir.empty() ? QDir::currentPath().toStdString() : dataDir;
  pmdev::UseProgramFolderMarker(folder);
  // The connected-PC list of the award lives in the settings folder.
  QDir().mkpath(QString::fromStdString(folder + "/設定"));
  pm::StartOptions options;
  options.programFolder = folder;
  options.server = true;
  auto* form = new pm::TForm1(options);
  // A bare folder has no settings file to stand for the data folder.
  pm::DataStore().MarkerCheckOff = true;
  const QString player = ShotOption(QStringLiteral("--player"));
  form->State().CurrentUser.Name = player.isEmpty() ? "はなこ" : player.toStdString();
  form->State().CurrentUser.PlayerCode = "SHOT0000000000000001";
  form->State().CurrentUser.Gakunen = 4;
  form->State().CurrentUser.Kumi = 1;
  form->Screen()->btPlayer->setText(QString::fromStdString(form->State().CurrentUser.Name));
  form->Screen()->edTitle->setText(QStringLiteral("かけ算九九の表"));
  form->Services().rewards->ResetForPlayer();
  const QString askedText = ShotOption(QStringLiteral("--asked"));
  const QString rightText = ShotOption(QStringLiteral("--right"));
  const int asked = askedText.isEmpty() ? 10 : askedText.toInt();
  const int right = rightText.isEmpty() ? asked : rightText.toInt();
  pm::TestRunState& run = form->Run();
  run.TestPosition = asked - 1;
  run.FirstTryCount = right;
  run.ItemHitCount = right;
  run.MistakeCount = asked - right;
  const QString finished = ShotOption(QStringLiteral("--finished"));
  form->Course().MascotReaction = finished == QStringLiteral("plain")  ? 4
                                  : finished == QStringLiteral("best") ? 5
                                                                       : 6;
  auto* rewards = dynamic_cast<pm::TMainRewards*>(form->Services().runRewards.get());
  form->show();
  if (rewards && rewards->Animation()) {
    rewards->SetRouletteChance(0, 0);
    if (form->Course().MascotReaction != 4) {
      rewards->ShowNewRecordBanner(form->Course().MascotReaction == 6 ? "1" : "3");
      while (rewards->BannerRunning()) rewards->tmSinkirokuTimer();
    }
    const QString framesText = ShotOption(QStringLiteral("--frames"));
    const int frames = framesText.isEmpty() ? 3 : framesText.toInt();
    for (int i = 0; i < frames; ++i) rewards->Animation()->tmAnimeTimer();
  }
  return form;
});
