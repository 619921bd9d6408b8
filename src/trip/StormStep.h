#pragma once
// Magnetic storms of a dig chance and the number of treasures of a find.
//
// A storm drifts (kind 1) or stays (kind 0) while its radius breathes
// between its kind's limits; the radar's wave pushes moving storms off, and
// a storm over the radar centre between two waves, while the radar measures,
// breaks the radar once and costs one radar. Regions are tested analytically:
// a storm is the circle inscribed in its box, the wave the circle of its
// radius round the radar centre.
#include <QPoint>
#include <QRect>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pm {

struct StormCircle {
  std::uint8_t Kind = 0;  // 0 stays in place, 1 moves
  int Radius = 10;
  int RadiusStep = 1;
  int X = 0, Y = 0;
  int MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
  double Direction = 0;  // radians, anticlockwise on the screen
  int Speed = 0;
  QRect Box() const { return QRect(QPoint(X - Radius, Y - Radius), QPoint(X + Radius - 1, Y + Radius - 1)); }
};

// The radar window's share of a storm step.
struct RadarCounts {
  std::array<int, 5> Counts{};  // 0: radars held; 1-4: extended measurements held
  int Selected = 0;             // the extended measurement chosen (0 none)
  bool Broken = false;
  bool Shielded = false;
  int HorzClass = 0, VertClass = 0;
  bool Measuring = false;  // Timer1 runs
  std::string lbMes;
};

// The chosen extended measurement is used up: its count − 1 (not below 0),
// nothing chosen.
void UseExtendedMeasurement(RadarCounts& radar);

// One step of every storm (ShowRadarCount). `wave` is the radar's wave
// radius (−1 no radar placed); `tackle` plays "TACKLE" on a break.
void ShowRadarCount(std::vector<StormCircle>& storms, QPoint radarCentre, int wave, RadarCounts& radar,
                    const std::function<void()>& tackle = {});

// The number of treasures of a find after `tries` tries (1-3), from one
// draw below 100.
int RandomTreasureClass(int tries, const std::function<int(int)>& random);

}  // namespace pm
