#pragma once
// Numbers and dates of the trip files as the toolkit writes them.
//
// Every fixed-point text ("%1.5f", "##0.0") is rounded on the exact value of
// the quotient, halves away from zero: "%1.3f" of 1/16 is "0.063" and
// "##0.0" of 25/4 is "6.3", on every PC alike. Day numbers count whole days
// since 1899-12-30.
#include <QDate>
#include <cstdint>
#include <optional>
#include <string>

namespace pm {

// num / den with `decimals` digits after the point (den 0 counts as 1).
std::string FormatQuotient(std::int64_t num, std::int64_t den, int decimals);
// "##0.0" of num / den: at least one digit before the point, one after.
inline std::string FormatRate(std::int64_t num, std::int64_t den) { return FormatQuotient(num, den, 1); }
// "%.Nd" of a value.
std::string ZeroPadded(std::int64_t value, int digits);

// A whole decimal number as the trip files hold it (optional sign, digits,
// nothing else); nothing for any other text or one beyond 32 bits.
std::optional<std::int32_t> ParseTripInt(const std::string& text);

// "yyyy/mm/dd" of a date, and back (nothing when the text is no such date).
std::string FormatTripDate(const QDate& date);
std::optional<QDate> ParseTripDate(const std::string& text);
// Whole days since 1899-12-30.
std::int64_t DayNumber(const QDate& date);

}  // namespace pm
