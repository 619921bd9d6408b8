// baseball rule cells|outcome|course|tagup|pitching|plan|fence|size and
// baseball game: the rules of the baseball game case by case, and whole
// automatic games from a seed.
//
// Rule cases come one per line on standard input as blank-separated
// key=value words (see RuleUsage below); each gives one result line of
// key=value words. Draws come from --seed S (the hub's GameRandom over the
// seeded generators, block 100), or from --draw-const K and --plain-const P
// (every draw of n gives min(K, n - 1), resp. min(P, n - 1)).
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <numbers>
#include <sstream>

#include "Command.h"
#include "ballgames/baseball/BaseballGame.h"
#include "ballgames/baseball/BaseballPictureAdjust.h"
#include "ballgames/baseball/window/BaseballPanel.h"
#include "foundation/datastore/DataFileStore.h"
#include "games/GameDraws.h"
#include "games/GameHubState.h"
#include "games/GameResults.h"

namespace {

using namespace pm::baseball;

// Shown only when the rule name is unknown. ParseWords accepts keys it has never heard of and the
// rules look up just their own, so a misspelt key quietly leaves its default in force. A key added
// to a rule belongs in this text too.
const char* const kRuleUsage =
    "situation words: batting=T outs=N bases=XYZ (first second third, 1 occupied) runs=A-B (team 0, team 1) "
    "inning=I (1 = the first) power=N next=N mishap=M tagup=0|1 late=0|1 pitch=C bat=C walk=0|1; "
    "plan adds kind=K holder=ground|fly|liner receiver=R diving=0|1 error=0|1 foul=F bunt=B tag3=S tag2=S "
    "point=P fence=J catch=0|1 verdict=V speed=N; fence takes kind=K heading=DEG speed=N tag3=S; size takes "
    "kind=K holder=ground|fly|liner speed=N point=P walk=0|1; pitching takes start=ITEM pa0=N runs=A-B "
    "hits=A-B "
    "errors=A-B walks=A-B team=T; cells takes two cells per line";

// Counts and names every draw of the wrapped source, for the output.
class LoggingDraws final : public BaseballDraws {
 public:
  // Keeps a bare pointer: the wrapped source is not owned and has to outlive this object.
  explicit LoggingDraws(BaseballDraws& inner) : inner_(&inner) {}
  // Logged as "G", the bound, a colon and the result. A FormGameRandom(10) giving 3 and then a
  // Random(6) giving 2 read "G10:3,R6:2".
  int FormGameRandom(int n) override {
    int v = inner_->FormGameRandom(n);
    log_ += (log_.empty() ? "G" : ",G") + std::to_string(n) + ":" + std::to_string(v);
    return v;
  }
  int Random(int n) override {
    int v = inner_->Random(n);
    log_ += (log_.empty() ? "R" : ",R") + std::to_string(n) + ":" + std::to_string(v);
    return v;
  }
  void SetRandomBlock(int block) override { inner_->SetRandomBlock(block); }
  // Hands over the log and empties it, so each call covers the draws since the previous one. "-"
  // stands for no draws and keeps the word after "draws=" from being empty.
  std::string Take() {
    std::string s = log_.empty() ? "-" : log_;
    log_.clear();
    return s;
  }

