/*
 * Shows that long work is going on, in one of two ways that share the bar and the byte label. For
 * network work StartProgressBar starts a timer, and each Tick moves the bar round and reads the
 * client's byte count, or writes stars into TargetControl. For the codec ShowForCodec opens the
 * window without the timer, and the codec's reports pass through PaceCodecProgress, which drops
 * most of them, to SetCodecProgress. Both ways run pending events, so the caller's other handlers
 * can be entered while its work is under way.
 */
#include "foundation/progress/ProgressWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <limits>

#include "foundation/net/TcpClient.h"

namespace pm {

ProgressWindow::ProgressWindow(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormProBar"));
  setWindowTitle(QStringLiteral("持ち運びファイルの作成"));
  // CustomizeWindowHint drops the default title bar buttons, leaving a title without a close
  // button.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::CustomizeWindowHint);
  setFixedSize(360, 112);

  lbTitle = new QLabel(this);
  lbTitle->setObjectName(QStringLiteral("lbTitle"));
  lbTitle->setGeometry(16, 12, 328, 22);

  progressBar = new QProgressBar(this);
  progressBar->setObjectName(QStringLiteral("ProgressBar1"));
  progressBar->setGeometry(16, 40, 328, 22);
  progressBar->setRange(0, 100);
  progressBar->setTextVisible(false);

  lbPos = new QLabel(this);
  lbPos->setObjectName(QStringLiteral("lbPos"));
  lbPos->setAlignment(Qt::AlignCenter);
  lbPos->setGeometry(16, 70, 328, 22);

  tickTimer = new QTimer(this);
  tickTimer->setObjectName(QStringLiteral("Timer1"));
  tickTimer->setInterval(50);
  connect(tickTimer, &QTimer::timeout, this, &ProgressWindow::Tick);
}

void ProgressWindow::StartProgressBar(bool showBar) {
  lbTitle->setText(Title);
  lbPos->clear();
  progressBar->setRange(0, 100);
  progressBar->reset();  // position -1: the first tick shows 0
  progressBar->setVisible(showBar);
  if (StarCycle == 0) StarCycle = 10;
  TickCount = 0;
  if (!TargetControl) {
    CentreOnScreen();
    show();
  }
  QCoreApplication::processEvents();
  // The timer also drives the stars, so with showBar false a TargetControl gets no text from it.
  if (showBar) tickTimer->start();
}

void ProgressWindow::Tick() {
  if (TargetControl) {
    const int cycle = StarCycle > 0 ? StarCycle : 10;
    // One more star every five ticks, which is 250 ms. With a cycle of 10, tick 27 shows 5 stars,
    // tick 49 shows 9 and tick 50 starts again with none.
    const int stars = (TickCount / 5) % cycle;
    SetControlText(TargetControl, Title + QLatin1Char(' ') + QString(stars, QLatin1Char('*')));
    ++TickCount;
    return;
  }
  const int max = progressBar->maximum();
  // The position wraps before the maximum: with 100 it runs from 0 to 99 and back to 0, about five
  // seconds a round. The test on max avoids a division by zero.
  if (max > 0) progressBar->setValue((progressBar->value() + 1) % max);
  if (ReceiveClient) {
    const std::int64_t count = ReceiveClient->ReceivedBytes();
    // The total keeps the highest count seen, while the label follows the client's current one
    // even if that falls back.
    if (count > ReceiveTotal) ReceiveTotal = count;
    lbPos->setText(QString::number(count));
  } else if (SendClient) {
    const std::int64_t count = SendClient->SentBytes();
    if (count > SendTotal) SendTotal = count;
    lbPos->setText(QString::number(count));
  }
}

void ProgressWindow::ShowForCodec() {
  // CodecNow reads this timer when no CodecClock is set, so it has to run before the first report
  // is paced.
  codecTimer_.start();
  CentreOnScreen();
  show();
  QCoreApplication::processEvents();
}

void ProgressWindow::SetCodecProgress(std::int64_t done, std::int64_t total) {
  // The bar counts in int; a parcel entry beyond that is shown in
  // proportion, the count stays exact.
  constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
  if (total > kIntMax) {
    progressBar->setRange(0, 1000000);
    // For a total of 4,000,000,000 with 1,000,000,000 done the bar stands at 250,000 of 1,000,000.
    progressBar->setValue(static_cast<int>(done * 1000000 / total));
  } else {
    // A total of 0 gives the range 0 to 0, which Qt draws as a busy bar.
    progressBar->setRange(0, static_cast<int>(std::max<std::int64_t>(total, 0)));
    progressBar->setValue(static_cast<int>(std::clamp<std::int64_t>(done, 0, total)));
  }
  lbPos->setText(QString::number(done));
  QCoreApplication::processEvents();
}

namespace {
// A screen frame at 60 frames a second.
constexpr std::int64_t kCodecFrameMs = 16;
}  // namespace

std::int64_t ProgressWindow::CodecNow() const {
  // Without a clock and before ShowForCodec the time stands at 0, so only the edges of a run are
  // shown.
  return CodecClock ? CodecClock() : (codecTimer_.isValid() ? codecTimer_.elapsed() : 0);
}

void ProgressWindow::PaceCodecProgress(std::int64_t done, std::int64_t total) {
  // A changed total or a count that falls back marks a new run. codecTotal_ starts at -1, so the
  // very first report is an edge as well.
  const bool edge = done <= 0 || done >= total || total != codecTotal_ || done < codecDone_;
  codecDone_ = done;
  codecTotal_ = total;
  // Set before the early returns, so that FlushCodecProgress finds the latest numbers when this
  // report is not shown.
  codecHeld_ = true;
  // Between a run's edges the clock is asked once per block's worth of bytes.
  if (!edge && done - codecAskedAt_ < TgsLZSSCompress::kBlockSize) return;
  // An edge also moves this mark, so a new run measures its blocks from its own start and not from
  // the end of the previous one.
  codecAskedAt_ = done;
  const std::int64_t now = CodecNow();
  if (!edge && now - codecShownAt_ < kCodecFrameMs) return;
  codecShownAt_ = now;
  // Cleared before the drawing, which runs pending events: a report made from there keeps its own
  // held mark.
  codecHeld_ = false;
  SetCodecProgress(done, total);
}

void ProgressWindow::FlushCodecProgress() {
  if (!codecHeld_) return;
  codecHeld_ = false;
  codecShownAt_ = CodecNow();
  SetCodecProgress(codecDone_, codecTotal_);
}

bool ProgressWindow::FormCloseQuery() const {
  // While the window itself is the display the user cannot close it; the
  // caller ends the work and deletes the window.
  return TargetControl != nullptr;
}

// Deleting the window sends no close event, so the refusal here does not hinder the caller.
void ProgressWindow::closeEvent(QCloseEvent* event) {
  if (FormCloseQuery())
    event->accept();
  else
    event->ignore();
}

void ProgressWindow::keyPressEvent(QKeyEvent* event) {
  // <Esc> would reject a dialog; this one is ended by its caller only.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void ProgressWindow::CentreOnScreen() {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // In a free area of 1920 x 1040 at the origin the 360 x 112 window goes to (780, 464).
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
  }
}

TgsProgress MakeTgsProgress(ProgressWindow& window) {
  // The function holds a reference, so the window must outlive each copy of it.
  return [&window](std::int64_t done, std::int64_t total) { window.PaceCodecProgress(done, total); };
}

// The known classes are tried first; the text property then serves other controls such as buttons,
// and a widget without one gets the text as its window title.
void SetControlText(QWidget* control, const QString& text) {
  if (!control) return;
  if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
    plain->setPlainText(text);
  else if (auto* rich = qobject_cast<QTextEdit*>(control))
    rich->setPlainText(text);
  else if (auto* line = qobject_cast<QLineEdit*>(control))
    line->setText(text);
  else if (auto* label = qobject_cast<QLabel*>(control))
    label->setText(text);
  else if (control->metaObject()->indexOfProperty("text") >= 0)
    control->setProperty("text", text);
  else
    control->setWindowTitle(text);
}

}  // namespace pm
