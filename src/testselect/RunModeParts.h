#pragma once
// What the files of the mode handling (RunModes.cpp, RunRange.cpp) share.
#include "testrun/RunState.h"
#include "testselect/RunModesHost.h"

class QSpinBox;

namespace pm {

// The run list's rules as the modes and the count and order controls set
// them.
RunListRules RulesOf(RunModesHost& form);
// The main window's random draw (0 when it has none).
RandomBelow RandomOf(RunModesHost& form);
// Sets a spin box's range and value without its change signal.
void SetSpin(QSpinBox* box, int minimum, int maximum, int value);

}  // namespace pm
