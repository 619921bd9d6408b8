// testinfo TEST.txt...: what the test selection shows of each test when it
// is clicked, one line per test: the name (the file name without its
// extension), the rule (with "!" when shown light red), the
// two counts, the parcel history, the date of the last change; "[E01]" for a
// test that cannot be read.
#include <QFileInfo>

#include "Command.h"
#include "testrun/TestInfo.h"

namespace {

int RunTestInfo(pmdev::Args& args) {
  pmdev::UseDataOptionMarker(args);
  for (const std::string& path : args.positional()) {
    const pm::TestSelectionInfo info = pm::ReadTestSelectionInfo(path);
    if (!info.readable) {
      pmdev::WriteOutputLine(args, "[E01]");
      continue;
    }
    const std::string name = QFileInfo(QString::fromStdString(path)).completeBaseName().toStdString();
    std::string line = "name=" + name + " | rule=" + std::string(info.ruleWarning ? "!" : "") + info.rule +
                       " | all=" + info.allCount + " | answerable=" + info.answerableCount;
    if (info.packInfoShown) line += " | parcel=" + info.packInfo;
    if (!args.has("no-date")) line += " | updated=" + info.testUpdate;
    pmdev::WriteOutputLine(args, line);
  }
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND("testinfo", "testinfo TEST.txt... [--no-date]",
                    "shows what the test selection shows of each test", pmdev::AppKind::Core, {"no-date"},
                    RunTestInfo);
