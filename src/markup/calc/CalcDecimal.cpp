/*
 * Does decimal arithmetic on a sign, an integer coefficient and a power of ten. Parsing,
 * conversions and arithmetic build their results through the private constructor, whose Normalize
 * step brings them to one canonical form; methods that test or print a value rely on that form
 * instead of checking it again. Add, Mul and Div first round their operands to 18 significant
 * digits, so that the intermediate coefficients fit in 128 bits. Values that grow too large end in
 * a CalcError, while those that become too small turn into zero.
 */
#include "markup/calc/CalcDecimal.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace pm {
namespace {

using u128 = unsigned __int128;

constexpr int kMaxDigits = 36;

// Exact for n from 0 to 38, as 10^39 no longer fits in 128 bits; callers must keep n in that
// range.
u128 Pow10(int n) {
  u128 r = 1;
  for (int i = 0; i < n; ++i) r *= 10;
  return r;
}

// Zero has no digits here, so callers treat a zero coefficient separately before working out a
// magnitude.
int DigitCount(u128 v) {
  int n = 0;
  while (v != 0) {
    v /= 10;
    ++n;
  }
  return n;
}

// v / 10^drop, rounded half away from zero.
u128 DropDigits(u128 v, int drop) {
  if (drop <= 0) return v;
  // 10^39 does not fit in 128 bits, and the largest 128-bit value, about 3.4 x 10^38, is below
  // half of it, so the rounded result is 0.
  if (drop > 38) return 0;
  const u128 p = Pow10(drop);
  const u128 q = v / p;
  const u128 r = v % p;
  // The remainder is compared with what is missing to the next unit: 1250 with two digits dropped
  // gives q = 12 and r = 50, and 50 >= 100 - 50 rounds up to 13.
  return (r >= p - r) ? q + 1 : q;
}

}  // namespace

std::string Int128ToString(unsigned __int128 v) {
  if (v == 0) return "0";
  std::string s;
  while (v != 0) {
    s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  }
  return s;
}

CalcDecimal::CalcDecimal(bool neg, u128 coef, long long exp) : neg_(neg), coef_(coef) { Normalize(exp); }

// Establishes the canonical form: at most 36 digits, no trailing zeros, and zero stored as
// positive with exponent 0. For example 1200 becomes coefficient 12 with exponent 2. The exponent
// comes in as a long long so that the range is checked before it is narrowed to int.
void CalcDecimal::Normalize(long long exp) {
  int digits = DigitCount(coef_);
  if (digits > kMaxDigits) {
    const int drop = digits - kMaxDigits;
    coef_ = DropDigits(coef_, drop);
    exp += drop;
    // Counted again because rounding can carry into a new digit: 37 nines become 10^36, which the
    // loop below strips to 1.
    digits = DigitCount(coef_);
  }
  if (coef_ == 0) {
    neg_ = false;
    exp_ = 0;
    return;
  }
  while (coef_ % 10 == 0) {
    coef_ /= 10;
    ++exp;
    --digits;
  }
  const long long magnitude = exp + digits - 1;
  if (magnitude > kMaxMagnitude) throw CalcError("overflow");
  if (magnitude < -kMaxMagnitude) {
    coef_ = 0;
    neg_ = false;
    exp_ = 0;
    return;
  }
  exp_ = static_cast<int>(exp);
}

CalcDecimal CalcDecimal::FromInt(std::int64_t v) {
  const bool neg = v < 0;
  // Negating the smallest 64-bit integer directly would overflow, so 1 is added before the
  // negation and again after it, in the unsigned type.
  const u128 mag = neg ? static_cast<u128>(-(v + 1)) + 1 : static_cast<u128>(v);
  return CalcDecimal(neg, mag, 0);
}

