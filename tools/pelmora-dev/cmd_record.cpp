// record add FILE [LINE...]: adds record lines (from the arguments, else
//   one per input line) to a record file, each in its own locked update as a
//   finished run does, and prints the standing of each: "new-record",
//   "personal-best RANK", "neither BEST-TIME", "kept" (another process held
//   the file beyond the wait; written before the command ends) or
//   "not-written".
//   --today yy/mm/dd (default: today), --all N ("全記録データ保存数", default
//   5000), --personal K ("個人記録データ保存数", default 200), --wait MS (how
//   long an update waits for another process holding the file; default the
//   program's minute).
// record rank FILE: the entries of the ranking combo, one a line.
//   --year Y --class C (filters), --limit L (rank limit), --by-player
//   ("記録名前表示"), --no-test (no test open).
// record list FILE --player NAME: the whole ranking of the records page
//   with the player's good time first. --year, --class, --limit, --mine
//   ("自分表示"), --good N.
#include <QDate>
#include <iostream>

#include "Command.h"
#include "foundation/datastore/DataFileStore.h"
#include "testrun/RecordFile.h"

namespace {

int RunRecord(pmdev::Args& args) {
  const std::string action = args.at(0);
  const std::string file = args.at(1);
  pmdev::UseDataOptionMarker(args);
  if (action == "add") {
    std::vector<std::string> lines(args.positional().begin() + 2, args.positional().end());
    if (lines.empty()) lines = pmdev::ReadInputLines(args);
    const std::string today =
        args.get("today", QDate::currentDate().toString(QStringLiteral("yy/MM/dd")).toStdString());
    pm::RecordTrimSettings trims;
    trims.allKept = static_cast<int>(args.getInt("all", 5000));
    trims.personalKept = static_cast<int>(args.getInt("personal", 200));
    if (args.has("wait")) pm::DataStore().LockWaitMilliseconds = static_cast<int>(args.getInt("wait", 60000));
    int failures = 0;
    for (const std::string& line : lines) {
      if (line.empty()) continue;
      const pm::AddRunResult r = pm::AddRunRecord(file, line, today, pm::RecordLinePlayerName(line), trims);
      switch (r.standing) {
        case pm::RunStanding::NewRecord:
          pmdev::WriteOutputLine(args, "new-record");
          break;
        case pm::RunStanding::PersonalBest:
          pmdev::WriteOutputLine(args, "personal-best " + std::to_string(r.rank));
          break;
        case pm::RunStanding::Neither:
          pmdev::WriteOutputLine(args, "neither " + r.bestTime);
          break;
        case pm::RunStanding::Kept:
          pmdev::WriteOutputLine(args, "kept");
          break;
        case pm::RunStanding::NotWritten:
          pmdev::WriteOutputLine(args, "not-written");
          ++failures;
          break;
      }
    }
    return failures ? 1 : 0;
  }
  pm::RecordRankingCache cache;
  cache.Load(file);
  if (action == "rank") {
    pm::RankingFilter filter;
    filter.year = static_cast<int>(args.getInt("year", 0));
    filter.klass = static_cast<int>(args.getInt("class", 0));
    filter.rankLimit = static_cast<int>(args.getInt("limit", 99999999));
    filter.onlyBestOfPlayer = args.has("by-player");
    for (const std::string& entry : pm::FillRankingEntries(cache.lines, filter, !args.has("no-test")))
      pmdev::WriteOutputLine(args, entry);
    return 0;
  }
  if (action == "list") {
    pm::RankedListFilter filter;
    filter.year = static_cast<int>(args.getInt("year", 0));
    filter.klass = static_cast<int>(args.getInt("class", 0));
    filter.rankLimit = static_cast<int>(args.getInt("limit", 99999999));
    filter.includeMyName = args.has("mine");
    filter.goodCount = static_cast<int>(args.getInt("good", 5));
    std::vector<std::string> ranked;
    const std::string good = pm::BuildRankedRecordList(cache.lines, args.get("player"), filter, ranked);
    pmdev::WriteOutputLine(args, "good " + good);
    for (const std::string& line : ranked) pmdev::WriteOutputLine(args, line);
    return 0;
  }
  throw pmdev::UsageError("record: unknown action " + action);
}

}  // namespace

PELMORA_DEV_COMMAND("record",
                    "record add|rank|list FILE [LINE...] [--today D --all N --personal K --year Y --class C "
                    "--limit L --by-player --player P --mine --good N --no-test --wait MS]",
                    "adds runs to a record file under its lock and shows its rankings", pmdev::AppKind::Core,
                    {"by-player", "no-test", "mine"}, RunRecord);
