// Whole automatic matches from a seed: they end, and what they report agrees
// with itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "ballgames/soccer/SoccerHeadless.h"

using namespace pm::soccer;

namespace {

// Checks one finished match against itself: one list entry per goal, home entries equal to team
// 0's score, no draw, and a winner and result code that fit the score. A failed ASSERT leaves only
// this helper, so the caller's loop goes on with the next seed.
void CheckResult(const HeadlessMatchResult& r, int timeOption, std::uint32_t seed) {
  SCOPED_TRACE("seed " + std::to_string(seed) + " time " + std::to_string(timeOption));
  ASSERT_TRUE(r.ended) << "ticks " << r.ticks;
  int g0 = r.stats[0][0], g1 = r.stats[1][0];
  ASSERT_EQ(static_cast<int>(r.goals.size()), g0 + g1);
  int home = 0;
  for (const std::string& g : r.goals) home += g.rfind("●", 0) == 0 ? 1 : 0;
  EXPECT_EQ(home, g0);
  ASSERT_NE(g0, g1);
  EXPECT_EQ(r.winner, g0 > g1 ? 0 : 1);
  // With time option 1 the mode is 0x0900, so a win of team 0 gives 0x0900 + 0x2000 + 8 = 0x2908.
  int mode = 0x0800 + (timeOption << 8);
  EXPECT_EQ(r.code, mode + (r.winner == 0 ? 0x2000 : 0x1000) + 8);
  EXPECT_EQ(r.digits.size(), 128u);
  // In sudden death the first goal ends the match.
  if (timeOption == 2) EXPECT_EQ(g0 + g1, 1);
  if (std::getenv("SOCCER_SUMMARY"))
    std::printf("seed %u time %d score %d-%d ticks %lld penalties %d free kicks %d\n", seed, timeOption, g0,
                g1, r.ticks, r.stats[0][4] + r.stats[1][4], r.stats[0][2] + r.stats[1][2]);
}

TEST(SoccerWholeMatch, SecondHalfMatchesOfFiftySeedsEnd) {
  for (std::uint32_t seed = 1; seed <= 50; ++seed) {
    HeadlessMatchOptions o;
    o.seed = seed;
    o.timeOption = 1;
    // A match that never ends stops at this limit and fails the check of r.ended.
    o.maxTicks = 100000;
    CheckResult(RunHeadlessMatch(o), 1, seed);
  }
}

TEST(SoccerWholeMatch, FullAndSuddenDeathMatchesEnd) {
  for (int timeOption : {0, 2})
    for (std::uint32_t seed : {3u, 17u, 29u}) {
      HeadlessMatchOptions o;
      o.seed = seed;
      o.timeOption = timeOption;
      o.maxTicks = 100000;
      CheckResult(RunHeadlessMatch(o), timeOption, seed);
    }
}

TEST(SoccerWholeMatch, OneSeedPlaysTheSameMatchTwice) {
  // Folds clock, ball and possession of each step into one hash, so two runs that part even for a
  // moment get different values, barring a collision.
  auto trace = [](std::uint32_t seed) {
    std::size_t hash = 0;
    HeadlessMatchOptions o;
    o.seed = seed;
    o.onStep = [&](const SoccerMatch& m) {
      // The 7 is added so that zeros count too; a leading 0 would leave the hash at 0.
      for (int v : {m.Tick, m.GameSeconds, m.BallX, m.BallY, m.Possession.team, m.Possession.player})
        hash = hash * 1000003u + static_cast<std::size_t>(v + 7);
    };
    HeadlessMatchResult r = RunHeadlessMatch(o);
    return std::make_pair(hash, r.ticks);
  };
  EXPECT_EQ(trace(7), trace(7));
  EXPECT_NE(trace(7).first, trace(8).first);
}

TEST(SoccerWholeMatch, ContestStartTag) {
  HeadlessMatchOptions o;
  o.seed = 5;
  o.contest = true;
  EXPECT_EQ(RunHeadlessMatch(o).contestTag, "GAME08_11");
  o.contest = false;
  EXPECT_EQ(RunHeadlessMatch(o).contestTag, "");
}

}  // namespace
