#pragma once
// The simple generator that game logic and other draws use: a 32-bit linear
// congruential generator (seed x 134775813 + 1), the classic toolkit one.
#include <cstdint>

namespace pm {

// Reseeds the simple generator from a high-resolution clock.
void Randomize();
// The generator's state, to set a known sequence (tests, replays).
void SetRandSeed(std::int32_t seed);
std::int32_t RandSeed();
// An integer 0 to n - 1 (the high 32 bits of seed x n); 0 for n <= 0.
int Random(int n);
// A real number in [0, 1).
double Random();

}  // namespace pm
