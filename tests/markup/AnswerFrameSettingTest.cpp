#include <gtest/gtest.h>

#include "markup/AnswerFrameSetting.h"

using namespace pm;

TEST(AnswerFrameSetting, ReadsHintModeAndRangeCutToTheBrackets) {
  struct Case {
    const char* text;
    char mode;
    int first, last, hint;
  } cases[] = {
      {"0", 0, 0, 0, 0},       {"", 0, 0, 0, 0},       {"a0203", 'a', 2, 3, 0},  {"h02", 0, 0, 0, 2},
      {"h01b0104", 'b', 1, 4, 1}, {"a0299", 'a', 2, 4, 0}, {"ax1", 'a', 0, 0, 0},
  };
  for (const auto& c : cases) {
    const AnswerFrameSetting f = ReadAnswerFrameSetting(c.text, 4);
    EXPECT_EQ(f.mode, c.mode) << c.text;
    EXPECT_EQ(f.first, c.first) << c.text;
    EXPECT_EQ(f.last, c.last) << c.text;
    EXPECT_EQ(f.defaultHint, c.hint) << c.text;
  }
  const AnswerFrameSetting a = ReadAnswerFrameSetting("a0203", 4);
  EXPECT_FALSE(a.Asks(0, 0));
  EXPECT_TRUE(a.Asks(1, 0));
  EXPECT_TRUE(a.Asks(2, 0));
  const AnswerFrameSetting b = ReadAnswerFrameSetting("b0104", 4);
  EXPECT_TRUE(b.DrawsOne());
  EXPECT_TRUE(b.Asks(2, 3));
  EXPECT_FALSE(b.Asks(1, 3));
}
