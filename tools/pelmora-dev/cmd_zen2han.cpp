// zen2han: each standard-input line in half-width form (HalfWidthOf).
#include "Command.h"
#include "foundation/text/JapaneseText.h"

namespace {
int RunZen2Han(pmdev::Args& args) {
  for (const std::string& line : pmdev::ReadInputLines(args))
    pmdev::WriteOutputLine(args, pm::HalfWidthOf(line));
  return 0;
}
}  // namespace

PELMORA_DEV_COMMAND("zen2han", "zen2han", "each standard-input line converted to half-width (ZenToHan)",
                    pmdev::AppKind::None, {}, RunZen2Han);
