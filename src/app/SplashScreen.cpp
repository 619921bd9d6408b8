#include "app/SplashScreen.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "app/BuiltPictures.h"
#include "foundation/platform/Messages.h"
#include "foundation/random/SimpleRandom.h"
#include "neighbours/Neighbours.h"

namespace pm {

SplashScreen* SplashWindow = nullptr;

namespace {

bool quitRequested = false;

constexpr QSize kStartSize(569, 425);
constexpr QSize kClosingSize(553, 430);
const QPoint kStartSlots[6] = {{155, 0}, {315, 0}, {5, 100}, {480, 100}, {5, 210}, {480, 210}};
const QPoint kClosingSlots[6] = {{20, 160}, {105, 160}, {190, 160}, {275, 160}, {360, 160}, {445, 160}};

// On the window a picture is drawn a band of rows at a time. Clipped to the
// window's shape, a picture is many short runs, and the toolkit hands the
// runs of one call to helper threads when there are many: a thread started
// for the splash costs the start more than the drawing it shares. A band of
// a few rows is a few runs, which the toolkit draws at once.
constexpr int kBandRows = 16;

void DrawInBands(QPainter& p, QPoint at, const QImage& picture, const QRect& source) {
  for (int y = 0; y < source.height(); y += kBandRows) {
    const int rows = std::min(kBandRows, source.height() - y);
    p.drawImage(at + QPoint(0, y), picture, QRect(source.x(), source.y() + y, source.width(), rows));
  }
}

const QColor kKeyColour(255, 0, 255);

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

namespace {

// The first x from `x` on whose pixel is `key` (`isKey`) or is not
// (`!isKey`); `width` when there is none. Four pixels are compared at once:
// the start splash's shape is worked out from its whole picture.
int NextPixel(const QRgb* row, int x, int width, QRgb key, bool isKey) {
#ifdef __SSE2__
  const __m128i keys = _mm_set1_epi32(static_cast<int>(key));
  for (; x + 4 <= width; x += 4) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
    int found = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(pixels, keys)));
    if (!isKey) found ^= 0xF;
    if (found != 0) return x + __builtin_ctz(static_cast<unsigned>(found));
  }
#endif
  while (x < width && (row[x] == key) != isKey) ++x;
  return x;
}

}  // namespace

std::vector<QRect> BitmapRuns(const QImage& picture, QRgb key) {
  std::vector<QRect> runs;
  const int width = picture.width();
  for (int y = 0; y < picture.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = NextPixel(row, 0, width, key, false); x < width; x = NextPixel(row, x, width, key, false)) {
      const int start = x;
      x = NextPixel(row, x, width, key, true);
      runs.emplace_back(QPoint(start, y), QSize(x - start, 1));
    }
  }
  return runs;
}

QRegion BitmapToRegion(const QImage& picture, QRgb key) {
  // The runs are in the order and form a region is made of (rows from the
  // top, left to right, one pixel high, never touching): they make it at
  // once.
  const std::vector<QRect> runs = BitmapRuns(picture, key);
  QRegion result;
  if (!runs.empty()) result.setRects(runs.data(), static_cast<int>(runs.size()));
  return result;
}

bool SplashScreen::QuitRequested() { return quitRequested; }
void SplashScreen::ResetQuitRequested() { quitRequested = false; }

SplashScreen::SplashScreen(Kind kind, TestRunServices* shuffle)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SplashScreen) {
  setObjectName(QStringLiteral("SplashWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  // The splash going never ends the program: it goes while a box of the
  // start may be the only other window (a refusal waiting for its OK).
  setAttribute(Qt::WA_QuitOnClose, false);
  setAttribute(Qt::WA_OpaquePaintEvent);  // nothing is erased: no flicker
  setFocusPolicy(Qt::StrongFocus);
  SplashWindow = this;

  Randomize();
  std::vector<int> order{0, 1, 2, 3, 4, 5};
  TestRunServices fallback;
  (shuffle ? shuffle : &fallback)->ShuffleDataList(order);

  const bool start = kind == Kind::Start;
  // The start's picture is shown as the program carries it, and its
  // characters are drawn over it at each painting: the window's first
  // picture is neither copied nor drawn on.
  picture_ = start ? BuiltStartSplashPicture() : QImage(kStartSize, QImage::Format_RGB32);
  if (!start) {
    picture_.fill(kKeyColour);
    QPainter copy(&picture_);
    copy.drawImage(0, 0, ClosingPicture());
  }
  for (int j = 0; j < 6; ++j) {
    const int frame = 2 * order[j] + Random(2);
    const QPoint at = start ? kStartSlots[j] + QPoint(2, 4) : kClosingSlots[j] + QPoint(12, -4);
    characters_.push_back({at, frame});
  }
  if (!start) {
    QPainter p(&picture_);
    DrawCharacters(p);
    characters_.clear();
  }
  setFixedSize(kStartSize);
  setMask(Shape());
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
}

SplashScreen::~SplashScreen() {
  if (SplashWindow == this) SplashWindow = nullptr;
}

QImage SplashScreen::Picture() const {
  if (characters_.empty()) return picture_;
  QImage shown = picture_.copy();
  QPainter p(&shown);
  DrawCharacters(p);
  return shown;
}

QRegion SplashScreen::Shape() const {
  // Every pixel of the picture with its characters whose colour differs from
  // that of the top-left pixel (the key colour around the picture, where no
  // character stands). Where a character stands only its square is drawn to
  // find out.
  const QRgb key = picture_.pixel(0, 0);
  QRegion shape = BitmapToRegion(picture_, key);
  for (const Character& c : characters_) {
    const QRect square(c.at, QSize(kSplashFrameSize, kSplashFrameSize));
    QImage patch = picture_.copy(square);
    {
      QPainter p(&patch);
      p.drawImage(QPoint(0, 0), CharacterFrames(), FrameRect(c.frame));
    }
    shape -= square;
    shape += BitmapToRegion(patch, key).translated(c.at);
  }
  return shape;
}

const QImage& SplashScreen::CharacterFrames() {
  static const QImage frames = BuiltSplashCharacterFrames();
  return frames;
}

QRect SplashScreen::FrameRect(int frame) {
  return QRect(frame * kSplashFrameSize, 0, kSplashFrameSize, kSplashFrameSize);
}

void SplashScreen::DrawCharacters(QPainter& p) const {
  for (const Character& c : characters_) DrawInBands(p, c.at, CharacterFrames(), FrameRect(c.frame));
}

void SplashScreen::paintEvent(QPaintEvent*) {
  QPainter p(this);
  DrawInBands(p, QPoint(0, 0), picture_, picture_.rect());
  DrawCharacters(p);
}

void SplashScreen::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_F4) return;
  if (AskYesNo("ぺるもらを終了します。いいですか。")) {
    quitRequested = true;
    if (QCoreApplication::instance()) QCoreApplication::instance()->quit();
  }
}

void SplashScreen::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) ReleaseSoon();
}

void SplashScreen::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  update();  // the whole picture again after a move
}

void SplashScreen::ReleaseSoon() {
  if (releasing_) return;
  releasing_ = true;
  // Other programs' companion windows ("TPelmoraLan") do not exist here;
  // only the wait before the splash goes remains.
  QTimer::singleShot(200, this, [this] {
    if (SplashWindow == this) SplashWindow = nullptr;
    close();
  });
}

}  // namespace pm
