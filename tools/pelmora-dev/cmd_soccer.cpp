// soccer setup|rule|match: the soccer match of the soccer window without a
// window. Every subcommand draws from --seed S (both generators seeded with
// S, draw count 0, block 60) or --draw-const K (every draw of n gives
// min(K, n - 1)).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>

#include "Command.h"
#include "ballgames/soccer/SoccerHeadless.h"
#include "ballgames/soccer/SoccerHubHost.h"
#include "ballgames/soccer/SoccerMatch.h"
#include "ballgames/soccer/window/SoccerSceneRules.h"
#include "foundation/datastore/DataFileStore.h"
#include "games/GameDraws.h"
#include "games/GameHubState.h"

using namespace pm::soccer;

namespace {

// The draws of one run: a seeded hub source or a constant.
struct Draws {
  // The seeded source is built from this state and the generators. With --draw-const neither is
  // used for drawing.
  pm::games::GameHubState hub;
  pm::games::SeededGenerators generators;
  // Stays null with --draw-const, so code must draw through the result of Function and not through
  // this pointer.
  std::unique_ptr<pm::games::GameDraws> draws;
  // -1 means seeded drawing; 0 or more is the fixed K.
  int constant = -1;

  explicit Draws(const pmdev::Args& args) {
    // The constant wins: when both options are given, --seed is not even looked at.
    if (args.has("draw-const")) {
      constant = pmdev::IntArgument(args.get("draw-const"), "--draw-const");
      if (constant < 0) throw pmdev::UsageError("--draw-const must not be negative");
      return;
    }
    // Held in a wider type than the 32-bit seed, so that negative and too large values can be
    // refused before the cast would wrap them.
    long long seed = args.getInt("seed", 0);
    if (seed < 0 || seed > 0xFFFFFFFFLL) throw pmdev::UsageError("--seed must be 0 to 4294967295");
    // Seeding, the count of 0 and the block of 60 together fix the starting point; all three are
    // done before the first draw, so equal seeds start equal runs.
    generators.Seed(static_cast<std::uint32_t>(seed));
    hub.DrawCount = 0;
    draws = std::make_unique<pm::games::GameDraws>(hub, generators);
    draws->SetRandomBlock(60);
  }
  // Gives a match its source of random numbers. The seeded form keeps a pointer to this object, so
  // the Draws must outlive each match made from it and must not be moved meanwhile.
  SoccerMatch::DrawFunction Function() {
    if (constant >= 0) {
      int k = constant;
      // Keeps the result a legal draw: with K = 5 a draw of 3 gives 2 and a draw of 10 gives 5.
      // For n of 0 or less, n - 1 would be negative, so the answer is 0.
      return [k](int n) { return n <= 0 ? 0 : std::min(k, n - 1); };
    }
    // All matches of one run share this source, so whatever one input line draws moves the
    // sequence on for the next line. With a seed, the order of the input lines can matter.
    return [this](int n) { return draws->GameRandom(n); };
  }
};

std::string Cell(int col, int row) { return std::to_string(col) + "," + std::to_string(row); }

// Prints the state right after SetUpKickoff, without playing a step: first the ball and the
// kicking side, then 14 player lines, then two lines of team values.
int Setup(pmdev::Args& args) {
  Draws d(args);
  SoccerMatch m(d.Function());
  int scoring = pmdev::IntArgument(args.get("scoring", "1"), "--scoring");
  if (scoring < 0 || scoring > 1) throw pmdev::UsageError("--scoring must be 0 or 1");
  // Set before SetUpKickoff, which works from the state of the match; --scoring defaults to 1.
  m.ScoringTeam = scoring;
  m.SetUpKickoff();
  std::cout << "kicking=" << m.Possession.team << " first=" << m.FirstTeam
            << " keeperrush=" << m.KeeperRushFlag << " ball=" << m.BallX << "," << m.BallY << "\n";
  for (int t = 0; t < 2; ++t)
    for (int k = 0; k < 7; ++k) {
      const SoccerPlayer& p = m.Players[t][k];
      std::cout << "team=" << t << " player=" << k << " role=" << p.Role << " x=" << p.X << " y=" << p.Y
                << " pose=" << p.Pose << " kickoff=" << Cell(p.KickoffCol, p.KickoffRow)
                << " defence=" << Cell(p.DefenceCol, p.DefenceRow)
                << " attack=" << Cell(p.AttackCol, p.AttackRow) << "\n";
    }
  for (int t = 0; t < 2; ++t) {
    std::cout << "formation" << t << "=";
    // This array is indexed by pair and then team, the other way round from Players and
    // RndDefensePos.
    for (int pair = 0; pair < 8; ++pair) std::cout << (pair ? "," : "") << m.FormationWeight[pair][t];
    std::cout << " rnddefence" << t << "=";
    for (int k = 0; k < 7; ++k) std::cout << m.RndDefensePos[t][k];
    std::cout << " keeperdelay" << t << "=" << m.KeeperDelay[t] << "\n";
  }
  return 0;
}

// Splits at white space and refuses the whole line at the first word that is not a number. An
// empty line gives an empty list, so callers check the count themselves.
std::vector<long long> Numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<long long> v;
  std::string word;
  while (in >> word) {
    try {
      std::size_t used = 0;
      // Base 0 lets the prefix choose the notation: "0x10" is 16, but "010" is octal and gives 8.
      long long n = std::stoll(word, &used, 0);
      // stoll stops at the first character it cannot use. "12x" would pass as 12, but just 2 of
      // its 3 characters were used, so it is refused.
      if (used != word.size()) throw std::invalid_argument(word);
      v.push_back(n);
    } catch (const std::exception&) {
      throw pmdev::UsageError("not a number: " + word);
    }
  }
  return v;
}

