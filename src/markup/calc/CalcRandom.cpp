/*
 * Turns raw random numbers into integers below a bound, drawn from a caller's function, a
 * privately seeded generator or one shared by the process. The sources answer through the same
 * virtual call, so UniformUpTo can build 64-bit draws on whichever it is given. ReplayRandom sits
 * in front of another source: a recording Begin fills a slot, and a later replaying Begin hands
 * the same draws out again in order.
 */
#include "markup/calc/CalcRandom.h"

#include <random>

#ifdef PELMORA_HAVE_RANDOM
#include "foundation/random/MTRandom.h"
#endif

namespace pm {

std::uint32_t FunctionRandom::Below(std::uint32_t n) {
  if (n <= 1 || !below_) return 0;
  const std::uint32_t v = below_(n);
  return v < n ? v : v % n;
}

#ifdef PELMORA_HAVE_RANDOM
struct SeededRandom::Impl {
  explicit Impl(std::uint32_t seed) : mt(seed) {}
  MTGenerator mt;
  std::uint32_t Next() { return mt.Next32(); }
};
#else
struct SeededRandom::Impl {
  explicit Impl(std::uint32_t seed) : mt(seed) {}
  std::mt19937 mt;
  std::uint32_t Next() { return static_cast<std::uint32_t>(mt()); }
};
#endif

SeededRandom::SeededRandom(std::uint32_t seed) : impl_(std::make_unique<Impl>(seed)) {}
SeededRandom::~SeededRandom() = default;

std::uint32_t SeededRandom::Below(std::uint32_t n) {
  if (n <= 1) return 0;
  // The high half of the 64-bit product scales the draw to the range: 0x80000000 with n = 6 gives
  // 3.
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(impl_->Next()) * n) >> 32);
}

namespace {
class SharedRandom : public CalcRandom {
 public:
  std::uint32_t Below(std::uint32_t n) override {
    if (n <= 1) return 0;
#ifdef PELMORA_HAVE_RANDOM
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(MTRandom32()) * n) >> 32);
#else
    static std::mt19937 mt{std::random_device{}()};
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(mt()) * n) >> 32);
#endif
  }
};
}  // namespace

CalcRandom& SharedCalcRandom() {
  static SharedRandom shared;
  return shared;
}

std::uint64_t UniformUpTo(CalcRandom& random, std::uint64_t n) {
  if (n == 0) return 0;
  // n + 1 must fit in 32 bits; at 0xFFFFFFFF it would wrap to 0.
  if (n < 0xFFFFFFFFull) return random.Below(static_cast<std::uint32_t>(n + 1));
  // Wider ranges: 64 random bits, rejected above the largest multiple.
  const unsigned __int128 span = static_cast<unsigned __int128>(n) + 1;
  const unsigned __int128 whole = static_cast<unsigned __int128>(1) << 64;
  const unsigned __int128 limit = whole - whole % span;
  for (int attempt = 0;; ++attempt) {
    std::uint64_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 16) | random.Below(65536);
    // After 64 rejections the value is taken anyway, so a source stuck on high values cannot hang
    // the loop.
    if (static_cast<unsigned __int128>(v) < limit || attempt >= 64)
      return static_cast<std::uint64_t>(static_cast<unsigned __int128>(v) % span);
  }
}

void ReplayRandom::Begin(std::size_t slot, bool record) {
  if (slots_.size() <= slot) slots_.resize(slot + 1);
  slot_ = slot;
  next_ = 0;
  record_ = record;
  if (record) slots_[slot].clear();
}

std::uint32_t ReplayRandom::Below(std::uint32_t n) {
  ++draws_;
  std::vector<std::uint32_t>& draws = slots_.empty() ? (slots_.emplace_back()) : slots_[slot_];
  if (!record_ && next_ < draws.size()) {
    const std::uint32_t v = draws[next_++];
    // A kept draw too large for this n is used up and a new one taken.
    if (v < n) return v;
  }
  const std::uint32_t v = source_.Below(n);
  if (record_) draws.push_back(v);
  return v;
}

}  // namespace pm
