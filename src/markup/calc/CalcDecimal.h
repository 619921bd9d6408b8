#pragma once
// The numbers of the calculator: decimal values, so that rounding, scaling
// and the noise of sums follow decimal arithmetic (0.1 + 0.2 - 0.3 is 0,
// and scaling 1.005 by 100 gives 100.5 exactly).
//
// A value is sign x coefficient x 10^exponent with a coefficient of at most
// 36 digits. Sums are exact to those 36 digits, products and quotients are
// taken to at least 18 digits; the evaluator rounds every step's result to 15
// significant digits, as the values travel between steps as 15-digit texts.
// Powers and roots go through extended precision (long double).
//
// Magnitudes are bounded (|x| < 10^kMaxMagnitude); anything larger throws
// CalcError, and anything smaller than 10^-kMaxMagnitude becomes 0, so no
// operation builds an unbounded number.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pm {

// A calculation that cannot be carried out (division by zero, overflow,
// unreadable number, a special calculation out of its domain ...). The
// evaluator turns it into "<CAL Error>".
struct CalcError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class CalcDecimal {
 public:
  static constexpr int kMaxMagnitude = 4000;

  CalcDecimal() = default;
  static CalcDecimal FromInt(std::int64_t v);
  // Reads "[+-]digits[.digits][E[+-]digits]" (blanks around it allowed); no
  // value for anything else.
  static std::optional<CalcDecimal> Parse(std::string_view text);
  // Like Parse, but throws CalcError.
  static CalcDecimal ParseOrThrow(std::string_view text);
  // A long double with `digits` significant digits; throws for inf and NaN.
  static CalcDecimal FromLongDouble(long double v, int digits = 15);

  bool IsZero() const { return coef_ == 0; }
  bool IsNegative() const { return neg_; }
  bool IsInteger() const;
  // Exponent of the leading digit (floor(log10|x|)); 0 for zero.
  int Magnitude() const;
  // Number of digits after the decimal point (0 for integers).
  int DecimalPlaces() const;

  CalcDecimal Negated() const;
  CalcDecimal Abs() const;
  CalcDecimal Trunc() const;
  CalcDecimal Floor() const;
  CalcDecimal Ceil() const;
  // x - Trunc(x): the fraction with the sign of x.
  CalcDecimal Frac() const { return Sub(Trunc()); }
  // Rounded to `digits` significant digits, halves away from zero.
  CalcDecimal RoundedSig(int digits) const;
  // Rounded at 10^place (place 0: whole numbers, -1: tenths), halves away
  // from zero.
  CalcDecimal RoundedAt(int place) const;
  // Exact x * 10^k (throws when the magnitude leaves its bounds).
  CalcDecimal Shifted(long long k) const;

  CalcDecimal Add(const CalcDecimal& o) const;
  CalcDecimal Sub(const CalcDecimal& o) const { return Add(o.Negated()); }
  CalcDecimal Mul(const CalcDecimal& o) const;
  // Throws CalcError on division by zero.
  CalcDecimal Div(const CalcDecimal& o) const;

  int Compare(const CalcDecimal& o) const;
  bool operator==(const CalcDecimal& o) const { return Compare(o) == 0; }
  bool operator<(const CalcDecimal& o) const { return Compare(o) < 0; }

  long double ToLongDouble() const;
  // The value as a 64-bit integer when it is whole and fits.
  std::optional<std::int64_t> ToInt64() const;
  // Truncated to a 64-bit integer; throws when it does not fit.
  std::int64_t TruncToInt64() const;

  // Plain decimal notation without exponent ("0.000015", "-150").
  std::string ToPlain() const;
  // General notation with `digits` significant digits: plain, or exponent
  // form ("1.5E20", "1E-6") when the integer part has more than `digits`
  // digits or |x| < 0.00001.
  std::string ToGeneral(int digits = 15) const;

  // Coefficient and exponent (for fraction finding): x = +-coef * 10^exp.
  unsigned __int128 Coefficient() const { return coef_; }
  int Exponent() const { return exp_; }

 private:
  CalcDecimal(bool neg, unsigned __int128 coef, long long exp);
  void Normalize(long long exp);

  bool neg_ = false;
  unsigned __int128 coef_ = 0;
  int exp_ = 0;
};

// Decimal text of a 128-bit integer.
std::string Int128ToString(unsigned __int128 v);

}  // namespace pm
