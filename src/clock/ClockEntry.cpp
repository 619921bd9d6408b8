/*
 * Turns a four-digit answer into an alarm for the current mode; a refused answer leaves the stored
 * alarm as it was.
 */
#include "clock/ClockEntry.h"

#include <QString>

#include "foundation/text/JapaneseText.h"

namespace pm {

std::string AlarmFromAnswerText(const std::string& text, bool stopwatch) {
  const std::string half = HalfWidthOf(text);
  if (QString::fromStdString(half).size() != 4 || !IsValidAlarmDigits(half, stopwatch)) return {};
  // The colon gives the form the display uses: "0730" becomes "07:30".
  return half.substr(0, 2) + ":" + half.substr(2, 2);
}

bool TakeAlarmOnEntry(ClockAlarm& alarm, const std::string& answerText, const QTime& now) {
  const std::string taken = AlarmFromAnswerText(answerText, alarm.stopwatchMode);
  if (taken.empty()) return false;
  (alarm.stopwatchMode ? alarm.stopwatchAlarm : alarm.clockAlarm) = taken;
  alarm.ShowClock(now);
  return true;
}

}  // namespace pm