 private:
  BaseballDraws* inner_;
  std::string log_;
};

// The members are in order of dependence, each source being made from those before it. Destruction
// runs the other way round, so a wrapper goes before what it wraps; keep the order when adding
// one. With constant draws the generators and gameDraws stay null.
struct DrawSetup {
  pm::games::GameHubState hub;
  std::unique_ptr<pm::games::SeededGenerators> generators;
  std::unique_ptr<pm::games::GameDraws> gameDraws;
  std::unique_ptr<BaseballDraws> source;
  std::unique_ptr<LoggingDraws> logging;
};

// Either constant option is enough to choose constant draws, and the other then counts as 0. A
// --seed given beside them is not read.
void MakeDraws(pmdev::Args& args, DrawSetup& d) {
  if (args.has("draw-const") || args.has("plain-const")) {
    d.source = std::make_unique<ConstantDraws>(static_cast<int>(args.getInt("draw-const", 0)),
                                               static_cast<int>(args.getInt("plain-const", 0)));
  } else {
    long long seed = args.getInt("seed", 1);
    // Checked while still a long long, because the cast to 32 bits would wrap: 4294967296 would
    // become seed 0.
    if (seed < 0 || seed > 0xFFFFFFFFLL) throw pmdev::UsageError("--seed must be 0 to 4294967295");
    d.generators = std::make_unique<pm::games::SeededGenerators>(static_cast<std::uint32_t>(seed));
    d.gameDraws = std::make_unique<pm::games::GameDraws>(d.hub, *d.generators);
    d.source = std::make_unique<HubDraws>(*d.gameDraws);
  }
  d.logging = std::make_unique<LoggingDraws>(*d.source);
}

using Words = std::map<std::string, std::string>;

// Splits each word at its first "=", so a value may hold further ones. A repeated key keeps its
// last value, and an empty line gives an empty map, which means defaults throughout.
Words ParseWords(const std::string& line) {
  Words w;
  std::istringstream in(line);
  std::string word;
  while (in >> word) {
    auto eq = word.find('=');
    if (eq == std::string::npos) throw pmdev::UsageError("expected key=value, got \"" + word + "\"");
    w[word.substr(0, eq)] = word.substr(eq + 1);
  }
  return w;
}

// The fallback stands for a missing key only; a key that is present has its value parsed.
int Int(const Words& w, const std::string& key, int fallback) {
  auto it = w.find(key);
  if (it == w.end()) return fallback;
  return pmdev::IntArgument(it->second, key.c_str());
}

// The first dash divides the two numbers: "3-2" gives 3 and 2. A missing key gives 0 and 0, so
// there is no room for a minus sign on the first number.
std::pair<int, int> Pair(const Words& w, const std::string& key) {
  auto it = w.find(key);
  if (it == w.end()) return {0, 0};
  auto dash = it->second.find('-');
  if (dash == std::string::npos) throw pmdev::UsageError(key + " must be A-B");
  return {pmdev::IntArgument(it->second.substr(0, dash), key.c_str()),
          pmdev::IntArgument(it->second.substr(dash + 1), key.c_str())};
}

// Besides the three names a plain number is taken, which allows holders that have no name here.
int Holder(const Words& w, int fallback) {
  auto it = w.find("holder");
  if (it == w.end()) return fallback;
  if (it->second == "ground") return kBallGround;
  if (it->second == "fly") return kBallFly;
  if (it->second == "liner") return kBallLineDrive;
  return pmdev::IntArgument(it->second, "holder");
}

// Goes back from the number to the words Holder accepts, with "thrown" added. Any other value
// prints as "held", so the output does not tell such holders apart.
const char* HolderName(int h) {
  switch (h) {
    case kBallGround:
      return "ground";
    case kBallFly:
      return "fly";
    case kBallLineDrive:
      return "liner";
    case kBallThrown:
      return "thrown";
    default:
      return "held";
  }
}

// A game standing in the situation the words describe, with a batter at the
// plate and the ball on its way from the pitcher.
void ApplySituation(BaseballGame& g, const Words& w) {
  // Start comes first because the assignments below replace parts of the state it sets up.
  g.Start(0, false);
  g.opening = false;
  g.batting = static_cast<std::uint8_t>(Int(w, "batting", 0));
  // The batting team must be 0 or 1: the other side is worked out as 1 - batting, and the number
  // is also an index into the per-team arrays below.
  g.fielding = static_cast<std::uint8_t>(1 - g.batting);
  g.outs = Int(w, "outs", 0);
  std::string bases = w.count("bases") ? w.at("bases") : "000";
  // Reads first, second and third from left to right: "101" fills first and third. A short text
  // leaves the remaining bases empty, so "1" is a runner on first alone.
  for (int b = 0; b < 3; ++b) g.bases[b] = b < static_cast<int>(bases.size()) && bases[b] == '1';
  auto runs = Pair(w, "runs");
  g.runs = {runs.first, runs.second};
  // The words count innings from 1 and the game from 0, so inning=9 is stored as 8 and inning=0 is
  // refused below.
  g.inning = Int(w, "inning", 1) - 1;
  if (g.inning < 0) throw pmdev::UsageError("inning must be 1 or more");
  g.lateStart = Int(w, "late", 0) != 0;
  g.mishapRate = Int(w, "mishap", g.mishapRate);
  g.batterCounter = {0, 0};
  // Placed after the situation it prepares the batter for, and before the powers, so that the
  // values of power= and next= stand over whatever it sets.
  g.SetUpAtBat();
  g.currentPower = Int(w, "power", 5);
  // With the batter counters at 0 the next batter is entry 1 of the batting team's order.
  g.powers[g.batting][1] = Int(w, "next", 5);
  g.tagUpFlags[g.batting] = static_cast<std::uint8_t>(Int(w, "tagup", 0));
  int pitch = Int(w, "pitch", 5), bat = Int(w, "bat", 5);
  // ownChoice belongs to team 1 and computerChoice to team 0. With pitch=3 bat=7 and team 1
  // batting, ownChoice is 7 and computerChoice 3; with team 0 batting they change places.
  if (g.batting == 1) {
    g.ownChoice = static_cast<std::uint8_t>(bat);
    g.computerChoice = static_cast<std::uint8_t>(pitch);
  } else {
    g.ownChoice = static_cast<std::uint8_t>(pitch);
    g.computerChoice = static_cast<std::uint8_t>(bat);
  }
  g.walk = Int(w, "walk", 0) != 0;
  // The pitch on its way to the plate.
  g.ball.position = {320, 500};
  g.ball.holder = kBallThrown;
  g.ball.speed = 24;
}

std::string PointText(pm::PixelPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// Needs neither a game nor draws: the three cell comparisons depend on the two numbers alone.
int RuleCells(pmdev::Args& args) {
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    std::istringstream in(line);
    int a = 0, b = 0;
    if (!(in >> a >> b)) throw pmdev::UsageError("cells: two cells per line");
    std::printf("exact=%d column=%d row=%d\n", CellsMatchExactly(a, b), CellsShareColumn(a, b),
                CellsShareRow(a, b));
  }
  return 0;
}

// Each line gets a fresh game, but the draws are shared by the whole run and go on from line to
// line. With a seed the same situation given twice can therefore come out differently, and
// changing the order of the lines changes the results.
int RuleOutcome(pmdev::Args& args) {
  DrawSetup d;
  MakeDraws(args, d);
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    Words w = ParseWords(line);
    BaseballHost host;
    BaseballGame g(*d.logging, d.hub, host);
    ApplySituation(g, w);
    // Drops the draws logged while the situation was set up, so that the printed ones belong to
    // DecideOutcome.
    d.logging->Take();
    g.DecideOutcome();
    // A catch of -1 means that no fielder was set to catch at the fence; 0 and 1 tell whether such
    // a catch fails or succeeds.
    std::printf(
        "kind=%d holder=%s foul=%d verdict=%d receiver=%d speed=%d target=%s error=%d tag3=%d tag2=%d "
        "bunt=%d "
        "point=%d fence=%d catch=%d diving=%d draws=%s\n",
        g.ball.kind, HolderName(g.ball.holder), g.foul, g.verdict, g.ball.receiver, g.ball.speed,
        PointText(g.ball.target).c_str(), g.errorPending ? 1 : 0, g.tagUpState[0], g.tagUpState[1],
        g.buntKind, g.homeRunPoint, g.fencePoint, g.fenceCatcher >= 0 ? (g.fenceCatchSucceeds ? 1 : 0) : -1,
        g.divingFielder, d.logging->Take().c_str());
  }
  return 0;
}

