#pragma once
// Golf's match without a window: holes on new greens, the two sides putting
// in turn from the tee, the computer's aim bracketing its target, the
// player's aim by mouse and keys with the computer learning from it,
// automatic play, the one-minute limit, the booking of holed putts and the
// statistics. The model owns every draw, the scene's cheering frames
// included, so a seed fixes a whole match.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "games/golf/GolfGreen.h"

namespace pm::games {

class GameDraws;
class GameRecordServices;
class GameSounds;
struct GameHubState;

inline constexpr int kGolfOpeningTicks = 40;
inline constexpr int kGolfTimeLimitTicks = 600;
// Holes needed to win by the list's index ("５Ｈ" ... "１５Ｈ").
int GolfNeedWins(int optionIndex);
// The x where the line from the ball through (x, y) meets the cup's row;
// false for a point on the ball's own row (no meeting point).
bool GolfRowCrossing(int ballX, int ballY, int x, int y, int cupY, int& crossing);

struct GolfCheer {
  int frame = 0;
  int effect = -1;
  int effectX = 0, effectY = 0;
};

struct GolfTickResult {
  bool ended = false;
  bool timeout = false;
  int holdMs = 0;
};

class GolfMatch {
 public:
  GolfMatch(GameDraws& draws, GameHubState& hub, GameSounds& sounds, GameRecordServices* records,
            std::array<int, 2> sheetPlayers, int characters, bool effectSounds, bool cheers);

  void Show(int optionIndex, bool autoPlay);
  GolfTickResult Tick(bool listOpen = false);
  bool ChooseOption(int index);
  // "自動進行": ManualPlay follows it while it is 1, and stays 0 once 0.
  void SetAuto(bool on);

  // The player's aim.
  bool PlayerMayAim() const;
  void MouseDown(int x, int y);
  void MouseMove(int x, int y);
  void MouseUp(int x, int y);
  // "1" (dir -1) or "3" (dir 1) pressed: the key starts the aim on the cup,
  // the typed character moves it.
  void AimKeyDown();
  void AimKeyTyped(int dir);
  // Enter or "2".
  void ReleaseKey();

  void StartGolfTurn(bool newHole);
  // Books a holed putt of the side that putted.
  void BookHole();
  std::string GolfResultDigits(int side) const;
  std::string GolfHoleMarks(int side) const;
  int ResultCode() const;
  bool Won() const { return Result == 0; }
  bool Decided() const { return Wins[0] >= NeedWins || Wins[1] >= NeedWins; }

  // Called at the end of a contest game's opening, and when a hole ends
  // (drivers print it).
  std::function<void()> onContestStart;
  std::function<void()> onHoleEnd;

  GolfGreen Green;
  GolfBall PlayBall;
  int TickCount = 0;
  bool Opening = true;
  int OptionIndex = 1;
  int NeedWins = 4;
  std::array<int, 2> Wins{};
  int Result = -1;
  int Current = 0;
  int TitleCount = 0;
  int EndCount = -1;
  int Putts = 0;
  int AimX = 0, AimY = 0;
  bool Aiming = false;
  int PuttCountdown = 0;
  int AimTargetX = 0;
  std::vector<int> TriedAims;
  int AimRemaining = 0;
  int AimDir = 0;
  std::array<std::array<int, 8>, 2> Stats{};
  bool AutoPlay = false;
  bool TimedOut = false;
  // The green's solution count before CupX was added (drivers).
  int HoleSolutions = 0;
  int FirstPutter = 0;
  int HoleWinner = -1;
  // The scene of this tick.
  std::vector<GolfCheer> Cheers;
  int SceneTick = 0;
  int MyPlayerIndex = 0, OpponentPlayerIndex = 0;

 private:
  void SceneStep();
  void Learn(int x, int y);

  GameDraws& draws_;
  GameHubState& hub_;
  GameSounds& sounds_;
  GameRecordServices* records_;
  std::array<int, 2> sheetPlayers_;
  int characters_;
  bool effectSounds_, cheers_;
};

}  // namespace pm::games
