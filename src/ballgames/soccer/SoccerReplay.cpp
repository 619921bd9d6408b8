// The replay ring of the match: recording and applying frames, the
// after-goal playback, the goal scenes of the match and their loading.
#include <algorithm>

#include "ballgames/soccer/SoccerMatch.h"
#include "games/GameResults.h"

namespace pm::soccer {

// Packs the present state of both teams and the ball into the slot at Ring.Cursor.
// ApplyReplayFrame unpacks the same bits, so the two must change together. With advance false the
// cursor stays, and the next recording overwrites this slot.
void SoccerMatch::RecordReplayFrame(bool setPieceEnd, bool advance) {
  ReplayFrame& f = Ring.frames[static_cast<std::size_t>(Ring.Cursor)];
  for (int t = 0; t < 2; ++t)
    for (int k = 0; k < 7; ++k) {
      const SoccerPlayer& p = Players[t][k];
      ReplayEntry& e = f[static_cast<std::size_t>(7 * t + k)];
      e.X = static_cast<std::int16_t>(p.X);
      e.Y = static_cast<std::int16_t>(p.Y);
      e.Speed = static_cast<std::int16_t>(p.Speed);
      // The pose takes the low three bits, possession bit 3 and HeaderWait the high four bits.
      // Pose 2 with the ball and a HeaderWait of 3 gives 0x3A.
      std::uint8_t state = static_cast<std::uint8_t>(p.Pose & 0xFF);
      if (Possession.Is(t, k)) state |= 0x08;
      if (p.HeaderWait != 0) state |= static_cast<std::uint8_t>((p.HeaderWait << 4) & 0xFF);
      e.State = state;
      const int entry = 7 * t + k;
      // Four player entries lend their flag byte to team values: entries 0 and 1 hold ShotChance
      // of teams 0 and 1, entries 2 and 3 their PowerShotMark.
      e.Flags = entry <= 1 ? static_cast<std::uint8_t>(ShotChance[static_cast<std::size_t>(entry)] & 0xFF)
                : entry <= 3
                    ? static_cast<std::uint8_t>(PowerShotMark[static_cast<std::size_t>(entry - 2)] ? 1 : 0)
                    : 0;
    }
  ReplayEntry& b = f[14];
  b.X = static_cast<std::int16_t>(BallX);
  b.Y = static_cast<std::int16_t>(BallY);
  b.Speed = static_cast<std::int16_t>(BallSpeed);
  std::uint8_t state = static_cast<std::uint8_t>(BallHeight & rbHeightMask);
  if (BallSpeed > 11) state |= rbFast;
  if (BallRaised) state |= rbRaised;
  if (ThroughBallPending) state |= rbThroughBall;
  if (TrailOn == 1) state |= rbTrailStart;
  b.State = state;
  std::uint8_t flags = 0;
  if (TrapSprung[0]) flags |= rfTrap0;
  if (TrapSprung[1]) flags |= rfTrap1;
  if (PowerShotFlying) flags |= rfPowerShotFlying;
  if (setPieceEnd) flags |= rfSetPieceEnd;
  if (PenaltyTicks > 0) flags |= rfPenalty;
  if (SetPieceTicks > 0 && SetPieceKind == 1) flags |= rfFoul;
  if (SetPieceTicks > 0 && SetPieceKind == 2) flags |= rfOffside;
  b.Flags = flags;
  // The ring wraps from slot 119 to 0, so the oldest frame is overwritten first.
  if (advance) Ring.Cursor = (Ring.Cursor + 1) % kReplayFrames;
}

// Turns the frame at Ring.Cursor back into live match state, then rebuilds what the frame does not
// store: rectangles, the nearest players and the line players.
void SoccerMatch::ApplyReplayFrame(bool advance) {
  const ReplayFrame& f = Ring.frames[static_cast<std::size_t>(Ring.Cursor)];
  // Possession and the fallen player exist in a frame only as bits of a player's entry, so both
  // are cleared before the entries are scanned.
  Possession = kNobody;
  Fallen = kNobody;
  for (int t = 0; t < 2; ++t)
    for (int k = 0; k < 7; ++k) {
      SoccerPlayer& p = Players[t][k];
      const ReplayEntry& e = f[static_cast<std::size_t>(7 * t + k)];
      p.X = e.X;
      p.Y = e.Y;
      p.Speed = e.Speed;
      p.Pose = e.State & 7;
      // Poses from 4 up are lying ones. StartFall writes 4 + 2 * FallSide, so pose 4 gives side 0
      // back and pose 6 side 1.
      if (p.Pose >= 4) {
        Fallen = {t, k};
        FallSide = (p.Pose >> 1) & 1;
      }
      p.HeaderWait = e.State >> 4;
      if (e.State & 0x08) Possession = {t, k};
      p.ReachRect = ReachRectOf(t, k, p.X, p.Y);
      p.BodyRect = k == 0 ? PixelRect{p.X - 35, p.Y - 50, p.X + 35, p.Y + 20}
                          : PixelRect{p.X - 35, p.Y - 70, p.X + 35, p.Y};
    }
  ShotChance[0] = f[0].Flags;
  ShotChance[1] = f[1].Flags;
  PowerShotMark[0] = f[2].Flags == 1 ? 1 : 0;
  PowerShotMark[1] = f[3].Flags == 1 ? 1 : 0;
  const ReplayEntry& b = f[14];
  BallX = b.X;
  BallY = b.Y;
  BallSpeed = b.Speed;
  BallHeight = b.State & rbHeightMask;
  // A ball recorded as fast always comes back at speed 12, whatever its stored speed was.
  if (b.State & rbFast) BallSpeed = 12;
  BallRaised = (b.State & rbRaised) ? 1 : 0;
  ThroughBallPending = (b.State & rbThroughBall) ? 1 : 0;
  if (b.State & rbTrailStart) {
    TrailOn = 1;
    TrailStart = {BallX, BallY};
  }
  TrapSprung[0] = (b.Flags & rfTrap0) ? 1 : 0;
  TrapSprung[1] = (b.Flags & rfTrap1) ? 1 : 0;
  PowerShotFlying = (b.Flags & rfPowerShotFlying) ? 1 : 0;
  // A frame marked as penalty, foul or offside sets the hold counter to 0, which makes
  // StepGoalReplay show it for several steps. The end mark of a set piece clears the kind
  // afterwards but leaves such a hold in force.
  Ring.FrameHoldTicks = -1;
  SetPieceKind = -1;
  if (b.Flags & rfPenalty) SetPieceKind = 0;
  if (b.Flags & rfFoul)
    SetPieceKind = 1;
  else if (b.Flags & rfOffside)
    SetPieceKind = 2;
  if (SetPieceKind >= 0) Ring.FrameHoldTicks = 0;
  if (b.Flags & rfSetPieceEnd) SetPieceKind = -1;
  // The nearest players to the ball: the keeper first, a later player only
  // when strictly nearer.
  std::array<int, 2> best{};
  std::array<int, 2> bestDistance{};
  for (int t = 0; t < 2; ++t) {
    bestDistance[t] = PointDistance(Players[t][0].X, Players[t][0].Y, BallX, BallY);
    for (int k = 1; k < 7; ++k) {
      const int d = PointDistance(Players[t][k].X, Players[t][k].Y, BallX, BallY);
      if (d < bestDistance[t]) bestDistance[t] = d, best[t] = k;
    }
    auto& list = NearestToBall[static_cast<std::size_t>(t)];
    auto it = std::find(list.begin(), list.end(), best[t]);
    // Moves the nearest player to the front and keeps the order of the others.
    if (it != list.end()) std::rotate(list.begin(), it, it + 1);
  }
  // At equal distance team 0 is taken.
  Nearest = bestDistance[1] < bestDistance[0] ? TeamPlayer{1, best[1]} : TeamPlayer{0, best[0]};
  FindLinePlayers();
  if (advance) {
    Ring.Cursor = (Ring.Cursor + 1) % kReplayFrames;
    ++Ring.StepCount;
  }
}

// The search starts with player 1, so goalkeepers do not count, and strict comparisons keep the
// lower number when two stand level. Team 0 attacks toward larger X, team 1 toward smaller X,
// hence the opposite signs.
void SoccerMatch::FindLinePlayers() {
  int most0 = 1, most1 = 1, last0 = 1, last1 = 1;
  for (int k = 2; k < 7; ++k) {
    if (Players[0][k].X > Players[0][most0].X) most0 = k;
    if (Players[1][k].X < Players[1][most1].X) most1 = k;
    if (Players[0][k].X < Players[0][last0].X) last0 = k;
    if (Players[1][k].X > Players[1][last1].X) last1 = k;
  }
  MostAdvanced = {Players[0][most0].X, Players[1][most1].X};
  LastDefender = {Players[0][last0].X, Players[1][last1].X};
}

// Cursor is the slot to be written next, so End lies just past the newest frame. Adding 50 in a
// ring of 120 steps 70 frames back: End 100 starts at 30. In the other branches End 90 starts at
// 20, and an End below 71 starts at 0.
void SoccerMatch::StartGoalReplay() {
  Ring.End = Ring.Cursor;
  if (Tick >= 180)
    Ring.Cursor = (Ring.Cursor + 50) % kReplayFrames;
  else if (Ring.End < 71)
    Ring.Cursor = 0;
  else
    Ring.Cursor = Ring.End - 70;
  Ring.Start = Ring.Cursor;
  Ring.StepCount = 0;
  Ring.FrameHoldTicks = -1;
}

// Plays one step and returns whether the playback goes on. A normal frame is applied and drawn
// once; a held one is drawn seven times, while the counter climbs from 0 to 7, before the next is
// applied. With replays switched off the first call ends the playback without drawing.
bool SoccerMatch::StepGoalReplay() {
  const bool shown = host_->ReplaysOn();
  if (Ring.FrameHoldTicks == -1) ApplyReplayFrame(true);
  if (Ring.FrameHoldTicks == -1 || !shown) {
    if (Ring.Cursor != Ring.End && shown) {
      host_->DrawScene();
      return true;
    }
    Ring.FrameHoldTicks = -1;
    SetPieceKind = -1;
    if (shown) host_->DrawScene();
    return false;
  }
  ++Ring.FrameHoldTicks;
  host_->DrawScene();
  if (Ring.FrameHoldTicks >= 7) Ring.FrameHoldTicks = -1;
  return true;
}

ReplayHeader SoccerMatch::CurrentReplayHeader() const {
  ReplayHeader h;
  h.manual = (host_->GameModeBits() & games::kResultNotManual) ? 0 : 1;
  for (int t = 0; t < 2; ++t)
    for (int i = 0; i < 8; ++i)
      h.stats[static_cast<std::size_t>(t)][static_cast<std::size_t>(i)] = TeamStats[t][i];
  return h;
}

// The first scene starts the stream afresh with a header, later ones are appended. Without
// countScene the index stays, so at index 0 the next call starts the stream over.
void SoccerMatch::AppendGoalScene(bool countScene) {
  if (SceneIndex == 0) GoalSceneStream = WriteReplayHeader(CurrentReplayHeader());
  ReplayScene s;
  s.goalClock = GoalClock;
  s.addedMinutes = AddedMinutes;
  s.clockBytes = ClockBytes(GoalClockText);
  const std::size_t index = static_cast<std::size_t>(SceneIndex);
  s.entryBytes = EntryBytes(index < GoalList.size() ? GoalList[index] : std::string());
  s.extraPeriod = static_cast<std::uint8_t>(ExtraPeriod);
  // Writes the frames oldest first. A full ring starts at Cursor and wraps at 120. Otherwise n
  // equals Cursor, so with Cursor 30 the loop runs k from 30 to 59 and k % n gives slots 0 to 29.
  // With no frames the loop does not run, so nothing is divided by zero.
  const int n = Tick >= kReplayFrames ? kReplayFrames : Ring.Cursor;
  for (int k = Ring.Cursor; k < Ring.Cursor + n; ++k)
    s.frames.push_back(Ring.frames[static_cast<std::size_t>(k % n)]);
  GoalSceneStream += WriteReplayScene(s);
  if (countScene) ++SceneIndex;
}

// Applies the scenes in order, so the last one read stays in the ring and the clock fields. A
// negative scene reads all and rebuilds the goal list; otherwise only entries already in the list
// are replaced. Counters and scenes read before a failure are still taken over, and only the
// result tells of it.
bool SoccerMatch::LoadGoalReplay(int scene) {
  AfterGoalTicks = -1;
  Ring.Reset();
  ReplayPlaying = 1;
  const ReplayRead r = ReadReplayFile(GoalSceneStream, scene);
  if (r.hasManualByte) FileManualFlag = r.header.manual;
  for (int t = 0; t < 2; ++t)
    for (int i = 0; i < 8; ++i)
      TeamStats[t][i] = r.header.stats[static_cast<std::size_t>(t)][static_cast<std::size_t>(i)];
  if (scene < 0) {
    GoalList.clear();
    GoalListRects.clear();
  }
  for (std::size_t j = 0; j < r.scenes.size(); ++j) {
    const ReplayScene& s = r.scenes[j];
    GoalClock = GameSeconds = s.goalClock;
    AddedMinutes = s.addedMinutes;
    // Counted in seconds: two added minutes give 5520.
    PeriodEnd = 5400 + 60 * AddedMinutes;
    GoalClockText = SceneClockText(s);
    const std::string entry = SceneEntryText(s);
    if (scene < 0) {
      GoalList.push_back(entry);
      GoalListRects.push_back(GoalEntryRect(static_cast<int>(j), entry));
    } else if (j < GoalList.size()) {
      GoalList[j] = entry;
    }
    ExtraPeriod = s.extraPeriod;
    const int n = static_cast<int>(s.frames.size());
    // A full scene ends at slot 0, where the cursor arrives after 120 steps. StepGoalReplay
    // applies a frame before it compares Cursor with End, so equal values at the start still play
    // the whole ring.
    Ring.End = n < kReplayFrames ? n : 0;
    Ring.Start = 0;
    for (int k = 0; k < n; ++k)
      Ring.frames[static_cast<std::size_t>(k)] = s.frames[static_cast<std::size_t>(k)];
  }
  return r.ok;
}

}  // namespace pm::soccer
