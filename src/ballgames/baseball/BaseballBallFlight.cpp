// The ball's own step: it flies, slows, bounces off the fence, is called
// foul over the lines, changes its drawn size with its height and follows
// the glove of the fielder who holds it.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "ballgames/baseball/BaseballField.h"
#include "ballgames/baseball/BaseballGame.h"

namespace pm::baseball {

namespace {

int HomeRunSize(int speed, int point) {
  const int shift = (point >= 2 && point <= 4) ? 1 : 0;
  int s = speed + shift;
  if (s < 15) return 4;
  if (s == 15) return 0;
  if (s == 16) return 1;
  if (s <= 19) return 2;
  return 3;
}

int FlySize(int kind, int speed) {
  if (kind <= 1) {
    if (speed < 7) return 0;
    if (speed <= 8) return 1;
    if (speed <= 10) return 2;
    return 3;
  }
  if (kind > 8) {
    if (speed < 12) return 0;
    if (speed <= 13) return 1;
    if (speed <= 15) return 2;
    return 3;
  }
  if (speed < 12) return 0;
  if (speed == 12) return 1;
  if (speed <= 14) return 2;
  return 3;
}
}  // namespace

FenceBounce BounceOffFence(int kind, double heading, int speed) {
  double bounced = -(kPi - heading);
  if (heading <= 2 * kPi / 5)
    bounced -= kPi / 10;
  else if (heading >= 3 * kPi / 5)
    bounced += kPi / 10;
  int loss = 1;
  if (kind == 14 || kind == 18) loss = 2;
  if (kind == 15) loss = 3;
  if (kind == 17) loss = 0;
  return {bounced, std::max(0, speed - loss)};
}

int BaseballBallSize(int kind, int holder, int speed, int homeRunPoint, bool walkPitch) {
  if (walkPitch) return speed >= 22 ? 0 : (speed >= 19 ? 1 : 2);
  if (kind == bkHomeRun && holder == kBallFly) return HomeRunSize(speed, homeRunPoint);
  if (holder == kBallLineDrive) {
    if (speed > 18) return 3;
    if (speed >= 17) return 2;
    if (speed == 16 || speed == 13) return 1;
    if (speed == 15) return 0;
    if (speed == 14) return 4;
    return 0;
  }
  if (holder == kBallFly) return FlySize(kind, speed);
  return 0;
}

void BaseballGame::StepBall() {
  if (ball.holder >= 0) {
    FollowHolder();
    return;
  }
  const bool batted = swingStep >= 6;
  // A home run at its point stays there.
  if (ball.kind == bkHomeRun && batted && foul == 0 && ball.reached) {
    ball.speed = 1;
    return;
  }
  if (!ball.reached) AimAtTarget(batted);
  const FieldRegions& regions = BaseballFieldRegions();
  BounceBallOffFence(batted, regions);
  CheerOverLines(batted, regions);
  MoveBall(batted);
  SlowBall(batted);
  const bool walkPitch = walk && ball.holder == kBallThrown;
  if (!batted && !walkPitch) return;
  SizeBallAndFollowItsHeight(walkPitch);
}

// A held ball follows its holder.
void BaseballGame::FollowHolder() {
  BaseballActor& h = actors[ball.holder];
  if (h.action == acCatching && swingStep >= 6) {
    h.action = acMoveToPos;
    h.standing = false;
    return;
  }
  bool over = endGameCountdown != -1;
  if ((!h.standing || over) && !holdBallAway) {
    ball.position = HeldBallPoint(ball.holder);
    if (over && (h.sprite & 1)) ball.position.y -= 15;
  }
}

// Aiming and reaching the target; a home run not caught at the fence starts
// the runners round the bases, or ends the game with the walk-off celebration.
void BaseballGame::AimAtTarget(bool batted) {
  const bool homeRunNotCaught =
      ball.kind == bkHomeRun && batted && !(fenceCatcher >= 0 && fenceCatchSucceeds);
  if (ball.receiver != kPitcher && !errorPending) ball.heading = Bearing(ball.position, ball.target);
  PixelRect reach{ball.target.x - 20, ball.target.y - 10, ball.target.x + 20, ball.target.y + 20};
  if (reach.Contains(ball.position)) {
    ball.reached = true;
    if (homeRunNotCaught) {
      Cheer();
      if (foul == 1 || foul == 2) {
        if (endPlayCountdown == -1) endPlayCountdown = 0;
        endProcessed = true;
      } else {
        homeRunUnderWay = true;
        // The ball went over the fielder at the fence: the runners who
        // waited for the catch go round now.
        for (int s = 0; s < 2; ++s) {
          if (tagUpState[s] == 0) continue;
          int spots = basesToAdvance;
          if (s == 1 && spots >= 3 && !bases[0]) --spots;
          if (s == 0 && spots >= 3) spots -= (!bases[0] ? 1 : 0) + (!bases[1] ? 1 : 0);
          SendRunner(s == 0 ? kRunnerThird : kRunnerSecond, spots, false);
          tagUpState[s] = 0;
        }
        BaseballActor& c = actors[kCatcher];
        if (c.action != acNone) {
          c.action = acNone;
          c.standing = true;
        }
        if (InNinthOrLater() && batting == 1 && runs[0] < runs[1] + RunnersOnBase() + 1 && GameRunning())
          StartWalkOffCelebration();
      }
    }
  }
}

// The fielders stop and the runners still waiting come out to celebrate.
void BaseballGame::StartWalkOffCelebration() {
  baseBits |= 0xF0;
  celebration = true;
  for (int f = 0; f <= kRightFielder; ++f) {
    if (f == kCatcher) continue;
    actors[f].action = acNone;
    actors[f].standing = true;
    actors[f].speed = 0;
    actors[f].done = true;
  }
  int k = RunnersOnBase();
  for (int r = kRunnerFirst; r <= kRunnerThird; ++r) {
    BaseballActor& m = actors[r];
    if (m.basesToGo != kNotOnField) continue;
    m.sprite = ((waitingPairs[r - kRunnerFirst] % TeamFrameCount(batting)) & ~1) + G(2);
    m.position = Add(places[plCatcher], -150, 0);
    m.action = acMoveToPos;
    m.onDuty = false;
    m.place = std::min(plCelebration + k, plCelebration + 2);
    m.target = places[m.place];
    m.basesToGo = 1;
    m.standing = false;
    ++k;
  }
  BringOutWaitingPlayers();
}

// A batted ball bounces off the fence once.
void BaseballGame::BounceBallOffFence(bool batted, const FieldRegions& regions) {
  if (batted && BallInPlay() && !ball.overTheFence && ball.kind <= 19 && tagUpState[0] == 0 &&
      regions.fenceBand.Contains(ball.position)) {
    FenceBounce bounce = BounceOffFence(ball.kind, ball.heading, ball.speed);
    ball.heading = bounce.heading;
    ball.speed = bounce.speed;
    ball.holder = kBallGround;
    ball.reached = true;
    ball.overTheFence = true;
  }
}

// Cheers when the ball crosses a base line or the outfield line, and the foul
// calls that end the play there.
void BaseballGame::CheerOverLines(bool batted, const FieldRegions& regions) {
  if (batted && cheerAllowed && (verdict == bvSafe || verdict == bvFoul) && BallInPlay()) {
    bool cheered = false;
    if (ball.holder == kBallGround && regions.OnBaseLine(ball.position)) {
      cheered = true;
      if ((foul == 3 || foul == 4) && endPlayCountdown == -1) {
        endPlayCountdown = 0;
        endProcessed = true;
      }
    } else if (regions.outfieldLineBand.Contains(ball.position)) {
      cheered = true;
      if ((foul == 5 || foul == 6) && endPlayCountdown == -1) {
        endPlayCountdown = 0;
        endProcessed = true;
      }
    }
    if (cheered) {
      Cheer();
      cheerAllowed = false;
    }
  }
}

// The ball moves by its speed (a walk pitch and some batted balls by a speed
// of their own) and stays inside its limits.
void BaseballGame::MoveBall(bool batted) {
  int step = ball.speed;
  if (walk && ball.holder == kBallThrown)
    step = 24;
  else if (batted && ball.kind == bkPitcher && BallInPlay() && !actors[ball.receiver].touched)
    step = 10;
  else if (batted && ball.kind == bkCatcher && BallInPlay())
    step = 3;
  ball.position = PointAtBearing(ball.position, step, ball.heading);
  const bool poleFoul = foul == 1 || foul == 2;
  if (!poleFoul) ball.position.x = std::clamp(ball.position.x, ball.limits.left, ball.limits.right);
  ball.position.y = std::clamp(ball.position.y, ball.limits.top, ball.limits.bottom);
}

// The ball slows down; an error is over once the ball lies still.
void BaseballGame::SlowBall(bool batted) {
  int threshold = -1;
  if (buntKind == 1)
    threshold = 6;
  else if (buntKind == 2)
    threshold = 10;
  else if (ball.kind == bkHomeRun && ball.holder == kBallFly && batted)
    threshold = 11;
  else if (BallInPlay() || (walk && ball.holder == kBallThrown))
    threshold = 8;
  if (threshold >= 0) {
    if (ball.speed > threshold)
      --ball.speed;
    else if (tickCounter % 2 == 0 && ball.speed > 0)
      --ball.speed;
  }
  if (errorPending && ball.speed == 0 && ball.holder == kBallGround && actors[ball.receiver].touched) {
    errorPending = false;
    tagUpState = {0, 0};
  }
}

// The size of the ball in flight and what its height means for the play: a
// line drive lands, a fly comes down and the runners go back.
void BaseballGame::SizeBallAndFollowItsHeight(bool walkPitch) {
  if (ball.holder == kBallLineDrive) {
    if (ball.speed == 18) {
      for (int s = 0; s < 2; ++s)
        if (tagUpState[s] == 1) {
          SendRunner(s == 0 ? kRunnerThird : kRunnerSecond, 1, false);
          tagUpState[s] = 0;
        }
    }
    if (ball.speed < 13) {
      ball.size = 0;
      ball.holder = kBallGround;
    } else {
      ball.size = BaseballBallSize(ball.kind, kBallLineDrive, ball.speed, homeRunPoint, false);
    }
  } else {
    ball.size = BaseballBallSize(ball.kind, ball.holder, ball.speed, homeRunPoint, walkPitch);
  }
  if (ball.holder == kBallFly && ball.kind <= 8) {
    const int recv = ball.receiver;
    bool down = (recv >= kLeftFielder && recv <= kRightFielder)  ? ball.speed < 17
                : (recv == kSecondBaseman || recv == kShortstop) ? ball.speed < 15
                                                                 : ball.speed <= 12;
    if (down && !flyCameDown) {
      flyCameDown = true;
      if (outs < 2) {
        for (int r = kRunnerFirst; r <= kRunnerThird; ++r) {
          BaseballActor& m = actors[r];
          if (m.action != acMoveToPos || m.basesToGo == kNotOnField) continue;
          m.place = plRunnerFirst + (r - kRunnerFirst);
          m.target = places[m.place];
          m.basesToGo = 1;
          m.standing = false;
        }
      }
      BaseballActor& batter = actors[kBatter];
      if (batter.action == acMoveToPos) {
        batter.place = plBatterWaiting;
        batter.target = places[plBatterWaiting];
        batter.basesToGo = 1;
      }
    }
    // A fly that has come to rest lies on the ground.
    if (ball.speed == 0) ball.holder = kBallGround;
  } else if (!errorPending && batterRunning && plan.first == kFirstBaseman && verdict == bvOut) {
    BaseballActor& batter = actors[kBatter];
    if (batter.action == acMoveToPos && batter.place == plRunnerFirst) {
      batter.place = plRunThrough;
      batter.target = places[plRunThrough];
      batter.basesToGo = 1;
    }
  }
  if (ball.holder == kBallFly && ball.kind > 8 && ball.kind != bkHomeRun && ball.speed == 0)
    ball.holder = kBallGround;
}

}  // namespace pm::baseball
