#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "Command.h"
#include "ShotOptions.h"
#include "app/GuideLink.h"
#include "app/MainWindow.h"
#include "app/SplashScreen.h"
#include "app/TestChoice.h"
#include "foundation/datastore/DataFileStore.h"
#include "guide/OperationGuide.h"
#include "players/UserRegistry.h"
#include "records/RecordsPage.h"
#include "rewards/MainRewards.h"

namespace {

// --player NAME: the player of DIR's user file of that name (as the player
// window chooses one), else a player of that name in school year --year
// (default 1), class 1.
void ChooseShotPlayer(pm::MainWindow& form, const QString& name) {
  pm::User& user = form.State().CurrentUser;
  bool found = false;
  pm::UserRegistry registry(form.State().Paths.ProgramFolder + "/設定");
  for (const std::string& line : registry.AllLines()) {
    pm::User u;
    pm::UserFromLine(line, u);
    if (u.Name == name.toStdString()) {
      user = u;
      found = true;
      break;
    }
  }
  if (!found) {
    const QString year = pmdev::ShotOption(QStringLiteral("--year"));
    user.Name = name.toStdString();
    user.Year = year.isEmpty() ? 1 : year.toInt();
    user.ClassNumber = 1;
  }
  form.Screen()->btPlayer->setText(name);
}

// --rest PAGE: the records panel's rest-time face at that page, through the
// rest-time button.
void OpenShotRestPage(pm::MainWindow& form, const QString& page) {
  pm::MainScreen& s = *form.Screen();
  QWidget* tab = page == QStringLiteral("items")     ? s.tsFruit
                 : page == QStringLiteral("league")  ? s.tsLg
                 : page == QStringLiteral("map")     ? s.tsMap
                 : page == QStringLiteral("winners") ? s.tsWinner
                 : page == QStringLiteral("news")    ? s.tsNews
                                                     : nullptr;
  if (!tab)
    throw pmdev::UnknownWord("rest page", page.toStdString(), {"items", "league", "map", "winners", "news"});
  form.Services().rewards->ResetForPlayer();
  s.recordsPanel->setVisible(true);
  s.pcFruit->setCurrentWidget(tab);
  form.Services().rewards->RestTimeClick();
}

}  // namespace

// The main window on the program folder given with --data, as on the server
// (it completes the folder as the program would). Without --data it runs on
// an empty temporary folder, so that nothing is made beside pelmora-dev.
// --player NAME, --test FILE (opened as the test-choice button opens the
// chosen one), --mode check|practice|checkpractice|test (the mode buttons
// as a pupil presses them), --records (the records page open), --rest PAGE
// (the rest-time page open) and --guide N give the window in that state.
PELMORA_DEV_WINDOW("TForm1", [](const std::string& dataDir) -> QWidget* {
  static QTemporaryDir scratch;
  pm::StartOptions options;
  options.programFolder = dataDir.empty() ? scratch.path().toStdString() : dataDir;
  if (dataDir.empty()) pmdev::MakeScratchProgramFolder(options.programFolder);
  options.server = true;
  if (!dataDir.empty()) pmdev::UseProgramFolderMarker(dataDir);
  auto* form = new pm::MainWindow(std::move(options));
  const QString player = pmdev::ShotOption(QStringLiteral("--player"));
  if (!player.isEmpty()) ChooseShotPlayer(*form, player);
  const QString test = pmdev::ShotOption(QStringLiteral("--test"));
  if (!test.isEmpty()) {
    form->Test().testPath = QFileInfo(test).absoluteFilePath().toStdString();
    if (!form->TestChoice().OpenTest("", true))
      throw std::runtime_error("the test was refused: " + test.toStdString());
  }
  form->show();
  QApplication::processEvents();
  const QString mode = pmdev::ShotOption(QStringLiteral("--mode"));
  if (mode == QStringLiteral("check") || mode == QStringLiteral("checkpractice"))
    form->Screen()->checkModeButton->click();
  if (mode == QStringLiteral("practice") || mode == QStringLiteral("checkpractice"))
    form->Screen()->practiceModeButton->click();
  if (!mode.isEmpty() && mode != QStringLiteral("check") && mode != QStringLiteral("practice") &&
      mode != QStringLiteral("checkpractice") && mode != QStringLiteral("test"))
    throw pmdev::UnknownWord("mode", mode.toStdString(), {"check", "practice", "checkpractice", "test"});
  if (pmdev::ShotFlag(QStringLiteral("--records")))
    if (auto* page = form->findChild<pm::RecordsPage*>()) page->OpenOrClosePage();
  const QString rest = pmdev::ShotOption(QStringLiteral("--rest"));
  if (!rest.isEmpty()) OpenShotRestPage(*form, rest);
  // --guide N: guide task N at step 1, as chosen in the task list. The
  // factories see only --data; the process's command line has all.
  QStringList words;
  QFile cmdline(QStringLiteral("/proc/self/cmdline"));
  if (cmdline.open(QIODevice::ReadOnly))
    for (const QByteArray& word : cmdline.readAll().split('\0')) words << QString::fromLocal8Bit(word);
  const int at = words.indexOf(QStringLiteral("--guide"));
  if (at >= 0 && at + 1 < words.size())
    if (pm::OperationGuide* guide = pm::GuideOf(*form)) guide->StartTask(words[at + 1].toInt());
  return form;
});

PELMORA_DEV_WINDOW("TSplashWindow", [](const std::string&) -> QWidget* {
  return new pm::SplashScreen(pm::SplashScreen::Kind::Start);
});
