#pragma once
// The pitch of the soccer scene, computed once from the picture's size: the
// field, goals, frames, posts, areas, corner boxes, cheer strips and the
// formation grid.
#include <array>

#include "ballgames/soccer/SoccerGeometry.h"

namespace pm::soccer {

constexpr int kSceneWidth = 863;
constexpr int kSceneHeight = 570;

struct SoccerPitch {
  int W = kSceneWidth;
  int H = kSceneHeight;
  PixelRect FieldRt;
  int CX = 0, CY = 0;
  std::array<PixelRect, 2> GoalRect;
  std::array<PixelRect, 2> GoalFrameRect;
  std::array<Region, 2> GoalRegion;
  std::array<std::array<Region, 2>, 2> PostRegion;  // [goal][upper, lower]
  std::array<PixelRect, 4> PostRect;                // upper left, lower left, upper right, lower right
  std::array<PixelPoint, 2> GoalPoint;
  std::array<PixelRect, 2> PenaltyArea;
  std::array<PixelRect, 2> GoalArea;
  std::array<PixelRect, 2> FSRt;
  std::array<PixelRect, 4> CornerRt;  // upper left, lower left, upper right, lower right
  std::array<PixelRect, 2> CheerStrip;
  PixelPoint FieldGrid[14][13];
  int BallMinY = 130;
  int BallMaxY = 0;

  explicit SoccerPitch(int w = kSceneWidth, int h = kSceneHeight);

  // The grid point of a formation cell; team 1 mirrors the column.
  PixelPoint Cell(int team, int col, int row) const { return FieldGrid[team == 0 ? col : 13 - col][row]; }
};

}  // namespace pm::soccer
