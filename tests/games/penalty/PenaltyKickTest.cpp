#include <gtest/gtest.h>

#include "games/GameBooking.h"
#include "games/GameDraws.h"
#include "games/GameHubState.h"
#include "games/GameResults.h"
#include "games/GameSounds.h"
#include "games/penalty/PenaltyKick.h"

using namespace pm::games;

namespace {
// Books kicks "G" (scored), "M" (missed), "T" (slipped in after a touch),
// own team first, until decided; the decision after each kick.
std::string Judge(const std::string& kicks, PKScore& score) {
  std::string decisions;
  int side = 0;
  for (char k : kicks) {
    if (score.Decision != 0) break;
    score.StartKick();
    score.BookKick(side, k != 'M', k == 'T', 0, false);
    decisions += static_cast<char>('0' + score.Decision);
    side = 1 - side;
  }
  return decisions;
}
}  // namespace

TEST(PKScore, DecisionsOfRegularKicksAndSuddenDeath) {
  struct Case {
    const char* name;
    std::string kicks;
    std::string decisions;
  };
  const Case cases[] = {
      {"3-0 after six kicks", "GMGMGM", "000002"},
      {"0-3 after six kicks", "MGMGMG", "000001"},
      // Own 4 of 5, the opponent 3 of 4 after nine kicks: the tenth decides
      // only when missed.
      {"tenth missed",
       "GGGGGMGGM"
       "M",
       "0000000002"},
      {"tenth scored: sudden death",
       "GGGGGMGGM"
       "G",
       "0000000000"},
      // Sudden death: 1-1 goes on, 1-0 ends after the opponent's kick.
      {"pair 1-1 then 1-0",
       "GGGGGGGGGG"
       "GG"
       "GM",
       std::string(13, '0') + "2"},
      {"pair 0-1",
       "GGGGGGGGGG"
       "MG",
       std::string(11, '0') + "1"},
  };
  for (const Case& c : cases) {
    PKScore score;
    EXPECT_EQ(Judge(c.kicks, score), c.decisions) << c.name;
  }
}

TEST(PKScore, TheBlockOfTenStartsAgainAtKick20) {
  PKScore score;
  // Ten pairs of equal kicks: all goals up to kick 19.
  Judge(std::string(20, 'G'), score);
  EXPECT_EQ(score.Decision, 0);
  EXPECT_EQ(score.KickNo, 20);
  EXPECT_EQ(score.OwnSum(), 5);
  score.StartKick();
  EXPECT_EQ(score.OwnSum(), 0);
  EXPECT_EQ(score.OppSum(), 0);
  score.BookKick(0, true, false, 0, false);
  score.StartKick();
  score.BookKick(1, false, false, 0, false);
  EXPECT_EQ(score.Decision, 2);
}

TEST(PKScore, ASlippedSaveInTheDigits) {
  PKScore own;
  own.StartKick();
  own.BookKick(0, true, true, 0, false);  // the own kick slips in
  EXPECT_EQ(own.ResultDigits(0), DigitsFields({1, 0, 0, 0, 1, 0, 0, 0, 0, 0}));
  PKScore kept;
  kept.StartKick();
  kept.BookKick(0, false, false, 0, false);  // own kick saved by the opponent
  kept.StartKick();
  kept.BookKick(1, true, true, 0, false);  // the opponent's kick slips past the own keeper
  EXPECT_EQ(kept.ResultDigits(0), DigitsFields({0, 0, 0, 1, 1, 1, 1, 0, 0, 0}));
  EXPECT_EQ(kept.ResultDigits(1), DigitsFields({1, 0, 1, 0, 1, 1, 0, 0, 0, 0}));
}

namespace {
struct Game {
  GameHubState hub;
  SeededGenerators generators;
  GameDraws draws{hub, generators};
  RecordingSoundOutput out;
  GameSounds sounds{out, false, false};
  StandInGameRecords records;
  PenaltyKick pk;
  std::vector<int> choices;  // per kick, -9 for none
  std::size_t next = 0;
  struct Kick {
    int side, aimed, dir, keeper, touch, goal;
  };
  std::vector<Kick> kicks;

  Game(std::uint32_t seed, PKOptions options = {}, std::vector<int> choiceList = {})
      : generators(seed), pk(draws, hub, sounds, &records, options, {9, 9}), choices(std::move(choiceList)) {
    hub.RandomBlock = 30;
    pk.onSetUp = [this] { pending = true; };
    pk.onJudged = [this] {
      kicks.push_back({pk.KickingSide, pk.AimedDir, pk.KickDir, pk.KeeperDir, pk.Touched, pk.Scored});
    };
  }
  bool pending = false;
  // Runs to the end, making the choices at each set-up.
  int Run(int maxTicks = 100000) {
    pk.Show();
    for (int t = 0; t < maxTicks; ++t) {
      if (pending) {
        pending = false;
        if (!choices.empty()) {
          const int c = choices[next++ % choices.size()];
          if (c != -9) pk.ChooseDirection(c);
        }
      }
      if (pk.Tick().ended) return t;
    }
    return -1;
  }
};
}  // namespace

