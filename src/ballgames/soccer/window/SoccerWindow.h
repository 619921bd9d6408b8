#pragma once
// "サッカー対決": the soccer window. The match (SoccerMatch) runs the game;
// the window ticks it on frameTimer (107 ms in play, 200 ms in a replay), turns
// the loop's pauses into holds of the timer, hands the pupil's clicks and
// keys to team 0's orders, shows penalty kicks in the penalty window and
// paints the scene with SoccerScenePainter.
#include <QDialog>
#include <QImage>
#include <array>
#include <memory>
#include <vector>

#include "ballgames/soccer/SoccerHubHost.h"
#include "ballgames/soccer/SoccerMatch.h"
#include "ballgames/soccer/window/SoccerOrders.h"
#include "ballgames/soccer/window/SoccerScene.h"
#include "ballgames/soccer/window/SoccerSceneRules.h"
#include "games/GameSounds.h"
#include "games/hub/GameWindows.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

namespace pm::games {
class GameHubWindow;
}

namespace pm::soccer {

class SoccerWindow : public QDialog, public games::LongGameWindow {
  Q_OBJECT
 public:
  explicit SoccerWindow(games::GameHubWindow& hub, QWidget* parent = nullptr);
  ~SoccerWindow() override;

  // What PlaySoccer hands in before showing.
  std::string PlayerName;
  bool ShowSetupAtStart = false;

  SoccerMatch& Match() { return *match_; }
  SoccerOrders& Orders() { return *orders_; }
  SoccerScenePainter& Painter() { return painter_; }
  const QImage& Scene() const { return scene_; }
  // The team pictures' figure orders (the first F are drawn).
  const std::array<TeamFigures, 2>& Figures() const { return figures_; }
  bool Paused() const { return paused_; }

  // One tick of frameTimer.
  void Timer1Timer();
  // Runs n loop steps at once, without the holds; penalty kicks are decided
  // without their window (shots, tests).
  void RunTicks(int n);
  void DrawSoccerScene();

  // Options.
  void cobTimeClick(bool fromUser = true);
  void controlComboChange();
  void cbReplayClick();
  void cbReplaySpeedClick();
  void formationTryButtonClick();
  // The mouse on the pitch, also the keys' simulated clicks.
  void sceneBoxMouseMove(int x, int y);
  void sceneBoxMouseDown(int x, int y);
  void SetPitchCursor(bool block);

  // LongGameWindow.
  bool ReplayKept() const override { return ReplayReady; }
  // "ﾘﾌﾟﾚｲ手動保存": the match's goal scenes under a name the user chooses.
  void SaveReplayManually() override;

  bool ReplayReady = false;
  // The replay folder "画像と音声/ゲームの選手画像/サッカー過去リプレイ".
  QString ReplayFolder() const { return replayFolder_; }

  // Past replays (SoccerWindowReplays.cpp).
  void bbtOpenGoalFileClick();
  // step +1 the next ring slot, -1 the previous one.
  void udOpenGoalFileClick(int step);
  bool SelectReplayScene(int x, int y);
  int ReplaySlot = 0;
  std::string ReplayFileName;
  std::string LatestSlotText;
  std::string ReplayDisplayName;
  bool ScenePlaying = false;
  // The manual save's proposed name (empty: the default name).
  std::string SaveFileName;

  QWidget* sceneBox = nullptr;
  QLabel* matchTimeCaption = nullptr;
  QComboBox* cobTime = nullptr;
  QToolButton* udOpenGoalFileDown = nullptr;
  QToolButton* udOpenGoalFileUp = nullptr;
  QPushButton* bbtOpenGoalFile = nullptr;
  QCheckBox* cbReplaySpeed = nullptr;
  QLabel* controlCaption = nullptr;
  QComboBox* controlCombo = nullptr;
  QLabel* displayCaption = nullptr;
  QCheckBox* cbPlayer = nullptr;
  QCheckBox* cbReplay = nullptr;
  QCheckBox* shotTrailCheck = nullptr;
  QPushButton* formationTryButton = nullptr;
  QTimer* frameTimer = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  class WindowHost;
  class WindowPenalty;
  friend class WindowHost;
  friend class WindowPenalty;

  void FormShow();
  void FormClose();
  void LoadTeamPictures();
  void Hold(int ms);
  void EndOfMatch(const std::string& digits, int code);
  bool InOpening() const { return match_->Opening != 0; }
  bool PastReplayMode() const { return timeTag_ == kPastReplay; }
  void SimulatedClick(int x, int y);
  void ReadReplayIndex();
  void SaveRingReplay();
  bool LoadReplayFileIntoStream();
  void ShowScene(int scene);
  void StartPastReplays();
  void PastReplayTick();
  void PlayGoalBgm();
  void SceneKey(int step, bool shift);
  bool ComboListKey(int step);

  games::GameHubWindow& hub_;
  games::GameSounds sounds_;
  std::unique_ptr<WindowHost> host_;
  std::unique_ptr<WindowPenalty> penalty_;
  std::unique_ptr<SoccerMatch> match_;
  std::unique_ptr<SoccerOrders> orders_;
  SoccerScenePainter painter_;
  SoccerSceneState state_;
  std::array<TeamFigures, 2> figures_;
  QImage scene_;
  QString baseCaption_;
  QString replayFolder_;
  int timeTag_ = kSecondHalf;
  int holdMs_ = 0;
  bool started_ = false;
  bool paused_ = false;
  bool ended_ = false;
  bool closing_ = false;
  bool inStep_ = false;
  bool atOnce_ = false;
  bool reported_ = false;
  // Past replays: the rest after a scene, then the next scene.
  bool restAfterScene_ = false;
  bool replaysStarted_ = false;
};

// Makes soccer the hub's game 8.
void RegisterSoccer();

}  // namespace pm::soccer
