// widthconv --to-full|--to-half [--bits N] [--keep CHARS]
// Each standard-input line converted as the editor's width conversion does,
// with function marks, calculation calls and (by the bits) brackets left as
// written. Lines may hold \xNN escapes, so that one line can hold CR LF.
#include "Command.h"
#include "markup/WidthConversion.h"

namespace {

int RunWidthConv(pmdev::Args& args) {
  const bool toFull = args.has("to-full");
  if (toFull == args.has("to-half")) throw pmdev::UsageError("give one of --to-full and --to-half");
  const int bits = pmdev::IntArgument(args.get("bits", "15"), "--bits");
  if (bits < 0 || bits > 255) throw pmdev::UsageError("--bits is 0 to 255");
  const std::string keep = args.get("keep", "");
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    pmdev::WriteOutputLine(args, pm::ConvertWidthKeepingMarks(
                                     line, toFull ? pm::WidthDirection::ToFull : pm::WidthDirection::ToHalf,
                                     static_cast<std::uint8_t>(bits), keep));
  }
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND("widthconv", "widthconv --to-full|--to-half [--bits N] [--keep CHARS]",
                    "each standard-input line converted between full and half width, marks left as written",
                    pmdev::AppKind::None, {"to-full", "to-half"}, RunWidthConv);
