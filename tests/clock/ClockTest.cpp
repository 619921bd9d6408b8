// The clock view apart from the main window: the figures' patterns, the
// instruction screen, the alarm digits and their conversion between the
// stopwatch and the clock, and the timer settings window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QToolButton>
#include <set>

#include "clock/AlarmWindow.h"
#include "clock/ClockEntry.h"
#include "clock/ClockFigures.h"
#include "clock/ClockScreen.h"
#include "testrun/ClockStrip.h"

namespace pm {
namespace {

TEST(ClockFigures, PatternTwoMovesEveryoneAndWraps) {
  ClockFigureState s = PlaceClockFigures(2);
  EXPECT_EQ(s.figures[0].x, 60);
  EXPECT_EQ(s.figures[5].x, 710);
  EXPECT_EQ(s.figures[5].y, 210);
  StepClockFigures(s);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.figures[static_cast<std::size_t>(i)].x, 70 + 130 * i);
  s.figures[3].x = 855;
  StepClockFigures(s);
  EXPECT_EQ(s.figures[3].x, -60);  // past 858: back at the left
}

TEST(ClockFigures, LoopingPatternsStayOnScreenAndStartAgain) {
  for (int pattern : {0, 1, 3}) {
    ClockFigureState s = PlaceClockFigures(pattern);
    std::set<int> moved;
    std::set<std::string> counters;
    bool restarted = false;
    const ClockFigureState start = s;
    for (int step = 0; step < 3000; ++step) {
      const ClockFigureState before = s;
      StepClockFigures(s);
      for (int i = 0; i < 6; ++i) {
        const ClockFigure& f = s.figures[static_cast<std::size_t>(i)];
        EXPECT_GE(f.x, -60) << pattern << " " << step;
        EXPECT_LE(f.x, 870) << pattern << " " << step;
        EXPECT_GE(f.y, 60) << pattern << " " << step;
        EXPECT_LE(f.y, 230) << pattern << " " << step;
        if (f.x != before.figures[static_cast<std::size_t>(i)].x ||
            f.y != before.figures[static_cast<std::size_t>(i)].y)
          moved.insert(i);
      }
      if (step > 0 && s.c1 == start.c1 && s.c2 == start.c2 && s.c3 == start.c3) restarted = true;
      if (HasFatalFailure()) return;
    }
    EXPECT_EQ(moved.size(), 6u) << pattern;
    EXPECT_TRUE(restarted) << pattern;
  }
}

TEST(ClockFigures, PatternZeroRunsTheLoop) {
  ClockFigureState s = PlaceClockFigures(0);
  s.figures[0] = {720, 70};
  StepClockFigures(s);
  EXPECT_EQ(s.figures[0].x, 740);  // still on the top row
  StepClockFigures(s);
  EXPECT_EQ(s.figures[0].y, 85);  // down the right edge
  s.figures[0] = {740, 205};
  StepClockFigures(s);
  EXPECT_EQ(s.figures[0].x, 720);
  EXPECT_EQ(s.figures[0].y, 215);
  StepClockFigures(s);
  EXPECT_EQ(s.figures[0].x, 700);  // left along the bottom
}

TEST(ClockAlarmDigits, TypedAndConverted) {
  struct Case {
    bool stopwatch;
    std::string typed;
    std::string stopwatchAlarm, clockAlarm;
  } cases[] = {
      {true, "0130", "01:30", ""},  {true, "6000", "", ""},
      {true, "0960", "", ""},       {false, "2015", "", ""},
      {false, "1259", "", "12:59"}, {true, "０１３０", "01:30", ""},  // full width counts
      {true, "013", "", ""},                                          // three characters set nothing
  };
  const QTime now(10, 0);
  for (const Case& c : cases) {
    ClockAlarm a;
    a.stopwatchMode = c.stopwatch;
    for (const QChar ch : QString::fromStdString(c.typed)) {
      const std::string half = QString(ch).toStdString();
      const char d = ch.unicode() >= 0xFF10 && ch.unicode() <= 0xFF19
                         ? static_cast<char>('0' + ch.unicode() - 0xFF10)
                         : half[0];
      a.TypeDigit(d, now);
    }
    // Only four valid digits make an alarm (the shown text of fewer is partial).
    const auto complete = [](const std::string& t) { return t.size() == 5 ? t : std::string(); };
    if (c.stopwatch) EXPECT_EQ(complete(a.stopwatchAlarm), c.stopwatchAlarm) << c.typed;
    if (!c.stopwatch) EXPECT_EQ(complete(a.clockAlarm), c.clockAlarm) << c.typed;
  }
  EXPECT_TRUE(IsValidAlarmDigits("０１３０", true));
  EXPECT_FALSE(IsValidAlarmDigits("6", true));
  EXPECT_FALSE(IsValidAlarmDigits("2", false));
  EXPECT_TRUE(IsValidAlarmDigits("", false));
}

TEST(ClockAlarmDigits, TakenFromTheAnswerBoxOnEntering) {
  struct Case {
    bool stopwatch;
    std::string text, stopwatchAlarm, clockAlarm;
  } cases[] = {
      {true, "0130", "01:30", "03:21"},  // and the clock alarm it stands for
      {true, "6000", "", ""},
      {true, "0960", "", ""},
      {false, "2015", "", ""},
      {false, "1259", "59:59", "12:59"},
      {true, "０１３０", "01:30", "03:21"},
      {true, "013", "", ""},
      {true, "01300", "", ""},
  };
  for (const Case& c : cases) {
    ClockAlarm a;
    a.stopwatchMode = c.stopwatch;
    EXPECT_EQ(TakeAlarmOnEntry(a, c.text, QTime(15, 20)), !c.clockAlarm.empty()) << c.text;
    EXPECT_EQ(a.stopwatchAlarm, c.stopwatchAlarm) << c.text;
    EXPECT_EQ(a.clockAlarm, c.clockAlarm) << c.text;
    if (!c.clockAlarm.empty()) EXPECT_EQ(a.alarmSetTime, "03:20:00") << c.text;  // 12-hour form
  }
}

TEST(ClockAlarmDigits, ClockAlarmWithoutSetTimeIsMeasuredFromNow) {
  ClockAlarm a;
  a.stopwatchMode = false;
  a.clockAlarm = "10:30";
  a.ShowClock(QTime(10, 0));
  EXPECT_EQ(a.alarmSetTime, "10:00:00");
  EXPECT_EQ(a.stopwatchAlarm, "30:00");
  // An alarm more than an hour away stands as 59:59 and is kept.
  ClockAlarm b;
  b.stopwatchMode = false;
  b.clockAlarm = "09:30";
  b.ShowClock(QTime(10, 0));
  EXPECT_EQ(b.stopwatchAlarm, "59:59");
  EXPECT_EQ(b.savedClockAlarm, "09:30");
}

// ---------------------------------------------------------------------------
// The instruction screen.

std::vector<QImage> RedFigures() {
  std::vector<QImage> images;
  for (int i = 0; i < 12; ++i) {
    QImage img(70, 70, QImage::Format_ARGB32);
    img.fill(QColor(0xFF, 0, 0));
    images.push_back(img);
  }
  return images;
}

int RedPixels(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); y += 2)
    for (int x = 0; x < img.width(); x += 2)
      if (img.pixelColor(x, y) == QColor(0xFF, 0, 0)) ++n;
  return n;
}

