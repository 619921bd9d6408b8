#pragma once
// The soccer match of the soccer window as plain state and rules: two teams
// of seven, the ball, the clock and its phases, the kick-off set-up, the
// formations, the player actions, the team play and the rules. The window
// draws it and calls Step() on each tick of its loop timer; tests and
// pelmora-dev build states by hand and drive the same routines.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ballgames/soccer/SoccerGeometry.h"
#include "ballgames/soccer/SoccerHost.h"
#include "ballgames/soccer/SoccerPitch.h"
#include "ballgames/soccer/SoccerReplayFile.h"

namespace pm::soccer {

// A player of a team; (-1, -1) is nobody.
struct TeamPlayer {
  int team = -1;
  int player = -1;
  bool IsNone() const { return team < 0 || player < 0; }
  bool Is(int t, int p) const { return team == t && player == p; }
  friend bool operator==(const TeamPlayer&, const TeamPlayer&) = default;
};
inline constexpr TeamPlayer kNobody{};

enum PlayerState : int {
  acNone = 0,
  acDribble = 1,
  acPass = 2,
  acHeadPass = 3,
  acShoot = 4,
  acShootMove = 5,
  acDuel = 6,
  acKickToPoint = 7,
  acKickAlong = 8,
  acMoveToPlace = 9,
  acFinishA = 10,
  acFall = 11,
  acDash = 12,
};

// Kinds of the goal list's letter.
enum GoalKindCode : int {
  gkNone = 0,
  gkHeader = 1,
  gkHeader2 = 2,
  gkParry = 3,
  gkShot = 6,
  gkPowerShot = 8,
  gkPenalty = 9,
};

struct SoccerPlayer {
  int MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
  int X = 0, Y = 0;
  int Pose = 0;
  int Speed = 3;
  double Heading = 0;
  int TargetX = 0, TargetY = 0;
  int DefenceCol = 0, DefenceRow = 0;
  int AttackCol = 0, AttackRow = 0;
  int KickoffCol = 0, KickoffRow = 0;
  int Team = 0;
  int Role = 0;
  PixelRect ReachRect;
  PixelRect BodyRect;
  int BallDistance = 0;
  int GoalDistance = 0;
  double BallBearing = 0;
  int AtPlace = 0;
  int ShotLanes = 0;
  int Crowding = 0;
  int PassReceived = -1;
  int HeaderWait = 0;
  int HeaderArmed = 1;
  int State = acNone;
  int ActionA = 0, ActionB = 0;
  int ActionTicks = 0;
  int ActionSide = 0;
  int Offside = 0;
  int InOwnHalf = 1;
  int DribbleSide = 1;
  int ActionOrigin = 0;
  int MarkedBy = -1;
  int PassMask = 0;
  int Celebration = 0;
  int Slowed = 0;
  int SlowedTick = 0;
  // Celebration bookkeeping (steps and slide of modes 3 and 4).
  int CelebrationSteps = 0;
  int Sliding = 0;
  // The duel has passed its first contact.
  int DuelStarted = 0;
};

class SoccerMatch {
 public:
  using DrawFunction = std::function<int(int)>;

  explicit SoccerMatch(DrawFunction draw, SoccerHost* host = nullptr, PenaltyKickResolver* penalty = nullptr);

  // The shared draw: a whole number 0 .. n - 1.
  int FormGameRandom(int n) { return draw_(n); }

  // --- Set-up -----------------------------------------------------------
  // The match start of the window being shown: statistics cleared, the
  // kick-off side drawn, the kick-off set-up, then the time option.
  void StartMatch(int timeOption);
  // Applies a time option during the opening (0 full, 1 second half,
  // 2 sudden death).
  void ApplyTimeOption(int timeOption);
  void SetUpKickoff();
  void ShiftFormation(int team, int mode);

  // --- The loop ---------------------------------------------------------
  void Step();
  bool Ended() const { return ended_; }
  int ResultCode() const { return resultCode_; }
  // The opening has not drawn its first picture yet (the opening card shows).
  bool FirstOpeningDraw() const { return firstOpeningDraw_; }

