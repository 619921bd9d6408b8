// mt --seed S --count N: the first N 32-bit outputs of MT19937 seeded with S.
#include <iostream>

#include "Command.h"
#include "foundation/random/MTRandom.h"

namespace {
int RunMt(pmdev::Args& args) {
  if (!args.has("seed")) throw pmdev::UsageError("--seed is required");
  long long seed = args.getInt("seed", 0);
  long long count = args.getInt("count", 1);
  if (seed < 0 || seed > 0xFFFFFFFFLL) throw pmdev::UsageError("--seed must be 0 to 4294967295");
  if (count < 0) throw pmdev::UsageError("--count must not be negative");
  pm::MTGenerator mt(static_cast<std::uint32_t>(seed));
  for (long long i = 0; i < count; ++i) std::cout << mt.Next32() << '\n';
  return 0;
}
}  // namespace

PELMORA_DEV_COMMAND("mt", "mt --seed S --count N",
                    "the first N 32-bit outputs of the MT19937 generator seeded with S, one per line",
                    pmdev::AppKind::None, {}, RunMt);
