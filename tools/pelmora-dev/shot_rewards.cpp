// "MainWindow.news": the main window of the program folder --data with the
// records panel open on the rest-time panel's news page, for the player
// --player NAME (school year --year I, default 4).
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "Command.h"
#include "ShotOptions.h"
#include "app/MainWindow.h"
#include "foundation/datastore/DataFileStore.h"
#include "rewards/MainRewards.h"
#include "rewards/roulette/RouletteChance.h"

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
  auto* form = new pm::MainWindow(options);
  // A bare folder has no settings file to stand for the data folder.
  pm::DataStore().MarkerCheckOff = true;
  const QString player = pmdev::ShotOption(QStringLiteral("--player"));
  const QString year = pmdev::ShotOption(QStringLiteral("--year"));
  if (!player.isEmpty()) {
    form->State().CurrentUser.Name = player.toStdString();
    form->State().CurrentUser.PlayerCode = "SHOT0000000000000001";
    form->State().CurrentUser.Year = year.isEmpty() ? 4 : year.toInt();
    form->State().CurrentUser.ClassNumber = 1;
    form->Screen()->btPlayer->setText(player);
  }
  form->Services().rewards->ResetForPlayer();
  pm::MainScreen& s = *form->Screen();
  s.recordsPanel->setVisible(true);
  form->show();
  if (page.isEmpty()) page = pmdev::ShotOption(QStringLiteral("--rest"));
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

// "MainWindow.finished": the main window after a finished test-mode run of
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
  auto* form = new pm::MainWindow(options);
  // A bare folder has no settings file to stand for the data folder.
  pm::DataStore().MarkerCheckOff = true;
  const QString player = pmdev::ShotOption(QStringLiteral("--player"));
  form->State().CurrentUser.Name = player.isEmpty() ? "はなこ" : player.toStdString();
  form->State().CurrentUser.PlayerCode = "SHOT0000000000000001";
  form->State().CurrentUser.Year = 4;
  form->State().CurrentUser.ClassNumber = 1;
  form->Screen()->btPlayer->setText(QString::fromStdString(form->State().CurrentUser.Name));
  form->Screen()->edTitle->setText(QStringLiteral("かけ算九九の表"));
  form->Services().rewards->ResetForPlayer();
  const QString askedText = pmdev::ShotOption(QStringLiteral("--asked"));
  const QString rightText = pmdev::ShotOption(QStringLiteral("--right"));
  const int asked = askedText.isEmpty() ? 10 : askedText.toInt();
  const int right = rightText.isEmpty() ? asked : rightText.toInt();
  pm::TestRunState& run = form->Run();
  run.TestPosition = asked - 1;
  run.FirstTryCount = right;
  run.ItemHitCount = right;
  run.MistakeCount = asked - right;
  const QString finished = pmdev::ShotOption(QStringLiteral("--finished"));
  form->Course().MascotReaction = finished == QStringLiteral("plain")  ? 4
                                  : finished == QStringLiteral("best") ? 5
                                                                       : 6;
  auto* rewards = dynamic_cast<pm::MainRewards*>(form->Services().runRewards.get());
  form->show();
  if (rewards && rewards->Animation()) {
    rewards->SetRouletteChance(0, 0);
    if (form->Course().MascotReaction != 4) {
      rewards->ShowNewRecordBanner(form->Course().MascotReaction == 6 ? "1" : "3");
      while (rewards->BannerRunning()) rewards->tmNewRecordTimer();
    }
    const QString framesText = pmdev::ShotOption(QStringLiteral("--frames"));
    const int frames = framesText.isEmpty() ? 3 : framesText.toInt();
    for (int i = 0; i < frames; ++i) rewards->Animation()->tmAnimeTimer();
  }
  return form;
});

