#pragma once
// The baseball game of the game hub without its window: the state of one
// game, the tick, the flow from plate appearance to plate appearance, the
// pitch, the swing and the batted ball, the fielding with its plan, the base
// running, the ball's flight and the batting statistics. Team 0 is the
// computer's team and bats first; team 1 is the player's team.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ballgames/baseball/BaseballDraws.h"
#include "ballgames/baseball/BaseballField.h"
#include "ballgames/baseball/BaseballTypes.h"

namespace pm::games {
struct GameHubState;
}

namespace pm::baseball {

// What the game asks of its window and of the hub.
class BaseballHost {
 public:
  virtual ~BaseballHost() = default;
  // Plays a sound resource without waiting. False when a sound device is
  // there and did not take the request yet; without a device (or when the
  // output fails) a request counts as played.
  virtual bool PlaySound(std::string_view /*name*/) { return true; }
  // The contest start of a league game.
  virtual void RecordPlayStart(int /*channel*/, const std::string& /*tag*/) {}
  // The game is over: the digits are in the hub; shows the result window.
  virtual void ReportGameResult(int /*code*/) {}
};

// Start-inning items "１回から" .. "９回から" and their inning index.
inline constexpr std::array<int, 6> kStartInnings{0, 2, 4, 6, 7, 8};
inline constexpr int kLateStartItem = 5;

class BaseballGame {
 public:
  // Sets the block length of GameRandom and draws the mishap rate, as the
  // window does at its creation.
  BaseballGame(BaseballDraws& draws, pm::games::GameHubState& hub, BaseballHost& host);

  // What the window does at its showing: the state reset, the batter
  // powers, the first plate appearance and its statistics entry, the digits
  // in the hub, then the start inning (an item of kStartInnings).
  void Start(int startItem, bool automatic);

  // One tick of frameTimer (100 ms).
  void Step();

  // The start inning during the opening; false (nothing changed) after it.
  bool ApplyStartInning(int item);
  // The check box "自動進行".
  void SetAutomatic(bool automatic);
  // The player's course cell (mouse or digit key); ignored in automatic play
  // and while a choice is pending.
  void ChoosePendingCell(int cell);
  void ToggleTagUp();

  // The window closed before the result was reported: the plate appearance
  // enters the statistics as it stands and the game counts as lost unless
  // team 1 has already won.
  void CloseEarly();

  // Pieces of the tick, public for the tests and the window.
  void SetUpAtBat();
  void RollBatterPowers();
  int ChooseCourse(int team);
  std::uint8_t ChooseTagUp(int team);
  void StepActor(int actor);
  void StepBall();
  // The steps of StepBall.
  void FollowHolder();
  void AimAtTarget(bool batted);
  void StartWalkOffCelebration();
  void BounceBallOffFence(bool batted, const FieldRegions& regions);
  void CheerOverLines(bool batted, const FieldRegions& regions);
  void MoveBall(bool batted);
  void SlowBall(bool batted);
  void SizeBallAndFollowItsHeight(bool walkPitch);
  void SendRunner(int runner, int spots, bool cheer);
  void UpdateActorFacing(int actor);
  void MakeFieldingPlan();
  // The steps of MakeFieldingPlan.
  void SetPlan(int first, int second = 0, int third = 0);
  void PlanThrows();
  void PlanInfieldThrows();
  void PlanWalkOffDefence();
  void SendPlanToBases(bool receiverCatches);
  void PlanBackUps(bool receiverCatches);
  void SetBasesToAdvance();
  bool SetThrowSpeed(int chance, int slow, int normal, bool holdRuns);
  void DecideOutcome();
  // The steps of DecideOutcome.
  void ChooseBattedBall(int pitch, int bat, int b, int n, int& kind, int& holder, bool& fenceAttempt);
  bool ChooseHomeRunFlight(int n);
  void SetTagUpStates(int kind, int holder, bool fenceAttempt);
  int BattedBallSpeed(int kind, int holder) const;
  PixelPoint BattedBallTarget(int kind, int holder) const;
  void LaunchBall(int kind, int holder, int speed, PixelPoint target);
  void DecideVerdict(int kind, int holder, bool fenceAttempt);
  void ChooseReceiver(int kind);
  // The flow of Part "after a play": the end of a play, the game-end rules,
  // the countdown to the next plate appearance.
  void RunFlow();
  // Ends the current play as a finished one (its outs counted); the next
  // ticks of RunFlow take the game on from there.
  void FinishPlay();
  // The game-end rules after a half inning; true when the game ended.
  bool CheckGameEnd();
  // The next plate appearance after the countdown (statistics, side change,
  // batter counter, set-up).
  void NextPlateAppearance();
  void ChangeSides();
  void EndGameNow(int winnerTeam);

