// printset load --data DIR NAME: the print window's values after
//   LoadPrintSettings(NAME), as the 15-item comma line SavePrintSettings
//   would write.
// printset save --data DIR NAME [N=VALUE ...]: loads NAME's values, sets items
//   N (1-14) and saves through the locked read-modify-write.
#include "Command.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Fields.h"
#include "settings/DataPaths.h"
#include "testrun/worksheet/print/PrintSettingsFile.h"

namespace {

int RunPrintSet(pmdev::Args& args) {
  const std::string verb = args.at(0);
  if (!args.has("data")) throw pmdev::UsageError("--data DIR is required");
  const std::string name = args.at(1);
  pm::DataStore().ProductNameText = "ぺるもら";
  pmdev::UseDataOptionMarker(args);
  const std::string path =
      pm::PrintSettingsFilePath(pm::DataPaths::ForProgramFolder(args.get("data")).SettingsPrefix);
  // The tool stands for a PC that may print.
  pm::PrintSettings settings = pm::LoadPrintSettings(path, name, true);
  if (verb == "load") {
    pmdev::WriteOutputLine(args, pm::PrintSettingsLine(name, settings));
    return 0;
  }
  if (verb != "save") throw pmdev::UsageError("unknown verb " + verb);
  std::vector<std::string> items = pm::SplitCommaText(pm::PrintSettingsLine(name, settings));
  for (std::size_t i = 2; i < args.positional().size(); ++i) {
    const std::string& word = args.positional()[i];
    const auto eq = word.find('=');
    if (eq == std::string::npos) throw pmdev::UsageError("items are N=VALUE, not " + word);
    const int n = pmdev::IntArgument(word.substr(0, eq), "item number");
    if (n < 1 || n > 14) throw pmdev::UsageError("item numbers are 1 to 14");
    items[static_cast<std::size_t>(n)] = word.substr(eq + 1);
  }
  settings = pm::PrintSettingsFromItems(items);
  return pm::SavePrintSettings(path, name, settings, true) ? 0 : 1;
}

}  // namespace

PELMORA_DEV_COMMAND("printset", "printset load|save --data DIR NAME [N=VALUE ...]",
                    "a player's print settings: load shows the 15-item line, save sets items and saves",
                    pmdev::AppKind::None, {}, RunPrintSet);
