#pragma once
// The game windows that the hub opens, by GameKind. Each game adds its play
// routine to the registry when it is built into the program; a kind without
// one leaves the hub as a game that reports nothing would (ResultCode 2).
#include <QImage>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "games/GameKinds.h"

namespace pm::games {

class GameHubWindow;

// The modal result of a game window.
enum class GameModal { Yes, No, Cancel };

// What the hub sets on a game window before showing it.
struct GamePreset {
  int kind = 0;
  // MatchLabel + the game's caption suffix.
  std::string caption;
  std::string playerName;
  // The hub's cheering characters (imlMyChara := imlAnime).
  std::vector<QImage> characters;
  // The game's own "自動進行" box (soccer: control item 3 "自動進行" when
  // set, else item 0 "マウス").
  bool autoPlay = false;
  // The item the hub chooses in the game's main option box (laps, holes,
  // points, hurdles, time, innings); -1 for none.
  int optionItem = -1;
  // Open the game's settings at the start.
  bool openSettingsAtStart = false;
  // The penalty kick's "選択位置の表示".
  bool showChoiceFrame = false;
};

// What the hub reads back after the game window has closed.
struct GameReadBack {
  // The game's "自動進行" choice, for the games that hand it back.
  std::optional<bool> autoPlay;
};

// A long game (soccer, baseball) as the result window sees it while the
// game window stays open behind it.
class LongGameWindow {
 public:
  virtual ~LongGameWindow() = default;
  // Soccer: a goal replay of this game has been kept.
  virtual bool ReplayKept() const { return false; }
  // Baseball: shows the batting data of the game.
  virtual void ShowBattingData() {}
  // Soccer: saves the kept goal replay under a name the user chooses.
  virtual void SaveReplayManually() {}
};

// A play routine: creates the game window with the hub as its owner, applies
// the preset, shows it modally, fills the read-back and frees the window. A
// long game announces its open window to the hub (GameHubWindow::SetOpenLongGame)
// for the result window's link.
using GamePlayRoutine =
    std::function<GameModal(GameHubWindow& hub, const GamePreset& preset, GameReadBack& readBack)>;

// Adds (or replaces) the play routine of a kind.
void RegisterGameWindow(int kind, GamePlayRoutine routine);
// Removes it again (tests).
void UnregisterGameWindow(int kind);
const GamePlayRoutine* FindGameWindow(int kind);

// How the hub shows the window of a kind (its description's play); nullptr
// for a kind without a window of its own.
const PlayRoutineInfo* FindPlayRoutine(int kind);

}  // namespace pm::games