TEST(ClockScreen, BackgroundFiguresAndTexts) {
  const std::vector<QImage> figures = RedFigures();
  ClockScreenView v;
  v.figureImages = &figures;
  v.offset = 20;
  QImage picture(898, 330, QImage::Format_RGB32);
  ClockFigureState s = PlaceClockFigures(2);
  DrawClockScreen(picture, v, s);
  EXPECT_EQ(picture.pixelColor(2, 2), QColor(Qt::white));
  EXPECT_GT(RedPixels(picture), 1000);
  EXPECT_EQ(s.figures[0].x, 60);  // not running: no step
  // Running: one step; rung: light pink; figures off: none drawn.
  v.running = true;
  v.alarmRings = 1;
  DrawClockScreen(picture, v, s);
  EXPECT_EQ(s.figures[0].x, 70);
  EXPECT_EQ(picture.pixelColor(2, 2), QColor(0xFF, 0xE0, 0xE0));
  v.showFigures = false;
  DrawClockScreen(picture, v, s);
  EXPECT_EQ(RedPixels(picture), 0);
  EXPECT_EQ(s.figures[0].x, 70);
  EXPECT_EQ(ClockTexts(true).label, "《アラーム時間》");
  EXPECT_EQ(ClockTexts(false).title, "■□■□■□■□■□■□■□■□■ 時計 ■□■□■□■□■□■□■□■□■");
}

// ---------------------------------------------------------------------------
// The timer settings window.

struct AlarmView {
  AlarmView() {
    AlarmWindowHost h;
    h.alarm = &alarm;
    h.stopwatchMode = [this] { return alarm.stopwatchMode; };
    h.switchMode = [this] {
      alarm.stopwatchMode = !alarm.stopwatchMode;
      ++switches;
    };
    h.now = [] { return QTime(15, 20); };
    window = std::make_unique<AlarmWindow>(h);
  }
  ClockAlarm alarm;
  int switches = 0;
  std::unique_ptr<AlarmWindow> window;
};

