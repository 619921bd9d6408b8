#pragma once
// The program's Mersenne Twister (MT19937 with the 1998 initialisation) and
// the id strings drawn from it. Player, install, test, owner and school codes
// and the random block of every scrambled file come from here, so the
// sequence of a given seed must never change.
#include <cstdint>
#include <string>

namespace pm {

// One MT19937 generator. The process has one shared instance behind the free
// functions below; separate instances are for tools and tests.
class MTGenerator {
 public:
  static constexpr std::uint32_t kDefaultSeed = 4357;
  MTGenerator() { Seed(kDefaultSeed); }
  explicit MTGenerator(std::uint32_t seed) { Seed(seed); }

  // The 1998 initialisation by the linear congruential generator 69069.
  void Seed(std::uint32_t seed);
  // The next tempered 32-bit output.
  std::uint32_t Next32();
  // The next output as y x (2^-32 + 2^-95) in 80-bit extended precision: a
  // value in [0, 1).
  long double NextReal();
  // trunc(NextReal() x n), computed with the rounding of 80-bit extended
  // arithmetic so that every PC draws the same integers.
  int NextInt(int n);

 private:
  std::uint32_t state_[624];
  int index_ = 624;
};

// The shared generator (seeded with 4357 at start).
void MTSeed(std::uint32_t seed);
// Reseeds the shared generator from the clock. The seed packs the local date
// and time as a DOS file time and mixes in a high-resolution time, the
// process id and the system's random source, so that PCs started in the same
// two seconds draw different codes.
void MTRandomize();
std::uint32_t MTRandom32();
long double MTRandom();
// An integer 0 to n - 1 (n >= 1; n <= 0 gives trunc(r x n), 0 for n = 0).
int MTRandomInt(int n);

// The local date and time packed as a 32-bit DOS file time: high 16 bits
// ((year - 1980) << 9) | (month << 5) | day, low 16 bits
// (hour << 11) | (minute << 5) | (second / 2); 0 outside the years 1980-2099.
std::uint32_t DosFileTime(int year, int month, int day, int hour, int minute, int second);

// `count` symbols of "0"-"9", "A"-"Z" (index 0-35); with withoutO no "O".
std::string RandomIdString(int count, bool withoutO);
// `count` symbols with indexes low to high (each at most 35). A range that
// holds nothing but "O" while withoutO is set gives the empty text.
std::string RandomIdStringInRange(int count, int low, int high, bool withoutO);
// `count` symbols of "0"-"9", "A"-"Z", "a"-"z"; with withoutOAndL no "O" and
// no "l".
std::string RandomAlnumString(int count, bool withoutOAndL);
// The same, drawn from a given generator.
std::string RandomIdString(MTGenerator& mt, int count, bool withoutO);
std::string RandomIdStringInRange(MTGenerator& mt, int count, int low, int high, bool withoutO);
std::string RandomAlnumString(MTGenerator& mt, int count, bool withoutOAndL);

}  // namespace pm
