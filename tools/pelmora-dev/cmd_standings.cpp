// standings --data DIR KIND [--mode TAG] [--player NAME] [--own]
//   [--select NAME] [--steps S,...] [--lines N] [--limit R] [--adjust A]
//   [--special G]: the league or tournament standings of KIND (0 this
//   season, 1 the last season, 2 the league history, 3 the tournament
//   history) from the rest-time files of DIR; --mode is the list button's tag
//   of the history views, the other options replace the settings of DIR.
//   The steps (default 0) are the page steps of successive redraws; prints
//   header=, one row= per row shown, page=, own=PAGE,LINE and T=.
#include <QDate>
#include <iostream>

#include "Command.h"
#include "app/LoadSettings.h"
#include "app/MainState.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Fields.h"
#include "league/standings/Standings.h"
#include "settings/DataPaths.h"

namespace {

int RunStandings(pmdev::Args& args) {
  pm::MessageTestHook boxes;
  boxes.answerQuestionsOnly(true);
  pm::DataStore().MarkerCheckOff = true;
  const std::string dir = args.get("data");
  if (dir.empty()) throw pmdev::UsageError("--data DIR is needed");
  const int kind = static_cast<int>(pmdev::IntArgument(args.at(0), "KIND"));
  if (kind < 0 || kind > 3) throw pmdev::UsageError("KIND is 0-3");

  pm::MainState m;
  m.Paths = pm::DataPaths::ForProgramFolder(dir);
  pm::LoadSettingsEnvironment env = pm::LoadSettingsEnvironment::System();
  m.LoadingAtStart = true;
  if (!pm::ReadSettingsInto(m, m.Paths.StandardSettingsFile, env)) m.Settings = pm::SettingsValues();
  pm::StandingsSettings cfg;
  cfg.linesPerPage =
      static_cast<int>(args.getInt("lines", m.Settings.NewsCount > 0 ? m.Settings.NewsCount : 100));
  cfg.rankLimit = args.getInt("limit", m.Settings.PlaceLimitRestTime);
  cfg.qualifyAdjust = static_cast<int>(args.getInt("adjust", m.Settings.RequiredGames));
  cfg.specialPrizeGames = static_cast<int>(args.getInt("special", m.Settings.SpecialPrizeMinGames));
  if (cfg.linesPerPage <= 0) throw pmdev::UsageError("--lines must be above 0");
  pm::StandingsSource src;
  src.restTimeFolder = m.Paths.RestTimeFolder;
  src.playerName = args.get("player");

  pm::StandingsState s;
  const int list = kind == 0 ? pm::kListLeague : kind == 3 ? pm::kListTournament : pm::kListLeagueWins;
  const auto li = static_cast<std::size_t>(list);
  if (args.has("own")) s.ownMode[li] = true, s.highlight[li] = true;
  if (args.has("select")) {
    s.SelectedRow[li].Name = args.get("select");
    s.highlight[li] = true;
  }
  const int tag = static_cast<int>(args.getInt("mode", 0));
  if (kind == 3) s.tournamentTag = tag;
  if (kind == 2) s.leagueTag = tag;
  std::vector<int> steps;
  const std::string stepText = args.get("steps", "0");
  for (int i = 0; i < pm::CountFields(',', stepText); ++i)
    steps.push_back(static_cast<int>(pmdev::IntArgument(pm::GetField(',', stepText, i), "steps")));

  pm::StandingsView v;
  for (int step : steps) {
    // As the winners page's lists choose their view by the mode button.
    if (kind == 3 && s.tournamentTag != 0)
      v = pm::ShowPastStandings(s, src, cfg, 3, step);
    else if (kind == 2 && s.leagueTag == 1)
      v = pm::ShowLeagueStandings(s, src, cfg, 1, step);
    else if (kind == 2 && s.leagueTag >= 2)
      v = pm::ShowPastStandings(s, src, cfg, 2, step);
    else
      v = pm::ShowLeagueStandings(s, src, cfg, kind, step);
  }
  pmdev::WriteOutputLine(args, "caption=" + v.caption);
  pmdev::WriteOutputLine(args, "header=" + v.header);
  for (const std::string& row : v.rows) pmdev::WriteOutputLine(args, "row=" + row);
  pmdev::WriteOutputLine(args, "page=" + std::to_string(v.page));
  pmdev::WriteOutputLine(
      args, "own=" + std::to_string(s.OwnRow[li].Page) + "," + std::to_string(s.OwnRow[li].Line));
  pmdev::WriteOutputLine(args, "selected=" + std::to_string(v.selectLine));
  pmdev::WriteOutputLine(args, "T=" + std::to_string(v.qualifying));
  pmdev::WriteOutputLine(args, std::string("result=") + (v.result ? "1" : "0"));
  for (const std::string& t : boxes.texts()) std::cerr << pmdev::EscapeControls(t) << "\n";
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND("standings",
                    "standings --data DIR KIND [--mode TAG] [--player NAME] [--own] [--select NAME] "
                    "[--steps S,...] [--lines N] [--limit R] [--adjust A] [--special G]",
                    "the league (KIND 0-2) or tournament (KIND 3) standings as the lists show them",
                    pmdev::AppKind::Core, {"own"}, RunStandings);
