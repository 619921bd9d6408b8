#pragma once
// Hide and seek without a window: the own character and the opponent's hide
// behind two of eight numbered covers, birds take covers away, a seeker looks
// into one place a round; a round without a find closes the searched place
// and narrows the walk, the first find ends the game. The model owns every
// draw, those of the scene included (the cheering frames, the poses, the
// fidget shake and the talk lines, made once at each painting of the scene
// in the painter's order), so a seed fixes a whole game.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pm::games {

class GameDraws;
class GameRecordServices;
class GameSounds;
struct GameHubState;

inline constexpr int kHideAndSeekSceneWidth = 737;
inline constexpr int kHideAndSeekSceneHeight = 490;
inline constexpr int kHideAndSeekPlaces = 8;
inline constexpr int kHideAndSeekOpeningTicks = 35;

struct HideAndSeekPoint {
  int x = 0, y = 0;
};
// Left and top inside, right and bottom outside.
struct HideAndSeekRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool Intersects(const HideAndSeekRect& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};

inline constexpr std::array<HideAndSeekPoint, 5> kHideAndSeekWaypoints{
    {{100, 230}, {230, 230}, {360, 230}, {490, 230}, {620, 230}}};
// The places beside each waypoint, as bit sets.
inline constexpr std::array<int, 5> kHideAndSeekNeighbours{0x11, 0x33, 0x66, 0xCC, 0x88};
inline constexpr std::array<HideAndSeekPoint, kHideAndSeekPlaces> kHideAndSeekPlacePoints{
    {{170, 330}, {300, 330}, {430, 330}, {560, 330}, {170, 130}, {300, 130}, {430, 130}, {560, 130}}};
// The cover of a place: (X - 15, Y - 10) to (X + 85, Y + 90).
HideAndSeekRect HideAndSeekCover(int place);

// The marks of a round (bits of Marks).
enum HideAndSeekMark : int {
  kMarkPlain = 1 << 0,
  kMarkBird = 1 << 1,
  kMarkPeeker = 1 << 2,
  kMarkGiant = 1 << 3,
  kMarkFootprints = 1 << 4,
  kMarkFidget = 1 << 5,
  kMarkSmall = 1 << 6,
  kMarkInvisible = 1 << 7,
  kMarkWarped = 1 << 8,
};
// The seeker's weight and the priority score of a hider's marks (the first
// mark in the order bird ... invisible decides; plain 10 and 0).
int HideAndSeekSeekWeight(int marks);
int HideAndSeekPriority(int marks);

enum class HideAndSeekUse { Own = 0, Opponent = 1, Seeker = 2, Bird = 3, Warp = 4 };

// An actor (TPlayer of the game): 0 own, 1 opponent, 2 the seeker.
struct HideAndSeekActor {
  int Kind = 0;
  int X = 0, Y = 0;
  int Speed = 12;
  int Dir = 0;
  HideAndSeekRect ArrivalBox;
  int CurWaypoint = 0, NextWaypoint = 0;
  int TargetX = 0, TargetY = 0;
  int Place = -1;
  bool Arrived = false;
  int Laps = 0;
  bool PassOnce = false;
  int Pose = 0;
  int TalkVariant = 0;
  int Marks = kMarkPlain;
  std::vector<HideAndSeekPoint> Trail;
  int Bird = -1;
  std::string Speech;

  bool Walking() const { return Dir != 0 && !Arrived; }
  bool Has(int mark) const { return (Marks & mark) != 0; }
};

inline constexpr int kBirdIdle = 255;
struct HideAndSeekBird {
  int X = 0, Y = 0;
  int Stage = kBirdIdle;  // 0 flying in, 1 landing, 2 flying off, 3 gone
  int LandX = 0, LandY = 0, ExitX = 0, ExitY = 0;
  int Place = -1;
  bool Closing = false;
};

// What one painting of the scene shows beyond the state: made by the model
// at each painting, with the draws in the painter's order.
struct HideAndSeekSprite {
  int x = 0, y = 0;  // draw position
  int frame = 0;
  bool raised = false;  // an odd (raised) frame: the small shadow
};
struct HideAndSeekScene {
  std::array<HideAndSeekSprite, 3> actors{};
  // Back to front by draw y.
  std::array<int, 3> order{0, 1, 2};
  std::vector<int> cheerFrames;
  // The cheering characters' effect (reveal): frame and place, or -1.
  std::vector<HideAndSeekSprite> cheerEffects;
  // Covers painted behind the giants and peekers (play), in order.
  std::vector<int> coversBehind;
  // Offsets of the other covers (play), by place.
  std::array<HideAndSeekPoint, kHideAndSeekPlaces> coverShake{};
  // The seeker faces right in the reveal.
  int seekerFrame = 0;
  // The warp mark shows (a warp was tried this tick).
  bool warpShown = false;
  // The tick the scene was made for.
  int tick = 0;
};