bool HasWord(const std::vector<std::string>& words, const std::string& w) {
  return std::find(words.begin(), words.end(), w) != words.end();
}

// rule digits: 26 counters (team 0's 13, team 1's 13) → BuildSoccerDigits.
int RuleDigits(pmdev::Args& args, Draws& d) {
  int team = pmdev::IntArgument(args.get("team", "0"), "--team");
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    std::vector<long long> v = Numbers(line);
    if (v.size() != 26) throw pmdev::UsageError("digits needs 26 counters: " + line);
    // A fresh match per line, so no counters carry over from the line before.
    SoccerMatch m(d.Function());
    // The flat list is cut into teams of 13: value 15 goes to team 1, counter 2.
    for (int i = 0; i < 26; ++i)
      m.TeamStats[i / 13][i % 13] = static_cast<int>(v[static_cast<std::size_t>(i)]);
    pmdev::WriteOutputLine(args, m.BuildSoccerDigits(team));
  }
  return 0;
}

// rule blend: BASE TOWARDS WEIGHT (colours as 0xRRGGBB) → the blended colour.
int RuleBlend(pmdev::Args& args) {
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    std::vector<std::string> w = pmdev::Words(line);
    if (w.size() != 3) throw pmdev::UsageError("blend needs BASE TOWARDS WEIGHT: " + line);
    // Base 0 again, so a colour may be given as 0xFF0000 or in decimal.
    auto colour = [](const std::string& s) { return static_cast<std::uint32_t>(std::stoul(s, nullptr, 0)); };
    std::uint32_t c = BlendColor(colour(w[0]), colour(w[1]), std::stod(w[2]));
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", c);
    // Shows the weight in steps of 1/256, cut to its low eight bits: 0.5 gives 128, while 1.0
    // gives 256 and is shown as 0.
    int weight = static_cast<int>(std::lround(std::stod(w[2]) * 256)) & 255;
    pmdev::WriteOutputLine(args, std::string(text) + " w=" + std::to_string(weight));
  }
  return 0;
}

// rule endtime: SECONDS PERIODEND ADDED EXTRA GOALS0 GOALS1 HOLDER BALLX
// (HOLDER the team in possession, -1 none) → the clock after one play step.
int RuleEndtime(pmdev::Args& args, Draws& d) {
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    std::vector<long long> v = Numbers(line);
    if (v.size() != 8) throw pmdev::UsageError("endtime needs 8 numbers: " + line);
    SoccerMatch m(d.Function());
    m.ScoringTeam = 0;
    // The kick-off set-up comes first and the line's numbers after it, so that the set-up cannot
    // overwrite them.
    m.SetUpKickoff();
    // These four put the match into running play: no opening, no pending kick-off, and a tick well
    // past the start tick.
    m.Opening = 0;
    m.Tick = 100;
    m.StartTick = 20;
    m.KickoffPending = 0;
    m.GameSeconds = static_cast<int>(v[0]);
    m.PeriodEnd = static_cast<int>(v[1]);
    m.AddedMinutes = static_cast<int>(v[2]);
    m.ExtraPeriod = static_cast<int>(v[3]);
    m.TeamStats[0][0] = static_cast<int>(v[4]);
    m.TeamStats[1][0] = static_cast<int>(v[5]);
    int holder = static_cast<int>(v[6]);
    // Any negative holder means a free ball. Otherwise player 6 of the given team has it.
    m.Possession = holder < 0 ? kNobody : TeamPlayer{holder, 6};
    m.BallX = static_cast<int>(v[7]);
    // Exactly one step is played, so the printed values show what a single pass of the clock rules
    // did to the input.
    m.Step();
    std::ostringstream out;
    out << "seconds=" << m.GameSeconds << " periodend=" << m.PeriodEnd << " added=" << m.AddedMinutes
        << " extra=" << m.ExtraPeriod << " decided=" << m.Decided << " whistle=" << m.EndWhistle;
    pmdev::WriteOutputLine(args, out.str());
  }
  return 0;
}

