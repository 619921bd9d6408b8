#pragma once
// Entering the clock view takes an alarm from the answer box: exactly four
// characters that pass IsValidAlarmDigits for the mode (full-width digits
// count) become the mode's alarm "12:34", which ShowClock then converts.
#include <QTime>
#include <string>

#include "testrun/ClockStrip.h"

namespace pm {

// The alarm text of four typed characters ("0130" -> "01:30"), or empty
// when they are not four valid digits for the mode.
std::string AlarmFromAnswerText(const std::string& text, bool stopwatch);
// Step 4 of bbSWClick for the alarm: sets the mode's alarm and converts it.
// True when the text was taken.
bool TakeAlarmOnEntry(ClockAlarm& alarm, const std::string& answerText, const QTime& now);

}  // namespace pm
