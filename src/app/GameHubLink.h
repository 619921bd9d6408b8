#pragma once
// The game hub of the main window, on a host that is the main window
// (volume keys, teacher edit mode, font, place, BGM). The start registers
// every game in the hub's place of the start-up order (JoinGameHub); the
// hub itself is made when league and tournament duels first open it
// through GameHub().
#include <QWidget>

namespace pm {

class MainWindowHost;
namespace games {
class GameHubWindow;
}

inline constexpr int kGameHubOrder = 22;
// Adds the play routine of every game with a window of its own to the hub
// (the games listed in games/GameKinds.h); the program's start and the
// driver's hub call it.
void RegisterEveryGame();
void JoinGameHub(MainWindowHost& form);
QWidget* CreateGameHub(MainWindowHost& form);
// The hub, made now when it was not (nullptr without the start's windows).
games::GameHubWindow* GameHub();
// The hub when it has been made, else nullptr.
games::GameHubWindow* GameHubIfMade();

}  // namespace pm
