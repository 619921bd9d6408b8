// league close --data DIR [--player NAME] [--code C --year I --class I]
//   [--contest-ready]: ends the season with the settings of DIR; prints
//   pay=NAME,RANK,POINTS per payout in order.
// league book --data DIR --player NAME --code C --year I --class I RESULT
//   [--pcs N] [--draws V,..|--seed S] [--contest-ready] [--own-line-shown]
//   [--wait MS]: books one duel (RESULT 0x.. or decimal) with the computer
//   players' games; prints booked=0|1. --wait sets how long a locked data
//   file is waited for (the program waits about a minute).
// league duel --data DIR --player NAME ... --result CODE [--duels-today D]
//   [--pcs N] [--draws|--seed]: the league button with a scripted hub;
//   prints refused= or caption=, points=, duels=, booked=.
// season texts|renew|zenkoku --data DIR [--today Y/M/D] [--server] [LINE]:
//   the season's three texts, the renewal (end=), the contest's line
//   (applied=).
#include <QDate>
#include <iostream>
#include <memory>

#include "Command.h"
#include "app/LoadSettings.h"
#include "app/MainState.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/random/SimpleRandom.h"
#include "foundation/text/Fields.h"
#include "league/LeagueDuel.h"
#include "league/LeagueSeason.h"
#include "settings/DataPaths.h"