// Sets up the situation as RuleOutcome does, then asks for one team's choice of cell alone. The
// team asked is independent of batting=, so either side can be tried in the same situation.
int RuleCourse(pmdev::Args& args) {
  DrawSetup d;
  MakeDraws(args, d);
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    Words w = ParseWords(line);
    BaseballHost host;
    BaseballGame g(*d.logging, d.hub, host);
    ApplySituation(g, w);
    d.logging->Take();
    int team = Int(w, "team", 0);
    int cell = g.ChooseCourse(team);
    std::printf("cell=%d draws=%s\n", cell, d.logging->Take().c_str());
  }
  return 0;
}

int RuleTagUp(pmdev::Args& args) {
  DrawSetup d;
  MakeDraws(args, d);
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    Words w = ParseWords(line);
    BaseballHost host;
    BaseballGame g(*d.logging, d.hub, host);
    ApplySituation(g, w);
    // Set after the situation and therefore stronger than it: with batting=1 this replaces the
    // value of tagup=, by 0 when flag= is missing.
    g.tagUpFlags[1] = static_cast<std::uint8_t>(Int(w, "flag", 0));
    d.logging->Take();
    int team = Int(w, "team", 0);
    int decision = g.ChooseTagUp(team);
    // The commit counter is printed for team 1 alone; -1 stands in its place for team 0.
    std::printf("tagup=%d commit=%d draws=%s\n", decision, team == 1 ? g.commitCounter : -1,
                d.logging->Take().c_str());
  }
  return 0;
}

