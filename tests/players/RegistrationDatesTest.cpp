/*
 * Checks the two steps that bring a typed birthday into the form yyyy/mm/dd. NormalizeEraDate
 * turns a Japanese era year into a western one and leaves other text alone; NormalizeDate then
 * pads the parts and returns an empty text for what is no date.
 */
#include <gtest/gtest.h>

#include "players/RegistrationDates.h"

using namespace pm;

TEST(RegistrationDates, NormalizeDate) {
  // A fixed day, since 3/15 takes its year from it and becomes 2026/03/15.
  const QDate today(2026, 12, 14);
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"2005/03/15", "2005/03/15"},
      {"2005/3/15", "2005/03/15"},
      {"05/03/15", "2005/03/15"},
      {"5/3/15", "2005/03/15"},
      {"3/15", "2026/03/15"},
      {"", ""},
      {"2005/6/31", ""},
      {"2023/2/29", ""},
      {"2024/2/29", "2024/02/29"},
      {"abc", ""},
      {"2005/03", ""},
      {"12/31", "2026/12/31"},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalizeDate(c.in, today), c.out) << c.in;
}

TEST(RegistrationDates, EraYears) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"H20/10/5", "2008/10/5"}, {"h17/3/15", "2005/3/15"},  {"R2/4/1", "2020/4/1"},
      {"令和2/4/1", "2020/4/1"}, {"平成1/1/8", "1989/1/8"},  {"Ｓ64/1/7", "1989/1/7"},
      {"H/10/5", "H/10/5"},      {"2008/10/5", "2008/10/5"}, {"M45/7/29", "1912/7/29"},
      {"Hx/1/1", "Hx/1/1"},
  };
  // Heisei 1 is 1989, so H20 gives 1988 + 20 = 2008.
  for (const auto& c : cases) EXPECT_EQ(NormalizeEraDate(c.in), c.out) << c.in;
  EXPECT_FALSE(EraYearToWestern("2008").has_value());
  EXPECT_EQ(*EraYearToWestern("H20"), "2008");
  EXPECT_EQ(NormalizeDate(NormalizeEraDate("R2/4/1")), "2020/04/01");
}
