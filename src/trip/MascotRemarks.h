#pragma once
// The remarks the six children of the items page say in their balloons: a
// list of texts taken in pairs (first line, second line), rebuilt at each
// page change of the rest-time panel from the current player's trip, the
// item holders and the newest events of the news talk file.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pm {

// What the remarks are made of.
struct MascotRemarkFacts {
  int radars = 0;           // the trip's radars
  int code = 0;             // the code of the current place
  std::int64_t points = 0;  // the rest-time points (Count of kind 16)
  int travelPoints = 5000;  // "宝探し条件"
  int digPoints = 5000;
  std::array<int, 10> itemWeights{};       // cumulative from the rarest kind
  std::array<std::int32_t, 17> holders{};  // players holding each kind
  std::string newsTalkPath;                // "ニュースせりふ.txt" (missing: no news talk)
};

// The pairs in order: the radars, dig or travel, the rare items, the
// straights, then the newest news-talk pairs until the list passes 41 lines.
// A last talk line without its partner (a damaged file) is left out.
std::vector<std::string> MakeMascotRemarks(const MascotRemarkFacts& facts);

}  // namespace pm