// Skips ApplySituation, as the pitching record is judged from totals: the game is started and its
// runs, hits, errors and walks are overwritten.
int RulePitching(pmdev::Args& args) {
  DrawSetup d;
  MakeDraws(args, d);
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    Words w = ParseWords(line);
    BaseballHost host;
    BaseballGame g(*d.logging, d.hub, host);
    g.Start(Int(w, "start", 0), false);
    // Set for team 0 alone, with 27 unless pa0= says otherwise.
    g.records[0].plateAppearances = Int(w, "pa0", 27);
    auto runs = Pair(w, "runs"), hits = Pair(w, "hits"), errors = Pair(w, "errors"), walks = Pair(w, "walks");
    g.runs = {runs.first, runs.second};
    g.hits = {hits.first, hits.second};
    g.errors = {errors.first, errors.second};
    // Walks are kept in the teams' records, unlike the other three totals, which are pairs on the
    // game itself.
    g.records[0].walks = walks.first;
    g.records[1].walks = walks.second;
    std::printf("record=%d\n", g.GetPitchingRecord(Int(w, "team", 0)));
  }
  return 0;
}

// Writes the outcome of a hit straight into the game, in place of the fields DecideOutcome would
// fill, and then has the fielding planned. That way a plan can be tried for an outcome that would
// be hard to reach by draws.
int RulePlan(pmdev::Args& args) {
  DrawSetup d;
  MakeDraws(args, d);
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    Words w = ParseWords(line);
    BaseballHost host;
    BaseballGame g(*d.logging, d.hub, host);
    ApplySituation(g, w);
    int kind = Int(w, "kind", 3);
    g.ball.kind = kind;
    // Without holder= a home run is a fly and any other kind a ground ball.
    g.ball.holder = Holder(w, kind == bkHomeRun ? kBallFly : kBallGround);
    // The batted ball's speed (the pitch's 24 stands without speed=).
    g.ball.speed = Int(w, "speed", g.ball.speed);
    // Kinds up to 8 name their own receiver, so kind=3 goes to fielder 3. A bunt goes to fielder 0
    // and the remaining kinds to the catcher.
    int receiver = Int(w, "receiver", kind <= 8 ? kind : (kind == bkBunt ? 0 : kCatcher));
    g.ball.receiver = static_cast<std::uint8_t>(receiver);
    if (Int(w, "diving", 0) != 0) g.divingFielder = receiver;
    g.errorPending = Int(w, "error", 0) != 0;
    g.foul = static_cast<FoulCall>(Int(w, "foul", 0));
    g.buntKind = Int(w, "bunt", 0);
    g.tagUpState = {static_cast<std::uint8_t>(Int(w, "tag3", 0)),
                    static_cast<std::uint8_t>(Int(w, "tag2", 0))};
    g.homeRunPoint = Int(w, "point", -1);
    int fence = Int(w, "fence", -1);
    // Without fence= the three fence fields stay as the set-up left them. Points above 2 belong to
    // the right fielder and 0 to 2 to the centre fielder.
    if (fence >= 0) {
      g.fencePoint = fence;
      g.fenceCatcher = fence > 2 ? kRightFielder : kCentreFielder;
      g.fenceCatchSucceeds = Int(w, "catch", 0) != 0;
    }
    g.verdict = Int(w, "verdict", g.verdict);
    g.swingStep = 6;
    // Last step before the plan, so the log holds the draws of MakeFieldingPlan alone.
    d.logging->Take();
    g.MakeFieldingPlan();
    std::string start;
    // Lists the runners on the field by the base they start from: "R1:2,R3:stay" is a runner on
    // first sent two bases on and one on third who holds. Actors marked kNotOnField are left out.
    for (int r = kRunnerFirst; r <= kRunnerThird; ++r) {
      const BaseballActor& a = g.actors[r];
      if (a.basesToGo == kNotOnField) continue;
      if (!start.empty()) start += ",";
      start += "R" + std::to_string(r - kRunnerFirst + 1) + ":" +
               (a.action == acMoveToPos ? std::to_string(a.basesToGo) : std::string("stay"));
    }
    // Collects the numbers of the fielders whose planned action is acDummyMove, parted by commas.
    std::string backups;
    for (int f = 0; f <= kRightFielder; ++f)
      if (g.actors[f].action == acDummyMove) backups += (backups.empty() ? "" : ",") + std::to_string(f);
    std::printf(
        "plan=%d,%d,%d cover=%d mask=0x%04X advance=%d good=%d relay=%d sprint=%d maycount=%d credited=%d "
        "walkoff=%d flags=%d%d%d start=%s backups=%s speed=%d draws=%s\n",
        g.plan.first, g.plan.second, g.plan.third, g.plan.cover, g.chaseMask, g.basesToAdvance, g.goodThrow,
        g.relay, g.sprint, g.runsMayCount, g.runCredited, g.walkOff, g.baseFlags[0], g.baseFlags[1],
        g.baseFlags[2], start.empty() ? "-" : start.c_str(), backups.empty() ? "-" : backups.c_str(),
        g.ball.speed, d.logging->Take().c_str());
  }
  return 0;
}

