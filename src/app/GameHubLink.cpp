/*
 * Gives the game hub its access to the main window and keeps track of the hub. CreateGameHub
 * registers the games, builds a MainWindowGameHost and the hub on top of it, and notes the hub in
 * gHub. The host looks up state, settings and media at each call, so later changes reach the hub
 * without a new link. GameHub asks for a missing hub to be made, while GameHubIfMade only looks.
 */
#include "app/GameHubLink.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPointer>

#include "app/ContestLink.h"
#include "app/MainScreen.h"
#include "app/MainState.h"
#include "app/MainWindowHost.h"
#include "app/QuestionMedia.h"
#include "app/StartupWindows.h"
#include "ballgames/baseball/window/BaseballWindow.h"
#include "ballgames/soccer/window/SoccerWindow.h"
#include "foundation/services/HelpContext.h"
#include "foundation/sound/MediaPlayer.h"
#include "games/GamePictures.h"
#include "games/golf/GolfWindow.h"
#include "games/hideseek/HideAndSeekWindow.h"
#include "games/hub/GameHubHost.h"
#include "games/hub/GameHubWindow.h"
#include "games/hurdle/HurdleWindow.h"
#include "games/mato/TargetShootingWindow.h"
#include "games/penalty/PenaltyKickWindow.h"
#include "games/race/RaceWindow.h"

namespace pm {

namespace {

// Turns null by itself when the window is destroyed, so GameHub asks for a new one instead of
// returning a dead pointer.
QPointer<games::GameHubWindow> gHub;

class MainWindowGameHost : public games::GameHubHost {
 public:
  explicit MainWindowGameHost(MainWindowHost& form) : form_(form) {}
  // sendEvent delivers before it returns and does not take ownership, so the caller's event may
  // live on its stack.
  void MainFormKeyUp(QKeyEvent& event) override { QCoreApplication::sendEvent(&form_.Window(), &event); }
  bool TeacherEditMode() const override { return form_.State().TeacherEditMode; }
  QString MainFontFace() const override {
    const std::string face = form_.State().Settings.MainFontName;
    return face.empty() ? QStringLiteral("ＭＳ ゴシック") : QString::fromStdString(face);
  }
  QRect MainWindowGeometry() const override { return form_.Window().frameGeometry(); }
  void ShowHelpContext() override {
    pm::ShowHelpContext(form_.State().Paths.ProgramFolder, HelpContextId({.activeWindow = "TFormGame"}),
                        form_.State().ServerFlag);
  }
  QString ProgramFolder() const override { return QString::fromStdString(form_.State().Paths.ProgramFolder); }
  games::BgmPlayerState BgmState() const override {
    const MediaPlayer* bgm = form_.Media().mpBGM.get();
    // A missing player and one that is not open both report Closed; the null test must come first.
    if (!bgm || !bgm->IsOpen()) return games::BgmPlayerState::Closed;
    switch (bgm->Mode()) {
      case MediaMode::Playing:
        return games::BgmPlayerState::Playing;
      case MediaMode::Paused:
        return games::BgmPlayerState::Paused;
      // Any mode other than playing or paused is reported as Stopped.
      default:
        return games::BgmPlayerState::Stopped;
    }
  }
  int BgmRunMode() const override { return form_.Media().BgmRunMode; }
  void StopBgm() override {
    if (form_.Media().mpBGM) form_.Media().mpBGM->Stop();
  }
  void PauseBgm() override { form_.Media().PauseResumeBgm(MediaMode::Playing); }
  void ResumeBgm() override { form_.Media().PauseResumeBgm(MediaMode::Stopped); }
  // The contest's game records once the contest is linked.
  games::GameRecordServices& Records() override {
    // Asked again at each call, so records linked after the hub was made are still found; until
    // then the base class's own serve.
    if (games::GameRecordServices* records = GameRecordsOf(form_)) return *records;
    return GameHubHost::Records();
  }

 private:
  MainWindowHost& form_;
};

}  // namespace

void RegisterEveryGame() {
  games::RegisterPenaltyKick();
  games::RegisterFootRace();
  games::RegisterHideAndSeek();
  games::RegisterGolf();
  games::RegisterHurdleRace();
  games::RegisterTargetKick();
  soccer::RegisterSoccer();
  baseball::RegisterBaseBall();
}

// CreateGameHub calls this too, so a hub made without an earlier join still has its pictures and
// games.
void JoinGameHub(MainWindowHost&) {
  games::AddGamePictureProvider();
  RegisterEveryGame();
}

QWidget* CreateGameHub(MainWindowHost& form) {
  JoinGameHub(form);
  // The host is no QObject and has no parent, so the hub's destroyed signal frees it. That signal
  // comes from the QObject destructor, after the hub's own destructor has run, so the hub can use
  // its host to the end.
  auto* host = new MainWindowGameHost(form);
  auto* hub = new games::GameHubWindow(*host);
  QObject::connect(hub, &QObject::destroyed, [host] { delete host; });
  gHub = hub;
  return hub;
}

games::GameHubWindow* GameHub() {
  // The result is read back from gHub and not from StartupWindow, so callers must be ready for
  // nullptr when no hub was made.
  if (!gHub) StartupWindow(kGameHubOrder);
  return gHub;
}

games::GameHubWindow* GameHubIfMade() { return gHub; }

}  // namespace pm
