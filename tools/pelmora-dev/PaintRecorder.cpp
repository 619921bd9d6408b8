/*
 * Records what a QPainter draws and then searches the record for text that cannot be read
 * properly. The engine turns texts into ink boxes and other drawing into bounding boxes, in device
 * pixels, and appends them to the recorder's two lists. One counter numbers both lists, so that a
 * text and a shape can be compared by painting order. PaintedFindings works on these lists alone
 * and needs no painter, so it is called once the painting is done.
 */
#include "PaintRecorder.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QTextItem>
#include <algorithm>
#include <cmath>

namespace pmdev {

namespace {

class RecordingEngine : public QPaintEngine {
 public:
  // Claiming every feature keeps QPainter from emulating transforms or clips itself: coordinates
  // arrive untransformed, and each draw function has to apply the painter's combined transform.
  explicit RecordingEngine(PaintRecorder& recorder)
      : QPaintEngine(QPaintEngine::AllFeatures), recorder_(recorder) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  // Nothing is cached here; pen, brush, clip and transform are read from the painter at the moment
  // of each draw call.
  void updateState(const QPaintEngineState&) override {}
  Type type() const override { return QPaintEngine::User; }

  void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF&) override {
    Shape(QPainterPath(), r, true, !pixmap.hasAlphaChannel());
  }
  void drawImage(const QRectF& r, const QImage& image, const QRectF&, Qt::ImageConversionFlags) override {
    Shape(QPainterPath(), r, true, !image.hasAlphaChannel());
  }
  void drawTiledPixmap(const QRectF& r, const QPixmap&, const QPointF&) override {
    Shape(QPainterPath(), r, true, true);
  }
  void drawPath(const QPainterPath& path) override { Shape(path, path.boundingRect(), false, false); }
  void drawRects(const QRectF* rects, int count) override {
    for (int i = 0; i < count; ++i) {
      QPainterPath path;
      path.addRect(rects[i]);
      drawPath(path);
    }
  }
  void drawRects(const QRect* rects, int count) override {
    for (int i = 0; i < count; ++i) {
      const QRectF r(rects[i]);
      drawRects(&r, 1);
    }
  }
  void drawEllipse(const QRectF& r) override {
    QPainterPath path;
    path.addEllipse(r);
    drawPath(path);
  }
  void drawEllipse(const QRect& r) override { drawEllipse(QRectF(r)); }
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    QPolygonF polygon;
    for (int i = 0; i < count; ++i) polygon << points[i];
    QPainterPath path;
    path.addPolygon(polygon);
    // A polyline has no inside, so it must not count as covering even when the painter still holds
    // a solid brush.
    Shape(path, polygon.boundingRect(), false, false, mode == PolylineMode);
  }
  void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
    QList<QPointF> list;
    for (int i = 0; i < count; ++i) list << QPointF(points[i]);
    drawPolygon(list.constData(), count, mode);
  }
  // Lines and points leave no record. The empty overrides matter: the base class would pass lines
  // on as paths or polygons, and they would be recorded as shapes.
  void drawLines(const QLineF*, int) override {}
  void drawLines(const QLine*, int) override {}
  void drawPoints(const QPointF*, int) override {}
  void drawPoints(const QPoint*, int) override {}

  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    const QString text = item.text();
    if (text.trimmed().isEmpty()) return;
    const QFontMetricsF metrics(item.font());
    QRectF ink = metrics.tightBoundingRect(text);
    if (ink.isEmpty()) return;
    // The tight box is relative to the start of the baseline, which is where `p` lies.
    ink.translate(p);
    QPainter* painter = this->painter();
    const QTransform toDevice = painter->combinedTransform();
    PaintedText t;
    t.text = text;
    t.ink = toDevice.mapRect(ink);
    // Each letter is placed by the advance of the text before it. A surrogate pair is one letter
    // of two units: with its first half at index 3, n is 2, i becomes 4 here and the loop goes on
    // at 5.
    for (int i = 0; i < text.size(); ++i) {
      const int n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
      QRectF letter = metrics.tightBoundingRect(text.mid(i, n));
      if (!letter.isEmpty())
        t.letters.push_back(
            toDevice.mapRect(letter.translated(p + QPointF(metrics.horizontalAdvance(text.left(i)), 0))));
      i += n - 1;
    }
    t.clip = QRectF(QPointF(0, 0), QSizeF(recorder_.size()));
    // The painter's clip is in logical coordinates, so it is mapped like the ink before being cut
    // to the device's rect.
    if (painter->hasClipping()) t.clip = t.clip.intersected(toDevice.mapRect(painter->clipBoundingRect()));
    t.order = ++order_;
    recorder_.texts.push_back(t);
  }

 private:
  // Keeps only the bounding box, so an ellipse counts as the rectangle round it. A picture keeps
  // outline false and is therefore never taken for a frame.
  void Shape(const QPainterPath&, const QRectF& r, bool picture, bool opaque, bool lineOnly = false) {
    QPainter* painter = this->painter();
    PaintedShape s;
    s.box = painter->combinedTransform().mapRect(r);
    if (picture) {
      s.covers = opaque;
    } else {
      const QBrush brush = painter->brush();
      // Any transparency, in the brush colour or the painter's opacity, lets text below show
      // through, so such a fill does not count as covering.
      s.covers = !lineOnly && brush.style() == Qt::SolidPattern && brush.color().alpha() == 255 &&
                 painter->opacity() >= 1.0;
      s.outline = painter->pen().style() != Qt::NoPen && painter->pen().color().alpha() > 0;
      // The root of the determinant is the mean scale of the transform: at a scale of 2 both ways
      // it is 4, its root 2, and a 1 px pen becomes 2 px wide. Pens thinner than 1, such as the
      // cosmetic width 0, count as 1.
      s.pen = std::max(1.0, painter->pen().widthF()) *
              std::sqrt(std::abs(painter->combinedTransform().determinant()));
    }
    s.order = ++order_;
    recorder_.shapes.push_back(s);
  }

  PaintRecorder& recorder_;
  int order_ = 0;
};

