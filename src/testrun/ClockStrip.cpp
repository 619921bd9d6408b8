/*
 * Turns elapsed time, the time of day and the practice rate into the short texts of the clock
 * strip, paints such texts onto the strip's picture, and keeps the alarm of the clock view. Digits
 * go in through TypeDigit, which checks them, fills the alarm field of the current mode and lets
 * ShowClock work out the other mode's alarm. On a tick ShouldRing compares the clock text with the
 * alarm; CountRing is then told whether the sound started. Both work on ringCount, which ends the
 * ringing at 8.
 */
#include "testrun/ClockStrip.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <cstdio>

#include "foundation/text/JapaneseText.h"
#include "testrun/RunState.h"

namespace pm {

// Tenths are cut, not rounded, so the clock never shows time that has not passed: 61,999 ms gives
// 01:01.9. Without the cap only the part within the hour counts, and 3,661,000 ms gives 01:01.0.
std::string ClockTextFromElapsed(std::uint32_t elapsedMs, bool capAtHour) {
  if (capAtHour && elapsedMs >= 3600000u) return "59:59.9";
  const std::uint32_t inHour = elapsedMs % 3600000u;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%.2u:%.2u.%u", inHour / 60000u, (inHour / 1000u) % 60u,
                (inHour % 1000u) / 100u);
  return buffer;
}

namespace {
int Hour12(int hour) {
  const int h = hour % 12;
  return h == 0 ? 12 : h;
}
}  // namespace

std::string ClockTimeOfDay(const QTime& time) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%.2d:%.2d %s", Hour12(time.hour()), time.minute(),
                time.hour() < 12 ? "AM" : "PM");
  return buffer;
}

std::string AlarmSetTimeText(const QTime& time) {
  char buffer[16];
  // No AM or PM is kept, so ShowClock has to measure on a 12-hour dial; 13:05 becomes 01:05:00.
  std::snprintf(buffer, sizeof buffer, "%.2d:%.2d:00", Hour12(time.hour()), time.minute());
  return buffer;
}

StopwatchView ShowStopwatch(const TestRunState& run, bool checkMode, bool practiceMode) {
  StopwatchView view;
  if (!checkMode && !practiceMode) {
    view.text = "00:00.0";
    return view;
  }
  const int attempted = run.CountQuestionStates(0x7A, true);
  if (attempted == 0) {
    view.text = "☆ 練習スタート ☆";
    view.sentenceFont = true;
    return view;
  }
  const int right = run.CountQuestionStates(qstate::kDoneFirst, false);
  char buffer[16];
  // Rounded to a whole percent and padded to two places: 2 of 3 gives 67%, 1 of 20 gives a blank
  // and 5%.
  std::snprintf(buffer, sizeof buffer, "%2.0f%%", 100.0 * right / attempted);
  view.text = buffer;
  return view;
}

std::string SelectPromptText(bool playerChosen, bool testOpen) {
  if (playerChosen) return "[テスト選択]ボタンで，テストを選択して下さい。";
  if (testOpen) return "[プレイヤー選択]ボタンで，プレイヤーを選択して下さい。";
  return "上のボタンで，プレイヤーとテストを選択して下さい。";
}

void DrawTestClock(QImage& strip, const QColor& brush, const QFont& font, const std::string& text) {
  QPainter painter(&strip);
  painter.fillRect(strip.rect(), brush);
  painter.setFont(font);
  const QString caption = QString::fromStdString(text);
  const QFontMetrics metrics(font);
  const int x = (strip.width() - metrics.horizontalAdvance(caption)) / 2;
  const int y = (strip.height() - metrics.height()) / 2;
  painter.setPen(Qt::black);
  painter.drawText(x, y + metrics.ascent(), caption);
}

void DrawSelectPrompt(QImage& strip, const QColor& face, const QFont& font, const std::string& text,
                      const QImage* character) {
  QPainter painter(&strip);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(strip.rect(), face);
  QFont plain = font;
  plain.setBold(false);
  plain.setItalic(false);
  plain.setUnderline(false);
  painter.setFont(plain);
  const QString caption = QString::fromStdString(text);
  const QFontMetrics metrics(plain);
  const int w = metrics.horizontalAdvance(caption);
  const int h = metrics.height();
  const int x0 = (strip.width() - w) / 2;
  // The yellow plate with its outline of a pixel in the same colour, drawn
  // as one fill of the outline's outer edge: the same pixels without a
  // stroke's outline to work out, which the first screen waits for.
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::yellow);
  // The text starts at x0 + 20, which leaves 17 pixels of plate on either side of it and 10 above
  // and below.
  painter.drawRoundedRect(
      QRectF(QRect(QPoint(x0 + 3, 10), QPoint(x0 + w + 36, h + 29))).adjusted(-0.5, -0.5, 0.5, 0.5), 10.5,
      10.5);
  painter.setPen(Qt::blue);
  painter.drawText(x0 + 20, 20 + metrics.ascent(), caption);
  if (character && !character->isNull()) painter.drawImage(QPoint(x0 - 55, 15), *character);
}

