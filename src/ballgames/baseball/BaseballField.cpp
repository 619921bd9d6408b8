/*
 * Holds the fixed geometry of the drawn field and the arithmetic on it. Batting picks targets from
 * the point tables, and the ball's flight then moves along a bearing and tests its position
 * against the regions. Points are whole pixels with y growing downwards, while angles count with y
 * upwards, so Bearing and PointAtBearing must both flip the sign of y. The tables are read by
 * index, so their order must match the constants and draws that index them.
 */
#include "ballgames/baseball/BaseballField.h"

#include <cmath>

namespace pm::baseball {

const FieldPlaces& DefaultFieldPlaces() {
  static const FieldPlaces places{{
      {300, 415}, {322, 660}, {460, 390}, {385, 315}, {145, 390}, {225, 310}, {100, 260}, {300, 180},
      {510, 260}, {315, 565}, {450, 415}, {310, 295}, {155, 415}, {255, 560}, {480, 410}, {290, 290},
      {125, 410}, {285, 560}, {385, 580}, {440, 570}, {405, 525}, {440, 470}, {510, 400}, {130, 320},
      {470, 320}, {15, 285},  {160, 170}, {590, 285}, {445, 165}, {210, 148}, {395, 150}, {315, 80},
  }};
  return places;
}

const std::array<PixelPoint, 7> kHomeRunPoints{
    {{25, 200}, {60, 165}, {165, 115}, {280, 90}, {450, 115}, {540, 165}, {580, 200}}};
// ChooseHomeRunFlight gives entries 0 to 2 to the centre fielder and 3 to 6 to the right fielder.
const std::array<PixelPoint, 7> kFenceCatchPoints{
    {{300, 135}, {345, 145}, {380, 150}, {510, 225}, {535, 245}, {552, 265}, {485, 210}}};
// Indexed by foul calls 1 to 6; entry 0 only fills the slot of a fair ball. Foul 7 has no entry
// and takes its point from kFenceCatchPoints.
const std::array<PixelPoint, 7> kFoulPoints{
    {{0, 0}, {25, 200}, {580, 200}, {120, 420}, {485, 420}, {5, 300}, {600, 300}}};
const std::array<PixelPoint, 5> kWaitingSpots{{{170, 560}, {205, 515}, {235, 570}, {335, 575}, {350, 515}}};

int Distance(PixelPoint a, PixelPoint b) {
  double dx = a.x - b.x, dy = a.y - b.y;
  return static_cast<int>(std::lround(std::sqrt(dx * dx + dy * dy)));
}

// Straight up the screen, from {300, 415} to {300, 315}, gives atan2(100, 0), a quarter turn.
double Bearing(PixelPoint from, PixelPoint to) { return std::atan2(from.y - to.y, to.x - from.x); }

// The result is rounded on each call, so short steps drift from the true line: distance 1 at an
// eighth of a turn moves a full pixel both ways.
PixelPoint PointAtBearing(PixelPoint from, double distance, double angle) {
  return {static_cast<int>(std::lround(from.x + distance * std::cos(angle))),
          static_cast<int>(std::lround(from.y - distance * std::sin(angle)))};
}

HandPoints ComputeHandPoints(const PictureOffsets& fielding, const PictureOffsets& batting) {
  HandPoints h;
  h.caughtBall = Add(fielding.glove[0], 10, 6);
  h.caughtBallAtFence = Add(fielding.glove[1], 10, 6);
  h.fenceLanding = Add(fielding.glove[1], 8, -21);
  h.flyBoxTop = fielding.glove[0].y - 23;
  h.flyBoxBottom = fielding.glove[0].y - 1;
  // One offset for each bat image from 0 to 5, the range to which StepBatting clamps batImage.
  static constexpr std::array<PixelPoint, 6> kSwing{
      {{0, 0}, {10, 0}, {20, 2}, {35, -5}, {20, -25}, {-20, -10}}};
  for (std::size_t i = 0; i < kSwing.size(); ++i) h.bat[i] = Add(batting.bat, kSwing[i]);
  return h;
}

bool FieldRegions::OnBaseLine(PixelPoint p) const {
  for (const Region& r : baseLinePatches)
    if (r.Contains(p)) return true;
  return false;
}

const FieldRegions& BaseballFieldRegions() {
  static const FieldRegions regions = [] {
    FieldRegions r;
    // The first eight points follow the lower edge from left to right and the rest return along
    // the upper one. At x = 300 the band spans y 110 to 140, so a ball rising straight at 28 a
    // step cannot jump it; a thinner band could be missed.
    r.fenceBand = Region::Polygon({{-20, 330},
                                   {95, 220},
                                   {190, 160},
                                   {265, 140},
                                   {340, 140},
                                   {415, 160},
                                   {510, 220},
                                   {625, 330},
                                   {625, 290},
                                   {520, 190},
                                   {425, 135},
                                   {335, 110},
                                   {270, 110},
                                   {180, 135},
                                   {85, 190},
                                   {-20, 290}});
    r.outfieldLineBand = Region::Polygon(
        {{25, 375}, {230, 215}, {360, 215}, {580, 375}, {600, 350}, {375, 190}, {215, 190}, {5, 350}});
    r.baseLinePatches[0] = Region::Polygon({{110, 445}, {215, 360}, {195, 335}, {90, 420}});
    r.baseLinePatches[1] = Region::Polygon({{260, 310}, {345, 310}, {345, 280}, {260, 280}});
    r.baseLinePatches[2] = Region::Polygon({{385, 360}, {495, 450}, {515, 425}, {405, 335}});
    return r;
  }();
  return regions;
}

}  // namespace pm::baseball