struct HideAndSeekTickResult {
  bool ended = false;
  int holdMs = 0;
};

class HideAndSeek {
 public:
  // sheetPlayers: characters of the own, the opponent's and the seeker's
  // sheet (0 for a missing seeker sheet: no draw, no seeker painted).
  HideAndSeek(GameDraws& draws, GameHubState& hub, GameSounds& sounds, GameRecordServices* records,
              std::array<int, 3> sheetPlayers, int characters, bool effectSounds, bool cheers);

  void Show();
  HideAndSeekTickResult Tick();

  // The player's choice while the own character still walks to choose.
  void MouseDown(int x, int y);
  // A key: digit 1-8 picks that place when open; any other key (0 here)
  // takes the preset place.
  void KeyChoice(int digit);
  bool Choosing() const { return !Opening && RevealCount < 0 && Actors[0].Laps >= 1; }

  int PickHideAndSeekPlace(HideAndSeekUse use);
  void StartHideAndSeekRound();
  void StepHideAndSeekWalker(int actor);
  void AssignBirds();
  void MoveBirds();
  void SeekerChooses();
  void CountHideAndSeekRound();
  void NarrowRange();
  std::string HideAndSeekResultDigits(int hider) const;
  int ResultCode() const;
  bool Won() const { return Result == 0; }
  // The hider the seeker found at the reveal, or -1.
  int FoundHider() const;
  bool IsHiderPlace(int place) const {
    return place >= 0 && (place == Actors[0].Place || place == Actors[1].Place);
  }

  // The player picked a place by hand this round.
  std::function<void()> onContestStart;
  // Called at the reveal's first tick (drivers print the round).
  std::function<void()> onReveal;

  std::array<HideAndSeekActor, 3> Actors;
  std::array<int, kHideAndSeekPlaces> PlaceNumbers{};
  int OpenPlaces = 8;
  int MinWaypoint = 0, MaxWaypoint = 4;
  int TickCount = 0;
  bool Opening = true;
  int RoundNo = 0;
  int RevealCount = -1;
  int Result = -1;
  bool ManualThisRound = false;
  HideAndSeekPoint WarpPos{-999, -999};
  bool WarpFailed = false;
  std::array<HideAndSeekBird, 2> Birds;
  std::array<std::array<int, 6>, 2> Stats{};
  // The round as it started (drivers).
  int RoundOpen = 8, RoundMin = 0, RoundMax = 4;
  // The outcome of this round's warp: 0 none, 1 own ok, 2 own failed, 3
  // opponent ok, 4 opponent failed.
  int WarpOutcome = 0;
  // Birds of the round that had a place with Closing (drivers), as "P:C".
  std::vector<std::pair<int, int>> RoundBirds;
  int MyPlayerIndex = 0, OpponentPlayerIndex = 0, SeekerIndex = 0;
  HideAndSeekScene Scene;

  // Makes the scene of one painting (draws included); every tick and every
  // round start calls it.
  void SceneStep();
  void PlaceSeekingActors(HideAndSeekScene& s, int t, const HideAndSeekActor& seeker);
  void PlaceRevealedActors(HideAndSeekScene& s, int t, const HideAndSeekActor& seeker);
  std::array<bool, kHideAndSeekPlaces> MarkCoversBehind(HideAndSeekScene& s) const;
  void ShakeFidgetCovers(HideAndSeekScene& s, int t, const HideAndSeekActor& seeker,
                         const std::array<bool, kHideAndSeekPlaces>& behind);
  void RevealCheersAndTalk();

 private:
  void SetTarget(HideAndSeekActor& a, int x, int y);
  void TalkLine(int hider, bool found);
  bool PlaceQualifies(HideAndSeekUse use, int place, bool birdWide) const;

  GameDraws& draws_;
  GameHubState& hub_;
  GameSounds& sounds_;
  GameRecordServices* records_;
  std::array<int, 3> sheetPlayers_;
  int characters_;
  bool effectSounds_, cheers_;
  bool warpTick_ = false;
};

}  // namespace pm::games
