#pragma once
// The texts of the baseball window's panels as they are drawn: the
// batting statistics panel and the batting order's entries.
#include <string>
#include <vector>

#include "ballgames/baseball/BaseballGame.h"

namespace pm::baseball {

// A batter's entry in the averages mode: " .000" without a hit, "1.000"
// when every at-bat was a hit, else " ." and three digits (at-bats taken as
// 1 when 0).
std::string BatterAverageText(int hits, int atBats);
// The entry in the hits-per-at-bats mode: " " + hits + "/" + at-bats.
std::string BatterHitsText(int hits, int atBats);
// A team's average as the panel shows it: ".%.3d" (1000 is kept as 999).
std::string TeamAverageText(int average);

struct PanelLine {
  int x = 0, y = 0;
  std::string text;
};
// The statistics panel's lines with their places, team 0 first in each.
std::vector<PanelLine> StatisticsPanelLines(const BaseballGame& g, const std::string& clock);

}  // namespace pm::baseball
