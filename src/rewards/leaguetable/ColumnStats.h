#pragma once
// The qualifying count of a ranking table: players with fewer games (or
// entries) than it are ranked after all the others. The league and
// tournament standings and the league table window share it.
#include <string>
#include <vector>

namespace pm {

// The larger of the column's smallest value and round-half-even(mean -
// sample deviation x qualifyAdjust / 100); a single value is its own mean
// and deviation; no lines give 0. `column` is a comma field read as a
// whole number.
int ColumnStats(const std::vector<std::string>& lines, int column, int qualifyAdjust);

// Sorts a[lo..hi] from the largest value down (the partition sort the
// tables have always used; only the smallest value is read afterwards).
void SortValuesDescending(std::vector<double>& a, int lo, int hi);

}  // namespace pm
