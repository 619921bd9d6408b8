/*
 * Paints the frames of a dig chance into an image from the state in DigChance: the radar with its
 * storms, the intro before the first click and the show after a find. DrawDigIntro builds on
 * DrawRadar's storms-only mode, while ShowTreasureBonus starts from its own copy of the map and
 * picks its phase from findTick. DrawSpeechBalloon serves DrawRadar and keeps two caches, one for
 * rendered text and one for finished balloons, because the same balloon tends to be repeated frame
 * after frame. These caches and the converted map are unguarded function statics, so the drawing
 * has to stay on one thread.
 */
#include "trip/DigView.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>

#include "foundation/random/SimpleRandom.h"
#include "foundation/sound/PicturesAndSounds.h"
#include "foundation/text/QtText.h"
#include "trip/DigPictures.h"
#include "trip/MapView.h"

namespace pm {

namespace {

// The lowest byte is red, so 0x0000FF gives red and not blue.
QColor FromBgr(std::int64_t v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

// Raises n to at least 1, so a caller may pass a computed range that can reach zero. An empty
// function falls back to the shared generator.
int Rnd(const std::function<int(int)>& random, int n) {
  n = std::max(n, 1);
  return random ? random(n) : Random(n);
}

// Text with a two-pixel outline.
void OutlinedText(QPainter& p, int x, int y, const QString& text, const QColor& outline, const QColor& fill) {
  p.setPen(outline);
  static const int offsets[12][2] = {{-2, 0}, {-1, 0}, {-1, -1}, {-1, 1}, {0, -1}, {0, -2},
                                     {0, 1},  {0, 2},  {1, 0},   {1, -1}, {1, 1},  {2, 0}};
  // drawText expects the baseline; adding the ascent lets callers give the top of the text
  // instead.
  const int ascent = p.fontMetrics().ascent();
  // The text is stamped at twelve offsets up to two pixels away, and the fill colour goes on top
  // last, leaving the stamps visible as a border.
  for (const auto& o : offsets) p.drawText(x + o[0], y + o[1] + ascent, text);
  p.setPen(fill);
  p.drawText(x, y + ascent, text);
}

// The mascot vu: a little snowman with a red cap.
QImage MascotPicture() {
  QImage img(60, 70, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  DrawMascotVuBody(p);
  return img;
}

void LightLines(QPainter& p, QPointF from, int t, bool half, const std::function<int(int)>& random) {
  // One ray every 6°: 60 for the full circle, 30 for the half. Half starts at 180°, which with y
  // growing downwards fans over the top.
  for (int a = 0; a < (half ? 180 : 360); a += 6) {
    // For t = 50 the lengths run from 50 to 149, so the burst grows with the tick until the cap of
    // 600. Fresh draws in each frame make it flicker.
    const int len = std::min(600, Rnd(random, 2 * std::max(t, 1)) + t);
    // Channels start at 127, so the rays stay light.
    const QColor c(127 + Rnd(random, 129), 127 + Rnd(random, 129), 127 + Rnd(random, 129));
    p.setPen(QPen(c, 2));
    const double r = (half ? 180 + a : a) * M_PI / 180;
    p.drawLine(from, from + QPointF(len * std::cos(r), len * std::sin(r)));
  }
}

}  // namespace

namespace {

// What a balloon of given lines, size and colours needs besides its place:
// the lines' measures and, when the lines lie wholly on the balloon's
// opaque inside, their pixels (the same wherever the balloon stands), so
// that a frame copies them instead of setting the text again.
struct BalloonText {
  // h is the height of one line, w the width of the widest; both are filled in even when no patch
  // can be made.
  int h = 0, ascent = 0, w = 0;
  QImage patch;   // the lines' pixels; null: the lines are drawn
  QPoint offset;  // the patch's place from the balloon's top left
};

// There is a margin m on each side and, for two lines, another between them. With w 100, h 16 and
// m 6 the corners lie 112 apart across and 28 or 50 down. QRect counts both corners, so its size
// is one more.
QRect BalloonRect(int x0, int y0, int w, int h, int m, bool twoLines) {
  return twoLines ? QRect(QPoint(x0, y0), QPoint(x0 + w + 2 * m, y0 + 2 * (h + m) + m))
                  : QRect(QPoint(x0, y0), QPoint(x0 + w + 2 * m, y0 + h + 2 * m));
}

// Where a balloon of text width w and line height h stands for the point
// (x, y) on a picture of the given size (see DrawSpeechBalloon).
QRect PlaceBalloon(QSize picture, int x, int y, int w, int h, int m, bool twoLines, int mode,
                   int visibleLeft) {
  // Centred on x. Outside mode 10 the balloon may run off the sides of the picture.
  int x0 = x - (w / 2 + m);
  if (mode == 10) {
    // The upper bound is kept at zero or more because std::clamp needs ordered limits, which a
    // balloon wider than the picture would otherwise break.
    const int left = std::clamp(visibleLeft, 0, std::max(0, picture.width() - (w + 2 * m)));
    if (x0 < left) x0 = left;
    if (x + w / 2 + 2 * m > picture.width()) x0 = picture.width() - (w + 2 * m);
  }
  int y0 = 0;
  if (twoLines) {
    if (y - m < 0)
      y0 = 0;
    else if (picture.height() < y + 2 * (h + m) + m)
      y0 = picture.height() - 2 * (h + m) - m;
    else
      y0 = y - (h + m);
  } else {
    // The text's top normally sits at y. With a height of 200, h 16 and m 6, a y of 190 would need
    // 212, so the balloon moves up to 172 and its lower edge lands on 200.
    if (y - m < 0)
      y0 = 0;
    else if (picture.height() < y + h + m)
      y0 = picture.height() - (h + m) - m;
    else
      y0 = y - m;
  }
  return BalloonRect(x0, y0, w, h, m, twoLines);
}

void PaintBalloonBody(QPainter& p, const QRect& balloon, int size, std::int64_t brushColour,
                      std::int64_t penColour) {
  // -1 stands for no fill or no outline; zero can't do that because it is black.
  p.setBrush(brushColour == -1 ? QBrush(Qt::NoBrush) : QBrush(FromBgr(brushColour)));
  p.setPen(penColour == -1 ? QPen(Qt::NoPen) : QPen(FromBgr(penColour), 2));
  p.drawRoundedRect(balloon, size, size, Qt::AbsoluteSize);
}

void PaintBalloonLines(QPainter& p, int x0, int y0, int m, int h, int ascent, const QString& line1,
                       const QString& line2, std::int64_t fontColour) {
  p.setPen(FromBgr(fontColour));
  p.drawText(x0 + m, y0 + m + ascent, line1);
  if (!line2.isEmpty()) p.drawText(x0 + m, y0 + m + h + m + ascent, line2);
}

// The bounding box of the pixels where two pictures differ (empty: none).
QRect DifferingBox(const QImage& a, const QImage& b) {
  // Both pictures must have the same size and 32-bit pixels, since the rows are read as QRgb. A
  // null QRect joined with a pixel becomes just that pixel, so the box needs no special start.
  QRect box;
  for (int y = 0; y < a.height(); ++y) {
    const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x)
      if (p[x] != q[x]) box |= QRect(x, y, 1, 1);
  }
  return box;
}

// Measures the lines and tries to turn them into a patch that can be copied. Each early return
// leaves the patch null but the measures valid, and DrawSpeechBalloon then sets the text itself.
BalloonText MakeBalloonText(const QImage& like, const QFont& font, const std::string& line1,
                            const std::string& line2, const std::string& line3, int size,
                            std::int64_t fontColour, std::int64_t brushColour, std::int64_t penColour) {
  BalloonText t;
  const QFontMetrics fm(font);
  t.h = fm.height();
  t.ascent = fm.ascent();
  t.w = std::max({fm.horizontalAdvance(Q(line1)), line2.empty() ? 0 : fm.horizontalAdvance(Q(line2)),
                  line3.empty() ? 0 : fm.horizontalAdvance(Q(line3))});
  // The copying and comparing code assumes four bytes a pixel, so other formats do without a
  // patch.
  if (like.depth() != 32) return t;
  // The balloon drawn with and without its lines over black and over
  // white, a margin round it for the pen.
  const int m = size / 2;
  constexpr int kMargin = 8;
  // Placed away from the canvas's edge so that the outline and any overhanging glyphs are not cut
  // off.
  const QRect balloon = BalloonRect(kMargin, kMargin, t.w, t.h, m, !line2.empty());
  const QSize canvas = balloon.size() + QSize(2 * kMargin, 2 * kMargin);
  const auto draw = [&](QRgb background, bool lines) {
    QImage c(canvas, like.format());
    // The resolution must match the target's before the painter opens: the font is sized in
    // points, and its pixel size depends on it.
    c.setDotsPerMeterX(like.dotsPerMeterX());
    c.setDotsPerMeterY(like.dotsPerMeterY());
    c.fill(background);
    QPainter p(&c);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font);
    PaintBalloonBody(p, balloon, size, brushColour, penColour);
    if (lines) PaintBalloonLines(p, kMargin, kMargin, m, t.h, t.ascent, Q(line1), Q(line2), fontColour);
    return c;
  };
  const QImage onBlack = draw(0xFF000000u, true), onWhite = draw(0xFFFFFFFFu, true);
  // Comparing each picture with its twin without lines isolates the pixels the text changed,
  // including the smoothed edges of the glyphs.
  const QRect ink =
      DifferingBox(onBlack, draw(0xFF000000u, false)) | DifferingBox(onWhite, draw(0xFFFFFFFFu, false));
  if (ink.isEmpty()) return t;
  // Usable only where the background does not show through, and away
  // from the canvas's edge (the lines would have been cut).
  if (!QRect(QPoint(1, 1), canvas - QSize(2, 2)).contains(ink)) return t;
  // Where the fill is opaque, the result is the same over black and over white. With no fill
  // colour the two differ, and a copied patch would carry the wrong background.
  if (onBlack.copy(ink) != onWhite.copy(ink)) return t;
  t.patch = onBlack.copy(ink);
  // Relative to the balloon and not the canvas, so the patch can follow the balloon anywhere.
  t.offset = ink.topLeft() - balloon.topLeft();
  return t;
}

// Also hands the key back, so the caller can use it for its cache of finished balloons. The
// returned reference points into the map and lasts only until a later call clears it, so it must
// not be kept across calls.
const BalloonText& BalloonTextFor(const QImage& picture, const QFont& font, const std::string& line1,
                                  const std::string& line2, const std::string& line3, int size,
                                  std::int64_t fontColour, std::int64_t brushColour, std::int64_t penColour,
                                  std::string& key) {
  static std::map<std::string, BalloonText> kept;
  key = font.key().toStdString();
  // Everything that can change a pixel of the text belongs in the key. The separator keeps
  // neighbouring fields apart: without it the lines "ab" and "c" would match "a" and "bc".
  for (const std::int64_t v :
       {std::int64_t{picture.format()}, std::int64_t{picture.dotsPerMeterX()},
        std::int64_t{picture.dotsPerMeterY()}, std::int64_t{size}, fontColour, brushColour, penColour})
    key += "\x1F" + std::to_string(v);
  key += "\x1F" + line1 + "\x1F" + line2 + "\x1F" + line3;
  auto found = kept.find(key);
  if (found != kept.end()) return found->second;
  // Clearing happens before the insertion, so the entry about to be returned survives.
  if (kept.size() >= 64) kept.clear();  // remarks change seldom; a few pairs at a time
  return kept
      .emplace(key,
               MakeBalloonText(picture, font, line1, line2, line3, size, fontColour, brushColour, penColour))
      .first->second;
}

// The pixels of a rectangle of the picture and of a kept copy agree.
bool SamePixels(const QImage& picture, const QRect& area, const QImage& kept) {
  // Compares only the bytes of the area, not whole scan lines, because the picture's rows are
  // longer. The kept copy must have exactly the area's size.
  const auto bytes = static_cast<std::size_t>(area.width()) * 4;
  for (int row = 0; row < area.height(); ++row)
    if (std::memcmp(picture.constScanLine(area.top() + row) + static_cast<std::size_t>(area.left()) * 4,
                    kept.constScanLine(row), bytes) != 0)
      return false;
  return true;
}

// Writes straight into the pixels, bypassing QPainter. The area must lie inside the picture, and a
// painter still open on it has to be ended first.
void PutPixels(QImage& picture, const QRect& area, const QImage& kept) {
  const auto bytes = static_cast<std::size_t>(area.width()) * 4;
  for (int row = 0; row < area.height(); ++row)
    std::memcpy(picture.scanLine(area.top() + row) + static_cast<std::size_t>(area.left()) * 4,
                kept.constScanLine(row), bytes);
}

// A balloon drawn lately: where, over what and what came of it. A balloon
// standing where it stood, over the same pixels, comes out the same.
struct BalloonDrawn {
  // The key fixes the look and the area the place, while under holds the pixels before drawing and
  // over those after. An unused slot has an empty area and so can't match.
  std::string key;
  QRect area;
  QImage under, over;
};

}  // namespace

// Gives the place a balloon would take, without drawing it. It sets the font and the margin as
// DrawSpeechBalloon does, so the two have to be changed together.
QRect SpeechBalloonRect(QSize picture, QFont font, int x, int y, const std::string& line1,
                        const std::string& line2, int mode, int size, int visibleLeft) {
  font.setPointSize(std::max(size, 1));
  const QFontMetrics fm(font);
  const int w = std::max(fm.horizontalAdvance(Q(line1)), line2.empty() ? 0 : fm.horizontalAdvance(Q(line2)));
  return PlaceBalloon(picture, x, y, w, fm.height(), size / 2, !line2.empty(), mode, visibleLeft);
}

// Draws the balloon by the cheapest way open: the finished pixels of an earlier call, else a fresh
// body with the copied text patch, else a fresh body with the text set again. Returns the top left
// of the text, not of the balloon.
QPoint DrawSpeechBalloon(QImage& picture, int x, int y, const std::string& line1, const std::string& line2,
                         const std::string& line3, int mode, int size, std::int64_t fontColour,
                         std::int64_t brushColour, std::int64_t penColour, int visibleLeft) {
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  QFont font = p.font();
  // Qt rejects point sizes of zero or less, hence the lower limit.
  font.setPointSize(std::max(size, 1));
  p.setFont(font);
  std::string key;
  const BalloonText& text =
      BalloonTextFor(picture, font, line1, line2, line3, size, fontColour, brushColour, penColour, key);
  const int h = text.h;
  const int m = size / 2;
  const int w = text.w;
  const QRect balloon = PlaceBalloon(picture.size(), x, y, w, h, m, !line2.empty(), mode, visibleLeft);
  const int x0 = balloon.left();
  const int y0 = balloon.top();
  // Everything the balloon may touch: its rectangle, the pen's half width
  // and the smoothed edge.
  const QRect area = balloon.adjusted(-3, -3, 3, 3) & picture.rect();
  static std::array<BalloonDrawn, 4> drawn;
  static std::size_t nextDrawn = 0;
  // (Only balloons whose lines are copied: lines set as text may reach
  // beyond the balloon.)
  const QRect at(balloon.topLeft() + text.offset, text.patch.size());
  // A balloon is kept only if everything it changes lies within the area; otherwise putting the
  // area back would lose part of the text. A balloon wholly outside the picture gives an empty
  // area and is left out too.
  const bool keep =
      picture.depth() == 32 && !area.isEmpty() && !text.patch.isNull() && area.contains(at & picture.rect());
  if (keep) {
    for (const BalloonDrawn& d : drawn) {
      // The cheap comparisons come first, so pixels are read only for a balloon of the same look
      // and place. The background has to match as well, because the smoothed edge is blended with
      // it.
      if (d.area != area || d.key != key || !SamePixels(picture, area, d.under)) continue;
      // The painter must let go of the picture before its bytes are written directly.
      p.end();
      PutPixels(picture, area, d.over);
      return QPoint(x0 + m, y0 + m);
    }
  }
  // Has to be copied before the body is painted, since this is the background a later call is
  // compared with.
  QImage under = keep ? picture.copy(area) : QImage();
  PaintBalloonBody(p, balloon, size, brushColour, penColour);
  if (text.patch.isNull()) {
    PaintBalloonLines(p, x0, y0, m, h, text.ascent, Q(line1), Q(line2), fontColour);
  } else {
    // The lines' pixels, as far as they fall on the picture.
    p.end();
    // For a balloon partly off the picture, only the visible part is copied. If the patch starts
    // at x = -5, the copy begins at picture column 0 and patch column 5.
    const QRect shown = at & picture.rect();
    const auto bytes = static_cast<std::size_t>(shown.width()) * 4;
    for (int row = shown.top(); row <= shown.bottom() && !shown.isEmpty(); ++row)
      std::memcpy(
          picture.scanLine(row) + static_cast<std::size_t>(shown.left()) * 4,
          text.patch.constScanLine(row - at.top()) + static_cast<std::size_t>(shown.left() - at.left()) * 4,
          bytes);
  }
  // The patch branch has already ended the painter; the text branch has not.
  if (p.isActive()) p.end();
  if (keep) {
    // The four slots are reused in turn, so the oldest entry is the one that goes. The finished
    // pixels are copied only now, after the painter has ended.
    drawn[nextDrawn] = BalloonDrawn{key, area, std::move(under), picture.copy(area)};
    nextDrawn = (nextDrawn + 1) % drawn.size();
  }
  return QPoint(x0 + m, y0 + m);
}

// Builds the whole frame anew from the clean map, so nothing of the previous frame has to be
// erased. With stormsOnly just the map and the storms appear. The layers go from wave and earlier
// tries over the current try and its rings to the storms, with the balloon last.
void DrawRadar(QImage& work, const QImage& clean, const DigChance& dig, bool stormsOnly,
               const DigViewFacts& facts, const std::function<int(int)>& random) {
  // The clean map in the radar's format, converted once while it stays the
  // same (every frame of a dig starts from it).
  static QImage opaque;
  static qint64 opaqueOf = 0;
  // The cache key changes when the map's pixels do, so a redrawn base map is converted again.
  if (opaque.isNull() || opaqueOf != clean.cacheKey()) {
    opaque = clean.convertToFormat(QImage::Format_RGB32);
    opaqueOf = clean.cacheKey();
  }
  // This shares the pixels at first; opening the painter gives work its own copy, which keeps the
  // cached map clean.
  work = opaque;
  QPainter p(&work);
  const RadarCounts& radar = dig.win.radar;
  // A broken radar with a shield still measures, so its lines and rings are shown, though it
  // shakes all the same.
  const bool works = !radar.Broken || radar.Shielded;
  QPoint at = dig.click;
  if (!stormsOnly) {
    // Each axis is shifted by 0, 2 or 4 pixels, drawn anew for each frame, which makes the broken
    // radar tremble.
    if (radar.Broken) at += QPoint(2 * Rnd(random, 3), 2 * Rnd(random, 3));
    p.setRenderHint(QPainter::Antialiasing);
    if (dig.wave >= 0) {
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(192, 192, 192));
      p.drawEllipse(at, dig.wave, dig.wave);
    }
    // Off again so that the straight one-pixel lines stay sharp.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor blue(0, 0, 255);
    for (const DigTryMark& t : dig.tries) {
      p.setPen(QPen(blue, 1));
      p.setBrush(Qt::white);
      p.drawRect(QRect(t.click - QPoint(t.half, t.half), QSize(2 * t.half, 2 * t.half)));
      // A try with arrows gets full-width lines through its reference point, which show what the
      // arrows referred to; a try without them gets only a diagonal cross.
      if (t.arrows) {
        p.drawLine(0, t.reference.y(), work.width(), t.reference.y());
        p.drawLine(t.reference.x(), 0, t.reference.x(), work.height());
      } else {
        p.drawLine(t.reference - QPoint(t.half, t.half), t.reference + QPoint(t.half, t.half));
        p.drawLine(t.reference + QPoint(-t.half, t.half), t.reference + QPoint(t.half, -t.half));
      }
    }
    const int h = dig.measure.half;
    p.setPen(QPen(QColor(0, 0, 128), 1));
    if (works) {
      // While measuring, the lines of all three points are shown. Afterwards one line per axis
      // remains, through the reference the measurement settled on.
      if (dig.radarMeasuring) {
        for (QPoint q : {dig.lower, dig.click, dig.upper}) {
          p.drawLine(0, q.y(), work.width(), q.y());
          p.drawLine(q.x(), 0, q.x(), work.height());
        }
      } else {
        p.drawLine(0, dig.measure.reference.y(), work.width(), dig.measure.reference.y());
        p.drawLine(dig.measure.reference.x(), 0, dig.measure.reference.x(), work.height());
      }
    } else {
      p.setPen(QPen(QColor(200, 0, 0), 2));
      p.drawLine(at - QPoint(h, h), at + QPoint(h, h));
      p.drawLine(at + QPoint(-h, h), at + QPoint(h, -h));
    }
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(at - QPoint(h, h), QSize(2 * h, 2 * h)));
    // The yellow cross is 9 wide and the red one over it 6, which leaves a thin yellow border that
    // stands out on any map colour.
    p.setPen(QPen(QColor(255, 255, 0), 9));
    p.drawLine(at - QPoint(10, 0), at + QPoint(10, 0));
    p.drawLine(at - QPoint(0, 10), at + QPoint(0, 10));
    p.setPen(QPen(QColor(255, 0, 0), 6));
    p.drawLine(at - QPoint(10, 0), at + QPoint(10, 0));
    p.drawLine(at - QPoint(0, 10), at + QPoint(0, 10));
    // The hint box waits until the measuring is over, so it doesn't mix with the three pairs of
    // lines.
    if (facts.storeHint && !dig.radarMeasuring) {
      QPen dashed(QColor(255, 0, 0), 3, Qt::DashLine, Qt::SquareCap, Qt::MiterJoin);
      p.setPen(dashed);
      p.drawRect(
          QRect(QPoint(dig.box.left + 2, dig.box.top + 2), QPoint(dig.box.right - 1, dig.box.bottom - 1)));
    }
    if (works) {
      p.setRenderHint(QPainter::Antialiasing);
      for (const DigRing& r : dig.rings) {
        if (r.radius < 0) continue;
        if (r.reached) {
          // Set explicitly because the ring before this one may have left the inverting mode on.
          p.setCompositionMode(QPainter::CompositionMode_SourceOver);
          p.setPen(QPen(QColor(255, 0, 0), 3));
        } else {
          // Inverting dotted rings show on any colour of the map.
          p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
          // XOR with 192 flips the top two bits of each channel: 0 becomes 192 and 255 becomes 63.
          // Drawing the same ring twice would make it vanish.
          p.setPen(QPen(QColor(192, 192, 192), 1, Qt::DotLine));
        }
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(at, r.radius, r.radius);
      }
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
  }
  // Storms: hatched inverting ellipses without outline.
  p.setRenderHint(QPainter::Antialiasing, false);
  // XOR with white inverts the map under the hatching. Where the hatch lines of two overlapping
  // storms coincide, the second drawing cancels the first.
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p.setPen(Qt::NoPen);
  p.setBrush(QBrush(QColor(255, 255, 255), Qt::DiagCrossPattern));
  for (const StormCircle& s : dig.storms) p.drawEllipse(s.Box());
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  // DrawSpeechBalloon opens its own painter on work, and an image can have just one at a time.
  p.end();
  if (!stormsOnly && radar.Broken) {
    if (radar.Shielded)
      DrawSpeechBalloon(work, at.x(), at.y() - 50, "はいー，レーダー", "うごいてまーす！", "", 10, 12,
                        0x000000, 0xFFFFFF, 0x0000FF);
    else
      DrawSpeechBalloon(work, at.x(), at.y() - 50, "やばー，レーダー", "こわれました～！", "", 10, 12,
                        0x000000, 0xFFFFFF, 0x0000FF);
  }
}

