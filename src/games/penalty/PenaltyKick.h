#pragma once
// The penalty kick without a window: five kicks a side, then sudden-death
// pairs; the player chooses the third of the goal for the own kicks and the
// keeper's dive for the opponent's. The model owns every draw and all state,
// the cosmetic draws of the scene included (made once per tick in the
// scene's order), so the painter only reads and a seed fixes a whole game.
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

// A rectangle of scene pixels, both edges inside.
struct PKZone {
  int left, top, right, bottom;
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};
// The thirds of the goal; directions are -1 left, 0 centre, 1 right.
inline constexpr PKZone ZoneLeft{106, 193, 188, 303};
inline constexpr PKZone ZoneCentre{189, 193, 272, 303};
inline constexpr PKZone ZoneRight{273, 193, 355, 303};
// The third under a point: -1, 0 or 1, or 2 for none.
int ZoneAt(int x, int y);
inline constexpr int kNoZone = 2;

inline constexpr int kPKSceneWidth = 470;
inline constexpr int kPKSceneHeight = 480;
inline constexpr int kCloudWidth = 530;

struct PKSprite {
  int x = 0, y = 0, frame = 0;
};

struct PKKickStats {
  int taken = 0;
  int cleanGoals = 0;
  int saves = 0;
  int goalsAfterTouch = 0;
  int touchedConceded = 0;
};

// The score of a shoot-out: the entries of the current block of ten kicks,
// the statistics and the decision. Kick n of the own team (side 0) has an
// even number in a hub game.
struct PKScore {
  std::array<int, 5> OwnKicks{};
  std::array<int, 5> OppKicks{};
  std::array<PKKickStats, 2> KickStats{};
  int KickNo = 0;
  int Decision = 0;  // 0 undecided, 1 the YesSide lost, 2 it won

  // A new block of ten kicks begins at kick 0, 10, 20 ...
  void StartKick();
  // Books kick KickNo by `side`: the entry, the statistics, the decision
  // (regular kicks and sudden-death pairs); then KickNo + 1.
  void BookKick(int side, bool scored, bool touched, int yesSide, bool oneKick);
  int OwnSum() const;
  int OppSum() const;
  // Ten "%.8d" fields of side s.
  std::string ResultDigits(int side) const;
};

struct PKOptions {
  bool oneKick = false;
  int kickingSide = 0;
  int yesSide = 0;
  int ownPicture = 0;  // one-kick mode: the players of the sheets
  int oppPicture = 0;
  bool effectSounds = true;
  bool cheers = true;
  bool showChoiceFrame = false;  // "選択位置の表示"
  int characters = 6;            // cheering characters
};

// What a tick asks of its caller.
struct PKTickResult {
  bool ended = false;
  // Milliseconds the game's timer holds before its next tick (sleeps and
  // sounds played to their end); a headless run does not wait.
  int holdMs = 0;
};

// A cheering character as the scene shows it.
struct PKCheer {
  int frame = 0;
  int effect = -1;  // -1 none, else the effect sprite's frame
  int effectX = 0, effectY = 0;
};

class PenaltyKick {
 public:
  // sheetPlayers: the players of the own and the opponent sheet.
  PenaltyKick(GameDraws& draws, GameHubState& hub, GameSounds& sounds, GameRecordServices* records,
              PKOptions options, std::array<int, 2> sheetPlayers);

  // Showing: sprites, the opening sound, the first kick's set-up, the first
  // scene.
  void Show();
  // One tick of the game loop.
  PKTickResult Tick();
  // The player's choice by key or click; nothing once the ball is kicked.
  void ChooseDirection(int dir);
  void MouseDown(int x, int y);
  void MouseMove(int x, int y);
  void SetShowChoiceFrame(bool on) { options_.showChoiceFrame = on; }

  // The result once ended (or when the window closes early).
  int ResultCode() const;
  std::string ResultDigits() const { return score.ResultDigits(0); }
  bool Won() const { return score.Decision == 2; }

  // Called after a set-up and after the kick, so the window can set the
  // hover frame again for the pointer's present place.
  std::function<void()> onRefreshHover;
  // Called at every set-up (the window drops one pending key and click).
  std::function<void()> onSetUp;
  // Called at the end of the opening of a contest game (the caption gets
  // " ～ 全国大会対象試合").
  std::function<void()> onContestStart;
  // Called when a kick has been judged (drivers print it).
  std::function<void()> onJudged;

  const PKOptions& Options() const { return options_; }

  PKScore score;
  int KickingSide = 0;
  int KickDir = 0, AimedDir = 0, KeeperDir = 0;
  bool Opening = false, RunUp = false, Kicked = false;
  int TickCount = 0;  // Tick of the opening and the wait
  int AfterKick = -1;
  int TouchState = 0;
  bool Scored = false;   // the last judged kick scored
  bool Touched = false;  // the last judged kick was touched
  bool ManualThisKick = false;
  int Highlighted = 0;
  int HighlightTicks = 0;
  // The frame the scene shows this tick (HighlightTicks > 0 with the box on).
  bool FrameShown = false;
  std::array<int, 2> TeamFrames{}, TeamPlayers{}, KickerPos{};
  // Sheet player of each position of the shuffled order.
  std::array<std::vector<int>, 2> Order;
  PKSprite Own, Opp, Ball, BallPrev;
  int ShadowX = 0, ShadowY = 0;
  int HopPhase = 0;
  int CloudOffset = 0;
  std::vector<PKCheer> Cheers;
  // The sheet players the result window shows.
  int MyPlayerIndex = 0, OpponentPlayerIndex = 0;

 private:
  void PreparePKSprites();
  void SetUpKick();
  int MovePK();
  int JudgeKick();
  void NextKicker();
  void SceneStep();
  int KickerBase(int side) const;
  PKSprite& Kicker() { return KickingSide == 0 ? Own : Opp; }
  PKSprite& Keeper() { return KickingSide == 0 ? Opp : Own; }

  GameDraws& draws_;
  GameHubState& hub_;
  GameSounds& sounds_;
  GameRecordServices* records_;
  PKOptions options_;
  std::array<int, 2> sheetPlayers_;
};

}  // namespace pm::games
