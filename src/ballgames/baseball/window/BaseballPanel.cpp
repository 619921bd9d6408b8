/*
 * Turns the batting figures into the text shown beside the game. StatisticsPanelLines reads both
 * teams' records and returns positioned lines, with team 0 in the left column of each pair and
 * team 1 in the right. The small functions above it format a batter's or a team's figures and keep
 * zero at-bats and full averages within the width.
 */
#include "ballgames/baseball/window/BaseballPanel.h"

#include <cmath>
#include <cstdio>

namespace pm::baseball {
namespace {
// Text beyond 127 bytes is cut. The values go through C varargs, so a std::string has to be passed
// as c_str().
std::string Format(const char* format, auto... values) {
  char text[128];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}
}  // namespace

// The leading space keeps the width of "1.000". The value is cut, not rounded: 2 of 3 gives .666,
// where the team averages in the records round to 667.
std::string BatterAverageText(int hits, int atBats) {
  if (hits <= 0) return " .000";
  const int bats = atBats > 0 ? atBats : 1;
  if (hits >= bats) return "1.000";
  return Format(" .%03d", static_cast<int>(static_cast<long long>(hits) * 1000 / bats));
}

std::string BatterHitsText(int hits, int atBats) {
  return " " + std::to_string(hits) + "/" + std::to_string(atBats);
}

std::string TeamAverageText(int average) { return Format(".%.3d", average >= 1000 ? 999 : average); }

std::vector<PanelLine> StatisticsPanelLines(const BaseballGame& g, const std::string& clock) {
  const TeamBattingRecord& a = g.records[0];
  const TeamBattingRecord& b = g.records[1];
  std::vector<PanelLine> lines;
  lines.push_back({6, 418, "試合時間"});
  lines.push_back({6, 436, clock});
  lines.push_back({68, 450, "相手 自分"});
  lines.push_back({533, 432, "相手 自分"});
  const auto walks = [](const TeamBattingRecord& r) {
    return std::to_string(r.walks) + "(" + std::to_string(r.intentionalWalks) + ")";
  };
  // Rounded to a whole percent: 3 of 8 is 37.5 and shows 38%. No attempts divides by 1 and shows
  // 0%.
  const auto course = [](const TeamBattingRecord& r) {
    const int attempts = r.courseAttempts > 0 ? r.courseAttempts : 1;
    return std::to_string(static_cast<int>(std::lround(r.courseHits * 100.0 / attempts))) + "%";
  };
  const int left[7] = {467, 485, 502, 519, 536, 553, 570};
  lines.push_back({6, left[0], Format("打数    %-4d %-4d", a.atBats, b.atBats)});
  lines.push_back({6, left[1], Format("打率   .%.3d .%.3d", a.average, b.average)});
  lines.push_back({6, left[2], Format("ﾎｰﾑﾗﾝ   %-4d %-4d", a.homeRuns, b.homeRuns)});
  lines.push_back({6, left[3], Format("3塁打   %-4d %-4d", a.triples, b.triples)});
  lines.push_back({6, left[4], Format("2塁打   %-4d %-4d", a.doubles, b.doubles)});
  lines.push_back({6, left[5], Format("1塁打   %-4d %-4d", a.singles, b.singles)});
  // The strings made by walks live until the statement ends, so their c_str() pointers are still
  // valid inside Format.
  lines.push_back({6, left[6], Format("ﾌｫｱﾎﾞｰﾙ %-5s%-5s", walks(a).c_str(), walks(b).c_str())});
  const int right[8] = {451, 468, 485, 502, 519, 536, 553, 570};
  lines.push_back({456, right[0], Format("三振      %-4d %-4d", a.strikeouts, b.strikeouts)});
  lines.push_back({456, right[1], Format("ﾀﾞﾌﾞﾙﾌﾟﾚｲ %-4d %-4d", a.doublePlays, b.doublePlays)});
  lines.push_back({456, right[2], Format("ﾄﾘﾌﾟﾙﾌﾟﾚｲ %-4d %-4d", a.triplePlays, b.triplePlays)});
  lines.push_back({456, right[3], Format("出塁率   .%.3d .%.3d", a.onBaseAverage, b.onBaseAverage)});
  lines.push_back({456, right[4], Format("ﾏﾙﾁﾋｯﾄ回  %-4d %-4d", a.multiHitInnings, b.multiHitInnings)});
  lines.push_back({456, right[5], Format("ﾁｬﾝｽ打数  %-4d %-4d", a.strongAtBats, b.strongAtBats)});
  lines.push_back({456, right[6], Format("ﾁｬﾝｽ打率 .%.3d .%.3d", a.strongAverage, b.strongAverage)});
  lines.push_back({456, right[7], Format("ｺｰｽ的中   %-4s %-4s", course(a).c_str(), course(b).c_str())});
  return lines;
}

}  // namespace pm::baseball
