#pragma once
// Birthday texts of the registration page: era years ("H20", "平成20") and
// the normal form "yyyy/mm/dd".
#include <QDate>
#include <optional>
#include <string>

namespace pm {

// "yyyy/mm/dd" of the date a "y/m/d" text names, or "" when the text is empty
// or names no valid date. A one- or two-digit year is a year of the current
// century; "m/d" alone is a date of this year.
std::string NormalizeDate(const std::string& text, QDate today = QDate::currentDate());

// The western year of an era year text ("H20" -> "2008", "令和2" -> "2020"),
// or nothing when the text carries no era mark. When the rest after the mark
// is no whole number the text comes back unchanged.
std::optional<std::string> EraYearToWestern(const std::string& yearText);

// The date text with its year part (before the first "/" that is not the
// first character) converted from an era year; unchanged without an era.
std::string NormalizeEraDate(const std::string& dateText);

}  // namespace pm