namespace {

// Thrown by the scripted draws when a duel asks for more numbers than --draws gave: with "3,1" the
// third draw ends the run with exit code 1 instead of making up a value. It has no base class, so
// a handler for std::exception does not take it.
struct DrawsExhausted {};

// Gives the source of random numbers for a booking or a duel. --draws wins over --seed; with
// neither, pm::Random is used without being seeded here.
pm::DrawBelow DrawsOf(pmdev::Args& args) {
  if (args.has("draws")) {
    // The list and the position are held by shared pointers, so copies of the returned function go
    // on from the same place instead of starting the list again.
    auto values = std::make_shared<std::vector<long long>>();
    const std::string list = args.get("draws");
    for (int i = 0; i < pm::CountFields(',', list); ++i)
      values->push_back(pmdev::IntArgument(pm::GetField(',', list, i), "draws"));
    auto next = std::make_shared<std::size_t>(0);
    return [values, next](int n) -> int {
      if (*next >= values->size()) throw DrawsExhausted{};
      const long long v = (*values)[(*next)++];
      // The value is already used up here, so a draw with no range still moves the list on by one.
      if (n <= 0) return 0;
      // Brings any number into 0..n-1, negative ones too: for n = 6, 8 gives 2 and -1 gives (-1 +
      // 6) % 6 = 5.
      return static_cast<int>(((v % n) + n) % n);
    };
  }
  if (args.has("seed")) pm::SetRandSeed(static_cast<std::int32_t>(args.getInt("seed", 0)));
  return [](int n) { return pm::Random(n); };
}

// Loads the settings of the program folder. When they cannot be read the commands still run, on
// default values with the standard computer players and a season that ends today.
pm::MainState SettingsOf(const std::string& dir) {
  pm::MainState state;
  state.Paths = pm::DataPaths::ForProgramFolder(dir);
  state.CurrentSettingsFile = state.Paths.StandardSettingsFile;
  pm::LoadSettingsEnvironment env = pm::LoadSettingsEnvironment::System();
  state.LoadingAtStart = true;
  if (!pm::ReadSettingsInto(state, state.Paths.StandardSettingsFile, env)) {
    // Starts from fresh values, so nothing a failed read left behind stays and the names below are
    // added to a new set.
    state.Settings = pm::SettingsValues();
    const std::string list = pm::kDefaultComputerPlayerNames;
    for (int i = 0; i < pm::CountFields(',', list); ++i)
      state.Settings.ComputerPlayerNames.push_back(pm::GetField(',', list, i));
    // As the settings load reads a missing end date: today.
    state.Settings.LeagueSeasonEnd =
        QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")).toStdString();
  }
  return state;
}

// Builds the player's state from the options. The reset and the load get nothing but this state,
// so folder, name, code, year and class must be set before them, and the reset must come before
// the points are loaded.
pm::RestTimeState PlayerOf(pmdev::Args& args, const pm::MainState& m) {
  pm::RestTimeState s;
  s.restTimeFolder = m.Paths.RestTimeFolder;
  s.contestState = args.has("contest-ready") ? 0 : 2;
  s.playerName = args.get("player");
  s.playerCode = args.get("code", "ABCDEFGHIJ0123456789");
  s.schoolYear = static_cast<int>(args.getInt("year", 0));
  s.classIndex = static_cast<int>(args.getInt("class", 0));
  pm::ResetRewardsForPlayer(s);
  pm::LoadRestPoints(s);
  return s;
}

int ResultArgument(const std::string& text) {
  try {
    // Base 0 lets the prefix choose the number system: "0x10" is 16, "10" is 10 and "010" is 8.
    // Empty text and numbers too big for a long throw, and end as a usage error.
    return static_cast<int>(std::stol(text, nullptr, 0));
  } catch (...) {
    throw pmdev::UsageError("RESULT must be a number (0x.. or decimal)");
  }
}

int RunLeague(pmdev::Args& args) {
  // Must exist before the settings are read, so that message boxes from there on are collected;
  // their texts go to standard error at the end, apart from the results.
  pm::MessageTestHook boxes;
  boxes.answerQuestionsOnly(true);
  pm::DataStore().MarkerCheckOff = true;
  const std::string dir = args.get("data");
  if (dir.empty()) throw pmdev::UsageError("--data DIR is needed");
  const pm::MainState m = SettingsOf(dir);
  const pm::LeagueSettings cfg = pm::LeagueSettings::From(m.Settings);
  pm::RestTimeState s = PlayerOf(args, m);
  const std::string action = args.at(0);
  try {
    if (action == "close") {
      pm::LeagueCloseContext c;
      c.state = &s;
      c.news.newsCount = m.Settings.NewsCount;
      for (const pm::SeasonBonus& b : pm::CloseLeagueSeason(cfg, c))
        pmdev::WriteOutputLine(
            args, "pay=" + b.Name + "," + std::to_string(b.Rank) + "," + std::to_string(b.Points));
    } else if (action == "book") {
      // Set before the booking, which works on the data files with this limit.
      if (args.has("wait")) pm::DataStore().LockWaitMilliseconds = pmdev::IntArgument(args.get("wait"), "MS");
      const bool ok =
          pm::RecordLeagueResult(s, cfg, ResultArgument(args.at(1)), static_cast<int>(args.getInt("pcs", 1)),
                                 DrawsOf(args), args.has("own-line-shown"));
      pmdev::WriteOutputLine(args, std::string("booked=") + (ok ? "1" : "0"));
    } else if (action == "duel") {
      pm::LeagueDuelContext c;
      // The context only points to the player's state, so s has to outlive the duel; the points
      // printed below are read from s afterwards.
      c.state = &s;
      c.cfg = cfg;
      c.duelsToday = static_cast<int>(args.getInt("duels-today", 0));
      c.picturesFolder = m.Paths.PicturesSoundsFolder;
      c.ownLineShown = args.has("own-line-shown");
      const int result = ResultArgument(args.get("result", "2"));
      // Stands in for the game window: it answers at once with the result code from the command
      // line and hands the request's option bits back unchanged.
      c.openHub = [result](const pm::games::GameHubRequest& r) {
        pm::games::GameHubAnswer a;
        a.ResultCode = result;
        a.OptionBits = r.OptionBits;
        return a;
      };
      const int pcs = static_cast<int>(args.getInt("pcs", 1));
      c.connectedPCs = [pcs] { return pcs; };
      c.draw = DrawsOf(args);
      const pm::LeagueDuelOutcome out = pm::PlayLeagueDuel(c);
      if (!out.refusal.empty()) {
        // A refused duel prints this line alone; control characters are escaped so that it stays
        // one line.
        pmdev::WriteOutputLine(args, "refused=" + pmdev::EscapeControls(out.refusal));
        return 0;
      }
      pmdev::WriteOutputLine(args, "caption=" + out.request.CaptionSuffix);
      pmdev::WriteOutputLine(args, "points=" + std::to_string(s.fruits[pm::kPointsField].Count));
      pmdev::WriteOutputLine(args, "duels=" + std::to_string(c.duelsToday));
      pmdev::WriteOutputLine(args, std::string("booked=") + (out.booked ? "1" : "0"));
    } else {
      throw pmdev::UsageError("league close|book|duel");
    }
  } catch (const DrawsExhausted&) {
    std::cerr << "draws exhausted\n";
    return 1;
  }
  for (const std::string& t : boxes.texts()) std::cerr << pmdev::EscapeControls(t) << "\n";
  return 0;
}

// The caller answers for count numbers being there from first on; a count of 0 gives empty text.
std::string JoinNumbers(const int* first, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += (i ? "," : "") + std::to_string(first[i]);
  return out;
}

// season items WEIGHTS POINTS: the item tables the two comma lists give,
// as the league texts set them; needs no program folder.
int SeasonItems(pmdev::Args& args) {
  const pm::ItemTables t = pm::LeagueItemTables(args.at(1), args.at(2));
  pmdev::WriteOutputLine(args, "weights=" + JoinNumbers(t.weights.data(), 10));
  pmdev::WriteOutputLine(args, "common=" + std::to_string(t.benchmarkItem));
  pmdev::WriteOutputLine(args, "scale=" + std::to_string(t.chanceScale));
  pmdev::WriteOutputLine(args, "points=" + JoinNumbers(t.values.data(), 10));
  // The values table holds both lists: entries 0 to 9 are printed as points, 10 to 15 as straight.
  pmdev::WriteOutputLine(args, "straight=" + JoinNumbers(t.values.data() + 10, 6));
  return 0;
}

int RunSeason(pmdev::Args& args) {
  // Handled before --data is asked for, because the tables come from the two arguments alone.
  if (args.at(0) == "items") return SeasonItems(args);
  pm::MessageTestHook boxes;
  boxes.answerQuestionsOnly(true);
  const std::string dir = args.get("data");
  if (dir.empty()) throw pmdev::UsageError("--data DIR is needed");
  pmdev::UseProgramFolderMarker(dir);
  // Not const, unlike in RunLeague: the renewal and the contest line change these settings, and
  // the output below shows them as changed.
  pm::MainState m = SettingsOf(dir);
  const std::string action = args.at(0);
  if (action == "texts") {
    const pm::LeagueTexts t = pm::MakeLeagueTexts(m.Settings);
    for (const std::string& line : {t.seasonEnd, t.bonus, t.specialPrize}) pmdev::WriteOutputLine(args, line);
  } else if (action == "renew") {
    pm::SeasonRenewal r;
    r.serverFlag = args.has("server");
    r.today = args.has("today") ? pm::ParseSeasonDate(args.get("today")) : QDate::currentDate();
    r.settingsFile = m.CurrentSettingsFile;
    // Runs only if the renewal calls it, so "closed=1" comes before "renewed=". It takes the
    // league settings at the moment of the call, and its state names no player, just the folder.
    // It refers to local variables and must not be kept beyond this block.
    r.closeSeason = [&] {
      pm::RestTimeState s;
      s.restTimeFolder = m.Paths.RestTimeFolder;
      pm::LeagueCloseContext c;
      c.state = &s;
      pm::CloseLeagueSeason(pm::LeagueSettings::From(m.Settings), c);
      pmdev::WriteOutputLine(args, "closed=1");
    };
    const bool renewed = pm::RenewLeagueSeason(m.Settings, r);
    pmdev::WriteOutputLine(args, std::string("renewed=") + (renewed ? "1" : "0"));
    pmdev::WriteOutputLine(args, "end=" + m.Settings.LeagueSeasonEnd);
  } else if (action == "zenkoku") {
    pm::ServiceInfo service;
    pm::NationalContestSettings lists;
    // The line is typed with \x09 between its fields and is turned into real control characters
    // first. The texts that follow are made from the changed settings, and only if the line was
    // accepted.
    const bool ok =
        pm::ApplyNationalContestSettings(pmdev::UnescapeControls(args.at(1)), m.Settings, service, lists);
    pmdev::WriteOutputLine(args, std::string("applied=") + (ok ? "1" : "0"));
    if (ok) {
      const pm::LeagueTexts t = pm::MakeLeagueTexts(m.Settings);
      for (const std::string& line : {t.seasonEnd, t.bonus, t.specialPrize})
        pmdev::WriteOutputLine(args, line);
    }
  } else {
    throw pmdev::UnknownWord("verb", action, {"items", "texts", "renew", "zenkoku"});
  }
  for (const std::string& t : boxes.texts()) std::cerr << pmdev::EscapeControls(t) << "\n";
  return 0;
}

}  // namespace

// The names in braces are the options that stand without a value.
PELMORA_DEV_COMMAND(
    "league",
    "league close --data DIR [--player NAME --code C --year I --class I] [--contest-ready] | "
    "league book --data DIR --player NAME --code C --year I --class I RESULT [--pcs N] "
    "[--draws V,..|--seed S] [--contest-ready] [--own-line-shown] [--wait MS] | league duel --data DIR "
    "--player NAME ... --result CODE [--duels-today D] [--pcs N] [--draws|--seed]",
    "closes the league season, books a duel, or runs the league button", pmdev::AppKind::Core,
    {"contest-ready", "own-line-shown"}, RunLeague);

PELMORA_DEV_COMMAND(
    "season",
    "season items WEIGHTS POINTS | season texts --data DIR | renew --data DIR [--today Y/M/D] [--server] | zenkoku --data DIR "
    "LINE (fields separated by \\x09)",
    "the league season's texts, its renewal and the contest's settings line", pmdev::AppKind::Core,
    {"server"}, RunSeason);