// rule kick: KIND POWER FROMX FROMY TARGETX TARGETY BALLSPEED BALLDEG
// [cross] [corner] → the speed given, or "refused".
int RuleKick(pmdev::Args& args, Draws& d) {
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    std::vector<std::string> w = pmdev::Words(line);
    if (w.size() < 8)
      throw pmdev::UsageError("kick needs KIND POWER FROMX FROMY TARGETX TARGETY SPEED DEGREES: " + line);
    // The first seven words are whole numbers; the angle in the eighth is left out because it may
    // have a fraction and is read with stod below.
    std::vector<long long> v =
        Numbers(w[0] + " " + w[1] + " " + w[2] + " " + w[3] + " " + w[4] + " " + w[5] + " " + w[6]);
    SoccerMatch m(d.Function());
    m.ScoringTeam = 0;
    m.SetUpKickoff();
    // The ball is placed on the FROM point, the same point that is handed to KickBall.
    m.BallX = static_cast<int>(v[2]);
    m.BallY = static_cast<int>(v[3]);
    m.BallSpeed = static_cast<int>(v[6]);
    m.BallAngle = NormalizeAngle(Radians(std::stod(w[7])));
    // The extra words may come in any order, since HasWord searches the whole line.
    if (HasWord(w, "cross")) m.CrossTarget = {0, 6};
    if (HasWord(w, "corner")) m.BallInCorner = 1;
    // Mind the order: KickBall takes the target before the starting point, the reverse of the
    // input line.
    bool ok = m.KickBall(static_cast<int>(v[0]), static_cast<int>(v[1]),
                         {static_cast<int>(v[4]), static_cast<int>(v[5])},
                         {static_cast<int>(v[2]), static_cast<int>(v[3])});
    // The ball speed is printed for a refusal as well, which shows what the refused kick left in
    // the match.
    pmdev::WriteOutputLine(
        args, ok ? "speed=" + std::to_string(m.BallSpeed) : "refused speed=" + std::to_string(m.BallSpeed));
  }
  return 0;
}

