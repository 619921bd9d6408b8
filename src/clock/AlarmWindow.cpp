/*
 * Lets the user set the stopwatch or clock alarm, working directly on the ClockAlarm that the host
 * points to. imTimeClick copies its fields, loads the alarm of the current mode and runs the
 * window; an arrow click then goes to a field handler, which wraps the value, shows it and writes
 * it back at once. The mode is not stored here but asked of the host each time. Because edits land
 * immediately, Cancel works by putting the copies back.
 */
#include "clock/AlarmWindow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/controls/KeyPreviewDialog.h"

namespace pm {

namespace {

// The precision pads with a zero, so 7 gives "07" and the text keeps its five-character "NN:NN"
// form.
std::string TwoDigits(int v) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%.2d", v);
  return buffer;
}

// Offsets 0 and 3 address the two fields around the colon: "07:30" gives 7 and 30. Text too short
// for the field counts as 0.
int NumberAt(const std::string& text, std::size_t at) {
  if (text.size() < at + 2) return 0;
  return std::atoi(text.substr(at, 2).c_str());
}

void Hint(QWidget* w, const char* text) {
  w->setToolTip(QString::fromUtf8(text));
  w->setStatusTip(QString::fromUtf8(text));
}

}  // namespace

// One hook serves the whole process and is returned by reference so that callers can assign it. It
// stays in force until it is cleared.
std::function<int(AlarmWindow&)>& AlarmWindow::ShowHook() {
  static std::function<int(AlarmWindow&)> hook;
  return hook;
}

