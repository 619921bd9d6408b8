// "TFormAlarm": the timer settings window over a clock view in stopwatch
// mode with the alarm 01:30. "ClockScreen": the clock view's instruction
// screen with its six figures (pattern 0, stopwatch, alarm 01:30).
#include <QLabel>
#include <QTime>

#include "Command.h"
#include "app/ScreenPictures.h"
#include "app/ScreenSettings.h"
#include "clock/ClockScreen.h"
#include "clock/TFormAlarm.h"

namespace {

QWidget* MakeAlarmWindow(const std::string&) {
  static pm::ClockAlarm alarm;
  alarm.stopwatchMode = true;
  alarm.stopwatchAlarm = "01:30";
  pm::AlarmWindowHost h;
  h.alarm = &alarm;
  h.stopwatchMode = [] { return alarm.stopwatchMode; };
  h.switchMode = [] { alarm.stopwatchMode = !alarm.stopwatchMode; };
  auto* window = new pm::TFormAlarm(h);
  pm::TFormAlarm::ShowHook() = [](pm::TFormAlarm&) { return 1; };
  window->imTimeClick(nullptr);
  pm::TFormAlarm::ShowHook() = nullptr;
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

}  // namespace

PELMORA_DEV_WINDOW("TFormAlarm", MakeAlarmWindow);
PELMORA_DEV_WINDOW("ClockScreen", MakeClockScreen);
