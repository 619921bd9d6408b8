// The contest windows for `shot`: the sender's notice ContestMessageWindow, the
// registration dialog ContestInfoChangeDialog and the contest window
// ContestWindow (--player NAME for the title, --scene guidance|judging|caught|
// dropped|ranked for its picture).
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QStringList>
#include <QTabBar>
#include <memory>

#include "Command.h"
#include "ShotOptions.h"
#include "app/ScreenPictures.h"
#include "app/ScreenSettings.h"
#include "contest/ContestClient.h"
#include "contest/ContestInfoChangeDialog.h"
#include "contest/ContestWindow.h"
#include "foundation/random/SimpleRandom.h"

namespace {

using namespace pm;

// A contest state for the shots: taking part, all ready, the player of
// --player (or none).
struct ShotContest {
  SettingsValues settings;
  User user = BlankPlayer();
  std::uint8_t state = 0, flag = 0;
  std::string folder;
  std::unique_ptr<NationalContest> contest;
  explicit ShotContest(const std::string& dir) {
    settings.ContestParticipation = true;
    settings.ContestTests = settings.ContestItems = settings.ContestTreasure = settings.ContestGames = true;
    settings.HomePage = "http://127.0.0.1:9/";
    folder = (dir.empty() ? std::string("/nonexistent") : dir) + "/休み時間/全国大会";
    const QString player = pmdev::ShotOption(QStringLiteral("--player"));
    if (!player.isEmpty()) {
      user.Name = player.toStdString();
      user.PlayerCode = "SHOT0000000000000001";
      user.HomeCode = user.PlayerCode;
      user.Year = 4;
      user.Prefecture = 13;
    }
    ContestHost h;
    h.settings = [this]() -> const SettingsValues& { return settings; };
    h.currentUser = [this] { return user; };
    h.contestState = [this]() -> std::uint8_t& { return state; };
    h.playerFlag = [this]() -> std::uint8_t& { return flag; };
    h.contestFolder = [this] { return folder; };
    h.online = [] { return true; };
    h.characterFrames = [] {
      return MakeCharacterFrames(BuiltinPicture("MAIN_CHARA"), BuiltinPicture("MAIN_CHARA"),
                                 [](int n) { return Random(n); });
    };
    h.background = [] { return MakePlainBackground([](int) { return 0; }); };
    contest = std::make_unique<NationalContest>(h);
  }
};

ShotContest& Shared(const std::string& dir) {
  static ShotContest shared(dir);
  return shared;
}

// Steps the window's scene to the moment the scene option names.
void PlayScene(ContestWindow& w, const QString& scene) {
  w.playSound = [](const std::string&) {};
  w.random = [](int n) { return n > 2 ? 2 : 0; };
  if (scene.isEmpty() || scene == "guidance") return;
  w.Scene.mode = 2;
  w.ResetJudging();
  SceneAnswer answer;
  answer.message1 = "記録：0分48秒 (20問中 20問正解)";
  answer.message2 = "全国順位：15位 / 1,204人中";
  int target = -1, steps = 60;
  if (scene == "caught") {
    answer.replyDone = true;
    target = 3;
    steps = 400;
  } else if (scene == "dropped") {
    answer.replyDone = true;
    target = 6;
    steps = 70;
  } else if (scene == "ranked") {
    answer.replyDone = answer.ranked = true;
    answer.message3 = "0分48秒";
    target = 7;
    steps = 70;
  }
  w.fakeAnswer = answer;
  for (int i = 0; i < steps; ++i) {
    if (target > 0 && i == 20) w.Scene.target = target;
    w.sceneTimerTick();
    if (scene == "caught" && w.Scene.caught) {
      w.sceneTimerTick();
      break;
    }
  }
  w.sceneTimer->stop();
}

PELMORA_DEV_WINDOW("TFormZenkokuMes", [](const std::string& dir) -> QWidget* {
  auto& shot = Shared(dir);
  auto* notice = &shot.contest->Sender();
  notice->noticeShown = [](ContestMessageWindow& w) { w.hide(); };
  notice->ShowTestRecordNotice();
  notice->noticeShown = nullptr;
  shot.contest.release();  // the shot window outlives the contest object's owner
  return notice;
});

PELMORA_DEV_WINDOW("TFormHenkouZenkokuInfo", [](const std::string&) -> QWidget* {
  auto* dialog = new ContestInfoChangeDialog;
  dialog->SetUpChoices(0, 0, true);
  return dialog;
});

PELMORA_DEV_WINDOW("TFormZenkoku", [](const std::string& dir) -> QWidget* {
  // The queue files of --data are read through the data store.
  if (!dir.empty()) pmdev::UseProgramFolderMarker(dir);
  auto& shot = Shared(dir);
  auto* window = new ContestWindow(*shot.contest);
  window->show();  // the showing's work; the shot's own show then changes nothing
  // --page 1-4: that division page in front (the treasure and league pages
  // with their first sent record shown in the picture).
  const int page = pmdev::ShotOption(QStringLiteral("--page")).toInt();
  if (page >= 1 && page <= 4) {
    window->divisionTabs->setCurrentIndex(page - 1);
    window->divisionTabsChange(true);
    if (page >= 3 && window->CurrentList()->count() > 0) {
      window->playSound = [](const std::string&) {};
      window->CurrentList()->setCurrentRow(0);
      window->sentRecordClick();
    }
  }
  PlayScene(*window, pmdev::ShotOption(QStringLiteral("--scene")));
  return window;
});

}  // namespace