// rule offside: TEAM KICKER X0,...,X6 OX0,...,OX6 [decided] [ingoal]
// [keeper] [setpiece] → the marked team-mates, or "none".
int RuleOffside(pmdev::Args& args, Draws& d) {
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    std::vector<std::string> w = pmdev::Words(line);
    if (w.size() < 4) throw pmdev::UsageError("offside needs TEAM KICKER X0,...,X6 OX0,...,OX6: " + line);
    int team = pmdev::IntArgument(w[0], "TEAM");
    int kicker = pmdev::IntArgument(w[1], "KICKER");
    // Checked before use, because both numbers index the player arrays below.
    if (team < 0 || team > 1 || kicker < 0 || kicker > 6)
      throw pmdev::UsageError("bad team or kicker: " + line);
    // Turns "1,2,3,4,5,6,7" into seven numbers by making blanks of the commas. The list must be
    // written without blanks, or the line would already have been split inside it.
    auto xs = [&](const std::string& list) {
      std::string s = list;
      std::replace(s.begin(), s.end(), ',', ' ');
      std::vector<long long> v = Numbers(s);
      if (v.size() != 7) throw pmdev::UsageError("seven x values needed: " + list);
      return v;
    };
    std::vector<long long> own = xs(w[2]);
    std::vector<long long> other = xs(w[3]);
    SoccerMatch m(d.Function());
    m.ScoringTeam = 0;
    m.SetUpKickoff();
    for (int k = 0; k < 7; ++k) {
      // Only the x values come from the line; each y stays where the kick-off set-up put it.
      m.Players[team][k].X = static_cast<int>(own[static_cast<std::size_t>(k)]);
      m.Players[1 - team][k].X = static_cast<int>(other[static_cast<std::size_t>(k)]);
    }
    // The kicker holds the ball and the ball lies on his position, so holder and ball agree when
    // offside is judged.
    m.Possession = {team, kicker};
    m.BallX = m.Players[team][kicker].X;
    m.BallY = m.Players[team][kicker].Y;
    // The players were moved by hand, so their goal distances are worked out again, each to
    // GoalPoint[1 - t]. This must happen before RefreshRankings, which would otherwise run on the
    // kick-off distances.
    for (int t = 0; t < 2; ++t)
      for (int k = 0; k < 7; ++k) {
        SoccerPlayer& p = m.Players[t][k];
        p.GoalDistance = PointDistance({p.X, p.Y}, m.P.GoalPoint[1 - t]);
      }
    m.RefreshRankings();
    // The exceptions are put in last, directly before the judgement, so that the set-up steps
    // above cannot clear them.
    if (HasWord(w, "decided")) m.Decided = team;
    if (HasWord(w, "ingoal")) m.BallInGoal = 1;
    if (HasWord(w, "keeper")) m.KeeperHasBall = 1;
    if (HasWord(w, "setpiece")) m.SetPieceKicker = {team, kicker};
    m.MarkOffside(team, kicker);
    std::string marked;
    for (int k = 0; k < 7; ++k)
      if (m.Players[team][k].Offside) marked += (marked.empty() ? "" : ",") + std::to_string(k);
    // The last defender printed is the one of the other team, 1 - team.
    pmdev::WriteOutputLine(args, "lastdefender=" + std::to_string(m.LastDefender[1 - team]) +
                                     " offside=" + (marked.empty() ? "none" : marked));
  }
  return 0;
}

// rule shotchance: TEAM BALLX BALLY [delay=D] [setpiece] [extra] → ShotChance.
int RuleShotChance(pmdev::Args& args, Draws& d) {
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    std::vector<std::string> w = pmdev::Words(line);
    if (w.size() < 3) throw pmdev::UsageError("shotchance needs TEAM BALLX BALLY: " + line);
    SoccerMatch m(d.Function());
    m.ScoringTeam = 0;
    m.SetUpKickoff();
    int team = pmdev::IntArgument(w[0], "TEAM");
    if (team < 0 || team > 1) throw pmdev::UsageError("TEAM must be 0 or 1");
    m.BallX = pmdev::IntArgument(w[1], "BALLX");
    m.BallY = pmdev::IntArgument(w[2], "BALLY");
    // Placing the ball does not update its distances, so both are worked out here before
    // UpdateShotChance.
    for (int g = 0; g < 2; ++g) m.BallGoalDistance[g] = PointDistance(m.Ball(), m.P.GoalPoint[g]);
    // Gives both keepers a fixed delay in place of the value from the kick-off set-up; "delay="
    // then changes the one of the opposing team.
    m.KeeperDelay = {2, 2};
    for (std::size_t i = 3; i < w.size(); ++i) {
      // rfind with start 0 tests for the prefix, and substr(6) drops the six characters of
      // "delay=".
      if (w[i].rfind("delay=", 0) == 0) m.KeeperDelay[1 - team] = pmdev::IntArgument(w[i].substr(6), "delay");
      if (w[i] == "setpiece") m.SetPieceTicks = 16;
      if (w[i] == "extra") m.ExtraPeriod = 1;
    }
    m.UpdateShotChance(team);
    pmdev::WriteOutputLine(args, "distance=" + std::to_string(m.BallGoalDistance[1 - team]) +
                                     " chance=" + std::to_string(m.ShotChance[team]));
  }
  return 0;
}

