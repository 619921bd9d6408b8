#pragma once
// Records of the baseball game: the ball, the eighteen actors, the throw
// plan, the verdict plates and the batting statistics of a team.
#include <array>
#include <cstdint>

#include "ballgames/baseball/BaseballField.h"

namespace pm::baseball {

// What the batted ball is; also the order of the fielding places.
enum BattedBallKind : int {
  bkPitcher = 0,
  bkCatcher = 1,
  bkFirstBaseman = 2,
  bkSecondBaseman = 3,
  bkThirdBaseman = 4,
  bkShortstop = 5,
  bkLeftField = 6,
  bkCentreField = 7,
  bkRightField = 8,
  bkBunt = 9,
  bkStrikeout = 10,
  bkWalk = 11,
  bkLeftLineGrounder = 12,
  bkRightLineGrounder = 13,
  bkLeftLineFly = 14,
  bkLeftCentreLeft = 15,
  bkRightLineFly = 16,
  bkRightCentreTriple = 17,
  bkLeftCentreCentre = 18,
  bkRightCentreCentre = 19,
  bkHomeRun = 20,
};
inline bool IsExtraBaseKind(int kind) { return kind >= 12 && kind <= 19; }

// FoulCall: 0 fair; 1/2 pole flies left/right, 3/4 grounders past third or
// first, 5/6 flies down the left or right line, 7 the catcher's foul.
using FoulCall = std::uint8_t;

// BatterVerdict, also the image of the verdict plate.
enum BatterVerdict : int {
  bvSafe = 0,
  bvWalk = 1,
  bvOut = 2,
  bvStrikeout = 3,
  bvFoul = 4,
};

// Who holds the ball (holder), besides an actor index.
inline constexpr int kBallThrown = -1;
inline constexpr int kBallGround = -2;
inline constexpr int kBallFly = -3;
inline constexpr int kBallLineDrive = -4;

struct BaseballBall {
  PixelRect limits{0, 0, kBallRight, kFieldHeight};
  PixelPoint position;
  PixelPoint target;
  int speed = 0;
  double heading = 0;
  int size = 0;
  bool reached = false;
  int kind = 0;
  std::uint8_t receiver = 1;
  std::uint8_t previousReceiver = 0;
  int holder = 0;
  bool overTheFence = false;
};

enum ActorAction : std::uint8_t {
  acNone = 0,
  acPitching = 1,
  acBatting = 2,
  acMoveToPos = 3,
  acThrowing = 4,
  acCatching = 5,
  acDummyMove = 6,
};

// Actor numbers: fielders 0 .. 8, the batter, the runners who stood on
// first, second and third, the five waiting batters.
inline constexpr int kPitcher = 0;
inline constexpr int kCatcher = 1;
inline constexpr int kFirstBaseman = 2;
inline constexpr int kSecondBaseman = 3;
inline constexpr int kThirdBaseman = 4;
inline constexpr int kShortstop = 5;
inline constexpr int kLeftFielder = 6;
inline constexpr int kCentreFielder = 7;
inline constexpr int kRightFielder = 8;
inline constexpr int kBatter = 9;
inline constexpr int kRunnerFirst = 10;
inline constexpr int kRunnerSecond = 11;
inline constexpr int kRunnerThird = 12;
inline constexpr int kFirstWaiting = 13;
inline constexpr int kActorCount = 18;
inline constexpr int kNotOnField = 255;
inline constexpr int kFarAway = 99999;

struct BaseballActor {
  PixelRect limits{0, 0, kFieldWidth, kFieldHeight};
  PixelPoint position;
  PixelPoint target;
  int speed = 0;
  double heading = 0;
  int sprite = -1;
  bool standing = true;
  std::uint8_t action = acNone;
  int counter = 0;
  bool onDuty = false;
  bool done = false;
  int place = 0;
  PixelRect bodyBox;
  PixelPoint catchReach;
  PixelRect footBox;
  PixelRect spriteBox;
  double facing = 0;
  int ballDistance = kFarAway;
  PixelPoint interceptionPoint;
  std::uint8_t team = 0;
  std::uint8_t frame = 0;
  bool touched = false;
  std::uint8_t baseReached = 0;
  std::uint8_t basesToGo = kNotOnField;
  std::uint8_t jumpPhase = 0;
};

// Fielder numbers; 0 for none (the pitcher never receives a throw).
struct ThrowPlan {
  std::uint8_t first = 0;
  std::uint8_t second = 0;
  std::uint8_t third = 0;
  std::uint8_t cover = 0;
};

struct VerdictPlate {
  int image = bvOut;
  PixelPoint point{-1, -1};
  bool Used() const { return point.x != -1; }
};

struct TeamBattingRecord {
  int plateAppearances = 0;
  int atBats = 0;
  int average = 0;
  int homeRuns = 0;
  int strikeouts = 0;
  int walks = 0;
  int doubles = 0;
  int triples = 0;
  int singles = 0;
  int doublePlays = 0;
  int triplePlays = 0;
  int courseHits = 0;
  int courseAttempts = 0;
  int intentionalWalks = 0;
  int strongAtBats = 0;
  int multiHitInnings = 0;
  int strongAverage = 0;
  int strongHits = 0;
  int timesOnBase = 0;
  int onBaseAverage = 0;
  int everyInning = 1;
};

}  // namespace pm::baseball
