// user add --data DIR NAME YEAR CLASS READING PASSWORD [--ken N] [--birth DATE] [--repeat N]
// user list --data DIR
#include <iostream>

#include "Command.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "players/PlayerCodes.h"
#include "players/Prefectures.h"
#include "players/PlayerRegistration.h"
#include "players/UserRegistry.h"

namespace {

std::string ProgramFolder(const pmdev::Args& args) {
  const std::string dir = args.get("data");
  if (dir.empty()) throw pmdev::UsageError("--data DIR is needed");
  pmdev::UseProgramFolderMarker(dir);
  return dir;
}

int Add(pmdev::Args& args) {
  const std::string dir = ProgramFolder(args);
  pm::RegistrationInput in;
  in.name = args.at(1);
  in.gakunen = pmdev::IntArgument(args.at(2), "YEAR");
  in.kumi = pmdev::IntArgument(args.at(3), "CLASS");
  in.yomi = pmdev::IntArgument(args.at(4), "READING");
  in.password = args.positional().size() > 5 ? args.at(5) : "";
  // --ken 1-47 chooses a prefecture of the list; other numbers are typed.
  const int ken = pmdev::IntArgument(args.get("ken", "100"), "--ken");
  if (ken >= 1 && ken <= static_cast<int>(pm::PrefectureNames.size())) {
    in.kenIndex = ken;
    in.kenText = pm::PrefectureNames[ken - 1];
  } else {
    in.kenIndex = -1;
    in.kenText = std::to_string(ken);
  }
  in.birth = args.get("birth");
  const long long repeat = args.getInt("repeat", 1);
  pm::UserRegistry registry(dir + "/設定");
  pm::ReseedPlayerRandom();
  int failures = 0;
  for (long long i = 0; i < repeat; ++i) {
    pm::RegistrationInput one = in;
    if (repeat > 1) one.name += std::to_string(i + 1);
    pm::NewRegistration added = pm::RegisterNewPlayer(registry, one, {});
    if (added.refusedField != pm::RegistrationField::None || added.line < 0) {
      ++failures;
      continue;
    }
    std::cout << added.user.PlayerCode << "\n";
  }
  return failures ? 1 : 0;
}

int List(pmdev::Args& args) {
  const std::string dir = ProgramFolder(args);
  pm::UserRegistry registry(dir + "/設定");
  for (const auto& line : registry.AllLines()) pmdev::WriteOutputLine(args, line);
  return 0;
}

int RunUser(pmdev::Args& args) {
  const std::string verb = args.at(0);
  if (verb == "add") return Add(args);
  if (verb == "list") return List(args);
  throw pmdev::UsageError("unknown verb " + verb);
}
}  // namespace

PELMORA_DEV_COMMAND("user",
                    "user add --data DIR NAME YEAR CLASS READING PASSWORD [--ken N] [--birth DATE] [--repeat N] | "
                    "user list --data DIR",
                    "registers a player in the user file (as the player window does) or lists the decoded user file",
                    pmdev::AppKind::Core, {}, RunUser);
