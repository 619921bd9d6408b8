#pragma once
// "野球対決": the baseball window. BaseballGame plays the game; the window
// ticks it every 100 ms, takes the pupil's course choices from the mouse
// and the digit keys, and draws the field, the scoreboard, the course grid,
// the panels and the players.
#include <QDialog>
#include <QImage>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "ballgames/baseball/BaseballDraws.h"
#include "ballgames/baseball/BaseballGame.h"
#include "games/GameSounds.h"
#include "games/hub/GameWindows.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPainter;
class QPushButton;
class QTimer;

namespace pm::games {
class GameHubWindow;
}

namespace pm::baseball {

class BaseballWindow : public QDialog, public games::LongGameWindow {
  Q_OBJECT
 public:
  explicit BaseballWindow(games::GameHubWindow& hub, QWidget* parent = nullptr);
  ~BaseballWindow() override;

  std::string PlayerName;
  bool ShowSetupAtStart = false;

  BaseballGame& Game() { return *game_; }
  const QImage& Scene() const { return scene_; }
  bool Paused() const { return paused_; }
  int HoveredCell() const { return hovered_; }
  bool AveragesShown() const { return averages_; }
  bool BattingDataShown() const { return dataRequested_; }

  void Timer1Timer();
  // Runs n ticks at once (shots, tests).
  void RunTicks(int n);
  void DrawBaseBallScene();

  void cobInningClick(bool fromUser = true);
  // "選手画像の調節" (F5): the offsets edited in PlayerPictureAdjustDialog, kept in the
  // picture adjustment file on OK.
  void btAdjustClick();
  // The adjustment file and the two picture names (team 0, team 1).
  std::string PictureAdjustPath;
  std::array<std::string, 2> PictureNames;
  // Answers the dialog in tests: called with the shown dialog instead of
  // running it; returns its result.
  std::function<int(class PlayerPictureAdjustDialog&)> runPicAdjust;
  void cbAutoClick();
  void sceneBoxMouseDown(int x, int y);
  void sceneBoxMouseMove(int x, int y);

  // LongGameWindow: the result window's "打撃データ表示".
  void ShowBattingData() override;

  QWidget* sceneBox = nullptr;
  QLabel* startInningCaption = nullptr;
  QComboBox* cobInning = nullptr;
  QCheckBox* cbAuto = nullptr;
  QCheckBox* cbData = nullptr;
  QCheckBox* cbShowComSelect = nullptr;
  QPushButton* btAdjust = nullptr;
  QTimer* frameTimer = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  class WindowHost;
  friend class WindowHost;

  void FormShow();
  void SetUpTeamSprites();
  void EndOfGame(int code);
  // The steps of DrawBaseBallScene.
  void DrawScoreboard(QPainter& p);
  void DrawBattingPanel(QPainter& p);
  void DrawCourseGrid(QPainter& p);
  void DrawGridCaptions(QPainter& p);
  std::vector<int> ActorsByDepth() const;
  void DrawShadows(QPainter& p, const std::vector<int>& order);
  void DrawActorsAndBall(QPainter& p, const std::vector<int>& order);
  void DrawVerdictPlates(QPainter& p);
  void DrawOpeningCard(QPainter& p);
  void DrawExtraInningTable(QPainter& p);
  bool ComboListKey(int step);

  games::GameHubWindow& hub_;
  games::GameSounds sounds_;
  std::unique_ptr<HubDraws> draws_;
  std::unique_ptr<WindowHost> host_;
  std::unique_ptr<BaseballGame> game_;
  QImage scene_, background_;
  std::array<std::vector<QImage>, 2> teams_;
  std::vector<QImage> imlBall, imlBat, imlGlove, imlVerdict;
  QImage powerMark, smallPowerMark;
  QString baseCaption_;
  int inningTag_ = 2;
  int hovered_ = -1;
  bool averages_ = true;
  bool dataRequested_ = false;
  bool started_ = false;
  bool paused_ = false;
  bool reported_ = false;
  bool atOnce_ = false;
  bool inStep_ = false;
  bool contestCaption_ = false;
  int endedAtCounter_ = -1;
};

// Makes baseball the hub's game 7.
void RegisterBaseBall();

}  // namespace pm::baseball