std::optional<CalcDecimal> CalcDecimal::Parse(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  size_t end = text.size();
  while (end > i && text[end - 1] == ' ') --end;
  if (i >= end) return std::nullopt;
  bool neg = false;
  if (text[i] == '+' || text[i] == '-') {
    neg = text[i] == '-';
    ++i;
  }
  u128 coef = 0;
  long long exp = 0;
  int kept = 0;  // significant digits held in coef
  bool anyDigit = false, point = false, roundUp = false, dropped = false;
  for (; i < end; ++i) {
    const char c = text[i];
    if (c == '.') {
      if (point) return std::nullopt;
      point = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    anyDigit = true;
    const int d = c - '0';
    // Leading zeros use up no digit capacity, but those after the point still move the exponent:
    // "0.05" ends as coefficient 5 with exponent -2.
    if (kept == 0 && d == 0) {
      if (point) --exp;
      continue;
    }
    // At most 38 digits are kept, which fits in 128 bits. Of the rest only the first decides the
    // rounding, and each one before the point raises the exponent to keep the scale.
    if (kept < kMaxDigits + 2) {
      coef = coef * 10 + static_cast<unsigned>(d);
      ++kept;
      if (point) --exp;
    } else {
      if (!dropped) roundUp = d >= 5;
      dropped = true;
      if (!point) ++exp;
    }
  }
  if (!anyDigit) return std::nullopt;
  if (i < end) {
    if (text[i] != 'E' && text[i] != 'e') return std::nullopt;
    ++i;
    bool eneg = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
      eneg = text[i] == '-';
      ++i;
    }
    if (i >= end) return std::nullopt;
    long long e = 0;
    for (; i < end; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      // Stops growing after seven digits, so a long exponent cannot overflow: "1E99999999" ends
      // with e = 9999999, which the magnitude check rejects.
      if (e < 1000000) e = e * 10 + (text[i] - '0');
    }
    exp += eneg ? -e : e;
  }
  if (roundUp) coef += 1;
  if (coef == 0) return CalcDecimal();
  const long long magnitude = exp + DigitCount(coef) - 1;
  if (magnitude > kMaxMagnitude) return std::nullopt;
  // Rounding to 36 digits can still carry a value at the upper limit over it, so the constructor
  // may throw even after the check above.
  try {
    return CalcDecimal(neg, coef, exp);
  } catch (const CalcError&) {
    return std::nullopt;
  }
}

CalcDecimal CalcDecimal::ParseOrThrow(std::string_view text) {
  auto v = Parse(text);
  if (!v) throw CalcError("not a number");
  return *v;
}

CalcDecimal CalcDecimal::FromLongDouble(long double v, int digits) {
  if (!std::isfinite(v)) throw CalcError("not finite");
  if (v == 0) return CalcDecimal();
  char buf[64];
  // The format prints one digit before the point, hence digits - 1 after it.
  std::snprintf(buf, sizeof buf, "%.*Le", digits - 1, v);
  return ParseOrThrow(buf);
}

bool CalcDecimal::IsInteger() const { return coef_ == 0 || exp_ >= 0; }

int CalcDecimal::Magnitude() const {
  if (coef_ == 0) return 0;
  return exp_ + DigitCount(coef_) - 1;
}

int CalcDecimal::DecimalPlaces() const { return exp_ < 0 ? -exp_ : 0; }

CalcDecimal CalcDecimal::Negated() const {
  CalcDecimal r = *this;
  if (r.coef_ != 0) r.neg_ = !r.neg_;
  return r;
}

CalcDecimal CalcDecimal::Abs() const {
  CalcDecimal r = *this;
  r.neg_ = false;
  return r;
}

CalcDecimal CalcDecimal::Trunc() const {
  if (IsInteger()) return *this;
  const int drop = -exp_;
  // The coefficient has at most 36 digits, so nothing is left of it, and Pow10 stays within its
  // range.
  if (drop > 38) return CalcDecimal();
  return CalcDecimal(neg_, coef_ / Pow10(drop), 0);
}

CalcDecimal CalcDecimal::Floor() const {
  CalcDecimal t = Trunc();
  // Trunc goes toward zero, so only a negative fraction needs the extra step: -2.5 gives -2, then
  // -3.
  if (neg_ && !IsInteger()) return t.Sub(FromInt(1));
  return t;
}

