// fields [--sep C]: CountFields of each standard-input line.
#include "Command.h"
#include "foundation/text/Fields.h"

namespace {
// Prints what CountFields returns for each input line, once the separator has been settled as a
// single ASCII byte.
int RunFields(pmdev::Args& args) {
  std::string sep = args.get("sep", ",");
  if (sep == "\\t") sep = "\t";
  sep = pmdev::UnescapeControls(sep);
  // Without the cast, a byte of 0x80 or more would compare as negative wherever char is signed.
  if (sep.size() != 1 || static_cast<unsigned char>(sep[0]) >= 0x80)
    throw pmdev::UsageError("--sep must be one ASCII character");
  for (const std::string& line : pmdev::ReadInputLines(args))
    pmdev::WriteOutputLine(args, std::to_string(pm::CountFields(sep[0], line)));
  return 0;
}
}  // namespace

PELMORA_DEV_COMMAND("fields", "fields [--sep C]",
                    "the number of fields (CountFields) of each standard-input line; default separator \",\"",
                    pmdev::AppKind::None, {}, RunFields);
