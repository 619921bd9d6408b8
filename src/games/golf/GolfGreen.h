#pragma once
// Golf's green without a window: the cup with its capture circle and eight
// lip sectors, two hills (or one) with twelve sectors each that push a ball
// outwards, the ball's physics step and the solver that putts a simulated
// ball at every aim of the cup's row.
//
// Readings of the geometry: a point (x, y) lies in a circle of radius r
// around (cx, cy) when (x - cx)^2 + (y - cy)^2 <= r^2; a triangle has its
// corners rounded half to even and holds the points inside it or on an edge;
// degrees become radians as d x pi / 180; positions and angles are doubles
// with the C library's atan2, cos and sin, rounded half to even, the whole
// part being truncation.
#include <array>
#include <functional>
#include <vector>

namespace pm::games {

class GameDraws;

inline constexpr int kGolfSceneWidth = 560;
inline constexpr int kGolfSceneHeight = 580;
inline constexpr int kGolfTeeX = 200, kGolfTeeY = 540;
inline constexpr int kGolfStartSpeed = 34;
inline constexpr int kGolfCupRadius = 9;
inline constexpr int kGolfCaptureRadius = 19;
inline constexpr int kGolfLipRadius = 17;
inline constexpr int kGolfSolverSteps = 101;

struct GolfPoint {
  int x = 0, y = 0;
};
struct GolfTriangle {
  std::array<GolfPoint, 3> corners{};
  // Inside or on an edge.
  bool Contains(int x, int y) const {
    const long long d1 = Cross(corners[0], corners[1], x, y);
    const long long d2 = Cross(corners[1], corners[2], x, y);
    const long long d3 = Cross(corners[2], corners[0], x, y);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
  }

 private:
  static long long Cross(GolfPoint a, GolfPoint b, int x, int y) {
    return static_cast<long long>(b.x - a.x) * (y - a.y) - static_cast<long long>(b.y - a.y) * (x - a.x);
  }
};
bool InCircle(int x, int y, int cx, int cy, int r);

// Lip sector i around the cup (0 right, 2 above, 4 left, 6 below).
GolfTriangle LipSector(int cupX, int cupY, int i);
// Sector k of a hill (screen angle -30 k degrees).
GolfTriangle MountSector(int hx, int hy, int radius, int k);

// Ball states; 5-12 are the pause after a stop.
enum GolfBallState : int {
  kBallReady = 0,
  kBallRolling = 1,
  kBallHoled = 2,
  kBallMissed = 3,
  kBallStopped = 4
};

// The ball (TPlayer of golf).
struct GolfBall {
  int MinX = 0, MaxX = kGolfSceneWidth;
  int X = kGolfTeeX, Y = kGolfTeeY;
  double XF = kGolfTeeX, YF = kGolfTeeY;
  int Speed = kGolfStartSpeed;
  double Angle = 0;
  int StartX = kGolfTeeX, StartY = kGolfTeeY;
  int State = kBallReady;

  void Reset();
};

struct GolfMount {
  int x = 0, y = 0, radius = 160;
  bool operator==(const GolfMount&) const = default;
};

class GolfGreen {
 public:
  explicit GolfGreen(GameDraws* draws = nullptr) : draws_(draws) {}

  // The cup and the hills as they are now.
  int CupX = 280, CupY = 90;
  std::array<GolfMount, 2> Mounts{};
  int AbsentMount = -1;
  // How many hills the green has (the hill tables of a committed green may
  // hold one).
  int MountCount = 2;
  std::vector<int> Solutions;
  bool StraightShot = false;

  bool MountPresent(int h) const { return h < MountCount && h != AbsentMount; }
  bool InCup(int x, int y) const { return InCircle(x, y, CupX, CupY, kGolfCupRadius); }
  bool InCapture(int x, int y) const { return InCircle(x, y, CupX, CupY, kGolfCaptureRadius); }

  // One step of a ball; true when a hill pushed it. With `simulate` false a
  // holed ball calls onHoled and a ball coming to rest in the cup onRest.
  bool StepBall(GolfBall& ball, bool simulate);
  // Steps 1-2 of the solver: every aim x 0..560 on the cup's row.
  void SolveAims();
  // The whole solver: SolveAims, then a hill may go.
  void FindPuttSolutions();
  void NewGolfGreen();

  // Called when a real putt drops in (the sound and the booking) and when a
  // holed real putt comes to rest (the cheer).
  std::function<void()> onHoled;
  std::function<void()> onRest;
  // Called by every solution found (the window's EndCount goes back to -1).
  std::function<void()> onSolution;

  GolfBall SimBall;

 private:
  // The lip sectors and the hills' sectors of the cup and hills as they were
  // last met; StepBall makes them again when the cup or a hill has moved.
  struct Shapes {
    bool made = false;
    int cupX = 0, cupY = 0;
    std::array<GolfMount, 2> mounts{};
    std::array<GolfTriangle, 8> lip{};
    // The box around the lip sectors: a place outside it is in none.
    int lipLeft = 0, lipRight = 0, lipTop = 0, lipBottom = 0;
    std::array<std::array<GolfTriangle, 12>, 2> hill{};
    // The box around each hill sector: a place outside it is not in the sector.
    struct Box {
      int left = 0, right = 0, top = 0, bottom = 0;
      bool Holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    };
    std::array<std::array<Box, 12>, 2> hillBox{};
  };
  // What one aim of SolveAims came to, and which hills acted on its ball
  // (bit h: hill h was the hill holding the ball at some step).
  struct AimOutcome {
    bool holed = false;
    bool hill = false;
    unsigned hillsMet = 0;
  };
  // The green an outcome table was made on.
  struct SolvedGreen {
    int cupX = 0, cupY = 0;
    std::array<GolfMount, 2> mounts{};
    int mountCount = 0, absentMount = -1;
    int minX = 0, maxX = 0, startX = 0, startY = 0;
    bool operator==(const SolvedGreen&) const = default;
  };

  const Shapes& CurrentShapes();
  bool StepBall(GolfBall& ball, bool simulate, unsigned* hillsMet);
  SolvedGreen GreenNow() const;
  // SolveAims; with `reuse` the outcomes of the last solve stand for every
  // aim whose ball never met the hill taken away since.
  void SolveAims(bool reuse);
  void FindPuttSolutions(bool reuse);

  int Draw(int n);
  GameDraws* draws_;
  Shapes shapes_;
  std::vector<AimOutcome> outcomes_;
  SolvedGreen outcomesGreen_;
  bool outcomesValid_ = false;
};

}  // namespace pm::games
