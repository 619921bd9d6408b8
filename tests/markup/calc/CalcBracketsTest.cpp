#include <gtest/gtest.h>

#include "ScriptedRandom.h"
#include "markup/calc/CalcBrackets.h"

namespace pm {
namespace {

struct BracketCase {
  const char* text;
  std::vector<std::uint32_t> draws;
  const char* expected;
};

TEST(CalcBrackets, MarksAreReplacedByTheirValues) {
  const BracketCase cases[] = {
      // random numbers with an implied formula and with references
      {"{RND,1,9}+{RND,10,19}={CAL}", {2, 3}, "3+13=16"},
      {"{RND,1,9}個と{RND,10,19}個で{CAL,$a+$b}個。", {2, 3}, "3個と13個で16個。"},
      {"さいころ {RND,1,6}+{RND,1,6}=[{CAL}]", {4, 5}, "さいころ 5+6=[11]"},
      {"{RND,1,9,2}", {3}, "7"},
      {"{RND,0.5,1,0.25}", {2}, "1"},
      // "$b" names the second value, here an earlier calculation
      {"{CAL,2*3}と{CAL,$a+1}", {}, "6と7"},
      // signs and parentheses
      {"3({RND,+1,5})", {0}, "3(+1)"},
      {"3({RND,1,5})", {0}, "31"},
      {"5-{RND,-3,-1}", {0}, "5-(-3)"},
      {"{RND,-3,-1}*2", {0}, "(-3)*2"},
      {"{RND,+0,0}", {0}, "0"},
      {"1{RND,+0,0}", {0}, "1+0"},
      // display method -1 writes the formula
      {"{RND,2,2}と{CAL,$a*2,-1}", {}, "2と2*2"},
      // display methods
      {"{CAL,7/3,3}", {}, "2&1/3"},
      {"{CAL,1/10+1/5,1}", {}, "0.3"},
      // fractions asked for by a "/"
      {"{RND,1/10,1/10}", {}, "1/10"},
      // "#I" and its kin are shown as "÷"
      {"7#I2=[{CAL}]", {}, "7#2=[3]"},
      // a formula the calculator cannot compute
      {"{CAL,1/0}", {}, "<CAL Error>"},
      {"答え {CAL,}", {}, "答え <CAL Error>"},
      // no marks
      {"ふつうの文", {}, "ふつうの文"},
  };
  for (const BracketCase& c : cases) {
    ScriptedRandom random(c.draws);
    std::string text = c.text;
    const CalcBracketResult r = ExpandCalcBrackets(text, random);
    EXPECT_EQ(text, c.expected) << c.text;
    EXPECT_FALSE(r.failed) << c.text;
  }
}

TEST(CalcBrackets, ValuesAndLastValue) {
  ScriptedRandom random({2, 3});
  std::string text = "{RND,1,9}+{RND,10,19}={CAL}";
  const CalcBracketResult r = ExpandCalcBrackets(text, random);
  EXPECT_EQ(r.values, (std::vector<std::string>{"3", "13", "16"}));
  EXPECT_EQ(r.lastValue, "16");

  std::string plain = "ふつうの文";
  EXPECT_EQ(ExpandCalcBrackets(plain, random).lastValue, "<CAL Error>");
}

TEST(CalcBrackets, RanDrawsOncePerMark) {
  // Each draw differs from the last, so a second draw would show.
  CountingRandom random;
  std::string text = "{CAL,RAN(1,1000,1)}={CAL,$a}";
  ExpandCalcBrackets(text, random);
  const std::size_t eq = text.find('=');
  ASSERT_NE(eq, std::string::npos);
  EXPECT_EQ(text.substr(0, eq), text.substr(eq + 1));
}

// The same calculation many times on one line: one without a draw gives its
// result each time; one that draws draws anew for each mark.
TEST(CalcBrackets, RepeatedCalculationsOnOneLine) {
  CountingRandom random;
  std::string sums, expected;
  for (int i = 0; i < 200; ++i) {
    sums += "1+2=[{CAL}] {CAL,7/3,3} ";
    expected += "1+2=[3] 2&1/3 ";
  }
  const CalcBracketResult r = ExpandCalcBrackets(sums, random);
  EXPECT_EQ(sums, expected);
  EXPECT_EQ(r.values.size(), 400u);

  std::string draws = "{CAL,RAN(1,1000,1)} {CAL,RAN(1,1000,1)} {CAL,RAN(1,1000,1)}";
  ExpandCalcBrackets(draws, random);
  const std::size_t a = draws.find(' '), b = draws.find(' ', a + 1);
  ASSERT_NE(b, std::string::npos);
  EXPECT_NE(draws.substr(0, a), draws.substr(a + 1, b - a - 1)) << draws;
  EXPECT_NE(draws.substr(a + 1, b - a - 1), draws.substr(b + 1)) << draws;
}

TEST(CalcBrackets, AMarkThatCannotBeReadStopsTheExpansion) {
  ScriptedRandom random;
  for (const char* text :
       {"{RND,1,9,0} と {CAL,1+1}", "{RND,1,9,-1} と {CAL,1+1}", "{RND,1+,9} と {CAL,1+1}", "{CAL,1+1 と"}) {
    std::string t = text;
    const CalcBracketResult r = ExpandCalcBrackets(t, random);
    EXPECT_TRUE(r.failed) << text;
    EXPECT_EQ(t, text);
  }
}

TEST(CalcBrackets, TrailingFormulaAndFormulaStart) {
  EXPECT_EQ(TrailingFormula(U"2つの数 3+5="), U"3+5");
  EXPECT_EQ(TrailingFormula(U"12*(3+4)"), U"12*(3+4)");
  EXPECT_EQ(TrailingFormula(U"こたえ"), U"こたえ");
  // Every character a formula is made of, the marks' control characters
  // among them, is taken; a wide character is not, not even one whose low
  // byte is a formula character's ("＋" U+FF0B, "İ" U+0130, "ĺ" U+013A).
  const std::u32string every = U"09azAZ.+-*#/^@(){}&,[]\x14\x03\x04\x15";
  EXPECT_EQ(TrailingFormula(U"式 " + every + U" ="), every);
  EXPECT_EQ(TrailingFormula(U"1\uFF0B2="), U"2");
  EXPECT_EQ(TrailingFormula(U"1\u01302="), U"2");
  EXPECT_EQ(TrailingFormula(U"1\u013A2 ! ?"), U"2");
  std::size_t start = 0;
  const std::u32string text = U"x(1+2{CAL}";
  FormulaStart(start, 5, text);
  EXPECT_EQ(start, 2u);
}

}  // namespace
}  // namespace pm
