#include "trip/TripNews.h"

#include <QLabel>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "foundation/random/SimpleRandom.h"
#include "rewards/panel/ItemsPage.h"
#include "trip/DigView.h"

namespace pm {

namespace {

constexpr int kWalkerWidth = 34;
constexpr int kWalkerHeight = 46;

// The six children: skin, hair, shirt, trousers or skirt, shoes, and
// whether the hair is long (a girl with pigtails) or a cap is worn.
struct ChildLook {
  QColor skin, hair, shirt, legs, shoes;
  bool pigtails;
  bool cap;
};

const std::array<ChildLook, 6>& Looks() {
  static const std::array<ChildLook, 6> looks{{
      {QColor(255, 224, 196), QColor(60, 40, 30), QColor(230, 60, 60), QColor(40, 70, 160),
       QColor(80, 50, 30), false, true},
      {QColor(255, 218, 185), QColor(120, 70, 30), QColor(255, 150, 200), QColor(250, 120, 170),
       QColor(200, 40, 80), true, false},
      {QColor(246, 210, 170), QColor(30, 30, 40), QColor(60, 170, 90), QColor(90, 80, 60), QColor(40, 40, 40),
       false, false},
      {QColor(255, 228, 205), QColor(230, 170, 60), QColor(255, 210, 60), QColor(80, 150, 230),
       QColor(240, 240, 240), true, false},
      {QColor(240, 200, 160), QColor(50, 30, 20), QColor(70, 140, 230), QColor(60, 60, 70),
       QColor(200, 60, 40), false, true},
      {QColor(255, 222, 190), QColor(90, 50, 20), QColor(170, 100, 220), QColor(120, 60, 170),
       QColor(255, 255, 255), true, false},
  }};
  return looks;
}

// One child facing right, stepping with the left (f 0) or the right foot
// (f 1) forward.
QImage ChildFrame(const ChildLook& c, int f) {
  QImage img(kWalkerWidth, kWalkerHeight, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QPen outline(QColor(60, 40, 30), 1.2);
  const double swing = f == 0 ? 4.5 : -4.5;
  // Legs and shoes.
  p.setPen(QPen(c.legs.darker(130), 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(15, 32), QPointF(15 - swing, 41));
  p.drawLine(QPointF(19, 32), QPointF(19 + swing, 41));
  p.setPen(outline);
  p.setBrush(c.shoes);
  p.drawEllipse(QRectF(13 - swing - 2, 39.5, 7, 4.5));
  p.drawEllipse(QRectF(17 + swing - 2, 39.5, 7, 4.5));
  // The back arm, the body (a skirt for the girls), the front arm.
  p.setPen(QPen(c.skin.darker(115), 3.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(17, 22), QPointF(17 + swing * 0.9, 30));
  p.setPen(outline);
  p.setBrush(c.shirt);
  if (c.pigtails) {
    QPainterPath dress;
    dress.moveTo(12, 20);
    dress.lineTo(22, 20);
    dress.lineTo(26, 34);
    dress.lineTo(8, 34);
    dress.closeSubpath();
    p.drawPath(dress);
    p.setBrush(c.legs);
    p.drawRect(QRectF(9, 31, 16, 3));
  } else {
    p.drawRoundedRect(QRectF(11, 20, 12, 12), 3, 3);
    p.setBrush(c.legs);
    p.drawRect(QRectF(11.5, 29, 11, 4));
  }
  p.setPen(QPen(c.skin.darker(115), 3.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(17, 22), QPointF(17 - swing * 0.9, 30));
  // Head: hair behind, face, hair in front, eyes, cheeks and a smile.
  p.setPen(outline);
  if (c.pigtails) {
    p.setBrush(c.hair);
    p.drawEllipse(QRectF(3, 9, 7, 9));
    p.drawEllipse(QRectF(25, 9, 7, 9));
    p.setBrush(QColor(255, 80, 120));
    p.drawEllipse(QRectF(8, 8, 4, 4));
    p.drawEllipse(QRectF(23, 8, 4, 4));
  }
  p.setBrush(c.skin);
  p.drawEllipse(QRectF(8, 3, 19, 18));
  p.setBrush(c.hair);
  QPainterPath fringe;
  fringe.moveTo(8, 11);
  fringe.cubicTo(8, 0, 27, 0, 27, 11);
  fringe.cubicTo(22, 7, 16, 6, 8, 11);
  p.drawPath(fringe);
  if (c.cap) {
    p.setBrush(c.shirt.darker(110));
    QPainterPath cap;
    cap.moveTo(7.5, 9);
    cap.cubicTo(8, 0, 27, 0, 27.5, 9);
    cap.closeSubpath();
    p.drawPath(cap);
    p.drawRoundedRect(QRectF(22, 7, 10, 3), 1.5, 1.5);  // the peak, to the front
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 30, 30));
  p.drawEllipse(QRectF(18.5, 11, 2.6, 3.2));
  p.drawEllipse(QRectF(23.5, 11, 2.6, 3.2));
  p.setBrush(QColor(255, 140, 150, 170));
  p.drawEllipse(QRectF(16, 15, 4, 2.5));
  p.drawEllipse(QRectF(24, 15, 3.5, 2.5));
  p.setPen(QPen(QColor(150, 50, 40), 1.1, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(19.5, 14, 5, 4), 200 * 16, 140 * 16);
  return img;
}

QColor FromRgb(int r, int g, int b) { return QColor(r, g, b); }

const QString& NewsTitleUnit() {
  static const QString unit = QStringLiteral(" ～ 世界一周・速報");
  return unit;
}

// The flash news band on `picture` (its width the band's): the yellow band
// with its red border, the title scrolled by `scroll` (none when negative)
// and the message naming the arriving players (when `message`). The title's
// period, the width of one repeat, goes to `period`.
void PaintNewsBand(QImage& picture, const TripNewsView& view, int scroll, bool message,
                   int* period = nullptr) {
  QPainter p(&picture);
  p.setRenderHint(QPainter::TextAntialiasing);
  const int width = picture.width();
  p.setBrush(FromRgb(255, 255, 0));
  p.setPen(QPen(FromRgb(255, 0, 0), 5));
  p.drawRect(QRect(QPoint(-3, 147), QPoint(width + 3, 233)));
  QFont font(QString::fromStdString(view.fontName));
  font.setPointSize(18);
  p.setFont(font);
  p.setClipRect(QRect(QPoint(0, 150), QPoint(width, 230)));
  QString title;
  for (int k = 0; k < 6; ++k) title += NewsTitleUnit();
  const int ascent = p.fontMetrics().ascent();
  p.setPen(FromRgb(255, 0, 255));
  // The six repeats scroll by; past one repeat's width the picture is the
  // same as one repeat earlier, so a long walk keeps the band filled.
  const int repeat = std::max(1, p.fontMetrics().horizontalAdvance(NewsTitleUnit()));
  if (period) *period = repeat;
  if (scroll >= 0) p.drawText(-(scroll % repeat), 158 + ascent, title);
  if (!message) return;
  p.setPen(FromRgb(0, 0, 255));
  const QString text = QString::fromStdString(TripNews::FlashNewsText(*view.arrival));
  // The names of many players would run out of the band: the message
  // gets smaller until it fits (not below 10 points), and one that still
  // does not fit starts at the left so that the first names show.
  const int left = std::clamp(view.visibleLeft, 0, width / 2);
  const int room = width - left - 8;
  for (int size = 17; size >= 10 && p.fontMetrics().horizontalAdvance(text) > room; --size) {
    font.setPointSize(size);
    p.setFont(font);
  }
  const int textWidth = p.fontMetrics().horizontalAdvance(text);
  const int x = textWidth > room ? left + 4 : left + (width - left - textWidth) / 2;
  p.drawText(x, 195 + p.fontMetrics().ascent(), text);
}

// The band on a blank picture of the frame's size and format.
QImage NewsBandOn(QSize size, QImage::Format format, const QImage& like, QRgb background,
                  const TripNewsView& view, int scroll, bool message, int* period = nullptr) {
  QImage picture(size, format);
  picture.setDotsPerMeterX(like.dotsPerMeterX());
  picture.setDotsPerMeterY(like.dotsPerMeterY());
  picture.fill(background);
  PaintNewsBand(picture, view, scroll, message, period);
  return picture;
}

// The rows where two pictures of the same size differ: [first, last], or
// first > last when none.
std::pair<int, int> DifferingRows(const QImage& a, const QImage& b) {
  int first = a.height(), last = -1;
  const auto bytes = static_cast<std::size_t>(a.bytesPerLine());
  for (int y = 0; y < a.height(); ++y) {
    if (std::memcmp(a.constScanLine(y), b.constScanLine(y), bytes) == 0) continue;
    first = std::min(first, y);
    last = y;
  }
  return {first, last};
}

bool OnCrossing(const QRect& box) {
  for (const QPoint& c : LaneCrossings())
    if (c.x() >= box.left() && c.x() < box.left() + box.width() && c.y() >= box.top() &&
        c.y() < box.top() + box.height())
      return true;
  return false;
}

}  // namespace

std::array<QPoint, 8> LaneCrossings() {
  std::array<QPoint, 8> points;
  for (std::size_t k = 0; k < 4; ++k) {
    points[k] = QPoint(kCrossingX[k], kUpperLaneY);
    points[k + 4] = QPoint(kCrossingX[k], kLowerLaneY);
  }
  return points;
}

std::vector<QImage> ItemPageWalkerFrames() {
  std::vector<QImage> frames;
  for (const ChildLook& c : Looks()) {
    frames.push_back(ChildFrame(c, 0));
    frames.push_back(ChildFrame(c, 1));
  }
  return frames;
}

TripNews::TripNews(std::function<int(int)> random_) : random(std::move(random_)) {
  static constexpr int kStartX[6] = {7, 106, 236, 371, 507, 613};
  for (int i = 0; i < 6; ++i) {
    ItemPageWalker& w = Walkers[static_cast<std::size_t>(i)];
    w.X = kStartX[i];
    w.Lane = i % 2;
    w.Y = w.Lane == 0 ? kUpperLaneY : kLowerLaneY;
    w.DX = i <= 2 ? Draw(3) + 4 : -(Draw(3) + 4);
    w.Frame = 2 * i + Draw(2);
    w.HitBox = QRect(QPoint(w.X - 3, w.Y - 3), QPoint(w.X + 3, w.Y + 3));
  }
}

const std::vector<QImage>& TripNews::WalkerFrames() {
  if (imlAnime_.empty()) imlAnime_ = ItemPageWalkerFrames();
  return imlAnime_;
}

int TripNews::Draw(int n) { return random ? random(n) : Random(n); }

void TripNews::SetMascotRemarks(std::vector<std::string> remarks) {
  MascotRemarks = std::move(remarks);
  const int n = static_cast<int>(MascotRemarks.size());
  // A pair must have both its lines in the list: an index beyond the new
  // end starts again at the beginning.
  if (RemarkNext + 1 >= n) RemarkNext = 0;
  for (TalkSlot& t : Talk)
    if (t.pair + 1 >= n) t.pair = 0;
  if (n < 2)
    for (TalkSlot& t : Talk) t = TalkSlot{};
}

std::string TripNews::FlashNewsText(const MarkerWalk& walk) {
  if (walk.ToPlace == 0) return walk.Names + "さんが " + walk.Days + "日ぶりに帰国";
  return walk.Names + "さんが " + std::to_string(walk.ToPlace) + "番目の旅行地に到着";
}

void TripNews::MoveWalker(int i, int mapTick) {
  ItemPageWalker& w = Walkers[static_cast<std::size_t>(i)];
  if (mapTick % 2 != i % 2) return;
  if (w.Climb == 1) {
    if (w.Lane == 0) {
      w.Y -= 5;
      if (w.Y < kUpperLaneY) {
        w.Y = kUpperLaneY;
        w.Climb = 2;
      }
    } else {
      w.Y += 5;
      if (w.Y > kLowerLaneY) {
        w.Y = kLowerLaneY;
        w.Climb = 2;
      }
    }
  } else {
    w.X += w.DX;
    if (w.X < w.MinX) {
      w.X = w.MinX;
      w.DX = -w.DX;
    } else if (w.X > w.MaxX) {
      w.X = w.MaxX;
      w.DX = -w.DX;
    }
  }
  w.Frame = 2 * i + (w.Frame + 1) % 2;
  w.HitBox = QRect(QPoint(w.X - 3, w.Y - 3), QPoint(w.X + 3, w.Y + 3));
}

std::optional<int> TripNews::TalkBalloonY(const ItemPageWalker& walker, int pair, QSize picture,
                                          int visibleLeft, const std::vector<QRect>& keepClear) const {
  const std::size_t a = static_cast<std::size_t>(std::max(pair, 0));
  const int x = walker.X + 35;
  const int above = walker.Y - 30;
  if (a + 1 >= MascotRemarks.size()) return above;
  const auto clear = [&](int y) {
    const QRect r = SpeechBalloonRect(picture, QFont(), x, y, MascotRemarks[a], MascotRemarks[a + 1], 10, 10,
                                      visibleLeft);
    return std::none_of(keepClear.begin(), keepClear.end(), [&r](const QRect& k) { return r.intersects(k); });
  };
  // Above the child's head, else the nearest place up or down (over the
  // pictures, never over a count) within a child's height or so.
  for (int d = 0; d <= 60; ++d) {
    if (clear(above - d)) return above - d;
    if (d > 0 && clear(above + d)) return above + d;
  }
  return std::nullopt;
}

QRect TripNews::TalkBalloonRect(const ItemPageWalker& walker, int pair, QSize picture, int visibleLeft,
                                const std::vector<QRect>& keepClear) const {
  const std::size_t a = static_cast<std::size_t>(std::max(pair, 0));
  const std::optional<int> y = TalkBalloonY(walker, pair, picture, visibleLeft, keepClear);
  if (!y || a + 1 >= MascotRemarks.size()) return {};
  return SpeechBalloonRect(picture, QFont(), walker.X + 35, *y, MascotRemarks[a], MascotRemarks[a + 1], 10,
                           10, visibleLeft);
}

QImage TripNews::ShowTripNews(const TripNewsView& view, int mapTick) {
  const bool arriving = view.arrival && view.arrival->Active;
  // The band starts from its beginning with each arrival walk.
  if (arriving && !arrivalWasActive_) TripNewsScroll = 0;
  arrivalWasActive_ = arriving;

  // An opaque background (without alpha) is painted on as it is.
  QImage work = view.base.format() == QImage::Format_RGB32
                    ? view.base
                    : view.base.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (work.isNull()) {
    work = QImage(646, 344, QImage::Format_ARGB32_Premultiplied);
    work.fill(Qt::white);
  }
  const std::vector<QImage>& frames = WalkerFrames();
  auto drawWalker = [this, &frames](QPainter& p, const ItemPageWalker& w) {
    if (w.Frame < 0 || w.Frame >= static_cast<int>(frames.size())) return;
    const QImage& frame = frames[static_cast<std::size_t>(w.Frame)];
    // The children face the way they walk (the mirrored frames made once).
    if (w.DX < 0) {
      QImage& mirrored = mirroredAnime_[frame.cacheKey()];
      if (mirrored.isNull()) mirrored = frame.mirrored(true, false);
      p.drawImage(w.X, w.Y, mirrored);
    } else {
      p.drawImage(w.X, w.Y, frame);
    }
  };
  {
    QPainter p(&work);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);
    if (view.paintCells) view.paintCells(p, mapTick);
    for (int i = 5; i >= 0; --i) {
      ItemPageWalker& w = Walkers[static_cast<std::size_t>(i)];
      MoveWalker(i, mapTick);
      const bool talking = Talk[0].walker == i || Talk[1].walker == i;
      if (!MascotRemarks.empty()) {
        const int r = Draw(8);
        TalkSlot& slot = Talk[static_cast<std::size_t>(w.Lane)];
        if (r == 0 && slot.walker < 0 && w.Climb == 0 && !talking && MascotRemarks.size() >= 2) {
          slot = TalkSlot{i, RemarkNext, 1};
          RemarkNext = (RemarkNext + 2) % static_cast<int>(MascotRemarks.size());
        }
      }
      if (Talk[0].walker != i && Talk[1].walker != i) drawWalker(p, w);
      for (const QPoint& c : LaneCrossings()) {
        if (c.x() < w.HitBox.left() || c.x() >= w.HitBox.left() + w.HitBox.width() ||
            c.y() < w.HitBox.top() || c.y() >= w.HitBox.top() + w.HitBox.height())
          continue;
        if (w.Climb == 0 && Draw(8) == 0) {
          w.Climb = 1;
          w.Lane = 1 - w.Lane;
        }
      }
      if (w.Climb == 2 && !OnCrossing(w.HitBox)) w.Climb = 0;
    }
    // The talking children in front of the others.
    for (const TalkSlot& t : Talk)
      if (t.walker >= 0) drawWalker(p, Walkers[static_cast<std::size_t>(t.walker)]);
  }
  for (TalkSlot& t : Talk) {
    if (t.walker < 0) continue;
    const ItemPageWalker& w = Walkers[static_cast<std::size_t>(t.walker)];
    const std::size_t a = static_cast<std::size_t>(t.pair);
    const std::optional<int> y = TalkBalloonY(w, t.pair, work.size(), view.visibleLeft, view.keepClear);
    if (a + 1 < MascotRemarks.size() && y)
      DrawSpeechBalloon(work, w.X + 35, *y, MascotRemarks[a], MascotRemarks[a + 1], "", 10, 10, 0,
                        0x00FFFF /* yellow */, 0x00FF00 /* green */, view.visibleLeft);
    if (++t.tick >= 100) t = TalkSlot{};
  }
  if (arriving) {
    DrawNewsBand(work, view, TripNewsScroll);
    TripNewsScroll += 6;
  }
  return work;
}

void TripNews::DrawNewsBand(QImage& work, const TripNewsView& view, int scroll) {
  NewsBand& b = band_;
  const std::string message = FlashNewsText(*view.arrival);
  if (!b.made || b.message != message || b.fontName != view.fontName || b.visibleLeft != view.visibleLeft ||
      b.size != work.size() || b.format != work.format() || b.dpmX != work.dotsPerMeterX() ||
      b.dpmY != work.dotsPerMeterY())
    MakeNewsBand(work, view, message);
  if (!b.usable) {
    PaintNewsBand(work, view, scroll, true);
    return;
  }
  const int shift = scroll % b.period;
  const auto rowBytes = static_cast<std::size_t>(work.width()) * 4;
  for (int y = b.top; y < b.split; ++y)
    std::memcpy(work.scanLine(y), b.title.constScanLine(y) + static_cast<std::size_t>(shift) * 4, rowBytes);
  for (int y = b.split; y < b.bottom; ++y) std::memcpy(work.scanLine(y), b.rest.constScanLine(y), rowBytes);
}

void TripNews::MakeNewsBand(const QImage& work, const TripNewsView& view, const std::string& message) {
  NewsBand& b = band_;
  b = NewsBand{};
  b.made = true;
  b.message = message;
  b.fontName = view.fontName;
  b.visibleLeft = view.visibleLeft;
  b.size = work.size();
  b.format = work.format();
  b.dpmX = work.dotsPerMeterX();
  b.dpmY = work.dotsPerMeterY();
  if (work.depth() != 32 || work.isNull()) return;
  const QRgb black = 0xFF000000u, white = 0xFFFFFFFFu;
  const QSize size = work.size();
  const QImage pure = NewsBandOn(size, b.format, work, black, view, -1, false, &b.period);
  const QImage pureOnWhite = NewsBandOn(size, b.format, work, white, view, -1, false);
  const QSize wide(size.width() + b.period, size.height());
  const QImage widePure = NewsBandOn(wide, b.format, work, black, view, -1, false);
  b.title = NewsBandOn(wide, b.format, work, black, view, 0, false);
  b.rest = NewsBandOn(size, b.format, work, black, view, -1, true);
  const auto row = [](const QImage& i, int y) { return reinterpret_cast<const QRgb*>(i.constScanLine(y)); };
  // The band's rows cover whatever lies beneath them, one colour across
  // the whole width (the wide picture's too); the rows outside it keep
  // what lies beneath.
  int top = -1, bottom = -1;
  for (int y = 0; y < size.height(); ++y) {
    const QRgb* a = row(pure, y);
    const QRgb* w = row(pureOnWhite, y);
    const QRgb* v = row(widePure, y);
    const bool untouched = std::all_of(a, a + size.width(), [&](QRgb c) { return c == black; }) &&
                           std::all_of(w, w + size.width(), [&](QRgb c) { return c == white; });
    const bool covered = std::all_of(a, a + size.width(), [&](QRgb c) { return c == a[0]; }) &&
                         std::equal(a, a + size.width(), w) &&
                         std::all_of(v, v + wide.width(), [&](QRgb c) { return c == a[0]; });
    if (covered && !untouched) {
      if (top < 0)
        top = y;
      else if (bottom >= 0)
        return;  // two bands
    } else if (!untouched) {
      return;
    } else if (top >= 0 && bottom < 0) {
      bottom = y;
    }
  }
  if (top < 0) return;
  if (bottom < 0) bottom = size.height();
  // The title's ink and the message's lie inside the band, the title's
  // wholly above the message's.
  const auto [t0, t1] = DifferingRows(b.title, widePure);
  const auto [m0, m1] = DifferingRows(b.rest, pure);
  if ((t0 <= t1 && (t0 < top || t1 >= bottom)) || (m0 <= m1 && (m0 < top || m1 >= bottom))) return;
  const int split = m0 <= m1 ? m0 : bottom;
  if (t0 <= t1 && t1 >= split) return;
  b.top = top;
  b.bottom = bottom;
  b.split = split;
  b.usable = true;
}

void ShowTripNews(ItemsPage& page, TripNews& news, int mapTick, const ItemsPageNewsFacts& facts) {
  const bool arriving = facts.arrival && facts.arrival->Active;
  if (facts.restTimeFeatureOn) {
    if (mapTick == 20) page.ShowItemRanking(page.ShownKind(), 0);
    // The ranking turns yellow while other players arrive.
    QPalette palette = page.memoFruit->palette();
    const QColor yellow(255, 255, 0);
    if (arriving && palette.color(QPalette::Base) != yellow) {
      palette.setColor(QPalette::Base, yellow);
      page.memoFruit->setPalette(palette);
    } else if (!arriving && palette.color(QPalette::Base) == yellow) {
      palette.setColor(QPalette::Base, facts.recordsColour);
      page.memoFruit->setPalette(palette);
    }
  }
  TripNewsView view;
  // The cells change far less often than the frames: the page keeps them
  // painted on its background, and only the blinking frame is drawn here.
  view.base = page.CellsPicture(mapTick);
  view.paintCells = [&page](QPainter& p, int) { page.PaintHighlight(p, true); };
  view.arrival = facts.arrival;
  view.fontName = facts.fontName;
  view.visibleLeft = page.memoFruit->geometry().right() - page.imFruitBack->geometry().left() + 1;
  view.keepClear = page.CountRects();
  page.imFruitBack->setPixmap(QPixmap::fromImage(news.ShowTripNews(view, mapTick)));
}

}  // namespace pm
