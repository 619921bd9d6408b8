/*
 * Checks a Mersenne Twister, a linear congruential generator and the code strings drawn from the
 * first, against fixed values and formulas worked out beside them. Several tests seed two
 * generators alike and compare them draw by draw, which holds only while both use up the same
 * number of outputs per call. The shared generator and the seed behind Random() are global state,
 * so a test sets the seed before it relies on an exact value.
 */
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <set>

#include "foundation/random/MTRandom.h"
#include "foundation/random/SimpleRandom.h"

using namespace pm;

namespace {
// Outputs of the 1998 MT19937 (the state filled by the 69069 generator, two
// 16-bit halves a word), computed independently of this code.
struct Expected {
  std::uint32_t seed;
  // Zero-based position in the output. The state holds 624 words, so 623 is the last output of the
  // first block and 624 the first after the state is regenerated.
  int index;
  std::uint32_t value;
};
const Expected kReference[] = {
    {4357, 0, 2867219139u},   {4357, 1, 1585203162u},  {4357, 2, 3113124129u},   {4357, 3, 2953900839u},
    {4357, 4, 2463794868u},   {4357, 623, 589403970u}, {4357, 624, 1044672925u}, {4357, 625, 1965277612u},
    {4357, 999, 1030650439u}, {1, 0, 3556162021u},     {1, 1, 4012392791u},      {1, 2, 221657543u},
};
}  // namespace

TEST(MTRandom, SequenceOfThe1998Generator) {
  for (std::uint32_t seed : {4357u, 1u}) {
    MTGenerator mt(seed);
    std::vector<std::uint32_t> out;
    for (int i = 0; i < 1000; ++i) out.push_back(mt.Next32());
    for (const auto& e : kReference)
      if (e.seed == seed) EXPECT_EQ(out[e.index], e.value) << "seed " << seed << " output " << e.index;
  }
  // The default generator starts from 4357, and the shared one reseeds alike.
  MTGenerator fresh;
  EXPECT_EQ(fresh.Next32(), 2867219139u);
  MTSeed(4357);
  EXPECT_EQ(MTRandom32(), 2867219139u);
  // This is the shared generator's second draw since seeding, so it is output 1 of seed 4357 over
  // 2^32, about 0.369.
  EXPECT_NEAR(static_cast<double>(MTRandom()), 1585203162.0 / 4294967296.0, 1e-12);
}

TEST(MTRandom, RealsAndIntegersFollowTheExtendedProduct) {
  MTGenerator a(99), b(99);
  for (int i = 0; i < 2000; ++i) {
    std::uint32_t y = a.Next32();
    long double r = b.NextReal();
    EXPECT_GE(r, 0.0L);
    EXPECT_LT(r, 1.0L);
    if constexpr (std::numeric_limits<long double>::digits == 64) {
      // k is 2^-32 plus one unit in the last place of a 64-bit mantissa, 2^-95. Even the largest
      // output, 2^32 - 1, times k stays just below 1.
      volatile long double k = 2.3283064365386962890625e-10L + 0x1p-95L;
      EXPECT_EQ(r, static_cast<long double>(y) * k);
    }
  }
  // The largest output stays below 1 for every n, and integers are
  // trunc(r x n) with the product rounded to 64 bits.
  if constexpr (std::numeric_limits<long double>::digits == 64) {
    std::mt19937 pick(7);
    std::vector<int> ns = {1, 2, 3, 7, 10, 36, 62, 1000, 65536, 1000003, 2147483647};
    // The mask keeps the number from being negative and the set low bit keeps it from being zero.
    for (int i = 0; i < 200; ++i) ns.push_back(static_cast<int>(pick() & 0x7FFFFFFF) | 1);
    for (int n : ns) {
      MTGenerator g(static_cast<std::uint32_t>(n)), h(static_cast<std::uint32_t>(n));
      for (int i = 0; i < 50; ++i) {
        volatile long double r = h.NextReal();
        volatile long double product = r * static_cast<long double>(n);
        int got = g.NextInt(n);
        EXPECT_EQ(got, static_cast<int>(product)) << "n " << n;
        EXPECT_GE(got, 0);
        EXPECT_LT(got, n);
      }
    }
  }
}

TEST(MTRandom, IntegerOfOneIsAlwaysZero) {
  MTGenerator mt(12345);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(mt.NextInt(1), 0);
  EXPECT_EQ(mt.NextInt(0), 0);
  for (int i = 0; i < 100; ++i) {
    // A negative n mirrors the range: r x -10 lies above -10 and is cut toward zero, which leaves
    // -9 to 0.
    int v = mt.NextInt(-10);
    EXPECT_LE(v, 0);
    EXPECT_GT(v, -10);
  }
}

