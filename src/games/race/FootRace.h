#pragma once
// The foot race without a window: two runners over 1 to 10 laps of an oval
// track, 15 markers a lap with the signs "1" and "2", one of which dashes
// the stretch after the marker. The player picks signs ahead of the own
// runner; unpicked stretches and all of the opponent's dash by an even draw;
// the runner behind gets a catch-up chance, the last three stretches of a lap
// a stumble. The model owns every draw, the scene's cosmetic ones included
// (made once per tick), so a seed fixes a whole race.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "games/quickframe/QuickOpening.h"

namespace pm::games {

class GameDraws;
class GameRecordServices;
class GameSounds;
struct GameHubState;

inline constexpr int kRaceSceneWidth = 700;
inline constexpr int kRaceSceneHeight = 450;
inline constexpr int kRaceMarkers = 15;
inline constexpr int kRaceOpeningTicks = 40;
inline constexpr int kRaceIntervalMs = 80;
inline constexpr int kRaceCelebrationMs = 120;
// Laps of the option list "１周" ... "１０周".
inline constexpr std::array<int, 6> kRaceLaps{1, 2, 3, 5, 7, 10};
// Laps of an option index (any other index: 1).
int LapsOfOption(int index);

struct RacePoint {
  int x = 0, y = 0;
};
// A rectangle with left and top inside, right and bottom outside.
struct RaceBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The player's lane corners 0-8; the opponent's lie 50 pixels higher.
inline constexpr std::array<RacePoint, 9> kOwnWaypoints{
    {{472, 335}, {560, 325}, {610, 265}, {610, 235}, {530, 175}, {90, 185}, {30, 225}, {30, 255}, {70, 335}}};
inline constexpr int kOpponentLaneRise = 50;
// The markers of a lap in running order.
inline constexpr std::array<RacePoint, kRaceMarkers> kMarkerPoints{{{540, 343},
                                                                    {605, 240},
                                                                    {565, 190},
                                                                    {470, 190},
                                                                    {375, 190},
                                                                    {280, 190},
                                                                    {185, 190},
                                                                    {90, 190},
                                                                    {30, 240},
                                                                    {66, 343},
                                                                    {161, 343},
                                                                    {221, 343},
                                                                    {281, 343},
                                                                    {341, 343},
                                                                    {401, 343}}};
inline constexpr int kSignSize = 26;
// Box 2m is sign "1" of marker m, box 2m + 1 sign "2" (26 x 26).
std::array<RaceBox, 2 * kRaceMarkers> SignBoxes();

inline constexpr int kNoChoice = -1;

// A runner (TPlayer of the race).
struct RaceRunner {
  int X = 0, Y = 0;
  int Speed = 4;
  std::array<RacePoint, 9> Waypoints{};
  int NextWaypoint = 1;
  float Heading = 0.0f;
  RaceBox ArrivalBox;
  int LapsDone = 0;
  int Segment = 0;
  std::array<std::uint8_t, 16> DashPattern{};
  int Streak = 0;
  int FallTicks = 0, FallShow = 0;
  int Distance = 0;

  bool Lying() const { return FallTicks > 0; }
};

// Per side: longest streak, dash stretches entered, markers passed, perfect
// flag.
struct RaceStats {
  int longest = 0, dashes = 0, markers = 0, perfect = 1;
};

// A cheering character as the scene shows it this tick.
struct RaceCheer {
  int frame = 0;
  int effect = -1;  // -1 none, else the frame of imlEffect
  int effectX = 0, effectY = 0;
};

struct RaceTickResult {
  bool ended = false;
  int intervalMs = 0;  // 120 once the winner is known
};

class FootRace {
 public:
  // sheetPlayers: the characters of the own and the opponent sheet;
  // characters: the cheering characters of the scene.
  FootRace(GameDraws& draws, GameHubState& hub, GameSounds& sounds, GameRecordServices* records,
           std::array<int, 2> sheetPlayers, int characters, bool effectSounds, bool cheers);

  // Showing: the runner sprites' characters, "OPENING", the runners, the
  // laps of `optionIndex`, the statistics.
  void Show(int optionIndex);
  // One tick of tickTimer; `listOpen`: the option list is dropped down.
  RaceTickResult Tick(bool listOpen = false);

  // The option during the opening; false (nothing changes) afterwards.
  bool ChooseOption(int index);
  // A left click on the scene; a key "1" (sign 0) or "2" (sign 1).
  void MouseDown(int x, int y);
  void KeyPick(int sign);
  // Pick at marker m with sign c when still open.
  void Pick(int m, int c);

  // Steps one runner (0 player, 1 opponent).
  void StepRunner(int side);
  void ResetRunner(int side);
  void NewLapDashPattern(int side);

  std::string RunResultDigits(int side);
  int ResultCode() const;
  bool Won() const { return Result == 0; }
  bool Opening() const { return opening_.Opening; }

  // Texts of the scene.
  std::string LapText(int side) const;
  std::string RatioText(int side) const;
  std::string SideText(int side) const;

  RaceRunner& Runner(int side) { return side == 0 ? Own : Opp; }
  const RaceRunner& Runner(int side) const { return side == 0 ? Own : Opp; }

  // Called at the end of a contest game's opening.
  std::function<void()> onContestStart;
  // Called after each runner step and when the photo finish starts.
  std::function<void(int side)> onStep;
  std::function<void()> onPhoto;

  RaceRunner Own, Opp;
  std::array<RaceBox, 2 * kRaceMarkers> Boxes;
  std::array<int, kRaceMarkers> Choices{};
  int KeyMarker = 0;
  // Per lap 0-10, marker and sign: 1 dash.
  std::array<std::array<std::array<std::uint8_t, 2>, kRaceMarkers>, 11> DashGrid{};
  std::array<RaceStats, 2> Stats{};
  int Tick_ = 0;  // ticks of the race phase
  int Laps = 2;
  int OptionIndex = 1;
  int Result = -1;  // -1 undecided, 1 lost, 0 won
  int FinishCount = -1;
  int PhotoCount = -1;
  // The tick the scene was made for and its cheering characters.
  int SceneTick = 0;
  std::vector<RaceCheer> Cheers;
  // The characters of the sheets the sprites are cut from.
  int MyPlayerIndex = 0, OpponentPlayerIndex = 0;
  // The signs have been painted onto the track (from race tick 0).
  bool SignsShown = false;

  const QuickOpening& OpeningState() const { return opening_; }

 private:
  void EndOpening();
  void RaceStep();
  void SceneStep();
  bool PassesMarker(const RaceRunner& r) const;

  // The way from a runner to its next corner, `dy` up and `dx` right: the
  // angle as the runner keeps it, and that angle's cosine and sine. Laps run
  // over the same ground, so after the first lap most steps meet an offset
  // met before: a race keeps what it has worked out (a table of offsets,
  // made at the first step).
  struct Direction {
    std::int32_t key = -1;
    float heading = 0.0f;
    double cos = 0.0, sin = 0.0;
  };
  static constexpr int kDirectionBits = 12;
  Direction DirectionTo(int dy, int dx);
  std::vector<Direction> directions_;

  GameDraws& draws_;
  GameHubState& hub_;
  GameSounds& sounds_;
  GameRecordServices* records_;
  std::array<int, 2> sheetPlayers_;
  int characters_;
  bool effectSounds_, cheers_;
  QuickOpening opening_{kRaceOpeningTicks};
};

}  // namespace pm::games
