#pragma once
// Printing worksheets from the main window: the print window made in its
// place of the start-up order, the print button (and <F12>), and the
// player's print settings following the operation-state load.
#include <QWidget>
#include <string>

namespace pm {

class MainWindowHost;
struct MainState;

// True when the setting "クライアント側でも印刷" is on or this PC is the
// installation's server.
bool IsPrintServer(const MainState& state);

QWidget* CreatePrintWindow(MainWindowHost& form);
// MainWindow.bbPrintClick.
void bbPrintClick(MainWindowHost& form);
// The player's print settings, as the operation-state load restores them.
void LoadPrintSettingsOf(MainWindowHost& form, const std::string& playerName);

}  // namespace pm