QString Quote(const QString& text) {
  // Line breaks and runs of blanks collapse to one blank, so a finding stays on one line; longer
  // texts become 29 characters and an ellipsis.
  QString shown = text.simplified();
  if (shown.size() > 30) shown = shown.left(29) + QChar(0x2026);
  return QLatin1Char('"') + shown + QLatin1Char('"');
}

QString Px(double v) { return QString::number(static_cast<int>(std::lround(v))); }

}  // namespace

PaintRecorder::PaintRecorder(QSize size) : size_(size), engine_(std::make_unique<RecordingEngine>(*this)) {}

// Defined here because deleting the engine needs the complete QPaintEngine type.
PaintRecorder::~PaintRecorder() = default;

QPaintEngine* PaintRecorder::paintEngine() const { return engine_.get(); }

int PaintRecorder::metric(PaintDeviceMetric metric) const {
  switch (metric) {
    case PdmWidth:
      return size_.width();
    case PdmHeight:
      return size_.height();
    case PdmWidthMM:
      // At 96 dpi, 960 px are 10 inches or 254 mm, so the size in millimetres agrees with the dpi
      // reported below.
      return size_.width() * 254 / 960;
    case PdmHeightMM:
      return size_.height() * 254 / 960;
    case PdmNumColors:
      return 0x7fffffff;
    case PdmDepth:
      return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
      return 96;
    case PdmDevicePixelRatio:
      return 1;
    case PdmDevicePixelRatioScaled:
      return static_cast<int>(devicePixelRatioFScale());
    default:
      return 0;
  }
}

