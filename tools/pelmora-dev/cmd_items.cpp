// items draw --pending P --asked A [--target YEAR] [--weights LIST]
//   [--draws V,...|--seed S]: the slots of a finished run; prints count=,
//   slots= (the kinds), runs= (the four lane runs) and straights= (counts of
//   straights 5-10).
// items award --data DIR --player NAME --code CODE --year I --class I
//   --slots LIST|- [--bonus-final N] [--rankup] [--straight MULT] [--bonus B]
//   [--pcs N] [--weights LIST] [--values LIST] [--draws ...|--seed S]
//   [--contest-ready] [--remembered ITEMAGE,TOTALAGE]: the award alone, with
//   the computer players of DIR's settings; prints points=, com= lines
//   (NAME,drawn,skipped,points), total=1|0 and item=1|0.
// items rank --data DIR --player NAME KIND [--total] [--mine] [--steps S,...]
//   [--lines N]: the items page's ranking after one call per step (one call
//   with step 0 without --steps); prints page=, one row= per memo line,
//   own=PAGE,INDEX, label= and chance=SI/BO.
// --draws: the simple generator's results in order, each taken modulo the
// range asked; a draw past the list ends the command with status 3 and
// "draws exhausted". --seed S seeds the simple generator instead.
#include <iostream>
#include <sstream>

#include "Command.h"
#include "app/LoadSettings.h"
#include "app/MainState.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/random/SimpleRandom.h"
#include "foundation/text/Fields.h"
#include "rewards/ItemAward.h"
#include "rewards/ItemRanking.h"
#include "settings/DataPaths.h"
#include "settings/SettingsValues.h"

