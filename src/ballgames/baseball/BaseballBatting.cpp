// The pitch, the swing and the batted ball: the outcome of a plate
// appearance is fixed at the moment of contact.
#include <algorithm>

#include "ballgames/baseball/BaseballGame.h"

namespace pm::baseball {

// Each call advances a.counter by one until the release: 0 to 10 hold the first pose, 11 to 13 the
// second, and 14 throws. The ball must be put in the hand on the earlier calls, because the
// release takes ball.position as the start of its heading. The release returns before the
// increment, so the counter stays at the 0 set there.
void BaseballGame::StepPitching(BaseballActor& a) {
  int c = a.counter;
  if (c <= 10) {
    a.position = a.target = places[plPitcher];
    SetPairFrame(a, 0);
    PlaceBallInHand(kPitcher);
  } else if (c <= 13) {
    a.position = a.target = Add(places[plPitcher], -3, 8);
    a.facing = 0;
    SetPairFrame(a, 1);
    PlaceBallInHand(kPitcher);
    if (c == 11) gridPhase = 1;
  } else {
    computerChoice = static_cast<std::uint8_t>(ChooseCourse(0));
    gridPhase = 2;
    a.position = a.target = Add(places[plPitcher], 6, 15);
    a.action = acNone;
    a.counter = 0;
    // Cells 3, 6 and 9 and the walk cell 0 aim 32 pixels right of the catcher's place, cells 1, 4
    // and 7 aim 22 pixels left of it, and other cells go straight at it.
    int cell = PitchingChoice();
    int shift = 0;
    if (cell == 0 || cell == 3 || cell == 6 || cell == 9)
      shift = 32;
    else if (cell == 1 || cell == 4 || cell == 7)
      shift = -22;
    ball.target = Add(places[plCatcher], shift, 0);
    ball.speed = 24;
    ball.heading = Bearing(ball.position, ball.target);
    ball.holder = kBallThrown;
    ball.reached = false;
    // Cell 0 is a walk outright; for another cell a 0 from G(mishapRate + 14) makes it one.
    // StepBatting then holds the bat still and ChooseBattedBall compares no cells.
    walk = cell == 0 || G(mishapRate + 14) == 0;
    if (!walk) actors[kCatcher].position = Add(places[plCatcher], -10, 0);
    return;
  }
  ++a.counter;
}

// Driven by swingStep, one step a call: 0 and 1 show the bat at rest, 2 waits for the pitch, 3 to
// 5 swing, 5 fixes the outcome, 6 plans the fielding and 7 sends the batter off. Step 6 must
// follow step 5, since the plan is made for a ball already launched. Step 7 returns without the
// final increment, so swingStep stays at 7, and StepBall takes 6 and above as a batted ball.
void BaseballGame::StepBatting(BaseballActor& a) {
  auto showBat = [&] { batPoint = Add(a.position, hands.bat[std::clamp(batImage, 0, 5)]); };
  if (swingStep == 0) {
    batImage = 0;
    showBat();
    swingStep = 1;
    return;
  }
  if (swingStep == 1) {
    swingStep = 2;
    return;
  }
  if (swingStep == 2) {
    // y grows down the screen, so the swing starts once the thrown ball is 40 pixels below the
    // pitcher's place. The call that sets step 3 goes on and already moves the bat.
    if (ball.holder != kBallThrown || ball.position.y < places[plPitcher].y + 40) return;
    swingStep = 3;
  }
  if (!walk) {
    // The image reaches 1, 2 and 3 at steps 3 to 5, then 4 and 5 at steps 6 and 7 for a full hit.
    // ball.kind belongs to this swing only after DecideOutcome has run in step 5, which is why the
    // limits by kind wait for step 6.
    int limit = 3;
    if (swingStep > 5) limit = ball.kind == bkStrikeout ? 4 : (ball.kind == bkBunt ? 3 : 5);
    if (batImage < limit) ++batImage;
    showBat();
  }
  if (swingStep == 5) {
    DecideOutcome();
  } else if (swingStep == 6) {
    MakeFieldingPlan();
  } else if (swingStep == 7) {
    if (ball.kind == bkStrikeout) {
      Sound("TACKLE");
      a.action = acNone;
      a.done = true;
      return;
    }
    if (ball.kind == bkWalk) {
      Sound("KICK");
      batImage = 5;
      showBat();
    } else if (ball.kind == bkBunt) {
      batImage = 1;
      showBat();
    }
    a.action = acMoveToPos;
    a.counter = 0;
    a.onDuty = true;
    a.place = plRunnerFirst;
    a.target = places[plRunnerFirst];
    a.basesToGo = static_cast<std::uint8_t>(basesToAdvance);
    a.standing = false;
    batterRunning = true;
    return;
  }
  ++swingStep;
}

// Order matters here: ChooseBattedBall sets foul and the home-run target, the dive may replace
// kind, and errorPending has to be settled before DecideVerdict, which turns an error into a safe
// call. LaunchBall needs the target, so that is worked out just before it.
void BaseballGame::DecideOutcome() {
  const bool trailing = runs[batting] < runs[fielding];
  const int b = trailing ? 10 - G(3) : 10;
  const int pitch = PitchingChoice();
  const int bat = BattingChoice();
  // Three runs behind gives n = 13, four ahead gives 6, and nine ahead would give 1 but is held at
  // 2. ChooseBattedBall and ChooseHomeRunFlight call a foul when G(n) returns 0.
  const int n = std::max(runs[fielding] - runs[batting] + 10, 2);
  gridPhase = 3;
  int kind = 0;
  int holder = kBallGround;
  bool fenceAttempt = false;
  ChooseBattedBall(pitch, bat, b, n, kind, holder, fenceAttempt);

  // A grounder past the infield draws the centre fielder in, and may become
  // a diving play of the nearest infielder.
  PixelPoint target{};
  bool diving = false;
  if (holder == kBallGround && foul == 0 && kind != bkBunt && kind != bkStrikeout && kind != bkWalk) {
    places[plCentreFielder].x -= 25;
    centreFielderMoved = true;
    // The ball keeps the outfield place as its target, read before kind is overwritten, while the
    // play passes to an infielder: 6 to third base, 7 to shortstop, 8 to first base. DecideVerdict
    // then judges the new kind, so a grounder that would have been safe becomes an out.
    if (kind >= 6 && kind <= 8 && G(4) == 0) {
      static constexpr int kDiver[3] = {bkThirdBaseman, bkShortstop, bkFirstBaseman};
      target = places[kind];
      kind = kDiver[kind - 6];
      divingFielder = kind;
      diving = true;
    }
  }

  if (kind == bkBunt)
    Sound("BANT");
  else if (kind != bkStrikeout && kind != bkWalk)
    Sound("BATTING");

  SetTagUpStates(kind, holder, fenceAttempt);

  bool infield = kind == bkPitcher || (kind >= bkFirstBaseman && kind <= bkShortstop);
  bool outfieldFly = kind >= 6 && kind <= 8 && holder == kBallFly;
  if ((infield || outfieldFly) && !diving && G(mishapRate + 12) == 0) errorPending = true;
  if (errorPending || foul != 0) hitMayCount = false;
  if (kind == bkHomeRun || errorPending) cheerAllowed = false;

  if (!diving) target = BattedBallTarget(kind, holder);
  LaunchBall(kind, holder, BattedBallSpeed(kind, holder), target);
  DecideVerdict(kind, holder, fenceAttempt);
  ChooseReceiver(kind);
}

// What the bat makes of the pitch: a walk, a bunt, a home run, a hit or a
// foul along a shared column or row, or whatever the draw gives otherwise.
void BaseballGame::ChooseBattedBall(int pitch, int bat, int b, int n, int& kind, int& holder,
                                    bool& fenceAttempt) {
  // The cases run from strongest to weakest, and each takes only what the earlier ones left. An
  // exact match that fails its G(b) test can still reach the column or row case, which calls G(b)
  // again. A shared row alone counts only from currentPower 8.
  if (pitch == 0 || walk) {
    walk = true;
    kind = bkWalk;
  } else if (bat == 0) {
    kind = bkBunt;
    // buntKind matters only with a runner on third. With two outs, or tied in the last half of a
    // late inning, it is 1 or 2; otherwise g of 0 or 1 gives 0, 2 to 4 gives 1 and the rest 2.
    // DecideVerdict calls kind 1 safe.
    if (bases[2]) {
      bool tiedLate = InNinthOrLater() && batting == 1 && runs[0] == runs[1];
      if (outs == 2 || tiedLate) {
        buntKind = G(2) + 1;
      } else {
        int g = G(10);
        buntKind = g <= 1 ? 0 : (g <= 4 ? 1 : 2);
      }
    }
  } else if (CellsMatchExactly(pitch, bat) && G(b) <= currentPower) {
    kind = bkHomeRun;
    holder = kBallFly;
    fenceAttempt = ChooseHomeRunFlight(n);
  } else if ((CellsShareColumn(pitch, bat) || (CellsShareRow(pitch, bat) && currentPower >= 8)) &&
             G(b) <= currentPower) {
    if (G(n) == 0) {
      foul = static_cast<FoulCall>(G(2) + 3);
      kind = foul == 3 ? bkLeftLineGrounder : bkRightLineGrounder;
      holder = kBallGround;
      foulPoint = kFoulPoints[foul];
    } else if ((currentPower >= 8 && CellsShareColumn(pitch, bat)) || G(4) == 0) {
      // Kinds 12 and 13 roll along the ground and the later ones fly. Only 12, 13, 14 and 16 have
      // a foul to go with them; the others stay fair even when G(3) returns 0.
      kind = 12 + G(8);
      if (G(3) == 0) {
        if (kind == 12) foul = 3;
        if (kind == 13) foul = 4;
        if (kind == 14) foul = 5;
        if (kind == 16) foul = 6;
        if (foul != 0) foulPoint = kFoulPoints[foul];
      }
      holder = (kind == 12 || kind == 13) ? kBallGround : kBallFly;
    } else {
      kind = 6 + G(3);
      holder = G(5) < 2 ? kBallLineDrive : kBallGround;
    }
  } else {
    // A bunt may come only from the batter's own choice of cell 0, so one that turns up here is
    // drawn again.
    do {
      if (CellsShareColumn(pitch, bat))
        kind = 6 + G(3);
      else if (G(10) != 0)
        kind = G(5) > 2 ? G(11) : G(6);
      else
        kind = bkStrikeout;
    } while (kind == bkBunt);
    if (kind == bkStrikeout || kind == bkWalk)
      holder = kBallGround;
    else if (kind >= 6 && kind <= 8)
      holder = kBallFly;
    else
      holder = G(5) > 3 ? kBallFly : kBallGround;
    if (kind == bkWalk) walk = true;
    if (kind == bkCatcher && holder == kBallGround && G(3) == 0) {
      foul = 7;
      foulPoint = kFenceCatchPoints[0];
    }
  }
}

// Where a home run flies: a foul round a pole, a catch tried at the fence
// (true) or one of the home-run points.
bool BaseballGame::ChooseHomeRunFlight(int n) {
  // homeRunPoint 0 and 6 go with the pole fouls 1 and 2. The subtraction moves the point up the
  // screen.
  if (G(n) == 0) {
    if (G(2) != 0) {
      foul = 2;
      homeRunPoint = 6;
    } else {
      foul = 1;
      homeRunPoint = 0;
    }
    foulPoint = kFoulPoints[foul];
    foulPoint.y -= G(30);
  } else if (G(5) < 2) {
    fencePoint = G(7);
    fenceCatchSucceeds = G(3) == 0;
    // The target is offset by hands.fenceLanding to suit the glove at the fence. homeRunPoint is
    // set to 3 or 5 so that ChooseReceiver names the same fielder as fenceCatcher.
    places[plHomeRunTarget] = Add(kFenceCatchPoints[fencePoint], hands.fenceLanding);
    if (fencePoint > 2) {
      fenceCatcher = kRightFielder;
      homeRunPoint = 5;
    } else {
      fenceCatcher = kCentreFielder;
      homeRunPoint = 3;
    }
    return true;
  } else {
    // The point is scattered around its table entry and only ever upwards: for p = 3, with 5 from
    // G(20) and 60 from G(80), {280, 90} becomes {300, 85}.
    int p = G(7);
    homeRunPoint = p;
    PixelPoint t = kHomeRunPoints[p];
    if (p == 1) {
      int dy = G(10);
      t = {t.x + G(10), t.y - dy};
    } else if (p == 3) {
      int dy = G(20);
      t = {t.x + G(80) - 40, t.y - dy};
    } else if (p == 5) {
      int dy = G(10);
      t = {t.x - G(10), t.y - dy};
    } else {
      int dy = G(20);
      t = {t.x + G(40) - 20, t.y - dy};
    }
    places[plHomeRunTarget] = t;
  }
  return false;
}

// Tag-up states of the runners on third and second.
void BaseballGame::SetTagUpStates(int kind, int holder, bool fenceAttempt) {
  tagUpState = {0, 0};
  auto homeRunRule = [&]() -> std::uint8_t { return fenceCatchSucceeds ? 2 : 1; };
  // A waiting runner is held by a state other than 0. On a line drive, state 1 lets him go when
  // the ball has slowed to 18; on a home run not caught at the fence, StepBall releases him as the
  // ball reaches its target.
  if (tagUpFlags[batting] && outs < 2 && bases[2]) {
    if (kind >= 6 && kind <= 8 && holder == kBallFly)
      tagUpState[0] = G(2) == 0 ? 3 : 2;
    else if (kind >= 6 && kind <= 8 && holder == kBallLineDrive)
      tagUpState[0] = 1;
    else if (kind == bkHomeRun && fenceAttempt)
      tagUpState[0] = homeRunRule();
  }
  // With third occupied, the runner on second copies the state of the one ahead, including 0 when
  // tagUpFlags is off. With third empty he waits only for a catch tried at the fence.
  if (outs < 2 && bases[1]) {
    if (bases[2])
      tagUpState[1] = tagUpState[0];
    else if (kind == bkHomeRun && fenceAttempt)
      tagUpState[1] = homeRunRule();
  }
}

// The tests run in order, so a ball on the ground never reaches the later ones: kind 12 on the
// ground gets 28, kind 7 on a line drive 28, kind 14 in the air 29. SizeBallAndFollowItsHeight
// reads height from the remaining speed, so a change here also shifts when a ball lands.
int BaseballGame::BattedBallSpeed(int kind, int holder) const {
  int speed = 24;
  if (holder == kBallGround) {
    speed = kind == bkBunt ? 7 : ((kind == 12 || kind == 13) ? 28 : 24);
  } else if (kind == bkHomeRun) {
    speed = 32;
  } else if (kind <= 1) {
    speed = 19;
  } else if (kind <= 5) {
    speed = 24;
  } else if (kind <= 13) {
    speed = 28;
  } else {
    speed = 29;
  }
  return speed;
}

// A foul of a kind below 12 keeps the target of its kind. Kinds 14 to 19 use six consecutive
// places from plExtraBaseTargets, and kinds without a case of their own index places directly.
PixelPoint BaseballGame::BattedBallTarget(int kind, int holder) const {
  if (foul != 0 && kind >= 12)
    return foulPoint;
  else if (kind == bkCatcher)
    return Add(places[plHomePlate], 0, -20);
  else if (kind == bkThirdBaseman)
    return holder == kBallFly ? places[plFlyToThird] : places[plThirdBaseman];
  else if (kind == bkFirstBaseman)
    return holder == kBallFly ? places[plFlyToFirst] : places[plFirstBaseman];
  else if (kind == bkBunt)
    return places[plPitcher];
  else if (kind == bkStrikeout || kind == bkWalk)
    return places[plCatcher];
  else if (kind == 12)
    return places[plRunnerThird];
  else if (kind == 13)
    return places[plRunnerFirst];
  else if (kind >= 14 && kind <= 19)
    return places[plExtraBaseTargets + kind - 14];
  else if (kind == bkHomeRun)
    return places[plHomeRunTarget];
  else
    return places[kind];
}

// The ball leaves the bat; each fielder's interception point lies on its way.
void BaseballGame::LaunchBall(int kind, int holder, int speed, PixelPoint target) {
  ball.kind = kind;
  ball.holder = holder;
  ball.speed = speed;
  ball.target = target;
  ball.reached = false;
  ballStart = ball.position;
  ball.heading = Bearing(ball.position, target);
  for (int i = 0; i <= kRightFielder; ++i) {
    BaseballActor& a = actors[i];
    // The point lies on the ball's line, 20 pixels farther from the bat than the fielder stands:
    // one 100 pixels away gets the point 120 pixels along the heading.
    a.interceptionPoint = PointAtBearing(ballStart, Distance(a.position, ballStart) + 20, ball.heading);
  }
}

// A foul overrides everything else. A home run is an out only if the catch at the fence was tried
// and succeeds, and errorPending makes an otherwise certain out safe.
void BaseballGame::DecideVerdict(int kind, int holder, bool fenceAttempt) {
  if (foul != 0)
    verdict = bvFoul;
  else if (kind == bkStrikeout)
    verdict = bvStrikeout;
  else if (kind == bkWalk)
    verdict = bvWalk;
  else if ((kind >= 6 && kind <= 8 && holder != kBallFly) || IsExtraBaseKind(kind) ||
           (kind == bkHomeRun && !(fenceAttempt && fenceCatchSucceeds)) || errorPending ||
           (kind == bkBunt && buntKind == 1))
    verdict = bvSafe;
  else
    verdict = bvOut;
}

// The fielder the ball goes to.
void BaseballGame::ChooseReceiver(int kind) {
  // Fouls are tested before kinds, since a foul can carry a kind that would name another fielder.
  // A home run to a point other than 1, 3 or 5 leaves ball.receiver as it was.
  if (foul == 3 || foul == 5)
    ball.receiver = kLeftFielder;
  else if (foul == 4 || foul == 6)
    ball.receiver = kRightFielder;
  else if (kind == bkBunt)
    ball.receiver = kPitcher;
  else if (kind == bkStrikeout || kind == bkWalk)
    ball.receiver = kCatcher;
  else if (kind == 12 || kind == 14 || kind == 15)
    ball.receiver = kLeftFielder;
  else if (kind == 13 || kind == 16 || kind == 17)
    ball.receiver = kRightFielder;
  else if (kind == 18 || kind == 19)
    ball.receiver = kCentreFielder;
  else if (kind == bkHomeRun) {
    if (homeRunPoint == 1) ball.receiver = kLeftFielder;
    if (homeRunPoint == 3) ball.receiver = kCentreFielder;
    if (homeRunPoint == 5) ball.receiver = kRightFielder;
  } else if (kind <= 8)
    ball.receiver = static_cast<std::uint8_t>(kind);
}

}  // namespace pm::baseball
