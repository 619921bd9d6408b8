// The actor machine: fielders chase, catch, misplay and throw the ball;
// the batter and the runners advance, tag up and score.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "ballgames/baseball/BaseballField.h"
#include "ballgames/baseball/BaseballGame.h"

namespace pm::baseball {

namespace {
double Degrees(double d) { return d * kPi / 180.0; }
bool IsInfielder(int f) { return f >= kPitcher && f <= kShortstop; }
bool IsOutfielder(int f) { return f >= kLeftFielder && f <= kRightFielder; }
}  // namespace

// --- Frames and facing ---

void BaseballGame::SetPairFrame(BaseballActor& a, int second) {
  // A sprite number is a plain frame, plus the team's frame count when mirrored, and frames come
  // in pairs that start at an even number. With 8 frames, sprite 13 is plain frame 5 mirrored; its
  // pair starts at 4, so second = 0 gives 4 + 8 = 12. A negative sprite marks an actor who is not
  // drawn, and it must stay negative.
  if (a.sprite < 0) return;
  int frames = TeamFrameCount(a.team);
  int base = (a.sprite % frames) & ~1;
  a.sprite = base + (second ? 1 : 0) + (a.sprite >= frames ? frames : 0);
}

// Flipping the lowest bit swaps the two frames of a pair, 12 with 13 and back. This also works for
// mirrored sprites as long as the team's frame count is even; an odd count would put the mirrored
// pairs across the bit.
void BaseballGame::AlternateFrame(BaseballActor& a) {
  if (a.sprite < 0) return;
  a.sprite ^= 1;
}

// An actor who stands exactly on the point keeps his old facing, since no direction leads from a
// point to itself.
void BaseballGame::FaceTowards(BaseballActor& a, PixelPoint p) {
  if (p.x != a.position.x || p.y != a.position.y) a.facing = Bearing(a.position, p);
}

// Derives the mirrored half of the sprite and the hand frame 0 .. 3 from the facing. HeldBallPoint
// reads that frame, so this has to run after a change of facing or pair frame and before the ball
// is put into the hand.
void BaseballGame::UpdateActorFacing(int index) {
  BaseballActor& a = actors[index];
  if (a.sprite < 0) return;
  int frames = TeamFrameCount(a.team);
  int plain = a.sprite % frames;
  // Facing the left half of the picture means mirrored. Exactly kPi / 2 counts as left, exactly
  // -kPi / 2 as right.
  bool mirrored = a.facing >= kPi / 2 || a.facing < -kPi / 2;
  if (index <= kRightFielder && BallInPlay()) {
    int kind = ball.kind;
    int recv = ball.receiver;
    // In these cases the side on which the ball passes decides, not the facing. Angles grow
    // anticlockwise, so for a ball going up the picture a heading at least as large as the
    // fielder's own bearing from ballStart passes to his left: bearing 0.8 against heading 1.0
    // mirrors him.
    bool special =
        (index == kFirstBaseman && kind == bkRightLineFly) ||
        (index == kSecondBaseman && kind <= 8 && (recv == kFirstBaseman || recv == kRightFielder)) ||
        (index == kShortstop && kind <= 8 && (recv == kThirdBaseman || recv == kLeftFielder)) ||
        (index == kThirdBaseman && kind == bkLeftLineFly);
    if (special) mirrored = Bearing(ballStart, a.position) <= ball.heading;
  }
  a.sprite = plain + (mirrored ? frames : 0);
  a.frame = static_cast<std::uint8_t>((plain % 2) + (mirrored ? 2 : 0));
}

// --- Movement and boxes ---

void BaseballGame::UpdateBoxes(int index, BaseballActor& a) {
  // The body box is what the catch test in StepCatching uses, so its shape follows the state of
  // the ball. For a home run it shrinks to a single point, because such a ball is taken by the
  // jump at the fence and not by this box.
  PixelPoint p = a.position;
  a.bodyBox = {p.x - 10, p.y - 28, p.x + 22, p.y};
  if (ball.holder == kBallFly) {
    if (ball.kind == bkHomeRun)
      a.bodyBox = {p.x, p.y, p.x, p.y};
    else
      a.bodyBox = {p.x - 16, p.y + hands.flyBoxTop, p.x + 16, p.y + hands.flyBoxBottom};
  } else if (ball.holder == kBallThrown) {
    // Only a thrown ball gets the extra reach. A planned receiver with a reach of 12 has his right
    // edge at 22 + 12 = 34 pixels from the foot point.
    a.bodyBox.right += a.catchReach.x;
    a.bodyBox.bottom += a.catchReach.y;
  } else if (ball.holder == kBallGround) {
    // A dive or the moved centre fielder widens the box for a ground ball on one side only: from
    // 10 to 25 pixels on the left here, from 22 to 42 on the right for the third baseman and the
    // shortstop.
    if ((index == kCentreFielder && centreFielderMoved) ||
        (index == kFirstBaseman && divingFielder == kFirstBaseman))
      a.bodyBox = {p.x - 25, p.y - 28, p.x + 22, p.y};
    else if ((index == kThirdBaseman || index == kShortstop) && divingFielder == index)
      a.bodyBox = {p.x - 10, p.y - 28, p.x + 42, p.y};
  }
  // The foot box reaches 5 pixels to each side; the walking actions take a target inside it as
  // reached.
  a.spriteBox = {p.x - 30, p.y - 70, p.x + 30, p.y};
  a.footBox = {p.x - 5, p.y - 5, p.x + 5, p.y + 5};
  // These distances feed SortChasers. The receiver counts as being at the ball, and the batting
  // side gets kFarAway so that it sorts behind the fielders.
  if (index == ball.receiver && index <= kRightFielder)
    a.ballDistance = 0;
  else if (index >= kBatter)
    a.ballDistance = kFarAway;
  else
    a.ballDistance = Distance(a.position, ball.position);
}

// Moves one tick in a straight line, after the action has set target, speed and standing. The
// boxes are renewed for standing actors too, because they also depend on the state of the ball.
void BaseballGame::MoveActor(int index, BaseballActor& a) {
  if (!a.standing && a.speed > 0) {
    a.heading = Bearing(a.position, a.target);
    // The last step lands on the target instead of passing it: 5 pixels away at speed 8 ends
    // exactly there.
    if (Distance(a.position, a.target) <= a.speed)
      a.position = a.target;
    else
      a.position = PointAtBearing(a.position, a.speed, a.heading);
  }
  UpdateBoxes(index, a);
}

// The hand point depends on the actor's current frame, so UpdateActorFacing must have run for him
// first. Holder and receiver are left as they are.
void BaseballGame::PlaceBallInHand(int actor) {
  ball.position = HeldBallPoint(actor);
  ball.size = 0;
  ball.speed = 0;
}

// Runs the actor's action first and the movement after it, so a target or speed chosen this tick
// already takes effect in this tick. The action itself still sees the boxes from the actor's
// previous movement.
void BaseballGame::StepActor(int index) {
  BaseballActor& a = actors[index];
  switch (a.action) {
    case acNone:
      StepNone(index, a);
      break;
    case acPitching:
      StepPitching(a);
      break;
    case acBatting:
      StepBatting(a);
      break;
    case acMoveToPos:
      StepMoveToPos(index, a);
      break;
    case acThrowing:
      StepThrowing(index, a);
      break;
    case acCatching:
      StepCatching(index, a);
      break;
    case acDummyMove:
      StepDummyMove(index, a);
      break;
    default:
      break;
  }
  MoveActor(index, a);
}

// --- acNone ---

void BaseballGame::StepNone(int index, BaseballActor& a) {
  // Once the end-of-game countdown has begun, speeds are no longer cleared here. The walk to the
  // plate that RunFlow gives the catcher of a winning fielding side depends on that.
  const bool running = endGameCountdown == -1;
  if (running) a.speed = 0;
  ++a.counter;
  if (index >= kFirstWaiting) {
    if (a.sprite >= 0) AlternateFrame(a);
    if (homeRunUnderWay)
      FaceTowards(a, actors[kBatter].position);
    else if (running)
      FaceTowards(a, ball.position);
    else
      FaceTowards(a, places[plRunnerHome]);
  } else if (index >= kBatter) {
    // A runner slot without a runner stays invisible, except in a celebration.
    if (a.basesToGo == kNotOnField && !celebration) {
      a.sprite = -1;
    } else if ((a.baseReached == 4 && runScored) || homeRunUnderWay || winner == a.team || celebration) {
      AlternateFrame(a);
    } else {
      SetPairFrame(a, 0);
    }
    if (a.baseReached < 4 && running)
      FaceTowards(a, ball.position);
    else
      FaceTowards(a, places[plHomePlate]);
  } else {
    const bool homeRunShow = homeRunUnderWay || celebration;
    if (homeRunShow && index == kCatcher && a.place == plHomePlate) {
      a.place = plCatcher;
      // The shared place itself is moved, and SetUpAtBat puts the default back. Changing his place
      // to plCatcher above makes this block run once only.
      places[plCatcher] = Add(places[plPitcher], celebration ? PixelPoint{95, 25} : PixelPoint{35, 90});
      a.target = places[plCatcher];
      a.speed = 3;
      a.standing = false;
      a.onDuty = true;
    }
    if (index == kCatcher && !a.standing && a.speed == 3) AlternateFrame(a);
    // 255 stands for no winner yet and must not be compared with a team number.
    if (winner != 255 && winner == a.team) {
      AlternateFrame(a);
    } else if (!homeRunShow && running && index != kCatcher && a.counter <= 10 &&
               (chasers[0] == index || chasers[1] == index || chasers[2] == index) &&
               !(chaseMask & (1u << index)) && plan.cover != index &&
               (ball.holder == kBallGround || ball.holder == kBallFly || ball.holder == kBallLineDrive) &&
               !(ball.kind >= 10 && ball.kind <= 13) && swingStep >= 6) {
      // One of the three nearest fielders who has no part in the chase or the cover drifts towards
      // his interception point. The speed was cleared above and is granted anew each tick while
      // his counter is at most 10, so counting from zero he covers no more than 10 * 2 = 20
      // pixels.
      a.target = a.interceptionPoint;
      a.speed = 2;
      a.standing = false;
    } else if (running && !(index == kCatcher && a.speed == 3)) {
      a.standing = true;
    }
    if (running) {
      const bool homeRunInPlay = homeRunUnderWay && foul == 0;
      const BaseballActor& batter = actors[kBatter];
      // During a home run everyone first follows the ball and then turns to the batter: infielders
      // once he has three bases left, outfielders once he has two.
      if (homeRunInPlay) {
        int limit = IsInfielder(index) ? 3 : 2;
        if (batter.basesToGo <= limit)
          FaceTowards(a, batter.position);
        else
          FaceTowards(a, ball.position);
      } else if (BallInPlay() && ((index == kSecondBaseman && (ball.kind == 17 || ball.kind == 19)) ||
                                  (index == kShortstop && (ball.kind == 15 || ball.kind == 18)))) {
        // A glance at the batter lasts a single tick, because the next counter value is not a
        // multiple of 5 and turns him back to the ball.
        if (a.counter % 5 == 0 && G(5) == 0)
          FaceTowards(a, batter.position);
        else
          FaceTowards(a, ball.position);
      } else if (index == ball.receiver) {
        FaceTowards(a, ball.target);
      } else {
        FaceTowards(a, ball.position);
      }
    } else if (index >= kFirstBaseman) {
      FaceTowards(a, actors[kCatcher].position);
    } else {
      FaceTowards(a, places[plHomePlate]);
    }
  }
  UpdateActorFacing(index);
  // A standing holder gets the ball moved into his hand every tick, after the facing is settled.
  // holdBallAway suspends this, and a cheer postponed by CatchBall is released here, once the ball
  // is in the hand.
  if (ball.holder == index && a.standing && !holdBallAway) {
    PlaceBallInHand(index);
    if (pendingCheer) {
      pendingCheer = false;
      Cheer();
    }
  }
}

// --- acMoveToPos ---

void BaseballGame::StepMoveToPos(int index, BaseballActor& a) {
  // Reaching the foot box is enough, so an actor may stop up to 5 pixels short of the exact
  // target.
  const bool arrived = a.footBox.Contains(a.target) || a.position == a.target;
  if (index >= kBatter) {
    if (!arrived) {
      const int kind = ball.kind;
      // The first matching case wins, so the order matters. The speeds act out results that are
      // already settled: CatchBall turns tagUpState 2 into safe and 3 into out, and the runner
      // from third accordingly runs at 11 or only at 9.
      int speed = 9;
      if (index == kBatter && kind == 19 && a.place == plRunnerFirst)
        speed = 11;
      else if (index == kRunnerThird && tagUpState[0] == 3)
        speed = 9;
      else if (index == kRunnerThird && tagUpState[0] == 2)
        speed = 11;
      else if ((index == kRunnerSecond && tagUpState[1] == 2) || (index == kBatter && !goodThrow && sprint))
        speed = 10;
      else if (kind == 8)
        speed = 11;
      else if (index == kRunnerThird && divingFielder >= 0)
        speed = 7;
      else if (kind <= 5 || kind == bkBunt)
        speed = 8;
      else if (a.place >= plCelebration && a.place <= plCelebration + 2)
        speed = 7;
      else if (index == kRunnerFirst && a.place == plRunnerSecond && kind == bkHomeRun && fenceCatcher >= 0)
        speed = 8;
      a.speed = speed;
      a.standing = false;
      AlternateFrame(a);
      FaceTowards(a, a.target);
      UpdateActorFacing(index);
      return;
    }
    a.standing = true;
    a.speed = 0;
    // kNotOnField is a marker and not a count, so it must not be counted down.
    if (a.basesToGo > 0 && a.basesToGo != kNotOnField) --a.basesToGo;
    if (a.onDuty) {
      // Turns a place into a base number: plRunnerFirst 14 gives 1 and plRunnerHome 17 gives 4.
      // Places above 20 are not bases and give 0, as does an arrival after the third out with an
      // out, strikeout or foul verdict.
      int reached = a.place - 13;
      if (a.place > 20) reached = 0;
      if ((verdict == bvOut || verdict == bvStrikeout || verdict == bvFoul) && outs >= 3) reached = 0;
      a.baseReached = static_cast<std::uint8_t>(reached < 0 ? 0 : reached);
      if (a.baseReached == 4) ReachHome(index, a);
      if (a.action != acMoveToPos) return;  // the walk-off sent him elsewhere
      // Sends him on along the consecutive runner places. A batter with two bases to go has one
      // left at first, so his place goes from 14 to 15, second base. The upper bound keeps the
      // place from passing the third celebration spot.
      if (a.basesToGo > 0 && a.basesToGo != kNotOnField && a.place < plCelebration + 2) {
        ++a.place;
        a.target = places[a.place];
        a.standing = false;
        AlternateFrame(a);
        FaceTowards(a, a.target);
        UpdateActorFacing(index);
        return;
      }
    }
    // Reached only when no base is left to run. NextPlateAppearance looks for runners in acNone
    // when it fills the bases, and BatterHasFinished waits for done.
    a.action = acNone;
    a.done = true;
    a.counter = 0;
    if (index == kBatter) {
      batterRunning = false;
      // The hit is booked at the batter's last stop, and clearing hitMayCount keeps it from being
      // booked twice. ForceOut clears the flag earlier when he reaches base on a bad throw.
      if (a.onDuty && verdict == bvSafe && hitMayCount && a.baseReached >= 1) {
        ++hits[batting];
        ++hitsThisHalf;
        if (currentPower >= 8) ++records[batting].strongHits;
        hitMayCount = false;
      }
    }
    return;
  }

  // Fielders walking to a base or a place.
  if (!arrived) {
    // The catcher covers ground fastest at 8, the other infielders walk at 6, the pitcher and the
    // outfielders at 4.
    a.speed = index == kCatcher ? 8 : (IsInfielder(index) && index != kPitcher ? 6 : 4);
    a.standing = false;
    if (index == kCatcher)
      FaceTowards(a, ball.position);
    else
      FaceTowards(a, a.target);
    if (!homeRunUnderWay) AlternateFrame(a);
    UpdateActorFacing(index);
    // A throw that reaches him on the way is taken all the same.
    if (ball.holder == kBallThrown && ball.receiver == index && a.bodyBox.Contains(ball.position))
      CatchBall(index, a);
    return;
  }
  a.standing = true;
  a.speed = 0;
  FaceTowards(a, ball.position);
  SetPairFrame(a, 0);
  UpdateActorFacing(index);
  // The first receiver of the plan gets the longer reach to his right, which UpdateBoxes applies
  // to throws only.
  if (index == plan.first) a.catchReach = {12, 0};
  // A fielder who merely covers a base and expects no ball is finished on arrival.
  if (a.onDuty && index == plan.cover && index != plan.first && index != ball.receiver) {
    a.action = acNone;
    a.done = true;
    return;
  }
  // He carried the ball to the base himself, so the out is made without a throw.
  if (a.onDuty && ball.holder == index) {
    ForceOut(a);
    return;
  }
  if (a.onDuty && (index == plan.first || index == plan.second || index == plan.third)) {
    // Waits at the base for the throw.
    a.action = acCatching;
    a.counter = 0;
    return;
  }
  // Without a duty at a base he goes straight on to chasing the ball in StepCatching.
  if (!a.onDuty) {
    a.action = acCatching;
    a.counter = 0;
    a.standing = false;
    return;
  }
  a.action = acNone;
  a.done = true;
}

// The plan is a queue of up to three fielders who get the ball in turn, with 0 for an empty place.
// With the shortstop first and the first baseman second, the first baseman moves to the front and
// the second entry becomes 0.
void BaseballGame::PlanMovesUp() {
  plan.first = plan.second;
  plan.second = plan.third;
  plan.third = 0;
  if (plan.first != 0) {
    BaseballActor& n = actors[plan.first];
    n.onDuty = true;
    n.done = false;
    n.catchReach = {12, 0};
    PixelPoint base = BasePlaceOfFielder(plan.first);
    // The comparison is exact, so a fielder who stopped a few pixels short walks again and is
    // accepted by his foot box on the next step. One who is on the point starts waiting at once.
    if (n.position != base) {
      n.action = acMoveToPos;
      n.place = plan.first == kCatcher ? plHomePlate
                                       : (plan.first == kFirstBaseman
                                              ? plFirstBase
                                              : (plan.first == kThirdBaseman ? plThirdBase : plSecondBase));
      n.target = base;
      n.standing = false;
    } else {
      n.action = acCatching;
    }
  }
}

// Called when the ball is at a planned base. If another stop follows, it books this out and turns
// the fielder into the thrower; otherwise it returns false and his part ends. In a double play the
// first out is added here and the second by FinishPlay from the verdict.
bool BaseballGame::ForceOut(BaseballActor& a) {
  if (plan.second != 0) {
    PlanMovesUp();
    VerdictPlate& plate = plates[1].Used() ? plates[2] : plates[1];
    plate.image = bvOut;
    plate.point = Add(a.position, 0, -120);
    a.action = acThrowing;
    a.counter = 0;
    if (foul == 0) AddOut();
    // When the following throw is bad, the batter is safe at first but earns no hit. The verdict
    // must change here, or FinishPlay would count a second out.
    if (!goodThrow) {
      verdict = bvSafe;
      baseFlags[0] = true;
      hitMayCount = false;
    }
    return true;
  }
  a.action = acNone;
  a.done = true;
  return false;
}

// The pictures were picked by SetUpAtBat so that they differ from the players on the field where
// possible. Step moves actors from index 13 on only in a celebration, so celebration has to be set
// for them to walk.
void BaseballGame::BringOutWaitingPlayers() {
  for (int w = 0; w < 5; ++w) {
    BaseballActor& m = actors[kFirstWaiting + w];
    m.sprite = waitingPairs[w];
    m.action = acMoveToPos;
    m.onDuty = false;
    m.target = kWaitingSpots[w];
    m.basesToGo = 1;
    m.standing = false;
  }
}

// A negative cell is a marker, -2 for a half not begun and -1 for one under way, so the first run
// replaces it with 1 instead of adding to it.
void BaseballGame::CreditRun() {
  ++runs[batting];
  int& cell = cells[CurrentCellColumn()][batting];
  cell = cell < 0 ? 1 : cell + 1;
}

// Decides whether an arrival at home is a run, books it, and ends the game when the home side goes
// ahead in the ninth or later. It relies on basesToGo already being counted down by StepMoveToPos.
void BaseballGame::ReachHome(int index, BaseballActor& a) {
  if (outs >= 3 || foul != 0) return;
  // On an out the run still counts unless the plan throws to the catcher first. A runner from
  // third who tags up in state 2 counts whatever the verdict says.
  const bool counts = verdict == bvSafe || verdict == bvWalk || (ball.kind == bkBunt && buntKind <= 1) ||
                      (index == kRunnerThird && tagUpState[0] == 2) ||
                      (verdict == bvOut && plan.first != kCatcher && ball.kind != bkCatcher);
  if (!counts || !runsMayCount) return;
  if ((runCredited && a.basesToGo == 0) || ball.kind == bkBunt ||
      (index == kRunnerThird && tagUpState[0] != 0))
    Cheer();
  // After the winning run, further runners add nothing, except on a home run, where each one
  // brings his run in.
  bool alreadyCelebrated = celebration && runScored && !homeRunUnderWay;
  if (runCredited && !alreadyCelebrated) CreditRun();
  runScored = true;
  // With the upper four bits all set, the game is not ended by the runners ahead of the batter but
  // only when he himself gets home, so that their runs and his are all booked first.
  const bool gameEndingHomeRun = (baseBits & 0xF0) == 0xF0;
  if (InNinthOrLater() && batting == 1 && runs[1] > runs[0] && GameRunning() &&
      (!gameEndingHomeRun || index == kBatter)) {
    Cheer();
    EndGameNow(1);
    celebration = true;
    int k = 0;
    for (int r = kBatter; r <= kRunnerThird; ++r) {
      BaseballActor& m = actors[r];
      if (m.basesToGo == kNotOnField) continue;
      // A runner who still has bases to go keeps his own route but takes up a number, so the
      // others are not sent to his spot.
      if (r == index && a.basesToGo > 0) {
        ++k;
        continue;
      }
      m.action = acMoveToPos;
      m.onDuty = false;
      // The spots follow home plate: k = 0 gives 17, k = 1 gives 18, and from k = 3 on it stays at
      // 20, the last celebration spot.
      m.place = std::min(plRunnerHome + k, plCelebration + 2);
      m.target = places[m.place];
      m.basesToGo = 1;
      m.standing = false;
      m.done = false;
      ++k;
    }
    BringOutWaitingPlayers();
  }
}

// --- acCatching ---

void BaseballGame::StepCatching(int index, BaseballActor& a) {
  ++a.counter;
  if (celebration && index != ball.receiver) {
    a.standing = true;
    a.speed = 0;
    return;
  }
  const PixelPoint bp = ball.position;
  // Half way between the top and bottom of the fly box, measured from the foot point. With -60 and
  // -20 it is -40, so subtracting it from the aim below puts the feet 40 pixels under the ball and
  // the middle of the box on it.
  const int flyMiddle = (hands.flyBoxTop + hands.flyBoxBottom) / 2;

  // Fence catch: run to the fence point, wait, jump, land.
  if (index == fenceCatcher && ball.kind == bkHomeRun && a.jumpPhase < 3) {
    // fencePoint has to be 0 .. 6 whenever fenceCatcher is set, because it indexes the points and
    // both tables.
    PixelPoint spot = kFenceCatchPoints[fencePoint];
    static constexpr int kWait[7] = {2, 1, 0, 4, 3, 3, 2};
    static constexpr int kSpeed[7] = {3, 4, 5, 3, 2, 4, 5};
    a.target = spot;
    a.speed = kSpeed[fencePoint];
    a.standing = a.position == spot;
    FaceTowards(a, bp);
    if (a.jumpPhase == 0) {
      if (a.footBox.Contains(spot) || a.position == spot) {
        // Closes the last few pixels left by the foot box, so that the jump starts exactly at the
        // fence point.
        a.position = spot;
        a.standing = true;
        // The wait is counted only at the fence. Point 2 with wait 0 jumps on the first tick
        // there, point 3 with wait 4 on the fifth.
        if (++fenceWait > kWait[fencePoint]) {
          a.jumpPhase = 1;
          SetPairFrame(a, 1);
        }
      }
      // The ball has come down, so the attempt is settled in this same tick even if he is still
      // running or waiting.
      if (ball.reached) a.jumpPhase = 1;
    }
    if (a.jumpPhase == 1 && ball.reached) {
      SetPairFrame(a, 0);
      a.standing = true;
      // The outcome was fixed beforehand and is only carried out here. The holder is set before
      // CatchBall, which then sees neither a fly nor a throw, so the sound has to be played here.
      if (fenceCatchSucceeds) {
        a.jumpPhase = 2;
        ball.holder = index;
        ball.position = Add(a.position, hands.caughtBallAtFence);
        ball.speed = 0;
        Sound("KICK");
        CatchBall(index, a);
      } else {
        // Phase 3 closes the fence branch for him, so that a later return to acCatching chases the
        // ball in the ordinary way.
        a.jumpPhase = 3;
        a.action = acNone;
        a.done = true;
      }
    }
    UpdateActorFacing(index);
    return;
  }

  // Where to run and how fast.
  const bool waitingAtBase = a.onDuty && index != ball.receiver &&
                             (index == plan.first || index == plan.second || index == plan.third);
  // Someone waiting at a base, or on duty for a throw already in the air, must not leave his spot.
  if (waitingAtBase || (a.onDuty && index == ball.receiver && ball.holder == kBallThrown)) {
    a.standing = true;
    a.speed = 0;
  } else if (ball.holder == kBallFly) {
    int speed = index == kCatcher ? 8 : 2;
    if (fenceCatcher >= 0) {
      static constexpr int kFlySpeed[7] = {3, 4, 5, 3, 2, 4, 5};
      speed = kFlySpeed[fencePoint];
    }
    // Until the fly has come down, the fielder runs to where it will land and not to where it is;
    // the catcher follows the ball itself throughout.
    PixelPoint aim = (index == kCatcher || ball.reached) ? bp : ball.target;
    aim.y -= flyMiddle;
    if (index == kShortstop || index == kLeftFielder) aim.x -= 30;
    if (index == kCentreFielder && ball.kind <= 18) aim.x += 10;
    a.target = aim;
    a.speed = speed;
    // He stops as soon as his box covers the landing point, and runs again if the ball comes down
    // without being caught.
    a.standing = a.bodyBox.Contains(ball.target) && !ball.reached;
  } else if (ball.holder == kBallLineDrive) {
    // The ordinary body box spans x -10 .. 22 and y -28 .. 0 from the feet, so its centre is at
    // (6, -14). Aiming at the ball plus (-6, 14) brings that centre onto the ball.
    a.target = Add(bp, -6, 14);
    a.speed = 1;
    a.standing = false;
  } else {
    PixelPoint aim = Add(bp, -6, 14);
    if (ball.holder == kBallGround && index == divingFielder && !a.touched)
      aim = a.interceptionPoint;
    else if (ball.holder == kBallGround && index == kCentreFielder && centreFielderMoved)
      aim = Add(bp, -31, 14);
    else if ((ball.kind == 12 || ball.kind == 13) && !ball.overTheFence && foul == 0 && ball.speed > 0)
      // Waits in the corner for the ball down the line; one that stopped
      // short of the fence is fetched.
      aim = Add(kFoulPoints[ball.kind == 12 ? 5 : 6], 0, 15);
    else if (ball.overTheFence && ball.speed <= 10 && bp.y < a.position.y)
      aim = Add(bp, -6, -20);
    else if (ball.speed == 0)
      aim = Add(bp, -6, 6);
    a.target = aim;
    a.speed = index == kCatcher ? 12
                                : ((index == kFirstBaseman || index == kThirdBaseman ||
                                    (index == kPitcher && ball.kind == bkBunt))
                                       ? 3
                                       : 2);
    a.standing = false;
  }

  // Facing.
  if (!ball.overTheFence && (ball.kind == 12 || ball.kind == 14) && BallInPlay())
    a.facing = kPi;
  else if (!ball.overTheFence && (ball.kind == 13 || ball.kind == 16) && BallInPlay())
    a.facing = 0;
  else
    FaceTowards(a, bp);
  UpdateActorFacing(index);

  // The catch.
  if (index == ball.receiver && ball.holder < 0 && a.bodyBox.Contains(bp)) {
    // Only the receiver can take a ball that nobody holds. A pending error spoils the first
    // contact and not a throw; MisplayBall sets touched, so the second contact is a proper catch.
    if (errorPending && !a.touched && ball.holder != kBallThrown)
      MisplayBall(index, a);
    else
      CatchBall(index, a);
  }
}

// Takes the ball and decides what follows: release runners who tag up, throw on to the next stop
// of the plan, walk to a base, or end the play.
void BaseballGame::CatchBall(int index, BaseballActor& a) {
  // The state must be read before the holder is overwritten below, as sounds and cheers depend on
  // how the ball arrived.
  const bool wasThrown = ball.holder == kBallThrown;
  const bool wasFly = ball.holder == kBallFly;
  const bool fenceCatch = index == fenceCatcher && ball.kind == bkHomeRun;
  a.standing = true;
  a.speed = 0;
  if (fenceCatch || (index == divingFielder && !wasThrown)) Cheer();
  if (wasThrown || (wasFly && !fenceCatch)) {
    Sound("KICK");
    // With the second plate already shown, the cheer waits until the ball lies in the hand in
    // StepNone.
    if (plates[1].Used()) pendingCheer = true;
  }
  // Fielders in StepDummyMove stop running on this flag.
  ballDead = true;
  a.touched = true;
  errorPending = false;  // the loose ball is fielded cleanly now
  ball.holder = index;
  ball.position = fenceCatch ? Add(a.position, hands.caughtBallAtFence) : Add(a.position, hands.caughtBall);
  ball.size = 0;
  ball.speed = 0;
  ball.reached = true;
  if (foul != 0) plates[1].image = bvFoul;
  // A runner on second with nobody on third stays where he is when the ball
  // is caught at the fence; he goes on only when the catch fails.
  if (fenceCatch && tagUpState[0] == 0 && tagUpState[1] != 0) {
    tagUpState[1] = 0;
    if (plan.first == kThirdBaseman) plan = {};
  }

  if (a.onDuty) {
    // The runner from third waits for the catch before he starts. Once the catcher has the ball,
    // the tag-up is decided further down and no new throw follows.
    if ((tagUpState[0] == 2 || tagUpState[0] == 3) && index != kCatcher) {
      a.action = acThrowing;
      a.counter = 0;
      SendRunner(kRunnerThird, 1, true);
      if (tagUpState[1] == 2 || tagUpState[1] == 3) {
        SendRunner(kRunnerSecond, 1, true);
        // Cleared because he has been sent already; otherwise the catch at home would start him a
        // second time through the next case.
        tagUpState[1] = 0;
      }
      PlaceFirstPlate(a);
      return;
    }
    if ((tagUpState[1] == 2 || tagUpState[1] == 3) && index != kThirdBaseman) {
      a.action = acThrowing;
      a.counter = 0;
      SendRunner(kRunnerSecond, 1, true);
      PlaceFirstPlate(a);
      return;
    }
    if (ForceOut(a)) return;
    // PlayFinished looks at the done flag of plan.first, including actor 0 when the plan is empty.
    actors[plan.first].done = true;
    if (!plates[0].Used()) PlaceFirstPlate(a);
    bool tagUpEnd = false;
    for (int s = 0; s < 2; ++s) {
      if (tagUpState[s] == 2 || tagUpState[s] == 3) {
        verdict = tagUpState[s] == 2 ? bvSafe : bvOut;
        plates[1].point = plates[0].point;
        tagUpEnd = true;
        break;
      }
    }
    // A run that ReachHome did not book because runCredited was false is added now that the last
    // throw has ended safely, and only once per play.
    if (!tagUpEnd && !runCredited && !heldBackRunDone && outs < 3 && verdict == bvSafe) {
      heldBackRunDone = true;
      CreditRun();
    }
    if (ball.kind == bkWalk && bases[0] && bases[1]) Cheer();
    return;
  }
  if (!plates[0].Used() && plan.first == 0) PlaceFirstPlate(a);
  // He has fielded the ball and is also the first stop of the plan, so he runs to the base himself
  // instead of throwing.
  if (index == plan.first) {
    // Stands this tick; the ball step sends him to his base.
    a.action = acCatching;
    a.onDuty = true;
    a.place =
        index == kCatcher
            ? plHomePlate
            : (index == kFirstBaseman ? plFirstBase : (index == kThirdBaseman ? plThirdBase : plSecondBase));
    a.target = places[a.place];
    return;
  }
  a.action = acThrowing;
  a.counter = 0;
}

void BaseballGame::PlaceFirstPlate(BaseballActor& a) {
  VerdictPlate& plate = plates[0];
  plate.image = verdict;
  plate.point = Add(a.position, 0, -120);
  // With the bases full a walk forces in a run, so the plate appears at home.
  if (ball.kind == bkWalk && bases[0] && bases[1] && bases[2]) {
    plate.point = {places[plHomePlate].x + 15, a.position.y - 135};
  } else if (ball.kind >= 6 && ball.kind <= 8 && plan.first != 0 && !bases[0] &&
             (plan.first == kSecondBaseman || plan.first == kShortstop)) {
    plate.point = Add(actors[kBatter].position, 15, -120);
    // Keeps StepNone from drawing the ball into the hand; the next release of a throw or the next
    // plate appearance lifts it.
    holdBallAway = true;
  }
}

// Turns a catch into an error: the ball springs off as a ground ball with a new heading. The
// receiver stays the same, so the fielder then chases it himself.
void BaseballGame::MisplayBall(int index, BaseballActor& a) {
  const bool wasFly = ball.holder == kBallFly;
  if (wasFly) SetPairFrame(a, 1);
  Cheer();
  if (wasFly) {
    // On a dropped fly every runner gets one base, and a batter already running or finished is
    // sent to first again, because the out no longer happens.
    for (int r = kRunnerFirst; r <= kRunnerThird; ++r) SendRunner(r, 1, false);
    BaseballActor& batter = actors[kBatter];
    if (batter.action == acMoveToPos || batter.done) {
      batter.action = acMoveToPos;
      batter.onDuty = true;
      batter.done = false;
      batter.place = plRunnerFirst;
      batter.target = places[plRunnerFirst];
      batter.basesToGo = 1;
      batter.standing = false;
      batterRunning = true;
    }
  }
  // Reverses the flight: a heading of kPi / 2, up the picture, becomes -kPi / 2. The cases below
  // turn this by some degrees, the first baseman's to one side and the third baseman's to the
  // other.
  const double back = -(kPi - ball.heading);
  double heading;
  int speed;
  if (index == kFirstBaseman) {
    heading = back - Degrees(G(30));
    speed = 8;
  } else if (index == kThirdBaseman) {
    heading = Degrees(G(30)) + back;
    speed = 8;
  } else if (index == kSecondBaseman && wasFly) {
    heading = back - Degrees(G(20) + 10);
    speed = 7;
  } else if (index == kShortstop && wasFly) {
    heading = Degrees(G(20) + 10) + back;
    speed = 7;
  } else {
    heading = Degrees(G(30) - 15) + back;
    speed = wasFly ? 7 : 6;
  }
  ball.heading = heading;
  ball.speed = speed;
  ball.position.y += wasFly ? 8 : 2;
  ball.size = 0;
  ball.holder = kBallGround;
  ball.reached = true;
  ++errors[fielding];
  // An error lets runners stand on all bases, and dropping the later stops of the plan rules out a
  // double play.
  baseFlags = {true, true, true};
  plan.second = plan.third = 0;
  ballDead = true;
  a.touched = true;
}

// --- acThrowing ---

void BaseballGame::StepThrowing(int index, BaseballActor& a) {
  // The counter drives the throw: aim at 0, release at 2, finish from 3 on. Whoever starts
  // acThrowing therefore has to set the counter to 0.
  const bool running = endGameCountdown == -1;
  if (a.counter == 0 && running) {
    if (celebration || !GameRunning()) {
      a.action = acNone;
      a.standing = true;
      if (actors[kCatcher].action == acCatching) actors[kCatcher].action = acNone;
      return;
    }
    // With no receiver in the plan, or himself as receiver, there is nothing to throw.
    if (plan.first == 0 || plan.first == index) {
      a.action = acNone;
      a.done = true;
      return;
    }
    ball.previousReceiver = ball.receiver;
    ball.receiver = plan.first;
    // The offset (6, -14) is the centre of the receiver's ordinary body box when he stands on the
    // base.
    ball.target = Add(BasePlaceOfFielder(plan.first), 6, -14);
    a.position = Add(a.position, 3, 3);
    SetPairFrame(a, 1);
    FaceTowards(a, ball.target);
    UpdateActorFacing(index);
    if (ball.holder == index) {
      ball.position = HeldBallPoint(index);
      ball.heading = Bearing(ball.position, ball.target);
    }
    BaseballActor& r = actors[plan.first];
    // An idle receiver already at his base would not take the ball, since the catch test runs in
    // StepCatching.
    if (r.action == acNone && r.position == BasePlaceOfFielder(plan.first)) r.action = acCatching;
  } else if (a.counter == 2) {
    a.position = Add(a.position, 6, 6);
    SetPairFrame(a, 0);
    UpdateActorFacing(index);
    if (ball.holder == index && running) {
      // The first matching case wins. A throw from the fence flies slower than the usual 24, and a
      // bunt of kind 2 is thrown fastest at 34.
      int speed = 24;
      const int to = ball.receiver;
      if (index == fenceCatcher && (index == kCentreFielder || index == kRightFielder))
        speed = 18;
      else if (IsOutfielder(index) || (index == kSecondBaseman && to == kShortstop))
        speed = 19;
      else if (ball.kind == bkBunt && buntKind == 2)
        speed = 34;
      else if (index == kThirdBaseman && relay && plan.second != 0)
        speed = 28;
      else if (index == kThirdBaseman && goodThrow)
        speed = 28;
      else if (index == divingFielder && to == kCatcher)
        speed = 27;
      // The step forward and the change of frame have moved the hand, so start point and heading
      // are worked out again right before the release.
      ball.position = HeldBallPoint(index);
      ball.heading = Bearing(ball.position, ball.target);
      ball.speed = speed;
      ball.holder = kBallThrown;
      ball.reached = false;
      holdBallAway = false;
    }
  } else if (a.counter >= 3) {
    if (a.onDuty || !running) {
      a.action = acNone;
      a.done = true;
    }
  }
  ++a.counter;
  a.standing = true;
}

// --- acDummyMove ---

void BaseballGame::StepDummyMove(int index, BaseballActor& a) {
  // Runs after the ball for show and cannot catch it. It ends once the ball is dead, the target is
  // reached, a celebration begins or the time is up; an infielder at speed 2 covers at most 10 * 2
  // = 20 pixels.
  ++a.counter;
  int speed = 2;
  if (index == kCatcher)
    speed = 8;
  else if (ball.holder == kBallFly)
    speed = ((index == kShortstop && ball.kind == 17) || (index == kThirdBaseman && ball.kind == 19)) ? 6 : 2;
  else if (ball.holder == kBallLineDrive)
    speed = 1;
  a.speed = speed;
  a.standing = false;
  AlternateFrame(a);
  if (!ball.overTheFence && ball.kind == 12)
    a.facing = kPi;
  else if (!ball.overTheFence && ball.kind == 13)
    a.facing = 0;
  else
    FaceTowards(a, ball.position);
  UpdateActorFacing(index);
  bool arrived = a.footBox.Contains(a.target) || a.position == a.target;
  int limit = IsInfielder(index) ? 10 : 35;
  if (ballDead || a.counter > limit || arrived || celebration) {
    a.action = acNone;
    a.done = true;
    // Standing is set before MoveActor runs, so the tick that ends the run no longer moves him.
    a.standing = true;
    a.speed = 0;
    a.counter = 0;
  }
}

}  // namespace pm::baseball
