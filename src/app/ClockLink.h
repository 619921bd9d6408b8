#pragma once
// The big clock and stopwatch on the main window: `bbSW` switches the
// picture area between the study view and the clock view, whose strip shows
// the running time or the time of day and whose picture area shows the
// instruction screen with six running figures. The keys of the view come
// through the keyboard map (<Alt>, <BackSpace>) and the answer box; a right
// click on `bbSW` or a click on the strip opens the timer settings window.
// The right click on "編 集" (teacher edit mode) lives here too.
#include <QObject>
#include <memory>

#include "clock/ClockFigures.h"

class QEvent;
class QImage;

namespace pm {

class MainWindowHost;
class AlarmWindow;

class ClockView : public QObject {
  Q_OBJECT
 public:
  explicit ClockView(MainWindowHost& form);
  ~ClockView() override;

  // MainWindow.bbSWClick: withSender from the button and <Shift>+<F12>; without
  // a sender it resets the view it is in (or, with the tag set to 0 first,
  // leaves it).
  void bbSWClick(bool withSender);
  void EnterClockView();
  // The instruction screen drawn into the picture area (mode 9 of the title
  // animation draws it into its work picture).
  void DrawClockScreen();
  void DrawClockScreenInto(QImage& picture);
  // The keyboard map's <Alt> and <BackSpace> in the clock view.
  void SwitchStopwatchClock();
  void ResetAlarm();
  // One event of the main window's animation timer: in the clock view the
  // strip moves on while the stopwatch is idle, and the button's stopwatch
  // turns while it runs.
  void AnimationTick();
  // MainWindow.imTimeClick: the timer settings window (only in the clock view).
  void imTimeClick();
  AlarmWindow& AlarmView();

  bool Shown() const;
  ClockFigureState Figures;
  bool AutoProgressWasOn = false;
  int SavedReaction = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetGlyph(int index);
  void RightRelease(QObject* button, bool onButton);
  MainWindowHost& form_;
  AlarmWindow* alarmWindow_ = nullptr;
};

// Makes the clock view of the window (once) and connects `bbSW`, the
// strip, the edit button's right click and the key map's clock actions.
ClockView& LinkClockView(MainWindowHost& form);
// The window's clock view, or null before LinkClockView.
ClockView* ClockViewOf(MainWindowHost& form);

}  // namespace pm