int RuleFence(pmdev::Args& args) {
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    Words w = ParseWords(line);
    int kind = Int(w, "kind", 15);
    // The words give whole degrees and BounceOffFence works in radians, so the heading is
    // converted here and turned back for printing; 90 becomes about 1.571.
    double heading = Int(w, "heading", 90) * std::numbers::pi / 180.0;
    int speed = Int(w, "speed", 20);
    // The ball bounces only for kinds up to 19, and only while the runner on
    // third has no tag-up state.
    if (kind > 19 || Int(w, "tag3", 0) != 0) {
      std::printf("bounce=0 heading=%.1f speed=%d\n", heading * 180.0 / std::numbers::pi, speed);
      continue;
    }
    // Reached just for kinds up to 19 without a tag3 state; the other cases have printed their
    // heading and speed unchanged.
    FenceBounce b = BounceOffFence(kind, heading, speed);
    std::printf("bounce=1 heading=%.1f speed=%d\n", b.heading * 180.0 / std::numbers::pi, b.speed);
  }
  return 0;
}

int RuleSize(pmdev::Args& args) {
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    Words w = ParseWords(line);
    int kind = Int(w, "kind", 6);
    int holder = Holder(w, kBallFly);
    int speed = Int(w, "speed", 10);
    bool walkPitch = Int(w, "walk", 0) != 0;
    int size = BaseballBallSize(kind, holder, speed, Int(w, "point", -1), walkPitch);
    // Worked out here and not returned by BaseballBallSize. A line drive at speed 12 prints
    // lands=1, at 13 it prints 0, and a walk pitch prints 0 at any speed.
    bool lands = !walkPitch && holder == kBallLineDrive && speed < 13;
    std::printf("size=%d lands=%d\n", size, lands ? 1 : 0);
  }
  return 0;
}

