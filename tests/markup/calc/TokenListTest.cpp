#include <gtest/gtest.h>

#include "markup/calc/TokenList.h"

namespace pm {
namespace {

// "text:kind" of every token, joined by blanks.
std::string Describe(const TokenList& list) {
  std::string out;
  for (const CalcToken& m : list) {
    if (!out.empty()) out += ' ';
    std::string t = m.Text;
    for (char& c : t)
      if (static_cast<unsigned char>(c) < 0x20) c = '~';
    out += t + ":" + std::to_string(m.Kind);
  }
  return out;
}

TEST(TokenList, DisplayModeGroupsAndKinds) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"H_{2}O", "H:0 _:2 {:2 2:0 }:-2 O:0"},
      {"1cm^{3}", "1cm:0 ^:3 {:3 3:0 }:-3"},
      {"x^2y", "x:0 ^:3 {:3 2:0 }:-3 y:0"},
      {"x^2+1", "x:0 ^:3 {:3 2:0 }:-3 ＋:9 1:0"},
      {"@4+1", "@:4 {:4 4:0 }:-4 ＋:9 1:0"},
      {"2&1/3", "2:0 &:9 {:7 1:0 }:-7 /:8 {:8 3:0 }:-8"},
      {"A&B", "A:0 &:25 B:0"},
      {"11#D2", "11:0  div :9 2:0"},
      {"a=b*c#d-e", "a:0 ＝:9 b:0 ×:9 c:0 ÷:9 d:0 －:9 e:0"},
      {"(2+3)/5", "{:7 (:6 2:0 ＋:9 3:0 ):-6 }:-7 /:8 {:8 5:0 }:-8"},
      {"FRA(13/3,0)", "FRA:10 (:6 {:7 13:0 }:-7 /:8 {:8 3:0 }:-8 ,:10 0:0 ):-6"},
      {"\x06漢字,かんじ\x07", "~:20 漢:25 字:25 ~:-20 か:25 ん:25 じ:25 ~:-20"},
      {"\x06"
       "A,B,C\x07",
       "~:20 A:0 ~:-20 B:0 ~:-20 ~:21 C:0 ~:-21"},
      {"\x0E環.jpg,25\x0Fです", "環.jpg,25:22 ~:-22 で:25 す:25"},
      {"\x16"
       "2T\x17"
       "2",
       "~2:25 T:0 ~2:25"},
      {"[\x01"
       "5\x02]",
       "[:25 ~:1 5:0 ~:-1 ]:25"},
  };
  for (const Case& c : cases) {
    TokenList list = BuildTokenList(c.text, false);
    // display mode keeps the trailing blank
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.back().Text, " ");
    list.pop_back();
    EXPECT_EQ(Describe(list), c.expected) << c.text;
  }
}

TEST(TokenList, CalculationModeBlanksAndLevels) {
  EXPECT_EQ(Describe(BuildTokenList("(1)(2)", true)), "1:0  :5 (:6 1:0 ):-6  :5 (:6 2:0 ):-6");
  EXPECT_EQ(Describe(BuildTokenList("2(3)", true)), "2:0  :5 (:6 3:0 ):-6");
  EXPECT_EQ(Describe(BuildTokenList("4-(3)", true)), "4:0 －:9 1:0  :5 (:6 3:0 ):-6");
  const TokenList nested = BuildTokenList("1+(2*(3+4))", true);
  std::string levels;
  for (const CalcToken& m : nested) levels += std::to_string(m.Value);
  EXPECT_EQ(levels, "0000111222221");  // 1 + 1 (2 * (3 + 4))
  // function marks and answer brackets are taken out before the cut
  EXPECT_EQ(Describe(BuildTokenList("[3]{RET}+{PIC,a.jpg}1", true)), "1:0  :5 {:6 3:0 }:-6 ＋:9 1:0");
}

TEST(TokenList, CalcOffKeepsHalfWidthOperators) {
  TokenOptions options;
  options.calcOff = true;
  EXPECT_EQ(Describe(BuildTokenList("1+2", true, options)), "1:0 +:9 2:0");
  options.forcedHalfWidthChars = "＝";
  EXPECT_EQ(Describe(BuildTokenList("a＝b", true, options)), "a:0 ＝:24 b:0");
}

// A long text puts in hundreds of braces, far more than a short one, each
// a little behind or before the one before. Each unit ends in an operator
// that ends every group, so the long text's list must be the unit's list
// over and over, kinds and levels alike.
TEST(TokenList, LongTextIsTheUnitRepeated) {
  const char* units[] = {
      "1/2+",
      "2&1/3+",
      "(2+3)/5+",
      "{1/2}/3+",
      "1/{2/3}+",
      "1/2/3+",
      "\x01"
      "5\x02/7+",
      "H_{2}O+",
      "x^2y+",
      "@4+1/x_2+",
      "a^{1/2}=",
      "(1/(2/3))/4-",
      "FRA(13/3,0)*",
      "\x06"
      "A,B,C\x07+",
      "x^2/y_3+",
  };
  // "text:kind:level" of every token but the trailing blank
  auto describe = [](TokenList list) {
    EXPECT_FALSE(list.empty());
    if (!list.empty()) list.pop_back();
    std::string out;
    for (const CalcToken& m : list)
      out += m.Text + ":" + std::to_string(m.Kind) + ":" + std::to_string(m.Value) + " ";
    return out;
  };
  for (const char* unit : units) {
    const std::string one = describe(BuildTokenList(unit, false));
    std::string text, expected;
    for (int i = 0; i < 300; ++i) {
      text += unit;
      expected += one;
    }
    EXPECT_EQ(describe(BuildTokenList(text, false)), expected) << unit;
  }
}

TEST(TokenList, SplitTermAndNames) {
  std::string number, letters;
  SplitTerm("3.5xy", number, letters);
  EXPECT_EQ(number, "3.5");
  EXPECT_EQ(letters, "xy");
  SplitTerm("ab", number, letters);
  EXPECT_EQ(number, "1");
  SplitTerm("-2", number, letters);
  EXPECT_EQ(number, "-2");
  EXPECT_EQ(letters, "");
  EXPECT_EQ(SpecialCalcIndex("GCD"), 9);
  EXPECT_EQ(SpecialCalcIndex("gcd"), 0);
}

}  // namespace
}  // namespace pm
