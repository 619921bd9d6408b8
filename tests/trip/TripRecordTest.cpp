/*
 * Checks the number and date helpers of a trip, then the comma-separated line that
 * MakeTreasureLine writes from a TripRecord and ReadTreasureRecord turns back into one. Player()
 * and Travelled() supply fixed input, and LineFields() joins them into a split line. A test then
 * spoils single fields or codes, reads the line back and compares the result. The flag passed to
 * ReadTreasureRecord switches the repair on, and the date passed last is the one the repair
 * writes, so the expected dates stay fixed.
 */
#include <gtest/gtest.h>

#include "foundation/text/Fields.h"
#include "trip/TripNumbers.h"
#include "trip/TripRecord.h"

namespace pm {
namespace {

// Numerator and denominator go in as integers, so a half such as 25/4 = 6.25 is seen exactly and
// rounds to 6.3. The sign may come from either side: 9 / -2 gives -4.5.
TEST(TripNumbers, QuotientsRoundHalvesAwayFromZeroOnTheExactValue) {
  struct Case {
    std::int64_t num, den;
    int decimals;
    const char* want;
  } cases[] = {
      {1, 16, 3, "0.063"},          // 0.0625: a double would give 0.062
      {25, 4, 1, "6.3"},            // "##0.0" of 6.25
      {5, 4, 1, "1.3"},             // 1.25
      {1, 8, 2, "0.13"},            // 0.125
      {-1, 16, 3, "-0.063"},        // away from zero below it too
      {-1, 2000000, 5, "0.00000"},  // a negative rounding to zero has no sign
      {1, 200000, 5, "0.00001"},    // 0.000005
      {2, 3, 5, "0.66667"},
      {7, 0, 5, "7.00000"},  // divisor 0 counts as 1
      {0, 1, 5, "0.00000"},
      {100, 1, 1, "100.0"},
      {9, -2, 1, "-4.5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatQuotient(c.num, c.den, c.decimals), c.want) << c.num << "/" << c.den;
}

TEST(TripNumbers, IntegersAndDates) {
  EXPECT_EQ(ParseTripInt("0012"), 12);
  EXPECT_EQ(ParseTripInt("-3"), -3);
  EXPECT_EQ(ParseTripInt("+7"), 7);
  // Blanks are not trimmed, and 2147483648, one above the 32-bit maximum, is refused instead of
  // wrapping to a negative number.
  for (const char* bad : {"", "-", "1a", " 1", "1 ", "1.0", "99999999999", "2147483648"})
    EXPECT_FALSE(ParseTripInt(bad).has_value()) << bad;
  EXPECT_EQ(DayNumber(QDate(1899, 12, 30)), 0);
  EXPECT_EQ(DayNumber(QDate(2000, 1, 1)), 36526);
  // Month and day need no leading zero, but the day has to exist: 2023 has no 29 February, and it
  // is not moved on to 1 March.
  EXPECT_EQ(ParseTripDate("2024/2/29"), QDate(2024, 2, 29));
  EXPECT_FALSE(ParseTripDate("2023/02/29").has_value());
  EXPECT_FALSE(ParseTripDate("2023/02/01x").has_value());
  // The width counts digits without the sign, so -5 at width 4 takes five characters.
  EXPECT_EQ(ZeroPadded(-5, 4), "-0005");
}

RestTimeState Player() {
  RestTimeState s;
  s.playerName = "たろう";
  s.playerCode = "ABCDEFGHIJ0123456789";
  s.schoolYear = 4;
  s.classIndex = 1;
  return s;
}

// A consistent trip at place 5. In a code below 900 the last two digits are the next place and the
// hundreds the result there: 302 is 3 treasures toward place 2, 803 a miss toward 3, 205 is 2
// treasures toward 5. That makes 2 successes in 3 chances and, with the 2 sudden treasures, 3 + 2
// + 2 = 7.
TripRecord Travelled() {
  TripRecord r;
  r.PlaceIndex = 5;
  r.Treasures = 7;
  r.Successes = 2;
  r.Chances = 3;
  r.TotalTries = 5;
  r.MinTries = 2;
  r.MinTriesCount = 1;
  r.RareTreasures = 1;
  r.SuddenTreasures = 2;
  r.SuddenFinds = 1;
  r.MeasureUses = {1, 0, 2, 0};
  r.Radars = 3;
  r.Measurements = {0, 4, 0, 1};
  r.PreparedFind = 2;
  r.SuddenFindNow = 0;
  r.PlaceCodes[0] = 1;
  r.PlaceCodes[1] = 302;
  r.PlaceCodes[2] = 803;
  r.PlaceCodes[3] = 4;
  r.PlaceCodes[4] = 205;
  r.PlaceCodes[5] = 930;
  r.PlaceDates[1] = "2024/04/10";
  r.PlaceDates[2] = "2024/04/12";
  r.PlaceDates[3] = "2024/04/15";
  r.PlaceDates[4] = "2024/04/20";
  r.PlaceDates[5] = "2024/04/22";
  return r;
}

std::vector<std::string> LineFields(const TripRecord& r,
                                    const std::optional<std::string>& name = std::nullopt) {
  return SplitCommaText(MakeTreasureLine(r, Player(), name, MakeFlagHex(name ? 0 : 1)));
}

TEST(TripRecord, ALineReadsBackAsTheSameRecord) {
  for (TripRecord r : {TripRecord::NewTrip(), Travelled()}) {
    const std::vector<std::string> f = LineFields(r);
    TripRecord back;
    // The repair is off here, so a difference can only come from writing or reading the line.
    ReadTreasureRecord(&f, false, back, QDate(2024, 5, 1));
    EXPECT_EQ(back, r);
  }
  // A trip that came home: place 61's date set, so no extra field.
  TripRecord home = Travelled();
  home.PlaceDates[61] = "2024/09/01";
  const std::vector<std::string> f = LineFields(home);
  TripRecord back;
  ReadTreasureRecord(&f, false, back, QDate(2024, 5, 1));
  EXPECT_EQ(back, home);
}

TEST(TripRecord, LineLayoutWithDerivedFields) {
  const std::string line = MakeTreasureLine(Travelled(), Player(), std::nullopt, "11");
  const std::vector<std::string> f = SplitCommaText(line);
  ASSERT_EQ(f.size(), 163u);  // field 161 is empty: the extra empty field 162 follows
  EXPECT_EQ(CountFields(',', line), 163);
  EXPECT_EQ(f[0], "0007");
  EXPECT_EQ(f[1], "0.66667");
  EXPECT_EQ(f[4], "2.50000");  // (7 − 2) / 2
  EXPECT_EQ(f[5], "6.50000");  // 9 − 5 / 2
  // This is 99 less MinTries: 2 tries give 97, and the 99 of a new trip gives 0000, so fewer tries
  // make the larger text.
  EXPECT_EQ(f[6], "0097");
  EXPECT_EQ(f[15] + f[16] + f[17], "");
  EXPECT_EQ(f[18], "999987");  // 12 days from place 1 to the current place
  EXPECT_EQ(f[19], ZeroPadded(DayNumber(QDate(2024, 4, 22)), 6));
  EXPECT_EQ(f[20], ZeroPadded(DayNumber(QDate(2024, 4, 10)), 6));
  EXPECT_EQ(f[20], "045392");
  EXPECT_EQ(f[21], "2024/04/22");
  EXPECT_EQ(f[22], "2024/04/10");
  EXPECT_EQ(f[23], "01");  // registered, contest not ready: bit 4 dropped
  EXPECT_EQ(f[24], "ABCDEFGHIJ0123456789");
  EXPECT_EQ(f[28], "たろう");
  EXPECT_EQ(f[29], "0005");
  EXPECT_EQ(f[31], "2");
  // Codes fill fields 38 to 99 and dates fields 100 to 161, with place i at 38 + i and 100 + i.
  EXPECT_EQ(f[38], "1");
  EXPECT_EQ(f[39], "302");
  EXPECT_EQ(f[100], "");
  EXPECT_EQ(f[101], "2024/04/10");

  TripRecord home = Travelled();
  home.PlaceDates[61] = "2024/06/01";
  home.PlaceDates[0] = "2024/06/03";
  const std::string full = MakeTreasureLine(home, Player(), std::string("ロボ"), "10");
  const std::vector<std::string> g = SplitCommaText(full);
  EXPECT_EQ(g.size(), 162u);
  // 10 April to 3 June is 54 days, and 999999 − 54 = 999945.
  EXPECT_EQ(g[18], "999945");  // the end is home's date once the trip came back
  EXPECT_EQ(g[21], "2024/06/03");
  EXPECT_EQ(g[23] + g[24] + g[28], "00" + std::string(20, '*') + "ロボ");
}

TEST(TripRecord, BeforeDepartureAndWithoutChances) {
  const std::vector<std::string> f = LineFields(TripRecord::NewTrip());
  ASSERT_EQ(f.size(), 163u);
  EXPECT_EQ(f[1], "0.00000");
  EXPECT_EQ(f[4], "0.00000");
  EXPECT_EQ(f[5], "0.00000");
  EXPECT_EQ(f[6], "0000");
  EXPECT_EQ(f[18] + "|" + f[19] + "|" + f[20] + "|" + f[21] + "|" + f[22],
            "999999|000000|000000|---出発前-|---出発前-");
  EXPECT_EQ(f[38], "930");
  TripRecord r;
  ReadTreasureRecord(&f, false, r, QDate(2024, 1, 1));
  EXPECT_EQ(r.MinTries, 99);
  EXPECT_EQ(r.PlaceCodes[0], 930);

  TripRecord sudden;
  sudden.Treasures = 10;
  sudden.PlaceDates[0] = "2024/03/11";
  sudden.PlaceDates[1] = "2024/03/01";
  EXPECT_EQ(TripSuccessRate(sudden), "0.0");
  EXPECT_EQ(TripDays(sudden), 10);
  sudden.Successes = 1;
  sudden.Chances = 16;
  EXPECT_EQ(TripSuccessRate(sudden), "6.3");  // 6.25
}

TEST(TripRecord, UnreadableFieldsAndShortLines) {
  std::vector<std::string> f = LineFields(Travelled());
  f[0] = "x";
  f[33] = "3.5";
  f[38] = "abc";
  // 70000 does not fit the 16 bits of a place code, so it reads as 999, the same as text that is
  // no number.
  f[39] = "70000";  // beyond a place code
  f[40] = "-1";
  f[101] = "2024/04/10 extra";
  // Five of these characters make 10 bytes in code page 932, where each takes two; in UTF-8 they
  // would take 15.
  f[102] = "日本の日付です";  // cut to 10 bytes without splitting a character
  TripRecord r;
  ReadTreasureRecord(&f, false, r, QDate(2024, 5, 1));
  EXPECT_EQ(r.Treasures, 0);
  EXPECT_EQ(r.Radars, 0);
  EXPECT_EQ(r.PlaceCodes[0], 999);
  EXPECT_EQ(r.PlaceCodes[1], 999);
  EXPECT_EQ(r.PlaceCodes[2], 999);
  EXPECT_EQ(r.PlaceDates[1], "2024/04/10");
  EXPECT_EQ(r.PlaceDates[2], "日本の日付");

  const std::vector<std::string> shortLine = {"0003", "", "1"};
  ReadTreasureRecord(&shortLine, true, r, QDate(2024, 5, 1));
  EXPECT_EQ(r.Treasures, 3);
  EXPECT_EQ(r.PlaceIndex, 0);
  EXPECT_EQ(r.PlaceCodes[0], 900);  // unreadable code 999 at the current place
  EXPECT_EQ(r.PlaceCodes[5], 999);

  std::vector<std::string> outside = LineFields(Travelled());
  // Places run from 0 to 61, so 62 is outside and the trip falls back to place 0.
  outside[kTripPlaceField] = "62";
  ReadTreasureRecord(&outside, false, r, QDate(2024, 5, 1));
  EXPECT_EQ(r.PlaceIndex, 0);
}

TEST(TripRecord, RepairMakesTheLineConsistent) {
  const QDate today(2024, 6, 9);
  TripRecord r = Travelled();
  r.PlaceCodes[0] = 930;  // never left home properly
  r.PlaceCodes[2] = 923;  // 3 treasures, the walk never written
  r.PlaceCodes[3] = 928;  // a dig without treasure
  r.PlaceCodes[4] = 999;  // a place before the current one never reached
  r.PlaceCodes[5] = 999;
  r.PlaceCodes[7] = 930;
  r.PlaceDates[7] = "2024/05/01";
  r.Successes = 1;
  r.Chances = 9;
  std::vector<std::string> f = LineFields(r);
  TripRecord got;
  ReadTreasureRecord(&f, true, got, today);
  EXPECT_EQ(got.PlaceCodes[0], 1);
  EXPECT_EQ(got.PlaceDates[0], "2024/06/09");
  EXPECT_EQ(got.PlaceCodes[1], 302);  // below 900: as it was
  EXPECT_EQ(got.PlaceDates[1], "2024/04/10");
  // The last digit of 923 is the treasure count, which moves to the hundreds, and the next place
  // is added: 3 × 100 + 3 = 303. A 928 at place 3 becomes 800 + 4 in the same way.
  EXPECT_EQ(got.PlaceCodes[2], 303);
  EXPECT_EQ(got.PlaceCodes[3], 804);
  EXPECT_EQ(got.PlaceCodes[4], 5);
  EXPECT_EQ(got.PlaceDates[4], "2024/06/09");
  EXPECT_EQ(got.PlaceCodes[5], 900);
  EXPECT_EQ(got.PlaceCodes[7], 999);
  EXPECT_EQ(got.PlaceDates[7], "");
  for (int i = 6; i < kTripPlaces; ++i) EXPECT_EQ(got.PlaceCodes[i], 999) << i;
  // Misses are counted before the repair: 928 (804 was made by it).
  EXPECT_EQ(got.Chances, 1 + 1);

  // A current place left toward a place not reached is done again.
  TripRecord left = Travelled();
  left.PlaceCodes[5] = 206;
  f = LineFields(left);
  ReadTreasureRecord(&f, true, got, today);
  EXPECT_EQ(got.PlaceCodes[5], 930);
  EXPECT_EQ(got.Chances, 2 + 1);  // 803: one miss
  // Without the repair nothing changes.
  ReadTreasureRecord(&f, false, got, today);
  EXPECT_EQ(got, left);

  // Counts at the ends of the 32-bit range: the repair neither overflows
  // nor wraps around.
  struct Extreme {
    const char* successes;
    const char* chances;
    std::int32_t repaired;
  } extremes[] = {{"2147483647", "-2147483648", 2147483647},
                  {"-2147483648", "2147483647", -2147483647},
                  {"2147483647", "0", 2147483647}};
  // The line has one miss (803), so the repair adds 1 to the successes: the maximum stays at the
  // maximum, and the minimum becomes -2147483647. The chances in the line have no influence.
  for (const Extreme& e : extremes) {
    f = LineFields(left);
    f[2] = e.successes;
    f[3] = e.chances;
    ReadTreasureRecord(&f, true, got, today);
    EXPECT_EQ(got.Chances, e.repaired) << e.successes << " " << e.chances;
  }
}

TEST(TripRecord, NewTripWithoutALine) {
  TripRecord r = Travelled();
  // A null line replaces the whole record, so nothing of the earlier trip survives, and the repair
  // flag changes nothing.
  ReadTreasureRecord(nullptr, true, r, QDate(2024, 1, 1));
  EXPECT_EQ(r, TripRecord::NewTrip());
  EXPECT_EQ(r.PlaceCodes[0], 930);
  EXPECT_EQ(r.PlaceCodes[61], 999);
}

}  // namespace
}  // namespace pm