// rule period: OPTION SECONDS PERIODEND ADDED EXTRA DECIDED [tick=T]
// [goalclock=G] [replay] → the bar's minute and width and the label under
// the scoreboard (tick defaults to 100, past the kick-off).
int RulePeriod(pmdev::Args& args, Draws& d) {
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    std::vector<std::string> w = pmdev::Words(line);
    if (w.size() < 6)
      throw pmdev::UsageError("period needs OPTION SECONDS PERIODEND ADDED EXTRA DECIDED: " + line);
    // No kick-off set-up here: the match is just a carrier for the fields filled in below, which
    // PeriodOf reads.
    SoccerMatch m(d.Function());
    const auto num = [&](std::size_t i) { return pmdev::IntArgument(w[i], "period"); };
    const int option = num(0);
    m.GameSeconds = num(1);
    m.PeriodEnd = num(2);
    m.AddedMinutes = num(3);
    m.ExtraPeriod = num(4);
    // The one DECIDED value goes into both fields, so a line cannot describe a match in which they
    // differ.
    m.Decided = m.Winner = num(5);
    // Defaults come before the loop over the extra words, so that "tick=" can replace them.
    m.StartTick = 20;
    m.Tick = 100;
    bool replay = false;
    for (std::size_t i = 6; i < w.size(); ++i) {
      if (w[i].rfind("tick=", 0) == 0) m.Tick = pmdev::IntArgument(w[i].substr(5), "tick");
      if (w[i].rfind("goalclock=", 0) == 0) m.GoalClock = pmdev::IntArgument(w[i].substr(10), "goalclock");
      if (w[i] == "replay") replay = true;
    }
    const PeriodDisplay p = PeriodOf(m, option, replay);
    pmdev::WriteOutputLine(args, "minute=" + std::to_string(p.minute) + " bar=" + std::to_string(p.barWidth) +
                                     " label=" + p.label);
  }
  return 0;
}

// rule board: GOALS (the goal-list entries) → the scoreboard's right edge.
int RuleBoard(pmdev::Args& args) {
  // The pitch is built with its defaults and supplies the centre x to ScoreboardRight.
  const SoccerPitch pitch;
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    std::vector<long long> v = Numbers(line);
    if (v.size() != 1 || v[0] < 0) throw pmdev::UsageError("board needs a goal count: " + line);
    pmdev::WriteOutputLine(args,
                           "right=" + std::to_string(ScoreboardRight(pitch.CX, static_cast<int>(v[0]))));
  }
  return 0;
}

// rule depth: 14 feet "X,Y" (team 0's seven, then team 1's) [holder=T,P]
// [fallen=T,P] [cross] → the drawing order after the exchange sort and the
// keys it sorted by.
int RuleDepth(pmdev::Args& args, Draws& d) {
  const auto pair = [](const std::string& s, const char* what) {
    const std::size_t comma = s.find(',');
    if (comma == std::string::npos) throw pmdev::UsageError(std::string(what) + " needs A,B: " + s);
    return std::pair<int, int>(pmdev::IntArgument(s.substr(0, comma), what),
                               pmdev::IntArgument(s.substr(comma + 1), what));
  };
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    std::vector<std::string> w = pmdev::Words(line);
    if (w.size() < 14) throw pmdev::UsageError("depth needs 14 feet X,Y: " + line);
    SoccerMatch m(d.Function());
    // Fourteen feet in one row: index 9 is team 1, player 2.
    for (int i = 0; i < 14; ++i) {
      auto [x, y] = pair(w[static_cast<std::size_t>(i)], "feet");
      m.Players[i / 7][i % 7].X = x;
      m.Players[i / 7][i % 7].Y = y;
    }
    // Words that match none of the three forms are passed over without a message.
    for (std::size_t i = 14; i < w.size(); ++i) {
      if (w[i].rfind("holder=", 0) == 0) {
        auto [t, p] = pair(w[i].substr(7), "holder");
        m.Possession = {t, p};
      } else if (w[i].rfind("fallen=", 0) == 0) {
        auto [t, p] = pair(w[i].substr(7), "fallen");
        m.Fallen = {t, p};
      } else if (w[i] == "cross") {
        m.CrossTarget = {0, 1};
      }
    }
    // Worked out after the options are read, since "fallen=" decides which player it belongs to.
    // Keys and order both get the same rectangle.
    const PixelRect fallen = FallenRectOf(m, m.Fallen);
    std::array<int, 14> keys = DepthKeys(m, fallen);
    const DrawOrderList order = DepthOrder(m, fallen);
    std::string out = "order=";
    for (std::size_t i = 0; i < order.size(); ++i)
      out += (i ? "," : "") + std::to_string(order[i].team) + ":" + std::to_string(order[i].player);
    out += " keys=";
    for (std::size_t i = 0; i < keys.size(); ++i) out += (i ? "," : "") + std::to_string(keys[i]);
    pmdev::WriteOutputLine(args, out);
  }
  return 0;
}

