#pragma once
// The hurdle race without a window: two runners seen from the side over 6,
// 8 or 10 hurdles on a track that scrolls towards them. The player jumps by
// hand (perfect in one tick per hurdle, good otherwise, knocked too early or
// without a jump); the opponent, and the player with "自動進行", follow a
// plan drawn in the opening. The model owns every draw, the scene's
// cosmetic ones included, so a seed fixes a whole race.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "games/quickframe/QuickOpening.h"

namespace pm::games {

class GameDraws;
class GameRecordServices;
class GameSounds;
struct GameHubState;

inline constexpr int kHurdleSceneWidth = 640;
inline constexpr int kHurdleSceneHeight = 380;
inline constexpr int kHurdleOpeningTicks = 85;
inline constexpr int kHurdleIntervalMs = 50;
// Hurdles of the option list "６台", "８台", "１０台" (any other index: 10).
int HurdlesOfOption(int index);
inline int CourseLengthOf(int hurdles) { return hurdles * 295 + 300; }

// A hurdle's state for one side (and the colour of its bar).
enum HurdleState : int { kHurdleUntouched = 0, kHurdlePerfect = 1, kHurdleGood = 2, kHurdleKnocked = 3 };
// Plan entries.
enum HurdlePlan : int { kPlanGood = 0, kPlanPerfect = 1, kPlanKnock = 2 };

struct HurdleSlot {
  int x = 0;
  bool shown = true;
  std::array<int, 2> state{};
  std::array<bool, 2> knocked{};
};

// A runner (TPlayer of the race) with its lane's constants.
struct Hurdler {
  explicit Hurdler(int lane = 0);
  int X = 0, Y = 0;
  int StartX, RunUpX, FinishX, GroundY, JumpY;
  int PushTotal = 0, Push = 0, Speed = 5, Airborne = 0;
  int FallTicks = 0, FallShow = 0;

  // The jump reference.
  int P() const { return RunUpX + PushTotal; }
  bool Lying() const { return FallTicks > 0; }
};

struct HurdleCheer {
  int x = 0, frame = 0;
  int effect = -1;
  int effectX = 0, effectY = 0;
};

struct HurdleTickResult {
  bool ended = false;
  int holdMs = 0;
};

class HurdleRace {
 public:
  HurdleRace(GameDraws& draws, GameHubState& hub, GameSounds& sounds, GameRecordServices* records,
             std::array<int, 2> sheetPlayers, int characters, bool effectSounds, bool cheers);

  void Show(int optionIndex, bool autoPlay);
  HurdleTickResult Tick(bool listOpen = false);
  bool ChooseOption(int index);
  void SetAuto(bool on);
  // A click or Enter: the jump by hand.
  void Jump();
  void StepHurdler(int side);
  void CountHurdleColours(int ownState, int oppState);
  std::string HurdleResultDigits(int side) const;
  // The digits at the end or at an early close: the hurdle faced last is
  // counted once first.
  std::string FinalDigits();
  int ResultCode() const;
  bool Won() const { return Result == 0; }
  bool Opening() const { return opening_.Opening; }
  int CourseLength() const { return CourseLengthOf(HurdleCount); }
  Hurdler& Runner(int side) { return side == 0 ? Own : Opp; }
  const Hurdler& Runner(int side) const { return side == 0 ? Own : Opp; }
  HurdleSlot& Next() { return Ring[static_cast<std::size_t>(NextHurdle)]; }

  // Called at the end of a contest game's opening; when a hurdle is
  // counted (drivers).
  std::function<void()> onContestStart;
  std::function<void(int number, int ownState, int oppState)> onCounted;

  Hurdler Own{0}, Opp{1};
  int TickCount = 0;
  int Scroll = 0;
  int HurdleCount = 10;
  int OptionIndex = 2;
  std::array<HurdleSlot, 3> Ring{};
  std::array<int, 3> HurdleNumbers{};
  int NextHurdle = 0;
  int Recycled = 0;
  std::array<std::vector<int>, 2> Plans;
  std::array<int, 2> PlanIndex{};
  int Result = 255;
  int FinishCount = -1;
  int PhotoCount = -1;
  std::array<std::array<int, 4>, 2> Stats{};
  bool AutoPlay = false;
  // The scene of this tick.
  std::vector<HurdleCheer> Cheers;
  int SceneTick = 0;
  int MyPlayerIndex = 0, OpponentPlayerIndex = 0;

 private:
  void EndOpening();
  void PlanStep(int side);
  void SceneStep();

  GameDraws& draws_;
  GameHubState& hub_;
  GameSounds& sounds_;
  GameRecordServices* records_;
  std::array<int, 2> sheetPlayers_;
  int characters_;
  bool effectSounds_, cheers_;
  bool finalCounted_ = false;
  QuickOpening opening_{kHurdleOpeningTicks};
};

}  // namespace pm::games
