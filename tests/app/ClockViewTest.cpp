// The big clock and stopwatch on the main window, driven with keys and
// clicks: entering and leaving the view, the stopwatch's start, stop and
// reset, the switch to the clock, the alarm's reset and ring, the figures,
// the strip moving on with the animation timer, and the right clicks.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTimer>
#include <set>

#include "app/ClockLink.h"
#include "app/RunWindowSupport.h"
#include "app/WorkStateLink.h"
#include "clock/AlarmWindow.h"
#include "clock/ClockScreen.h"
#include "foundation/platform/Messages.h"
#include "rewards/MainRewards.h"
#include "rewards/title/TitleAnimation.h"
#include "testrun/RunSounds.h"
#include "testselect/RunModes.h"

namespace pm {
namespace {

using runtest::RunWindow;

// The window must already have its clock view, because the result is dereferenced unchecked.
ClockView& View(RunWindow& w) { return *ClockViewOf(*w.form); }

// The instruction screen as the view should show it now.
QImage ExpectedScreen(RunWindow& w, bool stopwatch, bool figures) {
  MainScreen& s = w.Screen();
  // A widget without a size would give a null image that can't be painted, so each side is at
  // least 1.
  QImage picture(s.questionView->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  ClockScreenView v;
  v.stopwatchMode = stopwatch;
  v.stopwatchAlarm = w.Course().Alarm.stopwatchAlarm;
  v.clockAlarm = w.Course().Alarm.clockAlarm;
  v.alarmRings = w.Course().Alarm.ringCount;
  v.fontName = w.form->State().Settings.MainFontName;
  v.showFigures = figures;
  v.animationCounter = s.AnimationCounter;
  // Half of the width beyond 858 goes to the left: a picture 1000 wide gives 71, and a narrower
  // one gives a negative offset.
  v.offset = (picture.width() - 858) / 2;
  v.figureImages = &s.imlAnime;
  // The drawing gets a copy of the figures' state, so working out the expected picture can't
  // change what the view draws next.
  ClockFigureState f = View(w).Figures;
  DrawClockScreen(picture, v, f);
  return picture;
}

// The picture area shows what the view should show.
bool Shows(RunWindow& w, const QImage& expected) {
  // QImage's comparison also fails on differing formats, so both sides are brought to RGB32, where
  // the alpha byte doesn't count.
  const QImage shown = w.Screen().QuestionViewPicture().convertToFormat(QImage::Format_RGB32);
  return shown == expected.convertToFormat(QImage::Format_RGB32);
}

// A key typed into the answer box, which has the focus as a pupil's would.
void Press(RunWindow& w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  w.Box()->setFocus();
  QTest::keyClick(w.Box(), key, modifiers);
}

void ShiftF12(RunWindow& w) { Press(w, Qt::Key_F12, Qt::ShiftModifier); }

// <Alt> alone, as the window's key map receives it (the test platform's
// key simulation turns a lone Alt into a modifier press).
void Alt(RunWindow& w) {
  w.Box()->setFocus();
  w.Screen().FormKeyDown(w.Box(), Qt::Key_Alt, Qt::AltModifier);
}

// Sends the press and release straight to the button's middle. The argument must be a QPushButton,
// as the cast is unchecked. Qt's own button handling ignores the right button, so the down state
// between the two events has to come from the program.
void RightClick(QWidget* button) {
  const QPointF at(button->width() / 2.0, button->height() / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                    Qt::NoModifier);
  QApplication::sendEvent(button, &press);
  EXPECT_TRUE(static_cast<QPushButton*>(button)->isDown());
  QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(button, &release);
}

TEST(ClockView, ShiftF12ShowsTheStopwatchScreenAltTheClockAndShiftF12LeavesIt) {
  RunWindow w;
  const bool check = w.form->Mode().checkMode, practice = w.form->Mode().practiceMode;
  ShiftF12(w);
  // The button's tag tells the tests whether the view is open: 1 inside it, 0 after leaving.
  ASSERT_EQ(w.Screen().bbSW->property("tag").toInt(), 1);
  EXPECT_EQ(w.Course().MascotReaction, 9);
  EXPECT_EQ(w.Course().ClockText, "00:00.0");
  EXPECT_TRUE(w.form->State().StopwatchMode);
  EXPECT_TRUE(Shows(w, ExpectedScreen(w, true, true)));
  EXPECT_TRUE(w.Screen().imTime->statusTip().contains(QStringLiteral("【時計表示】")));
  // The strip's time is written large, in the time font at 72 points.
  const QImage strip = w.Course().StripPicture();
  // Finds the first and last rows that have a dark pixel; one per row is enough. Dark rows 10 to
  // 60 give a height of 50. With no dark pixel both stay -1 and the difference of 0 fails the
  // check for a strip of two or more rows.
  int top = -1, bottom = -1;
  for (int y = 0; y < strip.height(); ++y)
    for (int x = 0; x < strip.width(); ++x)
      if (qGray(strip.pixel(x, y)) < 80) {
        if (top < 0) top = y;
        bottom = y;
        break;
      }
  EXPECT_GE(bottom - top, strip.height() / 2) << top << "-" << bottom;

  Alt(w);
  EXPECT_FALSE(w.form->State().StopwatchMode);
  EXPECT_TRUE(Shows(w, ExpectedScreen(w, false, true)));
  // If the two screens looked alike, the picture checks above couldn't tell the modes apart.
  EXPECT_NE(ExpectedScreen(w, false, true), ExpectedScreen(w, true, true));

  // The same key leaves the view from the clock screen too, not just from the stopwatch it opened
  // with.
  ShiftF12(w);
  EXPECT_EQ(w.Screen().bbSW->property("tag").toInt(), 0);
  EXPECT_NE(w.Course().MascotReaction, 9);
  // The mode the view was entered from is set up again.
  EXPECT_EQ(w.form->Mode().checkMode, check);
  EXPECT_EQ(w.form->Mode().practiceMode, practice);
  EXPECT_TRUE(w.Screen().imTime->statusTip().contains(QStringLiteral("【テストモード】")));
}

TEST(ClockView, TheCheckButtonLeavesTheViewWithTheQuietButton) {
  RunWindow w;
  ShiftF12(w);
  ASSERT_EQ(w.Screen().bbSW->property("glyph").toInt(), 1);
  w.Screen().checkModeButton->click();
  EXPECT_EQ(w.Screen().bbSW->property("tag").toInt(), 0);
  EXPECT_EQ(w.Screen().bbSW->property("glyph").toInt(), 0);
  EXPECT_NE(w.Course().MascotReaction, 9);
}

TEST(ClockView, WithoutCharactersTheScreenHasNoFigures) {
  RunWindow w;
  // Set before the view opens, since entering it already draws the screen.
  w.form->State().Settings.ShowCharacter = false;
  ShiftF12(w);
  EXPECT_TRUE(Shows(w, ExpectedScreen(w, true, false)));
  // Without loaded images both expected pictures would be the same, and the comparison below would
  // mean nothing.
  ASSERT_FALSE(w.Screen().imlAnime.empty());
  EXPECT_NE(ExpectedScreen(w, true, false), ExpectedScreen(w, true, true));
}

TEST(ClockView, SpaceStartsStopsAndResetsWhileTheButtonTurns) {
  RunWindow w;
  ShiftF12(w);
  Press(w, Qt::Key_Space);
  EXPECT_EQ(w.Course().Alarm.stopwatchState, 1);
  EXPECT_TRUE(w.Course().tmTest->isActive());
  std::set<int> glyphs;
  // Eight ticks must give eight different glyphs. The set drops their order, so the glyph the turn
  // starts from is left open.
  for (int i = 0; i < 8; ++i) {
    View(w).AnimationTick();
    glyphs.insert(w.Screen().bbSW->property("glyph").toInt());
  }
  EXPECT_EQ(glyphs, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  Press(w, Qt::Key_Space);
  EXPECT_EQ(w.Course().Alarm.stopwatchState, 2);
  EXPECT_FALSE(w.Course().tmTest->isActive());
  // The state has gone from 0 to 1 (running) to 2 (stopped). Return takes it back to 0 with the
  // view still open and the button at its first glyph.
  Press(w, Qt::Key_Return);
  EXPECT_EQ(w.Course().Alarm.stopwatchState, 0);
  EXPECT_EQ(w.Screen().bbSW->property("tag").toInt(), 1);
  EXPECT_EQ(w.Screen().bbSW->property("glyph").toInt(), 1);
}

TEST(ClockView, AutomaticProgressComesBackUnlessTheViewWasReset) {
  for (const bool reset : {false, true}) {
    RunWindow w;
    QTimer* autoProgress = w.form->findChild<RunModes*>()->autoProgressTimer;
    autoProgress->start();
    ShiftF12(w);
    EXPECT_FALSE(autoProgress->isActive());
    // Three presses start, stop and reset the stopwatch. After that reset, leaving the view must
    // not restart the automatic progress.
    if (reset)
      for (int i = 0; i < 3; ++i) Press(w, Qt::Key_Space);
    ShiftF12(w);
    EXPECT_EQ(autoProgress->isActive(), !reset) << reset;
    autoProgress->stop();
  }
}

TEST(ClockView, BackSpaceClearsBothAlarmsAndARungAlarmTintsTheScreen) {
  // Declared before the window, so the recorder is destroyed after it and still exists while the
  // window closes.
  RunSoundRecorder sounds;
  RunWindow w;
  ShiftF12(w);
  // The four digits become the stopwatch alarm 00:01, one second, and set a clock alarm as well.
  w.Type("0001");
  EXPECT_EQ(w.Course().Alarm.stopwatchAlarm, "00:01");
  EXPECT_FALSE(w.Course().Alarm.clockAlarm.empty());
  Press(w, Qt::Key_Space);
  // Moving the tick on by 1100 passes the one-second alarm, and calling the timer's handler
  // directly avoids a real wait.
  w.tick += 1100;
  w.Course().tmTestTimer(true);
  ASSERT_GE(w.Course().Alarm.ringCount, 1);
  // The tint follows the ring count, so the screen is drawn again after the ring before a pixel
  // near its corner is read.
  View(w).DrawClockScreen();
  EXPECT_EQ(w.Screen().QuestionViewPicture().pixelColor(2, 2), QColor(0xFF, 0xE0, 0xE0));

  // Drops the sounds made so far, so the last one recorded below comes from the Backspace key.
  sounds.sounds.clear();
  Press(w, Qt::Key_Backspace);
  EXPECT_TRUE(w.Course().Alarm.stopwatchAlarm.empty());
  EXPECT_TRUE(w.Course().Alarm.clockAlarm.empty());
  EXPECT_TRUE(w.Course().Alarm.alarmDigits.empty());
  ASSERT_FALSE(sounds.sounds.empty());
  EXPECT_EQ(sounds.sounds.back().resourceName, kAlarmSoundResource);
}

TEST(ClockView, TheIdleClockMovesOnWithTheAnimationTimer) {
  RunWindow w;
  QTime now(10, 20, 30);
  // The lambda holds the time by reference, so assigning to it later moves the program's clock.
  w.Course().Host().now = [&now] { return QDateTime(QDate(2026, 12, 14), now); };
  ShiftF12(w);
  Alt(w);
  ASSERT_FALSE(w.form->State().StopwatchMode);
  auto* rewards = dynamic_cast<MainRewards*>(w.form->Services().runRewards.get());
  ASSERT_NE(rewards, nullptr);
  // One tick first puts 10:20:30 into the clock text. The later 10:21:05 differs in minutes as
  // well as seconds, so the text must change.
  rewards->Animation()->tmAnimeTimer();
  const std::string before = w.Course().ClockText;
  now = QTime(10, 21, 5);
  rewards->Animation()->tmAnimeTimer();
  EXPECT_NE(w.Course().ClockText, before);
  EXPECT_EQ(w.Course().ClockText, ClockTimeOfDay(now));
  // The animation draws the clock screen into the picture area.
  EXPECT_TRUE(Shows(w, ExpectedScreen(w, false, true)));
}

TEST(ClockView, RightClicksOpenTheTimerWindowAndSwitchTeacherEditMode) {
  RunWindow w;
  int shown = 0;
  // The hook counts the showings and returns a result at once, so the test doesn't wait on a
  // window.
  AlarmWindow::ShowHook() = [&shown](AlarmWindow&) {
    ++shown;
    return 2;
  };
  RightClick(w.Screen().bbSW);
  // The hook outlives this test and refers to a local counter, so it is cleared straight after
  // use.
  AlarmWindow::ShowHook() = nullptr;
  // The view was closed before, so the one right click both enters it and opens the timer window.
  EXPECT_EQ(w.Screen().bbSW->property("tag").toInt(), 1);
  EXPECT_EQ(shown, 1);

  w.form->State().TeacherEditMode = true;
  {
    MessageTestHook hook;
    // The answer is set before the click, because the question comes up while the click is being
    // handled.
    hook.answer(MsgResult::Yes);
    RightClick(w.Screen().btEditor);
    EXPECT_TRUE(hook.saw("先生用編集モードを解除します。"));
  }
  EXPECT_FALSE(w.form->State().TeacherEditMode);
}

}  // namespace
}  // namespace pm