CalcDecimal CalcDecimal::Ceil() const {
  CalcDecimal t = Trunc();
  if (!neg_ && !IsInteger()) return t.Add(FromInt(1));
  return t;
}

CalcDecimal CalcDecimal::RoundedSig(int digits) const {
  const int have = DigitCount(coef_);
  if (have <= digits) return *this;
  const int drop = have - digits;
  return CalcDecimal(neg_, DropDigits(coef_, drop), static_cast<long long>(exp_) + drop);
}

CalcDecimal CalcDecimal::RoundedAt(int place) const {
  if (coef_ == 0 || exp_ >= place) return *this;
  const long long drop = static_cast<long long>(place) - exp_;
  // When drop equals the digit count the value can still round up: 0.7 at place 0 drops one digit
  // of 7 and gives 1.
  if (drop > DigitCount(coef_)) return CalcDecimal();  // below half a unit of the place
  return CalcDecimal(neg_, DropDigits(coef_, static_cast<int>(drop)), place);
}

CalcDecimal CalcDecimal::Shifted(long long k) const {
  if (coef_ == 0) return *this;
  // Stored exponents stay within a few thousand of zero, so a shift this large is sure to leave
  // the range.
  if (k > 100000 || k < -100000) {
    if (k > 0) throw CalcError("overflow");
    return CalcDecimal();
  }
  return CalcDecimal(neg_, coef_, exp_ + k);
}

CalcDecimal CalcDecimal::Add(const CalcDecimal& o) const {
  if (o.coef_ == 0) return *this;
  if (coef_ == 0) return o;
  // hi: the operand with the larger leading digit, widened to 18 digits.
  CalcDecimal a = RoundedSig(18), b = o.RoundedSig(18);
  if (a.Magnitude() < b.Magnitude()) std::swap(a, b);
  u128 ac = a.coef_;
  long long ae = a.exp_;
  const int ad = DigitCount(ac);
  ac *= Pow10(18 - ad);
  ae -= 18 - ad;
  u128 bc = b.coef_;
  long long be = b.exp_;
  // Digits of b more than 19 places below a's last digit only decide ties:
  // keep them as one sticky digit (so that a's coefficient scaled to the
  // common exponent stays below 10^38).
  const long long floorExp = ae - 19;
  // The extra digit is 1 if anything nonzero was cut off. Adding 3 x 10^-40 to 1 puts the floor at
  // -36, so all of b shrinks to a 1 at exponent -37.
  if (be < floorExp) {
    const long long drop = floorExp - be;
    u128 q = drop > 38 ? 0 : bc / Pow10(static_cast<int>(drop));
    const bool rest = drop > 38 ? true : (bc % Pow10(static_cast<int>(drop))) != 0;
    bc = q * 10 + (rest ? 1 : 0);
    be = floorExp - 1;
  }
  const long long e = std::min(ae, be);
  ac *= Pow10(static_cast<int>(ae - e));
  bc *= Pow10(static_cast<int>(be - e));
  if (a.neg_ == b.neg_) return CalcDecimal(a.neg_, ac + bc, e);
  // The swap compares only leading places, so b can still be the larger: for 2 + (-7) the
  // difference is taken the other way round, with b's sign.
  if (ac >= bc) return CalcDecimal(a.neg_, ac - bc, e);
  return CalcDecimal(b.neg_, bc - ac, e);
}

CalcDecimal CalcDecimal::Mul(const CalcDecimal& o) const {
  if (coef_ == 0 || o.coef_ == 0) return CalcDecimal();
  const CalcDecimal a = RoundedSig(18), b = o.RoundedSig(18);
  const long long mag = static_cast<long long>(a.Magnitude()) + b.Magnitude();
  // The leading digit of the product stands at mag or mag + 1. Clear cases are settled here and
  // those near the limits are left to Normalize.
  if (mag > kMaxMagnitude + 1) throw CalcError("overflow");
  if (mag < -kMaxMagnitude - 2) return CalcDecimal();
  return CalcDecimal(a.neg_ != b.neg_, a.coef_ * b.coef_, static_cast<long long>(a.exp_) + b.exp_);
}