TEST(AlarmWindowTest, UpDownsWrapByMode) {
  AlarmView w;
  AlarmWindow::ShowHook() = [](AlarmWindow& f) {
    // Stopwatch: 59 -> 0 up, 0 -> 59 down.
    f.firstFieldSpinClick(-1);
    EXPECT_EQ(f.alarmEdit->text(), QStringLiteral("59:00"));
    f.firstFieldSpinClick(1);
    EXPECT_EQ(f.alarmEdit->text(), QStringLiteral("00:00"));
    f.secondFieldSpinClick(-1);
    EXPECT_EQ(f.alarmEdit->text(), QStringLiteral("00:59"));
    // The clock: 12 -> 1 up, 1 -> 12 down.
    f.clockButtonClick();
    EXPECT_EQ(f.alarmEdit->text(), QStringLiteral("03:20"));  // the time of day, 12-hour form
    EXPECT_EQ(f.firstUnitLabel->text(), QStringLiteral("(時)"));
    f.firstFieldSpinClick(-1);
    f.firstFieldSpinClick(-1);
    EXPECT_EQ(f.alarmEdit->text(), QStringLiteral("01:20"));
    f.firstFieldSpinClick(-1);
    EXPECT_EQ(f.alarmEdit->text(), QStringLiteral("12:20"));
    f.firstFieldSpinClick(1);
    EXPECT_EQ(f.alarmEdit->text(), QStringLiteral("01:20"));
    return 1;
  };
  EXPECT_EQ(w.window->imTimeClick(nullptr), 1);
  EXPECT_FALSE(w.alarm.stopwatchMode);
  EXPECT_EQ(w.alarm.clockAlarm, "01:20");
  // 01:20 lies ten hours after 03:20: the stopwatch stands at 59:59 and the
  // clock alarm is kept.
  EXPECT_EQ(w.alarm.stopwatchAlarm, "59:59");
  EXPECT_EQ(w.alarm.savedClockAlarm, "01:20");
  EXPECT_EQ(w.switches, 1);
  AlarmWindow::ShowHook() = nullptr;
}

TEST(AlarmWindowTest, ModeButtonsAndCancel) {
  AlarmView w;
  w.alarm.stopwatchAlarm = "01:30";
  w.alarm.alarmSetTime = "03:00:00";
  AlarmWindow::ShowHook() = [&w](AlarmWindow& f) {
    EXPECT_TRUE(f.stopwatchButton->isChecked());
    EXPECT_EQ(f.alarmEdit->text(), QStringLiteral("01:30"));
    f.stopwatchButtonClick();  // the mode already shown: nothing changes
    EXPECT_EQ(w.switches, 0);
    f.clockButtonClick();  // "時計": the clock alarm the stopwatch alarm stands for
    EXPECT_EQ(w.switches, 1);
    EXPECT_TRUE(f.clockButton->isChecked());
    EXPECT_EQ(f.alarmEdit->text(), QStringLiteral("03:21"));
    f.secondFieldSpinClick(1);
    return 2;
  };
  EXPECT_EQ(w.window->imTimeClick(nullptr), 2);
  // Cancel puts the four values back.
  EXPECT_EQ(w.alarm.stopwatchAlarm, "01:30");
  EXPECT_EQ(w.alarm.clockAlarm, "");
  EXPECT_EQ(w.alarm.alarmSetTime, "03:00:00");
  EXPECT_EQ(w.alarm.savedClockAlarm, "");
  AlarmWindow::ShowHook() = nullptr;
}

}  // namespace
}  // namespace pm

namespace pm {
namespace {

// The alarm lines (blue) stand below the lower row the loop patterns' figures
// run back along, so no figure covers them; without figures they stay under
// the key lines.
TEST(ClockScreen, AlarmLinesClearOfTheFiguresLowerRow) {
  const std::vector<QImage> figures = RedFigures();
  auto topOfBlue = [](const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const QColor c = picture.pixelColor(x, y);
        if (c.blue() > 200 && c.red() < 80 && c.green() < 80) return y;
      }
    return -1;
  };
  for (int pattern : {0, 1}) {
    ClockScreenView v;
    v.figureImages = &figures;
    QImage picture(898, 360, QImage::Format_RGB32);
    ClockFigureState s = PlaceClockFigures(pattern);
    DrawClockScreen(picture, v, s);
    EXPECT_GE(topOfBlue(picture), kClockFigureLowerRow + figures.front().height()) << pattern;
    v.showFigures = false;
    DrawClockScreen(picture, v, s);
    const int bare = topOfBlue(picture);
    EXPECT_GT(bare, 0);
    EXPECT_LT(bare, kClockFigureLowerRow + figures.front().height()) << pattern;
  }
}

}  // namespace
}  // namespace pm
