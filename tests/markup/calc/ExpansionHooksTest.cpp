// The hooks through which loading and line conversion reach the calculator.
#include <gtest/gtest.h>

#include "markup/ExpansionHooks.h"

namespace pm {
namespace {

ExpansionContext FixedContext() {
  ExpansionContext context;
  // 29 February 2024 is a Thursday and a leap day, so the weekday, the age and the birthday below
  // have one right answer whatever day the test runs.
  context.now = [] { return QDateTime(QDate(2024, 2, 29), QTime(9, 30)); };
  context.randomBelow = [](std::uint32_t n) { return n - 1; };  // always the top
  return context;
}

TEST(ExpansionHooks, DynamicFunctionsUseTheContextsClockAndDraws) {
  ExpansionContext context = FixedContext();
  const DynamicFunctionOptions none;
  EXPECT_EQ(ExpandDynamicFunction(DynamicFunction::Now, "[{現在,m/d e}]", none, context), "2／29 Thu");
  // From 2016/2/29 to the fixed 2024/2/29 makes exactly 8 years; a clock one day earlier would
  // still give 7.
  EXPECT_EQ(ExpandDynamicFunction(DynamicFunction::Age, "{年齢,2016/2/29}", none, context), "8");
  EXPECT_EQ(ExpandDynamicFunction(DynamicFunction::Birthday, "{誕生日,2016/2/29}", none, context),
            "きょう2月29日");
  // The range a..e has five letters, and the top draw, 5 - 1 = 4 counted from 0, picks the last
  // one.
  EXPECT_EQ(ExpandDynamicFunction(DynamicFunction::String, "{文字列,a..e}", none, context), "e");
  // An unreadable era year comes out as an exception and adds no problem, whereas the unclosed
  // function below is returned unchanged and recorded as one.
  EXPECT_THROW(ExpandDynamicFunction(DynamicFunction::Age, "{年齢,H1x/1/1}", none, context), ExpansionError);
  EXPECT_TRUE(context.problems.empty());
  EXPECT_EQ(ExpandDynamicFunction(DynamicFunction::Now, "{現在,yyyy", none, context), "{現在,yyyy");
  EXPECT_EQ(context.problems.size(), 1u);
}

TEST(ExpansionHooks, CalcBracketsFillValuesAndLastValue) {
  ExpansionContext context = FixedContext();
  std::string line = "{RND,1,9}+{RND,10,19}=[{CAL}]";
  ExpandCalcBrackets(line, context);
  // The top draws give 9 and 19. The sum is worked out after both are filled in, and the values
  // are kept in that same order.
  EXPECT_EQ(line, "9+19=[28]");
  EXPECT_EQ(context.values, (std::vector<std::string>{"9", "19", "28"}));
  EXPECT_EQ(context.lastValue, "28");

  std::string broken = "{RND,1,9,0}";
  ExpandCalcBrackets(broken, context);
  EXPECT_EQ(broken, "{RND,1,9,0}");
  EXPECT_EQ(context.problems.size(), 1u);
}

}  // namespace
}  // namespace pm
