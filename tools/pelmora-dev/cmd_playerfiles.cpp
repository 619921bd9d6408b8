// playerfiles delete --data DIR NAME: the player's lines of the trip file,
//   the item file, both operation-state files and the print settings.
// playerfiles rename --data DIR OLD NEW [--wait MS]: the same lines renamed
//   and the record lines that end with the name.
// playerfiles prune --data DIR FILE NAMEFIELD FLAGFIELD COMPUTER...: the
//   lines of computer players not named; prints removed=N.
// playerfiles lastday TEXT: the last day of the month of "yyyy/mm".
#include <iostream>

#include "Command.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "settings/DataPaths.h"
#include "workstate/PlayerFiles.h"

namespace {

pm::PlayerFilePaths PathsFrom(const pmdev::Args& args) {
  const std::string dir = args.get("data");
  if (dir.empty()) throw pmdev::UsageError("--data DIR is needed");
  pm::DataStore().MarkerCheckOff = true;
  const pm::DataPaths p = pm::DataPaths::ForProgramFolder(dir);
  return {p.RestTimeFolder, p.SettingsPrefix, p.RecordsFolder};
}

int RunPlayerFiles(pmdev::Args& args) {
  const std::string action = args.at(0);
  pm::MessageTestHook boxes;
  boxes.answerQuestionsOnly(true);
  if (args.has("wait")) pm::DataStore().LockWaitMilliseconds = pmdev::IntArgument(args.get("wait"), "MS");
  if (action == "delete") {
    pm::DeletePlayerFromFiles(PathsFrom(args), args.at(1));
  } else if (action == "rename") {
    pm::RenamePlayerInFiles(PathsFrom(args), args.at(1), args.at(2));
  } else if (action == "prune") {
    const pm::PlayerFilePaths p = PathsFrom(args);
    std::vector<std::string> names(args.positional().begin() + 4, args.positional().end());
    const int removed = pm::PruneComputerPlayerLines(p.restTimeFolder + args.at(1),
                                                     pmdev::IntArgument(args.at(2), "NAMEFIELD"),
                                                     pmdev::IntArgument(args.at(3), "FLAGFIELD"), names);
    pmdev::WriteOutputLine(args, "removed=" + std::to_string(removed));
  } else if (action == "lastday") {
    const QDate d = pm::LastDayOfMonth(args.at(1));
    pmdev::WriteOutputLine(args,
                           d.isValid() ? d.toString("yyyy/MM/dd").toStdString() : std::string("invalid"));
  } else {
    throw pmdev::UsageError("playerfiles delete|rename|prune|lastday");
  }
  for (const std::string& t : boxes.texts()) std::cerr << t << "\n";
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND(
    "playerfiles",
    "playerfiles delete --data DIR NAME | rename --data DIR OLD NEW [--wait MS] | prune --data DIR "
    "FILE NAMEFIELD FLAGFIELD COMPUTER... | lastday YYYY/MM",
    "a player's lines across the data files keyed by the name", pmdev::AppKind::Core, {}, RunPlayerFiles);
