#pragma once
// The main window's side of the all-results window: "実施したすべてのテストの
// 成績" on the records page and <Shift>+<F11> open it for the current player.
#include <QWidget>

namespace pm {

class ShellHost;
class AllResultsWindow;

// Connects the records page's button and the key map's action.
void AttachAllResults(ShellHost& form);
// Start-up window 18: the all-results window `AllResultsWindow`, made at
// its first opening.
inline constexpr int kAllResultsOrder = 18;
QWidget* CreateAllResultsWindow(ShellHost& form);
// MainWindow.AllResultsClicked: the report of the current player, shown
// modally.
void AllResultsClicked(ShellHost& form);
AllResultsWindow* FindAllResultsWindow(ShellHost& form);

}  // namespace pm
