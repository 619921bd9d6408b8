/*
 * Reads one comma field of each line as a number, sorts the values and derives a threshold from
 * their mean and sample deviation. ColumnStats sorts first because it takes the last value as the
 * smallest, which is the lower bound of its result. With 10, 6 and 2 and an adjustment of 50, the
 * mean is 6, the deviation 4 and the result 6 - 2 = 4.
 */
#include "rewards/leaguetable/ColumnStats.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/text/Fields.h"

namespace pm {

namespace {

// Banker's rounding of the qualifying count: 2.5 gives 2, 3.5 gives 4.
long long RoundHalfEven(double v) {
  const double f = std::floor(v);
  const double d = v - f;
  const auto whole = static_cast<long long>(f);
  if (d > 0.5) return whole + 1;
  if (d < 0.5) return whole;
  return whole % 2 == 0 ? whole : whole + 1;
}

// The number must run to the end of the field: "12a" gives 0, and so does an overflow, without an
// exception.
long long ReadWhole(const std::string& field) {
  try {
    std::size_t used = 0;
    const long long v = std::stoll(field, &used);
    return used == field.size() ? v : 0;
  } catch (...) {
    return 0;
  }
}

}  // namespace

void SortValuesDescending(std::vector<double>& a, int lo, int hi) {
  while (lo < hi) {
    int i = lo;
    int j = hi;
    const double pivot = a[static_cast<std::size_t>((lo + hi) / 2)];
    while (i <= j) {
      while (a[static_cast<std::size_t>(i)] > pivot) ++i;
      while (a[static_cast<std::size_t>(j)] < pivot) --j;
      // Both indexes move past a swapped pair, even one equal to the pivot, so the two remaining
      // ranges shrink.
      if (i <= j) {
        std::swap(a[static_cast<std::size_t>(i)], a[static_cast<std::size_t>(j)]);
        ++i;
        --j;
      }
    }
    // The smaller side recursively, the larger one by the loop: a sorted
    // column of thousands of players cannot exhaust the stack.
    if (j - lo < hi - i) {
      SortValuesDescending(a, lo, j);
      lo = i;
    } else {
      SortValuesDescending(a, i, hi);
      hi = j;
    }
  }
}

int ColumnStats(const std::vector<std::string>& lines, int column, int qualifyAdjust) {
  if (lines.empty()) return 0;
  std::vector<double> v;
  v.reserve(lines.size());
  for (const std::string& l : lines) v.push_back(static_cast<double>(ReadWhole(GetField(',', l, column))));
  SortValuesDescending(v, 0, static_cast<int>(v.size()) - 1);
  const double smallest = v.back();
  double mean = 0;
  for (double x : v) mean += x;
  mean /= static_cast<double>(v.size());
  double deviation = mean;
  // With a single value the divisor n - 1 would be zero, so the mean stays as the deviation.
  if (v.size() > 1) {
    double sq = 0;
    for (double x : v) sq += (x - mean) * (x - mean);
    deviation = std::sqrt(sq / static_cast<double>(v.size() - 1));
  }
  if (!std::isfinite(deviation)) deviation = 1;
  const double target = mean - deviation * qualifyAdjust / 100.0;
  const long long t = std::isfinite(target) ? RoundHalfEven(target) : static_cast<long long>(smallest);
  return static_cast<int>(std::max(static_cast<long long>(smallest), t));
}

}  // namespace pm