// rule average: HITS ATBATS per line → the batting order's entry and the
// team average of the statistics panel for those numbers.
int RuleAverage(pmdev::Args& args) {
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    std::istringstream in(line);
    long long hits = -1, atBats = -1;
    // The starting values of -1 are refused like typed negatives. More hits than at-bats are
    // refused too, so the average cannot pass 1000.
    if (!(in >> hits >> atBats) || hits < 0 || atBats < 0 || hits > atBats)
      throw pmdev::UsageError("average needs HITS ATBATS: " + line);
    // Dividing by 1 avoids a division by zero; with no at-bats the hits must be 0 as well, so the
    // average is 0.
    const long long bats = atBats > 0 ? atBats : 1;
    // The average in thousandths, rounded to the nearest: 1 hit in 3 gives 333, and 2 in 3 gives
    // 667.
    const int average = static_cast<int>(std::lround(hits * 1000.0 / static_cast<double>(bats)));
    std::printf("entry=\"%s\" team=\"%s\"\n",
                BatterAverageText(static_cast<int>(hits), static_cast<int>(atBats)).c_str(),
                TeamAverageText(average).c_str());
  }
  return 0;
}

// picadjust load FILE NAME0 NAME1 → team0= and team1= with the 18 offsets;
// picadjust save FILE NAME0 NAME1 --team0 V,... --team1 V,... writes them.
std::string OffsetText(const PictureOffsets& o) {
  std::string s;
  for (int v : OffsetFields(o)) s += (s.empty() ? "" : ",") + std::to_string(v);
  return s;
}

// Reads exactly 18 numbers parted by commas; fewer or more are a usage error that names the
// option. A single comma after the last number is let through, as getline yields no further item
// for it.
PictureOffsets OffsetsArgument(const std::string& text, const char* what) {
  std::array<int, 18> f{};
  std::istringstream in(text);
  std::string item;
  std::size_t n = 0;
  while (std::getline(in, item, ',')) {
    // Tested before the store, since a 19th number would be written past the end of the array.
    if (n >= 18) throw pmdev::UsageError(std::string(what) + " needs 18 numbers");
    f[n++] = pmdev::IntArgument(item, what);
  }
  if (n != 18) throw pmdev::UsageError(std::string(what) + " needs 18 numbers");
  return OffsetsFromFields(f);
}

int RunPicAdjust(pmdev::Args& args) {
  // Position 0 holds "picadjust" itself, so the operands begin at 1. Both names are needed for
  // loading as well as saving.
  const std::string what = args.at(1);
  const std::string file = args.at(2);
  const std::array<std::string, 2> names{args.at(3), args.at(4)};
  pm::DataStore().MarkerCheckOff = true;
  if (what == "load") {
    const std::array<PictureOffsets, 2> o = LoadPictureAdjustFile(file, names);
    std::printf("team0=%s\nteam1=%s\n", OffsetText(o[0]).c_str(), OffsetText(o[1]).c_str());
    return 0;
  }
  if (what == "save") {
    // Both texts are parsed before the file is touched, so a bad number in either leaves it as it
    // was.
    const std::array<PictureOffsets, 2> o{OffsetsArgument(args.get("team0"), "--team0"),
                                          OffsetsArgument(args.get("team1"), "--team1")};
    return SavePictureAdjustFile(file, names, o) ? 0 : 1;
  }
  throw pmdev::UsageError(
      "baseball picadjust load FILE NAME0 NAME1 | save FILE NAME0 NAME1 --team0 V,... --team1 V,...");
}