TEST(MTRandom, DosFileTimeSeed) {
  // The upper half packs year - 1980, month and day, the lower half hours, minutes and halved
  // seconds: 2026 gives 46 and 59 seconds give 29.
  EXPECT_EQ(DosFileTime(2026, 12, 14, 9, 30, 59),
            ((46u << 9 | 12u << 5 | 14u) << 16) | (9u << 11 | 30u << 5 | 29u));
  EXPECT_EQ(DosFileTime(1980, 1, 1, 0, 0, 0), (1u << 5 | 1u) << 16);
  EXPECT_EQ(DosFileTime(1979, 12, 31, 23, 59, 59), 0u);
  // 2100 - 1980 = 120 would still fit the seven year bits, yet 0 is expected, as for a year before
  // 1980.
  EXPECT_EQ(DosFileTime(2100, 1, 1, 0, 0, 0), 0u);
}

TEST(MTRandom, RandomizeGivesDifferentSequencesWithinOneSecond) {
  std::set<std::uint32_t> firsts;
  for (int i = 0; i < 20; ++i) {
    MTRandomize();
    firsts.insert(MTRandom32());
  }
  // Chance repeats are tolerated, but a seed taken from whole seconds alone would leave only a
  // value or two.
  EXPECT_GT(firsts.size(), 15u);
}

TEST(IdStrings, AlphabetsAndExclusions) {
  MTGenerator mt(2024);
  std::string all = RandomIdString(mt, 5000, false);
  EXPECT_EQ(all.size(), 5000u);
  EXPECT_NE(all.find('O'), std::string::npos);
  for (char c : all) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) << c;
  for (int i = 0; i < 20; ++i) EXPECT_EQ(RandomIdString(mt, 199, true).find('O'), std::string::npos);

  std::string mixed = RandomAlnumString(mt, 5000, false);
  EXPECT_NE(mixed.find('O'), std::string::npos);
  EXPECT_NE(mixed.find('l'), std::string::npos);
  std::string clean = RandomAlnumString(mt, 5000, true);
  EXPECT_EQ(clean.find('O'), std::string::npos);
  EXPECT_EQ(clean.find('l'), std::string::npos);
  EXPECT_NE(clean.find('z'), std::string::npos);

  std::set<char> seen;
  for (int i = 0; i < 500; ++i) {
    // The bounds are zero-based positions in 0-9 followed by A-Z: 22 is M, 24 is O and 28 is S, so
    // six letters remain once O is excluded.
    std::string one = RandomIdStringInRange(mt, 1, 22, 28, true);
    ASSERT_EQ(one.size(), 1u);
    seen.insert(one[0]);
  }
  EXPECT_EQ(seen, (std::set<char>{'M', 'N', 'P', 'Q', 'R', 'S'}));
  // Position 30 is U, and an upper bound of 99 is cut back to Z at 35.
  for (char c : RandomIdStringInRange(mt, 100, 30, 99, false)) EXPECT_TRUE(c >= 'U' && c <= 'Z');
  EXPECT_EQ(RandomIdStringInRange(mt, 3, 24, 24, true), "");  // nothing but "O" to draw
  EXPECT_EQ(RandomIdStringInRange(mt, 3, 24, 24, false), "OOO");

  EXPECT_EQ(RandomIdString(mt, 0, false), "");
  EXPECT_EQ(RandomIdString(mt, -3, false), "");
  EXPECT_EQ(RandomAlnumString(mt, 0, true), "");
}

TEST(IdStrings, SameSeedSameCode) {
  MTGenerator a(777), b(777);
  EXPECT_EQ(RandomIdString(a, 20, true), RandomIdString(b, 20, true));
  MTSeed(777);
  // This overload draws from the shared generator, so no other draw may come between the seeding
  // and this call.
  std::string shared = RandomIdString(8, false);
  MTGenerator c(777);
  EXPECT_EQ(shared, RandomIdString(c, 8, false));
}

TEST(SimpleRandom, LinearCongruentialSequence) {
  SetRandSeed(0);
  // seed 1, then 1 x 134775813 + 1 = 134775814, ...
  EXPECT_EQ(Random(100), 0);  // (1 x 100) >> 32
  EXPECT_EQ(RandSeed(), 1);
  // The seed is stepped first and scaled afterwards: 134775814 x 1000 / 2^32 is 31.4, so 31 comes
  // back.
  EXPECT_EQ(Random(1000), static_cast<int>((134775814ull * 1000) >> 32));
  EXPECT_EQ(RandSeed(), 134775814);
  SetRandSeed(-1);
  double r = Random();
  // The seed is set and read as a signed number but stepped and scaled unsigned: -1 steps to
  // 4160191484, which gives about 0.969.
  EXPECT_DOUBLE_EQ(
      r, static_cast<std::uint32_t>(static_cast<std::uint32_t>(-1) * 134775813u + 1u) / 4294967296.0);
  for (int i = 0; i < 1000; ++i) {
    int v = Random(7);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 7);
    double d = Random();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
  }
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-5), 0);
}
