// The computer players' trips and the items page's remarks from the command
// line:
//   trip com-step --data DIR --seed S --today YYYY/MM/DD --server 0|1
//     one round of the computer players on DIR's files and settings, the
//     simple generator seeded with S -> start=K, per player taken
//     "NAME place=P0>P code=C0>C points=X0>X" with arrived, home, new,
//     history and news marks, then written=N
//   remarks --data DIR --radars N --code C --points P [--weights W]
//     the remark lines of the items page's children for a player with those
//     values, DIR's settings, item holders and news talk file (W: the ten
//     item weights, the defaults without)
#include <iostream>

#include "Command.h"
#include "app/LoadSettings.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/random/SimpleRandom.h"
#include "rewards/ItemRanking.h"
#include "rewards/News.h"
#include "settings/DataPaths.h"
#include "settings/IniText.h"
#include "trip/ComTeamTrip.h"
#include "trip/MascotRemarks.h"
#include "trip/TripNumbers.h"

namespace {

using namespace pm;

MainState SettingsOf(const std::string& folder) {
  MainState state;
  state.Paths = DataPaths::ForProgramFolder(folder);
  state.LoadingAtStart = true;
  MessageTestHook quiet;
  quiet.answerQuestionsOnly(true);
  // Without a settings file every value is its default.
  if (!ReadSettingsInto(state, state.Paths.StandardSettingsFile, LoadSettingsEnvironment::System()))
    state.Settings = ReadSettingsValues(IniText(), SettingsReadContext{});
  return state;
}

}  // namespace

namespace pmdev {

int RunTripComStep(Args& args) {
  if (!args.has("data") || !args.has("seed") || !args.has("today") || !args.has("server"))
    throw UsageError("trip com-step --data DIR --seed S --today YYYY/MM/DD --server 0|1");
  const auto today = ParseTripDate(args.get("today"));
  if (!today) throw UsageError("--today YYYY/MM/DD");
  const std::string server = args.get("server");
  if (server != "0" && server != "1") throw UsageError("--server 0|1");
  const MainState state = SettingsOf(args.get("data"));
  UseDataOptionMarker(args);
  MessageTestHook messages;
  messages.answerQuestionsOnly(true);

  RestTimeState rest;
  rest.restTimeFolder = state.Paths.RestTimeFolder;
  const ComTripSettings settings = ComTripSettingsFrom(state.Settings, server == "1", *today);
  SetRandSeed(static_cast<std::int32_t>(args.getInt("seed", 0)));
  const ComTripResult result = StepComTeamTrip(rest, settings);
  std::cout << "start=" << result.start << "\n";
  for (const ComTripMove& m : result.moves) {
    std::cout << m.name << " place=" << m.placeBefore << ">" << m.place << " code=" << m.codeBefore << ">"
              << m.code << " points=" << m.pointsBefore << ">" << m.points;
    if (m.newLine) std::cout << " new";
    if (m.arrived) std::cout << " arrived";
    if (m.home)
      std::cout << " home=" << (m.returned.done ? 1 : 0)
                << " history=" << (m.returned.historyAdded ? "added" : "none");
    std::cout << "\n";
  }
  std::cout << "written=" << result.writes << "\n";
  for (const std::string& t : messages.texts()) std::cerr << t << "\n";
  return 0;
}

}  // namespace pmdev

namespace {

int RunRemarks(pmdev::Args& args) {
  if (!args.has("data")) throw pmdev::UsageError("remarks --data DIR --radars N --code C --points P");
  const MainState state = SettingsOf(args.get("data"));
  pmdev::UseDataOptionMarker(args);
  MessageTestHook messages;
  messages.answerQuestionsOnly(true);
  RestTimeState rest;
  rest.restTimeFolder = state.Paths.RestTimeFolder;
  const ItemTables tables =
      MakeItemTables(args.get("weights", kDefaultItemWeightText), kDefaultItemValueText);
  // The holders as the items page counts them.
  ItemRankingState ranking;
  RankItems(ranking, rest, tables, 100, true, 16, 0);

  MascotRemarkFacts f;
  f.radars = static_cast<int>(args.getInt("radars", 0));
  f.code = static_cast<int>(args.getInt("code", 930));
  f.points = args.getInt("points", 0);
  f.travelPoints = state.Settings.TravelPoints;
  f.digPoints = state.Settings.DigPoints;
  f.itemWeights = tables.weights;
  for (std::size_t k = 0; k < 17; ++k) f.holders[k] = rest.fruits[k].Holders;
  f.newsTalkPath = rest.restTimeFolder + kNewsTalkFileName;
  for (const std::string& line : MakeMascotRemarks(f)) pmdev::WriteOutputLine(args, line);
  for (const std::string& t : messages.texts()) std::cerr << t << "\n";
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND("remarks", "remarks --data DIR --radars N --code C --points P [--weights W1,...,W10]",
                    "the remarks the items page's children say for a player", pmdev::AppKind::Gui, {},
                    RunRemarks);
