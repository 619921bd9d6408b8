#pragma once
// The main window's side of the test selection window and the mode handling:
// MainWindow attaches both when it is made, and the start-up makes the window in
// its place of the start-up order.
#include <QWidget>

namespace pm {

class MainWindowHost;

// Connects the mode buttons, the range controls, next and previous, the
// answer button, the scroll buttons and the test-choice hooks of the window.
void AttachTestSelection(MainWindowHost& form);
// Start-up window 7: the test selection window `TestSelectionWindow`.
QWidget* CreateTestSelectionWindow(MainWindowHost& form);
// Start-up window 31: the organiser of the watch list, handed to the
// selection window.
QWidget* CreateWatchListOrganiser(MainWindowHost& form);

}  // namespace pm