  // Statistics.
  void UpdateBattingRecord(bool opening);
  // how 0 exact, 1 same column, 2 same row; 1 and 2 also need `strong`.
  bool CourseMatches(int how, bool strong) const;
  int GetPitchingRecord(int team) const;
  std::string BuildResultDigits(int team) const;
  // The result code at the end: GameModeBits + 0x2007 or 0x1007.
  int ResultCode() const;

  // Helpers of the state.
  int BattingChoice() const { return batting == 1 ? ownChoice : computerChoice; }
  int PitchingChoice() const { return fielding == 1 ? ownChoice : computerChoice; }
  int BatterIndex(int team) const { return ((batterCounter[team] % 9) + 9) % 9; }
  int CurrentCellColumn() const { return inning % 10; }
  bool GameRunning() const { return endGameCountdown == -1 && winner == 255; }
  int RunnersOnBase() const { return baseBits & 0x0F; }
  bool InNinthOrLater() const { return inning >= 8; }
  PixelPoint PlaceOf(int place) const { return places[place]; }
  PixelPoint BasePlaceOfFielder(int fielder) const;
  bool IsRunner(int actor) const { return actor >= kBatter && actor <= kRunnerThird; }
  PixelPoint HeldBallPoint(int actor) const;
  int PairCount(int team) const { return pairCount[team] > 0 ? pairCount[team] : 1; }

  // Called as each plate appearance ends (before its statistics entry) and
  // once for the last one of the game; drivers and tests watch the game
  // with it.
  std::function<void(const BaseballGame&)> onPlateAppearanceEnd;

  // --- The state of one game (reset by Start). ---
  int inning = 0;
  std::uint8_t batting = 0;
  std::uint8_t fielding = 1;
  int outs = 0;
  std::string outMarks;
  // Runs per inning and team of the board's ten columns: -2 not reached, -1
  // the half under way without a run.
  std::array<std::array<int, 2>, 10> cells{};
  std::array<int, 2> runs{};
  std::array<int, 2> hits{};
  std::array<int, 2> errors{};
  // Finished pages of ten innings.
  std::vector<std::array<int, 2>> extraInnings;
  std::array<int, 2> batterCounter{0, -1};
  std::array<bool, 3> bases{};
  std::uint8_t baseBits = 0;
  std::array<std::array<int, 9>, 2> powers{};
  int currentPower = 0;
  std::array<std::array<int, 9>, 2> batterAtBats{};
  std::array<std::array<int, 9>, 2> batterHits{};
  std::uint8_t ownChoice = kUnsetCell;
  std::uint8_t pendingChoice = kUnsetCell;
  std::uint8_t computerChoice = kUnsetCell;
  std::array<std::uint8_t, 2> tagUpFlags{};
  std::uint8_t winner = 255;
  int endPlayCountdown = -1;
  int endGameCountdown = -1;
  bool celebration = false;
  bool opening = true;
  int tickCounter = 0;
  bool startListOpen = false;
  int mishapRate = 2;
  std::array<TeamBattingRecord, 2> records{};
  int hitsThisHalf = 0;
  bool automatic = false;
  bool soundEffectsOn = true;
  bool cheersOn = true;
  int startItem = 2;
  bool lateStart = false;
  int commitCounter = 3;
  int gridPhase = 0;
  bool finished = false;  // the result was reported
  bool finalEntryMade = false;

