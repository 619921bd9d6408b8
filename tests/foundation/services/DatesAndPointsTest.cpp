/*
 * Pins down the results of date parsing, ages, star signs, year signs, point arithmetic, screen
 * geometry and number edit boxes, largely with tables of inputs and expected values. The functions
 * for dates, points and geometry are checked by their return value alone. The number edits also
 * carry the last accepted text from call to call: the text functions get it as an argument, while
 * the edit box functions share one copy between all boxes, so the order of calls matters there.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <cmath>
#include <limits>

#include "foundation/services/DatesAndPoints.h"
#include "foundation/services/NumberEdits.h"

using namespace pm;

namespace {
QDate D(int y, int m, int d) { return QDate(y, m, d); }
}  // namespace

TEST(ParseDateText, FormsAndFallback) {
  // A fixed day keeps the table independent of the clock. It supplies the year for "8/23" and is
  // the answer for text that is no date. With it, 76 is read as 1976 and 75 as 2075, while the
  // four digits of "0099" are taken as they stand.
  const QDate today = D(2026, 12, 14);
  const std::pair<const char*, QDate> cases[] = {
      {"2020/04/01", D(2020, 4, 1)},
      {"2020/4/1", D(2020, 4, 1)},
      {"2020／4／1", D(2020, 4, 1)},
      {" 2020/4/1 ", D(2020, 4, 1)},
      {"20/04/01", D(2020, 4, 1)},
      {"76/1/1", D(1976, 1, 1)},
      {"75/1/1", D(2075, 1, 1)},
      {"8/23", D(2026, 8, 23)},
      {"0099/1/1", D(99, 1, 1)},
      {"", today},
      {"abc", today},
      {"2019/2/29", today},
      {"2020/13/1", today},
      {"2020/1/1x", today},
      {"20200/1/1", today},
      {"2020-01-01", today},
      {"2020/1/", today},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ParseDateText(text, today), expected) << text;
  // This form returns no value instead of the fallback, so a caller can tell an empty text from
  // one that names today.
  EXPECT_FALSE(TryParseDateText("", today).has_value());
}

TEST(AgeOnDate, BirthdaysAnniversariesAndLeapDays) {
  struct Case {
    QDate birthday, date;
    int age;
  };
  // Someone born on 29 February turns a year older on the 28th in a common year, but only on the
  // 29th in a leap year. Dates before the birth count whole years cut toward zero: four years and
  // ten months before gives -4, not -5. An invalid birthday gives 0.
  const Case cases[] = {
      {D(2008, 2, 29), D(2019, 2, 28), 11}, {D(2008, 2, 29), D(2019, 2, 27), 10},
      {D(2008, 2, 29), D(2020, 2, 28), 11}, {D(2008, 2, 29), D(2020, 2, 29), 12},
      {D(2010, 4, 1), D(2020, 4, 1), 10},   {D(2010, 4, 1), D(2020, 3, 31), 9},
      {D(2010, 4, 1), D(2010, 4, 1), 0},    {D(2010, 4, 1), D(2005, 6, 1), -4},
      {D(2010, 4, 1), D(2005, 3, 1), -5},   {QDate(), D(2020, 1, 1), 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AgeOnDate(c.birthday, c.date), c.age)
        << c.birthday.toString().toStdString() << " on " << c.date.toString().toStdString();
}

TEST(StarSignName, KindsBoundariesAndSuffix) {
  // The first argument picks the form: 0 kanji with its reading in braces, 1 kana, 2 English, 3
  // kanji. The second appends 座, even to the English name.
  EXPECT_EQ(StarSignName(3, true, D(2020, 8, 23)), "乙女座");
  EXPECT_EQ(StarSignName(2, false, D(2020, 1, 19)), "Capricorn");
  EXPECT_EQ(StarSignName(2, false, D(2020, 1, 20)), "Aquarius");
  EXPECT_EQ(StarSignName(0, false, D(2020, 12, 22)), "{山羊,やぎ}");
  EXPECT_EQ(StarSignName(1, true, D(2020, 12, 21)), "いて座");
  EXPECT_EQ(StarSignName(7, false, D(2020, 2, 29)), "{魚,うお}");  // unknown kind counts as 0
  EXPECT_EQ(StarSignName(2, true, D(2020, 10, 24)), "Scorpio座");
  EXPECT_EQ(StarSignName(1, true, QDate()), "判定不能");
}

TEST(EtoName, StemsAndBranches) {
  // Kind 1 gives the stem, 2 stem and branch, 0 and 3 the branch; the flag chooses plain kana over
  // kanji with reading. The year alone decides, so 1 January already has the new sign. 1984 starts
  // the sixty-year cycle, and 2024, 40 years on, has the same stem but the fifth branch.
  EXPECT_EQ(EtoName(2, true, D(2020, 5, 5)), "かのえねずみ");
  EXPECT_EQ(EtoName(1, false, D(2024, 1, 1)), "{甲,こう}");
  EXPECT_EQ(EtoName(3, true, D(2024, 1, 1)), "たつ");
  EXPECT_EQ(EtoName(0, false, D(2019, 1, 1)), "{亥,い}");
  EXPECT_EQ(EtoName(2, false, D(1984, 1, 1)), "{甲,こう}{子,ね}");
}

TEST(Points, CapsNeverOverflow) {
  // The limits are uneven: points stop at 1000000000 upward but go down to the smallest 32-bit
  // value.
  const std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  EXPECT_EQ(CapPoints(999999999.9), 999999999);
  EXPECT_EQ(CapPoints(1e9), 1000000000);
  EXPECT_EQ(CapPoints(1e9 + 1), 1000000000);
  EXPECT_EQ(CapPoints(1e300), 1000000000);
  EXPECT_EQ(CapPoints(-12.7), -12);
  EXPECT_EQ(CapPoints(-1e12), kMin);
  EXPECT_EQ(CapPoints(-INFINITY), kMin);
  EXPECT_EQ(CapPoints(NAN), 0);

  EXPECT_EQ(MultiplyPointsCapped(50000, 30000), 1000000000);
  EXPECT_EQ(MultiplyPointsCapped(3, 2.5), 7);
  // Points already at the cap stay there: the answer is 1000000000 and not the product, 500000000.
  EXPECT_EQ(MultiplyPointsCapped(1e9, 0.5), 1000000000);
  EXPECT_EQ(MultiplyPointsCapped(-50000, 300000), kMin);
  EXPECT_EQ(MultiplyPointsCapped(-50000, 30000), -1500000000);
  EXPECT_EQ(MultiplyPointsCapped(-5, 3), -15);
  EXPECT_EQ(MultiplyPointsCapped(NAN, 3), 0);

  // Blanks around the number, a fraction and an exponent are accepted. Anything else in the text
  // makes the whole of it 0, so "1,000" is not read as 1, and "inf" does not reach the cap.
  const std::pair<const char*, std::int32_t> texts[] = {
      {"123", 123},
      {" 45.9 ", 45},
      {"-3", -3},
      {"2e3", 2000},
      {"99999999999", 1000000000},
      {"-99999999999", kMin},
      {"", 0},
      {"abc", 0},
      {"1,000", 0},
      {"inf", 0},
      {"nan", 0},
      {"0x10", 0},
      {".5", 0},
      {"7.", 7},
  };
  for (const auto& [text, points] : texts) EXPECT_EQ(PointsFromText(text), points) << text;
}

TEST(Geometry, DistanceAngleAndPolarOffsets) {
  EXPECT_EQ(PointDistance({0, 0}, {3, 4}), 5);
  EXPECT_EQ(PointDistance({0, 0}, {1, 1}), 1);  // the square root of 2, 1.414, cut to 1
  EXPECT_EQ(PointDistance({0, 0}, {0, 0}), 0);
  // The true distance, 4000000000, does not fit an int and is held at the largest one.
  EXPECT_EQ(PointDistance({-2000000000, 0}, {2000000000, 0}), std::numeric_limits<int>::max());
  EXPECT_DOUBLE_EQ(PointAngle({0, 0}, {10, 0}), 0.0);
  EXPECT_DOUBLE_EQ(PointAngle({0, 0}, {0, -10}), M_PI / 2);  // up on screen
  EXPECT_DOUBLE_EQ(PointAngle({5, 5}, {0, 5}), M_PI);
  EXPECT_EQ(PolarToPoint(M_PI / 2, 10), QPoint(0, -10));
  EXPECT_EQ(PolarToPoint(0, 2.5), QPoint(2, 0));  // half to even
  EXPECT_EQ(PolarToPoint(0, 3.5), QPoint(4, 0));
  for (QPoint q : {QPoint(30, -40), QPoint(-7, 12), QPoint(100, 0)}) {
    QPoint p(3, 4);
    // PolarToPoint returns an offset from p, not a point. The distance was cut to a whole number,
    // so the way back may miss by one: for (30, -40) it is 51 instead of 51.6, and y comes back as
    // -39.
    QPoint back = PolarToPoint(PointAngle(p, q), PointDistance(p, q));
    EXPECT_LE(std::abs(p.x() + back.x() - q.x()), 1);
    EXPECT_LE(std::abs(p.y() + back.y() - q.y()), 1);
  }
}

TEST(NumberEdits, CheckedTextAndSpinSteps) {
  // A negative number is corrected to "0" and an empty text is left alone, while no value at all
  // means the text is refused.
  EXPECT_EQ(CheckedNumberText("-5"), "0");
  EXPECT_EQ(CheckedNumberText("007"), "7");
  EXPECT_EQ(CheckedNumberText(""), "");
  EXPECT_FALSE(CheckedNumberText("abc").has_value());
  EXPECT_FALSE(CheckedNumberText("2147483648").has_value());
  EXPECT_FALSE(CheckedNumberText("1 2").has_value());

  struct Case {
    const char* text;
    int caret, direction;
    const char* result;
    int newCaret;
  };
  // The digit left of the caret is stepped, or the leading one at caret 0. "99" at caret 1 gains
  // ten, and the caret moves to 2 to stay before the same last digit. "150" at caret 1 does not
  // drop to "50": the tens are stepped instead and the caret follows them.
  const Case cases[] = {
      {"150", 1, -1, "140", 2}, {"9", 1, +1, "10", 2},    {"150", 1, +1, "250", 1}, {"150", 2, -1, "140", 2},
      {"150", 3, -1, "149", 3}, {"150", 0, +1, "250", 0}, {"150", 0, -1, "50", 0},  {"10", 0, -1, "9", 0},
      {"0", 1, -1, "0", 1},     {"", 0, +1, "1", 0},      {"99", 1, +1, "109", 2},
  };
  for (const auto& c : cases) {
    // The last accepted text goes in and out: a step that succeeds must replace this start value
    // with its result.
    std::string last = "77";
    SpinEditResult r = SpinEditDigitText(c.text, c.caret, c.direction, last);
    EXPECT_EQ(r.text, c.result) << c.text << " caret " << c.caret << " dir " << c.direction;
    EXPECT_EQ(r.caret, c.newCaret) << c.text << " caret " << c.caret << " dir " << c.direction;
    EXPECT_EQ(last, c.result);
  }
  // Stepping past the 32-bit range puts the last accepted text back.
  std::string last = "123";
  EXPECT_EQ(SpinEditDigitText("2147483647", 10, +1, last).text, "123");
}

TEST(NumberEdits, EditBoxesShareTheLastAcceptedText) {
  QLineEdit a, b;
  a.setText("-5");
  ValidateNumberEdit(&a);
  EXPECT_EQ(a.text(), "0");
  b.setText("abc");
  ValidateNumberEdit(&b);
  // The refused "abc" is replaced by what the other box left behind, so this relies on a having
  // been validated just before.
  EXPECT_EQ(b.text(), "0");  // a's accepted text
  a.setText("42");
  RememberEditText(&a);
  b.setText("x");
  ValidateNumberEdit(&b);
  EXPECT_EQ(b.text(), "42");

  a.setText("150");
  a.setCursorPosition(1);
  SpinEditDigit(&a, -1);
  EXPECT_EQ(a.text(), "140");
  EXPECT_EQ(a.cursorPosition(), 2);
  a.setText("9");
  // Moves the caret behind the 9 without selecting it.
  a.end(false);
  SpinEditDigit(&a, +1);
  EXPECT_EQ(a.text(), "10");
  EXPECT_EQ(a.cursorPosition(), 2);
}
