/*
 * Works out the pitch's shapes and points from the picture's width and height in one constructor.
 * Later assignments build on earlier ones: the field gives the centre, the centre places the
 * goals, the goals give the posts and target points, and the grid gives the cheer strips, so their
 * order matters. Shapes of the right goal mirror those of the left one.
 */
#include "ballgames/soccer/SoccerPitch.h"

namespace pm::soccer {

SoccerPitch::SoccerPitch(int w, int h) : W(w), H(h) {
  // At 863 by 570 the field runs from 100 to 763 across and from 120 to 550 down, so integer
  // division gives CX 431 and CY 335.
  FieldRt = {100, 120, W - 100, H - 20};
  CX = (FieldRt.left + FieldRt.right) / 2;
  CY = (FieldRt.top + FieldRt.bottom) / 2;
  GoalRect[0] = {68, CY - 40, 102, CY + 40};
  GoalRect[1] = {W - 102, CY - 40, W - 68, CY + 40};
  GoalFrameRect[0] = {60, CY - 49, 102, CY + 49};
  GoalFrameRect[1] = {W - 102, CY - 49, W - 60, CY + 49};

  const PixelRect& g0 = GoalRect[0];
  const PixelRect& g1 = GoalRect[1];
  GoalRegion[0] = Region::Polygon(
      {{g0.left, CY - 43}, {g0.right - 6, CY - 35}, {g0.right - 6, CY + 35}, {g0.left, CY + 43}});
  GoalRegion[1] = Region::Polygon(
      {{g1.right, CY - 43}, {g1.left + 6, CY - 35}, {g1.left + 6, CY + 35}, {g1.right, CY + 43}});
  // Posts of the left goal, the lower one mirrored about CY, the right goal's
  // mirrored about the centre line.
  PostRegion[0][0] =
      Region::Polygon({{g0.left, CY - 56}, {g0.right, CY - 56}, {g0.right, CY - 39}, {g0.left, CY - 35}});
  PostRegion[0][1] =
      Region::Polygon({{g0.left, CY + 56}, {g0.right, CY + 56}, {g0.right, CY + 39}, {g0.left, CY + 35}});
  PostRegion[1][0] =
      Region::Polygon({{g1.right, CY - 56}, {g1.left, CY - 56}, {g1.left, CY - 39}, {g1.right, CY - 35}});
  PostRegion[1][1] =
      Region::Polygon({{g1.right, CY + 56}, {g1.left, CY + 56}, {g1.left, CY + 39}, {g1.right, CY + 35}});
  // The strips above and below each frame, 3 pixels wider on the pitch side.
  const PixelRect& f0 = GoalFrameRect[0];
  const PixelRect& f1 = GoalFrameRect[1];
  PostRect[0] = {f0.left, f0.top, f0.right + 3, g0.top};
  PostRect[1] = {f0.left, g0.bottom, f0.right + 3, f0.bottom};
  PostRect[2] = {f1.left - 3, f1.top, f1.right, g1.top};
  PostRect[3] = {f1.left - 3, g1.bottom, f1.right, f1.bottom};

  GoalPoint[0] = {g0.right - 6, CY};
  GoalPoint[1] = {g1.left + 6, CY};
  PenaltyArea[0] = {100, CY - 140, 250, CY + 140};
  PenaltyArea[1] = {W - 250, CY - 140, W - 100, CY + 140};
  GoalArea[0] = {100, CY - 65, 150, CY + 65};
  GoalArea[1] = {W - 150, CY - 65, W - 100, CY + 65};
  FSRt[0] = {125, FieldRt.top + 25, CX - 60, FieldRt.bottom - 25};
  FSRt[1] = {CX + 60, FieldRt.top + 25, W - 125, FieldRt.bottom - 25};
  CornerRt[0] = {FieldRt.left, FieldRt.top, FieldRt.left + 160, FieldRt.top + 100};
  CornerRt[1] = {FieldRt.left, FieldRt.bottom - 100, FieldRt.left + 160, FieldRt.bottom};
  CornerRt[2] = {FieldRt.right - 160, FieldRt.top, FieldRt.right, FieldRt.top + 100};
  CornerRt[3] = {FieldRt.right - 160, FieldRt.bottom - 100, FieldRt.right, FieldRt.bottom};

  // Column 13 - i holds the negated offset of column i. SoccerPitch::Cell relies on this to mirror
  // a formation for team 1, so a change on one side needs the same change on the other.
  static constexpr int kColumns[14] = {-315, -280, -245, -210, -155, -100, -45,
                                       45,   100,  155,  210,  245,  280,  315};
  for (int i = 0; i < 14; ++i)
    for (int j = 0; j < 13; ++j) {
      int y = CY + 35 * j - 210;
      // Pulls the outer rows toward the middle: row 0 lands at CY - 175 instead of CY - 210 and
      // row 12 at CY + 175, while rows 3 to 9 keep their 35 pixel spacing.
      static constexpr int kRowShift[13] = {35, 20, 10, 0, 0, 0, 0, 0, 0, 0, -10, -20, -35};
      FieldGrid[i][j] = {CX + kColumns[i], y + kRowShift[j]};
    }
  // Reads the finished grid, so it has to stay below the loops.
  CheerStrip[0] = {FieldGrid[9][0].x, 0, FieldGrid[11][12].x, H};
  CheerStrip[1] = {FieldGrid[2][0].x, 0, FieldGrid[4][12].x, H};
  BallMaxY = H - 30;
}

}  // namespace pm::soccer
