#pragma once
// The editor's two input assists on the main window: start-up windows 28
// "TFormFuncAssist" and 45 "TFormSpeCalAssist", made once and joined to the
// editor made before them (its hints, font, colours and option items) and to
// the player's symbol texts.
#include <QWidget>

namespace pm {

class TForm1;
class TFormFuncAssist;
class TFormSpeCalAssist;

QWidget* CreateFuncAssistWindow(TForm1& form);
QWidget* CreateSpeCalAssistWindow(TForm1& form);

// The assists made at start-up; nullptr before.
TFormFuncAssist* FuncAssistWindow();
TFormSpeCalAssist* SpeCalAssistWindow();

}  // namespace pm
