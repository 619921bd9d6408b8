/*
 * Turns typed dates into QDate values or fixed-width text, derives age, star sign and year name
 * from a date, and does point and screen arithmetic. The two date readers differ: TryParseDateText
 * scans by hand and places short years in a window around today, while NormalizeDate splits at the
 * slashes and uses the current century. Unusable input comes back as a value: nullopt, an empty
 * text, 0 or a fixed phrase. Point totals are computed in double and pass through ClampToInt32
 * before they become integers.
 */
#include "foundation/services/DatesAndPoints.h"

#include <QRegularExpression>
#include <QStringList>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "foundation/text/Fields.h"

namespace pm {
namespace {

// Reads up to four digits after optional blanks; false when there is none.
bool ScanNumber(std::string_view s, std::size_t& i, int& value, int& digits) {
  while (i < s.size() && s[i] == ' ') ++i;
  value = 0;
  digits = 0;
  // The fifth digit of a longer number stays unread, so the slash or end test that follows rejects
  // the text, as with "20200/4/1".
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && digits < 4) {
    value = value * 10 + (s[i] - '0');
    ++digits;
    ++i;
  }
  return digits > 0;
}

// Moves i only when a slash is found, so the caller can go on from the same place with the
// month/day form.
bool ScanSlash(std::string_view s, std::size_t& i) {
  std::size_t k = i;
  while (k < s.size() && s[k] == ' ') ++k;
  if (k < s.size() && s[k] == '/') {
    i = k + 1;
    return true;
  }
  return false;
}

struct StarSign {
  int from;  // mmdd
  int to;
  const char* forms[4];
};
// Each row needs from <= to, so Capricorn, which crosses the year's end, takes two rows.
// StarSignName uses its kind as the index into forms.
const StarSign kSigns[] = {
    {1222, 1231, {"{山羊,やぎ}", "やぎ", "Capricorn", "山羊"}},
    {101, 119, {"{山羊,やぎ}", "やぎ", "Capricorn", "山羊"}},
    {120, 218, {"{水瓶,みずがめ}", "みずがめ", "Aquarius", "水瓶"}},
    {219, 320, {"{魚,うお}", "うお", "Pisces", "魚"}},
    {321, 419, {"{牡羊,おひつじ}", "おひつじ", "Aries", "牡羊"}},
    {420, 520, {"{牡牛,おうし}", "おうし", "Taurus", "牡牛"}},
    {521, 621, {"{双子,ふたご}", "ふたご", "Gemini", "双子"}},
    {622, 722, {"{蟹,かに}", "かに", "Cancer", "蟹"}},
    {723, 821, {"{獅子,しし}", "しし", "Leo", "獅子"}},
    {822, 922, {"{乙女,おとめ}", "おとめ", "Virgo", "乙女"}},
    {923, 1023, {"{天秤,てんびん}", "てんびん", "Libra", "天秤"}},
    {1024, 1122, {"{蠍,さそり}", "さそり", "Scorpio", "蠍"}},
    {1123, 1221, {"{射手,いて}", "いて", "Sagittarius", "射手"}},
};

// By year mod 10: mark form, plain form.
const char* const kStems[10][2] = {
    {"{庚,こう}", "かのえ"}, {"{辛,しん}", "かのと"}, {"{壬,じん}", "みずのえ"}, {"{癸,き}", "みずのと"},
    {"{甲,こう}", "きのえ"}, {"{乙,おつ}", "きのと"}, {"{丙,へい}", "ひのえ"},   {"{丁,てい}", "ひのと"},
    {"{戊,ぼ}", "つちのえ"}, {"{己,き}", "つちのと"},
};
// By year mod 12: mark form, plain form (the animal).
const char* const kBranches[12][2] = {
    {"{申,さる}", "さる"}, {"{酉,とり}", "とり"}, {"{戌,いぬ}", "いぬ"}, {"{亥,い}", "いのしし"},
    {"{子,ね}", "ねずみ"}, {"{丑,うし}", "うし"}, {"{寅,とら}", "とら"}, {"{卯,う}", "うさぎ"},
    {"{辰,たつ}", "たつ"}, {"{巳,み}", "へび"},   {"{午,うま}", "うま"}, {"{未,ひつじ}", "ひつじ"},
};

// The % operator keeps the sign of a, so a negative year needs the second step: -1 with m = 10
// gives 9.
int PositiveMod(int a, int m) { return ((a % m) + m) % m; }

// The limits are tested before the cast because converting a double outside the target range is
// undefined.
std::int32_t ClampToInt32(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (x <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(x);  // truncates toward zero
}

// A decimal number: optional sign, digits with an optional decimal point,
// optional exponent; blanks around it.
std::optional<double> ReadDecimal(std::string_view text) {
  // The syntax is checked by hand first because strtod alone would also take "inf", "nan",
  // hexadecimal and a number followed by other text. "5." and ".5" pass; a lone "." has no digit
  // and fails.
  const std::string s = TrimWideSpaces(text);
  if (s.empty()) return std::nullopt;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++expDigits;
    if (expDigits == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  return std::strtod(s.c_str(), nullptr);
}

}  // namespace

std::optional<QDate> TryParseDateText(std::string_view text, QDate today) {
  std::string s;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The full-width slash is three bytes in UTF-8; i skips two here and the loop skips the third.
    if (text.substr(i, 3) == "／") {
      s.push_back('/');
      i += 2;
    } else {
      s.push_back(text[i]);
    }
  }
  std::size_t i = 0;
  int n1, n2, n3, l1, l2, l3;
  if (!ScanNumber(s, i, n1, l1) || !ScanSlash(s, i) || !ScanNumber(s, i, n2, l2)) return std::nullopt;
  int year, month, day, yearDigits;
  if (ScanSlash(s, i)) {
    if (!ScanNumber(s, i, n3, l3)) return std::nullopt;
    year = n1, yearDigits = l1, month = n2, day = n3;
  } else {
    year = today.year(), yearDigits = 4, month = n1, day = n2;
  }
  while (i < s.size() && s[i] == ' ') ++i;
  if (i != s.size()) return std::nullopt;
  // With today in 2024 base is 1974: 74 becomes 1974, while 73 becomes 1973, falls below base and
  // ends as 2073. The digit count keeps "0073" as the year 73.
  if (year <= 99 && yearDigits <= 2) {
    int base = today.year() - 50;
    year += base / 100 * 100;
    if (year < base) year += 100;
  }
  QDate date(year, month, day);
  if (year < 1 || !date.isValid()) return std::nullopt;
  return date;
}

QDate ParseDateText(std::string_view text, QDate today) {
  return TryParseDateText(text, today).value_or(today);
}

std::string NormalizeDate(const std::string& text, QDate today) {
  const QStringList parts = QString::fromStdString(text).trimmed().split(u'/');
  // Each part a whole number of at most nine digits.
  std::vector<int> numbers;
  for (const QString& part : parts) {
    // Nine digits always fit an int, so toInt cannot overflow. An empty part or blanks beside a
    // slash fail the pattern.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (!digits.match(part).hasMatch()) return {};
    numbers.push_back(part.toInt());
  }
  int y = today.year(), m = 0, d = 0;
  if (numbers.size() == 3) {
    // Here 99 read in 2024 gives 2099, where TryParseDateText gives 1999. The test is on the
    // written length, so "099" stays the year 99.
    y = numbers[0] + (parts[0].size() <= 2 ? today.year() / 100 * 100 : 0);
    m = numbers[1];
    d = numbers[2];
  } else if (numbers.size() == 2) {
    m = numbers[0];
    d = numbers[1];
  } else {
    return {};
  }
  const QDate date(y, m, d);
  if (!date.isValid() || y < 1 || y > 9999) return {};
  return QStringLiteral("%1/%2/%3")
      .arg(y, 4, 10, QLatin1Char('0'))
      .arg(m, 2, 10, QLatin1Char('0'))
      .arg(d, 2, 10, QLatin1Char('0'))
      .toStdString();
}

int AgeOnDate(QDate birthday, QDate date) {
  if (birthday.isNull() || !birthday.isValid() || !date.isValid()) return 0;
  // A 29 February birthday counts as the 28th in a common year; otherwise the anniversary below
  // would be an invalid date.
  if (!QDate::isLeapYear(date.year()) && birthday.month() == 2 && birthday.day() == 29)
    birthday = QDate(birthday.year(), 2, 28);
  QDate anniversary(date.year(), birthday.month(), birthday.day());
  int years = date.year() - birthday.year();
  // Before birth the age is negative and also counts whole years only: born 2020/5/1, the date
  // 2018/6/1 gives -2 + 1 = -1.
  if (date < birthday) return date > anniversary ? years + 1 : years;
  return date < anniversary ? years - 1 : years;
}

std::string StarSignName(int kind, bool withSuffix, QDate date) {
  if (!date.isValid()) return "判定不能";
  if (kind < 1 || kind > 3) kind = 0;
  int mmdd = date.month() * 100 + date.day();
  for (const auto& sign : kSigns) {
    if (mmdd >= sign.from && mmdd <= sign.to) return std::string(sign.forms[kind]) + (withSuffix ? "座" : "");
  }
  return "判定不能";
}

std::string EtoName(int part, bool plain, QDate date) {
  int y = date.year();
  const int form = plain ? 1 : 0;
  // 2020 gives index 0 here and index 4 for the branch, so the plain pair reads "かのえねずみ".
  const char* stem = kStems[PositiveMod(y, 10)][form];
  const char* branch = kBranches[PositiveMod(y, 12)][form];
  if (part == 1) return stem;
  if (part == 2) return std::string(stem) + branch;
  return branch;
}

std::int32_t CapPoints(double x) {
  // NaN fails this comparison and becomes 0 in ClampToInt32. Negative totals are bounded only by
  // the 32-bit minimum.
  if (x > 1e9) return kPointsCap;
  return ClampToInt32(std::trunc(x));
}

std::int32_t MultiplyPointsCapped(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return 0;
  // A factor that has reached the cap decides the result alone, even when the other is zero or
  // negative.
  if (a >= 1e9 || b >= 1e9) return kPointsCap;
  double product = a * b;
  if (product >= 1e9) return kPointsCap;
  return ClampToInt32(std::trunc(product));
}

std::int32_t PointsFromText(std::string_view text) {
  std::optional<double> value = ReadDecimal(text);
  return value ? CapPoints(*value) : 0;
}

int PointDistance(QPoint p, QPoint q) {
  // Converting before subtracting avoids int overflow for coordinates far apart.
  double dx = static_cast<double>(q.x()) - p.x();
  double dy = static_cast<double>(q.y()) - p.y();
  double d = std::nearbyint(std::sqrt(dx * dx + dy * dy));
  return d >= 2147483647.0 ? std::numeric_limits<int>::max() : static_cast<int>(d);
}

double PointAngle(QPoint p, QPoint q) {
  // The y difference is p minus q because screen y grows downward: from (0,0) to (0,-5) it is
  // atan2(5, 0), or pi/2.
  return std::atan2(static_cast<double>(p.y()) - q.y(), static_cast<double>(q.x()) - p.x());
}

QPoint PolarToPoint(double angle, double radius) {
  // The sine is negated to return to screen y: angle pi/2 with radius 10 gives (0,-10).
  return QPoint(ClampToInt32(std::nearbyint(radius * std::cos(angle))),
                ClampToInt32(std::nearbyint(-radius * std::sin(angle))));
}

}  // namespace pm