  // --- Player actions ---------------------------------------------------
  void SetAction(int origin, int team, int b, int a, int state, int player);
  void ResetAction(int team, int player);
  void ResetTeam(int team, bool keepDribbleSide = false);
  void ResetAll();
  void PlayerAction(int team, int player);
  void TakeBall();
  void DribbleStep(int team, int player);
  bool DashChance(int team, int player);
  void StartDash(int team, int player);

  // --- Team play --------------------------------------------------------
  void PositionPlayer(int team, int player);
  PixelRect ReachRectOf(int team, int player, int x, int y) const;
  int WeightedBetween(int a, int b, int wa, int wb) const;
  void NearestPlayers(int team, PixelPoint point, std::array<int, 7>& list, bool skipKeeper,
                      bool useHomeCells) const;
  void RefreshRankings();

  // --- Ball and rules ---------------------------------------------------
  void MoveBall();
  void RebuildAroundRgn();
  bool KickBall(int kind, int power, PixelPoint target, PixelPoint from);
  int PassChoice(int listKind, int team, int laneLevel, int reserved, int first, int last, int passer);
  bool LaneFree(int team, int receiver) const;
  int ThroughBallChoice(int team, int passer);
  int ShotLanesOf(int team, int player, bool fromHead, int kind);
  bool LanesFavourShot(int team, int player) const;
  bool LongShot(int team, int player);
  PixelPoint ShotAim(int team, int player);
  void UpdateShotChance(int team);
  void GoalChecks();
  void BodyContact();
  void MarkOffside(int team, int kicker);
  void TrapCheck(int team);
  void ClearTrap(int team);  // -1 for both teams
  void TrapFollowUp();
  void OffsideFreeKick(int team, int player);
  void ReexamineTrap();
  bool FoulPossible(int team, int player) const;
  void StartFall(int team, int player, int fouler);
  void FallenStep(int team, int player);
  void GetUp();
  void StartFreeKick(int kind, int offendingTeam, int offendingPlayer);
  void SetPieceStep();
  void PenaltyStep();
  bool SpaceFree(int team, int player, bool box, int yTop, int yBottom, int xNear, int xFar) const;

  // --- Result -----------------------------------------------------------
  std::string BuildSoccerDigits(int team) const;

  // --- Goal replays (SoccerReplay.cpp) -----------------------------------
  // Writes the frame at the ring's cursor (and steps the cursor).
  void RecordReplayFrame(bool setPieceEnd = false, bool advance = true);
  // Sets the players, the ball and the flags from the frame at the cursor.
  void ApplyReplayFrame(bool advance);
  // The after-goal playback: its start (at most the last 70 frames) and
  // one tick; false when it has ended (at once with replays off).
  void StartGoalReplay();
  bool StepGoalReplay();
  // Appends the goal scene (and before the first one the header) to
  // GoalSceneStream.
  void AppendGoalScene(bool countScene = true);
  // Reads GoalSceneStream into the ring and the match: -1 every scene (the
  // goal list is rebuilt, the ring holds the last), else up to that scene.
  bool LoadGoalReplay(int scene);
  // The header of the stream as it stands now.
  ReplayHeader CurrentReplayHeader() const;
  // The scoreboard cell of goal-list entry n.
  PixelRect GoalEntryRect(int n, const std::string& entry) const;
  void FindLinePlayers();

  ReplayRing Ring;
  std::string GoalSceneStream;
  int SceneIndex = 0;
  int FileManualFlag = 0;

  // =====================================================================
  // The match model (public: the window draws it and tests set it up).
  SoccerPitch P;
  std::array<std::array<SoccerPlayer, 7>, 2> Players{};

  // Ball.
  int BallX = 0, BallY = 0, BallPrevX = 0, BallPrevY = 0;
  int BallSpeed = 0;
  double BallAngle = 0;
  int BallHeight = 0;
  int LineOverrunBits = 0;
  int BallInGoal = 0;
  int KeeperHasBall = 0;
  int HardShot = 0;
  int BallFree = 1;
  Region AroundRgn;
  PixelRect AroundRect;
  int BallTargetX = 0, BallTargetY = 0;

