// idstring --seed S --length L [--no-o]: an id string drawn after seeding with S.
#include <iostream>

#include "Command.h"
#include "foundation/random/MTRandom.h"

namespace {
int RunIdString(pmdev::Args& args) {
  if (!args.has("seed")) throw pmdev::UsageError("--seed is required");
  long long seed = args.getInt("seed", 0);
  long long length = args.getInt("length", 8);
  // Checked while still 64 bits wide, since the cast below would turn 4294967296 into 0 without
  // notice.
  if (seed < 0 || seed > 0xFFFFFFFFLL) throw pmdev::UsageError("--seed must be 0 to 4294967295");
  // The upper bound also keeps the cast to int lossless; a length of 0 is accepted.
  if (length < 0 || length > 1000000) throw pmdev::UsageError("--length must be 0 to 1000000");
  // A fresh generator per run makes the string depend only on seed, length and --no-o.
  pm::MTGenerator mt(static_cast<std::uint32_t>(seed));
  std::cout << pm::RandomIdString(mt, static_cast<int>(length), args.has("no-o")) << '\n';
  return 0;
}
}  // namespace

PELMORA_DEV_COMMAND("idstring", "idstring --seed S --length L [--no-o]",
                    "an id string (0-9, A-Z; without O with --no-o) drawn after seeding MT19937 with S",
                    pmdev::AppKind::None, {"no-o"}, RunIdString);
