/*
 * Switches the main window's question area between the study view and a clock and stopwatch view,
 * and brings the button, keys, mouse and animation timer that drive it together. The `tag`
 * property of `bbSW` holds which view is up, while the alarm and stopwatch values live in the
 * run's course, where the strip, the drawing and the timer settings window share them. bbSWClick()
 * makes the switch, EnterClockView() clears the study view away, and DrawClockScreenInto() paints
 * either the screen's picture or the animation's. The screen must exist before the view is made,
 * and the title animation before LinkClockView() if its hooks are to be set.
 */
#include "app/ClockLink.h"

#include <QApplication>
#include <QInputMethod>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "app/MainFormLayout.h"
#include "app/MainScreen.h"
#include "app/MainState.h"
#include "app/MainWindowHost.h"
#include "app/QuestionDisplay.h"
#include "app/QuestionMedia.h"
#include "app/RunCourse.h"
#include "app/WorkStateLink.h"
#include "clock/AlarmWindow.h"
#include "clock/ClockEntry.h"
#include "clock/ClockGlyphs.h"
#include "clock/ClockScreen.h"
#include "foundation/controls/ValueGauge.h"
#include "foundation/random/SimpleRandom.h"
#include "foundation/services/HelpContext.h"
#include "neighbours/Neighbours.h"
#include "rewards/MainRewards.h"
#include "rewards/title/TitleAnimation.h"
#include "testrun/RunSounds.h"
#include "testselect/RunModes.h"

