/*
 * Draws a line graph of records in two stages. MakeGraph turns the texts in Properties into
 * numbers, works out the mean and the scale, and paints all runs into FullPicture, leaving a hit
 * rectangle for each in Dots. DrawGraph then copies a section of that picture, or the whole
 * squeezed, into ViewPicture and writes the captions over it; paintEvent only shows ViewPicture.
 * MakeGraph has to run first, because DrawGraph uses its line positions, caption texts, half font
 * size and rewritten scale texts. After a change of Position or Zoom, DrawGraph alone is enough.
 */
#include "records/GraphScroll.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "foundation/text/Fields.h"
#include "foundation/text/QtText.h"
#include "testrun/RunPictures.h"

namespace pm {

namespace {

const QColor kAverageGreen(0x00, 0xB0, 0x00);

// Converts at 96 dots per inch, with 36 added to round to the nearest: 10 points give 996 / 72 =
// 13. The minimum of 1 is there because QFont takes no pixel size of 0.
int PointsToPixels(int points) { return std::max(1, (points * 96 + 36) / 72); }

std::string Trim(const std::string& s) { return Q(s).trimmed().toStdString(); }

}  // namespace

// Reads by position and does not check the separators: "01:23.4" gives 600 + 230 + 4 = 834. A text
// under 7 characters gives 0, and a part that is no number counts as 0.
int TimeToTenths(const std::string& text) {
  const QString t = Q(text).trimmed();
  if (t.size() < 7) return 0;
  return t.mid(0, 2).toInt() * 600 + t.mid(3, 2).toInt() * 10 + t.mid(6, 1).toInt();
}

// The inverse of TimeToTenths up to 99 minutes: 834 gives "01:23.4". From 60000 tenths on, the
// minutes take three digits and the fixed positions no longer fit.
std::string TenthsToTime(int tenths) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d.%d", tenths / 600, (tenths % 600) / 10, tenths % 10);
  return buffer;
}

// Divides by n - 1, so 10, 20 and 30 give mean 20 and deviation 10. A single value would divide by
// zero and is handled apart.
void MeanAndDeviation(const std::vector<double>& values, double& mean, double& deviation) {
  const std::size_t n = values.size();
  if (n == 0) {
    mean = deviation = 0;
    return;
  }
  double sum = 0;
  for (double v : values) sum += v;
  mean = sum / static_cast<double>(n);
  if (n == 1) {
    deviation = values.front();
    return;
  }
  double squares = 0;
  for (double v : values) squares += (v - mean) * (v - mean);
  deviation = std::sqrt(squares / static_cast<double>(n - 1));
}

// For times 100, 100, 100 and 1000 with bottom 6000 and k 4.5, the mean is 325, the deviation 450
// and d 2025. As 2350 lies short of 6000, 1000 is dropped; mean and d become 100 and the bottom
// 200, which ends the loop. The final mean is 100.
void TrimOutliers(const std::vector<double>& values, double& mean, double& deviation, double& top,
                  double& bottom, double k) {
  if (values.empty()) return;
  // The order of the two bounds decides the direction; equal bounds count as larger is better.
  const bool ascending = top < bottom;  // smaller is better (times)
  // Sorted best first in either direction, so front() is the best value and pop_back() drops the
  // worst.
  std::vector<double> work = values;
  if (ascending)
    std::sort(work.begin(), work.end());
  else
    std::sort(work.begin(), work.end(), std::greater<double>());
  // `work` shrinks while the bottom is sought. This full copy is then cut at the final bottom, so
  // a value dropped on the way counts again if it lies within it.
  std::vector<double> sorted = work;
  // The top widens to the best value.
  if (ascending ? work.front() < top : work.front() > top) top = RoundHalfEven(work.front());
  double d = std::max(mean, k * deviation);
  if (ascending) {
    while (mean + d < bottom) {
      // One value always stays, so there is still a mean to work from.
      if (work.size() <= 1) break;
      work.pop_back();
      MeanAndDeviation(work, mean, deviation);
      d = std::max(mean, k * deviation);
      bottom = RoundHalfEven(mean + d);
      if (work.size() == 1) break;
    }
    while (!sorted.empty() && sorted.back() > bottom) sorted.pop_back();
  } else {
    while (mean - d > bottom) {
      if (work.size() <= 1) break;
      work.pop_back();
      MeanAndDeviation(work, mean, deviation);
      d = std::max(mean, k * deviation);
      bottom = RoundHalfEven(mean - d);
      if (work.size() == 1) break;
    }
    while (!sorted.empty() && sorted.back() < bottom) sorted.pop_back();
  }
  if (!sorted.empty()) {
    double sum = 0;
    for (double v : sorted) sum += v;
    mean = sum / static_cast<double>(sorted.size());
  }
}

