// Hide and seek's rules without a window, with scripted and seeded draws.
#include <gtest/gtest.h>

#include <deque>

#include "games/GameBooking.h"
#include "games/GameDraws.h"
#include "games/GameHubState.h"
#include "games/GameResults.h"
#include "games/GameSounds.h"
#include "games/hideseek/HideAndSeek.h"

using namespace pm::games;

namespace {

// Counted draws answered from a script (a value >= n is taken mod n); once
// the script is used up every draw answers `rest`.
class ScriptDraws final : public DrawGenerators {
 public:
  int SimpleRandom(int n) override { return Next(n); }
  double SimpleReal() override { return 0.5; }
  int MTRandomInt(int n) override { return Next(n); }
  int Next(int n) {
    if (n <= 0) return 0;
    int v = rest;
    if (!script.empty()) {
      v = script.front();
      script.pop_front();
    }
    return ((v % n) + n) % n;
  }
  std::deque<int> script;
  int rest = 1;
};

struct HideAndSeekFixture {
  GameHubState hub;
  ScriptDraws generators;
  GameDraws draws{hub, generators};
  RecordingSoundOutput output;
  GameSounds sounds{output, false, false};
  StandInGameRecords records;
  HideAndSeek game{draws, hub, sounds, &records, {9, 9, 9}, 0, true, true};

