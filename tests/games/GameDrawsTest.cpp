#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/random/MTRandom.h"
#include "foundation/random/SimpleRandom.h"
#include "games/GameDraws.h"
#include "games/GameHubState.h"

using namespace pm::games;

TEST(SimpleGenerator, DrawsAsTheProcessWideGenerator) {
  for (std::int32_t seed : {0, 1, 12345, -7}) {
    pm::SetRandSeed(seed);
    SimpleGenerator g(seed);
    for (int i = 0; i < 200; ++i) {
      int n = 1 + i % 37;
      ASSERT_EQ(g.Random(n), pm::Random(n)) << "seed " << seed << " draw " << i;
    }
    EXPECT_EQ(g.RandSeed(), pm::RandSeed());
    EXPECT_DOUBLE_EQ(g.RandomReal(), pm::Random());
  }
  SimpleGenerator g(3);
  EXPECT_EQ(g.Random(0), 0);
  EXPECT_EQ(g.Random(-4), 0);
}

namespace {
// A generator pair that says which one answered: the simple generator gives
// 1000 + n, MT19937 2000 + n.
class MarkingGenerators : public DrawGenerators {
 public:
  int SimpleRandom(int n) override { return 1000 + n; }
  double SimpleReal() override { return 0.5; }
  int MTRandomInt(int n) override { return 2000 + n; }
};

struct PlanStep {
  int block;
  int count;
};

// The sources of a run of draws as a string of S and M.
std::string Sources(std::uint64_t start, std::vector<PlanStep> plan) {
  GameHubState hub;
  hub.DrawCount = start;
  MarkingGenerators gens;
  GameDraws draws(hub, gens);
  std::string out;
  for (const PlanStep& step : plan) {
    draws.SetRandomBlock(step.block);
    for (int i = 0; i < step.count; ++i) out += draws.GameRandom(1) >= 2000 ? 'M' : 'S';
  }
  EXPECT_EQ(hub.DrawCount, start + out.size());
  return out;
}
}  // namespace

TEST(GameRandom, BlocksAlternateBetweenTheGenerators) {
  struct Case {
    const char* name;
    std::uint64_t start;
    std::vector<PlanStep> plan;
    std::string expected;
  };
  const std::string s30(30, 'S'), m30(30, 'M');
  const Case cases[] = {
      {"block 30 from program start", 0, {{30, 90}}, s30 + m30 + s30},
      // A new window with B 10 does not reset the count: draws 90-99 are block
      // 9 (MT19937), 100-109 block 10 (simple).
      {"block 10 after 90 draws",
       0,
       {{30, 90}, {10, 20}},
       s30 + m30 + s30 + std::string(10, 'M') + std::string(10, 'S')},
      // 0 counts as a block of one draw.
      {"block 0", 0, {{0, 4}}, "SMSM"},
      {"count crossing 2^32", (1ULL << 32) - 2, {{1, 4}}, "SMSM"},
      // 2^32 - 2 is the last draw of an even block of three.
      {"count crossing 2^32, block 3", (1ULL << 32) - 2, {{3, 6}}, "SMMMSS"},
  };
  for (const Case& c : cases) EXPECT_EQ(Sources(c.start, c.plan), c.expected) << c.name;
}

// The hub's count and block belong to the hub: set from outside between two
// draws (a hub shown again, a count put back), the next draw follows them.
TEST(GameRandom, CountAndBlockSetOnTheHubBetweenDrawsAreFollowed) {
  GameHubState hub;
  MarkingGenerators gens;
  GameDraws draws(hub, gens);
  const auto next = [&] { return draws.GameRandom(1) >= 2000 ? 'M' : 'S'; };
  draws.SetRandomBlock(10);
  EXPECT_EQ(next(), 'S');  // draw 0
  hub.DrawCount = 15;      // into the middle of an MT block
  EXPECT_EQ(next(), 'M');
  hub.DrawCount = 3;  // back into the first block
  EXPECT_EQ(next(), 'S');
  hub.RandomBlock = 2;  // draws 4 and 5 are now block 2, draw 6 block 3
  EXPECT_EQ(std::string({next(), next(), next()}), "SSM");
}

TEST(GameRandom, Draw95WithBlock10ComesFromMT) {
  EXPECT_EQ(SourceOfDraw(95, 10), DrawSource::MT);
  EXPECT_EQ(SourceOfDraw(29, 30), DrawSource::Simple);
  EXPECT_EQ(SourceOfDraw(30, 30), DrawSource::MT);
  EXPECT_EQ(SourceOfDraw(60, 30), DrawSource::Simple);
}

TEST(GameRandom, DrawRandomDoesNotCountAndPlainRandomUsesTheSimpleGenerator) {
  GameHubState hub;
  hub.RandomBlock = 2;
  hub.DrawCount = 2;  // an MT block
  MarkingGenerators gens;
  GameDraws draws(hub, gens);
  EXPECT_EQ(draws.DrawRandom(5), 2005);
  EXPECT_EQ(hub.DrawCount, 2u);
  EXPECT_EQ(draws.Random(5), 1005);
  EXPECT_EQ(hub.DrawCount, 2u);
}

TEST(GameRandom, SeededGeneratorsRepeatTheProcessWideSequence) {
  // The program seeds with SetRandSeed(S) and MTSeed(S); a seeded pair must
  // give the same game.
  const std::uint32_t seed = 4242;
  pm::SetRandSeed(static_cast<std::int32_t>(seed));
  pm::MTSeed(seed);
  GameHubState processHub, seededHub;
  processHub.RandomBlock = seededHub.RandomBlock = 7;
  GameDraws processDraws(processHub, ProcessGenerators::Instance());
  SeededGenerators seeded(seed);
  GameDraws seededDraws(seededHub, seeded);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(processDraws.GameRandom(100), seededDraws.GameRandom(100)) << i;
    ASSERT_EQ(processDraws.Random(10), seededDraws.Random(10)) << i;
  }
}
