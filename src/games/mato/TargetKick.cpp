/*
 * Runs the target kick as a tick-driven model without any drawing. Show resets a game and begins
 * the opening; Tick then counts the opening down, plays, and finally counts out the finish. A
 * playing tick moves targets and balls, prepares the spectators, starts waiting targets, makes
 * automatic kicks, updates what covers the strike point, scores hits and calls Decide. Targets and
 * balls meet only through their boxes at that one point, and their State fields carry the progress
 * from tick to tick. Random choices come from the shared draws_, so the order of draws is part of
 * the behaviour.
 */
#include "games/mato/TargetKick.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "games/GameBooking.h"
#include "games/GameDraws.h"
#include "games/GameHubState.h"
#include "games/GameResults.h"
#include "games/GameSounds.h"

namespace pm::games {

int WinScoreOfOption(int index) {
  static constexpr int scores[3] = {10, 20, 30};
  return index >= 0 && index < 3 ? scores[index] : 10;
}

// The model moves a ball in a straight line, and these curves turn its X into an arc for drawing
// only; boxes and scoring use X and Y. For side 0 at X = 200 the line is near Y 226, but the ball
// is drawn at 0.065 * 40000 - 5600 + 3072 = 72. A resting ball has X equal to StartX and keeps its
// own Y, as does a hit ball.
int TargetKickDrawY(const TargetKickBall& b, int side) {
  if (b.State == kBallHit) return b.Y;
  const double x = b.X;
  if (side == 0) {
    if (b.X > b.StartX && b.Y >= kStrikeY) return static_cast<int>(std::trunc(0.065 * x * x - 28 * x + 3072));
    if (b.Y < 69) return static_cast<int>(std::trunc(0.078125 * x * x - 43 * x + 5868));
    return b.Y;
  }
  if (b.X < b.StartX && b.Y >= kStrikeY)
    return static_cast<int>(std::trunc(0.0648 * x * x - 35.65 * x + 4958));
  if (b.Y < 69) return static_cast<int>(std::trunc(0.078125 * x * x - 33.6 * x + 3571));
  return b.Y;
}

TargetKick::TargetKick(GameDraws& draws, GameHubState& hub, GameSounds& sounds, GameRecordServices* records,
                       std::array<int, 2> sheetPlayers, int characters, bool effectSounds, bool cheers)
    : draws_(draws),
      hub_(hub),
      sounds_(sounds),
      records_(records),
      sheetPlayers_(sheetPlayers),
      characters_(std::max(characters, 0)),
      effectSounds_(effectSounds),
      cheers_(cheers) {
  // The two flight lines cross above the strike point and pass near it, at about X 232 and 258
  // when Y is 95, close enough for a ball's box to cover it. AimY lies beyond MinY, so a missed
  // ball leaves the field before reaching its aim.
  for (int side = 0; side < 2; ++side)
    for (TargetKickBall& b : Balls[static_cast<std::size_t>(side)]) {
      b.StartX = side == 0 ? 130 : 360;
      b.StartY = 510;
      b.AimX = side == 0 ? 270 : 220;
      b.AimY = -58;
      b.BounceX = side == 0 ? -150 : 640;
      b.BounceY = 150;
    }
}

// The order matters. Stats are cleared before ResetTarget counts the new targets in them, and
// opening_ is renewed before ChooseOption, which refuses a choice outside the opening.
void TargetKick::Show(int optionIndex, bool autoPlay) {
  MyPlayerIndex = draws_.GameRandom(sheetPlayers_[0]);
  OpponentPlayerIndex = draws_.GameRandom(sheetPlayers_[1]);
  if (effectSounds_) sounds_.Effect("OPENING", SoundWay::Cut);
  AutoPlay = autoPlay;
  Stats = {};
  TickCount = 0;
  opening_ = QuickOpening(kTargetKickOpeningTicks);
  HitFlash = 0;
  BallIndex = {0, 0};
  Scores = {0, 0};
  FinishCount = -1;
  ChooseOption(optionIndex);
  for (auto& side : Balls)
    for (TargetKickBall& b : side) {
      b.X = b.StartX;
      b.Y = b.StartY;
      b.State = kBallRest;
      b.Frame = 0;
    }
  ResetTarget(0);
  ResetTarget(1);
  // ResetTarget leaves both targets waiting, so the first has to be set moving here.
  Targets[0].State = 1;
  Result = -1;
  SceneStep();
}

bool TargetKick::ChooseOption(int index) {
  if (!opening_.Opening) return false;
  OptionIndex = index;
  WinScore = WinScoreOfOption(index);
  hub_.OptionIndex = static_cast<std::uint8_t>(std::clamp(index, 0, 7));
  return true;
}

// ManualPlay can be cleared here but not restored: once it is 0, switching automatic play off
// leaves it 0 until the next EndOpening.
void TargetKick::SetAuto(bool on) {
  AutoPlay = on;
  if (hub_.ManualPlay) hub_.ManualPlay = on ? 0 : 1;
}

// Puts a target at the right edge, waiting. Kinds drawn here are 0 to 2, so a golden one appears
// only through StepTarget. Speed is 5 to 14 and each side's aim offset -40 to 39. Both sides count
// the target in slots 7 to 9 of Stats.
void TargetKick::ResetTarget(int i) {
  TargetKickTarget& t = Targets[static_cast<std::size_t>(i)];
  t.X = 630;
  t.Y = 33;
  t.Kind = draws_.Random(3);
  t.Speed = draws_.Random(10) + 5;
  for (int& o : t.AimOffsets) o = draws_.Random(80) - 40;
  t.State = 0;
  t.CheerPending = 0;
  for (auto& s : Stats) ++s[static_cast<std::size_t>(7 + t.Kind)];
  if (onTarget) onTarget(i);
}

// Takes one step of the given length toward the goal, finding the direction afresh from the
// rounded position each time. Screen Y grows downward, so the Y difference is reversed and the
// sine subtracted. It does not stop at the goal and can step past it.
void TargetKick::MoveToward(int& x, int& y, int tx, int ty, int speed) {
  const float angle =
      static_cast<float>(std::atan2(static_cast<double>(y - ty), static_cast<double>(tx - x)));
  x += RoundHalfEven(std::cos(static_cast<double>(angle)) * speed);
  y -= RoundHalfEven(std::sin(static_cast<double>(angle)) * speed);
}

void TargetKick::StepTarget(int i) {
  TargetKickTarget& t = Targets[static_cast<std::size_t>(i)];
  if (t.State == 0) return;
  MoveToward(t.X, t.Y, -100, 33, t.Speed);
  // The picture is 65 wide, so below -65 it has left the scene completely.
  if (t.X < -65) {
    // Start over with a new kind: half of the later targets are golden.
    t.X = 630;
    t.Y = 33;
    // The golden share is 1/3 from this draw plus 2/3 * 1/4 = 1/6 from the next, together one
    // half. The first way gives speeds 15 to 24, the second exactly 15.
    if (draws_.Random(3) == 0) {
      t.Kind = kTargetKickGolden;
      t.Speed = draws_.Random(10) + 15;
    } else {
      t.Kind = draws_.Random(4);
      if (t.Kind == kTargetKickGolden) {
        t.Speed = 15;
      } else {
        t.Speed = draws_.Random(10) + 5;
        for (auto& s : Stats) ++s[static_cast<std::size_t>(7 + t.Kind)];
      }
    }
    // Slot 6 counts golden targets of speed 15 to 17 only; faster ones enter no slot when they
    // appear.
    if (t.Kind == kTargetKickGolden && t.Speed <= 17)
      for (auto& s : Stats) ++s[6];
    // One offset per side spoils the automatic aim: -40 to 40 in tens for golden targets and a
    // quarter of the medium and large draws, -40 to 0 for small ones, otherwise 0.
    for (int& o : t.AimOffsets) {
      if (t.Kind == kTargetKickGolden ||
          ((t.Kind == kTargetKickMedium || t.Kind == kTargetKickLarge) && draws_.Random(4) == 0))
        o = draws_.Random(9) * 10 - 40;
      else if (t.Kind == kTargetKickSmall)
        o = draws_.Random(5) * 10 - 40;
      else
        o = 0;
    }
    t.State = 0;
    t.CheerPending = 0;
    if (onTarget) onTarget(i);
  }
  const int k = t.Kind % 3;
  // Golden shares the small box because 3 % 3 is 0. At X 220, Y 33 the small box spans 233 to 253
  // and 83 to 103 and so covers the strike point; each larger size adds 10 to width and height.
  t.Box = {t.X + 13 - 5 * k, t.Y + 50 - 10 * k, t.X + 33 + 5 * k, t.Y + 70};
}

// A ball slows as it moves away from its start, more sharply above the strike point: 100 pixels
// sideways gives 25 - 6 = 19 below it and 25 - 14 = 11 above. A hit ball flies at a constant 45.
void TargetKick::StepBall(TargetKickBall& b) {
  if (b.State >= kBallHit)
    b.Speed = 45;
  else
    b.Speed = 25 - std::abs(b.X - b.StartX) / (b.Y >= kStrikeY ? 15 : 7);
  if (b.State == kBallRest) return;
  if (b.State == kBallHit)
    MoveToward(b.X, b.Y, b.BounceX, b.BounceY, b.Speed);
  else
    MoveToward(b.X, b.Y, b.AimX, b.AimY, b.Speed);
  // Only a missed or hit ball may return to rest. The box is computed after the reset, so it moves
  // back to the start along with the ball.
  if ((b.Y < b.MinY || b.X < b.MinX || b.X > b.MaxX) && b.State > kBallOverPoint) {
    b.X = b.StartX;
    b.Y = b.StartY;
    b.State = kBallRest;
  }
  b.Box = {b.X - 20, b.Y - 20, b.X + 40, b.Y + 40};
  b.Frame ^= 1;
}

void TargetKick::KickByHand() {
  TargetKickBall& b = Ball(0, BallIndex[0]);
  if (AutoPlay || FinishCount != -1 || b.State != kBallRest) return;
  if (effectSounds_) sounds_.Effect("KICK", SoundWay::IfFree);
  b.State = kBallFlying;
  // The hook is called before the index can change, so it names the ball really kicked.
  if (onKick) onKick(0, BallIndex[0]);
  // Behind, the two balls alternate; level or ahead, the same ball again.
  if (Scores[0] < Scores[1]) BallIndex[0] ^= 1;
  ++Stats[0][5];
}

// Kicks for one side if a moving target is about 20 ticks from the point, roughly a ball's flight
// time. With speed 10 and offset 0 the window is 413 < x < 423, and 20 ticks from 420 lead to 220,
// where a small target covers the point. A positive offset kicks too early, a negative one too
// late. The limit of 565 rules out some fast targets: at speed 18 and offset 0 the window begins
// above 573. At most one kick is made per call.
bool TargetKick::AutoKick(int side) {
  const auto s = static_cast<std::size_t>(side);
  for (int k = 0; k < 2; ++k) {
    const TargetKickTarget& t = Targets[static_cast<std::size_t>(k)];
    const int v = t.Speed, d = t.AimOffsets[s], h = 32, x = t.X;
    TargetKickBall& b = Ball(side, BallIndex[s]);
    if (kStrikeX + 20 * v - h + d < x && x < kStrikeX + 21 * v - h + d && x < 630 - 65 && t.State == 1 &&
        b.State == kBallRest) {
      if (effectSounds_) sounds_.Effect("KICK", SoundWay::IfFree);
      b.State = kBallFlying;
      if (onKick) onKick(side, BallIndex[s]);
      BallIndex[s] ^= 1;
      ++Stats[s][5];
      return true;
    }
  }
  return false;
}

// The mode and option are written to hub_ before StartContestGame receives it.
void TargetKick::EndOpening() {
  hub_.ManualPlay = AutoPlay ? 0 : 1;
  hub_.OptionIndex = static_cast<std::uint8_t>(std::clamp(OptionIndex, 0, 7));
  if (StartContestGame(hub_, records_, static_cast<int>(GameKind::TargetKick)) && onContestStart)
    onContestStart();
  TickCount = 0;
}

// One side alone at the winning score wins; if both are there, the higher score does. With 10
// needed, 10:9 and 12:10 end the game, while 10:10 returns without a result and play goes on.
void TargetKick::Decide() {
  const int own = Scores[0], opp = Scores[1], w = WinScore;
  if (own >= w && opp < w)
    Result = 0;
  else if (opp >= w && own < w)
    Result = 1;
  else if (own >= w && opp >= w && own != opp)
    Result = own > opp ? 0 : 1;
  else
    return;
  FinishCount = 0;
}

TargetKickTickResult TargetKick::Tick(bool listOpen) {
  TargetKickTickResult r;
  // Nothing moves during the opening. The tick that ends it also returns here, asking for a hold
  // of 200 ms, so play begins with the next tick.
  if (opening_.Opening) {
    if (opening_.Step(listOpen)) {
      EndOpening();
      r.holdMs = 200;
    }
    TickCount = opening_.Opening ? opening_.Tick : 0;
    SceneStep();
    return r;
  }
  ++TickCount;
  if (HitFlash > 0) --HitFlash;
  if (FinishCount != -1) {
    if (FinishCount < 10 && cheers_) sounds_.Cheer("KANSEI", SoundWay::IfFree);
    // Decide sets the count to 0, so 50 more ticks show the finish and the 51st reports the end.
    // Targets and balls stand still meanwhile; only the winner's balls in flight keep changing
    // frames.
    if (++FinishCount > 50) {
      r.ended = true;
      return r;
    }
    const int winner = Result == 0 ? 0 : 1;
    for (TargetKickBall& b : Balls[static_cast<std::size_t>(winner)])
      if (b.State != kBallRest) b.Frame ^= 1;
    SceneStep();
    return r;
  }
  // Targets and balls move.
  for (int i = 0; i < 2; ++i) {
    StepTarget(i);
    TargetKickTarget& t = Targets[static_cast<std::size_t>(i)];
    // The cheer stays pending until the sound reports that it started, so a busy channel delays it
    // instead of losing it.
    if (t.CheerPending && cheers_ && sounds_.Cheer("KANSEI", SoundWay::IfFree).started) t.CheerPending = 0;
  }
  StepBall(Ball(0, 0));
  StepBall(Ball(1, 0));
  StepBall(Ball(0, 1));
  StepBall(Ball(1, 1));
  // The scene shows this tick's moves before its kicks and hits.
  SceneStep();
  // A target starts when the one before has reached the point.
  bool started = false;
  for (int j = 0; j < 2 && !started; ++j) {
    TargetKickTarget& t = Targets[static_cast<std::size_t>(j)];
    if (t.State == 0 && Targets[static_cast<std::size_t>(1 - j)].State > 1) {
      t.State = 1;
      started = true;
    }
  }
  // A fast target can step over the point without its box ever covering it: a golden one moves up
  // to 24 pixels with a box 20 wide. It then wraps around without having released the other, both
  // wait, and this restart keeps targets coming.
  if (!started && Targets[0].State == 0 && Targets[1].State == 0) {
    ResetTarget(0);
    Targets[0].State = 1;
  }
  // Automatic kicks.
  if (AutoPlay) AutoKick(0);
  // The opponent is kicked for automatically whatever AutoPlay says.
  AutoKick(1);
  // The strike point.
  for (int m = 0; m < 2; ++m) {
    // A ball that enters the point now can score in the loop below during the same tick. One that
    // leaves is charged 2 points first and can no longer hit; a ball already in the hit state is
    // not charged.
    for (int side = 0; side < 2; ++side) {
      TargetKickBall& b = Ball(side, m);
      const bool over = b.Box.Contains(kStrikeX, kStrikeY);
      if (over && b.State == kBallFlying) {
        b.State = kBallOverPoint;
      } else if (b.State == kBallOverPoint && !over) {
        b.State = kBallMissedPoint;
        Scores[static_cast<std::size_t>(side)] -= 2;
        ++Stats[static_cast<std::size_t>(side)][4];
        if (onMiss) onMiss(side, m);
      }
    }
    TargetKickTarget& t = Targets[static_cast<std::size_t>(m)];
    const bool over = t.Box.Contains(kStrikeX, kStrikeY);
    if (over && t.State == 1)
      t.State = 2;
    else if (t.State == 2 && !over)
      t.State = 3;
  }
  // Hits: any ball over the point while a target covers it.
  for (int a = 0; a < 2; ++a) {
    TargetKickTarget& t = Targets[static_cast<std::size_t>(a)];
    for (int b = 0; b < 2; ++b)
      for (int side = 0; side < 2; ++side) {
        TargetKickBall& ball = Ball(side, b);
        // The target's own state is not tested, so while it covers the point several balls, from
        // both sides, can score on the same target.
        if (!t.Box.Contains(kStrikeX, kStrikeY) || ball.State != kBallOverPoint) continue;
        if (effectSounds_) sounds_.Effect("TACKLE", SoundWay::Cut);
        HitFlash = 10;
        t.State = 4;
        if (t.Kind == kTargetKickGolden) t.CheerPending = 1;
        ball.State = kBallHit;
        auto& st = Stats[static_cast<std::size_t>(side)];
        if (t.Kind == kTargetKickGolden) {
          Scores[static_cast<std::size_t>(side)] += 5;
          ++st[0];
        } else {
          Scores[static_cast<std::size_t>(side)] += 1;
          // Slots 1 to 3 hold hits on small, medium and large targets; slot 0 holds the golden
          // ones.
          ++st[static_cast<std::size_t>(1 + t.Kind)];
        }
        if (onHit) onHit(side, b, a);
      }
  }
  // The decision.
  Decide();
  return r;
}

// Rebuilds the spectators from nothing each time, which resets effect to -1 for those without one.
// Offsets and idle frames are drawn from draws_, so an extra call would shift later draws.
void TargetKick::SceneStep() {
  SceneTick = TickCount;
  const int t = TickCount;
  Spectators.assign(static_cast<std::size_t>(characters_), TargetKickSpectator{});
  bool ownHit = false;
  for (const TargetKickBall& b : Balls[0]) ownHit = ownHit || b.State == kBallHit;
  for (int i = 0; i < characters_; ++i) {
    TargetKickSpectator& s = Spectators[static_cast<std::size_t>(i)];
    // Spectators stand in two columns, even ones at 545 and odd ones at 465, with two frames each
    // starting at 2 * i.
    const int x = i % 2 == 0 ? 545 : 465;
    const auto cheer = [&] {
      s.frame = 2 * i + t % 2;
      s.effect = 1;
      s.effectX = x + 65 - 5 * draws_.GameRandom(2);
      s.effectY = 245 + 45 * i + 5 * draws_.GameRandom(2);
    };
    if (opening_.Opening) {
      s.frame = 2 * i + (t / 2) % 2;
    } else if (FinishCount >= 0) {
      if (Result == 0) {
        cheer();
      } else {
        s.frame = 2 * i;
        s.effect = 0;
        s.effectX = x + 50;
        s.effectY = 260 + 45 * i;
      }
    } else if (ownHit) {
      cheer();
    } else {
      s.frame = 2 * i + draws_.GameRandom(2);
    }
  }
}

// The first ten fields follow the slot order of Stats, so renumbering a slot changes the written
// result. The scores come player first for either side.
std::string TargetKick::TargetKickResultDigits(int side) const {
  const auto& s = Stats[static_cast<std::size_t>(side)];
  // A negative score is written as 0 so that every field keeps 8 digits.
  return DigitsFields(
      {s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9], Scores[0], Scores[1], 0, 0, 0});
}

// A game without a decision has Result -1 and is passed on as not won.
int TargetKick::ResultCode() const {
  return GameResultCode(GameModeBits(hub_), Result == 0, static_cast<int>(GameKind::TargetKick));
}

}  // namespace pm::games