// Lays the banners over a storms-only frame. It has to call DrawRadar before opening its own
// painter, since that call replaces work altogether.
void DrawDigIntro(QImage& work, const QImage& clean, const DigChance& dig, const DigViewFacts& facts) {
  DrawRadar(work, clean, dig, true, facts);
  QPainter p(&work);
  p.setRenderHint(QPainter::Antialiasing);
  QFont font = p.font();
  auto box = [&](const QRect& r, const QColor& fill, const QColor& text, int size, const QString& s) {
    // The font is shared with the code below and stays changed after each call, so the size has to
    // be set again before other text is drawn.
    font.setPixelSize(size);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QPen(text.darker(150), 1));
    p.setBrush(fill);
    p.drawRect(r);
    p.setPen(text);
    p.drawText(r, Qt::AlignCenter, s);
  };
  const int w = work.width();
  if (facts.contestTreasure)
    box(QRect(10, 10, 200, 30), QColor(230, 30, 30), Qt::white, 16, QStringLiteral("全国大会対象トライ"));
  box(QRect(w / 2 - 260, 14, 520, 40), Qt::white, Qt::black, 24,
      QStringLiteral(" 宝物を探す場所をクリックして下さい。"));
  if (dig.extraTryAdded)
    box(QRect(w / 2 - 140, 62, 280, 30), QColor(255, 255, 0), QColor(0, 0, 255), 18,
        QStringLiteral("★発掘トライ １回増量★"));
  // The instructions appear only when facts.chances is exactly 2.
  if (facts.chances == 2) {
    const QRect r(w / 2 - 400, 110, 800, 180);
    p.setPen(QPen(QColor(0, 90, 90), 2));
    p.setBrush(QColor(0, 128, 128, 235));
    p.drawRoundedRect(r, 16, 16);
    font.setPixelSize(16);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    const QString lines[] = {
        QStringLiteral("♪ 発掘チャンス・宝物を探しましょう。♪"),
        QStringLiteral(
            "この地図のどこかに宝物が隠れています。クリックした場所に宝物があれば，発掘チャンス成功です。"),
        QStringLiteral(
            "宝物がなかったときは，レーダーの矢印を参考にして，次にクリックする場所を探します。クリックは ") +
            QString::number(facts.triesPerChance) + QStringLiteral(" 回までです。"),
        QString(),
        QStringLiteral(
            "● １回目のクリックはとにかく直感です。　● 磁気嵐(網目の円)がレーダーにぶつかると，測定できなくなります。"),
        QStringLiteral(
            "● 宝探しに出発後，最初に宝物を見つけるまでは，ヒントとしてクリック範囲が表示されます。")};
    int y = r.top() + 14;
    for (const QString& s : lines) {
      // An empty string stands for a dividing line. Six rows of 26 pixels, starting 14 down, end
      // at 168 and so fit the 180-pixel panel; another row would not.
      if (s.isEmpty()) {
        p.drawLine(r.left() + 16, y + 8, r.right() - 16, y + 8);
      } else {
        p.drawText(QRect(r.left() + 16, y, r.width() - 32, 24), Qt::AlignLeft | Qt::AlignVCenter, s);
        // Takes effect after the first row, so that one keeps 16 pixels as the heading and the
        // rest get 13.
        font.setPixelSize(13);
        p.setFont(font);
      }
      y += 26;
    }
  }
}

