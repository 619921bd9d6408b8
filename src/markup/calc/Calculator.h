#pragma once
// The calculator: evaluation of a formula's token list and the writing of
// its value by display method, the special calculations FRA, NUM, ROU, RAN,
// PRI, MIN, MAX, LCM, GCD, and the number helpers they share.
//
// Evaluation order inside every bracket group (implied groups included):
// powers, roots, implied multiplication, fractions and mixed numbers,
// "× ÷ div mod ÷I ÷J ÷K", sums with like terms collected, special
// calculations. Letters make monomials (3a, 2ab, x2 = x squared); products of
// them are expanded and like terms collected. What letters cannot take part
// in (a letter in a denominator, a root of letters ...) is kept as written.
//
// Every failure (division by zero, overflow, unreadable number, a special
// calculation outside its domain, a formula that is no formula) gives
// kCalcErrorText. Work and memory are bounded for any input.
#include <cstdint>
#include <string>
#include <string_view>

#include "markup/calc/CalcDecimal.h"
#include "markup/calc/CalcRandom.h"
#include "markup/calc/CalcToken.h"

namespace pm {

inline constexpr std::string_view kCalcErrorText = "<CAL Error>";

// Display methods of "{CAL,(A),(B)}".
namespace calcmethod {
inline constexpr int kAsWritten = 0, kDecimal = 1, kFraction = 2, kMixed = 3;
inline constexpr int kDenominator = 10, kNumerator = 11, kMixedNumerator = 12, kWholePart = 13;
inline constexpr int kAbs = 20, kSign = 21, kFloor = 22, kCeil = 23, kTrunc = 24, kFrac = 25;
inline constexpr int kRoot = 30, kRadicand = 31, kRootFactor = 32;
}  // namespace calcmethod

// The value of a token list built in calculation mode, written by display
// method `method`. With forceNumeric letters count only by their number part.
std::string FormatCalcResult(const TokenList& list, int method, bool forceNumeric, CalcRandom& random);

// BuildTokenList in calculation mode, then FormatCalcResult.
std::string CalculateFormula(std::string_view formula, int method, bool forceNumeric, CalcRandom& random);

// Removes the noise of a computed value: for up to 13 decimal places, a
// fraction above 0.999999999 is rounded up and one below 1e-9 dropped.
CalcDecimal CleanFloatNoise(const CalcDecimal& x);

// A number from low to high (either order) in steps of `step`, drawn
// uniformly; the decimals of the result are those of the finest argument.
// Throws CalcError for a step <= 0 or a range too wide to count.
CalcDecimal RandomInRange(const CalcDecimal& a, const CalcDecimal& b, const CalcDecimal& step,
                          CalcRandom& random);

// The simplest fraction whose value, written with 15 significant digits, is
// the value x (after CleanFloatNoise): 0.0588235294117647 gives 1/17. False
// when x is too large or too small for a fraction.
bool DecimalToFraction(const CalcDecimal& x, bool& negative, unsigned __int128& numerator,
                       unsigned __int128& denominator);

// Writes a number as a fraction: mode 0 fraction, 1 mixed number, 2
// denominator, 3 numerator with sign, 4 numerator of the mixed number, 5
// whole part of the mixed number. kCalcErrorText on failure.
std::string FormatFraction(std::string_view numberText, int mode);

// The square root of the square of the number, simplified: method 0 sign,
// factor, "@", radicand ("2@3"; no factor 1, no radicand 1), 1 the
// radicand, 2 sign and factor. kCalcErrorText on failure.
std::string SimplifyRoot(std::string_view numberText, int method);

std::int64_t Gcd64(std::int64_t a, std::int64_t b);

// NUM(x, method): 0 absolute value, 1 sign, 2 floor, 3 ceiling, 4 integer
// part, 5 decimal part. Throws CalcError for another method.
CalcDecimal NumberFunction(const CalcDecimal& x, int method);
// ROU(x, place, method): 0 rounds half away from zero, 1 truncates, 2 rounds
// up (away from zero), at 10^(place + 1).
CalcDecimal RoundFunction(const CalcDecimal& x, const CalcDecimal& place, const CalcDecimal& method);
// PRI(a, b, position).
CalcDecimal PrimeFunction(const CalcDecimal& a, const CalcDecimal& b, const CalcDecimal& position);

}  // namespace pm