namespace {

struct DrawsExhausted {};

// The draws of a command: scripted, seeded or the process's generator.
pm::RandomBelow DrawsOf(pmdev::Args& args) {
  if (args.has("draws")) {
    auto values = std::make_shared<std::vector<long long>>();
    std::string list = args.get("draws");
    for (int i = 0; i < pm::CountFields(',', list); ++i)
      values->push_back(pmdev::IntArgument(pm::GetField(',', list, i), "draws"));
    auto next = std::make_shared<std::size_t>(0);
    return [values, next](int n) -> int {
      if (*next >= values->size()) throw DrawsExhausted{};
      const long long v = (*values)[(*next)++];
      if (n <= 0) return 0;
      return static_cast<int>(((v % n) + n) % n);
    };
  }
  if (args.has("seed")) pm::SetRandSeed(static_cast<std::int32_t>(args.getInt("seed", 0)));
  return [](int n) { return pm::Random(n); };
}

pm::ItemTables TablesOf(pmdev::Args& args) {
  return pm::MakeItemTables(args.get("weights", pm::kDefaultItemWeightText),
                            args.get("values", pm::kDefaultItemValueText));
}

template <class A>
std::string Join(const A& a) {
  std::ostringstream s;
  bool first = true;
  for (const auto& v : a) {
    if (!first) s << ",";
    s << v;
    first = false;
  }
  return s.str();
}

std::vector<std::string> ComTeamsOf(const std::string& dir) {
  pm::MainState state;
  state.Paths = pm::DataPaths::ForProgramFolder(dir);
  pm::LoadSettingsEnvironment env = pm::LoadSettingsEnvironment::System();
  state.LoadingAtStart = true;
  pm::MessageTestHook quiet;
  quiet.answerQuestionsOnly(true);
  if (pm::ReadSettingsInto(state, state.Paths.StandardSettingsFile, env))
    return state.Settings.ComputerPlayerNames;
  std::vector<std::string> names;
  const std::string list = pm::kDefaultComputerPlayerNames;
  for (int i = 0; i < pm::CountFields(',', list); ++i) names.push_back(pm::GetField(',', list, i));
  return names;
}

int Draw(pmdev::Args& args) {
  pm::ItemBoard board;
  const pm::ItemTables tables = TablesOf(args);
  board.SlotsInUse =
      pm::CountSlotsInUse(static_cast<int>(args.getInt("pending", 0)),
                          static_cast<int>(args.getInt("asked", 0)), args.getInt("target", 0) != 0);
  pm::DrawSlotItems(board, tables, DrawsOf(args));
  std::vector<int> kinds;
  for (int i = 0; i < board.SlotsInUse; ++i) kinds.push_back(board.ItemSlot[i].Item);
  std::cout << "count=" << board.SlotsInUse << "\n";
  std::cout << "slots=" << Join(kinds) << "\n";
  std::cout << "runs=" << Join(board.LaneRuns) << "\n";
  std::cout << "straights=" << Join(pm::StraightCounts(board.LaneRuns)) << "\n";
  return 0;
}

int Award(pmdev::Args& args) {
  pm::MessageTestHook hook;
  hook.answerQuestionsOnly(true);
  pm::DataStore().MarkerCheckOff = true;
  pm::RestTimeState s;
  s.restTimeFolder = pm::DataPaths::ForProgramFolder(args.get("data", ".")).RestTimeFolder;
  s.contestState = args.has("contest-ready") ? 0 : 2;
  s.playerName = args.get("player");
  s.playerCode = args.get("code", "ABCDEFGHIJ0123456789");
  s.schoolYear = static_cast<int>(args.getInt("year", 0));
  s.classIndex = static_cast<int>(args.getInt("class", 0));
  pm::ResetRewardsForPlayer(s);
  if (args.has("remembered")) {
    const std::string r = args.get("remembered");
    s.itemFileAge = std::stoll(pm::GetField(',', r, 0));
    s.itemTotalFileAge = std::stoll(pm::GetField(',', r, 1));
  }
  pm::ItemBoard board;
  const std::string slotText = args.get("slots", "-");
  if (slotText != "-") {
    for (int i = 0; i < pm::CountFields(',', slotText) && i < pm::kItemSlotCount; ++i)
      board.ItemSlot[i].Item = static_cast<int>(pmdev::IntArgument(pm::GetField(',', slotText, i), "slots"));
    board.SlotsInUse = std::min(pm::CountFields(',', slotText), pm::kItemSlotCount);
  }
  pm::CountLaneRuns(board);
  board.BonusFinalItems = static_cast<int>(args.getInt("bonus-final", 0));
  board.RankupWon = args.has("rankup");
  board.StraightWon = args.has("straight");
  board.StraightMultiplier = args.getInt("straight", 0);
  board.RouletteBonus = args.getInt("bonus", 0);

  pm::AwardContext ctx;
  ctx.state = &s;
  ctx.tables = TablesOf(args);
  ctx.news.itemWeights = ctx.tables.weights;
  ctx.comTeams = ComTeamsOf(args.get("data", "."));
  ctx.connectedPCs = static_cast<int>(args.getInt("pcs", 1));
  ctx.random = DrawsOf(args);
  int sends = 0;
  ctx.sendItemRecord = [&sends](const std::array<pm::FruitData, 17>&) { ++sends; };
  const pm::AwardResult r = pm::AwardItems(board, ctx);
  std::cout << "points=" << r.points << "\n";
  for (const pm::ComAwardResult& c : r.coms)
    std::cout << "com=" << c.name << "," << c.drawn << "," << c.skipped << "," << c.points << "\n";
  std::cout << "sent=" << sends << "\n";
  std::cout << "total=" << r.totalWritten << "\n";
  std::cout << "item=" << r.itemWritten << "\n";
  for (const std::string& t : hook.texts()) std::cerr << t << "\n";
  return 0;
}

int Rank(pmdev::Args& args) {
  pm::DataStore().MarkerCheckOff = true;
  pm::RestTimeState s;
  s.restTimeFolder = pm::DataPaths::ForProgramFolder(args.get("data", ".")).RestTimeFolder;
  s.playerName = args.get("player");
  const int kind = static_cast<int>(pmdev::IntArgument(args.at(1), "KIND"));
  pm::ItemRankingState r;
  r.myPosition = args.has("mine");
  std::vector<int> steps;
  const std::string list = args.get("steps", "0");
  for (int i = 0; i < pm::CountFields(',', list); ++i)
    steps.push_back(static_cast<int>(pmdev::IntArgument(pm::GetField(',', list, i), "steps")));
  pm::ItemRankingPage page;
  for (int step : steps)
    page = pm::RankItems(r, s, TablesOf(args), static_cast<int>(args.getInt("lines", 100)), args.has("total"),
                         kind, step);
  const pm::ItemRankingView& v = r.views[args.has("total") ? 1 : 0];
  std::cout << "page=" << page.page << "\n";
  for (const std::string& row : page.rows) std::cout << "row=" << row << "\n";
  std::cout << "own=" << v.ownPage << "," << v.ownIndex << "\n";
  std::cout << "label=" << page.label << "\n";
  std::cout << "chance=" << page.si << "/" << page.bo << "\n";
  return 0;
}

int RunItems(pmdev::Args& args) {
  const std::string action = args.at(0);
  try {
    if (action == "draw") return Draw(args);
    if (action == "award") return Award(args);
    if (action == "rank") return Rank(args);
  } catch (const DrawsExhausted&) {
    std::cerr << "draws exhausted\n";
    return 3;
  }
  throw pmdev::UsageError("items: unknown action " + action);
}

}  // namespace

PELMORA_DEV_COMMAND(
    "items",
    "items draw --pending P --asked A [--target Y] [--weights W] [--draws V,..|--seed S] | "
    "items award --data DIR --player NAME --code C --year I --class I --slots LIST|- "
    "[--bonus-final N] [--rankup] [--straight MULT] [--bonus B] [--pcs N] [--weights W] "
    "[--values V] [--draws ..|--seed S] [--contest-ready] [--remembered A,B] | items rank --data DIR --player NAME KIND "
    "[--total] [--mine] [--steps S,..] [--lines N]",
    "draws the item slots of a run or books an award", pmdev::AppKind::Core,
    {"rankup", "contest-ready", "total", "mine"}, RunItems);