  HideAndSeekFixture() {
    hub.ResetForShowing();
    draws.SetRandomBlock(50);
  }
  void Script(std::initializer_list<int> values) { generators.script.assign(values.begin(), values.end()); }
  void Close(std::initializer_list<int> places) {
    for (int p : places) {
      game.PlaceNumbers[static_cast<std::size_t>(p)] = 0;
      --game.OpenPlaces;
    }
  }
};

TEST(HideAndSeek, PickHideAndSeekPlaceDrawsUntilThePlaceQualifies) {
  struct Case {
    HideAndSeekUse use;
    std::vector<int> closed;
    int own, opp;
    std::initializer_list<int> script;
    int expected;
  };
  const Case cases[] = {
      {HideAndSeekUse::Own, {2}, 0, -1, {2, 3}, 3},                      // closed 2 skipped
      {HideAndSeekUse::Opponent, {}, 4, -1, {4, 6}, 6},                  // not the own place
      {HideAndSeekUse::Seeker, {}, 1, 2, {1, 2, 7}, 7},                  // not a hider's place
      {HideAndSeekUse::Seeker, {0, 3, 4, 5, 6, 7}, 1, 2, {0, 5, 2}, 2},  // two open: a hider's
      {HideAndSeekUse::Bird, {}, 1, 2, {1, 1, 5, 2}, 5},                 // wide: 1 refused, then 5
      {HideAndSeekUse::Bird, {}, 1, 2, {1, 0}, 1},                       // GameRandom(3) = 0: any open
      {HideAndSeekUse::Bird, {3, 4, 5, 6}, 1, 2, {1}, 1},                // four open: any open, no draw of 3
      {HideAndSeekUse::Warp, {7}, 1, 2, {1, 2, 7, 0}, 0},
  };
  for (const Case& c : cases) {
    HideAndSeekFixture f;
    for (int p : c.closed) f.Close({p});
    f.game.Actors[0].Place = c.own;
    f.game.Actors[1].Place = c.opp;
    f.Script(c.script);
    EXPECT_EQ(f.game.PickHideAndSeekPlace(c.use), c.expected) << static_cast<int>(c.use);
    EXPECT_TRUE(f.generators.script.empty()) << "draws used " << static_cast<int>(c.use);
  }
}

TEST(HideAndSeek, NoStateMakesThePlaceDrawSpin) {
  HideAndSeekFixture f;
  f.Close({0, 1, 2, 3, 4, 5, 6, 7});
  f.generators.rest = 3;
  EXPECT_EQ(f.game.PickHideAndSeekPlace(HideAndSeekUse::Warp), 0);
  HideAndSeekFixture g;
  g.Close({0, 1, 2, 3, 4, 5});
  g.game.Actors[0].Place = 6;
  g.game.Actors[1].Place = 7;
  // No open place but the hiders': an open place, without a draw.
  EXPECT_EQ(g.game.PickHideAndSeekPlace(HideAndSeekUse::Warp), 6);
}

TEST(HideAndSeek, TheSeekerAsksTheHigherPriorityFirst) {
  struct Case {
    int ownMarks, oppMarks;
    std::initializer_list<int> script;
    int place;
  };
  const Case cases[] = {
      // Bird (5) before plain (0): found on its weight 3 at the first draw.
      {kMarkPlain, kMarkBird, {0}, 6},
      // Peeker first; its draw misses, the plain own is found.
      {kMarkPlain, kMarkPeeker, {1, 0}, 2},
      // Equal scores: GameRandom(2) = 1 asks the opponent first.
      {kMarkPlain, kMarkPlain, {1, 0}, 6},
      // Nobody by weight: the fallback place, then nothing more.
      {kMarkSmall, kMarkInvisible, {1, 1, 3}, 3},
  };
  for (const Case& c : cases) {
    HideAndSeekFixture f;
    f.game.Actors[0].Place = 2;
    f.game.Actors[1].Place = 6;
    f.game.Actors[0].Marks = c.ownMarks;
    f.game.Actors[1].Marks = c.oppMarks;
    f.Script(c.script);
    f.generators.rest = 1;
    f.game.SeekerChooses();
    EXPECT_EQ(f.game.Actors[2].Place, c.place);
    EXPECT_EQ(f.game.Actors[2].Dir, 1);
    if (f.game.IsHiderPlace(c.place)) {
      EXPECT_EQ(f.game.Actors[2].Bird, c.place == 2 ? 0 : 1);
    }
  }
  EXPECT_EQ(HideAndSeekSeekWeight(kMarkPlain), 10);
  EXPECT_EQ(HideAndSeekSeekWeight(kMarkGiant | kMarkBird), 3) << "the first mark decides";
  EXPECT_EQ(HideAndSeekPriority(kMarkInvisible), -2);
}

TEST(HideAndSeek, BirdsNeverShareAPlaceAndABirdMarkGetsTheFirstBird) {
  {
    // Two chance birds drawing the same place: the second stays idle.
    HideAndSeekFixture f;
    f.game.Actors[0].Place = 0;
    f.game.Actors[1].Place = 1;
    f.Script({0, 5, 1, 0, 5, 1});
    f.game.AssignBirds();
    EXPECT_EQ(f.game.Birds[0].Place, 5);
    EXPECT_TRUE(f.game.Birds[0].Closing);
    EXPECT_EQ(f.game.Birds[1].Place, -1);
  }
  {
    // The own character has the bird mark: bird 0 goes to its place and
    // closes it; bird 1 may still come there by chance.
    HideAndSeekFixture f;
    f.game.Actors[0].Place = 3;
    f.game.Actors[0].Marks = kMarkBird;
    f.game.Actors[1].Place = 1;
    f.Script({0, 3, 0, 0});
    f.game.AssignBirds();
    EXPECT_EQ(f.game.Birds[0].Place, 3);
    EXPECT_TRUE(f.game.Birds[0].Closing);
    EXPECT_EQ(f.game.Actors[0].Bird, 1) << "the chance bird closing the place too";
    EXPECT_EQ(f.game.Birds[1].Place, 3);
  }
  {
    // A chance bird on a hider's place closes it only on GameRandom(3) = 0,
    // and then marks the hider.
    HideAndSeekFixture f;
    f.game.Actors[0].Place = 4;
    f.game.Actors[1].Place = 1;
    f.Script({0, 1, 0, 0, 1, 5});
    f.game.AssignBirds();
    EXPECT_EQ(f.game.Birds[0].Place, 1);
    EXPECT_TRUE(f.game.Birds[0].Closing);
    EXPECT_TRUE(f.game.Actors[1].Has(kMarkBird));
    EXPECT_EQ(f.game.Actors[1].Bird, 0);
    EXPECT_EQ(f.game.Birds[1].Place, -1) << "GameRandom(6) = 1: no second bird";
  }
}

TEST(HideAndSeek, AClosingBirdAndTheSearchCloseAPlaceOnce) {
  HideAndSeekFixture f;
  f.game.Actors[0].Place = 3;
  f.game.Actors[0].Marks = kMarkBird;
  f.game.Actors[0].Arrived = f.game.Actors[1].Arrived = true;
  f.game.Actors[1].Place = 6;
  f.Script({1, 1});
  f.game.AssignBirds();
  int ticks = 0;
  while (f.game.Birds[0].Stage != 3 && ++ticks < 500) {
    ++f.game.TickCount;
    f.game.MoveBirds();
  }
  ASSERT_EQ(f.game.Birds[0].Stage, 3);
  EXPECT_EQ(f.game.PlaceNumbers[3], 0);
  EXPECT_EQ(f.game.OpenPlaces, 7);
  // The hider warped away; the seeker searches place 3 and finds nobody.
  f.game.Actors[0].Place = 5;
  f.game.Actors[2].Place = 3;
  f.game.Actors[2].Arrived = true;
  f.game.Actors[2].Dir = 0;
  f.game.Opening = false;
  f.game.RevealCount = 39;
  f.game.WarpFailed = true;
  f.game.Result = -1;
  f.game.Tick();
  EXPECT_EQ(f.game.OpenPlaces, 7) << "the place was already closed";
  EXPECT_EQ(f.game.RoundNo, 1) << "the next round started";
}

TEST(HideAndSeek, TheWalkNarrowsWithClosedColumns) {
  struct Case {
    std::vector<int> closed;
    int min, max;
  };
  const Case cases[] = {
      {{0}, 0, 4},    {{0, 4}, 1, 4},       {{0, 4, 1, 5}, 2, 4}, {{1, 5}, 0, 4},
      {{3, 7}, 0, 3}, {{3, 7, 2, 6}, 0, 2}, {{0, 4, 3, 7}, 1, 3}, {{0, 4, 1, 5, 2, 6}, 3, 4}};
  for (const Case& c : cases) {
    HideAndSeekFixture f;
    for (int p : c.closed) f.game.PlaceNumbers[static_cast<std::size_t>(p)] = 0;
    f.game.NarrowRange();
    EXPECT_EQ(f.game.MinWaypoint, c.min);
    EXPECT_EQ(f.game.MaxWaypoint, c.max);
  }
  // With column 0 closed the actors start 80 pixels left of waypoint 1.
  HideAndSeekFixture f;
  f.Close({0, 4});
  f.game.NarrowRange();
  f.game.StartHideAndSeekRound();
  for (const HideAndSeekActor& a : f.game.Actors) {
    EXPECT_EQ(a.X, 230 - 80);
    EXPECT_EQ(a.CurWaypoint, 1);
    EXPECT_EQ(a.TargetX, 230);
  }
  EXPECT_EQ(f.game.Actors[0].Y, 230);
  EXPECT_EQ(f.game.Actors[1].Y, 130);
  EXPECT_EQ(f.game.Actors[2].Y, 330);
}

// Plays rounds to the end; `key` at the first tick of each round (0 none).
int PlayToTheEnd(HideAndSeek& game, int key) {
  int picked = 0, ticks = 0;
  while (ticks < 200000) {
    if (key && game.Choosing() && game.RoundNo != picked) {
      picked = game.RoundNo;
      game.KeyChoice(key);
    }
    ++ticks;
    if (game.Tick().ended) return ticks;
  }
  return -1;
}

TEST(HideAndSeek, TwoOpenPlacesWithoutAWarpEndInAFind) {
  HideAndSeekFixture f;
  SeededGenerators seeded(9);
  GameDraws draws(f.hub, seeded);
  HideAndSeek game(draws, f.hub, f.sounds, nullptr, {9, 9, 9}, 6, true, true);
  game.Show();
  while (game.Opening) game.Tick();
  for (int p : {0, 1, 2, 4, 5, 6}) game.PlaceNumbers[static_cast<std::size_t>(p)] = 0;
  game.OpenPlaces = 2;
  game.NarrowRange();
  game.StartHideAndSeekRound();
  const int round = game.RoundNo;
  ASSERT_GT(PlayToTheEnd(game, 0), 0);
  EXPECT_EQ(game.RoundNo, round);
  EXPECT_NE(game.FoundHider(), -1);
  EXPECT_EQ(game.WarpOutcome, 0);
}

TEST(HideAndSeek, APlayerWhoNeverChoosesStillPlays) {
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    HideAndSeekFixture f;
    SeededGenerators seeded(seed);
    GameDraws draws(f.hub, seeded);
    HideAndSeek game(draws, f.hub, f.sounds, nullptr, {9, 9, 9}, 6, true, true);
    game.Show();
    ASSERT_GT(PlayToTheEnd(game, 0), 0);
    EXPECT_EQ(game.ResultCode() & 0x08FF, 0x0802) << seed;
  }
  // Choosing by key every round keeps the game played by hand.
  HideAndSeekFixture f;
  SeededGenerators seeded(4);
  GameDraws draws(f.hub, seeded);
  HideAndSeek game(draws, f.hub, f.sounds, nullptr, {9, 9, 9}, 6, true, true);
  game.Show();
  int picked = 0;
  while (true) {
    if (game.Choosing() && game.RoundNo != picked) {
      picked = game.RoundNo;
      for (int p = 0; p < 8; ++p)
        if (game.PlaceNumbers[static_cast<std::size_t>(p)]) {
          game.KeyChoice(p + 1);
          EXPECT_EQ(game.Actors[0].Place, p);
          break;
        }
    }
    if (game.Tick().ended) break;
  }
  EXPECT_EQ(game.ResultCode() & 0x0800, 0);
}

