// allresults --data DIR PLAYER [--count INDEX]: the all-results report of a
// player in a program folder, line for line as the window shows it (INDEX
// 0-8 of "1件" ... "100件", "全件"; all by default).
// allresults --tests DIR --records DIR PLAYER [--count INDEX]: the same on a
// loose tree of tests and record files.
#include <QDir>

#include "Command.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "records/allresults/AllResults.h"
#include "settings/DataPaths.h"

namespace {

int RunAllResults(pmdev::Args& args) {
  pm::MessageTestHook boxes;
  pm::DataStore().MarkerCheckOff = true;
  pm::AllResultsInput in;
  if (args.has("tests")) {
    in.testsFolder = QDir(QString::fromStdString(args.get("tests"))).absolutePath().toStdString();
    in.recordsFolder = QDir(QString::fromStdString(args.get("records"))).absolutePath().toStdString();
  } else {
    const pm::DataPaths paths = pm::DataPaths::ForProgramFolder(
        QDir(QString::fromStdString(args.get("data", "."))).absolutePath().toStdString());
    in.testsFolder = paths.TestsFolder;
    in.recordsFolder = paths.RecordsFolder;
  }
  in.playerName = args.at(0);
  in.limit = pm::AllResultsLimit(static_cast<int>(args.getInt("count", pm::kAllResultsCountChoices - 1)));
  for (const std::string& line : pm::BuildAllResultsReport(in)) pmdev::WriteOutputLine(args, line);
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND("allresults", "allresults PLAYER (--data DIR | --tests DIR --records DIR) [--count 0-8]",
                    "prints the all-results report of a player", pmdev::AppKind::Core, {}, RunAllResults);
