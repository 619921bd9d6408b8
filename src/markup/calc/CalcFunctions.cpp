// Number helpers of the calculator: fractions, roots, rounding, primes and
// random numbers.
#include <algorithm>
#include <cmath>
#include <vector>

#include "markup/calc/Calculator.h"

namespace pm {
namespace {

using u128 = unsigned __int128;

// The two thresholds bound what CleanFloatNoise takes for noise next to a whole number. This one
// is also the smallest tolerance in SimplifyRoot.
const CalcDecimal& NoiseLow() {
  static const CalcDecimal v = *CalcDecimal::Parse("0.000000001");
  return v;
}
const CalcDecimal& NoiseHigh() {
  static const CalcDecimal v = *CalcDecimal::Parse("0.999999999");
  return v;
}

// The fraction with the smallest denominator strictly between a/b and c/d
// (0 <= a/b < c/d, b and d > 0).
void Simplest(u128 a, u128 b, u128 c, u128 d, u128& p, u128& q, int depth = 0) {
  if (depth > 400) throw CalcError("fraction search too deep");
  // If a whole number lies strictly between the bounds, the smallest such number is the answer.
  // Otherwise both bounds share the whole part fl, and the search goes on with the reciprocals of
  // the rests, whose order is reversed. For 2/5 and 3/5 it next looks between 5/3 and 5/2, finds
  // 2, and returns 1/2.
  const u128 fl = a / b;
  const u128 cq = c / d, cr = c % d;
  // When c/d is exactly fl + 1, that number is the bound itself and does not count, hence the test
  // of the remainder.
  if (fl + 1 < cq || (fl + 1 == cq && cr > 0)) {
    p = fl + 1;
    q = 1;
    return;
  }
  const u128 ar = a % b;          // L - fl = ar / b
  const u128 crest = c - fl * d;  // R - fl = crest / d
  u128 p2, q2;
  // The lower bound is whole, so its rest has no reciprocal and there is no upper limit for x.
  // Between 0 and 1/3 the smallest whole number above 3 is 4, which gives 1/4. As c/d is above
  // a/b, crest is not 0.
  if (ar == 0) {
    // between fl and R: 1/x lies above d / crest
    p2 = d / crest + 1;
    q2 = 1;
  } else {
    Simplest(d, crest, b, ar, p2, q2, depth + 1);
  }
  // x = fl + 1 / (p2 / q2)
  p = fl * p2 + q2;
  q = p2;
}

std::string StripOuterBrackets(std::string_view t) {
  std::string s(t);
  while (!s.empty() && (s.front() == '(' || s.front() == '{')) s.erase(s.begin());
  while (!s.empty() && (s.back() == ')' || s.back() == '}')) s.pop_back();
  return s;
}

}  // namespace

// Euclid's algorithm on magnitudes. They are unsigned because the smallest 64-bit value has no
// positive signed counterpart. If one argument is 0, the result is the magnitude of the other.
std::int64_t Gcd64(std::int64_t a, std::int64_t b) {
  std::uint64_t x = a < 0 ? 0 - static_cast<std::uint64_t>(a) : static_cast<std::uint64_t>(a);
  std::uint64_t y = b < 0 ? 0 - static_cast<std::uint64_t>(b) : static_cast<std::uint64_t>(b);
  while (y != 0) {
    const std::uint64_t r = x % y;
    x = y;
    y = r;
  }
  return static_cast<std::int64_t>(x);
}

// Looks for the fewest decimals k at which the value is within 0.000000001 of a whole number once
// shifted by k places, and cuts it there. For 0.30000000000001 the shift by one gives
// 3.0000000000001, so the result is 0.3. If no k up to 13 fits, the value is returned as it is.
CalcDecimal CleanFloatNoise(const CalcDecimal& x) {
  if (x.IsInteger()) return x;
  const CalcDecimal a = x.Abs();
  for (int k = 0; k <= 13; ++k) {
    const CalcDecimal scaled = a.Shifted(k);
    const CalcDecimal f = scaled.Frac();
    CalcDecimal cleaned;
    if (NoiseHigh() < f)
      cleaned = scaled.Trunc().Add(CalcDecimal::FromInt(1));
    else if (f < NoiseLow())
      cleaned = scaled.Trunc();
    else
      continue;
    cleaned = cleaned.Shifted(-k);
    return x.IsNegative() ? cleaned.Negated() : cleaned;
  }
  return x;
}

CalcDecimal RandomInRange(const CalcDecimal& a, const CalcDecimal& b, const CalcDecimal& step,
                          CalcRandom& random) {
  if (step.IsNegative() || step.IsZero()) throw CalcError("step must be above 0");
  const CalcDecimal& low = a < b ? a : b;
  const CalcDecimal& high = a < b ? b : a;
  // Shifting by the largest number of decimals makes both bounds and the step whole, so the steps
  // are exact. With 0, 1 and 0.25, k is 2 and the draw runs over 0 to 100 in steps of 25.
  const int k = std::min(20, std::max({a.DecimalPlaces(), b.DecimalPlaces(), step.DecimalPlaces()}));
  auto scaledInt = [k](const CalcDecimal& v) {
    auto i = v.Shifted(k).RoundedAt(0).ToInt64();
    if (!i) throw CalcError("range too wide");
    return *i;
  };
  const std::int64_t lo = scaledInt(low), hi = scaledInt(high), st = scaledInt(step);
  // Tested again after scaling: k stops at 20, so a still smaller step can round to 0 and would
  // then divide by zero below.
  if (st <= 0) throw CalcError("step must be above 0");
  // The distance between two 64-bit values can exceed 64 bits, hence the wider type.
  const unsigned __int128 span = static_cast<unsigned __int128>(static_cast<__int128>(hi) - lo);
  // The number of whole steps that fit. The upper bound is reached only if the step divides the
  // range: from 1 to 2 by 0.4 the last value is 1.8.
  const std::uint64_t count = static_cast<std::uint64_t>(span / static_cast<std::uint64_t>(st));
  const std::uint64_t r = UniformUpTo(random, count);
  const __int128 value = static_cast<__int128>(lo) + static_cast<__int128>(r) * st;
  const bool neg = value < 0;
  const u128 mag = neg ? static_cast<u128>(-value) : static_cast<u128>(value);
  CalcDecimal result = CalcDecimal::ParseOrThrow((neg ? "-" : "") + Int128ToString(mag));
  return result.Shifted(-k);
}

// Returns false when the number is too large or too small for 128-bit arithmetic. The sign is
// reported separately, so the numerator is never negative.
bool DecimalToFraction(const CalcDecimal& x0, bool& negative, u128& numerator, u128& denominator) {
  const CalcDecimal x = CleanFloatNoise(x0.RoundedSig(15));
  negative = x.IsNegative();
  if (x.IsInteger()) {
    if (x.Magnitude() > 36) return false;
    u128 v = x.Abs().Coefficient();
    for (int i = 0; i < x.Exponent(); ++i) v *= 10;
    numerator = v;
    denominator = 1;
    return true;
  }
  // x = C * 10^E with C of 15 digits; the fraction must round to x.
  u128 c = x.Abs().Coefficient();
  int e = x.Exponent();
  int digits = 0;
  for (u128 t = c; t != 0; t /= 10) ++digits;
  // Filling up to 15 digits makes one unit of c one unit of the 15th digit, which the bounds below
  // depend on.
  while (digits < 15) {
    c *= 10;
    --e;
    ++digits;
  }
  // Keeps scale, at most 2 * 10^36, within 128 bits.
  if (-e > 36) return false;
  // First the simplest fraction that rounds to x exactly; when that needs a
  // large denominator, a small one within the noise of a few steps of
  // 15-digit arithmetic (3/7 + 1/7 is 0.571428571428572, one unit above 4/7).
  constexpr u128 kSmallDenominator = 100000;
  u128 scale = 2;
  for (int i = 0; i < -e; ++i) scale *= 10;
  // Numerators and scale are doubled so that half a unit can be written as a whole number. For
  // 0.333333333333333 the bounds lie half a unit of the 15th digit either side, and 1/3 is the
  // simplest fraction between them.
  Simplest(2 * c - 1, scale, 2 * c + 1, scale, numerator, denominator);
  if (denominator <= kSmallDenominator) return true;
  // 13 significant digits: x = c13 * 10^(e+2), half a unit of the 13th digit either side
  const u128 wideLow = 2 * c - 100, wideHigh = 2 * c + 100;
  // Separate variables, so that the exact fraction found first stays in place when the wider
  // search yields no small denominator either.
  u128 p = 0, q = 0;
  Simplest(wideLow, scale, wideHigh, scale, p, q);
  if (q <= kSmallDenominator) {
    numerator = p;
    denominator = q;
  }
  return true;
}

// For -7/3 mode 0 gives "-7/3", 1 gives "-2&1/3", 2 gives "3", 3 gives "-7", 4 gives "1" and 5
// gives "-2". The whole part carries the sign if there is one, otherwise the remainder does: for
// -1/3 mode 4 gives "-1" and mode 5 gives "0". Zero is "0" in every mode, even for the
// denominator.
std::string FormatFraction(std::string_view numberText, int mode) {
  try {
    const CalcDecimal v = CalcDecimal::ParseOrThrow(StripOuterBrackets(numberText));
    if (v.IsZero()) return "0";
    bool neg = false;
    u128 p = 0, q = 1;
    if (!DecimalToFraction(v, neg, p, q)) return std::string(kCalcErrorText);
    const std::string sign = neg ? "-" : "";
    const std::string num = Int128ToString(p), den = Int128ToString(q);
    std::string out;
    switch (mode) {
      case 2:
        out = den;
        break;
      case 3:
        out = sign + num;
        break;
      case 4:
        out = (p < q ? sign : "") + Int128ToString(p % q);
        break;
      case 5:
        out = (p >= q ? sign : "") + Int128ToString(p / q);
        break;
      default:
        if (q == 1)
          out = sign + num;
        else if (mode == 1 && p >= q)
          out = sign + Int128ToString(p / q) + (p % q == 0 ? "" : "&" + Int128ToString(p % q) + "/" + den);
        else
          out = sign + num + "/" + den;
        break;
    }
    if (out == "-0") out = "0";
    return out;
  } catch (const CalcError&) {
    return std::string(kCalcErrorText);
  }
}

// Squares the value and, if that is a whole number, splits it into a square factor and the rest.
// 3.46410161513775 squares to 12 = 2 * 2 * 3, giving "2@3". Method 1 returns just the 3 and method
// 2 just the 2.
std::string SimplifyRoot(std::string_view numberText, int method) {
  try {
    const CalcDecimal v = CalcDecimal::ParseOrThrow(StripOuterBrackets(numberText));
    if (v.IsZero()) return "0";
    const std::string sign = v.IsNegative() ? "-" : "";
    CalcDecimal sq = v.Mul(v).RoundedSig(15);
    // v carries 15 digits, so its square is off by up to about 1e-14 of
    // itself: a square that near to a whole number is that number.
    const CalcDecimal nearest = sq.RoundedAt(0);
    const CalcDecimal off = sq.Sub(nearest).Abs();
    const CalcDecimal tolerance =
        std::max(NoiseLow(), sq.Mul(*CalcDecimal::Parse("1e-13")), [](auto& x, auto& y) { return x < y; });
    // Not the root of a whole number: 1.1 squares to 1.21, so the decimal itself is returned,
    // whatever the method.
    if (tolerance < off) return v.RoundedSig(15).ToPlain();
    sq = nearest;
    auto n64 = sq.ToInt64();
    if (!n64 || *n64 <= 0) return std::string(kCalcErrorText);
    std::uint64_t n = static_cast<std::uint64_t>(*n64);
    std::uint64_t outside = 1, radicand = 1;
    // Each pair of equal primes moves one of them outside, and an odd one stays under the root.
    // For 72 = 2^3 * 3^2 this leaves 6 outside and 2 inside.
    auto take = [&](std::uint64_t prime) {
      int e = 0;
      while (n % prime == 0) {
        n /= prime;
        ++e;
      }
      for (int i = 0; i < e / 2; ++i) outside *= prime;
      if (e % 2 == 1) radicand *= prime;
    };
    // Trial division up to 2.1e6 leaves a cofactor with at most two prime
    // factors (2.1e6 cubed exceeds every 64-bit value): a prime, a product
    // of two distinct primes, or a prime squared.
    take(2);
    // A composite d divides nothing here, since its prime factors are already gone from n. The
    // bound shrinks along with n.
    for (std::uint64_t d = 3; d <= 2100000 && d * d <= n; d += 2) take(d);
    if (n > 1) {
      // The floating-point root may be off by one, so the two loops correct it before the exact
      // test for a square.
      std::uint64_t r = static_cast<std::uint64_t>(std::sqrt(static_cast<long double>(n)));
      while (r * r > n) --r;
      while ((r + 1) * (r + 1) <= n) ++r;
      if (r * r == n)
        outside *= r;
      else
        radicand *= n;
    }
    const std::string out = std::to_string(outside), rad = std::to_string(radicand);
    switch (method) {
      case 1:
        return rad;
      case 2:
        return sign + out;
      default:
        if (radicand == 1) return sign + out;
        return sign + (outside == 1 ? "" : out) + "@" + rad;
    }
  } catch (const CalcError&) {
    return std::string(kCalcErrorText);
  }
}

CalcDecimal NumberFunction(const CalcDecimal& x, int method) {
  if (method < 0 || method > 5) throw CalcError("NUM method");
  // Zero is returned early for every method; otherwise method 1 would give it the sign 1.
  if (x.IsZero()) return x;
  switch (method) {
    case 0:
      return x.Abs();
    case 1:
      return CalcDecimal::FromInt(x.IsNegative() ? -1 : 1);
    case 2:
      return x.Floor();
    case 3:
      return x.Ceil();
    case 4:
      return x.Trunc();
    default:
      return x.Frac();
  }
}

CalcDecimal RoundFunction(const CalcDecimal& x, const CalcDecimal& placeValue,
                          const CalcDecimal& methodValue) {
  const std::int64_t place = placeValue.TruncToInt64();
  const std::int64_t method = methodValue.TruncToInt64();
  if (place > 100000 || place < -100000) throw CalcError("ROU place");
  // The place names the digit that is rounded away: 0 is the units digit, so 127 goes to the tens
  // and becomes 130. With -1 the result is a whole number. The range check above keeps the sum
  // within int.
  const int at = static_cast<int>(place + 1);
  switch (method) {
    case 0:
      return x.RoundedAt(at);
    case 1:
      return x.Shifted(-at).Trunc().Shifted(at);
    // Rounds away from zero whenever anything is cut off: to the tens, 121 becomes 130 and -121
    // becomes -130, while 120 stays.
    case 2: {
      const CalcDecimal s = x.Shifted(-at);
      CalcDecimal t = s.Trunc();
      if (!(t == s)) t = t.Add(CalcDecimal::FromInt(x.IsNegative() ? -1 : 1));
      return t.Shifted(at);
    }
    default:
      throw CalcError("ROU method");
  }
}

// Position 0 asks for the number of primes in the range, a positive one counts from the lower end
// and a negative one from the upper end. For 10 to 20 the primes are 11, 13, 17 and 19: 0 gives 4,
// 2 gives 13 and -1 gives 19. A position past either end gives the last prime in that direction,
// and a range without primes gives 0.
CalcDecimal PrimeFunction(const CalcDecimal& a, const CalcDecimal& b, const CalcDecimal& position) {
  constexpr std::int64_t kLimit = 10000000;  // primes are counted below ten million
  std::int64_t lo = a.TruncToInt64(), hi = b.TruncToInt64();
  if (lo > hi) std::swap(lo, hi);
  // Checked after the swap and before the sieve, whose memory grows with hi even when the range
  // itself is short.
  if (hi > kLimit) throw CalcError("PRI range too large");
  // The clamp also lets the position be negated below without overflow.
  const std::int64_t pos = std::clamp<std::int64_t>(position.TruncToInt64(), -kLimit, kLimit);
  lo = std::max<std::int64_t>(lo, 2);
  std::vector<std::int64_t> primes;
  if (hi >= lo) {
    std::vector<bool> composite(static_cast<std::size_t>(hi) + 1, false);
    // Crossing out starts at i * i, because smaller multiples have a smaller prime factor and are
    // already marked.
    for (std::int64_t i = 2; i * i <= hi; ++i)
      if (!composite[static_cast<std::size_t>(i)])
        for (std::int64_t j = i * i; j <= hi; j += i) composite[static_cast<std::size_t>(j)] = true;
    for (std::int64_t i = lo; i <= hi; ++i)
      if (!composite[static_cast<std::size_t>(i)]) primes.push_back(i);
  }
  const std::int64_t count = static_cast<std::int64_t>(primes.size());
  if (pos == 0 || count == 0) return CalcDecimal::FromInt(count);
  if (pos > 0) return CalcDecimal::FromInt(primes[static_cast<std::size_t>(std::min(pos, count) - 1)]);
  const std::int64_t back = std::min(-pos, count);
  return CalcDecimal::FromInt(primes[static_cast<std::size_t>(count - back)]);
}

}  // namespace pm
