#pragma once
// The world-trip treasure hunt as the main window's neighbour: the player's
// trip record, saved at the player switch and reset at a player change.
namespace pm {

class MainWindowHost;

// Replaces the stand-in neighbour (a caller's own stays), at the creation.
void LinkTreasureHunt(MainWindowHost& form);

}  // namespace pm
