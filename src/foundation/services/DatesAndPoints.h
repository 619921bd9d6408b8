#pragma once
// Dates of the player data and the mark-up's date functions (age, star sign,
// the sexagenary year names), the caps that keep every rest-time point total
// at or below 1,000,000,000, and the point geometry of the map and the radar.
#include <QDate>
#include <QPoint>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pm {

inline constexpr std::int32_t kPointsCap = 1000000000;

// A date written year/month/day ("2020/4/1", "20/04/01", full-width "／"
// allowed; a two-digit year falls within 50 years before today and 49 after;
// month/day alone is in today's year). Blanks around it are ignored.
std::optional<QDate> TryParseDateText(std::string_view text, QDate today = QDate::currentDate());
// The same; today when the text is empty or not a date.
QDate ParseDateText(std::string_view text, QDate today = QDate::currentDate());

// "yyyy/mm/dd" of the date a "y/m/d" text names, or "" when the text is empty
// or names no valid date. A one- or two-digit year is a year of the current
// century; "m/d" alone is a date of this year.
std::string NormalizeDate(const std::string& text, QDate today = QDate::currentDate());

// Whole years of age on `date`; 0 when the birthday is a null date (none).
int AgeOnDate(QDate birthday, QDate date);

// The star sign of the date: kind 0 the mark-up form "{山羊,やぎ}", 1 the
// reading, 2 the English name, 3 the kanji (kinds outside 1-3 count as 0);
// with withSuffix "座" follows. "判定不能" for an invalid date.
std::string StarSignName(int kind, bool withSuffix, QDate date);

// The sexagenary name of the date's year: part 1 the stem, 2 stem and
// branch, anything else the branch; plain gives the readings ("かのえ",
// "ねずみ"), else the mark-up forms ("{庚,こう}").
std::string EtoName(int part, bool plain, QDate date);

// x above 1e9 gives 1000000000; otherwise x truncated toward zero, held in
// the 32-bit range (NaN gives 0).
std::int32_t CapPoints(double x);
// a x b truncated, 1000000000 when a or b or the product is at least 1e9.
std::int32_t MultiplyPointsCapped(double a, double b);
// The text read as a decimal number (blanks around allowed), then CapPoints;
// 0 when it is not a number.
std::int32_t PointsFromText(std::string_view text);

// Distance between two points rounded to the nearest integer (halves to even).
int PointDistance(QPoint p, QPoint q);
// Angle in radians of the line from p to q with the screen's y axis turned
// upward: 0 to the right, pi/2 straight up.
double PointAngle(QPoint p, QPoint q);
// The x and y offsets of a point at `radius` in direction `angle` (the
// inverse of PointAngle on screen coordinates), each rounded halves to even.
QPoint PolarToPoint(double angle, double radius);

}  // namespace pm
