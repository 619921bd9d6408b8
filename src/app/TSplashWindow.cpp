/*
 * Builds the whole splash picture once in the constructor, cuts the window to its shape and
 * afterwards only repaints it. The constructor takes the built start picture or ClosingPicture,
 * draws six shuffled characters into it and only then derives the mask through BitmapRuns and
 * BitmapToRegion. Loss of activation or a call of ReleaseSoon starts one 200 ms timer, which
 * closes and so deletes the window. A Yes after <F4> is kept in quitRequested, which outlives the
 * window.
 */
#include "app/TSplashWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

#include "app/BuiltPictures.h"
#include "app/neighbours/Neighbours.h"
#include "foundation/platform/Messages.h"
#include "foundation/random/SimpleRandom.h"

namespace pm {

TSplashWindow* SplashWindow = nullptr;

namespace {

bool quitRequested = false;

constexpr QSize kStartSize(569, 425);
constexpr QSize kClosingSize(553, 430);
constexpr int kSplashFrameSize = 70;
const QPoint kStartSlots[6] = {{155, 0}, {315, 0}, {5, 100}, {480, 100}, {5, 210}, {480, 210}};
const QPoint kClosingSlots[6] = {{20, 160}, {105, 160}, {190, 160}, {275, 160}, {360, 160}, {445, 160}};
const QColor kKeyColour(255, 0, 255);

// The six characters' colours; frame 2k + 1 is frame 2k with its eyes closed.
const QColor kCharacterColours[6] = {QColor(0xF0, 0x80, 0x40), QColor(0x40, 0xA0, 0xF0), QColor(0x60, 0xC0, 0x60),
                                     QColor(0xF0, 0xC0, 0x30), QColor(0xC0, 0x70, 0xE0), QColor(0xF0, 0x70, 0xA0)};

// `frame` runs from 0 to 11: frame 7 takes colour 7 / 2 = 3 and, being odd, closed eyes. The
// ground is transparent so that the picture shows around the figure.
QImage CharacterFrame(int frame) {
  QImage img(kSplashFrameSize, kSplashFrameSize, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor body = kCharacterColours[frame / 2];
  p.setPen(QPen(body.darker(160), 2));
  p.setBrush(body);
  p.drawEllipse(QRectF(8, 12, 54, 52));
  p.drawEllipse(QRectF(10, 4, 16, 18));  // ears
  p.drawEllipse(QRectF(44, 4, 16, 18));
  p.setBrush(Qt::white);
  p.setPen(Qt::NoPen);
  p.drawEllipse(QRectF(20, 26, 12, 12));
  p.drawEllipse(QRectF(38, 26, 12, 12));
  p.setBrush(Qt::black);
  if (frame % 2 == 0) {
    p.drawEllipse(QRectF(24, 30, 5, 5));
    p.drawEllipse(QRectF(42, 30, 5, 5));
  } else {
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(21, 32), QPointF(31, 32));
    p.drawLine(QPointF(39, 32), QPointF(49, 32));
  }
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(Qt::NoBrush);
  // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock: 200 to 340
  // degrees passes the bottom, which gives a smile.
  p.drawArc(QRectF(26, 38, 18, 12), 200 * 16, 140 * 16);
  return img;
}

QImage ClosingPicture() {
  QImage img(kClosingSize, QImage::Format_RGB32);
  img.fill(kKeyColour);
  QPainter p(&img);
  QPainterPath board;
  board.addRoundedRect(QRectF(10, 20, 533, 390), 50, 50);
  p.fillPath(board, QColor(0xD8, 0xEE, 0xFF));
  p.setPen(QPen(QColor(0x30, 0x60, 0xA0), 6));
  p.drawPath(board);
  QFont title(QStringLiteral("Noto Sans CJK JP"), 36, QFont::Bold);
  p.setFont(title);
  p.setPen(QColor(0x30, 0x50, 0x90));
  p.drawText(QRect(10, 40, 533, 100), Qt::AlignCenter, QStringLiteral("またね！"));
  return img;
}

}  // namespace

// Reads one byte per pixel, so the image must be an 8-bit one and `key` a palette index. With key
// 0 the row 0 0 5 5 0 7 gives two runs: x 2 with width 2, and x 5 with width 1.
std::vector<QRect> BitmapRuns(const QImage& image, int key) {
  std::vector<QRect> runs;
  for (int y = 0; y < image.height(); ++y) {
    const uchar* row = image.constScanLine(y);
    int x = 0;
    while (x < image.width()) {
      while (x < image.width() && row[x] == key) ++x;
      if (x >= image.width()) break;
      const int start = x;
      while (x < image.width() && row[x] != key) ++x;
      runs.emplace_back(QPoint(start, y), QSize(x - start, 1));
    }
  }
  return runs;
}

QRegion BitmapToRegion(const QImage& image, int key) {
  QRegion result;
  std::vector<QRect> runs = BitmapRuns(image, key);
  // Joined in batches of 100: 250 runs make 100, 100 and 50. Each batch meets the order setRects
  // demands, because BitmapRuns goes from the top down and left to right without overlaps. No runs
  // leave the region empty.
  for (std::size_t i = 0; i < runs.size(); i += 100) {
    QRegion batch;
    batch.setRects(runs.data() + i, static_cast<int>(std::min<std::size_t>(100, runs.size() - i)));
    result = i == 0 ? batch : result.united(batch);
  }
  return result;
}

bool TSplashWindow::QuitRequested() { return quitRequested; }
void TSplashWindow::ResetQuitRequested() { quitRequested = false; }

TSplashWindow::TSplashWindow(Kind kind, TestRunServices* shuffle)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SplashScreen) {
  setObjectName(QStringLiteral("SplashWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_OpaquePaintEvent);  // nothing is erased: no flicker
  setFocusPolicy(Qt::StrongFocus);
  SplashWindow = this;

  Randomize();
  std::vector<int> order{0, 1, 2, 3, 4, 5};
  TestRunServices fallback;
  (shuffle ? shuffle : &fallback)->ShuffleDataList(order);

  const bool start = kind == Kind::Start;
  picture_ = start ? BuiltStartSplashPicture() : QImage(kStartSize, QImage::Format_RGB32);
  if (!start) {
    picture_.fill(kKeyColour);
    QPainter copy(&picture_);
    // The closing picture is 5 rows taller than the window; the rows cut off lie below the board
    // and hold only the key colour. The 16 columns left over at the right keep the fill.
    copy.drawImage(0, 0, ClosingPicture());
  }
  {
    // The block ends the painter before the picture is converted for the mask.
    QPainter p(&picture_);
    for (int j = 0; j < 6; ++j) {
      // With order[j] = 3 the slot shows frame 6 or 7, the same character with open or closed
      // eyes.
      const int frame = 2 * order[j] + Random(2);
      // Start slot 0 lands at (157, 4), closing slot 0 at (32, 156). No slot covers pixel (0, 0),
      // which serves as the key below.
      const QPoint at = start ? kStartSlots[j] + QPoint(2, 4) : kClosingSlots[j] + QPoint(12, -4);
      p.drawImage(at, CharacterFrame(frame));
    }
  }
  setFixedSize(kStartSize);
  // The shape: every pixel whose 8-bit palette index differs from that of
  // the top-left pixel.
  const QImage indexed = picture_.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
  // Taken after the characters are drawn, since some stand out beyond the board and would
  // otherwise be cut off.
  setMask(BitmapToRegion(indexed, indexed.pixelIndex(0, 0)));
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
}

TSplashWindow::~TSplashWindow() {
  // A later splash may have taken the pointer over; it must not be cleared then.
  if (SplashWindow == this) SplashWindow = nullptr;
}

void TSplashWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, picture_);
}

void TSplashWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_F4) return;
  if (AskYesNo("ぺるもらを終了します。いいですか。")) {
    // quit() has no effect while no event loop runs, so the flag keeps the answer for
    // QuitRequested.
    quitRequested = true;
    if (QCoreApplication::instance()) QCoreApplication::instance()->quit();
  }
}

void TSplashWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) ReleaseSoon();
}

void TSplashWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  update();  // the whole picture again after a move
}

void TSplashWindow::ReleaseSoon() {
  // Repeated calls neither add a timer nor extend the first wait.
  if (releasing_) return;
  releasing_ = true;
  // Other programs' companion windows ("TPelmoraLan") do not exist here;
  // only the wait before the splash goes remains.
  QTimer::singleShot(200, this, [this] {
    // Cleared before close(), because deletion on close is deferred and nobody should find the
    // window through the pointer meanwhile. With `this` as the timer's context, a splash destroyed
    // earlier is not called.
    if (SplashWindow == this) SplashWindow = nullptr;
    close();
  });
}

}  // namespace pm
