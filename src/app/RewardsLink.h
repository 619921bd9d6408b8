#pragma once
// Puts the rest-time rewards on the main window: the rewards' object reads
// the window's player, contest state and settings, replaces the run's
// rewards stand-in and the reward services (unless the caller handed in its
// own), and builds the news page on the screen's `tsNews`.

namespace pm {

class MainWindowHost;

void LinkRestTimeRewards(MainWindowHost& form);

}  // namespace pm