  // --- The play of one plate appearance (reset by SetUpAtBat). ---
  FieldPlaces places = DefaultFieldPlaces();
  std::array<BaseballActor, kActorCount> actors{};
  BaseballBall ball;
  std::array<int, 2> pairCount{9, 9};
  std::array<PictureOffsets, 2> offsets{};
  HandPoints hands;
  std::array<int, 3> runnerSprites{0, 0, 0};  // kept pairs of the runners on base
  std::array<int, 5> waitingPairs{};          // shown once a celebration brings them out
  int batImage = 0;
  PixelPoint batPoint;
  int swingStep = 0;
  std::array<VerdictPlate, 3> plates{};
  int playTick = 0;
  ThrowPlan plan;
  std::uint16_t chaseMask = 0;
  int divingFielder = -1;
  int fenceCatcher = -1;
  int fencePoint = -1;
  bool fenceCatchSucceeds = false;
  int homeRunPoint = -1;
  FoulCall foul = 0;
  PixelPoint foulPoint{-1, -1};
  bool lastPlayFoul = false;
  bool homeRunUnderWay = false;
  bool errorPending = false;
  bool walk = false;
  int buntKind = 0;
  std::array<std::uint8_t, 2> tagUpState{};  // [0] runner on third, [1] runner on second
  bool runScored = false;
  int basesToAdvance = 1;
  std::array<bool, 3> baseFlags{true, true, true};
  bool hitMayCount = true;
  bool runsMayCount = true;
  bool runCredited = true;
  bool heldBackRunDone = false;
  bool goodThrow = true;
  bool relay = false;
  bool sprint = true;
  bool walkOff = false;
  bool ballDead = false;
  bool cheerAllowed = true;
  bool pendingCheer = false;
  int verdict = bvOut;
  bool endProcessed = false;
  bool batterRunning = false;
  std::array<int, 3> chasers{};
  PixelPoint ballStart;
  bool centreFielderMoved = false;
  // The ball stays where it was caught while its holder stands (a throw to
  // second with first base empty).
  bool holdBallAway = false;
  int fenceWait = 0;
  bool flyCameDown = false;

 private:
  void Sound(std::string_view name);
  void Cheer();
  void ResetState();
  void StepOpening();
  void CommitOwnChoice();
  void StepPitching(BaseballActor& a);
  void StepBatting(BaseballActor& a);
  void StepNone(int index, BaseballActor& a);
  void StepMoveToPos(int index, BaseballActor& a);
  void StepCatching(int index, BaseballActor& a);
  void StepThrowing(int index, BaseballActor& a);
  void StepDummyMove(int index, BaseballActor& a);
  void MoveActor(int index, BaseballActor& a);
  void UpdateBoxes(int index, BaseballActor& a);
  void CatchBall(int index, BaseballActor& a);
  void MisplayBall(int index, BaseballActor& a);
  // The out at the fielder's base: true when the plan throws on to a next
  // base, else the fielder's play is over (done).
  bool ForceOut(BaseballActor& a);
  // The five waiting players walk out to their spots for the celebration.
  void BringOutWaitingPlayers();
  void PlanMovesUp();
  void PlaceFirstPlate(BaseballActor& a);
  void ReachHome(int index, BaseballActor& a);
  void StartWalkOffCelebration(bool homeRun);
  void AlternateFrame(BaseballActor& a);
  void SetPairFrame(BaseballActor& a, int second);
  void FaceTowards(BaseballActor& a, PixelPoint p);
  void SortChasers();
  void PlaceBallInHand(int actor);
  void AddOut();
  void CreditRun();
  int TeamFrameCount(int team) const { return PairCount(team) * 2; }
  bool BallInPlay() const {
    return ball.holder == kBallGround || ball.holder == kBallFly || ball.holder == kBallLineDrive;
  }
  bool PlayFinished() const;
  bool BatterHasFinished() const;
  int NextPlateAppearanceCount() const;
  void StartRunners();
  void SendTagUpRunners(int state);

  BaseballDraws* draws_;
  pm::games::GameHubState* hub_;
  BaseballHost* host_;
  int G(int n) { return draws_->FormGameRandom(n); }
};

// The drawn size of the ball (image of the ball list) for a kind, a holder
// and a speed; the home-run point matters for home runs in the air.
int BaseballBallSize(int kind, int holder, int speed, int homeRunPoint, bool walkPitch);

// The bounce off the fence: the new heading and speed of a ball of `kind`.
struct FenceBounce {
  double heading;
  int speed;
};
FenceBounce BounceOffFence(int kind, double heading, int speed);

// "%.2d:%.2d": minutes (mod 60) and seconds rounded down to a multiple of
// `step`.
std::string FormatGameClock(long long milliseconds, int step);

}  // namespace pm::baseball
