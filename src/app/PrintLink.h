#pragma once
// Printing worksheets from the main window: the print window made in its
// place of the start-up order, the print button (and <F12>), and the
// player's print settings following the operation-state load.
#include <QWidget>
#include <string>

namespace pm {

class TForm1;
struct MainState;

// True when the setting "クライアント側でも印刷" is on or this PC is the
// installation's server.
bool IsPrintServer(const MainState& state);

QWidget* CreatePrintWindow(TForm1& form);
// TForm1.bbPrintClick.
void bbPrintClick(TForm1& form);
// The player's print settings, as the operation-state load restores them.
void LoadPrintSettingsOf(TForm1& form, const std::string& playerName);

}  // namespace pm