  // Clock and phases.
  int Tick = 0;
  int StartTick = 50;
  int GameSeconds = 0;
  int PeriodEnd = 5400;
  int AddedMinutes = 0;
  int ExtraPeriod = 0;
  int Opening = 1;
  int EndWhistle = 0;
  int AfterGoalTicks = -1;
  int PenaltyTicks = -1;
  int SetPieceTicks = -1;
  int FlagPause = -1;
  int Winner = -1;
  int Decided = -1;
  int ScoringTeam = -1;
  int Scorer = -1;
  int GoalClock = 0;
  std::string GoalClockText = "00:00";
  int ReplayPlaying = 0;
  int ControlMode = 3;
  int SoundOn = 1;
  int CheersOn = 1;
  int TimeOption = 1;
  std::array<int, 2> TeamStatus{};

  // Possession and pending plays.
  TeamPlayer Possession;
  int DefendingTeam = 0;
  TeamPlayer LastKicker;
  TeamPlayer CrossTarget;
  TeamPlayer MissedHeader;
  TeamPlayer Dasher;
  int DashTicks = 0;
  TeamPlayer SetPieceKicker;
  PixelPoint SetPieceSpot;
  int SetPieceKind = -1;
  int FreeKickTaken = 0;
  TeamPlayer Fallen;
  TeamPlayer Fouler;
  std::array<PixelPoint, 7> WallPlace{};
  std::array<int, 7> WallSet{};
  std::array<std::array<int, 7>, 2> NearestToBall{};
  std::array<std::array<int, 7>, 2> NearestToGoal{};
  std::array<int, 2> FirstDefender{};
  TeamPlayer Nearest;
  std::array<int, 2> MostAdvanced{};
  std::array<int, 2> LastDefender{};
  std::array<int, 2> ShotChance{};
  int ShotTicks = -1;
  std::array<int, 2> KeeperDelay{2, 2};

  std::array<std::array<int, 13>, 2> TeamStats{};
  std::vector<std::string> GoalList;
  std::vector<PixelRect> GoalListRects;

  // Tactical draws.
  std::array<int, 2> TrapDistance{35, 35};
  std::array<int, 2> PlaceRadius{10, 10};
  std::array<int, 2> DashAllowed{};
  int FirstTeam = 0;
  int TackleFoulFlag = 0;
  int PenaltyFlag = 0;
  int KeeperRushFlag = 0;
  std::array<int, 2> ContactMask{};
  std::array<int, 2> BestLanePlayer{6, 6};
  int BallRaised = 0;

  // Player actions and the user's orders.
  int LastActionKind = 0;
  int LastActionTeam = -1;
  TeamPlayer PassTarget;
  int UserChoosing = 0;
  int AskedChoice = -1;
  int SelectedPlayer = -1;
  int KickoffPending = 0;
  int SetPieceLocked = 0;
  TeamPlayer ThroughBall;
  int ThroughBallPending = 0;
  int PowerShotFlying = 0;
  int PowerShotGood = 0;
  std::array<int, 2> PowerShotMark{};
  int GoalKind = gkNone;
  int LastShotPowerTick = -999;

  // Ball and rules.
  std::array<int, 2> BallGoalDistance{};
  int LastShotTick = -999;
  int LastPassTick = -999;
  int LastRestartTick = -999;
  int KickSpeed = 0;
  PixelPoint FoulSpot;
  int FoulInArea = 0;
  int LastTackleTick = -999;
  int LastTackleSoundTick = -999;
  int KeeperKickMode = -999;
  int BallInCorner = 0;
  std::array<int, 2> KeeperHoldMark{};
  std::array<int, 2> PostMark{};
  int PassChainCount = 0;
  int PassChainTicks = 0;
  int ShotChanceOn = 1;
  std::array<int, 2> TrapSprung{};
  std::array<int, 2> TrapTicks{};
  std::array<int, 2> TrapAttacker{-1, -1};
  int PenaltyTeam = 0;
  std::array<int, 2> CheerArmed{};
  std::array<int, 2> CheerMark{};
  std::array<int, 2> KeeperWide{};
  std::array<int, 2> KeeperLineX{};
  std::array<int, 2> GoalShake{};
  int FallSide = 0;
  PixelPoint ShotAimPoint;
  int TrailOn = 0;
  PixelPoint TrailStart{-999, -999};
  std::array<PixelPoint, 3> AimLine{};
  int DuelMark = 0;
  int LastDuelTick = -999;

