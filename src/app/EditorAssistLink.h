#pragma once
// The editor's two input assists on the main window: start-up windows 28
// "FunctionMarkAssistDialog" and 45 "SpecialCalculationAssistDialog", made once and joined to the
// editor made before them (its hints, font, colours and option items) and to
// the player's symbol texts.
#include <QWidget>

namespace pm {

class MainWindowHost;
class FunctionMarkAssistDialog;
class SpecialCalculationAssistDialog;

QWidget* CreateFuncAssistWindow(MainWindowHost& form);
QWidget* CreateSpeCalAssistWindow(MainWindowHost& form);

// The assists made at start-up; nullptr before.
FunctionMarkAssistDialog* FuncAssistWindow();
SpecialCalculationAssistDialog* SpeCalAssistWindow();

}  // namespace pm
