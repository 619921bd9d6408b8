/*
 * Shows the closing window of a practice run: texts and mascots on one banner, moving for a
 * completed run and still after a wrong answer. A view from CompletedPracticeView or
 * WrongAnswerEndView goes to Prepare, which paints the two mascot frames and starts or stops the
 * timer; ShowPrepared then draws the banner and opens the dialog, so Prepare has to come first.
 * ShowPrepared and the timer both draw through frameTimerTick, which chooses its layout by whether
 * the timer is running.
 */
#include "testrun/PracticeEndWindow.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <cstdio>

#include "testrun/RunPictures.h"

namespace pm {

int PracticeLevel(int right, int attempted) {
  if (attempted == 0) return 1;
  // The percentage is rounded before the limits are tested, so 299 of 300 (99.67) counts as 100
  // and gives level 6.
  const int r = RoundHalfEven(100.0 * right / attempted);
  if (r >= 100) return 6;
  if (r >= 95) return 5;
  if (r >= 85) return 4;
  if (r >= 75) return 3;
  if (r >= 60) return 2;
  return 1;
}

PracticeEndView CompletedPracticeView(const std::string& clockText, int right, int attempted) {
  PracticeEndView v;
  v.completed = true;
  v.caption = "練習完了";
  v.heading = "★ 練 習 完 了 ★";
  v.line2 = "正解率 " + clockText;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%d問正解/%d問", right, attempted);
  v.line3 = buffer;
  v.level = PracticeLevel(right, attempted);
  return v;
}

// The second and third lines stay empty, which leaves the banner free below the heading for the
// two large frames.
PracticeEndView WrongAnswerEndView() {
  PracticeEndView v;
  v.completed = false;
  v.caption = "まちがい終了";
  v.heading = "ま ち が い 終 了 ！";
  v.level = 1;
  return v;
}

QImage DrawTrophyPicture() {
  QImage picture(35, 58, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient gold(0, 0, 35, 0);
  gold.setColorAt(0, QColor(0xB8, 0x86, 0x0B));
  gold.setColorAt(0.45, QColor(0xFF, 0xE8, 0x6A));
  gold.setColorAt(1, QColor(0xC8, 0x96, 0x10));
  p.setPen(QPen(QColor(0x8A, 0x60, 0x00), 1));
  p.setBrush(gold);
  // Handles.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0xD4, 0xA0, 0x17), 3));
  // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock: 180
  // degrees from 90 give the left half, from -90 the right half.
  p.drawArc(QRectF(1.5, 6, 10, 14), 90 * 16, 180 * 16);
  p.drawArc(QRectF(23.5, 6, 10, 14), -90 * 16, 180 * 16);
  // Cup.
  p.setPen(QPen(QColor(0x8A, 0x60, 0x00), 1));
  p.setBrush(gold);
  QPainterPath cup;
  cup.moveTo(6, 4);
  cup.lineTo(29, 4);
  cup.cubicTo(29, 24, 22, 30, 17.5, 31);
  cup.cubicTo(13, 30, 6, 24, 6, 4);
  p.drawPath(cup);
  // Stem and base.
  p.drawRect(QRectF(15, 31, 5, 11));
  p.drawRoundedRect(QRectF(9, 42, 17, 5), 2, 2);
  p.setBrush(QColor(0x7B, 0x4A, 0x1E));
  p.drawRect(QRectF(6, 47, 23, 10));
  // A star on the cup and a plate on the base.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xFF, 0xFF, 0xF0));
  QPainterPath star;
  // Ten points, 36 degrees apart, alternate between radius 5 and 2.2; the start at -90 degrees
  // points up, since y grows downwards.
  for (int i = 0; i < 10; ++i) {
    const double r = i % 2 ? 2.2 : 5.0;
    const double a = -M_PI / 2 + i * M_PI / 5;
    const QPointF pt(17.5 + r * std::cos(a), 14 + r * std::sin(a));
    if (i == 0)
      star.moveTo(pt);
    else
      star.lineTo(pt);
  }
  star.closeSubpath();
  p.drawPath(star);
  p.setBrush(QColor(0xE8, 0xC8, 0x50));
  p.drawRect(QRectF(11, 50, 13, 4));
  return picture;
}

QImage DrawTearDropPicture() {
  QImage picture(20, 30, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath drop;
  drop.moveTo(10, 1);
  drop.cubicTo(12, 9, 19, 14, 19, 20);
  drop.cubicTo(19, 26, 15, 29, 10, 29);
  drop.cubicTo(5, 29, 1, 26, 1, 20);
  drop.cubicTo(1, 14, 8, 9, 10, 1);
  QLinearGradient water(0, 0, 20, 30);
  water.setColorAt(0, QColor(0xC8, 0xEC, 0xFF));
  water.setColorAt(1, QColor(0x3A, 0x8E, 0xE6));
  p.setPen(QPen(QColor(0x1E, 0x5A, 0xB4), 1));
  p.setBrush(water);
  p.drawPath(drop);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 220));
  p.drawEllipse(QRectF(5, 17, 4, 6));
  return picture;
}

// One hook is shared by all windows, as the static lives in the function; when it is set,
// ShowPrepared calls it instead of running the dialog.
std::function<void(PracticeEndWindow&)>& PracticeEndWindow::ShowHook() {
  static std::function<void(PracticeEndWindow&)> hook;
  return hook;
}

PracticeEndWindow::PracticeEndWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormRensyuuEnd"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(319, 246);
  QFont f = font();
  f.setPointSize(15);
  setFont(f);
  bannerImage = new QLabel(this);
  bannerImage->setObjectName(QStringLiteral("imOmote"));
  bannerImage->setGeometry(9, 8, 300, 180);
  btClose = new QPushButton(QStringLiteral("閉じる"), this);
  btClose->setObjectName(QStringLiteral("btClose"));
  btClose->setGeometry(107, 200, 105, 35);
  QFont bf = btClose->font();
  bf.setPointSize(11);
  btClose->setFont(bf);
  btClose->setStatusTip(QStringLiteral("フォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>, <Esc>"));
  btClose->setToolTip(btClose->statusTip());
  connect(btClose, &QPushButton::clicked, this, [this] { btCloseClick(); });
  frameTimer = new QTimer(this);
  frameTimer->setInterval(600);
  connect(frameTimer, &QTimer::timeout, this, [this] { frameTimerTick(); });
  Banner = QImage(300, 180, QImage::Format_RGB32);
  for (QImage& frame : Frames) frame = QImage(470, 70, QImage::Format_RGB32);
  imTrophy = DrawTrophyPicture();
  imTears = DrawTearDropPicture();
  bannerFont_ = font();
}

