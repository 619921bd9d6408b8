// gametable --data DIR KIND [--option I] [--view 0|1|2] [--sort C]
//   [--grade A] [--class B] [--player NAME] [--steps S,...] [--lines N]
//   [--limit R] [--adjust A]: the league table of the game record file
//   "休み時間/リーグ戦/GAME%.2d_%1x.txt" of game kind KIND (1-9) and setting
//   I after one BuildGameRows per step (step 0 without --steps); grade and
//   class are the combos' item indexes (0, the first item, for none). Prints
//   one row= per grid row (cells separated by TAB), T= and participants=.
#include <QFileInfo>
#include <iostream>

#include "Command.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Fields.h"
#include "rewards/TextLines.h"
#include "rewards/leaguetable/GameTable.h"
#include "settings/DataPaths.h"

namespace {

int RunGameTable(pmdev::Args& args) {
  pm::DataStore().MarkerCheckOff = true;
  const int kind = static_cast<int>(pmdev::IntArgument(args.at(0), "KIND"));
  if (kind < 1 || kind > pm::kGameKindCount) throw pmdev::UsageError("gametable: KIND is 1-9");
  pm::GameTableQuery q;
  q.kind = kind - 1;
  q.view = static_cast<int>(args.getInt("view", 0));
  q.sort = static_cast<int>(args.getInt("sort", 0));
  q.grade = static_cast<int>(args.getInt("grade", 0));
  q.klass = static_cast<int>(args.getInt("class", 0));
  q.linesPerPage = static_cast<int>(args.getInt("lines", 100));
  q.rankLimit = args.getInt("limit", 99999999);
  q.qualifyAdjust = static_cast<int>(args.getInt("adjust", 100));
  if (q.view < 0 || q.view > 2) throw pmdev::UsageError("gametable: --view 0|1|2");
  if (q.sort < 0 || q.sort >= static_cast<int>(pm::GameTableSortColumns(q.kind).size()))
    throw pmdev::UsageError("gametable: --sort out of range");
  const std::string folder = pm::DataPaths::ForProgramFolder(args.get("data", ".")).LeagueFolder;
  const std::string path =
      folder + pm::GameRecordFileName(q.kind, static_cast<int>(args.getInt("option", 0)));
  if (!QFileInfo::exists(QString::fromStdString(path))) {
    std::cerr << "データがありません。\n";
    return 1;
  }
  pm::GameTableState s;
  s.lines = pm::SplitRestTimeLines(pm::ReadRawFile(path));
  s.playerName = args.get("player");
  const std::string list = args.get("steps", "0");
  pm::GameTableResult r;
  for (int i = 0; i < pm::CountFields(',', list); ++i)
    r = pm::BuildGameRows(s, q, static_cast<int>(pmdev::IntArgument(pm::GetField(',', list, i), "steps")));
  for (const auto& row : r.rows) {
    std::cout << "row=";
    for (std::size_t c = 0; c < row.size(); ++c) std::cout << (c ? "\t" : "") << row[c];
    std::cout << "\n";
  }
  std::cout << "T=" << r.qualifying << "\n";
  std::cout << "participants=" << r.participants << "\n";
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND(
    "gametable",
    "gametable --data DIR KIND [--option I] [--view 0|1|2] [--sort C] [--grade A] [--class B] "
    "[--player NAME] [--steps S,..] [--lines N] [--limit R] [--adjust A]",
    "prints the league table of a game record file", pmdev::AppKind::Core, {}, RunGameTable);
