/*
 * Turns the match state into plain numbers for drawing and hit-testing: label text, bar width,
 * depth order, rectangles. DepthOrder gets its keys from DepthKeys and sorts the players along
 * with them; 7 * team + player is the index both arrays share until that sort. No function here
 * keeps state, and the figure shuffle takes its random numbers from the caller.
 */
#include "ballgames/soccer/window/SoccerSceneRules.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pm::soccer {

PeriodDisplay PeriodOf(const SoccerMatch& m, int timeOption, bool replayPlaying) {
  PeriodDisplay d;
  const bool inPlay = m.Tick >= m.StartTick && m.AfterGoalTicks < 0 && !replayPlaying && m.Winner < 0;
  int minute = inPlay ? m.GameSeconds / 60 : m.GoalClock / 60;
  if (m.AddedMinutes != 0 || m.GameSeconds >= m.PeriodEnd) {
    if (m.Decided >= 0) {
      d.label = "試 合 終 了";
    } else if (m.ExtraPeriod == 0) {
      d.label = "ｱﾃﾞｨｼｮﾅﾙﾀｲﾑ +" + std::to_string(m.AddedMinutes) + ":00";
    } else if (m.ExtraPeriod == 1) {
      d.label = "ﾎﾞｰﾅｽﾀｲﾑ " + std::to_string(m.AddedMinutes + 90) + ":00";
    } else {
      d.label = "サドンデス";
    }
  } else if (timeOption == kFirstHalf || timeOption == kPastReplay) {
    d.label = minute > 44 ? "後 半" : "前 半";
  } else {
    d.label = "後 半";
  }
  // Without added minutes the bar starts again at half time: minute 50 becomes 5, and 5 * 164 / 45
  // rounds to a width of 18. With added minutes the remainder is skipped, so minute 50 is cut to
  // 45 and the bar is full.
  if (m.AddedMinutes == 0) minute %= 45;
  if (minute > 44 || m.GameSeconds >= m.PeriodEnd) minute = 45;
  d.minute = minute;
  d.barWidth = static_cast<int>(std::lround(minute * 164.0 / 45.0));
  return d;
}

int ScoreboardRight(int cx, int goalCount) {
  // Five goals give cx + 220; the sixth adds a column of 80 less 10, so cx + 290.
  const int c = goalCount > 0 ? (goalCount - 1) / 5 : 0;
  const int d = goalCount > 5 ? 10 : 0;
  return cx + 220 + 80 * c - d;
}

PixelRect FallenRectOf(const SoccerMatch& m, TeamPlayer who) {
  if (who.IsNone()) return {};
  const SoccerPlayer& p = m.Pl(who);
  return {p.X - 75, p.Y - 23, p.X + 75, p.Y};
}

std::array<int, 14> DepthKeys(const SoccerMatch& m, const PixelRect& fallenRect) {
  std::array<int, 14> keys{};
  for (int t = 0; t < 2; ++t)
    for (int k = 0; k < 7; ++k) {
      const SoccerPlayer& p = m.Players[t][k];
      int key = p.Y;
      if (k == 0) key += 20;
      if (m.Possession.Is(t, k) && !m.CrossPending() && p.State != acDuel) key += 6;
      keys[static_cast<std::size_t>(7 * t + k)] = key;
    }
  if (!m.Fallen.IsNone()) {
    const std::size_t fallen = static_cast<std::size_t>(7 * m.Fallen.team + m.Fallen.player);
    for (int t = 0; t < 2; ++t)
      for (int k = 0; k < 7; ++k) {
        if (m.Fallen.Is(t, k)) continue;
        const SoccerPlayer& p = m.Players[t][k];
        // Each other player inside the fallen picture moves it back by 23, the picture's height.
        // With the fallen player at Y 300 and another at 290, the key drops to 277 and the
        // standing figure is painted over it.
        if (fallenRect.Contains(p.X, p.Y)) keys[fallen] -= 23;
      }
  }
  return keys;
}

// Not a stable sort: keys 5, 5, 3 end with the second 5 before the first, because the 3 changes
// places with the first. A library sort could therefore order players at equal depth differently.
void ExchangeSort(std::array<TeamPlayer, 14>& order, std::array<int, 14>& keys) {
  for (std::size_t k = 0; k < order.size(); ++k)
    for (std::size_t l = k + 1; l < order.size(); ++l)
      if (keys[l] < keys[k]) {
        std::swap(keys[l], keys[k]);
        std::swap(order[l], order[k]);
      }
}

DrawOrderList DepthOrder(const SoccerMatch& m, const PixelRect& fallenRect) {
  std::array<int, 14> keys = DepthKeys(m, fallenRect);
  DrawOrderList order;
  for (int t = 0; t < 2; ++t)
    for (int k = 0; k < 7; ++k) order[static_cast<std::size_t>(7 * t + k)] = {t, k};
  ExchangeSort(order, keys);
  return order;
}

SoccerButtons SoccerButtonRects(const SoccerPitch& pitch) {
  SoccerButtons b;
  const PixelRect& f0 = pitch.GoalFrameRect[0];
  const PixelRect& f1 = pitch.GoalFrameRect[1];
  b.power[0] = {f1.right + 7, pitch.CY - 48, f1.right + 52, pitch.CY + 48};
  b.power[1] = {f0.left - 52, pitch.CY - 48, f0.left - 7, pitch.CY + 48};
  b.trap[0] = {f1.left + 13, pitch.CY + 60, b.power[0].right, pitch.CY + 115};
  b.trap[1] = {b.power[1].left, pitch.CY + 60, f0.right - 13, pitch.CY + 115};
  return b;
}

TeamFigures ShuffleTeamFigures(int frames, const std::function<int(int)>& draw) {
  TeamFigures f;
  const int a = std::max(0, frames);
  f.frameCount = std::min(a, 14) / 2 * 2;
  const int figures = a / 2;
  f.order.resize(static_cast<std::size_t>(figures));
  for (int k = 0; k < figures; ++k) f.order[static_cast<std::size_t>(k)] = k;
  // Each place is exchanged with one drawn from the whole list, which uses exactly one draw per
  // figure. With no figures, draw is not called at all.
  for (int k = 0; k < figures; ++k)
    std::swap(f.order[static_cast<std::size_t>(k)], f.order[static_cast<std::size_t>(draw(figures))]);
  return f;
}

}  // namespace pm::soccer
