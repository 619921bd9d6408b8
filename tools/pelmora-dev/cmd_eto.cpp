// eto PART PLAIN DATE: EtoName.
#include "Command.h"
#include "foundation/services/DatesAndPoints.h"

namespace {
using pmdev::IntArgument;

int RunEto(pmdev::Args& args) {
  int part = IntArgument(args.at(0), "PART");
  int plain = IntArgument(args.at(1), "PLAIN");
  std::optional<QDate> date = pm::TryParseDateText(args.at(2));
  // An unparsable date ends the command here, before date is dereferenced below.
  if (!date) throw pmdev::UsageError("not a date: " + args.at(2) + " (yyyy/mm/dd)");
  // PART goes on without a range check, and any nonzero PLAIN, such as 2 or -1, counts as true.
  pmdev::WriteOutputLine(args, pm::EtoName(part, plain != 0, *date));
  return 0;
}
}  // namespace

PELMORA_DEV_COMMAND(
    "eto", "eto PART PLAIN DATE",
    "the sexagenary name of DATE's year (EtoName; PART 1 stem, 2 both, else branch; PLAIN 0/1)",
    pmdev::AppKind::None, {}, RunEto);