GraphScroll::GraphScroll(QWidget* parent) : QWidget(parent) {
  resize(450, 300);
  Properties.TitleFontNameS = font().family().toStdString();
  // pointSize() is -1 for a font set in pixels, hence the minimum.
  Properties.TitleFontSize = std::max(1, font().pointSize());
}

// Removes the hit rectangles only; both pictures stay as they are.
void GraphScroll::ClearDots() { Dots.clear(); }

// Of the Properties only the record lines are emptied; the other settings stay for the next graph.
// With `noPicture` the null ViewPicture makes paintEvent fill the widget with BackColor.
void GraphScroll::Clear(const QColor& colour, bool noPicture) {
  Tag = -1;
  Dots.clear();
  BestIndexes.clear();
  GoodIndexes.clear();
  BestCursor = GoodCursor = -1;
  BestCaptionRect = GoodCaptionRect = QRect();
  Properties.SL.clear();
  FullPicture = QImage();
  if (noPicture) {
    ViewPicture = QImage();
  } else {
    ViewPicture = QImage(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
    ViewPicture.fill(colour);
  }
  update();
}

// Times become tenths of a second, so both kinds share one numeric scale. A text that is not a
// number counts as 0.
double GraphScroll::ValueOf(const std::string& text) const {
  if (Properties.ValueType == GraphValueKind::vtTime) return TimeToTenths(text);
  bool ok = false;
  const double v = Q(text).trimmed().toDouble(&ok);
  return ok ? v : 0;
}

// Writes whole units without the unit text, so ValueOf can read the result back.
std::string GraphScroll::TextOf(double value) const {
  if (Properties.ValueType == GraphValueKind::vtTime) return TenthsToTime(RoundHalfEven(value));
  return std::to_string(RoundHalfEven(value));
}

// The fields are joined without a separator: "01" and "30" give "0130". MyBestS and MyGoodS must
// be built the same way to match.
std::string GraphScroll::CompareText(const std::string& line) const {
  std::string out;
  for (int i = Properties.CompareStart; i <= Properties.CompareEnd; ++i) out += GetField(',', line, i);
  return out;
}

// The size is taken in points and set in pixels, so that it does not depend on the screen's
// resolution.
QFont GraphScroll::TitleFont(int points) const {
  QFont f(Q(Properties.TitleFontNameS));
  f.setPixelSize(PointsToPixels(points));
  return f;
}

void GraphScroll::MakeGraph() {
  const GraphProperties& p = Properties;
  // The field's best (top) and worst (bottom) values, its average (-1:
  // none) and the player's values.
  double T = ValueOf(p.FieldBestS), B = ValueOf(p.FieldWorstS);
  // -1 marks a missing average, because ValueOf would turn the empty text into a real 0.
  const double A = Trim(p.FieldAverageS).empty() ? -1 : ValueOf(p.FieldAverageS);
  std::vector<double> values;
  // The height of a point comes from the field at CompareStart alone; the whole range up to
  // CompareEnd serves only the best and good marks.
  for (const std::string& line : p.SL) values.push_back(ValueOf(GetField(',', line, p.CompareStart)));
  // The player's mean, with the outliers trimmed when asked for.
  double m = 0, sd = 0;
  MeanAndDeviation(values, m, sd);
  // T and B go in as the field's bounds and come back adjusted, so the scale below must be worked
  // out after this.
  if (p.TrimRecords) TrimOutliers(values, m, sd, T, B, p.TrimFactor);
  // The captions and the scale as they came out.
  const int a = RoundHalfEven(m);
  // The caption and the solid line use the rounded mean; MeanValue keeps the exact one.
  AverageText = p.ValueType == GraphValueKind::vtTime ? TenthsToTime(a) : std::to_string(a) + p.UnitS;
  // The adjusted bounds replace the texts they were read from. Another MakeGraph starts from
  // these, so set both texts again when the field's own bounds are wanted.
  Properties.FieldWorstS = TextOf(B);
  Properties.FieldBestS = TextOf(T);
  GoodCaption = p.MyGoodS + p.UnitS;
  TopValue = T;
  BottomValue = B;
  MeanValue = m;
  // The picture: one step per run, the scale lines below the captions.
  const int W = std::max(static_cast<int>(p.SL.size()) * p.IncX + 5, width());
  const int H = height();
  // 30 runs at IncX 20 give 605 pixels, with the last point at 590. With few runs the widget's
  // width is used, so a view from Position 0 is filled.
  FullPicture = QImage(std::max(W, 1), std::max(H, 1), QImage::Format_RGB32);
  const int h = QFontMetrics(TitleFont(p.TitleFontSize)).height();
  // TitleFont treats this number as points: 6 gives a font of 8 pixels. It is kept in a member so
  // that DrawGraph writes the scale texts in the font measured here.
  halfPixel_ = std::max(1, h / 2);
  const QFontMetrics half(TitleFont(halfPixel_));
  // DrawGraph puts the upper scale text at 4 * h + 5, which leaves 8 pixels between it and this
  // line. Change the two together.
  TopLineY = half.height() + 4 * h + 13;
  // The lower scale text starts 8 pixels under this line and so ends 5 pixels above the edge.
  BottomLineY = H - half.height() - 13;
  const double scale = T == B ? 0 : (BottomLineY - TopLineY) / (T - B);
  const int middle = (TopLineY + BottomLineY) / 2;
  // The sign of T - B serves both directions. With lines at 100 and 260, T 300 and B 900, the
  // value 300 gives 260 - 160 = 100, the top line. Equal bounds have no scale, and everything lies
  // in the middle.
  auto yOf = [&](double v) { return T == B ? middle : BottomLineY - RoundHalfEven((v - B) * scale); };
  // The background and the two scale lines.
  QPainter painter(&FullPicture);
  painter.fillRect(FullPicture.rect(), p.BackColor);
  const QColor text = QApplication::palette().color(QPalette::WindowText);
  painter.setPen(text);
  painter.drawLine(5, TopLineY, W - 5, TopLineY);
  painter.drawLine(5, BottomLineY, W - 5, BottomLineY);
  // The field's average dotted, the player's solid (moved off the field's
  // when the two lie within two tenths).
  if (p.ShowAverage) {
    if (A >= 0) {
      painter.setPen(QPen(kAverageGreen, 1, Qt::DotLine));
      const int y = yOf(A);
      painter.drawLine(5, y, W - 5, y);
    }
    painter.setPen(QPen(kAverageGreen, 1, Qt::SolidLine));
    int y = yOf(a);
    // The limit is in units of the value, so it means two whole points when the values are not
    // times. With equal bounds both lines would fall on the middle.
    if (A >= 0 && std::abs(A - a) <= 2) y = T == B ? middle - 2 : y - 1;
    painter.drawLine(5, y, W - 5, y);
  }
  // The runs under the best and good captions are found again below.
  BestIndexes.clear();
  GoodIndexes.clear();
  BestCursor = GoodCursor = -1;
  // The runs joined by a line; each point red for a best, blue for a good,
  // grey otherwise, with its hit rectangle.
  Dots.clear();
  std::vector<QPoint> points;
  for (std::size_t i = 0; i < p.SL.size(); ++i)
    points.emplace_back(10 + static_cast<int>(i) * p.IncX, yOf(values[i]));
  painter.setRenderHint(QPainter::Antialiasing);
  for (std::size_t i = 0; i < points.size(); ++i) {
    // A segment is drawn before the dots at both its ends, so the dots cover it.
    if (i + 1 < points.size()) {
      painter.setPen(QPen(text, 1));
      painter.drawLine(points[i], points[i + 1]);
    }
    // The marks compare texts, not numbers, so the fields need a fixed width: "09" sorts before
    // "10", but "9" sorts after it.
    const std::string compare = Trim(CompareText(p.SL[i]));
    int kind = 0;
    // With equal bounds each run counts as both best and good. Otherwise the best test comes
    // first, and a best run is not entered in GoodIndexes.
    if (T == B) {
      kind = 2;
      BestIndexes.push_back(static_cast<int>(i));
      GoodIndexes.push_back(static_cast<int>(i));
    } else if (compare == p.MyBestS) {
      kind = 2;
      BestIndexes.push_back(static_cast<int>(i));
    } else if ((T >= B && compare >= p.MyGoodS) || (B >= T && compare <= p.MyGoodS)) {
      kind = 1;
      GoodIndexes.push_back(static_cast<int>(i));
    }
    const int r = kind == 0 ? 5 : 6;
    const QColor c = kind == 2 ? QColor(Qt::red) : kind == 1 ? QColor(Qt::blue) : QColor(Qt::gray);
    painter.setPen(QPen(c.darker(130), 1));
    painter.setBrush(c);
    painter.drawEllipse(points[i], r, r);
    // The rectangle is in FullPicture coordinates: with Zoom on and Position 100, a dot at x 150
    // appears at 50 in the view. It reaches a little past the dot, which makes it easier to hit.
    Dots.push_back({QRect(points[i].x() - 8, points[i].y() - 8, 17, 17), p.SL[i]});
  }
  // Nothing is drawn below the bottom line: the scale text goes there.
  painter.setRenderHint(QPainter::Antialiasing, false);
  // This also covers runs worse than a trimmed bottom, which yOf places below the line. The 6
  // pixels left free keep the lower half of a dot that sits on the line.
  painter.fillRect(QRect(0, BottomLineY + 6, W, H - BottomLineY - 6), p.BackColor);
}

// The height must still be the one MakeGraph saw, since the lower texts are placed by BottomLineY;
// after a resize, run both again.
void GraphScroll::DrawGraph() {
  const GraphProperties& p = Properties;
  const int W = std::max(width(), 1), H = std::max(height(), 1);
  ViewPicture = QImage(W, H, QImage::Format_RGB32);
  ViewPicture.fill(p.BackColor);
  QPainter painter(&ViewPicture);
  // The graph at its natural width from Position, or squeezed whole.
  if (!FullPicture.isNull()) {
    if (p.Zoom) {
      painter.drawImage(QPoint(0, 0), FullPicture, QRect(p.Position, 0, W, H));
    } else {
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      // Only the width is squeezed while the height is unchanged, so the scale lines stay level
      // with their texts.
      painter.drawImage(QRect(5, 0, W - 10, H), FullPicture);
    }
  }
  const QFont font = TitleFont(p.TitleFontSize);
  const QFontMetrics fm(font);
  const int h = fm.height();
  const QColor text = QApplication::palette().color(QPalette::WindowText);
  painter.setFont(font);
  // The headline: which runs are shown.
  const int n = static_cast<int>(p.SL.size());
  // Position is in pixels: 100 at IncX 20 gives run 6, whose point then lies 10 pixels from the
  // left edge. The minimum of 1 prevents a division by zero.
  const QString headline = p.Zoom ? QStringLiteral("%1回目以降の記録を表示（全%2回）")
                                        .arg(p.Position / std::max(1, p.IncX) + 1)
                                        .arg(n)
                                  : QStringLiteral("すべての記録を表示（全%1回）").arg(n);
  painter.setPen(text);
  // drawText takes the baseline, so the ascent is added to the wanted top edge here and below.
  painter.drawText((W - fm.horizontalAdvance(headline)) / 2, RoundHalfEven(h / 5.0) + fm.ascent(), headline);
  // The best caption.
  const QString bestMark = QStringLiteral("[●最高記録] ");
  const QString bestText = Q(p.TitleMyBestS);
  const int bestWidth = fm.horizontalAdvance(bestMark + bestText);
  const int bestLeft = (W - bestWidth) / 2;
  // With h 15 the box runs from 21 to 42, which leaves 3 pixels above and below the text.
  const int boxTop = RoundHalfEven(1.6 * h) - 3;
  BestCaptionRect = QRect(bestLeft - 9, boxTop, bestWidth + 17, RoundHalfEven(2.6 * h) + 3 - boxTop);
  painter.fillRect(BestCaptionRect, p.TitleMyBestColor);
  painter.setPen(Qt::red);
  painter.drawText(bestLeft, boxTop + 3 + fm.ascent(), bestMark);
  painter.setPen(text);
  painter.drawText(bestLeft + fm.horizontalAdvance(bestMark), boxTop + 3 + fm.ascent(), bestText);
  // The good and average captions.
  const QString goodMark = QStringLiteral("[●ベスト%1] ").arg(p.MyGoodCount);
  const QString good = Q(GoodCaption);
  const QString gap = QStringLiteral("　");
  const QString averageMark = QStringLiteral("[平均記録]");
  const QString average = QStringLiteral(" ") + Q(AverageText);
  // The whole line is measured first to centre it; x then moves on part by part, so the parts must
  // be drawn in this order.
  const int lineWidth = fm.horizontalAdvance(goodMark + good + gap + averageMark + average);
  int x = (W - lineWidth) / 2;
  // With h 15 this is 48, so the line ends at 63, just above the scale text at 65.
  const int lineY = boxTop + RoundHalfEven(1.6 * h) + 3;
  painter.setPen(Qt::blue);
  painter.drawText(x, lineY + fm.ascent(), goodMark);
  const int goodLeft = x;
  x += fm.horizontalAdvance(goodMark);
  painter.setPen(text);
  painter.drawText(x, lineY + fm.ascent(), good);
  x += fm.horizontalAdvance(good);
  // Covers the mark and its text but not the gap, because x has not passed the gap yet.
  GoodCaptionRect = QRect(goodLeft, lineY, x - goodLeft, h);
  x += fm.horizontalAdvance(gap);
  painter.drawText(x, lineY + fm.ascent(), averageMark);
  // The green underline ties the caption to the average lines of the graph.
  painter.setPen(QPen(kAverageGreen, 2));
  painter.drawLine(x, lineY + fm.ascent() + 2, x + fm.horizontalAdvance(averageMark),
                   lineY + fm.ascent() + 2);
  x += fm.horizontalAdvance(averageMark);
  painter.setPen(text);
  painter.drawText(x, lineY + fm.ascent(), average);
  // The scale texts at half size (the unit is added to the drawn text only).
  const QFont halfFont = TitleFont(halfPixel_);
  const QFontMetrics hm(halfFont);
  painter.setFont(halfFont);
  // The unit stays out of Properties because ValueOf reads those texts again in the next
  // MakeGraph, and "80 (点)" would count as 0.
  const QString unit = p.UnitS.empty() ? QString() : QStringLiteral(" (") + Q(p.UnitS) + QStringLiteral(")");
  const QString topText = Q(p.FieldBestS) + unit;
  const QString bottomText = Q(p.FieldWorstS) + unit;
  painter.drawText(5, 4 * h + 5 + hm.ascent(), topText);
  const int bottomY = BottomLineY + 8;
  painter.drawText(5, bottomY + hm.ascent(), bottomText);
  // The legend.
  if (p.ShowAverage) {
    const QString mine = QStringLiteral("自分の平均記録");
    const QString all = QStringLiteral("全体の平均記録（") + Q(p.FieldAverageS) + QStringLiteral("）");
    // The sample strokes are half as long as the first label, so the legend grows with the font.
    const int lineLength = hm.horizontalAdvance(mine) / 2;
    int lx = 5 + hm.horizontalAdvance(bottomText) + 80;
    const int ly = bottomY + hm.height() / 2;
    painter.setPen(QPen(kAverageGreen, 1, Qt::SolidLine));
    painter.drawLine(lx, ly, lx + lineLength, ly);
    lx += lineLength + 4;
    painter.setPen(text);
    painter.drawText(lx, bottomY + hm.ascent(), mine);
    lx += hm.horizontalAdvance(mine) + 35;
    painter.setPen(QPen(kAverageGreen, 1, Qt::DotLine));
    painter.drawLine(lx, ly, lx + lineLength, ly);
    lx += lineLength + 4;
    painter.setPen(text);
    painter.drawText(lx, bottomY + hm.ascent(), all);
  }
  painter.end();
  update();
}

// Nothing is worked out here, so a changed setting shows only after DrawGraph. Until the first
// picture exists, the widget is plain BackColor.
void GraphScroll::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (ViewPicture.isNull())
    p.fillRect(rect(), Properties.BackColor);
  else
    p.drawImage(QPoint(0, 0), ViewPicture);
}

}  // namespace pm
