#pragma once
// A whole automatic match without a window, from one seed: both generators
// seeded with the seed, the draw count 0, the block length 60, control mode
// 3 for both teams, sounds on with no device. pelmora-dev, the tests and the
// benchmark play matches through it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ballgames/soccer/SoccerMatch.h"

namespace pm::soccer {

struct HeadlessMatchOptions {
  std::uint32_t seed = 0;
  int timeOption = 1;
  bool contest = false;
  long long maxTicks = 2000000;
  // Called after every loop step.
  std::function<void(const SoccerMatch&)> onStep;
};

struct HeadlessMatchResult {
  bool ended = false;
  std::vector<std::string> goals;
  std::array<std::array<int, 13>, 2> stats{};
  int winner = -1;
  std::string digits;
  int code = 0;
  long long ticks = 0;
  std::string contestTag;
  // The goal scenes of the match as the window keeps them, and the header
  // with the final values.
  std::string goalSceneStream;
  ReplayHeader finalHeader;
};

HeadlessMatchResult RunHeadlessMatch(const HeadlessMatchOptions& options);

}  // namespace pm::soccer
