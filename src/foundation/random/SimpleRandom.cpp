/*
 * Holds one process-wide 32-bit state that both Random overloads step, so integer and real draws
 * share a single sequence and mixing them changes what follows.
 */
#include "foundation/random/SimpleRandom.h"

#include <chrono>

namespace pm {
namespace {
std::uint32_t g_seed = 0;

std::uint32_t Step() {
  g_seed = g_seed * 134775813u + 1u;
  return g_seed;
}
}  // namespace

void Randomize() {
  auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  g_seed =
      static_cast<std::uint32_t>(ticks) ^ static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) >> 32);
}

void SetRandSeed(std::int32_t seed) { g_seed = static_cast<std::uint32_t>(seed); }
std::int32_t RandSeed() { return static_cast<std::int32_t>(g_seed); }

int Random(int n) {
  // The step precedes the test of n, so a call with n <= 0 still advances the sequence.
  std::uint32_t s = Step();
  if (n <= 0) return 0;
  return static_cast<int>((static_cast<std::uint64_t>(s) * static_cast<std::uint32_t>(n)) >> 32);
}

double Random() { return static_cast<double>(Step()) / 4294967296.0; }

}  // namespace pm