// Runs the checks in turn: cut and border for each text, then over for each pair, then covered. An
// empty list means nothing was found.
QStringList PaintedFindings(const PaintRecorder& recorder, bool cutOnly) {
  QStringList out;
  // A pixel of leeway everywhere: antialiased edges and rounding.
  constexpr double kLeeway = 1.0;
  for (const PaintedText& t : recorder.texts) {
    // Overshoot is measured from the widened room: with the clip's top at 10 the room starts at 9,
    // and ink starting at 6 is reported as 3 px.
    const QRectF room = t.clip.adjusted(-kLeeway, -kLeeway, kLeeway, kLeeway);
    if (!room.contains(t.ink)) {
      QStringList sides;
      if (t.ink.top() < room.top()) sides << QStringLiteral("top %1 px").arg(Px(room.top() - t.ink.top()));
      if (t.ink.bottom() > room.bottom())
        sides << QStringLiteral("bottom %1 px").arg(Px(t.ink.bottom() - room.bottom()));
      if (t.ink.left() < room.left())
        sides << QStringLiteral("left %1 px").arg(Px(room.left() - t.ink.left()));
      if (t.ink.right() > room.right())
        sides << QStringLiteral("right %1 px").arg(Px(t.ink.right() - room.right()));
      out << QStringLiteral("cut: the drawn text %1 is cut at its %2")
                 .arg(Quote(t.text), sides.join(QStringLiteral(", ")));
    }
    // A frame drawn round the text whose edge line (as wide as its pen)
    // runs through its letters.
    for (const PaintedShape& s : recorder.shapes) {
      if (!s.outline || cutOnly) continue;
      const QRectF& b = s.box;
      const double half = s.pen / 2;
      // True when the line, half a pen to each side of `edge`, reaches more than the leeway into
      // the letter. For a letter from 10 to 20 and a 2 px pen, an edge at 15 covers 14 to 16 and
      // crosses; an edge at 10 reaches only 11 and does not.
      const auto through = [&](double edge, double from, double to) {
        return edge + half > from + kLeeway && edge - half < to - kLeeway;
      };
      QString edge;
      for (const QRectF& ink : t.letters) {
        // With a pixel of leeway taken off both sides, marks of 3 px or less, such as dots, have
        // too little left to judge.
        if (ink.width() <= 2 * kLeeway + 1 || ink.height() <= 2 * kLeeway + 1) continue;
        // A horizontal edge can only cross a letter if the frame is as wide as the letter, and a
        // vertical edge only if it is as tall.
        const bool spansAcross = b.left() <= ink.left() + kLeeway && b.right() >= ink.right() - kLeeway;
        const bool spansDown = b.top() <= ink.top() + kLeeway && b.bottom() >= ink.bottom() - kLeeway;
        if (spansAcross && through(b.top(), ink.top(), ink.bottom()))
          edge = QStringLiteral("top");
        else if (spansAcross && through(b.bottom(), ink.top(), ink.bottom()))
          edge = QStringLiteral("bottom");
        else if (spansDown && through(b.left(), ink.left(), ink.right()))
          edge = QStringLiteral("left");
        else if (spansDown && through(b.right(), ink.left(), ink.right()))
          edge = QStringLiteral("right");
        // One crossed letter is enough: a text and a frame give at most one finding.
        if (!edge.isEmpty()) break;
      }
      if (!edge.isEmpty())
        out << QStringLiteral(
                   "border: the %1 edge of a frame (%2x%3 at %4,%5) runs through the drawn text %6")
                   .arg(edge, Px(b.width()), Px(b.height()), Px(b.left()), Px(b.top()), Quote(t.text));
    }
  }
  if (cutOnly) return out;
  // Texts over texts, letter by letter (a blank inside a text may hold
  // another). The same text drawn twice a pixel or two apart is one text
  // with a shadow or an outline.
  const auto& texts = recorder.texts;
  // Stops at the first two letters that share at least 2 x 2 px and returns that overlap in
  // `common`, so the reported area is that of one letter pair, not of the whole texts.
  const auto lettersMeet = [](const PaintedText& a, const PaintedText& b, QRectF& common) {
    for (const QRectF& x : a.letters)
      for (const QRectF& y : b.letters) {
        const QRectF c = x.intersected(y);
        if (c.width() >= 2 && c.height() >= 2) {
          common = c;
          return true;
        }
      }
    return false;
  };
  // Texts are stored in painting order, so texts[j] is the later one and lies on top.
  for (std::size_t i = 0; i < texts.size(); ++i)
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      QRectF common;
      if (!lettersMeet(texts[i], texts[j], common)) continue;
      const QPointF shift = texts[i].ink.topLeft() - texts[j].ink.topLeft();
      if (texts[i].text == texts[j].text && std::abs(shift.x()) <= 3 && std::abs(shift.y()) <= 3) continue;
      out << QStringLiteral("over: the drawn text %1 is drawn over %2 (%3x%4 at %5,%6)")
                 .arg(Quote(texts[j].text), Quote(texts[i].text), Px(common.width()), Px(common.height()),
                      Px(common.left()), Px(common.top()));
    }
  // Texts covered by what is painted after them.
  for (const PaintedText& t : texts)
    for (const PaintedShape& s : recorder.shapes) {
      if (!s.covers || s.order < t.order) continue;
      // The overlap must reach 3 x 3 px on a single letter; a shape that lies only over a blank
      // between letters hides nothing.
      const bool hidden = std::any_of(t.letters.begin(), t.letters.end(), [&s](const QRectF& letter) {
        const QRectF common = letter.intersected(s.box);
        return common.width() >= 3 && common.height() >= 3;
      });
      if (!hidden) continue;
      out << QStringLiteral(
                 "covered: the drawn text %1 lies under a shape or picture (%2x%3 at %4,%5) painted after it")
                 .arg(Quote(t.text), Px(s.box.width()), Px(s.box.height()), Px(s.box.left()),
                      Px(s.box.top()));
      // The first covering shape settles it, so a text is reported as covered once.
      break;
    }
  return out;
}

}  // namespace pmdev