CalcDecimal CalcDecimal::Div(const CalcDecimal& o) const {
  if (o.coef_ == 0) throw CalcError("division by zero");
  if (coef_ == 0) return CalcDecimal();
  const CalcDecimal a = RoundedSig(18), b = o.RoundedSig(18);
  const long long mag = static_cast<long long>(a.Magnitude()) - b.Magnitude();
  if (mag > kMaxMagnitude + 1) throw CalcError("overflow");
  if (mag < -kMaxMagnitude - 2) return CalcDecimal();
  // Widening the numerator to 38 digits leaves at least 20 in the quotient, as the divisor has at
  // most 18. The remainder is cut off.
  const int k = 38 - DigitCount(a.coef_);
  const u128 num = a.coef_ * Pow10(k);
  return CalcDecimal(a.neg_ != b.neg_, num / b.coef_, static_cast<long long>(a.exp_) - k - b.exp_);
}

int CalcDecimal::Compare(const CalcDecimal& o) const {
  const CalcDecimal d = Sub(o);
  if (d.coef_ == 0) return 0;
  return d.neg_ ? -1 : 1;
}

long double CalcDecimal::ToLongDouble() const {
  std::string s = neg_ ? "-" : "";
  s += Int128ToString(coef_) + "e" + std::to_string(exp_);
  return std::strtold(s.c_str(), nullptr);
}

std::optional<std::int64_t> CalcDecimal::ToInt64() const {
  if (!IsInteger()) return std::nullopt;
  // Keeps the scaled value below 10^19, so the multiplication cannot overflow.
  if (Magnitude() > 18) return std::nullopt;
  const u128 v = coef_ * Pow10(exp_);
  const u128 limit = static_cast<u128>(std::numeric_limits<std::int64_t>::max());
  if (v > limit + (neg_ ? 1 : 0)) return std::nullopt;
  // The smallest 64-bit integer has no positive counterpart, so it is returned directly rather
  // than by negation.
  if (neg_) return v == limit + 1 ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(v);
  return static_cast<std::int64_t>(v);
}

std::int64_t CalcDecimal::TruncToInt64() const {
  auto v = Trunc().ToInt64();
  if (!v) throw CalcError("integer out of range");
  return *v;
}

std::string CalcDecimal::ToPlain() const {
  if (coef_ == 0) return "0";
  std::string digits = Int128ToString(coef_);
  std::string s;
  if (exp_ >= 0) {
    s = digits + std::string(static_cast<size_t>(exp_), '0');
  } else {
    const size_t frac = static_cast<size_t>(-exp_);
    // Coefficient 1234 with exponent -2 gives "12.34"; 5 with exponent -3 takes the other branch,
    // is padded with two zeros and gives "0.005".
    if (digits.size() > frac) {
      s = digits.substr(0, digits.size() - frac) + "." + digits.substr(digits.size() - frac);
    } else {
      s = "0." + std::string(frac - digits.size(), '0') + digits;
    }
  }
  return neg_ ? "-" + s : s;
}

std::string CalcDecimal::ToGeneral(int digits) const {
  // Rounding comes before the choice of form, as it can add a place: with 15 digits,
  // 999999999999999.5 becomes 10^15 and prints as "1E15".
  const CalcDecimal r = RoundedSig(digits);
  if (r.coef_ == 0) return "0";
  const int mag = r.Magnitude();
  if (mag >= digits || mag < -5) {
    std::string d = Int128ToString(r.coef_);
    std::string s = d.substr(0, 1);
    if (d.size() > 1) s += "." + d.substr(1);
    s += "E" + std::to_string(mag);
    return r.neg_ ? "-" + s : s;
  }
  return r.ToPlain();
}

}  // namespace pm