void PracticeEndWindow::Prepare(const PracticeEndView& view, const std::string& fontName,
                                const QColor& background, const std::vector<QImage>& mascots,
                                const std::function<int(int)>& draw) {
  QFont f = font();
  f.setFamily(QString::fromStdString(fontName));
  setFont(f);
  bannerFont_ = f;
  brush_ = background;
  Banner.fill(background);
  setWindowTitle(QString::fromStdString(view.caption));
  Heading = view.heading;
  Line2 = view.line2;
  Line3 = view.line3;
  auto mascot = [&](int n) -> QImage {
    // An index outside the list gives a null picture, which the loops below do not draw.
    return n >= 0 && n < static_cast<int>(mascots.size()) ? mascots[n] : QImage();
  };
  for (int i = 0; i < 2; ++i) {
    // Mascots stand 80 pixels apart and the last gap of 10 is left off: level 6 gives 470.
    const int width = view.completed ? view.level * 80 - 10 : 270;
    Frames[i] = QImage(std::max(width, 1), 70, QImage::Format_RGB32);
    Frames[i].fill(background);
    QPainter p(&Frames[i]);
    if (view.completed) {
      for (int k = 0; k < view.level; ++k) {
        // Frame 0 takes the even pictures and frame 1 the odd ones, so each mascot alternates
        // between two neighbours in the list; level 6 reaches index 11.
        const QImage m = mascot(i + 2 * k);
        if (!m.isNull()) p.drawImage(80 * k, 0, m);
      }
    } else {
      for (int j = 0; j < 3; ++j) {
        const int r = draw ? draw(2) : 0;
        // Frame 0 starts at picture 0 and frame 1 at 6, with a pair for each place: a draw of 1 at
        // j = 2 in frame 1 gives 11. Without a draw function the first of the pair is taken.
        const QImage m = mascot(r + 6 * i + 2 * j);
        if (!m.isNull()) p.drawImage(90 * j, 0, m);
        p.drawImage(90 * j + 65, 10, imTears);
      }
    }
  }
  FrameTag = 0;
  if (view.completed) {
    Level = view.level;
    frameTimer->start();
  } else {
    Level = 1;
    // frameTimerTick takes a stopped timer as the sign for the still layout, so a timer left
    // running by an earlier Prepare must be stopped here.
    frameTimer->stop();
  }
}

