#pragma once
// The game hub of the main window: made in its place of the start-up order
// with every game registered, on a host that is the main window (volume
// keys, teacher edit mode, font, place, BGM). League and tournament duels
// open it through GameHub().
#include <QWidget>

namespace pm {

class MainWindowHost;
namespace games {
class GameHubWindow;
}

QWidget* CreateGameHub(MainWindowHost& form);
// The hub made at start-up; nullptr before.
games::GameHubWindow* GameHub();

}  // namespace pm
