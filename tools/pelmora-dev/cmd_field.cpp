// field --index N [--sep C]: field N of each standard-input line (GetField).
#include "Command.h"
#include "foundation/text/Fields.h"

namespace {
// The separator of --sep: one ASCII character, written plainly, as "\t" or as
// "\xNN".
char FieldSeparator(const pmdev::Args& args) {
  std::string sep = args.get("sep", ",");
  if (sep == "\\t") sep = "\t";
  sep = pmdev::UnescapeControls(sep);
  if (sep.size() != 1 || static_cast<unsigned char>(sep[0]) >= 0x80)
    throw pmdev::UsageError("--sep must be one ASCII character");
  return sep[0];
}

int RunField(pmdev::Args& args) {
  if (!args.has("index")) throw pmdev::UsageError("--index is required");
  long long index = args.getInt("index", 0);
  if (index < 0 || index > 255) throw pmdev::UsageError("--index must be 0 to 255");
  char sep = FieldSeparator(args);
  for (const std::string& line : pmdev::ReadInputLines(args))
    pmdev::WriteOutputLine(args, pm::GetField(sep, line, static_cast<int>(index)));
  return 0;
}
}  // namespace

PELMORA_DEV_COMMAND("field", "field --index N [--sep C]",
                    "field N (0-based, GetField) of each standard-input line; default separator \",\"",
                    pmdev::AppKind::None, {}, RunField);