namespace {

// The main window of a bare program folder for the rewards' own windows.
pm::MainWindow* RewardsShotForm(const std::string& dataDir) {
  const std::string folder = dataDir.empty() ? QDir::currentPath().toStdString() : dataDir;
  pmdev::UseProgramFolderMarker(folder);
  QDir().mkpath(QString::fromStdString(folder + "/設定"));
  pm::StartOptions options;
  options.programFolder = folder;
  options.server = true;
  auto* form = new pm::MainWindow(options);
  pm::DataStore().MarkerCheckOff = true;
  form->State().CurrentUser.Name = "はなこ";
  form->State().CurrentUser.PlayerCode = "SHOT0000000000000001";
  form->State().CurrentUser.Year = 4;
  form->State().CurrentUser.ClassNumber = 1;
  form->Screen()->btPlayer->setText(QStringLiteral("はなこ"));
  return form;
}

}  // namespace

// "RouletteWindow": the roulette window in the middle of a rank-up spin
// (".straight": a straight challenge) over sixteen drawn items, the wheel
// turning.
static QWidget* RouletteShotOf(const std::string& dataDir, bool straight) {
  pm::MainWindow* form = RewardsShotForm(dataDir);
  auto* rewards = dynamic_cast<pm::MainRewards*>(form->Services().runRewards.get());
  if (!rewards || !rewards->Roulette()) return form;
  pm::ItemBoard& board = rewards->Animation()->Board;
  const int kinds[] = {0, 3, 1, 2, 4, 0, 5, 1, 2, 3, 6, 0, 1, 7, 2, 3};
  for (int i = 0; i < 16; ++i) board.ItemSlot[static_cast<std::size_t>(i)].Item = kinds[i];
  board.SlotsInUse = 16;
  pm::RouletteChance& chance = *rewards->Roulette();
  pm::RouletteWindow& w = chance.Window();
  w.StraightMultiplier = 3;
  w.EnableDrawnKinds(board);
  chance.Spin().Spins = 2;
  chance.Spin().Prepare();
  w.PrepareSpin();
  w.show();
  w.lbTitle->setText(QStringLiteral("ルーレットチャンス　２回！！"));
  w.sb[3]->click();
  (straight ? w.sbStraightChallenge : w.sbRankUpChallenge)->click();
  w.btStart->click();
  w.tmRoulette()->stop();
  for (int i = 0; i < 3; ++i) w.tmRouletteTimer();
  w.wheel->angle = 75;
  w.wheel->setProperty("target", 75.0);
  return &w;
}
QWidget* RouletteShot(const std::string& dataDir) { return RouletteShotOf(dataDir, false); }
PELMORA_DEV_WINDOW("TFormRuretChance", RouletteShot);
PELMORA_DEV_WINDOW("TFormRuretChance.straight",
                   [](const std::string& dataDir) -> QWidget* { return RouletteShotOf(dataDir, true); });

// "LeagueStandingsWindow": the league table window on the game record file of
// --kind K (1-9, default 4) and --option I (default 2) of the folder --data,
// refreshed.
PELMORA_DEV_WINDOW("TFormGameData", [](const std::string& dataDir) -> QWidget* {
  pm::MainWindow* form = RewardsShotForm(dataDir);
  auto* rewards = dynamic_cast<pm::MainRewards*>(form->Services().runRewards.get());
  if (!rewards || !rewards->GameData()) return form;
  pm::LeagueStandingsWindow& w = *rewards->GameData();
  const QString kindText = pmdev::ShotOption(QStringLiteral("--kind"));
  const QString optionText = pmdev::ShotOption(QStringLiteral("--option"));
  const int kind = kindText.isEmpty() ? 4 : kindText.toInt();
  const int option = optionText.isEmpty() ? 2 : optionText.toInt();
  w.show();
  w.cobGameKind->setCurrentIndex(kind - 1);
  w.cobGameKindChange(false);
  if (w.cobGameE->count() > 0) w.cobGameE->setCurrentIndex(option + 1);
  // Without the file the refresh would stop at its box: the empty table then.
  const std::string file = form->State().Paths.LeagueFolder +
                           pm::GameRecordFileName(kind - 1, w.cobGameE->count() > 0 ? option : 0);
  if (QFile::exists(QString::fromStdString(file))) w.bbRefreshClick();
  return &w;
});
