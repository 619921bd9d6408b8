// starsign KIND ZA DATE: StarSignName.
#include "Command.h"
#include "foundation/services/DatesAndPoints.h"

namespace {
using pmdev::IntArgument;

int RunStarSign(pmdev::Args& args) {
  int kind = IntArgument(args.at(0), "KIND");
  int za = IntArgument(args.at(1), "ZA");
  std::optional<QDate> date = pm::TryParseDateText(args.at(2));
  // Throwing here means the dereference of the optional below always finds a value.
  if (!date) throw pmdev::UsageError("not a date: " + args.at(2) + " (yyyy/mm/dd)");
  // Anything but 0 counts as set, so a ZA of 2 or -1 asks for the suffix just as 1 does.
  pmdev::WriteOutputLine(args, pm::StarSignName(kind, za != 0, *date));
  return 0;
}
}  // namespace

PELMORA_DEV_COMMAND("starsign", "starsign KIND ZA DATE",
                    "the star sign of DATE (StarSignName; KIND 0-3, ZA 1 appends 座, yyyy/mm/dd)",
                    pmdev::AppKind::None, {}, RunStarSign);
