/*
 * Checks a decimal number type from reading text through arithmetic and rounding to writing it out
 * again. Results are compared as text, so a wrong digit, sign or exponent shows directly.
 */
#include <gtest/gtest.h>

#include "markup/calc/CalcDecimal.h"

namespace pm {
namespace {

// Throws on unreadable text, so the malformed inputs below go through Parse, which returns an
// empty optional instead.
CalcDecimal D(const char* text) { return CalcDecimal::ParseOrThrow(text); }

TEST(CalcDecimal, ReadsAndWritesPlainAndGeneralForms) {
  EXPECT_EQ(D("1.5E-5").ToPlain(), "0.000015");
  EXPECT_EQ(D("1.5E2").ToPlain(), "150");
  EXPECT_EQ(D("-0.0").ToPlain(), "0");
  EXPECT_EQ(D("  007.250 ").ToPlain(), "7.25");
  EXPECT_EQ(D("1.5E20").ToGeneral(), "1.5E20");
  EXPECT_EQ(D("0.000001").ToGeneral(), "1E-6");
  // The general form keeps 15 significant digits: the 678 cut from the end rounds ...345 up to
  // ...346.
  EXPECT_EQ(D("123456789012345678").ToGeneral(), "1.23456789012346E17");
  for (const char* bad : {"", "-", ".", "1.2.3", "1e", "abc", "1E99999"})
    EXPECT_FALSE(CalcDecimal::Parse(bad).has_value()) << bad;
}

TEST(CalcDecimal, ArithmeticIsDecimal) {
  EXPECT_EQ(D("0.1").Add(D("0.2")).Sub(D("0.3")).ToPlain(), "0");
  EXPECT_EQ(D("1.005").Shifted(2).ToPlain(), "100.5");
  EXPECT_EQ(D("1").Div(D("3")).RoundedSig(15).ToPlain(), "0.333333333333333");
  // A half rounds away from zero; rounding to even would give -2.
  EXPECT_EQ(D("-2.5").RoundedAt(0).ToPlain(), "-3");
  EXPECT_EQ(D("-2.5").Floor().ToPlain(), "-3");
  EXPECT_EQ(D("-2.5").Ceil().ToPlain(), "-2");
  EXPECT_EQ(D("-2.5").Frac().ToPlain(), "-0.5");
  // operands far apart in size, the larger one with a full coefficient
  EXPECT_EQ(D("999999999999999999").Add(D("1E-21")).RoundedSig(15).ToPlain(), "1000000000000000000");
  EXPECT_EQ(D("999999999999999999").Sub(D("1E-30")).RoundedSig(18).ToPlain(), "999999999999999999");
  EXPECT_THROW(D("1").Div(D("0")), CalcError);
  EXPECT_THROW(D("1E3999").Mul(D("1E10")), CalcError);
  // A result too small for the exponent range becomes zero, whereas one too large throws.
  EXPECT_TRUE(D("1E-3999").Mul(D("1E-10")).IsZero());
  EXPECT_EQ(D("-9223372036854775808").ToInt64(), INT64_MIN);
  EXPECT_FALSE(D("9223372036854775808").ToInt64().has_value());
}

}  // namespace
}  // namespace pm