// Plays the find as a sequence over findTick: light alone up to tick 50, the picture rising and
// further ones sliding in until E, a rest of C ticks, a flash of f ticks, a lift of B ticks, a
// shake of D ticks, then the final screen. Each phase begins where the previous one ended, so
// changing a constant moves everything after it.
void ShowTreasureBonus(QImage& work, const QImage& clean, const QImage& base, const DigChance& dig,
                       bool sudden, const DigViewFacts& facts, const std::function<int(int)>& random) {
  constexpr int A = 225, B = 15, C = 10, D = 4;
  const int t = dig.findTick;
  const int n = std::max(dig.found, 1);
  const int f = dig.flashLength;
  // For one treasure E is 240 and for three it is 360. Without a flash, the final screen for one
  // treasure starts at tick 269.
  const int E = A + B + 60 * (n - 1);
  const int W = clean.width(), H = clean.height();
  work = (sudden ? base : clean).convertToFormat(QImage::Format_RGB32);
  QPainter p(&work);
  p.setRenderHint(QPainter::Antialiasing);
  // A sudden find has no mark, since it doesn't come from the measured point.
  if (!sudden) {
    static const QImage mark = BigHitMarkPicture();
    p.drawImage(dig.measure.reference - QPoint(mark.width() / 2, mark.height() / 2), mark);
  }
  // Light from below the bottom centre.
  if (t <= 149) {
    LightLines(p, QPointF(W / 2.0, H + 40), t, true, random);
  } else {
    // From tick 150 the source itself climbs by 2 a tick up to 260, now with rays all round
    // because it comes into view.
    const int rise = std::min(2 * (t - 149), A + B + 20);
    LightLines(p, QPointF(W / 2.0, H + 40 - rise), t, false, random);
  }
  auto picture = [&](const std::string& name) {
    // A map's own picture is a file; a built-in one has a resource name.
    QImage img =
        name.find('/') != std::string::npos ? QImage(QString::fromStdString(name)) : TreasurePicture(name);
    // A picture file that can't be read falls back to the chest, so the show has something to
    // display.
    if (img.isNull()) img = TreasurePicture("BMP_T01");
    return WhiteMadeTransparent(img);  // white is the transparent colour
  };
  if (t > 50) {
    const QImage treasure = picture(dig.treasurePicture);
    // Works out to H - 235 with the present constants.
    const int restY = H - 160 - (A + B - 50) / 2 + 20;  // where the risen pictures rest
    // The pictures stand side by side; the later ones slide in from the right.
    auto drawRow = [&](int y, int slide) {
      const int shown = dig.showVariant == 1 ? std::min(n, 3) : std::min(n, 4);
      const int gap = dig.showVariant == 1 ? 280 : 210;
      for (int i = 0; i < shown; ++i) {
        // Centres the row on the picture. With W 800, two treasures and a gap of 210, the left
        // edges are at 195 and 405.
        const int x = static_cast<int>(W / 2 - 100 + (i - (shown - 1) / 2.0) * gap);
        // The first picture stays in place; the others start 560 further right and arrive when
        // slide reaches 560.
        p.drawImage(i == 0 ? x : x + 560 - slide, y, treasure);
      }
    };
    // Rises 2 pixels a tick from the bottom edge and stops at restY, reached at tick 168.
    const int y0 = std::max(restY, H - 2 * (t - 50));
    if (t < E) {
      // The slide begins at tick 240 with 4 pixels a tick. With four treasures it is complete at
      // tick 380, before E at 420.
      drawRow(y0, std::min(560, std::max(0, 4 * (t - A - B))));
    } else if (t < E + C) {
      drawRow(restY, 560);
    } else if (t < E + C + f) {
      // The last 10 ticks of the flash already show the real treasure, so the change is seen
      // before the rays stop.
      const bool first = t < E + C + f - 10;
      QImage img = picture(first ? dig.firstPicture : dig.treasurePicture);
      // Drawn before the picture so that the rays come out from behind it.
      LightLines(p, QPointF(W / 2.0, restY + 80), 80, false, random);
      p.drawImage(W / 2 - 100, restY, img);
      QFont font = p.font();
      font.setPixelSize(28);
      font.setBold(true);
      p.setFont(font);
      OutlinedText(p, W / 2 + 110, restY + 20, QStringLiteral("vu・フラッシュ！"), QColor(255, 255, 0),
                   QColor(0, 0, 255));
      static const QImage mascot = MascotPicture();
      p.drawImage(W / 2 + 130, restY + 60, mascot);
    } else if (t < E + C + B + f) {
      // Lifts the row by 2 pixels a tick, 30 in all, which is exactly the height the next phase
      // starts from.
      drawRow(restY - 2 * (t - (E + C + f)), 560);
    } else {
      const int top = restY - 2 * B;
      // For four ticks the row jumps by one pixel on every other tick, then stands still.
      const int bounce = t < E + C + B + D + f ? (t % 2) : 0;
      drawRow(top + bounce, 560);
      if (t >= E + C + B + D + f) {
        // The six children dance at both bottom corners.
        const int frame = (t / 4) % 2;
        for (int i = 0; i < 3; ++i) {
          p.drawImage(10 + i * 45, H - 75, ChildPicture(i, frame));
          p.drawImage(W - 70 - i * 45, H - 75, ChildPicture(i + 3, frame));
        }
        QFont font = p.font();
        font.setBold(true);
        font.setPointSize(24);
        p.setFont(font);
        char text[160];
        const std::int64_t gain = dig.BonusGain();
        // The multiplier is part of the text only from kind 2 on, where pictureKind itself is the
        // factor shown.
        if (dig.pictureKind <= 1)
          std::snprintf(text, sizeof text, " ボーナス %d pt × %d個 ＝ %lld pt ", facts.bonusPoints, n,
                        static_cast<long long>(gain));
        else
          std::snprintf(text, sizeof text, " ボーナス %d pt × %d個 × %d倍 ＝ %lld pt ", facts.bonusPoints, n,
                        dig.pictureKind, static_cast<long long>(gain));
        // The literals are UTF-8, so the buffer has to be decoded as such, or the Japanese text
        // would come out garbled.
        const QString s = QString::fromUtf8(text);
        QFontMetrics fm(font);
        // Sized from the measured text so that the coloured strip fits it for any number of
        // digits.
        const QRect r((W - fm.horizontalAdvance(s)) / 2, 15, fm.horizontalAdvance(s), fm.height());
        p.fillRect(r, QColor(255, 255, 0));
        p.setPen(QColor(0, 0, 255));
        p.drawText(r, Qt::AlignCenter, s);
        font.setPointSize(16);
        p.setFont(font);
        const QString close = QStringLiteral(" レーダーを閉じると，元の画面に戻ります。 ");
        QFontMetrics fm2(font);
        const QRect r2((W - fm2.horizontalAdvance(close)) / 2, 405, fm2.horizontalAdvance(close),
                       fm2.height());
        p.fillRect(r2, QColor(255, 255, 255));
        p.setPen(Qt::black);
        p.drawText(r2, Qt::AlignCenter, close);
        font.setPointSize(18);
        p.setFont(font);
        OutlinedText(p, 20, H - 110, QStringLiteral("きまった！"), Qt::black, Qt::white);
        OutlinedText(p, W - 150, H - 110, QStringLiteral("やったね！"), Qt::black, Qt::white);
      }
    }
  }
}

}  // namespace pm
