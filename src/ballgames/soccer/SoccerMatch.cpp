// The match start, the loop step and the end of the match.
#include "ballgames/soccer/SoccerMatch.h"

#include <cmath>
#include <cstdio>

#include "games/GameResults.h"

namespace pm::soccer {

// A null host falls back to the object's own plainHost_, so host_ can be used without a null
// check.
SoccerMatch::SoccerMatch(DrawFunction draw, SoccerHost* host, PenaltyKickResolver* penalty)
    : draw_(std::move(draw)), penalty_(penalty), host_(host ? host : &plainHost_) {
  BallX = BallPrevX = P.CX;
  BallY = BallPrevY = P.CY;
  // PositionAll reads NearestToBall before RefreshRankings fills it, so the lists start as a valid
  // order of the seven players.
  for (int t = 0; t < 2; ++t)
    for (int p = 0; p < 7; ++p) {
      NearestToBall[t][p] = p;
      NearestToGoal[t][p] = p;
    }
}

void SoccerMatch::Sound(std::string_view name) {
  if (SoundOn) host_->PlaySound(name);
}

// Minutes do not roll over into hours: a GoalClock of 5400 gives "90:00".
void SoccerMatch::FormatGoalClock() {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", GoalClock / 60, GoalClock % 60);
  GoalClockText = text;
}

// Opening has to be 1 before ApplyTimeOption is called, as that returns at once otherwise.
// GameSeconds gets its start value there, not here.
void SoccerMatch::StartMatch(int timeOption) {
  for (auto& team : TeamStats) team.fill(0);
  GoalList.clear();
  GoalListRects.clear();
  GoalSceneStream.clear();
  SceneIndex = 0;
  ScoringTeam = FormGameRandom(2);
  Scorer = -1;
  // Decided names the team whose win is settled while play, whistle or replay still runs; Winner
  // is copied from it later and lets the match end.
  Winner = Decided = -1;
  PeriodEnd = 5400;
  AddedMinutes = ExtraPeriod = 0;
  GoalClock = 0;
  StartTick = 50;
  Opening = 1;
  EndWhistle = 0;
  ended_ = false;
  firstOpeningDraw_ = true;
  if (SoundOn) host_->PlaySound("OPENING");
  SetUpKickoff();
  ApplyTimeOption(timeOption);
}

void SoccerMatch::ApplyTimeOption(int timeOption) {
  if (!Opening) return;
  TimeOption = timeOption;
  switch (timeOption) {
    case 0:
      GameSeconds = 0, AddedMinutes = 0, ExtraPeriod = 0;
      break;
    case 1:
      GameSeconds = 2700, AddedMinutes = 0, ExtraPeriod = 0;
      break;
    case 2:
      // Added time that is already nonzero keeps PlayStep from drawing more, so a level match runs
      // on past 5400. The first goal then gives a lead at GameSeconds >= PeriodEnd, and
      // AfterGoalStep sets Decided.
      GameSeconds = 5400, AddedMinutes = 1, ExtraPeriod = 2;
      break;
    default:
      break;
  }
  PeriodEnd = 5400;
  host_->SetOptionIndex(timeOption);
}

// Runs one phase per call, picked in a fixed order: opening, replay, then the counters, where -1
// means off. A running AfterGoalTicks outranks the flag pause and the penalty, and a replay
// outranks AfterGoalTicks.
void SoccerMatch::Step() {
  if (ended_) return;
  if (Opening) {
    OpeningStep();
    return;
  }
  ++Tick;
  if (ReplayPlaying) {
    if (!StepGoalReplay()) AfterReplay();
    return;
  }
  if (AfterGoalTicks == -1 && PenaltyTicks == -1 && FlagPause == -1) {
    PlayStep();
  } else if (AfterGoalTicks == -1 && FlagPause >= 0) {
    // A pause that begins at 0 lasts 25 steps, without redrawing the scene.
    if (++FlagPause >= 25) FlagPause = -1;
    return;
  } else if (AfterGoalTicks == -1 && PenaltyTicks >= 0) {
    PenaltyStep();
  } else {
    AfterGoalStep();
    return;
  }
  host_->SetPitchCursor(false);
  host_->DrawScene();
}

// Waits until Tick reaches StartTick - 10, which is 40 with the start value of 50. Tick also
// advances while a list is open, so the opening can go on as soon as the list closes.
void SoccerMatch::OpeningStep() {
  if (Tick < StartTick - 10 || host_->ListOpen()) {
    ++Tick;
    return;
  }
  if (firstOpeningDraw_) {
    host_->DrawScene();
    firstOpeningDraw_ = false;
  }
  host_->Pause(1000);
  // Only a whistle that really started opens the match; without a sound
  // device the host counts it as started.
  if (SoundOn && !host_->PlaySound("WHISTLE")) return;
  Opening = 0;
  if (ControlMode >= 2) host_->ClearManualPlay();
  host_->SetOptionIndex(TimeOption);
  // Step raises Tick from 5, so play begins 15 steps later, at 20. PlayStep's own whistle at Tick
  // 10 needs a goal on the board and stays silent here.
  StartTick = 20;
  Tick = 5;
  if (host_->ContestFlag()) {
    bool byHand = (host_->GameModeBits() & games::kResultNotManual) == 0;
    host_->RecordPlayStart(games::ContestStartTag(8, TimeOption, byHand ? 1 : 0));
  }
}

// Redraws both teams' tactics, every 20 ticks of play. Since all values come from the one draw
// function, the order of the calls decides which value lands where; keep it when a fixed sequence
// of draws is fed in.
void SoccerMatch::TacticalDraws() {
  for (int t = 0; t < 2; ++t) {
    TrapDistance[t] = 35 + 35 * FormGameRandom(2);
    static constexpr int kRadius[3] = {6, 8, 10};
    PlaceRadius[t] = kRadius[FormGameRandom(3)];
    // Pair 0 must stay equal to PlaceRadius, so both change together.
    FormationWeight[0][t] = PlaceRadius[t];
    DashAllowed[t] = FormGameRandom(4) == 0 ? 1 : 0;
  }
  FirstTeam = FormGameRandom(2);
  TackleFoulFlag = FormGameRandom(2) == 0 ? 1 : 0;
  PenaltyFlag = FormGameRandom(2) == 0 ? 1 : 0;
  KeeperRushFlag = FormGameRandom(2) == 0 ? 1 : 0;
}

void SoccerMatch::PlayStep() {
  if (UserChoosing) return;
  if (EndWhistle) {
    // The result waits for the whistle to fade. AfterGoalTicks = 0 then hands over to
    // AfterGoalStep, which celebrates with ScoringTeam and, as Winner is set, ends the match
    // without a replay.
    if (!host_->SoundPlaying()) {
      EndWhistle = 0;
      Winner = Decided;
      ScoringTeam = Winner;
      AfterGoalTicks = 0;
      ResetAll();
      BallHeight = 0;
      GoalClock = GameSeconds;
      FormatGoalClock();
    }
    return;
  }
  // During a set piece the step returns before GameSeconds is advanced, but its frames still go
  // into the replay ring.
  if (SetPieceTicks >= 0) {
    SetPieceStep();
    RecordReplayFrame();
    return;
  }
  // End of time.
  if (GameSeconds > PeriodEnd) {
    if (AddedMinutes == 0) {
      // Three to six minutes, drawn once: a draw of 1 gives 4 minutes and moves PeriodEnd from
      // 5400 to 5640.
      AddedMinutes = 3 + FormGameRandom(4);
      PeriodEnd += 60 * AddedMinutes;
    } else {
      int g0 = TeamStats[0][0], g1 = TeamStats[1][0];
      if (g0 == g1) {
        if (ExtraPeriod <= 1) ExtraPeriod = 2;
      } else if (Decided < 0) {
        int leader = g0 > g1 ? 0 : 1;
        // Time alone does not end the match. Play goes on until the leader holds the ball in the
        // other half, so a trailing team may finish its attack; team 0's other half is the one
        // right of P.CX.
        bool inOtherHalf = leader == 0 ? BallX > P.CX : BallX < P.CX;
        if (Possession.team == leader && inOtherHalf) {
          Decided = leader;
          EndWhistle = 1;
          Sound("WHISTLE3");
        }
      }
    }
  }
  if (Tick == StartTick - 10 && TeamStats[0][0] + TeamStats[1][0] > 0) Sound("WHISTLE");
  if (Tick < StartTick) return;

  // Each step of open play is two game seconds, so a full 5400 takes 2700 steps.
  GameSeconds += 2;
  if (ShotTicks >= 0) ++ShotTicks;
  if (!Dasher.IsNone() && --DashTicks <= 0) {
    Dasher = kNobody;
    DashTicks = 0;
  }
  if (Tick % 20 == 0) TacticalDraws();
  if (Tick % 30 == 0) {
    // With nobody in possession, the last known DefendingTeam is shifted.
    int defending = Possession.IsNone() ? DefendingTeam : 1 - Possession.team;
    ShiftFormation(defending, -1);
    ReexamineTrap();
  }
  PlayersAct();
  MoveBall();
  GoalChecks();
  // A goal stops the step here, before players are repositioned or anyone can take the ball; the
  // frame is still recorded.
  if (AfterGoalTicks >= 0) {
    RecordReplayFrame();
    return;
  }
  PositionAll();
  RefreshRankings();
  TrapFollowUp();
  TakeBall();
  BodyContact();
  Bookkeeping();
  RecordReplayFrame();
}

// The teams alternate player by player, and the side that goes first gets to act on the ball
// before its opposite number. A dash gives its team that advantage over the drawn FirstTeam.
void SoccerMatch::PlayersAct() {
  int first = !Dasher.IsNone() ? Dasher.team : FirstTeam;
  for (int k = 0; k < 7; ++k) {
    PlayerAction(first, k);
    PlayerAction(1 - first, k);
  }
}

void SoccerMatch::PositionAll() {
  int first = !Dasher.IsNone() ? Dasher.team : FirstTeam;
  for (int i = 0; i < 2; ++i) {
    int t = i == 0 ? first : 1 - first;
    ContactMask[t] = 0;
    BestLanePlayer[t] = 6;
    for (int k = 0; k < 7; ++k) {
      bool amongNearest = false;
      for (int r = 0; r < 4; ++r) amongNearest = amongNearest || NearestToBall[t][r] == k;
      // The four players nearest the ball and players 4 and 5 are placed every step, the others on
      // even ticks. The ranking used is the one from before this pass, since PlayStep refreshes it
      // afterwards.
      if (amongNearest || k == 4 || k == 5 || Tick % 2 == 0) PositionPlayer(t, k);
      SoccerPlayer& p = Players[t][k];
      if (p.Slowed && Tick - p.SlowedTick >= 30) p.Slowed = 0;
    }
  }
}

// Sorts by distance with the lower player number winning ties, so equal positions give the same
// order each time: distances 40, 25, 25 for players 0 to 2 rank as 1, 2, 0.
void SoccerMatch::RefreshRankings() {
  for (int t = 0; t < 2; ++t) {
    auto sortBy = [&](std::array<int, 7>& list, auto key) {
      for (int i = 0; i < 7; ++i) list[i] = i;
      for (int i = 0; i < 6; ++i) {
        int best = i;
        for (int j = i + 1; j < 7; ++j)
          if (key(list[j]) < key(list[best]) || (key(list[j]) == key(list[best]) && list[j] < list[best]))
            best = j;
        std::swap(list[i], list[best]);
      }
    };
    sortBy(NearestToBall[t], [&](int k) { return Players[t][k].BallDistance; });
    sortBy(NearestToGoal[t], [&](int k) { return Players[t][k].GoalDistance; });
    // Player 2 stands in if no player has role 1 or 2.
    FirstDefender[t] = 2;
    for (int r = 0; r < 7; ++r) {
      int k = NearestToBall[t][r];
      if (Players[t][k].Role == 1 || Players[t][k].Role == 2) {
        FirstDefender[t] = k;
        break;
      }
    }
    // Needs this team's lists sorted first. When it runs for team 0, team 1's lists are still
    // those of the previous refresh.
    UpdateShotChance(t);
    // Most advanced and last defender among the outfield players.
    int most = 1, last = 1;
    for (int k = 1; k < 7; ++k) {
      if (Players[t][k].GoalDistance < Players[t][most].GoalDistance) most = k;
      if (Players[t][k].GoalDistance > Players[t][last].GoalDistance) last = k;
    }
    MostAdvanced[t] = most;
    LastDefender[t] = last;
  }
  int n0 = NearestToBall[0][0], n1 = NearestToBall[1][0];
  // On equal distance team 0 counts as nearest.
  Nearest = Players[1][n1].BallDistance < Players[0][n0].BallDistance ? TeamPlayer{1, n1} : TeamPlayer{0, n0};
}

void SoccerMatch::Bookkeeping() {
  bool keeperHolds = KeeperHoldMark[0] > 0 || KeeperHoldMark[1] > 0;
  BallRaised = (BallHeight > 0 || !MissedHeader.IsNone() || keeperHolds) ? 1 : 0;
  // A ball at rest that no outfield player can reach becomes free and loses its last kicker,
  // unless a set piece or a cross is pending.
  if (BallSpeed == 0 && SetPieceTicks < 0 && !CrossPending()) {
    bool inReach = false;
    for (int t = 0; t < 2; ++t)
      for (int k = 1; k < 7; ++k) inReach = inReach || BallInReach(t, k);
    if (!inReach) {
      KeeperHasBall = 0;
      BallFree = 1;
      LastKicker = kNobody;
    }
  }
  int g0 = TeamStats[0][0], g1 = TeamStats[1][0];
  int attacking = Possession.IsNone() ? -1 : Possession.team;
  for (int t = 0; t < 2; ++t) {
    // The high four bits are kept and the low ones rebuilt: 1 added time, 2 behind, 4 in
    // possession. A status of 0x35 becomes 0x33 for a team now behind in added time without the
    // ball.
    int status = TeamStatus[t] & 0xF0;
    if (AddedMinutes > 0) status |= 1;
    if ((t == 0 ? g0 < g1 : g1 < g0)) status |= 2;
    if (t == attacking) status |= 4;
    TeamStatus[t] = status;
  }
  if (CheersOn && attacking >= 0 && Decided < 0 && CheerArmed[attacking] &&
      P.CheerStrip[attacking].Contains(BallX, BallY)) {
    if (host_->PlaySound("KANSEI")) CheerMark[attacking] ^= 1;
    // Disarmed even if the sound did not start, so one arming gives one attempt.
    CheerArmed[attacking] = 0;
  }
}

void SoccerMatch::AfterGoalStep() {
  ++AfterGoalTicks;
  if (AfterGoalTicks == 1) host_->SetPitchCursor(false);
  // The Decided test keeps the celebration after the final whistle from adding a goal scene that
  // has no goal.
  if (AfterGoalTicks == 1 && Decided < 0) {
    AppendGoalScene();
    int other = 1 - ScoringTeam;
    if (GameSeconds >= PeriodEnd && AddedMinutes >= 1 && TeamStats[ScoringTeam][0] > TeamStats[other][0])
      Decided = ScoringTeam;
  }
  if (AfterGoalTicks == 2) {
    if (Winner < 0 && Decided < 0) {
      if (Scorer >= 0) Players[ScoringTeam][Scorer].Celebration = 1 + FormGameRandom(4);
    } else {
      int team = Winner >= 0 ? Winner : Decided;
      // The deciding celebration has two forms: two times in three each outfield player draws his
      // own, otherwise all seven, player 0 included, share mode 4.
      if (FormGameRandom(3) != 0) {
        for (int k = 1; k < 7; ++k) Players[team][k].Celebration = 1 + FormGameRandom(4);
      } else {
        for (int k = 0; k < 7; ++k) Players[team][k].Celebration = 4;
      }
    }
    if (CheersOn) host_->PlaySound("KANSEI");
  }
  if (AfterGoalTicks >= 2 && ScoringTeam >= 0)
    for (int k = 0; k < 7; ++k) PositionPlayer(ScoringTeam, k);
  if (AfterGoalTicks >= 60) {
    if (Winner < 0) {
      AfterGoalTicks = -1;
      StartGoalReplay();
      host_->SetInterval(200);
      ReplayPlaying = 1;
      // ReplayPlaying makes Step show the replay first; with Winner set and added time nonzero,
      // AfterReplay then ends the match instead of kicking off again.
      if (Decided >= 0) {
        Winner = Decided;
        AfterGoalTicks = 0;
        ScoringTeam = Winner;
        GoalClock = GameSeconds;
        FormatGoalClock();
      }
    } else {
      EndMatch();
      return;
    }
  }
  host_->DrawScene();
}

void SoccerMatch::AfterReplay() {
  AfterGoalTicks = 0;
  ReplayPlaying = 0;
  if (Winner >= 0 && AddedMinutes != 0) {
    EndMatch();
    return;
  }
  if (AddedMinutes != 0 && ScoringTeam >= 0 && TeamStats[ScoringTeam][0] < TeamStats[1 - ScoringTeam][0]) {
    // A team that scores but is still behind gets more time, counted in whole minutes. At
    // GameSeconds 5520 this gives 2 + 11 = 13 minutes, so PeriodEnd becomes 6180, 11 minutes
    // ahead.
    AddedMinutes = (GameSeconds - 5400) / 60 + 11;
    PeriodEnd = 5400 + 60 * AddedMinutes;
    ExtraPeriod = 1;
  }
  host_->Pause(host_->ReplaysOn() ? 2000 : 300);
  StartTick = 20;
  SetUpKickoff();
}

// Result and digits are both from team 0's side. Setting ended_ turns later Step calls into
// no-ops, so the result is reported once.
void SoccerMatch::EndMatch() {
  ended_ = true;
  resultCode_ = games::GameResultCode(host_->GameModeBits(), Winner == 0, 8);
  host_->ReportResult(BuildSoccerDigits(0), resultCode_);
}

// Joins 16 fields of eight zero-padded digits into 128 characters. The order is the format, and a
// value that is negative or over eight digits would shift all later fields. Field 12 is the goals
// plus 10000000, so 3 goals read "10000003".
std::string SoccerMatch::BuildSoccerDigits(int team) const {
  const auto& T = TeamStats[team];
  const auto& O = TeamStats[1 - team];
  const int fields[16] = {T[0], T[1], T[6], T[10],           T[3], T[11], T[4], T[12], O[2] + O[5],
                          O[0], T[2], T[5], T[0] + 10000000, 0,    0,     0};
  std::string text;
  char field[16];
  for (int v : fields) {
    std::snprintf(field, sizeof field, "%.8d", v);
    text += field;
  }
  return text;
}

void SoccerMatch::AddGoalListEntry(int team) {
  std::string entry = team == 0 ? "●" : "○";
  entry += FreeKickTaken ? "f" : " ";
  // Uses the text as last formatted, so FormatGoalClock must have run for this goal.
  entry += GoalClockText;
  // An own goal: the scoring team is not the team in possession. A keeper's
  // parry into his own goal keeps its own letter.
  if (GoalKind == gkParry) {
    entry += "K";
  } else if (!Possession.IsNone() && Possession.team != team) {
    entry += "X";
  } else {
    switch (GoalKind) {
      case gkHeader:
      case gkHeader2:
        entry += "H";
        break;
      case gkPenalty:
        entry += "P";
        break;
      case gkParry:
        entry += "K";
        break;
      case gkPowerShot:
        entry += "L";
        break;
      default:
        break;
    }
  }
  // Taken before the push, so the cell matches the entry's index in GoalList.
  const int n = static_cast<int>(GoalList.size());
  GoalList.push_back(entry);
  GoalListRects.push_back(GoalEntryRect(n, entry));
}

PixelRect SoccerMatch::GoalEntryRect(int n, const std::string& entry) const {
  // The scoreboard cell of the entry; the text of a 12-point font is about
  // 8 pixels per half-width character and 16 per other character.
  int width = 0;
  for (std::size_t i = 0; i < entry.size();) {
    unsigned char c = static_cast<unsigned char>(entry[i]);
    // The lead byte gives the length of the UTF-8 character, so the three-byte circle counts once,
    // as 16 pixels. With a flag, "45:10" and a letter the entry is 72 wide.
    int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    width += len == 1 ? 8 : 16;
    i += static_cast<std::size_t>(len);
  }
  // Five entries to a column, columns 84 pixels apart: entry 7 is in column 1, row 2, at x = P.CX
  // + 200 and y = 53.
  int x = (n / 5) * 84 + P.CX + 116;
  int y = (n % 5) * 19 + 15;
  return {x, y, x + width, y + 16};
}

std::uint32_t BlendColor(std::uint32_t base, std::uint32_t towards, double weight) {
  unsigned w = static_cast<unsigned>(std::lround(weight * 256)) & 255u;
  std::uint32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    unsigned b = (base >> shift) & 255u;
    unsigned t = (towards >> shift) & 255u;
    result |= ((w * t + (255 - w) * b) / 255) << shift;
  }
  return result;
}

PenaltyOutcome DrawnPenaltyKick::Resolve(int /*kickingTeam*/) {
  PenaltyOutcome o;
  o.row = draw_(3) - 1;
  o.height = draw_(2);
  o.dive = draw_(3) - 1;
  // The fourth draw happens only when the dive matches the kick, so a kick uses three or four
  // draws. With even draws, 2/3 + 1/30 gives a goal in 70 percent of kicks.
  o.goal = o.row != o.dive || draw_(10) == 0;
  return o;
}

}  // namespace pm::soccer