// Draws is built before the rule is chosen, so a bad --seed or --draw-const is refused even for
// blend and board, which do not draw.
int Rule(pmdev::Args& args) {
  std::string what = args.at(1);
  Draws d(args);
  if (what == "digits") return RuleDigits(args, d);
  if (what == "blend") return RuleBlend(args);
  if (what == "endtime") return RuleEndtime(args, d);
  if (what == "kick") return RuleKick(args, d);
  if (what == "offside") return RuleOffside(args, d);
  if (what == "shotchance") return RuleShotChance(args, d);
  if (what == "period") return RulePeriod(args, d);
  if (what == "board") return RuleBoard(args);
  if (what == "depth") return RuleDepth(args, d);
  throw pmdev::UsageError("unknown rule: " + what);
}

// Declared ahead because Match calls it, while its definition stands with the replay functions
// further down.
void WriteMatchReplay(const std::string& dir, const std::string& player, const HeadlessMatchResult& r);

// Plays one whole match through RunHeadlessMatch and prints the result. The options carry a seed
// and no draw function, which is why a constant draw is refused at the top.
int Match(pmdev::Args& args) {
  if (args.has("draw-const")) throw pmdev::UsageError("match plays from --seed S");
  long long seed = args.getInt("seed", 0);
  if (seed < 0 || seed > 0xFFFFFFFFLL) throw pmdev::UsageError("--seed must be 0 to 4294967295");
  HeadlessMatchOptions o;
  o.seed = static_cast<std::uint32_t>(seed);
  o.timeOption = pmdev::IntArgument(args.get("time", "1"), "--time");
  if (o.timeOption < 0 || o.timeOption > 2) throw pmdev::UsageError("--time must be 0, 1 or 2");
  o.contest = args.has("contest");
  // A limit on the steps, so that a match that does not finish ends in an error and not in an
  // endless run.
  o.maxTicks = args.getInt("max-ticks", 2000000);
  if (args.has("trace"))
    o.onStep = [](const SoccerMatch& m) {
      std::printf("tick=%d clock=%d ball=%d,%d holder=%d,%d score=%d-%d\n", m.Tick, m.GameSeconds, m.BallX,
                  m.BallY, m.Possession.team, m.Possession.player, m.TeamStats[0][0], m.TeamStats[1][0]);
    };
  HeadlessMatchResult r = RunHeadlessMatch(o);
  // The trace is written with printf and the results with cout; the flush brings the trace out
  // before the results begin.
  std::fflush(stdout);
  if (!r.ended) {
    std::cerr << "the match did not end within " << o.maxTicks << " steps\n";
    return 1;
  }
  if (o.contest) std::cout << "contest=" << r.contestTag << "\n";
  for (const std::string& g : r.goals) std::cout << "goal=" << g << "\n";
  std::cout << "score=" << r.stats[0][0] << "-" << r.stats[1][0] << "\n";
  std::cout << "winner=" << r.winner << "\n";
  for (int t = 0; t < 2; ++t) {
    std::cout << "stats" << t << "=";
    for (int i = 0; i < 13; ++i) std::cout << (i ? "," : "") << r.stats[t][i];
    std::cout << "\n";
  }
  std::cout << "digits=" << r.digits << "\n";
  char code[8];
  std::snprintf(code, sizeof code, "%04X", r.code);
  std::cout << "code=" << code << "\n";
  std::cout << "ticks=" << r.ticks << "\n";
  // A replay is written only for a decided match with recorded goal scenes, and only when a folder
  // was named.
  if (args.has("data") && r.winner >= 0 && !r.goalSceneStream.empty())
    WriteMatchReplay(args.get("data"), args.get("player", "player"), r);
  return 0;
}

// --- Replay files ---

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  // The bytes are read as unsigned, because a negative char would index outside the digit table.
  // Byte 0xAF gives 10 and 15, hence "AF".
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string Unhex(const std::string& text) {
  // Each byte needs two digits, so an odd length cannot be split. An empty text is fine and gives
  // no bytes.
  if (text.size() % 2) throw pmdev::UsageError("odd hex text: " + text);
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += 2)
    out += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
  return out;
}

// Works on its own copy of the text. Since Numbers splits at any run of blanks, "1,,2" gives two
// numbers and not three; the frame reader catches that by its count of five.
std::vector<long long> CommaNumbers(std::string text) {
  for (char& c : text)
    if (c == ',') c = ' ';
  return Numbers(text);
}