// --- A whole game ---

class DriverHost final : public BaseballHost {
 public:
  // Reports success without playing anything, so a game can run where there is no sound.
  bool PlaySound(std::string_view) override { return true; }
  void RecordPlayStart(int channel, const std::string& tag) override {
    std::printf("start_tag=%d:%s\n", channel, tag.c_str());
  }
};

// Gives a team's score cells for the innings from the first to the current one. Innings go by
// pages of ten: pages stored in extraInnings are read from there, and later ones from the current
// cells. In the twelfth inning with one page stored, i = 11 is page 1, so it comes from cells[1],
// while i = 0 to 9 come from the stored page.
std::string CellLine(const BaseballGame& g, int team) {
  std::string s;
  int innings = g.inning + 1;
  for (int i = 0; i < innings; ++i) {
    int page = i / 10;
    int v = page < static_cast<int>(g.extraInnings.size() / 10) ? g.extraInnings[page * 10 + i % 10][team]
                                                                : g.cells[i % 10][team];
    s += (i ? "," : "") + std::to_string(v);
  }
  return s;
}

// Puts the state after one tick on a single line: the ball, outs, runs, the end-of-play countdown,
// and then position and action of the first 13 actors, parted by semicolons.
std::string TraceLine(const BaseballGame& g, long long tick) {
  std::string s = "t=" + std::to_string(tick) + " ball=" + PointText(g.ball.position) + "," +
                  std::to_string(g.ball.holder) + "," + std::to_string(g.ball.speed) +
                  " outs=" + std::to_string(g.outs) + " runs=" + std::to_string(g.runs[0]) + "-" +
                  std::to_string(g.runs[1]) + " play=" + std::to_string(g.endPlayCountdown) + " a=";
  for (int i = 0; i < 13; ++i) {
    const BaseballActor& a = g.actors[i];
    s += (i ? ";" : "") + PointText(a.position) + "," + std::to_string(a.action);
  }
  return s;
}