namespace pm {

namespace {

// The picture-area content of the clock view for the title animation.
constexpr int kClockViewContent = 9;

const char* const kStudyStripHint =
    "［ストップウォッチ表示部］ … 【テストモード】ここに，テストのタイムが表示されます。このタイムが個人成績となります。　【練習モード】ここに，出題１巡目の正解率が表示されます。";
const char* const kClockStripHint =
    "［ストップウォッチ表示部］ … 【ストップウォッチ表示】経過時間を”分：秒”で表示します。　【時計表示】現在時刻を”時：分”で表示します。";

// Null when the window has no such child yet; bbSWClick() then skips the mode and auto progress
// steps.
RunModes* RunModesOf(MainWindowHost& form) { return form.Window().findChild<RunModes*>(); }

// Null when the installed run rewards are of another class, so callers test the result before use.
MainRewards* MainRewardsOf(MainWindowHost& form) {
  return dynamic_cast<MainRewards*>(form.Services().runRewards.get());
}

}  // namespace

// The window becomes the QObject parent and so owns the view. The object name is what
// ClockViewOf() searches for; without it LinkClockView() would not find the existing view and
// would make a second one.
ClockView::ClockView(MainWindowHost& form) : QObject(&form.Window()), form_(form) {
  setObjectName(QStringLiteral("ClockView"));
  MainScreen& s = *form.Screen();
  SetGlyph(0);
  connect(s.bbSW, &QPushButton::clicked, this, [this] { bbSWClick(true); });
  // `clicked` reports only the left button, so right clicks on the two buttons and clicks on the
  // strip come through eventFilter().
  s.bbSW->installEventFilter(this);
  s.btEditor->installEventFilter(this);
  s.imTime->installEventFilter(this);
  s.imTime->setStatusTip(QString::fromUtf8(kStudyStripHint));
  Figures = PlaceClockFigures(0);
}

ClockView::~ClockView() = default;

// A tag that was never set reads as 0, so the study view counts as shown before the first switch.
bool ClockView::Shown() const { return form_.Screen()->bbSW->property("tag").toInt() == 1; }

// The glyph is square and leaves a margin of 6 inside the shorter side, but is at least 16: a
// button of 40 x 30 gives 24, one of 18 x 18 still gives 16.
void ClockView::SetGlyph(int index) {
  QPushButton* b = form_.Screen()->bbSW;
  const int side = std::max(16, std::min(b->width(), b->height()) - 6);
  b->setText(QString());
  b->setIcon(QIcon(QPixmap::fromImage(ClockButtonGlyph(index, side))));
  b->setIconSize(QSize(side, side));
  b->setProperty("glyph", index);
}

// With a sender the tag is flipped first and the new view is set up; without one the view named by
// the present tag is set up again. Both ways run the same code below, so a step added to either
// branch also takes effect on a reset.
void ClockView::bbSWClick(bool withSender) {
  MainScreen& s = *form_.Screen();
  RunCourse& course = form_.Course();
  // The button's tag says which view is up: 1 the clock, 0 the study view.
  int tag = s.bbSW->property("tag").toInt();
  if (withSender) {
    tag = (tag + 1) % 2;
    s.bbSW->setProperty("tag", tag);
    SetGlyph(tag);
    // Only a real switch draws a new pattern; a reset puts the figures back to the start of the
    // pattern they already have.
    Figures.pattern = Random(4);
  } else {
    // A reset keeps the lit button; leaving the view from outside (the tag
    // already 0) shows the quiet one.
    SetGlyph(tag == 1 ? 1 : 0);
  }
  // The clock's figures are placed anew and the stopwatch stands.
  Figures = PlaceClockFigures(Figures.pattern);
  course.Alarm.stopwatchState = 0;
  RunModes* modes = RunModesOf(form_);
  if (tag == 0) {
    // Back to the study view: the mode's run is set up again.
    course.MascotReaction = SavedReaction;
    if (modes) {
      // The mode is held twice, in the screen's mode state and in the main state. Both get the
      // inverted value before the button's handler runs, so that it finds them equal.
      ScreenModeState& m = form_.Mode();
      m.practiceMode = !m.practiceMode;
      form_.State().PracticeMode = m.practiceMode;
      modes->ModeButtonClicked(RunModes::Sender::MainWindow);
    }
    course.memoAnsEnter();
    // Started again only if the last pass through the clock branch found the timer active; a run
    // without auto progress stays without it.
    if (modes && AutoProgressWasOn) modes->autoProgressTimer->start();
    form_.Services().ads->UpdateBannerTimer();
  } else {
    // Into the clock view: the mascot's reaction is kept for the way back,
    // the alarm takes what was typed, the run's timers stop.
    if (withSender) SavedReaction = course.MascotReaction;
    const std::string typed = s.memoAns->toPlainText().toStdString();
    // TakeAlarmOnEntry() is handed the alarm, the text and the time, so the alarm's own copy of
    // the mode has to be current before the call.
    course.Alarm.stopwatchMode = form_.State().StopwatchMode;
    TakeAlarmOnEntry(course.Alarm, typed, QTime::currentTime());
    AutoProgressWasOn = modes && modes->autoProgressTimer->isActive();
    if (modes) modes->autoProgressTimer->stop();
    EnterClockView();
    course.tmTestTimer(false);
    form_.Services().ads->StopBannerTimer();
  }
  // The time strip's hint follows the view.
  s.imTime->setStatusTip(QString::fromUtf8(tag == 0 ? kStudyStripHint : kClockStripHint));
  // Drawn last, when figures, alarm and area size have their new values.
  if (tag == 1) DrawClockScreen();
}

// Takes the study view down without touching the tag or the saved reaction; bbSWClick() has dealt
// with both before it calls this.
void ClockView::EnterClockView() {
  MainScreen& s = *form_.Screen();
  RunCourse& course = form_.Course();
  // The run's sound and a result banner still running stop.
  StopRunSound();
  if (MainRewards* rewards = MainRewardsOf(form_)) {
    if (rewards->tmNewRecord() && rewards->tmNewRecord()->isActive()) {
      rewards->tmNewRecord()->stop();
      // The background music is stopped only when a new record banner was really running.
      form_.Media().PauseResumeBgm(MediaMode::Stopped);
    }
  }
  // The test clock stops; the strip shows the clock view's time.
  course.tmTest->stop();
  form_.Mode().testClockRunning = false;
  course.UseClockViewStrip();
  if (form_.State().StopwatchMode) course.ClockText = "00:00.0";
  s.imTime->show();
  course.DrawTestClock();
  // The question area is cleared for the clock.
  course.MascotReaction = kClockViewContent;
  s.progressGauge->SetShowParam(false);
  s.progressGauge->SetShowScale(false);
  s.Display().ShowQuestionIndex(-1, -1);
  // The panel keeps its x and goes to the top of the picture area before ResizeQuestionArea()
  // works on the area.
  s.questionViewPanel->move(s.questionViewPanel->x(), s.Metrics.PictureTop);
  ResizeQuestionArea(s);
  course.memoAnsEnter();
  s.memoAns->setFocus();
  QGuiApplication::inputMethod()->hide();
}

// Paints into a picture the caller owns, and makes a new one only if it is null or its size
// differs from the view's, so that repeated ticks reuse the buffer. The size is raised to at least
// 1 x 1, since a view of no width or height would give a null image that cannot be painted.
void ClockView::DrawClockScreenInto(QImage& picture) {
  MainScreen& s = *form_.Screen();
  const RunCourse& course = form_.Course();
  const SettingsValues& settings = form_.State().Settings;
  if (picture.isNull() || picture.size() != s.questionView->size().expandedTo(QSize(1, 1)))
    picture = QImage(s.questionView->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  ClockScreenView view;
  view.stopwatchMode = form_.State().StopwatchMode;
  view.stopwatchAlarm = course.Alarm.stopwatchAlarm;
  view.clockAlarm = course.Alarm.clockAlarm;
  view.alarmRings = course.Alarm.ringCount;
  view.fontName = settings.MainFontName;
  view.showFigures = settings.ShowCharacter;
  view.running = course.Alarm.stopwatchState == 1;
  view.animationCounter = s.AnimationCounter;
  // Centres a span of 858 pixels: a picture 958 wide gives 50, and one 758 wide gives -50, which
  // cuts both sides equally.
  view.offset = (picture.width() - 858) / 2;
  view.figureImages = &s.imlAnime;
  ::pm::DrawClockScreen(picture, view, Figures);
}

void ClockView::DrawClockScreen() {
  MainScreen& s = *form_.Screen();
  DrawClockScreenInto(s.QuestionViewPicture());
  s.RepaintQuestionView();
  form_.Services().rewards->UpdateTitleAnimation();
}

// The mode flag is kept in the main state and in the alarm, and both must change together. The
// strip's text goes to zero only when the stopwatch stands at state 0, so a running time is not
// overwritten by switching away and back.
void ClockView::SwitchStopwatchClock() {
  MainScreen& s = *form_.Screen();
  RunCourse& course = form_.Course();
  MainState& state = form_.State();
  state.StopwatchMode = !state.StopwatchMode;
  course.Alarm.stopwatchMode = state.StopwatchMode;
  if (state.StopwatchMode && course.Alarm.stopwatchState == 0) course.ClockText = "00:00.0";
  course.Alarm.ShowClock(QTime::currentTime());
  s.AnimationCounter = 0;
  course.tmTestTimer(false);
  DrawClockScreen();
}

// Clears the alarms of both modes, whichever is showing, together with the digits typed so far.
void ClockView::ResetAlarm() {
  RunCourse& course = form_.Course();
  course.Alarm.stopwatchAlarm.clear();
  course.Alarm.clockAlarm.clear();
  course.Alarm.alarmDigits.clear();
  form_.Screen()->AnimationCounter = 0;
  PlayRunSound("", kAlarmSoundResource, RunSoundWay::Async);
  DrawClockScreen();
}

void ClockView::AnimationTick() {
  MainScreen& s = *form_.Screen();
  // The counter belongs to the screen and advances in the study view too, hence before the return.
  // It runs from 0 to 399; as 400 is a multiple of 8, the button's glyph goes from 8 back to 1 at
  // the wrap without a jump.
  s.AnimationCounter = (s.AnimationCounter + 1) % 400;
  if (!Shown()) return;
  RunCourse& course = form_.Course();
  // Step 2: the idle strip shows the time of day moving on.
  if (!course.tmTest->isActive()) course.tmTestTimer(false);
  // Step 5: the button's stopwatch turns while the time runs.
  if (course.Alarm.stopwatchState == 1) SetGlyph(1 + s.AnimationCounter % 8);
}

// Made on first use and then kept, with the main window as its parent and owner. The callbacks ask
// for mode and time at each call, but the font name is a copy taken here.
AlarmWindow& ClockView::AlarmView() {
  if (alarmWindow_) return *alarmWindow_;
  AlarmWindowHost h;
  // The window works on the course's own alarm, not a copy, so its settings apply at once to the
  // strip and the clock screen.
  h.alarm = &form_.Course().Alarm;
  h.stopwatchMode = [this] { return form_.State().StopwatchMode; };
  h.switchMode = [this] { SwitchStopwatchClock(); };
  h.now = [] { return QTime::currentTime(); };
  h.redraw = [this] { DrawClockScreen(); };
  h.timeFontName = form_.State().Settings.TimeFontName;
  h.mainKeyUp = [this](int key, Qt::KeyboardModifiers shift) {
    form_.Screen()->FormKeyUp(nullptr, key, shift);
  };
  h.showHelp = [this] {
    ShowHelpContext(form_.State().Paths.ProgramFolder, HelpContextId({.activeWindow = "TFormAlarm"}),
                    form_.State().ServerFlag);
  };
  alarmWindow_ = new AlarmWindow(std::move(h), &form_.Window());
  return *alarmWindow_;
}

void ClockView::imTimeClick() {
  if (!Shown()) return;
  AlarmWindow& window = AlarmView();
  // Refreshes the copied font name, which may have changed in the settings since the window was
  // made.
  window.Host().timeFontName = form_.State().Settings.TimeFontName;
  window.imTimeClick(&form_.Window());
}

void ClockView::RightRelease(QObject* button, bool onButton) {
  MainScreen& s = *form_.Screen();
  if (!onButton) return;
  if (button == s.bbSW) {
    // The clock view first, then the window that sets it with the mouse.
    if (!Shown()) bbSWClick(true);
    imTimeClick();
  } else {
    // Teacher edit mode switched; the click then opens the editor in it.
    ToggleTeacherEditMode(form_, 1);
    // The click waits for the event loop, so the editor opens after the mouse event has been fully
    // handled. With the button as context, the call is dropped if the button is gone by then.
    QTimer::singleShot(0, s.btEditor, [b = s.btEditor] { b->click(); });
  }
}

bool ClockView::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // The filter sees each event of the three watched widgets, so others are passed on before
  // anything is cast to a mouse event.
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
    return QObject::eventFilter(watched, event);
  MainScreen& s = *form_.Screen();
  auto* mouse = static_cast<QMouseEvent*>(event);
  // A strip click counts on release of the left button inside the strip; the event still goes on
  // to the label.
  if (watched == s.imTime) {
    if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton &&
        s.imTime->rect().contains(mouse->position().toPoint()))
      imTimeClick();
    return QObject::eventFilter(watched, event);
  }
  // A push button does not react to the right button itself, so its pressed look is set by hand.
  // Releasing outside the button cancels, as with a left click. Returning true keeps both events
  // from the button.
  if ((watched == s.bbSW || watched == s.btEditor) && mouse->button() == Qt::RightButton) {
    auto* button = static_cast<QPushButton*>(watched);
    if (type == QEvent::MouseButtonPress) {
      button->setDown(true);
    } else {
      button->setDown(false);
      RightRelease(watched, button->rect().contains(mouse->position().toPoint()));
    }
    return true;
  }
  return QObject::eventFilter(watched, event);
}

