// store append FILE LINE: appends LINE to the scrambled data file FILE
// through the locked read-modify-write of the data store, as a PC does with
// a shared file. Run several at once to race them.
#include <iostream>

#include "Command.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Cp932.h"

namespace {

int RunStore(pmdev::Args& args) {
  const std::string verb = args.at(0);
  if (verb != "append") throw pmdev::UsageError("unknown verb " + verb);
  const std::string file = args.at(1);
  std::string line = pmdev::UnescapeControls(args.at(2));
  if (args.sjis()) line = pm::Cp932ToUtf8(line);

  pm::DataStore().ProductNameText = "ぺるもら";
  pmdev::UseDataOptionMarker(args);

  const bool ok = pm::UpdateLockedCrypt(file, [&](std::string& text) {
    text += line + "\r\n";
    return true;
  });
  return ok ? 0 : 1;
}

}  // namespace

PELMORA_DEV_COMMAND("store", "store append FILE LINE [--data DIR]",
                    "appends LINE to a scrambled data file through the locked read-modify-write",
                    pmdev::AppKind::None, {}, RunStore);
