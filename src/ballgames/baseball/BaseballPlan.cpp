// The fielding plan made at contact: who takes the ball, where it is thrown
// in turn, who covers and backs up, how far the runners go and who starts.
#include <cstdlib>

#include "ballgames/baseball/BaseballGame.h"

namespace pm::baseball {

namespace {
constexpr std::uint16_t Bit(int fielder) { return static_cast<std::uint16_t>(1u << fielder); }
}  // namespace

// The second baseman and the shortstop share second base. The pitcher and the outfielders have no
// base, so their present position is given.
PixelPoint BaseballGame::BasePlaceOfFielder(int fielder) const {
  switch (fielder) {
    case kCatcher:
      return places[plHomePlate];
    case kFirstBaseman:
      return places[plFirstBase];
    case kSecondBaseman:
    case kShortstop:
      return places[plSecondBase];
    case kThirdBaseman:
      return places[plThirdBase];
    default:
      return actors[fielder].position;
  }
}

// Draws whether the throw is good and sets the ball's speed to 24 plus slow or normal: (50, -5, 0)
// gives 19 for a bad throw and 24 for a good one. Set the plan before the call, because the run
// flags below read its second and third throw.
bool BaseballGame::SetThrowSpeed(int chance, int slow, int normal, bool holdRuns) {
  goodThrow = !(G(100) < chance);
  ball.speed = 24 + (goodThrow ? normal : slow);
  // Three throws, or a second throw with one out already made, can bring the third out, so the
  // run's credit is withdrawn. holdRuns clears runsMayCount instead, whatever the plan. A pending
  // error leaves both flags alone.
  if (!errorPending) {
    if (holdRuns)
      runsMayCount = false;
    else if (plan.third != 0 || (plan.second != 0 && outs >= 1))
      runCredited = false;
  }
  return goodThrow;
}

// The steps depend on their order. The walk-off check may overwrite the throws, so it runs before
// fielders are sent out; the back-ups skip those named in the plan; StartRunners reads the
// basesToAdvance stored just before it.
void BaseballGame::MakeFieldingPlan() {
  const bool homeRun = ball.kind == bkHomeRun;
  const bool fenceAttempt = fenceCatcher >= 0;
  // A home run nobody tries for at the fence needs no throw. The last play's plan is cleared and
  // one middle infielder goes to second, chosen by homeRunPoint.
  if (homeRun && !fenceAttempt) {
    plan = {};
    plan.cover = homeRunPoint >= 0 && homeRunPoint <= 3 ? kSecondBaseman : kShortstop;
  } else {
    PlanThrows();
  }
  PlanWalkOffDefence();
  const bool receiverCatches = !(homeRun && !fenceAttempt);
  SendPlanToBases(receiverCatches);
  PlanBackUps(receiverCatches);
  SetBasesToAdvance();
  StartRunners();
}

// A 0 means no throw. The cover is left untouched, so the plan must be cleared beforehand or the
// last play's cover would remain.
void BaseballGame::SetPlan(int first, int second, int third) {
  plan.first = static_cast<std::uint8_t>(first);
  plan.second = static_cast<std::uint8_t>(second);
  plan.third = static_cast<std::uint8_t>(third);
}

// The receiver goes for the ball, and the plan says where it is thrown: the
// tag-ups of a fly, a bunt, the force plays of a grounder, the relays of a
// hit; the forced bases of a ground ball are no longer safe to stand on.
void BaseballGame::PlanThrows() {
  const int kind = ball.kind;
  const bool homeRun = kind == bkHomeRun;
  const bool fenceAttempt = fenceCatcher >= 0;
  const int receiver = ball.receiver;
  const bool r1 = bases[0], r2 = bases[1], r3 = bases[2];
  const bool diving = divingFielder >= 0;
  const int d = diving ? divingFielder : -1;
  BaseballActor& rc = actors[receiver];
  rc.action = acCatching;
  rc.counter = 0;
  rc.onDuty = false;
  rc.standing = false;
  // Clearing first matters for a strikeout, a walk or a caught fly with no tag-up: they set
  // nothing below and must end without a throw.
  plan = {};
  // A fly of kinds 0 to 8, or a home run ball tried for at the fence, is played as a catch. A
  // pending error sends it on to the later branches.
  const bool flyRule = (ball.holder == kBallFly && kind <= 8) || (homeRun && fenceAttempt);
  const bool infieldRule = kind <= 5;
  if ((flyRule && !errorPending) || kind == bkStrikeout || kind == bkWalk) {
    rc.onDuty = true;
    // tagUpState[0] belongs to the runner from third and [1] to the one from second, so the plate
    // is defended first when both are set.
    if (tagUpState[0] != 0)
      SetPlan(kCatcher);
    else if (tagUpState[1] != 0)
      SetPlan(kThirdBaseman);
  } else if (kind == bkBunt) {
    if (buntKind == 1 || buntKind == 2) {
      SetPlan(kCatcher);
    } else {
      SetPlan(kFirstBaseman);
      plan.cover = kCatcher;
    }
  } else if (infieldRule && outs == 2) {
    if (receiver == kCatcher && r1 && r2 && r3)
      SetPlan(kCatcher);
    else if (receiver == kThirdBaseman && d != kThirdBaseman && r1 && r2 && G(2) == 0)
      SetPlan(kThirdBaseman);
    else if (receiver == kSecondBaseman && r1 && G(2) == 0)
      SetPlan(kShortstop);
    else if (receiver == kShortstop && r1)
      SetPlan(G(2) == 0 ? kSecondBaseman : kFirstBaseman);
    else
      SetPlan(kFirstBaseman);
    runsMayCount = verdict == bvSafe;
  } else if (infieldRule) {
    PlanInfieldThrows();
  } else if (kind >= 6 && kind <= 8) {
    // The throw goes home with third occupied, to third with second occupied and the ball in
    // centre or right, and otherwise to second.
    if (r3)
      SetPlan(kCatcher);
    else if (r2 && (receiver == kCentreFielder || receiver == kRightFielder))
      SetPlan(kThirdBaseman);
    else
      SetPlan(receiver == kRightFielder ? kShortstop : kSecondBaseman);
  } else if (IsExtraBaseKind(kind)) {
    if ((r2 && kind != 17) || (r1 && kind == 17))
      SetPlan(kCatcher);
    else if (kind == 13 || kind == 16 || kind == 19)
      SetPlan(kShortstop);
    else if (kind == 17)
      SetPlan(kThirdBaseman);
    else
      SetPlan(kSecondBaseman);
    // The cover matters when the throw goes home or to third. On a throw to second it names the
    // same man as plan.first, and SendPlanToBases sends him once.
    plan.cover = (kind == 12 || kind == 14 || kind == 15 || kind == 18) ? kSecondBaseman : kShortstop;
  }
  // Forced bases of a ground ball or a bunt are no longer safe to stand on.
  if (kind <= 9 && (kind == bkBunt || infieldRule) && !(flyRule && !errorPending)) {
    auto holds = [&](int f) { return plan.first == f || plan.second == f || plan.third == f; };
    if (holds(kFirstBaseman)) baseFlags[0] = false;
    if (holds(kSecondBaseman) || holds(kShortstop)) baseFlags[1] = false;
    if (holds(kThirdBaseman)) baseFlags[2] = false;
  }
}

// The throws of a grounder to the infield with fewer than two outs, by the
// runners on base and the fielder who takes it.
void BaseballGame::PlanInfieldThrows() {
  const int receiver = ball.receiver;
  const bool r1 = bases[0], r2 = bases[1], r3 = bases[2];
  const bool diving = divingFielder >= 0;
  const int d = diving ? divingFielder : -1;
  // True when the batting side trails by one at most: 3 against 4 gives 4 >= 4, while 2 against 4
  // gives 3 >= 4 and fails.
  const bool close = runs[batting] + 1 >= runs[fielding];
  if (!r1) {
    SetPlan(kFirstBaseman);
  } else if (InNinthOrLater() && r3 && !r2) {
    SetPlan(kFirstBaseman);
    // With R1 and R3 and second open the third baseman covers third,
    // in the ninth inning as before it.
    plan.cover = kThirdBaseman;
  } else if (!r2) {
    // R1, second open.
    if (d == kFirstBaseman) {
      // The shortstop takes second for a ball on the first-base side, the second baseman for one
      // on the left side or to the pitcher.
      SetPlan(kShortstop, kFirstBaseman);
      SetThrowSpeed(50, 0, 0, false);
    } else if (d == kThirdBaseman || d == kShortstop) {
      SetPlan(kSecondBaseman, kFirstBaseman);
      SetThrowSpeed(50, 0, 0, false);
    } else if (receiver == kCatcher) {
      SetPlan(kSecondBaseman);
    } else if (receiver == kFirstBaseman || receiver == kSecondBaseman) {
      SetPlan(kShortstop, kFirstBaseman);
      SetThrowSpeed(50, 0, 0, false);
    } else if (receiver == kPitcher) {
      SetPlan(kSecondBaseman, kFirstBaseman);
      SetThrowSpeed(50, 0, 0, false);
    } else {
      SetPlan(kSecondBaseman, kFirstBaseman);
      SetThrowSpeed(50, -2, 0, false);
      sprint = false;
    }
    if (r3) plan.cover = kThirdBaseman;
  } else if (!r3) {
    // R1 and R2, third open.
    if (d == kFirstBaseman || d == kShortstop || d == kThirdBaseman) {
      if (d == kFirstBaseman)
        SetPlan(kShortstop, kFirstBaseman);
      else
        SetPlan(kSecondBaseman, kFirstBaseman);
      if (d != kThirdBaseman) plan.cover = kThirdBaseman;
      SetThrowSpeed(50, 0, 0, false);
    } else if (receiver == kThirdBaseman && outs == 0) {
      // Nobody out allows a triple play: third, second, first. Either draw gives speed 26, so the
      // draw decides just goodThrow, which is passed on to relay.
      SetPlan(kThirdBaseman, kSecondBaseman, kFirstBaseman);
      relay = SetThrowSpeed(50, 2, 2, false);
      sprint = false;
    } else if (receiver == kCatcher) {
      SetPlan(kThirdBaseman);
      plan.cover = kFirstBaseman;
    } else if (receiver == kFirstBaseman || receiver == kSecondBaseman) {
      SetPlan(kShortstop, kFirstBaseman);
      plan.cover = kThirdBaseman;
      SetThrowSpeed(50, 0, 0, false);
    } else if (receiver == kShortstop) {
      SetPlan(kSecondBaseman, kFirstBaseman);
      plan.cover = kThirdBaseman;
      SetThrowSpeed(50, 0, 0, false);
    } else {
      SetPlan(kThirdBaseman, kFirstBaseman);
      plan.cover = kSecondBaseman;
      SetThrowSpeed(50, -5, 0, false);
    }
  } else {
    // Bases loaded.
    auto homeFirst = [&] { return (close && outs != 1) || G(3) == 0; };
    if (d == kFirstBaseman || (!diving && receiver == kSecondBaseman)) {
      if (homeFirst()) {
        SetPlan(kCatcher);
        plan.cover = kFirstBaseman;
      } else {
        SetPlan(kShortstop, kFirstBaseman);
        SetThrowSpeed(50, -3, 0, false);
      }
    } else if (d == kThirdBaseman || d == kShortstop || receiver == kShortstop) {
      if (homeFirst()) {
        SetPlan(kCatcher);
        plan.cover = kFirstBaseman;
      } else {
        SetPlan(kSecondBaseman, kFirstBaseman);
        SetThrowSpeed(50, 0, 0, false);
      }
    } else if (receiver == kThirdBaseman && !InNinthOrLater()) {
      if (outs >= 1) {
        SetPlan(kThirdBaseman, kFirstBaseman);
        SetThrowSpeed(50, -5, 0, false);
      } else {
        SetPlan(kThirdBaseman, kSecondBaseman, kFirstBaseman);
        relay = SetThrowSpeed(50, 2, 2, false);
        sprint = false;
      }
    } else {
      // The plate comes first, then first base. A catcher who fields the ball gets no
      // SetThrowSpeed call, so the ball's speed and the run flags stay as they were.
      SetPlan(kCatcher, kFirstBaseman);
      plan.cover = kSecondBaseman;
      if (receiver == kPitcher)
        SetThrowSpeed(50, -6, 0, true);
      else if (receiver == kFirstBaseman || receiver == kThirdBaseman)
        SetThrowSpeed(50, 0, 0, true);
    }
  }
}

// The walk-off defence plays for the plate.
void BaseballGame::PlanWalkOffDefence() {
  const int kind = ball.kind;
  const bool r1 = bases[0], r2 = bases[1], r3 = bases[2];
  if (InNinthOrLater() && batting == 1 && foul == 0) {
    const bool single = (kind >= 6 && kind <= 8 && ball.holder == kBallGround) || errorPending;
    const bool extra = IsExtraBaseKind(kind);
    const bool triple = kind == 17;
    const int behind = runs[0] - runs[1];
    // The accepted values 48, 80, 96 and 112 are those with at least two of the bits 16, 32 and 64
    // set; one bit alone is refused.
    const int bits = baseBits & 0xF0;
    bool defend = false;
    // Level, one run ends the game, so a single counts with third occupied and an extra-base hit
    // with second or third. Each run behind asks for one more runner.
    if (behind == 0) defend = (single && r3) || (extra && (r2 || r3)) || (triple && (r1 || r2 || r3));
    if (behind == 1)
      defend = (extra && r2 && r3) || (triple && (bits == 48 || bits == 80 || bits == 96 || bits == 112));
    if (behind == 2) defend = triple && r1 && r2 && r3;
    if (defend) {
      plan.first = kCatcher;
      plan.second = plan.third = 0;
      walkOff = true;
    }
  }
}

// The first receiver and the cover go to their bases.
void BaseballGame::SendPlanToBases(bool receiverCatches) {
  const int receiver = ball.receiver;
  auto goToBase = [&](int f) {
    BaseballActor& a = actors[f];
    a.action = acMoveToPos;
    a.counter = 0;
    a.onDuty = true;
    a.standing = false;
    a.place = f == kCatcher
                  ? plHomePlate
                  : (f == kFirstBaseman ? plFirstBase : (f == kThirdBaseman ? plThirdBase : plSecondBase));
    a.target = places[a.place];
  };
  // A receiver who takes the ball himself keeps his acCatching action, which goToBase would
  // overwrite. The takers of the second and third throws are not sent from here.
  if (plan.first != 0 && (!receiverCatches || plan.first != receiver)) goToBase(plan.first);
  if (plan.cover != 0 && plan.cover != plan.first && (!receiverCatches || plan.cover != receiver))
    goToBase(plan.cover);
}

// The fielders who back up the play.
void BaseballGame::PlanBackUps(bool receiverCatches) {
  const int kind = ball.kind;
  const int receiver = ball.receiver;
  const bool r1 = bases[0], r2 = bases[1], r3 = bases[2];
  const bool diving = divingFielder >= 0;
  // Reset so that a foul, walk, strikeout or bunt leaves nobody chasing. The loop below passes
  // over fielders named in the plan without clearing their bits.
  chaseMask = 0;
  const bool inPlay = foul == 0 && kind != bkWalk && kind != bkStrikeout && kind != bkBunt;
  if (inPlay) {
    switch (kind) {
      case 2:
        chaseMask = Bit(8);
        break;
      case 3:
        chaseMask = Bit(7) | Bit(8);
        break;
      case 4:
        chaseMask = Bit(6);
        break;
      case 5:
        chaseMask = Bit(6) | Bit(7);
        break;
      case 6:
        chaseMask = Bit(4) | Bit(5) | Bit(7);
        break;
      case 7:
        chaseMask = Bit(3) | Bit(5);
        break;
      case 8:
        chaseMask = Bit(2) | Bit(3) | Bit(7);
        break;
      case 12:
        chaseMask = Bit(4) | Bit(5) | Bit(6) | Bit(7);
        break;
      case 13:
        chaseMask = Bit(2) | Bit(3) | Bit(7) | Bit(8);
        break;
      case 14:
        chaseMask = Bit(4) | Bit(5) | Bit(7);
        break;
      case 15:
        chaseMask = Bit(5) | Bit(7);
        break;
      case 16:
        chaseMask = Bit(2) | Bit(3) | Bit(7);
        break;
      case 17:
        chaseMask = Bit(5) | Bit(7);
        break;
      case 18:
        chaseMask = Bit(5) | Bit(6);
        break;
      case 19:
        chaseMask = Bit(4) | Bit(8);
        break;
      case 20: {
        static constexpr std::uint16_t kByPoint[7] = {
            Bit(4) | Bit(6),          Bit(4),          Bit(6) | Bit(7),         Bit(3),
            Bit(4) | Bit(7) | Bit(8), Bit(2) | Bit(4), Bit(2) | Bit(4) | Bit(8)};
        if (homeRunPoint >= 0 && homeRunPoint < 7) chaseMask = kByPoint[homeRunPoint];
        break;
      }
      default:
        break;
    }
    if (kind == 12 || kind == 14 || kind == 15 || kind == 18) chaseMask |= Bit(4);
    const bool single = kind >= 6 && kind <= 8 && verdict == bvSafe;
    if ((single && r3) || (IsExtraBaseKind(kind) && (r2 || r3)) || (kind == 17 && (r1 || r2 || r3)) ||
        (kind <= 5 && r3))
      chaseMask |= Bit(kCatcher);
    for (int f = 0; f <= kRightFielder; ++f) {
      if (!(chaseMask & Bit(f))) continue;
      if ((receiverCatches && f == receiver) || f == plan.first || f == plan.second || f == plan.third ||
          f == plan.cover)
        continue;
      BaseballActor& a = actors[f];
      a.target = f == kCatcher ? places[plHomePlate]
                               : (diving ? actors[divingFielder].interceptionPoint : a.interceptionPoint);
      a.action = acDummyMove;
      a.counter = 0;
      a.onDuty = true;
      a.standing = false;
      a.place = f == kShortstop ? plSecondBase : f + 8;
    }
  }
}

// The order of the tests counts: kind 17 also passes IsExtraBaseKind and would get 2 instead of 3
// if tested later. A home run ball that is foul or caught at the fence gives 1 rather than 4.
void BaseballGame::SetBasesToAdvance() {
  const int kind = ball.kind;
  const bool homeRun = kind == bkHomeRun;
  const bool fenceAttempt = fenceCatcher >= 0;
  if (kind == bkStrikeout)
    basesToAdvance = 0;
  else if (kind == 17)
    basesToAdvance = 3;
  else if (homeRun)
    basesToAdvance = (foul != 0 || (fenceAttempt && fenceCatchSucceeds)) ? 1 : 4;
  else if (IsExtraBaseKind(kind))
    basesToAdvance = foul != 0 ? 1 : 2;
  else
    basesToAdvance = 1;
}

void BaseballGame::StartRunners() {
  const int kind = ball.kind;
  if (kind == bkStrikeout) return;
  const bool r1 = bases[0], r2 = bases[1], r3 = bases[2];
  const int adv = basesToAdvance;
  const bool toOutfield = (kind >= 6 && kind <= 8) || IsExtraBaseKind(kind) || kind == bkHomeRun;
  // On these plays runners go whether forced or not, apart from one from second or third with a
  // tag-up state, who is left where he is.
  const bool runAll = ball.holder == kBallFly || (outs == 2 && kind != bkWalk) || kind == bkBunt ||
                      toOutfield || divingFielder >= 0;
  if (runAll) {
    if (r1) SendRunner(kRunnerFirst, adv, false);
    if (r2 && tagUpState[1] == 0) SendRunner(kRunnerSecond, adv - (adv >= 3 && !r1 ? 1 : 0), false);
    if (r3 && tagUpState[0] == 0) {
      // Empty bases behind him take spots off: a home run with third alone occupied gives 4 - 1 -
      // 1 = 2, and a two-base advance with second empty gives 1.
      int spots = adv;
      if (adv == 2 && !r2) spots -= 1;
      if (adv >= 3) spots -= (!r1 ? 1 : 0) + (!r2 ? 1 : 0);
      SendRunner(kRunnerThird, spots, false);
    }
    return;
  }
  // What remains is a walk, or an infield ball with fewer than two outs and no dive. With first
  // open nobody is forced and nobody starts.
  if (!r1) return;
  SendRunner(kRunnerFirst, adv, false);
  if (r2) SendRunner(kRunnerSecond, adv, false);
  if (r3) {
    // "The ball was not to the pitcher or catcher" is read by the ball's
    // receiver: on a walk the catcher receives it and the runner on third
    // stays.
    const int receiver = ball.receiver;
    bool mayRun = r2 || (!InNinthOrLater() && outs < 2 && receiver != kPitcher && receiver != kCatcher);
    if (mayRun) SendRunner(kRunnerThird, adv, false);
  }
}

// Does nothing for a runner off the field or with no spots to gain, so callers may pass a count
// reduced to zero. The target is the place numbered runner + 5, 15 for the runner from first,
// while basesToGo holds the whole distance.
void BaseballGame::SendRunner(int runner, int spots, bool cheer) {
  BaseballActor& a = actors[runner];
  if (a.basesToGo == kNotOnField || spots <= 0) return;
  a.action = acMoveToPos;
  a.counter = 0;
  a.onDuty = true;
  a.standing = false;
  a.done = false;
  a.place = runner + 5;
  a.target = places[a.place];
  a.basesToGo = static_cast<std::uint8_t>(spots);
  if (cheer) Cheer();
}

}  // namespace pm::baseball