// The "=" belongs to the comparison, so a key does not match a longer one that starts alike, and
// the first match wins. A missing hex field becomes empty bytes, while a missing number ends in
// the exception of stoi.
std::string ValueOf(const std::vector<std::string>& words, const std::string& key) {
  for (const std::string& w : words)
    if (w.rfind(key + "=", 0) == 0) return w.substr(key.size() + 1);
  return {};
}

// replay dump FILE: the header, each scene and its frames, then result=.
int ReplayDump(pmdev::Args& args) {
  const std::string path = args.at(2);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw pmdev::UsageError("cannot read " + path);
  // The extra parentheses keep this line from being read as a function declaration.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const ReplayRead r = ReadReplayFile(bytes);
  // The parts are printed as far as they were read, so a file that breaks off still shows its
  // beginning, and the result line at the end says whether the reading succeeded.
  if (r.hasManualByte) std::printf("manual=%d\n", r.header.manual);
  if (r.headerComplete)
    for (int t = 0; t < 2; ++t) {
      std::printf("stats%d=", t);
      for (int i = 0; i < 8; ++i) std::printf("%s%d", i ? "," : "", r.header.stats[t][i]);
      std::printf("\n");
    }
  for (std::size_t j = 0; j < r.scenes.size(); ++j) {
    const ReplayScene& s = r.scenes[j];
    // The hex fields carry the exact bytes that ReplayWrite reads back; the quoted texts are there
    // for the reader.
    std::printf("scene=%zu goalclock=%d added=%d extra=%d clock=%s entry=%s frames=%zu text=\"%s\" \"%s\"\n",
                j, s.goalClock, s.addedMinutes, s.extraPeriod, Hex(s.clockBytes).c_str(),
                Hex(s.entryBytes).c_str(), s.frames.size(), SceneClockText(s).c_str(),
                SceneEntryText(s).c_str());
    for (std::size_t k = 0; k < s.frames.size(); ++k) {
      std::printf("frame=%zu", k);
      for (const ReplayEntry& e : s.frames[k])
        std::printf(" %d,%d,%d,%d,%d", e.X, e.Y, e.Speed, e.State, e.Flags);
      std::printf("\n");
    }
  }
  std::printf("result=%s\n", r.ok ? "true" : "false");
  return r.ok ? 0 : 1;
}

// replay write OUT: the dump format on standard input → the file (the
// frames= counts and texts are taken from the frame lines and hex fields).
int ReplayWrite(pmdev::Args& args) {
  const std::string out = args.at(2);
  ReplayHeader header;
  bool haveHeader = false;
  std::vector<ReplayScene> scenes;
  std::string line;
  // Lines of other kinds are passed over, so the output of dump, with its closing result line, can
  // be fed in unchanged.
  while (std::getline(std::cin, line)) {
    const std::vector<std::string> w = pmdev::Words(line);
    if (w.empty()) continue;
    if (w[0].rfind("manual=", 0) == 0) {
      header.manual = static_cast<std::uint8_t>(std::stoi(w[0].substr(7)));
      // The "manual=" line alone decides that a header is written; stats lines without it leave
      // the file without one.
      haveHeader = true;
    } else if (w[0].rfind("stats", 0) == 0) {
      // The team is the sixth character: "stats1=" gives 1. Position 7 is the first one after the
      // "=".
      const int team = w[0][5] - '0';
      if (team < 0 || team > 1) throw pmdev::UsageError("stats0= or stats1=: " + line);
      const std::vector<long long> v = CommaNumbers(w[0].substr(7));
      // Values beyond the eighth are ignored, and missing ones keep what the header started with.
      for (std::size_t i = 0; i < v.size() && i < 8; ++i)
        header.stats[team][i] = static_cast<std::int32_t>(v[i]);
    } else if (w[0].rfind("scene=", 0) == 0) {
      ReplayScene s;
      s.goalClock = std::stoi(ValueOf(w, "goalclock"));
      s.addedMinutes = std::stoi(ValueOf(w, "added"));
      s.extraPeriod = static_cast<std::uint8_t>(std::stoi(ValueOf(w, "extra")));
      s.clockBytes = Unhex(ValueOf(w, "clock"));
      s.entryBytes = Unhex(ValueOf(w, "entry"));
      scenes.push_back(s);
    } else if (w[0].rfind("frame=", 0) == 0) {
      // Sixteen words are the "frame=" word and 15 entries. The frame goes to the latest scene;
      // its printed number is not read, so the order of the lines counts.
      if (scenes.empty() || w.size() != 16)
        throw pmdev::UsageError("a frame needs a scene and 15 entries: " + line);
      ReplayFrame f{};
      for (std::size_t e = 0; e < 15; ++e) {
        const std::vector<long long> v = CommaNumbers(w[e + 1]);
        if (v.size() != 5) throw pmdev::UsageError("an entry is X,Y,SPEED,STATE,FLAGS: " + w[e + 1]);
        f[e] = {static_cast<std::int16_t>(v[0]), static_cast<std::int16_t>(v[1]),
                static_cast<std::int16_t>(v[2]), static_cast<std::uint8_t>(v[3]),
                static_cast<std::uint8_t>(v[4])};
      }
      scenes.back().frames.push_back(f);
    }
  }
  std::string bytes = haveHeader ? WriteReplayHeader(header) : std::string();
  for (const ReplayScene& s : scenes) bytes += WriteReplayScene(s);
  std::ofstream file(out, std::ios::binary);
  file << bytes;
  return file ? 0 : 1;
}

