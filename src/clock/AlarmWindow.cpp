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

std::string TwoDigits(int v) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%.2d", v);
  return buffer;
}

int NumberAt(const std::string& text, std::size_t at) {
  if (text.size() < at + 2) return 0;
  return std::atoi(text.substr(at, 2).c_str());
}

void Hint(QWidget* w, const char* text) {
  w->setToolTip(QString::fromUtf8(text));
  w->setStatusTip(QString::fromUtf8(text));
}

}  // namespace

std::function<int(AlarmWindow&)>& AlarmWindow::ShowHook() {
  static std::function<int(AlarmWindow&)> hook;
  return hook;
}

AlarmWindow::AlarmWindow(AlarmWindowHost host, QWidget* parent) : QDialog(parent), host_(std::move(host)) {
  setObjectName(QStringLiteral("TFormAlarm"));
  setWindowTitle(QStringLiteral("タイマーの設定 （マウス入力用）"));
  setModal(true);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(14, 12, 14, 12);
  outer->setSpacing(10);

  Label4 = new QLabel(QStringLiteral("タイマーの表示"));
  Label4->setObjectName(QStringLiteral("Label4"));
  Label4->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; color: #1F4E79; }"));
  outer->addWidget(Label4);
  auto* modes = new QHBoxLayout;
  sb1 = new QToolButton;
  sb1->setObjectName(QStringLiteral("sb1"));
  sb1->setText(QStringLiteral("ストップウォッチ"));
  sb2 = new QToolButton;
  sb2->setObjectName(QStringLiteral("sb2"));
  sb2->setText(QStringLiteral("時計"));
  auto* group = new QButtonGroup(this);
  group->setExclusive(true);
  for (QToolButton* b : {sb1, sb2}) {
    b->setCheckable(true);
    b->setMinimumSize(150, 34);
    b->setStyleSheet(QStringLiteral(
        "QToolButton { border: 1px solid #8090A0; border-radius: 4px; background: #F4F6F8; }"
        "QToolButton:checked { background: #FFE680; border: 2px solid #C89600; font-weight: bold; }"));
    group->addButton(b);
    modes->addWidget(b);
  }
  outer->addLayout(modes);

  Label5 = new QLabel(QStringLiteral("アラームの設定"));
  Label5->setObjectName(QStringLiteral("Label5"));
  Label5->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; color: #1F4E79; }"));
  outer->addWidget(Label5);
  auto* grid = new QGridLayout;
  Edit1 = new QLineEdit(QStringLiteral("00:00"));
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setReadOnly(true);
  Edit1->setMaxLength(5);
  Edit1->setAlignment(Qt::AlignCenter);
  Edit1->setAttribute(Qt::WA_InputMethodEnabled, false);
  Edit1->setStyleSheet(
      QStringLiteral("QLineEdit { background: #10202C; color: #7CFF7C; border-radius: 6px; }"));
  grid->addWidget(Edit1, 0, 0, 1, 3);
  ud1 = new QSpinBox;
  ud1->setObjectName(QStringLiteral("ud1"));
  ud2 = new QSpinBox;
  ud2->setObjectName(QStringLiteral("ud2"));
  for (QSpinBox* s : {ud1, ud2}) {
    s->setRange(-1, 60);
    s->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    s->setMinimumHeight(30);
  }
  Label1 = new QLabel(QStringLiteral("(分)"));
  Label1->setObjectName(QStringLiteral("Label1"));
  Label2 = new QLabel(QStringLiteral("(秒)"));
  Label2->setObjectName(QStringLiteral("Label2"));
  Label3 = new QLabel(QStringLiteral("："));
  Label3->setObjectName(QStringLiteral("Label3"));
  auto* row = new QHBoxLayout;
  row->addWidget(ud1);
  row->addWidget(Label1);
  row->addWidget(Label3);
  row->addWidget(ud2);
  row->addWidget(Label2);
  grid->addLayout(row, 1, 0, 1, 3, Qt::AlignCenter);
  outer->addLayout(grid);

  outer->addLayout(OkCancelRow(btOK, btCancel));

  Hint(sb1, "タイマーをストップウォッチ表示にします。");
  Hint(sb2, "タイマーを時計表示にします。");
  Hint(ud1, "アラーム経過時間またはアラーム時刻を設定します。");
  Hint(ud2, "アラーム経過時間またはアラーム時刻を設定します。");
  Hint(btOK, "タイマー設定を確定します。　【ｷｰﾎﾞｰﾄﾞ】<F4>");
  Hint(btCancel, "操作を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>");

  connect(sb1, &QToolButton::clicked, this, [this] { sb1Click(); });
  connect(sb2, &QToolButton::clicked, this, [this] { sb2Click(); });
  connect(ud1, &QSpinBox::valueChanged, this, [this](int v) {
    if (stepping_) return;
    ud1Click(v > NumberAt(Edit1->text().toStdString(), 0) ? 1 : -1);
  });
  connect(ud2, &QSpinBox::valueChanged, this, [this](int v) {
    if (stepping_) return;
    ud2Click(v > NumberAt(Edit1->text().toStdString(), 3) ? 1 : -1);
  });
  connect(btOK, &QPushButton::clicked, this, [this] { done(1); });
  connect(btCancel, &QPushButton::clicked, this, [this] { done(2); });
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

std::string& AlarmWindow::ModeAlarm() const {
  return Stopwatch() ? host_.alarm->stopwatchAlarm : host_.alarm->clockAlarm;
}

void AlarmWindow::ShowDisplay(const std::string& text) {
  Edit1->setText(QString::fromStdString(text));
  stepping_ = true;
  ud1->setValue(NumberAt(text, 0));
  ud2->setValue(NumberAt(text, 3));
  stepping_ = false;
}

void AlarmWindow::SetUnits() {
  const bool sw = Stopwatch();
  sb1->setChecked(sw);
  sb2->setChecked(!sw);
  Label1->setText(sw ? QStringLiteral("(分)") : QStringLiteral("(時)"));
  Label2->setText(sw ? QStringLiteral("(秒)") : QStringLiteral("(分)"));
}

int AlarmWindow::imTimeClick(QWidget* mainWindow) {
  ClockAlarm& a = *host_.alarm;
  const QTime now = host_.now ? host_.now() : QTime::currentTime();
  // 1.
  QFont f(QString::fromStdString(host_.timeFontName.empty() ? std::string("ＭＳ Ｐゴシック")
                                                            : host_.timeFontName));
  f.setPixelSize(60 * 96 / 72);
  f.setBold(true);
  Edit1->setFont(f);
  const std::string stopwatchAlarm = a.stopwatchAlarm, clockAlarm = a.clockAlarm,
                    savedClockAlarm = a.savedClockAlarm, alarmSetTime = a.alarmSetTime;
  // 2.
  if (Stopwatch()) {
    if (a.stopwatchAlarm.size() < 5) a.stopwatchAlarm = "00:00";
    ShowDisplay(a.stopwatchAlarm);
  } else {
    if (a.clockAlarm.size() < 5) a.clockAlarm = ClockTimeOfDay(now).substr(0, 5);
    ShowDisplay(a.clockAlarm);
  }
  SetUnits();
  // 3.
  a.alarmSetTime = AlarmSetTimeText(now);
  if (host_.redraw) host_.redraw();
  adjustSize();
  if (mainWindow) {
    const QRect m = mainWindow->frameGeometry();
    move(m.left() + (m.width() - frameGeometry().width()) / 2, m.top() + 155);
  }
  const int result = ShowHook() ? ShowHook()(*this) : (exec() == 1 ? 1 : 2);
  // 4.
  if (result == 1) {
    ModeAlarm() = Edit1->text().toStdString();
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

void AlarmWindow::sb1Click() {
  if (Stopwatch()) {
    SetUnits();
    return;
  }
  ClockAlarm& a = *host_.alarm;
  a.clockAlarm = Edit1->text().toStdString();
  a.ShowClock(host_.now ? host_.now() : QTime::currentTime());
  if (host_.switchMode) host_.switchMode();
  if (a.stopwatchAlarm.size() < 5) a.stopwatchAlarm = "00:00";
  ShowDisplay(a.stopwatchAlarm);
  SetUnits();
}

void AlarmWindow::sb2Click() {
  if (!Stopwatch()) {
    SetUnits();
    return;
  }
  ClockAlarm& a = *host_.alarm;
  const QTime now = host_.now ? host_.now() : QTime::currentTime();
  a.stopwatchAlarm = Edit1->text().toStdString();
  a.ShowClock(now);
  if (host_.switchMode) host_.switchMode();
  if (a.clockAlarm.size() < 5) a.clockAlarm = ClockTimeOfDay(now).substr(0, 5);
  ShowDisplay(a.clockAlarm);
  SetUnits();
}

void AlarmWindow::ud1Click(int step) {
  const std::string text = Edit1->text().toStdString();
  int v = NumberAt(text, 0) + step;
  if (Stopwatch()) {
    if (v >= 60) v = 0;
    if (v <= -1) v = 59;
  } else {
    if (v >= 13) v = 1;
    if (v <= 0) v = 12;
  }
  const std::string shown = TwoDigits(v) + (text.size() > 2 ? text.substr(2) : std::string(":00"));
  ShowDisplay(shown);
  ModeAlarm() = shown;
  if (host_.redraw) host_.redraw();
}

void AlarmWindow::ud2Click(int step) {
  const std::string text = Edit1->text().toStdString();
  int v = NumberAt(text, 3) + step;
  if (v >= 60) v = 0;
  if (v <= -1) v = 59;
  const std::string shown = (text.size() >= 3 ? text.substr(0, 3) : std::string("00:")) + TwoDigits(v);
  ShowDisplay(shown);
  ModeAlarm() = shown;
  if (host_.redraw) host_.redraw();
}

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