TEST(PenaltyKick, AChoiceOnEveryKickKeepsTheGameManual) {
  for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    Game g(seed, {}, {-1, 0, 1});
    ASSERT_GE(g.Run(), 0);
    EXPECT_EQ(g.hub.ManualPlay, 1);
    const int code = g.pk.ResultCode();
    EXPECT_TRUE(code == 0x2001 || code == 0x1001) << std::hex << code;
    EXPECT_GE(g.kicks.size(), 6u);
    // Kick i took choice i: the aim of an own kick, the dive against the
    // opponent's.
    for (std::size_t i = 0; i < g.kicks.size(); ++i) {
      const int choice = g.choices[i % 3];
      EXPECT_EQ(g.kicks[i].side == 0 ? g.kicks[i].aimed : g.kicks[i].keeper, choice) << i;
    }
  }
}

TEST(PenaltyKick, OneKickWithoutAChoiceMakesItAutomatic) {
  // No choice on the third kick only.
  Game g(11, {}, {1, 1, -9, 1});
  ASSERT_GE(g.Run(), 0);
  EXPECT_EQ(g.hub.ManualPlay, 0);
  const int code = g.pk.ResultCode();
  EXPECT_TRUE(code == 0x2801 || code == 0x1801) << std::hex << code;
}

TEST(PenaltyKick, ASeedRepeatsTheWholeGame) {
  Game a(99, {}, {-1}), b(99, {}, {-1}), c(100, {}, {-1});
  a.Run();
  b.Run();
  c.Run();
  ASSERT_EQ(a.kicks.size(), b.kicks.size());
  for (std::size_t i = 0; i < a.kicks.size(); ++i) {
    EXPECT_EQ(a.kicks[i].dir, b.kicks[i].dir);
    EXPECT_EQ(a.kicks[i].keeper, b.kicks[i].keeper);
  }
  EXPECT_EQ(a.hub.DrawCount, b.hub.DrawCount);
  EXPECT_EQ(a.pk.ResultDigits(), b.pk.ResultDigits());
  EXPECT_NE(a.hub.DrawCount, c.hub.DrawCount);
}

TEST(PenaltyKick, KeysAfterTheKickChangeNothing) {
  Game g(5);
  g.pk.Show();
  for (int t = 0; t < 500 && !g.pk.Kicked; ++t) g.pk.Tick();
  ASSERT_TRUE(g.pk.Kicked);
  const int dir = g.pk.KickDir, keeper = g.pk.KeeperDir;
  g.pk.ChooseDirection(dir == 1 ? -1 : 1);
  g.pk.MouseDown(200, 250);
  EXPECT_EQ(g.pk.KickDir, dir);
  EXPECT_EQ(g.pk.KeeperDir, keeper);
  EXPECT_FALSE(g.pk.ManualThisKick);
}

TEST(PenaltyKick, TheZonesOfTheGoal) {
  struct Case {
    int x, y, zone;
  };
  const Case cases[] = {{106, 193, -1},      {188, 303, -1},     {189, 250, 0},       {272, 250, 0},
                        {273, 250, 1},       {355, 303, 1},      {105, 250, kNoZone}, {356, 250, kNoZone},
                        {200, 192, kNoZone}, {200, 304, kNoZone}};
  for (const Case& c : cases) EXPECT_EQ(ZoneAt(c.x, c.y), c.zone) << c.x << "," << c.y;
}

TEST(PenaltyKick, OneKickModeWithTheOpponentKicking) {
  // The player sets the dive; a save is No (Decision 1), a goal Yes.
  int saves = 0, goals = 0, deflected = 0;
  for (std::uint32_t seed = 1; seed < 200 && (saves == 0 || goals == 0 || deflected == 0); ++seed) {
    PKOptions o;
    o.oneKick = true;
    o.kickingSide = 1;
    o.yesSide = 1;
    Game probe(seed, o);
    probe.pk.Show();
    const int drawn = probe.pk.KickDir;
    // Dive where the kick goes: saved unless it slips.
    Game g(seed, o, {drawn});
    ASSERT_GE(g.Run(), 0);
    ASSERT_EQ(g.kicks.size(), 1u);
    const auto& k = g.kicks[0];
    EXPECT_EQ(k.keeper, drawn);
    EXPECT_EQ(g.pk.AimedDir, drawn) << "the aimed direction stays the drawn one";
    if (k.touch) {
      ++deflected;
      EXPECT_NE(g.pk.KickDir, drawn);
      EXPECT_EQ(g.pk.score.Decision, 2);
    } else {
      ++saves;
      EXPECT_EQ(g.pk.score.Decision, 1);
    }
    Game other(seed, o, {drawn == 1 ? -1 : drawn + 1});
    other.Run();
    EXPECT_EQ(other.pk.score.Decision, 2);
    ++goals;
  }
  EXPECT_GT(saves, 0);
  EXPECT_GT(goals, 0);
  EXPECT_GT(deflected, 0);
}
