// serialRename ED1 ED2 ED3 [--boxes DDDDDDDDD]: the new names that "変更する" of
// the serial renaming makes from the names on stdin (plain names or
// relative paths with "\", in item order), one per line. "-" stands for an
// empty pattern; the nine digits are cb11 ... cb33 (default 001000000).
#include "Command.h"
#include "materials/SerialRenameNames.h"

namespace {

int RunSerialRename(pmdev::Args& args) {
  std::string patterns[3];
  for (int i = 0; i < 3; ++i) {
    patterns[i] = args.at(static_cast<std::size_t>(i));
    if (patterns[i] == "-") patterns[i].clear();
  }
  const std::string digits = args.get("boxes", "001000000");
  if (digits.size() != 9 || digits.find_first_not_of("01") != std::string::npos)
    throw pmdev::UsageError("--boxes wants nine digits 0 or 1");
  pm::SerialDigitBoxes boxes;
  for (int i = 0; i < 9; ++i) boxes.box[i / 3][i % 3] = digits[static_cast<std::size_t>(i)] == '1';
  int k = 0;
  for (const std::string& name : pmdev::ReadInputLines(args)) {
    if (name.empty()) continue;
    const pm::RenameItem item = pm::LoadRenameItem({}, name);
    pmdev::WriteOutputLine(args, pm::SerialNewName(item, ++k, patterns[0], patterns[1], patterns[2], boxes));
  }
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND("renban", "renban ED1 ED2 ED3 [--boxes DDDDDDDDD]",
                    "the new names of the serial renaming for the names on stdin", pmdev::AppKind::Core, {},
                    RunSerialRename);
