#pragma once
// The timer settings window "タイマーの設定 （マウス入力用）": the clock view's
// stopwatch or clock chosen with two buttons and its alarm set with two
// up-downs, for those who use the mouse. Made once at start-up and shown
// modally by a click on the clock strip in the clock view.
#include <QDialog>
#include <QTime>
#include <functional>
#include <string>

#include "testrun/ClockStrip.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace pm {

struct AlarmWindowHost {
  ClockAlarm* alarm = nullptr;  // the main window's clock-view fields
  // `StopwatchMode` and the switch <Alt> makes in the clock view.
  std::function<bool()> stopwatchMode;
  std::function<void()> switchMode;
  std::function<QTime()> now;
  std::function<void()> redraw;  // DrawClockScreen and the picture area
  std::string timeFontName;
  std::function<void(int key, Qt::KeyboardModifiers)> mainKeyUp;
  std::function<void()> showHelp;
};

class AlarmWindow : public QDialog {
  Q_OBJECT
 public:
  explicit AlarmWindow(AlarmWindowHost host, QWidget* parent = nullptr);
  AlarmWindowHost& Host() { return host_; }

  // MainWindow.imTimeClick: prepares the window from the fields, shows it
  // modally (or through ShowHook) and applies OK or puts back the four
  // remembered values on Cancel. Returns 1 OK, 2 Cancel.
  int imTimeClick(QWidget* mainWindow);
  static std::function<int(AlarmWindow&)>& ShowHook();

  void stopwatchButtonClick();
  void clockButtonClick();
  // The up-downs' steps (+1 up, -1 down), with their wraps.
  void firstFieldSpinClick(int step);
  void secondFieldSpinClick(int step);
  void btOKClick() { done(1); }

  QToolButton* stopwatchButton;
  QToolButton* clockButton;
  QLineEdit* alarmEdit;
  QSpinBox* firstFieldSpin;
  QSpinBox* secondFieldSpin;
  QLabel* firstUnitLabel;
  QLabel* secondUnitLabel;
  QLabel* colonLabel;
  QLabel* displayCaption;
  QLabel* alarmCaption;
  QPushButton* btOK;
  QPushButton* btCancel;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool Stopwatch() const { return host_.stopwatchMode ? host_.stopwatchMode() : true; }
  std::string& ModeAlarm() const;
  void ShowDisplay(const std::string& text);
  void SetUnits();
  AlarmWindowHost host_;
  bool stepping_ = false;
};

}  // namespace pm
