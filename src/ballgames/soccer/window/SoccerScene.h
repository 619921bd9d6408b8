#pragma once
// DrawSoccerScene: one complete picture of the soccer window, drawn from
// scratch in a fixed order from the match, the window's orders and options
// and the replay state, and ShowBanner, the two kinds of message banner.
#include <QColor>
#include <QImage>
#include <QString>
#include <array>
#include <string>
#include <vector>

#include "ballgames/soccer/SoccerMatch.h"
#include "ballgames/soccer/window/SoccerOrders.h"
#include "ballgames/soccer/window/SoccerSceneRules.h"

class QPainter;

namespace pm::soccer {

// One ball position of the goal replay's trail: the ball and its state
// entry (height in bits 0-1 on the ground, 0-3 raised; 0x20 raised).
struct TrailFrame {
  int x = 0, y = 0;
  int state = 0;
};

// What the window hands the painter besides the match.
struct SoccerSceneState {
  QColor headerColour = QColor(0, 255, 255);
  int timeTag = kSecondHalf;
  bool playersShown = true;  // cbPlayer
  bool trailShown = false;   // shotTrailCheck enabled and checked
  bool contest = false;
  QString caption;
  QString hubFace = QStringLiteral("ＭＳ ゴシック");
  QString windowFace = QStringLiteral("ＭＳ ゴシック");
  // The opening card is shown while the match is in its opening and has
  // not drawn its first opening picture yet.
  bool openingCard = false;
  // Goal replays.
  int replayFrame = -1;  // frames played since the replay's start, -1 none
  std::vector<TrailFrame> trail;
  int frameHoldTicks = -1;
  // Past replays.
  int replaySlot = 0;
  std::string latestSlotText;
  std::string replayDisplayName;
  int fileManualFlag = 0;
  int sceneIndex = 0;
  bool scenePlaying = false;
};

class SoccerScenePainter {
 public:
  SoccerScenePainter();

  // Team pictures: 4F frames (2F facing right, then the same mirrored) and
  // the frame count TFC = 2F.
  std::array<std::vector<QImage>, 2> teamFrames;
  std::array<int, 2> TeamFrameCount{2, 2};

  void DrawSoccerScene(QImage& scene, SoccerMatch& m, const SoccerOrders& orders, const SoccerSceneState& s);
  // The fallen picture of a player index (the figure on its side, or
  // upright for kind 0), setting FallenRect.
  const QImage& BuildFallenPicture(const SoccerMatch& m, int team, int player, int kind, int fallSide);

  DrawOrderList DrawOrder;
  PixelRect FallenRect;
  std::array<QImage, 7> fallenPictures;

  std::vector<QImage> imlBall, imlFire;
  QImage PKBmp, chancePictureRight, chancePictureLeft, goalBanner;

 private:
  void ShowBanner(QPainter& p, const SoccerMatch& m, int kind, const QString& text);
  // The steps of DrawSoccerScene.
  void DrawHeader(QPainter& p, const SoccerMatch& m, const SoccerSceneState& s);
  void DrawGoals(QPainter& p, SoccerMatch& m, const SoccerOrders& orders);
  void DrawMarkings(QPainter& p, const SoccerMatch& m);
  bool DrawOffsideLine(QPainter& p, const SoccerMatch& m);
  void DrawShadows(QPainter& p, const SoccerMatch& m, const SoccerSceneState& s, bool flag);
  void DrawTrail(QPainter& p, const SoccerSceneState& s, bool raised);
  void DrawShotFire(QPainter& p, SoccerMatch& m);
  void DrawReplayCircle(QPainter& p, const SoccerMatch& m, const SoccerSceneState& s);
  void DrawKeyboardKeys(QPainter& p, const SoccerMatch& m);
  void DrawChoices(QPainter& p, const SoccerMatch& m, const SoccerOrders& orders);
  void DrawThroughBallChance(QPainter& p, const SoccerMatch& m);
  void DrawCalls(QPainter& p, const SoccerMatch& m, const SoccerSceneState& s);
  void DrawOpeningCard(QPainter& p, const SoccerSceneState& s, int W);
  void DrawButtons(QPainter& p, const SoccerMatch& m, const SoccerOrders& orders);
  void DrawScoreboard(QPainter& p, const SoccerMatch& m, const SoccerSceneState& s);
  void DrawPlayers(QPainter& p, SoccerMatch& m, const SoccerSceneState& s);
  void DrawBall(QPainter& p, const SoccerMatch& m, bool asked);
  QString face_;
};

}  // namespace pm::soccer
