#pragma once
// The clock strip `imTime` above the question area: the clock text of a
// test-mode run, the practice rate, the start value, the choice prompt, and
// the alarm of the big clock view. The texts and the alarm rules are here,
// apart from any window; the drawing routines paint onto the strip's
// picture.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QTime>
#include <cstdint>
#include <string>

namespace pm {

class TestRunState;

// The clock text of elapsed milliseconds: "mm:ss.t". A test-mode run
// (`capAtHour`) stops at "59:59.9" after an hour, so that a longer run never
// looks faster than it was; the clock view's stopwatch starts again at
// "00:00.0" after each hour.
std::string ClockTextFromElapsed(std::uint32_t elapsedMs, bool capAtHour);
// The time of day as "hh:nn AM/PM" (12-hour hours).
std::string ClockTimeOfDay(const QTime& time);
// "hh:nn:00 AM/PM" cut to 8 characters: the time an alarm was typed.
std::string AlarmSetTimeText(const QTime& time);

// What the strip shows in check and practice modes (ShowStopwatch).
struct StopwatchView {
  std::string text;
  bool sentenceFont = false;  // the practice banner in the sentence font at 36 points
};
StopwatchView ShowStopwatch(const TestRunState& run, bool checkMode, bool practiceMode);

// The prompt of DrawSelectPrompt.
std::string SelectPromptText(bool playerChosen, bool testOpen);

// Fills the strip with `brush` and draws the text centred in `font`.
void DrawTestClock(QImage& strip, const QColor& brush, const QFont& font, const std::string& text);
// The choice prompt: blue text on a yellow rounded box, the map character
// `character` (may be null) to its left.
void DrawSelectPrompt(QImage& strip, const QColor& face, const QFont& font, const std::string& text,
                      const QImage* character);

// A text for IsValidAlarmDigits is converted to half width; then each
// present position must be: 1 "012345" (stopwatch) or "01" (clock),
// 2 any digit, 3 "012345", 4 any digit. An empty text passes.
bool IsValidAlarmDigits(const std::string& text, bool stopwatch);

// The alarm fields of the big clock view.
struct ClockAlarm {
  bool stopwatchMode = true;   // `StopwatchMode`
  int stopwatchState = 0;      // 0 idle, 1 running, 2 stopped
  std::string alarmDigits;     // up to 4 digits typed
  std::string stopwatchAlarm;  // "mm:ss" when complete
  std::string clockAlarm;      // "hh:nn" when complete
  std::string alarmSetTime;    // "hh:nn:00 AM/PM" cut to 8 characters
  std::string savedClockAlarm;
  int ringCount = 0;

  // A typed digit or ":" (the answer box in the clock view): appended when
  // fewer than 4 are typed and the digits stay valid; the shown alarm goes
  // to the mode's field. True when it was taken.
  bool TypeDigit(char c, const QTime& now);
  // Converts the complete alarm of one mode into the other (ShowClock).
  void ShowClock(const QTime& now);
  // One tick of `tmTest` in the clock view, after the clock text was
  // computed: true when the alarm sound is to play now. `byTimer` false for
  // a direct call (it never plays). The caller reports whether the sound
  // started with SoundStarted.
  bool ShouldRing(const std::string& clockText, bool byTimer) const;
  void CountRing(bool soundStarted);
  // The alarm's ringing is still possible (the count below 8).
};

}  // namespace pm
