/*
 * Turns Japanese era years into western ones by finding the era mark and counting from the first
 * year of that era. NormalizeEraDate splits the year off a date, has EraYearToWestern convert it
 * and puts the rest back untouched.
 */
#include "players/RegistrationDates.h"

#include <QString>
#include <QStringList>
#include <cstdio>

namespace pm {
namespace {

// At most nine digits are taken, so the largest value, 999999999, still fits an int. Full-width
// digits fail.
bool ParseWholeNumber(const QString& text, int& value) {
  if (text.isEmpty() || text.size() > 9) return false;
  for (QChar c : text)
    if (c < u'0' || c > u'9') return false;
  value = text.toInt();
  return true;
}

struct EraMark {
  const char16_t* marks;  // single-character marks
  const char16_t* name;   // two-character era name
  int base;
};

constexpr EraMark kEras[] = {
    {u"RrＲｒ令", u"令和", 2019}, {u"HhＨｈ平", u"平成", 1989}, {u"SsＳｓ昭", u"昭和", 1926},
    {u"TtＴｔ大", u"大正", 1912}, {u"MmＭｍ明", u"明治", 1868},
};
}  // namespace

std::optional<std::string> EraYearToWestern(const std::string& yearText) {
  QString s = QString::fromStdString(yearText);
  int base = 0;
  QString mark;
  // Full names go first: the mark "平" alone would leave "成20" of "平成20", which is no number.
  for (const EraMark& era : kEras) {
    if (s.startsWith(QString::fromUtf16(era.name))) {
      base = era.base;
      mark = QString::fromUtf16(era.name);
      break;
    }
  }
  if (!base && !s.isEmpty()) {
    for (const EraMark& era : kEras) {
      if (QString::fromUtf16(era.marks).contains(s.at(0))) {
        base = era.base;
        mark = s.left(1);
        break;
      }
    }
  }
  if (!base) return std::nullopt;
  QString rest = s;
  rest.remove(rest.indexOf(mark), mark.size());
  int n = 0;
  if (!ParseWholeNumber(rest, n)) return yearText;
  // The base is itself year 1, hence the minus one: "H17" gives 1989 + 17 - 1 = 2005.
  return std::to_string(base + n - 1);
}

std::string NormalizeEraDate(const std::string& dateText) {
  QString s = QString::fromStdString(dateText);
  int slash = s.indexOf(u'/', 1);
  if (slash < 0) return dateText;
  auto western = EraYearToWestern(s.left(slash).toStdString());
  if (!western) return dateText;
  return *western + s.mid(slash).toStdString();
}

}  // namespace pm
