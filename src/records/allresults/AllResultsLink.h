#pragma once
// The main window's side of the all-results window: "実施したすべてのテストの
// 成績" on the records page and <Shift>+<F11> open it for the current player.
#include <QWidget>

namespace pm {

class TForm1;
class TFormObserve;

// Connects the records page's button and the key map's action.
void AttachAllResults(TForm1& form);
// Start-up window 18: the all-results window `TFormObserve`.
QWidget* CreateAllResultsWindow(TForm1& form);
// TForm1.btAllTestHyoujiClick: the report of the current player, shown
// modally.
void btAllTestHyoujiClick(TForm1& form);
TFormObserve* AllResultsWindow(TForm1& form);

}  // namespace pm
