// "AlarmWindow": the timer settings window over a clock view in stopwatch
// mode with the alarm 01:30. "ClockScreen": the clock view's instruction
// screen with its six figures (pattern 0, stopwatch, alarm 01:30).
// "MainWindow.clock": the main window in the clock view with the stopwatch
// running and the alarm 01:30 typed.
#include <QCoreApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTime>

#include "Command.h"
#include "app/ClockLink.h"
#include "app/MainWindow.h"
#include "app/ScreenPictures.h"
#include "app/ScreenSettings.h"
#include "clock/AlarmWindow.h"
#include "clock/ClockScreen.h"

namespace {

QWidget* MakeAlarmWindow(const std::string&) {
  static pm::ClockAlarm alarm;
  alarm.stopwatchMode = true;
  alarm.stopwatchAlarm = "01:30";
  pm::AlarmWindowHost h;
  h.alarm = &alarm;
  h.stopwatchMode = [] { return alarm.stopwatchMode; };
  h.switchMode = [] { alarm.stopwatchMode = !alarm.stopwatchMode; };
  auto* window = new pm::AlarmWindow(h);
  pm::AlarmWindow::ShowHook() = [](pm::AlarmWindow&) { return 1; };
  window->imTimeClick(nullptr);
  pm::AlarmWindow::ShowHook() = nullptr;
  return window;
}

QWidget* MakeClockScreen(const std::string&) {
  static const std::vector<QImage> frames =
      pm::MakeCharacterFrames(QImage(), pm::BuiltinPicture("MAIN_CHARA"), [](int) { return 0; });
  pm::ClockScreenView v;
  v.stopwatchAlarm = "01:30";
  v.figureImages = &frames;
  v.fontName = "ＭＳ Ｐゴシック";
  QImage picture(898, 330, QImage::Format_RGB32);
  v.offset = (picture.width() - 858) / 2;
  pm::ClockFigureState s = pm::PlaceClockFigures(0);
  v.running = true;
  for (int i = 0; i < 12; ++i) pm::StepClockFigures(s);
  pm::DrawClockScreen(picture, v, s);
  auto* label = new QLabel;
  label->setPixmap(QPixmap::fromImage(picture));
  label->resize(picture.size());
  return label;
}

QWidget* MakeMainWindowClock(const std::string& dataDir) {
  static QTemporaryDir scratch;
  pm::StartOptions options;
  options.programFolder = dataDir.empty() ? scratch.path().toStdString() : dataDir;
  if (dataDir.empty()) pmdev::MakeScratchProgramFolder(options.programFolder);
  options.server = true;
  auto* form = new pm::MainWindow(std::move(options));
  form->show();
  // The window is laid out for its screen once it has been shown.
  QCoreApplication::processEvents();
  pm::ClockView& view = *pm::ClockViewOf(*form);
  view.bbSWClick(true);
  pm::RunCourse& course = form->Course();
  for (const char c : std::string("0130")) course.memoAnsKeyPress(c, QString(QChar(c)));
  course.memoAnsKeyPress(Qt::Key_Space, QStringLiteral(" "));
  for (int i = 0; i < 9; ++i) {
    view.AnimationTick();
    view.DrawClockScreen();
  }
  course.tmTestTimer(false);
  return form;
}

}  // namespace

PELMORA_DEV_WINDOW("TForm1.clock", MakeMainWindowClock);
PELMORA_DEV_WINDOW("TFormAlarm", MakeAlarmWindow);
PELMORA_DEV_WINDOW("ClockScreen", MakeClockScreen);
