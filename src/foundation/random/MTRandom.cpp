#include "foundation/random/MTRandom.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>
#include <random>

namespace pm {
namespace {

constexpr int kN = 624;
constexpr int kM = 397;
constexpr std::uint32_t kMatrixA = 0x9908B0DFu;
constexpr std::uint32_t kUpperMask = 0x80000000u;
constexpr std::uint32_t kLowerMask = 0x7FFFFFFFu;

using U128 = unsigned __int128;

// Rounds v to 64 significant bits, ties to even: the rounding of an 80-bit
// extended product.
[[gnu::always_inline]] inline U128 RoundTo64Bits(U128 v) {
  std::uint64_t hi = static_cast<std::uint64_t>(v >> 64);
  if (hi == 0) return v;
  int length = 128 - __builtin_clzll(hi);
  int shift = length - 64;
  U128 keep = v >> shift;
  U128 rest = v & ((U128(1) << shift) - 1);
  U128 half = U128(1) << (shift - 1);
  if (rest > half || (rest == half && (keep & 1))) ++keep;
  return keep << shift;
}

// y x (2^-32 + 2^-95) as an integer in units of 2^-95, rounded as the 80-bit
// product is: RoundTo64Bits(y x 2^63 + y), worked out. For y >= 2 the sum
// has 63 + b bits (b the bits of y) and the two terms do not overlap, so the
// rounding drops the low b - 1 bits of the second term: what stays of it is
// its top bit, which is odd, so a tie rounds up like a larger rest, and the
// rounding goes up exactly when the bit below y's top bit is set.
[[gnu::always_inline]] inline U128 ScaledReal(std::uint32_t y) {
  if (y < 2) return U128(y) * ((U128(1) << 63) + 1);  // 64 bits at most: nothing to round
  const int top = 31 - __builtin_clz(y);
  const unsigned up = (y >> (top - 1)) & 1u;
  return (U128(y) << 63) + (U128(1 + up) << top);
}

std::mutex& SharedLock() {
  static std::mutex m;
  return m;
}
MTGenerator& Shared() {
  static MTGenerator mt;
  return mt;
}

std::uint64_t Mix64(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  return x;
}

const char kAlnum[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kIndexO = 24;
constexpr int kIndexSmallL = 47;

}  // namespace

void MTGenerator::Seed(std::uint32_t seed) {
  for (int i = 0; i < kN; ++i) {
    state_[i] = seed & 0xFFFF0000u;
    seed = 69069u * seed + 1u;
    state_[i] |= (seed & 0xFFFF0000u) >> 16;
    seed = 69069u * seed + 1u;
  }
  index_ = kN;
}

std::uint32_t MTGenerator::Next32() {
  static constexpr std::uint32_t mag01[2] = {0u, kMatrixA};
  if (index_ >= kN) {
    int k = 0;
    for (; k < kN - kM; ++k) {
      std::uint32_t y = (state_[k] & kUpperMask) | (state_[k + 1] & kLowerMask);
      state_[k] = state_[k + kM] ^ (y >> 1) ^ mag01[y & 1u];
    }
    for (; k < kN - 1; ++k) {
      std::uint32_t y = (state_[k] & kUpperMask) | (state_[k + 1] & kLowerMask);
      state_[k] = state_[k + (kM - kN)] ^ (y >> 1) ^ mag01[y & 1u];
    }
    std::uint32_t y = (state_[kN - 1] & kUpperMask) | (state_[0] & kLowerMask);
    state_[kN - 1] = state_[kM - 1] ^ (y >> 1) ^ mag01[y & 1u];
    index_ = 0;
  }
  std::uint32_t y = state_[index_++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

long double MTGenerator::NextReal() {
  U128 scaled = ScaledReal(Next32());
  return std::ldexp(static_cast<long double>(scaled), -95);
}

int MTGenerator::NextInt(int n) {
  U128 scaled = ScaledReal(Next32());
  bool negative = n < 0;
  U128 magnitude = negative ? U128(-static_cast<long long>(n)) : U128(n);
  // The rounding to 64 bits moves the product (below 2^126) by less than
  // 2^62, upward only to the next multiple of its last kept bit: the whole
  // part changes only for a product that far below the next whole number.
  const U128 product = scaled * magnitude;
  constexpr U128 kNearlyWhole = (U128(1) << 95) - (U128(1) << 62);
  const bool nearlyWhole = (product & ((U128(1) << 95) - 1)) > kNearlyWhole;
  long long r = static_cast<long long>((nearlyWhole ? RoundTo64Bits(product) : product) >> 95);
  return static_cast<int>(negative ? -r : r);
}

void MTSeed(std::uint32_t seed) {
  std::lock_guard lock(SharedLock());
  Shared().Seed(seed);
}

std::uint32_t DosFileTime(int year, int month, int day, int hour, int minute, int second) {
  if (year < 1980 || year > 2099) return 0;
  std::uint32_t date = static_cast<std::uint32_t>(((year - 1980) << 9) | (month << 5) | day);
  std::uint32_t time = static_cast<std::uint32_t>((hour << 11) | (minute << 5) | (second / 2));
  return date << 16 | (time & 0xFFFF);
}

void MTRandomize() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::uint32_t clockSeed = DosFileTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                        local.tm_min, local.tm_sec);
  // The DOS time alone repeats for two seconds and is the same on every PC
  // started together; mix in what differs between processes.
  std::uint64_t extra =
      static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  extra = Mix64(extra ^ (static_cast<std::uint64_t>(::getpid()) << 32));
  try {
    std::random_device device;
    extra = Mix64(extra ^ (static_cast<std::uint64_t>(device()) << 32 | device()));
  } catch (const std::exception&) {
    // No system random source: the clock and the process id still differ.
  }
  MTSeed(clockSeed ^ static_cast<std::uint32_t>(extra) ^ static_cast<std::uint32_t>(extra >> 32));
}

std::uint32_t MTRandom32() {
  std::lock_guard lock(SharedLock());
  return Shared().Next32();
}

long double MTRandom() {
  std::lock_guard lock(SharedLock());
  return Shared().NextReal();
}

int MTRandomInt(int n) {
  std::lock_guard lock(SharedLock());
  return Shared().NextInt(n);
}

std::string RandomIdString(MTGenerator& mt, int count, bool withoutO) {
  std::string out;
  for (int k = 0; k < count; ++k) {
    int i;
    do i = mt.NextInt(36);
    while (withoutO && i == kIndexO);
    out.push_back(kAlnum[i]);
  }
  return out;
}

std::string RandomIdStringInRange(MTGenerator& mt, int count, int low, int high, bool withoutO) {
  if (high > 35) high = 35;
  if (low > 35) low = 35;
  if (low < 0) low = 0;
  if (high < low) high = low;
  // Nothing to draw from: redrawing would never end.
  if (withoutO && low == kIndexO && high == kIndexO) return {};
  std::string out;
  for (int k = 0; k < count; ++k) {
    int i;
    do i = low + mt.NextInt(high - low + 1);
    while (withoutO && i == kIndexO);
    out.push_back(kAlnum[i]);
  }
  return out;
}

std::string RandomAlnumString(MTGenerator& mt, int count, bool withoutOAndL) {
  std::string out;
  for (int k = 0; k < count; ++k) {
    int i;
    do i = mt.NextInt(62);
    while (withoutOAndL && (i == kIndexO || i == kIndexSmallL));
    out.push_back(kAlnum[i]);
  }
  return out;
}

std::string RandomIdString(int count, bool withoutO) {
  std::lock_guard lock(SharedLock());
  return RandomIdString(Shared(), count, withoutO);
}

std::string RandomIdStringInRange(int count, int low, int high, bool withoutO) {
  std::lock_guard lock(SharedLock());
  return RandomIdStringInRange(Shared(), count, low, high, withoutO);
}

std::string RandomAlnumString(int count, bool withoutOAndL) {
  std::lock_guard lock(SharedLock());
  return RandomAlnumString(Shared(), count, withoutOAndL);
}

}  // namespace pm