// Plays one game from start to end without input. The seed, the start item and the contest switch
// are the settings passed to it, and the output comes from the callback during play and from the
// game and hub state after it.
int RunGame(pmdev::Args& args) {
  long long seed = args.getInt("seed", 1);
  if (seed < 0 || seed > 0xFFFFFFFFLL) throw pmdev::UsageError("--seed must be 0 to 4294967295");
  int start = static_cast<int>(args.getInt("start", 2));
  if (start < 0 || start > 5) throw pmdev::UsageError("--start must be 0 to 5");
  pm::games::GameHubState hub;
  // Set before the draws and the game are built on the hub, so they meet the final value from the
  // outset.
  hub.ContestGame = args.has("contest");
  pm::games::SeededGenerators generators(static_cast<std::uint32_t>(seed));
  pm::games::GameDraws gameDraws(hub, generators);
  HubDraws draws(gameDraws);
  DriverHost host;
  BaseballGame g(draws, hub, host);
  int pa = 0;
  // Hooked up before Start, so that no plate appearance can end unreported. The counter is
  // captured by reference and numbers the lines from 1.
  g.onPlateAppearanceEnd = [&](const BaseballGame& s) {
    ++pa;
    std::printf(
        "pa=%d inning=%d half=%s batter=%d pitch=%d bat=%d kind=%d foul=%d verdict=%d outs=%d runs=%d-%d "
        "bases=%d%d%d\n",
        pa, s.inning + 1, s.batting == 0 ? "top" : "bottom", s.BatterIndex(s.batting) + 1, s.PitchingChoice(),
        s.BattingChoice(), s.ball.kind, s.foul, s.verdict, s.outs, s.runs[0], s.runs[1], s.bases[0],
        s.bases[1], s.bases[2]);
  };
  g.Start(start, true);
  const bool trace = args.has("trace");
  long long ticks = 0;
  // A cap far beyond any real game (a game of nine innings takes some
  // thousands of ticks), so that a fault shows as an error, not a hang.
  constexpr long long kCap = 5'000'000;
  // Each Step is one tick. The loop ends either with the game or at the cap, which is why finished
  // is asked again below.
  while (!g.finished && ticks < kCap) {
    g.Step();
    ++ticks;
    if (trace) std::printf("%s\n", TraceLine(g, ticks).c_str());
  }
  if (!g.finished) {
    std::fprintf(stderr, "the game did not end within %lld ticks\n", kCap);
    return 1;
  }
  // Both lines hold the same number of innings, as CellLine counts them from the game and not from
  // the team.
  std::printf("line0=%s\nline1=%s\n", CellLine(g, 0).c_str(), CellLine(g, 1).c_str());
  for (int t = 0; t < 2; ++t) std::printf("rhe%d=%d,%d,%d\n", t, g.runs[t], g.hits[t], g.errors[t]);
  // The digits and the code are read from the hub state the game was given, so they are printed
  // once the game has finished.
  std::printf("winner=%d\ndigits=%s\ncode=0x%04X\nticks=%lld\n", g.winner, hub.ResultDigits.c_str(),
              hub.ResultCode, ticks);
  if (args.has("panel")) {
    // The statistics panel and the batting order as the window draws them
    // (the game clock from the ticks).
    for (const PanelLine& line : StatisticsPanelLines(g, FormatGameClock(ticks * 100, 1)))
      std::printf("panel=%d,%d %s\n", line.x, line.y, line.text.c_str());
    // All nine places of both orders, with at-bats and hits as they stand at the end of the game.
    for (int t = 0; t < 2; ++t)
      for (int j = 0; j < 9; ++j)
        std::printf("order%d=%d \"%s\" \"%s\" power=%d\n", t, j + 1,
                    BatterAverageText(g.batterHits[t][j], g.batterAtBats[t][j]).c_str(),
                    BatterHitsText(g.batterHits[t][j], g.batterAtBats[t][j]).c_str(), g.powers[t][j]);
  }
  return 0;
}

// The first word chooses between a whole game, the picture offsets and the rules; for a rule the
// second word names it. Each branch reads its own options, so one meant for another branch is not
// looked at here.
int RunBaseball(pmdev::Args& args) {
  const std::string what = args.at(0);
  if (what == "game") return RunGame(args);
  if (what == "picadjust") return RunPicAdjust(args);
  if (what != "rule") throw pmdev::UsageError("baseball rule ... | baseball game ...");
  const std::string rule = args.at(1);
  if (rule == "cells") return RuleCells(args);
  if (rule == "outcome") return RuleOutcome(args);
  if (rule == "course") return RuleCourse(args);
  if (rule == "tagup") return RuleTagUp(args);
  if (rule == "pitching") return RulePitching(args);
  if (rule == "plan") return RulePlan(args);
  if (rule == "fence") return RuleFence(args);
  if (rule == "size") return RuleSize(args);
  if (rule == "average") return RuleAverage(args);
  throw pmdev::UsageError(std::string("unknown rule \"") + rule + "\"; " + kRuleUsage);
}

}  // namespace

// The list before RunBaseball names the switches that are asked for by presence alone and take no
// value.
PELMORA_DEV_COMMAND(
    "baseball",
    "baseball rule cells|outcome|course|tagup|pitching|plan|fence|size|average [--seed S | --draw-const K "
    "--plain-const P] | baseball game --seed S [--start ITEM] [--trace] [--contest] [--panel] | baseball "
    "picadjust "
    "load FILE NAME0 NAME1 | save FILE NAME0 NAME1 --team0 V,... --team1 V,...",
    "the baseball game's rules case by case (stdin: key=value situations), or a whole automatic game",
    pmdev::AppKind::None, {"trace", "contest", "panel"}, RunBaseball);
