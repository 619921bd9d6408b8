// age BIRTH DATE: AgeOnDate (dates yyyy/mm/dd; BIRTH 0 for none).
#include "Command.h"
#include "foundation/services/DatesAndPoints.h"

namespace {
// Turns unreadable text into a usage error, so that RunAge goes on with parsed dates.
QDate DateArgument(const std::string& text) {
  std::optional<QDate> date = pm::TryParseDateText(text);
  if (!date) throw pmdev::UsageError("not a date: " + text + " (yyyy/mm/dd)");
  return *date;
}

int RunAge(pmdev::Args& args) {
  std::string birth = args.at(0);
  // Just the exact text "0" gives the null date that stands for no birthday; "00" is parsed as a
  // date.
  QDate birthday = birth == "0" ? QDate() : DateArgument(birth);
  pmdev::WriteOutputLine(args, std::to_string(pm::AgeOnDate(birthday, DateArgument(args.at(1)))));
  return 0;
}
}  // namespace

PELMORA_DEV_COMMAND("age", "age BIRTH DATE",
                    "whole years of age on DATE (AgeOnDate; yyyy/mm/dd, BIRTH 0 for none)",
                    pmdev::AppKind::None, {}, RunAge);