bool IsValidAlarmDigits(const std::string& text, bool stopwatch) {
  const std::string half = HalfWidthOf(text);
  static const char* const kAllowed[4] = {nullptr, "0123456789", "012345", "0123456789"};
  // Longer texts must be refused before the loop, which indexes the four entries of kAllowed;
  // entry 0 is null because the first position depends on the mode.
  if (half.size() > 4) return false;
  for (std::size_t i = 0; i < half.size(); ++i) {
    const char* allowed = i == 0 ? (stopwatch ? "012345" : "01") : kAllowed[i];
    if (half[i] == '\0' || std::string(allowed).find(half[i]) == std::string::npos) return false;
  }
  return true;
}

namespace {
// "ab:cd" from typed digits: as typed while under 3, else 2 + ":" + the rest.
std::string ShownAlarm(const std::string& digits) {
  // Digits 123 show as 12:3 and 1234 as 12:34; only four digits reach the length of 5 that
  // ShowClock and ShouldRing take as complete.
  if (digits.size() < 3) return digits;
  return (digits.substr(0, 2) + ":" + digits.substr(2)).substr(0, 5);
}
int Seconds(const std::string& hhnnss) {
  const int h = std::atoi(hhnnss.substr(0, 2).c_str());
  const int n = hhnnss.size() >= 5 ? std::atoi(hhnnss.substr(3, 2).c_str()) : 0;
  const int s = hhnnss.size() >= 8 ? std::atoi(hhnnss.substr(6, 2).c_str()) : 0;
  return h * 3600 + n * 60 + s;
}
}  // namespace

bool ClockAlarm::TypeDigit(char c, const QTime& now) {
  if (c < '0' || c > ':') return false;
  if (alarmDigits.size() >= 4) return false;
  if (!IsValidAlarmDigits(alarmDigits + c, stopwatchMode)) return false;
  alarmDigits += c;
  (stopwatchMode ? stopwatchAlarm : clockAlarm) = ShownAlarm(alarmDigits);
  if (alarmDigits.size() == 4) alarmSetTime = AlarmSetTimeText(now);
  ShowClock(now);
  return true;
}

void ClockAlarm::ShowClock(const QTime& now) {
  char buffer[16];
  if (stopwatchMode && stopwatchAlarm.size() == 5) {
    if (!savedClockAlarm.empty()) {
      clockAlarm = savedClockAlarm;
    } else {
      alarmSetTime = AlarmSetTimeText(now);
      const int minutes = std::atoi(stopwatchAlarm.substr(0, 2).c_str());
      const int seconds = std::atoi(stopwatchAlarm.substr(3, 2).c_str());
      // Set at 12:50 with 15:30 on the stopwatch: 46200 + 930 is 47130, hour 13 becomes 1, and the
      // clock alarm is 01:05.
      const int at = Seconds(alarmSetTime) + minutes * 60 + seconds;
      int hours = (at / 3600) % 24;
      if (hours > 12) hours -= 12;
      std::snprintf(buffer, sizeof buffer, "%.2d:%.2d", hours, (at / 60) % 60);
      clockAlarm = buffer;
    }
  } else if (!stopwatchMode && clockAlarm.size() == 5) {
    // An alarm taken before any was typed (the answer box's digits on
    // entering the view) is measured from now.
    if (alarmSetTime.empty()) alarmSetTime = AlarmSetTimeText(now);
    const int alarm = Seconds(clockAlarm + ":00");
    const int set = Seconds(alarmSetTime);
    // An alarm earlier on the dial than the set time belongs to the next 12 hours: set at 12:50,
    // alarm 01:10 gives 43200 + 4200 - 46200 = 1200 seconds, so 20:00.
    const int d = set > alarm ? 12 * 3600 + alarm - set : alarm - set;
    // The stopwatch text has no hours, so an hour or more becomes 59:59; the true clock alarm is
    // saved, and stopwatch mode puts it back instead of reckoning from 59:59.
    if (d >= 3600) {
      stopwatchAlarm = "59:59";
      savedClockAlarm = clockAlarm;
    } else {
      std::snprintf(buffer, sizeof buffer, "%.2d:00", d / 60);
      stopwatchAlarm = buffer;
      savedClockAlarm.clear();
    }
  }
}

bool ClockAlarm::ShouldRing(const std::string& clockText, bool byTimer) const {
  if (stopwatchState != 1 || !byTimer) return false;
  const std::string shown = clockText.substr(0, 5);
  bool ring = false;
  // A stopwatch alarm matches for one second only, so once a ring is counted the count keeps the
  // ringing going; a clock alarm matches for a whole minute and needs no such help.
  if (stopwatchMode && stopwatchAlarm.size() == 5)
    ring = shown == stopwatchAlarm || ringCount > 0;
  else if (!stopwatchMode && clockAlarm.size() == 5)
    ring = shown == clockAlarm && ringCount < 8;
  return ring && ringCount < 8;
}

void ClockAlarm::CountRing(bool soundStarted) {
  // A sound that did not start leaves a count below 8 as it was, so a later tick can try again.
  if (soundStarted || ringCount >= 8) ++ringCount;
}

}  // namespace pm