void PracticeEndWindow::ShowPrepared() {
  // Painted at once, as the timer's first tick comes only after 600 ms and a stopped timer never
  // ticks.
  frameTimerTick();
  if (ShowHook()) {
    ShowHook()(*this);
    frameTimer->stop();
    return;
  }
  exec();
}

void PracticeEndWindow::frameTimerTick() {
  const int W = Banner.width();
  Banner.fill(brush_);
  QPainter p(&Banner);
  p.setFont(bannerFont_);
  const QFontMetrics metrics(bannerFont_);
  auto centred = [&](const std::string& text, int y, const QColor& colour) {
    const QString t = QString::fromStdString(text);
    p.setPen(colour);
    p.drawText((W - metrics.horizontalAdvance(t)) / 2, y + metrics.ascent(), t);
  };
  centred(Heading, 15, Qt::blue);
  centred(Line2, 53, Qt::black);
  centred(Line3, 91, Qt::black);
  if (Level == 6) {
    p.drawImage(20, 50, imTrophy);
    p.drawImage(W - imTrophy.width() - 20, 50, imTrophy);
  }
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  auto stretch = [&](const QImage& frame, double scale, int top) {
    const int w = RoundHalfEven(frame.width() * scale);
    const int h = RoundHalfEven(frame.height() * scale);
    // A QRect made from two points includes both, hence the - 1: a frame 470 wide at 0.57 becomes
    // 268 and covers 16 to 283 of the 300 pixels.
    p.drawImage(QRect(QPoint((W - w) / 2, top), QPoint((W + w) / 2 - 1, top + h - 1)), frame);
  };
  if (frameTimer->isActive()) {
    stretch(Frames[FrameTag], 0.57, 130);
  } else {
    // Frames 70 pixels high shrink to about 60, so the rows from 45 and 110 do not overlap.
    stretch(Frames[0], 0.85, 45);
    stretch(Frames[1], 0.85, 110);
  }
  p.end();
  bannerImage->setPixmap(QPixmap::fromImage(Banner));
  FrameTag = (FrameTag + 1) % 2;
}

void PracticeEndWindow::btCloseClick() {
  frameTimer->stop();
  done(QDialog::Rejected);
  hide();
}

void PracticeEndWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_F4:
      // Escape and F4 take the button's way out, so the timer is stopped before the dialog ends.
      btCloseClick();
      event->accept();
      return;
    case Qt::Key_Alt:
      event->accept();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void PracticeEndWindow::keyReleaseEvent(QKeyEvent* event) {
  if (formKeyUp) formKeyUp(event->key(), event->modifiers());
  QDialog::keyReleaseEvent(event);
}

void PracticeEndWindow::closeEvent(QCloseEvent* event) {
  // Closing from the title bar does not pass through btCloseClick, so the timer is stopped here
  // too.
  frameTimer->stop();
  QDialog::closeEvent(event);
}

}  // namespace pm