ClockView* ClockViewOf(MainWindowHost& form) {
  return form.Window().findChild<ClockView*>(QStringLiteral("ClockView"));
}

ClockView& LinkClockView(MainWindowHost& form) {
  // A second call must stop here, or the key handler and the title hooks would be wrapped around
  // themselves again.
  if (ClockView* existing = ClockViewOf(form)) return *existing;
  auto* view = new ClockView(form);
  // The earlier handler is copied into the new one and gets the actions not handled here, so
  // features can be linked one after another. With no earlier handler the answer is false, meaning
  // the key was not taken.
  auto previous = form.FeatureKeyActions();
  form.FeatureKeyActions() = [view, previous](KeyAction action, Qt::KeyboardModifiers shift) {
    switch (action) {
      case KeyAction::BigClock:
        view->bbSWClick(true);
        return true;
      case KeyAction::ClockViewReset:
        view->bbSWClick(false);
        return true;
      case KeyAction::ClockStopwatchSwitch:
        view->SwitchStopwatchClock();
        return true;
      case KeyAction::AlarmReset:
        view->ResetAlarm();
        return true;
      default:
        return previous && previous(action, shift);
    }
  };
  // The main window's animation timer draws the clock screen (content 9)
  // and moves the strip and the button on.
  if (MainRewards* rewards = MainRewardsOf(form); rewards && rewards->Animation()) {
    TitleHost& title = rewards->Animation()->Host();
    // The earlier mode callback is kept and asked whenever the clock is not up; without one the
    // mode is 0.
    auto mode = title.mode;
    title.mode = [&form, mode] {
      if (form.Course().MascotReaction == kClockViewContent) return kClockViewContent;
      return mode ? mode() : 0;
    };
    title.clockStrip = [view] { view->AnimationTick(); };
    title.drawBigClock = [view](QImage& work) { view->DrawClockScreenInto(work); };
  }
  return *view;
}

}  // namespace pm
