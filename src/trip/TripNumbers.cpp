/*
 * Turns the counts and dates of trip records into text and back, in integer arithmetic, so that no
 * binary floating point touches a rounded digit. The two parsers return nothing rather than a
 * partly read value. The functions share no state and can be called in any order.
 */
#include "trip/TripNumbers.h"

#include <cstdio>
#include <cstdlib>

namespace pm {

std::string FormatQuotient(std::int64_t num, std::int64_t den, int decimals) {
  if (den == 0) den = 1;
  if (den < 0) {
    den = -den;
    num = -num;
  }
  const bool negative = num < 0;
  // Magnitudes stay far below 2^63: the counters are 32-bit and decimals
  // at most 5, so |num| · 10^5 · 2 fits.
  unsigned long long scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const unsigned long long a = static_cast<unsigned long long>(negative ? -num : num);
  const unsigned long long d = static_cast<unsigned long long>(den);
  // Round half away from zero: (2·a·scale + d) / (2·d).
  const unsigned long long scaled = (2 * a * scale + d) / (2 * d);
  const unsigned long long whole = scaled / scale;
  const unsigned long long frac = scaled % scale;
  // A value that rounds to zero loses its sign: -1/1000 with one decimal gives "0.0".
  std::string out = (negative && scaled != 0) ? "-" : "";
  out += std::to_string(whole);
  if (decimals > 0) {
    char buf[32];
    std::snprintf(buf, sizeof buf, ".%0*llu", decimals < 20 ? decimals : 20, frac);
    out += buf;
  }
  return out;
}

std::string ZeroPadded(std::int64_t value, int digits) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.*lld", digits, static_cast<long long>(value));
  return buf;
}

std::optional<std::int32_t> ParseTripInt(const std::string& text) {
  // The length cap leaves at most twelve digits, so v cannot overflow before the 32-bit check:
  // "2147483648" gets that far and is refused there.
  if (text.empty() || text.size() > 12) return std::nullopt;
  std::size_t i = 0;
  bool negative = false;
  if (text[0] == '-' || text[0] == '+') {
    negative = text[0] == '-';
    i = 1;
  }
  if (i == text.size()) return std::nullopt;
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    v = v * 10 + (text[i] - '0');
  }
  if (negative) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

std::string FormatTripDate(const QDate& date) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", date.year(), date.month(), date.day());
  return buf;
}

std::optional<QDate> ParseTripDate(const std::string& text) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  // A fourth conversion means something follows the day, so "2024/05/17x" is refused; isValid then
  // rejects days such as 2024/02/30.
  if (std::sscanf(text.c_str(), "%d/%d/%d%c", &y, &m, &d, &tail) != 3) return std::nullopt;
  const QDate date(y, m, d);
  if (!date.isValid()) return std::nullopt;
  return date;
}

std::int64_t DayNumber(const QDate& date) { return date.toJulianDay() - QDate(1899, 12, 30).toJulianDay(); }

}  // namespace pm
