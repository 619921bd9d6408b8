#pragma once
// The target kick without a window: targets walk from the right along the
// top of the lawn, each side kicks its two balls up to the strike point on
// the ring mark; a hit scores 1 (a golden target 5), a ball that passes the
// point without a hit costs 2. The first side at the winning score while
// the other is below it wins; both above and level is sudden death. The
// model owns every draw, the scene's included, so a seed fixes a game.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "games/quickframe/QuickOpening.h"

namespace pm::games {

class GameDraws;
class GameRecordServices;
class GameSounds;
struct GameHubState;

inline constexpr int kTargetKickSceneWidth = 630;
inline constexpr int kTargetKickSceneHeight = 610;
inline constexpr int kTargetKickOpeningTicks = 40;
inline constexpr int kStrikeX = 245, kStrikeY = 95;
// Winning scores of "１０点", "２０点", "３０点" (any other index: 10).
int WinScoreOfOption(int index);

struct TargetKickBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

enum TargetKickBallState : int {
  kBallRest = 0,
  kBallFlying = 1,
  kBallOverPoint = 2,
  kBallMissedPoint = 3,
  kBallHit = 4
};
enum TargetKickKind : int {
  kTargetKickSmall = 0,
  kTargetKickMedium = 1,
  kTargetKickLarge = 2,
  kTargetKickGolden = 3
};

// A ball (TPlayer of the game).
struct TargetKickBall {
  int Frame = 0;
  int X = 0, Y = 0;
  int MinX = -150, MaxX = 640, MinY = -20, MaxY = kTargetKickSceneHeight;
  int Speed = 0;
  int StartX = 0, StartY = 0, AimX = 0, AimY = 0, BounceX = 0, BounceY = 0;
  int State = kBallRest;
  TargetKickBox Box;
};

// A target (TMato).
struct TargetKickTarget {
  int X = 630, Y = 33;
  int Speed = 5;
  int State = 0;  // 0 waiting, 1 moving, 2 over the point, 3 passed, 4 hit
  int Kind = kTargetKickSmall;
  std::array<int, 2> AimOffsets{};
  int CheerPending = 0;
  TargetKickBox Box;
};

// The height a ball is drawn at (its flight arc); side 0 the player's.
int TargetKickDrawY(const TargetKickBall& ball, int side);

struct TargetKickSpectator {
  int frame = 0;
  int effect = -1;
  int effectX = 0, effectY = 0;
};

struct TargetKickTickResult {
  bool ended = false;
  int holdMs = 0;
};

class TargetKick {
 public:
  TargetKick(GameDraws& draws, GameHubState& hub, GameSounds& sounds, GameRecordServices* records,
             std::array<int, 2> sheetPlayers, int characters, bool effectSounds, bool cheers);

  void Show(int optionIndex, bool autoPlay);
  TargetKickTickResult Tick(bool listOpen = false);
  bool ChooseOption(int index);
  void SetAuto(bool on);
  // A click or Enter.
  void KickByHand();

  void ResetTarget(int i);
  void StepTarget(int i);
  void StepBall(TargetKickBall& ball);
  std::string TargetKickResultDigits(int side) const;
  int ResultCode() const;
  bool Won() const { return Result == 0; }
  bool Opening() const { return opening_.Opening; }
  bool SuddenDeath() const { return Scores[0] >= WinScore && Scores[1] >= WinScore && FinishCount < 0; }
  TargetKickBall& Ball(int side, int i) {
    return Balls[static_cast<std::size_t>(side)][static_cast<std::size_t>(i)];
  }

  // Drivers' hooks.
  std::function<void()> onContestStart;
  std::function<void(int target)> onTarget;
  std::function<void(int side, int ball)> onKick;
  std::function<void(int side, int ball, int target)> onHit;
  std::function<void(int side, int ball)> onMiss;

  std::array<std::array<TargetKickBall, 2>, 2> Balls{};
  std::array<TargetKickTarget, 2> Targets{};
  int HitFlash = 0;
  std::array<int, 2> BallIndex{};
  std::array<int, 2> Scores{};
  int WinScore = 10;
  int OptionIndex = 0;
  int Result = -1;
  int FinishCount = -1;
  std::array<std::array<int, 10>, 2> Stats{};
  bool AutoPlay = false;
  int TickCount = 0;
  int SceneTick = 0;
  std::vector<TargetKickSpectator> Spectators;
  int MyPlayerIndex = 0, OpponentPlayerIndex = 0;

 private:
  void EndOpening();
  bool AutoKick(int side);
  void Decide();
  void SceneStep();
  void MoveToward(int& x, int& y, int tx, int ty, int speed);

  GameDraws& draws_;
  GameHubState& hub_;
  GameSounds& sounds_;
  GameRecordServices* records_;
  std::array<int, 2> sheetPlayers_;
  int characters_;
  bool effectSounds_, cheers_;
  QuickOpening opening_{kTargetKickOpeningTicks};
};

}  // namespace pm::games
