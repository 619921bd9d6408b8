// han2zen: each standard-input line in full-width form (FullWidthOf).
#include "Command.h"
#include "foundation/text/JapaneseText.h"

namespace {
int RunHan2Zen(pmdev::Args& args) {
  for (const std::string& line : pmdev::ReadInputLines(args))
    pmdev::WriteOutputLine(args, pm::FullWidthOf(line));
  return 0;
}
}  // namespace

PELMORA_DEV_COMMAND("han2zen", "han2zen", "each standard-input line converted to full-width (HanToZen)",
                    pmdev::AppKind::None, {}, RunHan2Zen);
