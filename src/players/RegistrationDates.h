#pragma once
// Birthday texts of the registration page: era years ("H20", "平成20") and
// the normal form "yyyy/mm/dd".
#include <QDate>
#include <optional>
#include <string>

#include "foundation/services/DatesAndPoints.h"

namespace pm {

// NormalizeDate ("y/m/d" to "yyyy/mm/dd") comes with the other date texts of
// foundation/services.

// The western year of an era year text ("H20" -> "2008", "令和2" -> "2020"),
// or nothing when the text carries no era mark. When the rest after the mark
// is no whole number the text comes back unchanged.
std::optional<std::string> EraYearToWestern(const std::string& yearText);

// The date text with its year part (before the first "/" that is not the
// first character) converted from an era year; unchanged without an era.
std::string NormalizeEraDate(const std::string& dateText);

}  // namespace pm
