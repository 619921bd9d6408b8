#pragma once
// The parts of the soccer scene that are rules rather than paint: the period
// label and its bar, the scoreboard's width, the depth order of the players
// and the on-pitch buttons. The painter and the mouse share them, and
// pelmora-dev prints them.
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ballgames/soccer/SoccerMatch.h"

namespace pm::soccer {

// The time options of the window's "試合時間" list.
enum SoccerTimeOption : int { kFirstHalf = 0, kSecondHalf = 1, kSuddenDeath = 2, kPastReplay = 3 };

struct PeriodDisplay {
  std::string label;
  // The minute the bar shows (0-45) and the white part's width (0-164).
  int minute = 0;
  int barWidth = 0;
};

// The label and bar under the scoreboard; `replayPlaying` covers both the
// after-goal replay and a past replay's scene.
PeriodDisplay PeriodOf(const SoccerMatch& m, int timeOption, bool replayPlaying);

// The right edge of the scoreboard for n goal-list entries: one more
// 80-pixel column for every five goals after the first five.
int ScoreboardRight(int cx, int goalCount);

// The players sorted by depth (feet further down drawn later), as the
// window's exchange sort leaves them. `fallenRect` is the area of the fallen
// player's picture (empty when nobody lies on the ground).
using DrawOrderList = std::array<TeamPlayer, 14>;
DrawOrderList DepthOrder(const SoccerMatch& m, const PixelRect& fallenRect);
// The keys the sort uses, in team, player order.
std::array<int, 14> DepthKeys(const SoccerMatch& m, const PixelRect& fallenRect);
// The exchange sort itself over (entry, key) lists of the same length.
void ExchangeSort(std::array<TeamPlayer, 14>& order, std::array<int, 14>& keys);

// The area of player (team, player)'s fallen picture.
PixelRect FallenRectOf(const SoccerMatch& m, TeamPlayer who);

// The four on-pitch buttons, from the goal frames and the pitch centre.
struct SoccerButtons {
  std::array<PixelRect, 2> trap;   // defence-up of team 0, team 1
  std::array<PixelRect, 2> power;  // power shot of team 0, team 1
};
SoccerButtons SoccerButtonRects(const SoccerPitch& pitch);

// The team pictures of a sheet `frames` 70-pixel frames wide: the frame
// count used (at most 14, even), the order of all the sheet's figures
// shuffled by the draws, and the figures used (the first F of the order).
struct TeamFigures {
  int frameCount = 0;
  std::vector<int> order;
  std::vector<int> Used() const {
    return {order.begin(), order.begin() + std::min<std::size_t>(order.size(), frameCount / 2)};
  }
};
TeamFigures ShuffleTeamFigures(int frames, const std::function<int(int)>& draw);

}  // namespace pm::soccer