TEST(HideAndSeek, AClosedDigitOrAnotherKeyTakesThePresetPlace) {
  for (int key : {1, 0, 9}) {
    HideAndSeekFixture f;
    f.generators.rest = 1;
    f.game.Show();
    while (f.game.Opening) f.game.Tick();
    f.game.PlaceNumbers[0] = 0;
    const int preset = f.game.Actors[0].Place;
    ASSERT_NE(preset, 0);
    ASSERT_TRUE(f.game.Choosing());
    f.game.KeyChoice(key);
    EXPECT_EQ(f.game.Actors[0].Place, preset);
    EXPECT_EQ(f.game.Actors[0].Laps, 0);
    EXPECT_FALSE(f.game.ManualThisRound);
    EXPECT_FALSE(f.game.Choosing());
  }
  // A click on an open cover picks it by hand.
  HideAndSeekFixture f;
  f.game.Show();
  while (f.game.Opening) f.game.Tick();
  const HideAndSeekRect c = HideAndSeekCover(6);
  f.game.MouseDown(c.right - 1, c.bottom - 1);
  EXPECT_EQ(f.game.Actors[0].Place, 6);
  EXPECT_TRUE(f.game.ManualThisRound);
}

TEST(HideAndSeek, ResultDigitsOfLostAndWonGames) {
  HideAndSeekFixture f;
  f.game.Stats[0] = {3, 2, 1, 1, 2, 5};
  f.game.Result = 1;
  EXPECT_EQ(f.game.HideAndSeekResultDigits(0),
            "00000003"
            "00000002"
            "00000001"
            "00000001"
            "00000002"
            "00000005"
            "00000000"
            "00000000"
            "00000000"
            "00000000");
  f.game.Result = 0;
  EXPECT_EQ(DigitsFieldValue(f.game.HideAndSeekResultDigits(0), 7), 3);
  // The round count: warp saves and the lowest mark number.
  f.game.Stats = {};
  f.game.Actors[0].Place = 1;
  f.game.Actors[0].Marks = kMarkWarped | kMarkGiant | kMarkBird;
  f.game.Actors[1].Place = 2;
  f.game.Actors[1].Marks = kMarkPlain;
  f.game.Actors[2].Place = 2;
  f.game.CountHideAndSeekRound();
  EXPECT_EQ(f.game.Stats[0], (std::array<int, 6>{1, 1, 0, 1, 1, 1}));
  EXPECT_EQ(f.game.Stats[1], (std::array<int, 6>{1, 0, 1, 0, 0, 0}));
  EXPECT_EQ(f.game.Actors[0].Marks, kMarkGiant | kMarkBird);
}

TEST(HideAndSeek, EverySeedEndsAndRepeats) {
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    std::string first;
    for (int round = 0; round < (seed <= 5 ? 2 : 1); ++round) {
      GameHubState hub;
      hub.ResetForShowing();
      SeededGenerators seeded(seed);
      GameDraws draws(hub, seeded);
      draws.SetRandomBlock(50);
      SilentSoundOutput silent;
      GameSounds sounds(silent, false, false);
      HideAndSeek game(draws, hub, sounds, nullptr, {9, 9, 9}, 6, true, true);
      game.Show();
      const int ticks = PlayToTheEnd(game, static_cast<int>(seed % 9));
      ASSERT_GT(ticks, 0) << "seed " << seed;
      const std::string trace = std::to_string(ticks) + game.HideAndSeekResultDigits(0);
      if (round == 0)
        first = trace;
      else
        EXPECT_EQ(trace, first);
    }
  }
}

}  // namespace
