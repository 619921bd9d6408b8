#pragma once
// A repeatable random source for the run's tests.
#include <memory>
#include <random>

#include "testrun/RunState.h"

namespace pm::test {

// Draws below n from a Mersenne Twister started at `seed`.
inline RandomBelow Seeded(unsigned seed) {
  auto engine = std::make_shared<std::mt19937>(seed);
  return [engine](int n) { return std::uniform_int_distribution<int>(0, n - 1)(*engine); };
}

}  // namespace pm::test
