// The hurdle race's rules without a window.
#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "games/GameBooking.h"
#include "games/GameDraws.h"
#include "games/GameHubState.h"
#include "games/GameResults.h"
#include "games/GameSounds.h"
#include "games/hurdle/HurdleRace.h"

using namespace pm::games;

namespace {

// Draws from a script, then n - 1 for every draw (no stumble, no jitter).
class ScriptDraws final : public DrawGenerators {
 public:
  int SimpleRandom(int n) override { return Next(n); }
  double SimpleReal() override { return 0.5; }
  int MTRandomInt(int n) override { return Next(n); }
  // A scripted value is reduced modulo n, so 7 gives 7 for n 10 but 1 for n 3. With n at 0 or
  // below the result is 0 and no script entry is used up, which also avoids a division by zero.
  int Next(int n) {
    if (n <= 0) return 0;
    if (!script.empty()) {
      const int v = script.front();
      script.pop_front();
      return v % n;
    }
    return n - 1;
  }
  std::deque<int> script;
};

// The members are built in the order written here, and later ones take references to earlier ones:
// the draws need the hub and the generators, and the race needs the draws, the hub, the sounds and
// the records. Moving one up would hand over an object that is not built yet.
template <typename Generators>
struct HurdleFixture {
  GameHubState hub;
  Generators generators;
  GameDraws draws{hub, generators};
  RecordingSoundOutput output;
  GameSounds sounds{output, false, false};
  StandInGameRecords records;
  HurdleRace race{draws, hub, sounds, &records, {9, 9}, 2, true, true};

