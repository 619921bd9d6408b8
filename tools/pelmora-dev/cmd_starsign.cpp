// starsign KIND ZA DATE: StarSignName.
#include "Command.h"
#include "foundation/services/DatesAndPoints.h"

namespace {
int IntArgument(const std::string& text, const char* what) {
  try {
    std::size_t used = 0;
    int v = std::stoi(text, &used);
    if (used == text.size()) return v;
  } catch (const std::exception&) {
  }
  throw pmdev::UsageError(std::string(what) + " must be a number: " + text);
}

int RunStarSign(pmdev::Args& args) {
  int kind = IntArgument(args.at(0), "KIND");
  int za = IntArgument(args.at(1), "ZA");
  std::optional<QDate> date = pm::TryParseDateText(args.at(2));
  if (!date) throw pmdev::UsageError("not a date: " + args.at(2) + " (yyyy/mm/dd)");
  pmdev::WriteOutputLine(args, pm::StarSignName(kind, za != 0, *date));
  return 0;
}
}  // namespace

PELMORA_DEV_COMMAND("starsign", "starsign KIND ZA DATE",
                    "the star sign of DATE (StarSignName; KIND 0-3, ZA 1 appends 座, yyyy/mm/dd)",
                    pmdev::AppKind::None, {}, RunStarSign);