// host.alarm must be set before imTimeClick runs and must outlive the window; the callbacks may be
// left empty.
AlarmWindow::AlarmWindow(AlarmWindowHost host, QWidget* parent) : QDialog(parent), host_(std::move(host)) {
  setObjectName(QStringLiteral("TFormAlarm"));
  setWindowTitle(QStringLiteral("タイマーの設定 （マウス入力用）"));
  setModal(true);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(14, 12, 14, 12);
  outer->setSpacing(10);

  displayCaption = new QLabel(QStringLiteral("タイマーの表示"));
  displayCaption->setObjectName(QStringLiteral("Label4"));
  displayCaption->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; color: #1F4E79; }"));
  outer->addWidget(displayCaption);
  auto* modes = new QHBoxLayout;
  stopwatchButton = new QToolButton;
  stopwatchButton->setObjectName(QStringLiteral("sb1"));
  stopwatchButton->setText(QStringLiteral("ストップウォッチ"));
  clockButton = new QToolButton;
  clockButton->setObjectName(QStringLiteral("sb2"));
  clockButton->setText(QStringLiteral("時計"));
  auto* group = new QButtonGroup(this);
  group->setExclusive(true);
  for (QToolButton* b : {stopwatchButton, clockButton}) {
    b->setCheckable(true);
    b->setMinimumSize(150, 34);
    b->setStyleSheet(QStringLiteral(
        "QToolButton { border: 1px solid #8090A0; border-radius: 4px; background: #F4F6F8; }"
        "QToolButton:checked { background: #FFE680; border: 2px solid #C89600; font-weight: bold; }"));
    group->addButton(b);
    modes->addWidget(b);
  }
  outer->addLayout(modes);

  alarmCaption = new QLabel(QStringLiteral("アラームの設定"));
  alarmCaption->setObjectName(QStringLiteral("Label5"));
  alarmCaption->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; color: #1F4E79; }"));
  outer->addWidget(alarmCaption);
  auto* grid = new QGridLayout;
  alarmEdit = new QLineEdit(QStringLiteral("00:00"));
  alarmEdit->setObjectName(QStringLiteral("Edit1"));
  alarmEdit->setReadOnly(true);
  alarmEdit->setMaxLength(5);
  alarmEdit->setAlignment(Qt::AlignCenter);
  alarmEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
  alarmEdit->setStyleSheet(
      QStringLiteral("QLineEdit { background: #10202C; color: #7CFF7C; border-radius: 6px; }"));
  grid->addWidget(alarmEdit, 0, 0, 1, 3);
  firstFieldSpin = new QSpinBox;
  firstFieldSpin->setObjectName(QStringLiteral("ud1"));
  secondFieldSpin = new QSpinBox;
  secondFieldSpin->setObjectName(QStringLiteral("ud2"));
  for (QSpinBox* s : {firstFieldSpin, secondFieldSpin}) {
    // One step beyond 0 to 59 at both ends, so that an arrow still changes the value at the limit
    // and the field handlers can wrap it.
    s->setRange(-1, 60);
    s->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    s->setMinimumHeight(30);
  }
  firstUnitLabel = new QLabel(QStringLiteral("(分)"));
  firstUnitLabel->setObjectName(QStringLiteral("Label1"));
  secondUnitLabel = new QLabel(QStringLiteral("(秒)"));
  secondUnitLabel->setObjectName(QStringLiteral("Label2"));
  colonLabel = new QLabel(QStringLiteral("："));
  colonLabel->setObjectName(QStringLiteral("Label3"));
  auto* row = new QHBoxLayout;
  row->addWidget(firstFieldSpin);
  row->addWidget(firstUnitLabel);
  row->addWidget(colonLabel);
  row->addWidget(secondFieldSpin);
  row->addWidget(secondUnitLabel);
  grid->addLayout(row, 1, 0, 1, 3, Qt::AlignCenter);
  outer->addLayout(grid);

  outer->addLayout(OkCancelRow(btOK, btCancel));

  Hint(stopwatchButton, "タイマーをストップウォッチ表示にします。");
  Hint(clockButton, "タイマーを時計表示にします。");
  Hint(firstFieldSpin, "アラーム経過時間またはアラーム時刻を設定します。");
  Hint(secondFieldSpin, "アラーム経過時間またはアラーム時刻を設定します。");
  Hint(btOK, "タイマー設定を確定します。　【ｷｰﾎﾞｰﾄﾞ】<F4>");
  Hint(btCancel, "操作を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>");

  connect(stopwatchButton, &QToolButton::clicked, this, [this] { stopwatchButtonClick(); });
  connect(clockButton, &QToolButton::clicked, this, [this] { clockButtonClick(); });
  // Only the direction of the change counts. With "59:30" on the stopwatch, the up arrow makes the
  // box 60, which is above 59, so the step is +1 and the display becomes "00:30".
  connect(firstFieldSpin, &QSpinBox::valueChanged, this, [this](int v) {
    if (stepping_) return;
    firstFieldSpinClick(v > NumberAt(alarmEdit->text().toStdString(), 0) ? 1 : -1);
  });
  connect(secondFieldSpin, &QSpinBox::valueChanged, this, [this](int v) {
    if (stepping_) return;
    secondFieldSpinClick(v > NumberAt(alarmEdit->text().toStdString(), 3) ? 1 : -1);
  });
  connect(btOK, &QPushButton::clicked, this, [this] { done(1); });
  connect(btCancel, &QPushButton::clicked, this, [this] { done(2); });
  // Runs after all controls exist, since later ones would miss the filter. The search is recursive
  // and so also reaches the edit fields inside the spin boxes.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// The reference follows the host's mode at the moment of the call, so it must be taken anew after
// a mode switch.
std::string& AlarmWindow::ModeAlarm() const {
  return Stopwatch() ? host_.alarm->stopwatchAlarm : host_.alarm->clockAlarm;
}

void AlarmWindow::ShowDisplay(const std::string& text) {
  alarmEdit->setText(QString::fromStdString(text));
  // setValue emits valueChanged synchronously; without this flag, loading the boxes would be taken
  // for arrow clicks and step the alarm again.
  stepping_ = true;
  firstFieldSpin->setValue(NumberAt(text, 0));
  secondFieldSpin->setValue(NumberAt(text, 3));
  stepping_ = false;
}

// Call this after the host has switched, as it reads the mode back. setChecked does not emit
// clicked, so the button handlers are not re-entered.
void AlarmWindow::SetUnits() {
  const bool sw = Stopwatch();
  stopwatchButton->setChecked(sw);
  clockButton->setChecked(!sw);
  firstUnitLabel->setText(sw ? QStringLiteral("(分)") : QStringLiteral("(時)"));
  secondUnitLabel->setText(sw ? QStringLiteral("(秒)") : QStringLiteral("(分)"));
}

int AlarmWindow::imTimeClick(QWidget* mainWindow) {
  ClockAlarm& a = *host_.alarm;
  const QTime now = host_.now ? host_.now() : QTime::currentTime();
  // The display in the clock view's time font.
  QFont f(QString::fromStdString(host_.timeFontName.empty() ? std::string("ＭＳ Ｐゴシック")
                                                            : host_.timeFontName));
  // 60 points at 96 dots per inch: 60 * 96 / 72 = 80 pixels, whatever the screen's own resolution.
  f.setPixelSize(60 * 96 / 72);
  f.setBold(true);
  alarmEdit->setFont(f);
  // Copied before the defaults below are filled in, so Cancel also brings back an alarm that was
  // empty.
  const std::string stopwatchAlarm = a.stopwatchAlarm, clockAlarm = a.clockAlarm,
                    savedClockAlarm = a.savedClockAlarm, alarmSetTime = a.alarmSetTime;
  // The alarm of the shown mode; a clock's alarm starts at the present minute.
  if (Stopwatch()) {
    if (a.stopwatchAlarm.size() < 5) a.stopwatchAlarm = "00:00";
    ShowDisplay(a.stopwatchAlarm);
  } else {
    if (a.clockAlarm.size() < 5) a.clockAlarm = ClockTimeOfDay(now).substr(0, 5);
    ShowDisplay(a.clockAlarm);
  }
  SetUnits();
  // The time the setting began, and the window over the main window.
  a.alarmSetTime = AlarmSetTimeText(now);
  if (host_.redraw) host_.redraw();
  // Settles the size first, because the centring below uses the width. A window 400 wide over a
  // main window 1000 wide at left 200 goes to 200 + 300 = 500.
  adjustSize();
  if (mainWindow) {
    const QRect m = mainWindow->frameGeometry();
    move(m.left() + (m.width() - frameGeometry().width()) / 2, m.top() + 155);
  }
  // Closing by other means than the two buttons or their keys ends exec with 0, which counts as
  // Cancel here.
  const int result = ShowHook() ? ShowHook()(*this) : (exec() == 1 ? 1 : 2);
  // OK sets the alarm of the shown mode; Cancel puts back the four remembered
  // values.
  if (result == 1) {
    ModeAlarm() = alarmEdit->text().toStdString();
    a.ShowClock(now);
  } else {
    a.stopwatchAlarm = stopwatchAlarm;
    a.clockAlarm = clockAlarm;
    a.savedClockAlarm = savedClockAlarm;
    a.alarmSetTime = alarmSetTime;
  }
  if (host_.redraw) host_.redraw();
  return result == 1 ? 1 : 2;
}

void AlarmWindow::stopwatchButtonClick() {
  if (Stopwatch()) {
    SetUnits();
    return;
  }
  ClockAlarm& a = *host_.alarm;
  // Stored by field name before the switch; afterwards ModeAlarm would point to the stopwatch's
  // alarm.
  a.clockAlarm = alarmEdit->text().toStdString();
  a.ShowClock(host_.now ? host_.now() : QTime::currentTime());
  if (host_.switchMode) host_.switchMode();
  if (a.stopwatchAlarm.size() < 5) a.stopwatchAlarm = "00:00";
  ShowDisplay(a.stopwatchAlarm);
  SetUnits();
}

void AlarmWindow::clockButtonClick() {
  if (!Stopwatch()) {
    SetUnits();
    return;
  }
  ClockAlarm& a = *host_.alarm;
  const QTime now = host_.now ? host_.now() : QTime::currentTime();
  // The mirror of stopwatchButtonClick: the displayed text is saved for the mode being left, then
  // the other alarm is loaded, starting from the present minute if none is set.
  a.stopwatchAlarm = alarmEdit->text().toStdString();
  a.ShowClock(now);
  if (host_.switchMode) host_.switchMode();
  if (a.clockAlarm.size() < 5) a.clockAlarm = ClockTimeOfDay(now).substr(0, 5);
  ShowDisplay(a.clockAlarm);
  SetUnits();
}

void AlarmWindow::firstFieldSpinClick(int step) {
  const std::string text = alarmEdit->text().toStdString();
  int v = NumberAt(text, 0) + step;
  if (Stopwatch()) {
    if (v >= 60) v = 0;
    if (v <= -1) v = 59;
  } else {
    // Clock hours run from 1 to 12: up from 12 gives 13 and then 1, down from 1 gives 0 and then
    // 12.
    if (v >= 13) v = 1;
    if (v <= 0) v = 12;
  }
  const std::string shown = TwoDigits(v) + (text.size() > 2 ? text.substr(2) : std::string(":00"));
  ShowDisplay(shown);
  // Written through on each step, so the redraw that follows already sees the new alarm.
  ModeAlarm() = shown;
  if (host_.redraw) host_.redraw();
}

void AlarmWindow::secondFieldSpinClick(int step) {
  const std::string text = alarmEdit->text().toStdString();
  // The second field wraps alone, without a carry: "05:59" stepped up becomes "05:00", not
  // "06:00".
  int v = NumberAt(text, 3) + step;
  if (v >= 60) v = 0;
  if (v <= -1) v = 59;
  const std::string shown = (text.size() >= 3 ? text.substr(0, 3) : std::string("00:")) + TwoDigits(v);
  ShowDisplay(shown);
  ModeAlarm() = shown;
  if (host_.redraw) host_.redraw();
}

// Returning true keeps the key from the focused control. Arrow and Tab keys carry no printable
// text and pass through, so stepping and moving the focus still work.
bool AlarmWindow::eventFilter(QObject* watched, QEvent* event) {
  // The keys reach the window first.
  if (event->type() == QEvent::KeyPress) {
    auto* e = static_cast<QKeyEvent*>(event);
    switch (e->key()) {
      case Qt::Key_Escape:
        done(2);
        return true;
      case Qt::Key_F4:
        done(1);
        return true;
      case Qt::Key_F1:
        if (host_.showHelp) host_.showHelp();
        return true;
      default:
        break;
    }
    // Typing does not change the display.
    if (!e->text().isEmpty() && e->text().at(0).isPrint()) return true;
  } else if (event->type() == QEvent::KeyRelease && watched == QApplication::focusWidget()) {
    auto* e = static_cast<QKeyEvent*>(event);
    if (host_.mainKeyUp) host_.mainKeyUp(e->key(), e->modifiers());
  }
  return false;
}

// Handles keys that reach the dialog itself, as the filter sits only on its child controls.
// QDialog has no F4 handling of its own.
void AlarmWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    done(2);
    return;
  }
  if (event->key() == Qt::Key_F4) {
    done(1);
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace pm