  explicit HurdleFixture(int option = 2, bool autoPlay = false) {
    hub.ResetForShowing();
    draws.SetRandomBlock(10);
    race.Show(option, autoPlay);
  }
  void EndOpening() {
    while (race.Opening()) race.Tick();
  }
  // In the middle of the hurdles: past the run-up, the track scrolling.
  void MidRace() {
    EndOpening();
    // The position is set by hand after the opening has really been ticked through, so distances
    // can be chosen from a known place whatever the run-up did.
    race.TickCount = 100;
    race.Scroll = 500;
    race.Own.X = 240;
    race.Opp.X = 200;
  }
};
using Scripted = HurdleFixture<ScriptDraws>;

// Clicks with the next hurdle D pixels beyond p and lets it go by.
int JumpAt(int d) {
  Scripted f;
  f.MidRace();
  HurdleSlot& h = f.race.Next();
  // The slot is noted before the ticks, because NextHurdle moves on once the hurdle has gone by.
  const int slot = f.race.NextHurdle;
  h.x = f.race.Own.P() + d;
  f.race.Jump();
  // A jump sets Airborne to 16, so 22 ticks cover the whole flight and the landing.
  for (int t = 0; t < 22; ++t) f.race.Tick();
  return f.race.Ring[static_cast<std::size_t>(slot)].state[0];
}

// 45 is the perfect distance, and the tried values from 35 to 55 around it are good. From 60 on
// the click comes too soon, and the hurdle ends up knocked.
TEST(HurdleRace, JumpWindowsByDistance) {
  EXPECT_EQ(JumpAt(45), kHurdlePerfect);
  for (int d : {35, 40, 50, 55}) EXPECT_EQ(JumpAt(d), kHurdleGood) << d;
  for (int d : {60, 65, 80}) EXPECT_EQ(JumpAt(d), kHurdleKnocked) << d;
}

TEST(HurdleRace, AHurdleAtThirtyOnTheGroundIsKnockedBeforeAClick) {
  Scripted f;
  f.MidRace();
  // The tick brings the hurdle 5 pixels nearer before it is judged, so 35 here means 30 at the
  // check.
  f.race.Next().x = f.race.Own.P() + 35;
  f.race.Tick();
  EXPECT_EQ(f.race.Next().state[0], kHurdleKnocked);
  EXPECT_TRUE(f.race.Next().knocked[0]);
  f.race.Jump();
  EXPECT_EQ(f.race.Own.Airborne, 0) << "a knocked hurdle takes no jump";
}

TEST(HurdleRace, ClicksInTheAirOnATouchedHurdleOrAutomaticDoNothing) {
  Scripted f;
  f.MidRace();
  f.race.Next().x = f.race.Own.P() + 100;
  f.race.Jump();
  ASSERT_EQ(f.race.Own.Airborne, 16);
  // A click that was accepted would set Airborne back to 16, so the value 5 shows that it was
  // ignored.
  f.race.Own.Airborne = 5;
  f.race.Jump();
  EXPECT_EQ(f.race.Own.Airborne, 5);
  // With the runner back on the ground, only the state left on the hurdle by the first click can
  // refuse this one.
  f.race.Own.Airborne = 0;
  f.race.Jump();
  EXPECT_EQ(f.race.Own.Airborne, 0) << "the hurdle already has a state";
  Scripted a(2, true);
  a.MidRace();
  a.race.Next().x = a.race.Own.P() + 100;
  a.race.Jump();
  EXPECT_EQ(a.race.Next().state[0], kHurdleUntouched);
}

TEST(HurdleRace, AJumpInTheOpeningIsTakenAgainstTheFirstHurdle) {
  Scripted f;
  ASSERT_TRUE(f.race.Opening());
  f.race.Jump();
  EXPECT_EQ(f.race.Ring[0].state[0], kHurdleGood);
  EXPECT_EQ(f.race.Own.Push, -5);
  // The first hurdle is knocked when it reaches the runner.
  int ticks = 0;
  while (f.race.Ring[0].state[0] != kHurdleKnocked && ++ticks < 400) f.race.Tick();
  EXPECT_EQ(f.race.Ring[0].state[0], kHurdleKnocked);
}

TEST(HurdleRace, AutomaticPlayMidRaceClearsManualPlayAndGoesOnWithThePlan) {
  Scripted f;
  f.MidRace();
  EXPECT_EQ(f.hub.ManualPlay, 1);
  // Automatic play reads its next action from Plans at this index, so entry 3 is the one that must
  // act, and the index then moves to 4.
  f.race.PlanIndex[0] = 3;
  f.race.SetAuto(true);
  EXPECT_EQ(f.hub.ManualPlay, 0);
  f.race.SetAuto(false);
  EXPECT_EQ(f.hub.ManualPlay, 0) << "cleared for good";
  f.race.SetAuto(true);
  const int e = f.race.Plans[0][3];
  // Each kind of entry acts at its own distance. The 5 added below makes up for the tick's own
  // approach: a perfect entry starts at 50 and is at 45 when it is judged.
  const int d = e == kPlanGood ? 40 : e == kPlanPerfect ? 45 : 30;
  f.race.Next().x = f.race.Own.P() + d + 5;
  f.race.Tick();
  EXPECT_EQ(f.race.PlanIndex[0], 4) << "the entry acted";
}

TEST(HurdleRace, PlanEntriesByTheirDraws) {
  // a = GameRandom(10), then the second draw where there is one.
  struct Case {
    std::deque<int> draws;
    int entry;
  };
  // A first draw of 0 to 2 is perfect without a second draw. For 3 to 6 the second draw picks good
  // (0) or perfect (1), and for 7 to 9 it picks good, perfect or knock (2).
  const Case cases[] = {{{0}, kPlanPerfect},    {{2}, kPlanPerfect}, {{3, 0}, kPlanGood},
                        {{6, 1}, kPlanPerfect}, {{7, 0}, kPlanGood}, {{9, 1}, kPlanPerfect},
                        {{8, 2}, kPlanKnock}};
  int perfect = 0, good = 0, knock = 0;
  for (const Case& c : cases) {
    Scripted f(0);
    // The script is filled after the fixture is built, so its first numbers go to the plan that
    // ChooseOption draws anew.
    f.generators.script = c.draws;
    ASSERT_TRUE(f.race.ChooseOption(0));
    EXPECT_EQ(f.race.Plans[0][0], c.entry);
  }
  // Enumerating every draw: perfect 0.6, good 0.3, knock 0.1 (in 60ths).
  for (int a = 0; a < 10; ++a) {
    // Each first draw weighs 6 of the 60 parts, shared evenly among its second draws. Perfect gets
    // 3 x 6 + 4 x 3 + 3 x 2 = 36.
    if (a < 3) {
      perfect += 6;
    } else if (a <= 6) {
      perfect += 3;
      good += 3;
    } else {
      perfect += 2;
      good += 2;
      knock += 2;
    }
  }
  EXPECT_EQ(perfect, 36);
  EXPECT_EQ(good, 18);
  EXPECT_EQ(knock, 6);
  // The two lengths differ by 1180, which is 295 for each of the 4 extra hurdles.
  EXPECT_EQ(CourseLengthOf(6), 2070);
  EXPECT_EQ(CourseLengthOf(10), 3250);
  // An option outside the list falls back to 10 hurdles.
  EXPECT_EQ(HurdlesOfOption(7), 10);
}

TEST(HurdleRace, EveryHurdleIsCountedOnce) {
  for (int option : {0, 1, 2}) {
    HurdleFixture<SeededGenerators> f(option, true);
    // A multiset keeps repeats, so a hurdle counted twice shows up as a count of 2.
    std::multiset<int> numbers;
    f.race.onCounted = [&](int n, int, int) { numbers.insert(n); };
    int ticks = 0;
    while (!f.race.Tick().ended && ++ticks < 100000) {
    }
    // The second call must add nothing: hurdles still open at the end are counted once, however
    // often the digits are asked for.
    f.race.FinalDigits();
    f.race.FinalDigits();
    const int count = HurdlesOfOption(option);
    ASSERT_EQ(static_cast<int>(numbers.size()), count);
    for (int n = 0; n < count; ++n) EXPECT_EQ(numbers.count(n), 1u) << n;
    EXPECT_EQ(f.race.Stats[0][3], count);
    // The mask drops the top four bits, so the check holds whoever wins. The option sits above the
    // low byte, so option 2 expects 0x0A06.
    EXPECT_EQ(f.race.ResultCode() & 0x0FFF, 0x0806 + option * 256);
  }
}

// Both runners cross in the same tick. A clear gap gives Result 0, the player's win, at once,
// while a close one starts the photo finish, which takes 51 ticks until PhotoCount turns negative.
TEST(HurdleRace, SameStepFinishesMoreThanFiveApartGoToThePlayer) {
  Scripted f;
  f.EndOpening();
  f.race.TickCount = 200;
  f.race.Scroll = f.race.CourseLength() + 100;
  f.race.Own.X = 508;  // ends at 513
  f.race.Opp.X = 470;  // with a push ends at 480
  f.race.Opp.Push = 5;
  f.race.Tick();
  EXPECT_EQ(f.race.Result, 0);
  EXPECT_EQ(f.race.FinishCount, 0);
  // Within 5 pixels both: the photo finish.
  Scripted g;
  g.EndOpening();
  g.race.TickCount = 200;
  g.race.Scroll = g.race.CourseLength() + 100;
  g.race.Own.X = 506;
  g.race.Opp.X = 466;
  g.race.Tick();
  EXPECT_EQ(g.race.PhotoCount, 0);
  int ticks = 0;
  while (g.race.PhotoCount >= 0) {
    g.race.Tick();
    ++ticks;
  }
  EXPECT_EQ(ticks, 51);
}

// Each call counts one hurdle for both sides, own state first. The first four fields of eight
// digits hold perfect, good, knocked and all hurdles counted. An untouched hurdle adds only to the
// last of these, so the opponent has 1 knocked out of 2.
TEST(HurdleRace, ResultDigits) {
  Scripted f;
  f.race.CountHurdleColours(kHurdlePerfect, kHurdleKnocked);
  f.race.CountHurdleColours(kHurdleGood, kHurdleUntouched);
  EXPECT_EQ(f.race.HurdleResultDigits(0),
            "00000001"
            "00000001"
            "00000000"
            "00000002"
            "00000000"
            "00000000"
            "00000000"
            "00000000");
  EXPECT_EQ(f.race.HurdleResultDigits(1),
            "00000000"
            "00000000"
            "00000001"
            "00000002"
            "00000000"
            "00000000"
            "00000000"
            "00000000");
}

}  // namespace
