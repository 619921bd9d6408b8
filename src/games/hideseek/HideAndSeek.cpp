/*
 * Plays hide and seek as a tick-driven state machine: two hiders and then a seeker walk along
 * waypoints to eight numbered places, and the place searched is closed when nobody was found. Show
 * prepares the opening, and each Tick then moves the actors and birds, starts whoever is next,
 * runs the reveal and ends by refreshing Scene for the painter. Actors, PlaceNumbers and
 * OpenPlaces are shared by nearly all steps, with a zero in PlaceNumbers meaning closed and
 * OpenPlaces lowered along with it. Random values come from one shared source, so adding, dropping
 * or reordering a draw changes what later steps get.
 */
#include "games/hideseek/HideAndSeek.h"

#include <algorithm>
#include <cmath>

#include "games/GameBooking.h"
#include "games/GameDraws.h"
#include "games/GameHubState.h"
#include "games/GameResults.h"
#include "games/GameSounds.h"
#include "games/quickframe/QuickOpening.h"

namespace pm::games {

namespace {
// The marks in the order that decides a hider's weight and score.
struct MarkRule {
  // A hider is hit by the seeker's direct roll with a chance of one in weight, so a low weight is
  // easy to find. The hider with the higher priority is rolled for first.
  int mark, weight, priority;
};
// The order matters because FirstMark stops at the first match. A hider that is both small and
// visited by a bird counts as the bird row, weight 3 and priority 5, not as weight 12.
constexpr std::array<MarkRule, 7> kMarkRules{{{kMarkBird, 3, 5},
                                              {kMarkPeeker, 4, 4},
                                              {kMarkGiant, 5, 3},
                                              {kMarkFootprints, 6, 2},
                                              {kMarkFidget, 7, 1},
                                              {kMarkSmall, 12, -1},
                                              {kMarkInvisible, 15, -2}}};

// Returns null when none of the seven marks is set. Both callers then use their plain values,
// weight 10 and priority 0.
const MarkRule* FirstMark(int marks) {
  for (const MarkRule& r : kMarkRules)
    if (marks & r.mark) return &r;
  return nullptr;
}

// Draw-until-valid loops never need many draws; past this many the first
// qualifying place is taken so that no state can make them spin.
constexpr int kMaxPlaceDraws = 1000;
}  // namespace

// The mask keeps the index within the eight places. The cover is a square of 100 pixels that
// starts 15 left of and 10 above the place's point: a point at (200, 300) gives 185 to 285 across
// and 290 to 390 down.
HideAndSeekRect HideAndSeekCover(int place) {
  const HideAndSeekPoint p = kHideAndSeekPlacePoints[static_cast<std::size_t>(place & 7)];
  return {p.x - 15, p.y - 10, p.x + 85, p.y + 90};
}

int HideAndSeekSeekWeight(int marks) {
  const MarkRule* r = FirstMark(marks);
  return r ? r->weight : 10;
}

int HideAndSeekPriority(int marks) {
  const MarkRule* r = FirstMark(marks);
  return r ? r->priority : 0;
}

HideAndSeek::HideAndSeek(GameDraws& draws, GameHubState& hub, GameSounds& sounds, GameRecordServices* records,
                         std::array<int, 3> sheetPlayers, int characters, bool effectSounds, bool cheers)
    : draws_(draws),
      hub_(hub),
      sounds_(sounds),
      records_(records),
      sheetPlayers_(sheetPlayers),
      characters_(std::max(characters, 0)),
      effectSounds_(effectSounds),
      cheers_(cheers) {
  // The index in Actors is also the actor's kind: 0 the player's hider, 1 the opponent, 2 the
  // seeker. Much of the code below tests these numbers directly.
  for (int i = 0; i < 3; ++i) {
    Actors[static_cast<std::size_t>(i)].Kind = i;
    Actors[static_cast<std::size_t>(i)].Speed = 12;
  }
  for (int k = 0; k < kHideAndSeekPlaces; ++k) PlaceNumbers[static_cast<std::size_t>(k)] = k + 1;
}

void HideAndSeek::Show() {
  MyPlayerIndex = draws_.GameRandom(sheetPlayers_[0]);
  OpponentPlayerIndex = draws_.GameRandom(sheetPlayers_[1]);
  // Without the seeker's sheet there is nothing to choose from.
  if (sheetPlayers_[2] > 0) SeekerIndex = draws_.GameRandom(sheetPlayers_[2]);
  if (effectSounds_) sounds_.Effect("OPENING", SoundWay::Cut);
  OpenPlaces = 8;
  Opening = true;
  MinWaypoint = 0;
  MaxWaypoint = 4;
  Result = -1;
  RoundNo = 0;
  TickCount = 0;
  SceneStep();
}

// Says whether a place may be drawn for the given purpose. It reads the hiders' current places, so
// the own place must be set before the opponent's is picked, and both before the seeker's.
bool HideAndSeek::PlaceQualifies(HideAndSeekUse use, int p, bool birdWide) const {
  const bool open = PlaceNumbers[static_cast<std::size_t>(p)] != 0;
  const int own = Actors[0].Place, opp = Actors[1].Place;
  switch (use) {
    case HideAndSeekUse::Own:
      return open;
    case HideAndSeekUse::Opponent:
      return open && p != own;
    case HideAndSeekUse::Seeker:
      // With more than two places open the seeker's free pick avoids both hiders, since
      // SeekerChooses has already rolled for them. With two or fewer left it goes to one of the
      // hiders, even if a bird has closed that place, so the game comes to an end.
      return OpenPlaces > 2 ? open && p != own && p != opp : p == own || p == opp;
    case HideAndSeekUse::Bird:
      return birdWide ? open && p != own && p != opp : open;
    case HideAndSeekUse::Warp:
      return open && p != own && p != opp;
  }
  return false;
}

int HideAndSeek::PickHideAndSeekPlace(HideAndSeekUse use) {
  bool any = false;
  // Checks first that at least one place can qualify, as the draws below would otherwise run to
  // their limit for nothing.
  for (int p = 0; p < kHideAndSeekPlaces && !any; ++p) any = PlaceQualifies(use, p, false);
  if (!any) {
    // No place qualifies (the rules never get here): an open place, else 0.
    for (int p = 0; p < kHideAndSeekPlaces; ++p)
      if (PlaceNumbers[static_cast<std::size_t>(p)] != 0) return p;
    return 0;
  }
  for (int attempt = 0; attempt < kMaxPlaceDraws; ++attempt) {
    const int p = draws_.GameRandom(8);
    bool wide = false;
    // The extra draw is made only with more than four places open. In two cases out of three it
    // then keeps the bird away from both hiders.
    if (use == HideAndSeekUse::Bird) wide = OpenPlaces > 4 && draws_.GameRandom(3) != 0;
    if (PlaceQualifies(use, p, wide)) return p;
  }
  for (int p = 0; p < kHideAndSeekPlaces; ++p)
    if (PlaceQualifies(use, p, false)) return p;
  return 0;
}

void HideAndSeek::SetTarget(HideAndSeekActor& a, int x, int y) {
  a.TargetX = x;
  a.TargetY = y;
}

// Resets the walkers, birds and reveal for the next round but keeps the closed places and the
// waypoint range. NarrowRange must therefore have run before it, because the start position comes
// from MinWaypoint.
void HideAndSeek::StartHideAndSeekRound() {
  RevealCount = -1;
  WarpFailed = false;
  ManualThisRound = false;
  for (HideAndSeekBird& b : Birds) b.Stage = kBirdIdle;
  if (OpenPlaces < 8 && effectSounds_) sounds_.Effect("CHANGE", SoundWay::Cut);
  const HideAndSeekPoint start = kHideAndSeekWaypoints[static_cast<std::size_t>(MinWaypoint)];
  // All three wait 80 pixels left of the first waypoint, each on its own height. Only the player's
  // hider gets a direction here; the other two stay at 0 until Tick sends them off.
  const int rows[3] = {230, 130, 330};
  for (int i = 0; i < 3; ++i) {
    HideAndSeekActor& a = Actors[static_cast<std::size_t>(i)];
    a.CurWaypoint = a.NextWaypoint = MinWaypoint;
    SetTarget(a, start.x, start.y);
    a.X = start.x - 80;
    a.Y = rows[i];
    a.Arrived = false;
    a.PassOnce = false;
  }
  HideAndSeekActor& own = Actors[0];
  own.Speed = 14;
  own.Dir = 1;
  own.Laps = 2;
  // Half the time the pose is 0, otherwise 1 to 5 with equal chance, so each special pose comes up
  // once in ten.
  own.Pose = draws_.GameRandom(2) == 0 ? 0 : draws_.GameRandom(5) + 1;
  own.TalkVariant = draws_.GameRandom(2);
  // This place is only a default. A click or key may replace it while the hider is still walking
  // its laps.
  own.Place = PickHideAndSeekPlace(HideAndSeekUse::Own);
  own.Marks = kMarkPlain;
  own.Trail.clear();
  own.Bird = -1;
  own.Speech.clear();
  HideAndSeekActor& opp = Actors[1];
  opp.Dir = 0;
  opp.Laps = 0;
  opp.Pose = draws_.GameRandom(2) == 0 ? 0 : draws_.GameRandom(5) + 1;
  opp.TalkVariant = draws_.GameRandom(2);
  opp.Marks = kMarkPlain;
  opp.Place = -1;
  opp.Trail.clear();
  opp.Bird = -1;
  opp.Speech.clear();
  HideAndSeekActor& seeker = Actors[2];
  seeker.Dir = 0;
  seeker.Laps = draws_.GameRandom(2);
  seeker.Pose = 0;
  seeker.TalkVariant = 0;
  seeker.Marks = kMarkPlain;
  seeker.Place = -1;
  seeker.Bird = -1;
  seeker.Trail.clear();
  seeker.Speech.clear();
  // One hider in three gets a special mark, a single bit from 2 (shift 1) to 128 (shift 7), which
  // replaces the plain mark.
  for (int h = 0; h < 2; ++h)
    if (draws_.GameRandom(3) == 0)
      Actors[static_cast<std::size_t>(h)].Marks = 1 << (draws_.GameRandom(7) + 1);
  for (HideAndSeekBird& b : Birds) {
    b.X = kHideAndSeekSceneWidth + 10;
    b.Y = 10;
    b.Place = -1;
    b.Closing = false;
  }
  ++RoundNo;
  WarpPos = {-999, -999};
  WarpOutcome = 0;
  RoundBirds.clear();
  // Kept as they were at the start of the round, because birds may close places before it is over.
  RoundOpen = OpenPlaces;
  RoundMin = MinWaypoint;
  RoundMax = MaxWaypoint;
  SceneStep();
  TickCount = 0;
}

// Moves one walker a step and, on arrival, chooses its next target. Standing actors return at
// once, so Tick can call this for all three on every tick.
void HideAndSeek::StepHideAndSeekWalker(int index) {
  HideAndSeekActor& a = Actors[static_cast<std::size_t>(index)];
  if (!a.Walking()) return;
  // Screen y grows downwards, so the y difference is reversed here and the sine is subtracted
  // below. At speed 12, a walker at (0, 0) heading for (30, 40) moves by 7 and 10 pixels.
  const float angle = static_cast<float>(
      std::atan2(static_cast<double>(a.Y - a.TargetY), static_cast<double>(a.TargetX - a.X)));
  a.X += RoundHalfEven(std::cos(static_cast<double>(angle)) * a.Speed);
  a.Y -= RoundHalfEven(std::sin(static_cast<double>(angle)) * a.Speed);
  // Steps are rounded and rarely end exactly on the target, so a box reaching 6 pixels each way
  // around the walker decides the arrival.
  a.ArrivalBox = {a.X - 6, a.Y - 6, a.X + 6, a.Y + 6};
  if (!a.ArrivalBox.Contains(a.TargetX, a.TargetY)) return;
  const bool seekerAtHider = index == 2 && IsHiderPlace(a.Place);
  // A negative NextWaypoint means the last leg, from the path to the place itself. The walker
  // stops and is snapped to the exact spot; the seeker stands 40 pixels left of and 7 below a
  // hider's place so as not to cover it.
  if (a.NextWaypoint < 0) {
    a.Dir = 0;
    a.Arrived = true;
    const HideAndSeekPoint p = kHideAndSeekPlacePoints[static_cast<std::size_t>(std::clamp(a.Place, 0, 7))];
    a.X = seekerAtHider ? p.x - 40 : p.x;
    a.Y = seekerAtHider ? p.y + 7 : p.y;
    return;
  }
  a.CurWaypoint = a.NextWaypoint;
  a.NextWaypoint += a.Dir;
  // Turning round at either end of the range uses up one lap. With range 0 to 4, a walker reaching
  // 4 would go on to 5, so it loses a lap and heads back to 3.
  if (a.NextWaypoint > MaxWaypoint) {
    --a.Laps;
    a.Dir = -1;
    a.NextWaypoint = MaxWaypoint - 1;
  } else if (a.NextWaypoint < MinWaypoint) {
    --a.Laps;
    a.Dir = 1;
    a.NextWaypoint = MinWaypoint + 1;
  }
  a.NextWaypoint = std::clamp(a.NextWaypoint, 0, 4);
  const HideAndSeekPoint w = kHideAndSeekWaypoints[static_cast<std::size_t>(a.NextWaypoint)];
  SetTarget(a, w.x, w.y);
  // Once its laps are used up, the walker leaves the path at the first waypoint whose neighbour
  // bits include its place. For place 5 that is bit 5 of the waypoint's entry.
  if (a.Laps <= 0 && a.Place >= 0 &&
      (kHideAndSeekNeighbours[static_cast<std::size_t>(std::clamp(a.CurWaypoint, 0, 4))] >> a.Place & 1)) {
    // The seeker may go past a hider's place once before turning in at a later chance, as
    // SeekerChooses decides. The flag is cleared here so that it happens one time only.
    if (a.PassOnce) {
      a.PassOnce = false;
    } else {
      a.NextWaypoint = -1;
      const HideAndSeekPoint p = kHideAndSeekPlacePoints[static_cast<std::size_t>(a.Place)];
      if (seekerAtHider)
        SetTarget(a, p.x - 40, p.y + 7);
      else
        SetTarget(a, p.x, p.y);
    }
  }
}

// Takes the first open place whose cover holds the point. A click on a closed place or beside the
// covers changes nothing, and the laps go on.
void HideAndSeek::MouseDown(int x, int y) {
  if (!Choosing()) return;
  for (int p = 0; p < kHideAndSeekPlaces; ++p) {
    if (PlaceNumbers[static_cast<std::size_t>(p)] == 0 || !HideAndSeekCover(p).Contains(x, y)) continue;
    HideAndSeekActor& own = Actors[0];
    own.Place = p;
    ManualThisRound = true;
    // With no laps left, the next Tick sends the opponent off, and that closes the choice in
    // practice by fixing the order of the round.
    own.Laps = 0;
    own.CurWaypoint = own.NextWaypoint;
    return;
  }
}

// A digit outside 1 to 8 or for a closed place still ends the laps. The hider then goes to the
// place drawn at the start of the round, and the round does not count as chosen by hand.
void HideAndSeek::KeyChoice(int digit) {
  if (!Choosing()) return;
  HideAndSeekActor& own = Actors[0];
  if (digit >= 1 && digit <= 8 && PlaceNumbers[static_cast<std::size_t>(digit - 1)] != 0) {
    own.Place = digit - 1;
    ManualThisRound = true;
  }
  own.Laps = 0;
  own.CurWaypoint = own.NextWaypoint;
}

// Gives each of the two birds a place or leaves it at -1. Both hiders' places must be known by
// now, since a bird that closes a hider's place also marks that hider.
void HideAndSeek::AssignBirds() {
  std::array<bool, kHideAndSeekPlaces> used{};
  int counter = 0;
  for (int i = 0; i < 2; ++i) {
    HideAndSeekBird& bird = Birds[static_cast<std::size_t>(i)];
    bool taken = false;
    // Hiders already holding the bird mark are served first, and their bird closes the place.
    // Setting the hider's Bird stops the second bird from taking the same hider.
    for (int h = 0; h < 2 && !taken; ++h) {
      HideAndSeekActor& hider = Actors[static_cast<std::size_t>(h)];
      if (hider.Has(kMarkBird) && hider.Bird < 0) {
        bird.Place = hider.Place;
        bird.Closing = true;
        hider.Bird = i;
        taken = true;
      }
    }
    if (taken) continue;
    // A bird without a marked hider comes only one time in six, and only while open places remain
    // for it.
    if (counter + 1 <= OpenPlaces && draws_.GameRandom(6) == 0)
      bird.Place = PickHideAndSeekPlace(HideAndSeekUse::Bird);
    if (bird.Place >= 0 && used[static_cast<std::size_t>(bird.Place)]) bird.Place = -1;
    if (bird.Place < 0) continue;
    used[static_cast<std::size_t>(bird.Place)] = true;
    ++counter;
    // Over an empty place the bird always takes the cover away, over a hider only one time in
    // three. If it does, the hider gains the bird mark, which makes it the likeliest to be found.
    bird.Closing = IsHiderPlace(bird.Place) ? draws_.GameRandom(3) == 0 : true;
    if (bird.Closing)
      for (int h = 0; h < 2; ++h) {
        HideAndSeekActor& hider = Actors[static_cast<std::size_t>(h)];
        if (hider.Place == bird.Place) {
          hider.Marks |= kMarkBird;
          hider.Bird = i;
        }
      }
  }
  for (const HideAndSeekBird& b : Birds)
    if (b.Place >= 0) RoundBirds.emplace_back(b.Place, b.Closing ? 1 : 0);
}

// Takes each bird through its stages: idle, 0 flying in, 1 coming down, 2 flying off, 3 gone.
// Birds without a place are skipped, and the others wait until both hiders have arrived.
void HideAndSeek::MoveBirds() {
  const int t = TickCount;
  for (HideAndSeekBird& b : Birds) {
    if (b.Place < 0) continue;
    switch (b.Stage) {
      case kBirdIdle:
        if (Actors[0].Arrived && Actors[1].Arrived) {
          b.Stage = 0;
          const HideAndSeekRect c = HideAndSeekCover(b.Place);
          b.LandX = c.left + 20;
          b.LandY = c.top - 60;
          b.ExitX = kHideAndSeekPlacePoints[static_cast<std::size_t>(b.Place)].x - 250;
          b.ExitY = -200;
        }
        break;
      case 0:
        b.X -= 15;
        // The height swings around 10 over six ticks: 10, 7, 4, 10, 13, 16.
        b.Y = t % 6 < 3 ? 10 - (t % 3) * 3 : 10 + (t % 3) * 3;
        if (b.X < b.LandX + 10) {
          b.Y += 10;
          b.Stage = 1;
        }
        break;
      case 1:
        b.X = b.LandX;
        // Three ticks down by 20 and three up by 3 make a flapping descent of 51 pixels in six
        // ticks. The height is then set to the landing point, so an overshoot does not show.
        if (t % 6 < 3)
          b.Y += 20;
        else
          b.Y -= 3;
        if (b.Y > b.LandY) {
          b.Y = b.LandY;
          b.Stage = 2;
        }
        break;
      case 2: {
        const float angle = static_cast<float>(
            std::atan2(static_cast<double>(b.Y - b.ExitY), static_cast<double>(b.ExitX - b.X)));
        if (t % 6 < 3) {
          b.X += RoundHalfEven(std::cos(static_cast<double>(angle)) * 15);
          b.Y -= RoundHalfEven(std::sin(static_cast<double>(angle)) * 15);
        }
        if (b.Y <= b.ExitY + 30) {
          b.Stage = 3;
          // The place closes only when the bird is nearly out of sight. The test for zero keeps
          // OpenPlaces from being lowered twice for one place.
          auto& number = PlaceNumbers[static_cast<std::size_t>(b.Place)];
          if (b.Closing && number != 0) {
            number = 0;
            --OpenPlaces;
          }
        }
        break;
      }
      default:
        break;
    }
  }
}

// Decides where the seeker looks and sets it walking. A visited hider of weight 3 against a plain
// one of weight 10 is hit directly in 1 of 3 cases; the plain one is rolled for only after that
// fails, which gives 2/3 x 1/10, or 1 in 15.
void HideAndSeek::SeekerChooses() {
  HideAndSeekActor& seeker = Actors[2];
  const int own = HideAndSeekPriority(Actors[0].Marks), opp = HideAndSeekPriority(Actors[1].Marks);
  const int first = own > opp ? 0 : opp > own ? 1 : draws_.GameRandom(2);
  seeker.Dir = 1;
  seeker.Place = -1;
  for (int h : {first, 1 - first}) {
    const HideAndSeekActor& hider = Actors[static_cast<std::size_t>(h)];
    if (draws_.GameRandom(HideAndSeekSeekWeight(hider.Marks)) == 0) {
      seeker.Place = hider.Place;
      break;
    }
  }
  if (seeker.Place < 0) seeker.Place = PickHideAndSeekPlace(HideAndSeekUse::Seeker);
  if (IsHiderPlace(seeker.Place)) {
    // For the seeker, Bird holds the number of the hider whose place it heads for. One time in
    // three it will also walk past that place once before turning in.
    seeker.Bird = seeker.Place == Actors[0].Place ? 0 : 1;
    seeker.PassOnce = draws_.GameRandom(3) == 0;
  }
}

// Compares the places afresh on each call, so a hider that has warped away no longer counts as
// found.
int HideAndSeek::FoundHider() const {
  const int p = Actors[2].Place;
  if (p < 0) return -1;
  if (p == Actors[0].Place) return 0;
  if (p == Actors[1].Place) return 1;
  return -1;
}

// Adds the round to each hider's six counters: rounds, not found, found, warped away, rounds with
// a mark, and the sum of mark numbers. It must run once a round, which Tick ensures by calling it
// only when RevealCount reaches 0.
void HideAndSeek::CountHideAndSeekRound() {
  for (int h = 0; h < 2; ++h) {
    HideAndSeekActor& a = Actors[static_cast<std::size_t>(h)];
    auto& s = Stats[static_cast<std::size_t>(h)];
    ++s[0];
    if (a.Place != Actors[2].Place) {
      ++s[1];
      if (a.Has(kMarkWarped)) ++s[3];
    } else {
      ++s[2];
    }
    // The warp has been counted just above, so its mark can go now, before the special marks are
    // looked at.
    a.Marks &= ~(kMarkPlain | kMarkWarped);
    if (a.Marks & 0xFE) {
      ++s[4];
      // Only the lowest mark counts, so a hider with bits 3 and 5 adds 3.
      for (int bit = 1; bit <= 7; ++bit)
        if (a.Marks & (1 << bit)) {
          s[5] += bit;
          break;
        }
    }
  }
}

// Places p and p + 4 share a column, and a column is closed when both are. Closed columns are cut
// off from the ends inwards: with columns 0 and 1 closed the walkers start at waypoint 2, while a
// closed column in the middle alone changes nothing.
void HideAndSeek::NarrowRange() {
  const auto closed = [this](int column) {
    return PlaceNumbers[static_cast<std::size_t>(column)] == 0 &&
           PlaceNumbers[static_cast<std::size_t>(column + 4)] == 0;
  };
  if (closed(0)) {
    MinWaypoint = 1;
    if (closed(1)) {
      MinWaypoint = 2;
      if (closed(2)) MinWaypoint = 3;
    }
  }
  if (closed(3)) {
    MaxWaypoint = 3;
    if (closed(2)) {
      MaxWaypoint = 2;
      if (closed(1)) MaxWaypoint = 1;
    }
  }
}

std::string HideAndSeek::HideAndSeekResultDigits(int hider) const {
  const auto& s = Stats[static_cast<std::size_t>(hider)];
  // The seventh field repeats the number of rounds when the opponent was found, and is 0
  // otherwise.
  return DigitsFields({s[0], s[1], s[2], s[3], s[4], s[5], Result == 0 ? s[0] : 0, 0, 0, 0});
}

int HideAndSeek::ResultCode() const {
  return GameResultCode(GameModeBits(hub_), Result == 0, static_cast<int>(GameKind::HideAndSeek));
}

// Advances the game by one tick. The calls depend on each other's results within the same tick:
// the own hider first, then the opponent, the birds and last the seeker.
HideAndSeekTickResult HideAndSeek::Tick() {
  HideAndSeekTickResult r;
  warpTick_ = false;
  ++TickCount;
  if (Opening) {
    if (TickCount >= kHideAndSeekOpeningTicks) {
      Opening = false;
      if (StartContestGame(hub_, records_, static_cast<int>(GameKind::HideAndSeek)) && onContestStart)
        onContestStart();
      TickCount = 0;
      r.holdMs = 200;
      StartHideAndSeekRound();
    }
    SceneStep();
    return r;
  }
  HideAndSeekActor& own = Actors[0];
  HideAndSeekActor& opp = Actors[1];
  HideAndSeekActor& seeker = Actors[2];
  StepHideAndSeekWalker(0);
  // Holds once a round. While the opponent walks its direction is not 0, and when it stops it is
  // marked as arrived.
  if (own.Laps <= 0 && opp.Dir == 0 && !opp.Arrived) {
    own.Speed = 12;
    opp.Dir = 1;
    opp.Place = PickHideAndSeekPlace(HideAndSeekUse::Opponent);
    // One round without a hand-picked place makes the game not played by
    // hand.
    if (hub_.ManualPlay) hub_.ManualPlay = ManualThisRound ? 1 : 0;
    AssignBirds();
  }
  StepHideAndSeekWalker(1);
  MoveBirds();
  // An idle bird may count as done only because MoveBirds has just run: once both hiders have
  // arrived, it has already moved each bird that has a place out of idle.
  const bool birdsDone = std::all_of(Birds.begin(), Birds.end(), [](const HideAndSeekBird& b) {
    return b.Place < 0 || b.Stage == kBirdIdle || b.Stage == 3;
  });
  if (own.Arrived && opp.Arrived && birdsDone && seeker.Dir == 0 && !seeker.Arrived) SeekerChooses();
  StepHideAndSeekWalker(2);
  if (seeker.Arrived) {
    if (RevealCount < 0 && !WarpFailed) {
      for (int h = 0; h < 2; ++h) {
        HideAndSeekActor& a = Actors[static_cast<std::size_t>(h)];
        // A found hider tries to warp one time in three and succeeds in two of three tries, so 2
        // in 9 escape and 1 in 9 fail. More than two open places are needed so that there is one
        // free of both hiders. The roll comes once, because without a warp the reveal starts in
        // this same tick.
        if (!a.Has(kMarkWarped) && a.Place == seeker.Place && OpenPlaces > 2 && draws_.GameRandom(3) == 0) {
          WarpPos = {a.X, a.Y};
          warpTick_ = true;
          if (draws_.GameRandom(3) != 0) {
            a.Marks |= kMarkWarped;
            a.Place = PickHideAndSeekPlace(HideAndSeekUse::Warp);
            const HideAndSeekPoint p = kHideAndSeekPlacePoints[static_cast<std::size_t>(a.Place)];
            a.X = p.x;
            a.Y = p.y;
            a.Speech = "ワープ！";
            WarpOutcome = h == 0 ? 1 : 3;
          } else {
            WarpFailed = true;
            a.Speech = "ワープ失敗！";
            WarpOutcome = h == 0 ? 2 : 4;
          }
          // The tick ends here so that the warp gets a scene of its own. The reveal begins on the
          // next one, as the hider has left the place or WarpFailed is set.
          SceneStep();
          return r;
        }
      }
    }
    ++RevealCount;
    if (RevealCount == 0) {
      if (cheers_) sounds_.Cheer("KANSEI", SoundWay::Cut);
      if (onReveal) onReveal();
      CountHideAndSeekRound();
      // Result 1 means the player's hider was found, 0 the opponent. It stays at -1 when the
      // seeker found nobody, and another round follows.
      if (Result == -1) {
        if (seeker.Place == own.Place)
          Result = 1;
        else if (seeker.Place == opp.Place)
          Result = 0;
      }
    }
    // The reveal lasts until the count reaches 40. After that the game ends if someone was found;
    // otherwise the searched place is closed, the range narrowed and the next round started, in
    // that order.
    if (RevealCount >= 40) {
      if (Result != -1) {
        r.ended = true;
        return r;
      }
      auto& number = PlaceNumbers[static_cast<std::size_t>(std::clamp(seeker.Place, 0, 7))];
      if (number != 0) {
        number = 0;
        --OpenPlaces;
      }
      NarrowRange();
      r.holdMs = 200;
      StartHideAndSeekRound();
    }
  }
  SceneStep();
  return r;
}

// Picks a line once and keeps it, so it may be called on each tick of the reveal. A warp message
// set earlier stays for the same reason. The order of the tests decides which mark speaks, and a
// draw is made only when the tests before it have failed.
void HideAndSeek::TalkLine(int hider, bool found) {
  HideAndSeekActor& a = Actors[static_cast<std::size_t>(hider)];
  if (!a.Speech.empty()) return;
  const auto g = [this](int n) { return draws_.GameRandom(n) == 0; };
  if (!found) {
    if (a.Has(kMarkBird))
      a.Speech = "たすかった～！";
    else if (a.Has(kMarkPeeker) || g(8))
      a.Speech = "あぶな～";
    else if (a.Has(kMarkGiant))
      a.Speech = "ふ～";
    else if (a.Has(kMarkFootprints) || g(4))
      a.Speech = "ラッキー";
    else if (a.Has(kMarkFidget) || g(3))
      a.Speech = "よかった～";
    else if (a.TalkVariant == 1)
      a.Speech = "こっちこっち";
    else
      a.Speech = "こっちだよ";
    return;
  }
  if (a.Has(kMarkBird))
    a.Speech = "なっとく";
  else if (a.Has(kMarkPeeker))
    a.Speech = "やっぱり";
  else if (a.Has(kMarkGiant) || g(6))
    a.Speech = "そうか～";
  else if (a.Has(kMarkFootprints) || g(6))
    a.Speech = "も～";
  else if (a.Has(kMarkFidget) || g(6))
    a.Speech = "こっちか～";
  else if (a.Has(kMarkSmall) || g(4))
    a.Speech = "なんで！";
  else if (a.Has(kMarkInvisible) || g(4))
    a.Speech = "そんなー！";
  else if (RoundNo == 1)
    a.Speech = "はや！";
  else
    a.Speech = "う～";
}

// Rebuilds Scene from the current state. It is more than a copy: it makes random draws, lengthens
// the trails and may start sounds and talk lines, so an extra call has effects of its own.
void HideAndSeek::SceneStep() {
  HideAndSeekScene& s = Scene;
  const int t = TickCount;
  s.tick = t;
  s.warpShown = warpTick_;
  s.cheerFrames.assign(static_cast<std::size_t>(characters_), 0);
  s.cheerEffects.assign(static_cast<std::size_t>(characters_), HideAndSeekSprite{0, 0, -1, false});
  s.coversBehind.clear();
  s.coverShake.fill({});
  if (Opening) {
    for (int k = 0; k < characters_; ++k) s.cheerFrames[static_cast<std::size_t>(k)] = 2 * k + (t / 2) % 2;
    return;
  }
  const HideAndSeekActor& seeker = Actors[2];
  const bool reveal = RevealCount >= 0;
  if (!reveal) {
    PlaceSeekingActors(s, t, seeker);
  } else {
    PlaceRevealedActors(s, t, seeker);
  }
  // Back to front: an exchange sort that swaps only on a strictly greater y.
  s.order = {0, 1, 2};
  for (int i = 0; i < 2; ++i)
    for (int j = i + 1; j < 3; ++j)
      if (s.actors[static_cast<std::size_t>(s.order[static_cast<std::size_t>(i)])].y >
          s.actors[static_cast<std::size_t>(s.order[static_cast<std::size_t>(j)])].y)
        std::swap(s.order[static_cast<std::size_t>(i)], s.order[static_cast<std::size_t>(j)]);
  // Footprints: one a painting while a marked actor is on its way.
  for (int i : s.order) {
    HideAndSeekActor& a = Actors[static_cast<std::size_t>(i)];
    if (!a.Has(kMarkFootprints) || a.Arrived) continue;
    const HideAndSeekSprite& sp = s.actors[static_cast<std::size_t>(i)];
    HideAndSeekPoint at{sp.x, sp.y};
    // On the last leg to places 4 to 7, each second print is set 9 pixels right and 7 down, like a
    // left and a right foot.
    const bool even = (a.Trail.size() + 1) % 2 == 0;
    if (a.NextWaypoint < 0 && a.Place >= 4 && even) at = {sp.x + 9, sp.y + 7};
    a.Trail.push_back(at);
  }
  if (!reveal) {
    // Has to come before the shaking, which leaves out the covers found here.
    const std::array<bool, kHideAndSeekPlaces> behind = MarkCoversBehind(s);
    ShakeFidgetCovers(s, t, seeker, behind);
  } else {
    RevealCheersAndTalk();
  }
}

// While the seeker seeks: each actor's place and walking frame (the giants
// and the small ones drawn off their places) and the cheering frames.
void HideAndSeek::PlaceSeekingActors(HideAndSeekScene& s, int t, const HideAndSeekActor& seeker) {
  for (int i = 0; i < 3; ++i) {
    const HideAndSeekActor& a = Actors[static_cast<std::size_t>(i)];
    HideAndSeekSprite& sp = s.actors[static_cast<std::size_t>(i)];
    // Frames 0 and 1 walk to the right, 2 and 3 to the left. When standing, the seeker shows frame
    // 2 and a hider frame 0.
    sp.frame = a.Walking() ? t % 2 : (i == 2 ? 2 : 0);
    if (a.Walking() && a.Dir < 0) sp.frame += 2;
    // A peeker that has settled turns to look left while the seeker is on that side.
    if (i < 2 && a.Has(kMarkPeeker) && a.Arrived && a.X > seeker.X) sp.frame += 2;
    if (i < 2 && a.Has(kMarkGiant))
      sp.x = a.X - 20, sp.y = a.Y - 40;
    else if (i < 2 && a.Has(kMarkSmall))
      sp.x = a.X + 45, sp.y = a.Y + 30;
    else
      sp.x = a.X, sp.y = a.Y;
    sp.raised = sp.frame % 2 == 1;
  }
  for (int k = 0; k < characters_; ++k)
    s.cheerFrames[static_cast<std::size_t>(k)] = 2 * k + draws_.GameRandom(2);
}

// In the reveal: the seeker faces the hider found, each hider shows its pose,
// and the cheering characters cheer or sulk.
void HideAndSeek::PlaceRevealedActors(HideAndSeekScene& s, int t, const HideAndSeekActor& seeker) {
  // The low two bits give the column, so places 2 and 6 are both column 2. At the left end of the
  // range the seeker looks right, at the right end left. In between it looks towards the half that
  // holds the own hider, or the opponent if the own hider shares the seeker's column.
  const int col = seeker.Place & 3;
  int frame;
  if (MinWaypoint <= 2 && MinWaypoint == col)
    frame = 0;
  else if (MaxWaypoint >= 2 && MaxWaypoint - 1 == col)
    frame = 2;
  else if ((Actors[0].Place & 3) != col)
    frame = (Actors[0].Place & 3) <= 1 ? 2 : 0;
  else
    frame = (Actors[1].Place & 3) <= 1 ? 2 : 0;
  s.seekerFrame = frame;
  s.actors[2] = {seeker.X, seeker.Y, frame, false};
  for (int h = 0; h < 2; ++h) {
    const HideAndSeekActor& a = Actors[static_cast<std::size_t>(h)];
    HideAndSeekSprite& sp = s.actors[static_cast<std::size_t>(h)];
    if (a.Has(kMarkGiant))
      sp.x = a.X - 20, sp.y = a.Y - 40;
    else if (a.Has(kMarkSmall))
      sp.x = a.X + 35, sp.y = a.Y + 30;
    else if (a.Has(kMarkPeeker) || a.Has(kMarkBird))
      sp.x = a.X, sp.y = a.Y;
    else
      sp.x = a.X + 15, sp.y = a.Y;
    const int face = sp.x > seeker.X ? 2 : 0;
    int raise = 0;
    if (FoundHider() == h) {
      sp.frame = frame;
    } else {
      // Only a hider that was not found plays its pose. Apart from pose 2, which trembles by up to
      // 2 pixels while held 30 higher, the movement depends on the tick alone.
      switch (a.Pose) {
        case 1:
          sp.frame = face;
          raise = (t % 5) * 10;
          break;
        case 2:
          sp.frame = face;
          sp.x += draws_.GameRandom(3);
          sp.y += draws_.GameRandom(3) - 30;
          break;
        case 3:
          sp.frame = t % 4;
          raise = sp.frame % 2 ? 10 : 0;
          break;
        case 4: {
          static constexpr int frames[6] = {0, 1, 1, 2, 3, 3};
          sp.frame = frames[t % 6];
          raise = sp.frame % 2 ? 15 : 0;
          break;
        }
        case 5:
          sp.frame = t % 2;
          // Runs to and fro in eight ticks: 0, 6, 12, 18 pixels to the right, then 18, 12, 6, 0
          // with the left-facing frames.
          if (t % 8 > 3) {
            sp.frame += 2;
            sp.x = sp.x - (t % 4) * 6 + 18;
          } else {
            sp.x = sp.x + (t % 4) * 6;
          }
          raise = sp.frame % 2 ? 10 : 0;
          break;
        default:
          sp.frame = t % 2 + face;
          raise = sp.frame % 2 ? 10 : 0;
          break;
      }
    }
    sp.y -= raise;
    sp.raised = sp.frame % 2 == 1;
  }
  const bool ownFound = FoundHider() == 0;
  for (int k = 0; k < characters_; ++k) {
    const auto ks = static_cast<std::size_t>(k);
    s.cheerFrames[ks] = 2 * k + draws_.GameRandom(2);
    // The characters side with the player's hider: found, they show effect 0 at a fixed spot;
    // otherwise effect 1 jumps about by 5 pixels.
    if (ownFound) {
      s.cheerEffects[ks] = {155 + 90 * k, 25, 0, false};
    } else {
      const int dy = draws_.GameRandom(2);
      const int dx = draws_.GameRandom(2);
      s.cheerEffects[ks] = {165 + 90 * k - 5 * dx, 10 + 5 * dy, 1, false};
    }
  }
}

// The covers painted behind the giants and the peekers.
std::array<bool, kHideAndSeekPlaces> HideAndSeek::MarkCoversBehind(HideAndSeekScene& s) const {
  std::array<bool, kHideAndSeekPlaces> behind{};
  for (int p = 0; p < kHideAndSeekPlaces; ++p) {
    if (PlaceNumbers[static_cast<std::size_t>(p)] == 0) continue;
    for (int h = 0; h < 2; ++h) {
      const HideAndSeekActor& a = Actors[static_cast<std::size_t>(h)];
      const HideAndSeekSprite& sp = s.actors[static_cast<std::size_t>(h)];
      // A giant pushes back only covers of places 4 to 7 that its 110-pixel square touches, either
      // while it walks or when they are numbered above its own place.
      if (a.Has(kMarkGiant) && p >= 4 &&
          HideAndSeekCover(p).Intersects({sp.x, sp.y, sp.x + 110, sp.y + 110}) &&
          ((a.NextWaypoint >= 0 && !a.Arrived) || p > a.Place))
        behind[static_cast<std::size_t>(p)] = true;
      // A peeker stays in front of its own cover until its bird starts to carry that cover off at
      // stage 2.
      if (a.Has(kMarkPeeker) && p == a.Place &&
          (!a.Has(kMarkBird) || a.Bird < 0 || Birds[static_cast<std::size_t>(a.Bird)].Stage < 2 ||
           Birds[static_cast<std::size_t>(a.Bird)].Stage == kBirdIdle))
        behind[static_cast<std::size_t>(p)] = true;
    }
    if (behind[static_cast<std::size_t>(p)]) s.coversBehind.push_back(p);
  }
  return behind;
}

// The fidget's cover shakes while the seeker walks.
void HideAndSeek::ShakeFidgetCovers(HideAndSeekScene& s, int t, const HideAndSeekActor& seeker,
                                    const std::array<bool, kHideAndSeekPlaces>& behind) {
  for (int p = kHideAndSeekPlaces - 1; p >= 0; --p) {
    if (PlaceNumbers[static_cast<std::size_t>(p)] == 0 || behind[static_cast<std::size_t>(p)]) continue;
    bool carried = false;
    // A cover that a bird is carrying off, or has taken, must not shake any more.
    for (const HideAndSeekBird& b : Birds)
      carried = carried || (b.Closing && b.Place == p && (b.Stage == 2 || b.Stage == 3));
    if (carried) continue;
    const bool fidget = (Actors[0].Has(kMarkFidget) && Actors[0].Place == p) ||
                        (Actors[1].Has(kMarkFidget) && Actors[1].Place == p);
    // The shaking comes in bursts of three ticks out of ten, by up to 2 pixels sideways and 1 up
    // or down. Covers not reached here keep the zero offset set in SceneStep.
    if (fidget && seeker.Walking() && t % 10 < 3) {
      const int dx = draws_.GameRandom(5) - 2;
      const int dy = draws_.GameRandom(3) - 1;
      s.coverShake[static_cast<std::size_t>(p)] = {dx, dy};
    }
  }
}

// The cheers at the start of the reveal and the hiders' talk lines.
void HideAndSeek::RevealCheersAndTalk() {
  if (RevealCount <= 11 && cheers_) sounds_.Cheer("KANSEI", SoundWay::IfFree);
  const int found = FoundHider();
  // A hider that was missed speaks at once, while the one found waits until the count has passed
  // 10.
  for (int h = 0; h < 2; ++h) {
    const bool isFound = found == h;
    if (!isFound || RevealCount > 10) TalkLine(h, isFound);
  }
}

}  // namespace pm::games