// replay name: "FILENAME SLOT" per line → the display name.
int ReplayName(pmdev::Args& args) {
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    // The slot is the last word, so the file name may contain blanks: "a b 3" is file "a b" in
    // slot 3.
    const std::size_t blank = line.find_last_of(' ');
    if (blank == std::string::npos) throw pmdev::UsageError("name needs FILENAME SLOT: " + line);
    pmdev::WriteOutputLine(args, BuildReplayDisplayName(line.substr(0, blank),
                                                        pmdev::IntArgument(line.substr(blank + 1), "slot")));
  }
  return 0;
}

int Replay(pmdev::Args& args) {
  const std::string what = args.at(1);
  if (what == "dump") return ReplayDump(args);
  if (what == "write") return ReplayWrite(args);
  if (what == "name") return ReplayName(args);
  throw pmdev::UsageError("soccer replay dump FILE | write OUT | name");
}

// The ring file and the index of a decided match in DIR's replay folder, as
// the window writes them when it closes.
void WriteMatchReplay(const std::string& dir, const std::string& player, const HeadlessMatchResult& r) {
  // Set before the index is read through ReadRawFile below. It is a setting of the shared data
  // store, so it stays on for the rest of the run.
  pm::DataStore().MarkerCheckOff = true;
  const std::filesystem::path folder =
      std::filesystem::path(dir) / "画像と音声" / "ゲームの選手画像" / "サッカー過去リプレイ";
  std::filesystem::create_directories(folder);
  // The slot of the last replay, handed on to SaveGoalReplay. It stays 0 when there is no index or
  // when the index cannot be parsed.
  int previous = 0;
  const std::filesystem::path index = folder / kReplayIndexName;
  if (std::filesystem::exists(index)) {
    const ReplayIndex parsed = ParseReplayIndex(pm::ReadRawFile(index.string()));
    if (parsed.valid) previous = parsed.slot;
  }
  // A copy, because the result arrives as const and SaveGoalReplay is given a string of its own.
  std::string stream = r.goalSceneStream;
  const int slot =
      SaveGoalReplay(folder.string(), stream, r.finalHeader, player, r.stats[0][0], r.stats[1][0], previous);
  // A negative slot means that nothing was saved and prints an empty "replay="; Match still
  // returns 0 in that case.
  std::cout << "replay="
            << (slot >= 0 ? RingFileName(slot, ReplayNamePart(player, r.stats[0][0], r.stats[1][0])) : "")
            << "\n";
}

int RunSoccer(pmdev::Args& args) {
  std::string what = args.at(0);
  if (what == "setup") return Setup(args);
  if (what == "rule") return Rule(args);
  if (what == "match") return Match(args);
  if (what == "replay") return Replay(args);
  throw pmdev::UsageError("unknown soccer subcommand: " + what);
}

}  // namespace

// Needs no Qt application, as nothing here shows a window. The braces name the two options that
// stand without a value.
PELMORA_DEV_COMMAND(
    "soccer",
    "soccer setup [--scoring T] | rule digits [--team 0|1]|blend|endtime|kick|offside|shotchance|period|board|depth | "
    "match [--time 0|1|2] [--trace] [--contest] [--max-ticks N] [--data DIR [--player NAME]], each with "
    "--seed S or "
    "--draw-const K | replay dump FILE | replay write OUT | replay name",
    "the soccer match without a window: kick-off set-up, single rules, a whole match", pmdev::AppKind::None,
    {"trace", "contest"}, RunSoccer);