  // Formation values: pair 0 mirrors PlaceRadius, pairs 1-7 come from the
  // formation shift; [pair][team].
  std::array<std::array<int, 2>, 8> FormationWeight{};
  std::array<std::array<int, 7>, 2> RndDefensePos{};

  int Sign(int team) const { return 1 - 2 * team; }
  SoccerPlayer& Pl(TeamPlayer tp) { return Players[tp.team][tp.player]; }
  const SoccerPlayer& Pl(TeamPlayer tp) const { return Players[tp.team][tp.player]; }
  PixelPoint Ball() const { return {BallX, BallY}; }
  bool BallInReach(int team, int player) const {
    return Players[team][player].ReachRect.Contains(BallX, BallY);
  }
  bool ShotTravelling() const { return ShotTicks >= 0; }
  bool CrossPending() const { return !CrossTarget.IsNone(); }
  // The team whose plays the computer chooses.
  bool ComputerChooses(int team) const { return team == 1 || ControlMode >= 2; }
  void Sound(std::string_view name);
  void Cheer(int team);
  void FormatGoalClock();
  void AddGoalListEntry(int team);

 private:
  DrawFunction draw_;
  SoccerHost plainHost_;
  PenaltyKickResolver* penalty_ = nullptr;
  SoccerHost* host_ = nullptr;
  bool ended_ = false;
  int resultCode_ = 0;
  bool firstOpeningDraw_ = true;

  void OpeningStep();
  void PlayStep();
  void AfterGoalStep();
  void AfterReplay();
  void EndMatch();
  void TacticalDraws();
  void PlayersAct();
  void PositionAll();
  void Bookkeeping();
  void NewHolderDecision(int team, int player);
  void AfterKick(int team, int player, bool pass);
  void RefusedKick(int team, int player);
  void KickPass(int team, int player, bool cross);
  void ShootAction(int team, int player);
  void DuelAction(int team, int player);
  void ClearanceEscape(int team, int player);
  bool DeflectCheck(int team, int player) const;
  bool UserTakeover(int team, int player);
  void KeeperTakes(int team);
  void PositionTarget(int team, int player, int& tx, int& ty);
  void RoleTarget(int team, int player, int& tx, int& ty);
  // What every role's target looks at: the state of play seen by one player.
  struct RoleView {
    int team = 0, player = 0, K = 1;
    bool defending = false, shotUnderWay = false, holderFarOut = false;
    PixelPoint attackCell{}, defenceCell{}, ownGoal{};
    int pair7 = 0;
  };
  RoleView MakeRoleView(int team, int player);
  void KeeperTarget(const RoleView& v, int& tx, int& ty);
  void CentralDefenderTarget(const RoleView& v, int& tx, int& ty);
  void SideDefenderTarget(const RoleView& v, int& tx, int& ty);
  void MidfielderTarget(const RoleView& v, int& tx, int& ty);
  void ForwardTarget(const RoleView& v, int& tx, int& ty);
  int HoldMarkingX(int team, int x) const;
  void BehindBall(int K, int& tx, int& ty) const;
  bool TrapX(int team, int K, int& x) const;
  void CelebrationMove(int team, int player);
  void RefreshPlayer(int team, int player);
  int ComputeBallDistance(int team, int player) const;
  PixelPoint CellPoint(int team, int col, int row) const { return P.Cell(team, col, row); }
  bool Defending(int team) const;
  int HalfOf(int team, int x) const;
  void PutPlayerAt(SoccerPlayer& p, int x, int y);
};

// BlendColor of the window's on-pitch buttons: the colour between base and
// towards (RGB values 0xRRGGBB) by weight.
std::uint32_t BlendColor(std::uint32_t base, std::uint32_t towards, double weight);

// A penalty kick decided by plain draws when no penalty window is shown:
// the kick and the dive each one of three thirds, a dive to the kick's
// third saves it except for one save in ten that slips in.
class DrawnPenaltyKick : public PenaltyKickResolver {
 public:
  explicit DrawnPenaltyKick(SoccerMatch::DrawFunction draw) : draw_(std::move(draw)) {}
  PenaltyOutcome Resolve(int kickingTeam) override;

 private:
  SoccerMatch::DrawFunction draw_;
};

}  // namespace pm::soccer
