// Painting of a laid-out question: text tokens in the question or answer
// colour, picture characters with their transparent colour, and the strokes
// the mark-up implies (root signs, fraction bars, tall parentheses).
#include <QPainterPath>
#include <QPicture>
#include <algorithm>
#include <cmath>

#include "foundation/text/JapaneseText.h"
#include "markup/typeset/QuestionTypesetter.h"
#include "markup/typeset/TokenTests.h"
#include "markup/typeset/TypesetLimits.h"

namespace pm {

using namespace typeset;

namespace {

QString ToQString(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// The picture scaled into its box, with the colour of its lower-left pixel
// left out (the platform's automatic transparency of bitmaps).
QImage TransparentPicture(const QImage& picture, int width, int height) {
  // Nearest-neighbour scaling keeps the picture's exact colours, which the comparison below
  // depends on; smooth scaling would blend edge pixels into shades that no longer equal the key.
  // ARGB32 gives four bytes per pixel with an alpha part, as the row cast needs. A side of zero or
  // less becomes 1, so there is always a pixel to read.
  QImage scaled =
      picture.scaled(std::max(1, width), std::max(1, height), Qt::IgnoreAspectRatio, Qt::FastTransformation)
          .convertToFormat(QImage::Format_ARGB32);
  const QRgb key = scaled.pixel(0, scaled.height() - 1);
  for (int y = 0; y < scaled.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(scaled.scanLine(y));
    for (int x = 0; x < scaled.width(); ++x) {
      // Matching pixels go wherever they lie, inside the shape as well as around it. Zero is fully
      // transparent in ARGB32.
      if (row[x] == key) row[x] = 0;
    }
  }
  return scaled;
}

// The parametric angle (1/16 degree, counter-clockwise from 3 o'clock) at
// which the ray from the ellipse's centre through (px, py) meets it.
int RayAngle16(const QRectF& box, double px, double py) {
  const QPointF c = box.center();
  const double rx = box.width() / 2, ry = box.height() / 2;
  if (rx <= 0 || ry <= 0) return 0;
  // Dividing by the radii turns the ellipse into a unit circle, and the sign of y is turned
  // because painter coordinates grow downwards. In a box 100 wide and 50 high the top centre gives
  // atan2(1, 0), which is 90 degrees or 1440 units.
  const double t = std::atan2(-(py - c.y()) / ry, (px - c.x()) / rx);
  return RoundEven(t * 180.0 / M_PI * 16.0);
}

// An arc of the ellipse in `box`, counter-clockwise from the ray through
// `from` to the ray through `to`.
void DrawArc(QPainter& painter, const QRectF& box, QPointF from, QPointF to) {
  const int start = RayAngle16(box, from.x(), from.y());
  int end = RayAngle16(box, to.x(), to.y());
  // The angles come from atan2 and lie between -180 and 180 degrees, so the end can be smaller
  // than the start. From 2000 to -2000 the span is -4000, and one turn of 5760 makes it 1760.
  // Equal angles give the whole ellipse.
  int span = end - start;
  while (span <= 0) span += 360 * 16;
  painter.drawArc(box, start, span);
}

}  // namespace

// Lifts each channel to at least 176, so black becomes (176, 176, 176) and pure blue (176, 176,
// 255). The alpha of the given colour is not carried over.
QColor PaleColor(const QColor& color) {
  return QColor(std::max(color.red(), 0xB0), std::max(color.green(), 0xB0), std::max(color.blue(), 0xB0));
}

// Frames and links are computed first, from the places the layout left, because the stroke pass
// may still move parentheses.
void QuestionTypesetter::PaintText(const QColor& textColor, bool highlight) {
  ComputeAnswerFrames();
  if (settings.webLinkDisplay) ComputeWebLinkSpans();
  // The changed text is written back to the tokens, in a layout-only run too; their Width stays as
  // the layout set it.
  for (CalcToken& m : Tokens) {
    if (m.Kind == 24) m.Text = HalfWidthOf(m.Text);
  }
  if (layoutOnly) {
    // The strokes still set the final places of tall parentheses; they are
    // recorded into a picture that is thrown away.
    QPicture scratch;
    QPainter painter(&scratch);
    TokenIndex = 0;
    painter.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // PaintTokenList stops at a closer without stepping over it, so this loop has to advance or it
    // would stay on a stray closer for ever.
    while (TokenIndex < static_cast<int>(Tokens.size())) {
      PaintTokenList(painter);
      ++TokenIndex;
    }
    TokenIndex = 0;
    return;
  }
  if (QuestionBitmap.isNull()) return;
  QPainter painter(&QuestionBitmap);
  PaintText(painter, textColor, highlight);
}

void QuestionTypesetter::PaintText(QPainter& painter, const QColor& textColor, bool highlight) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  // Text goes first and the strokes are drawn over it in a second walk through the same list.
  PaintTokens(painter, textColor, highlight);

  TokenIndex = 0;
  // Strokes start in black whatever the text colour is; PaintTokenList sets the width for each
  // stroke and changes the colour at the answer marks.
  QPen pen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  while (TokenIndex < static_cast<int>(Tokens.size())) {
    PaintTokenList(painter);
    ++TokenIndex;  // past a closer without its opener
  }
  TokenIndex = 0;
  painter.restore();
}

void QuestionTypesetter::DrawTextToken(QPainter& painter, const CalcToken& token) {
  const QFont font = TypesetCanvas::fontOf(fontName, token.FontSize);
  painter.setFont(font);
  // Top is the upper edge of the text, while drawText takes the font's baseline. With Top 40 and
  // an ascent of 18 the text is drawn at y 58.
  const int ascent = canvas_.metrics(fontName, token.FontSize).ascent();
  painter.drawText(QPoint(token.Left, token.Top + ascent), ToQString(token.Text));
}

void QuestionTypesetter::PaintTokens(QPainter& painter, const QColor& textColor, bool highlight) {
  QColor color = textColor;
  for (const CalcToken& m : Tokens) {
    // The answer marks do not nest: one end mark returns to the text colour however many start
    // marks came before it.
    if (IsChar(m, '\x03')) {
      if (highlight) color = settings.answerColor;
      continue;
    }
    if (IsChar(m, '\x04')) {
      color = textColor;
      continue;
    }
    // Markers, breaks and other control characters are never drawn.
    if (m.Text.empty() || static_cast<unsigned char>(m.Text[0]) < 0x20) continue;
    bool drawn = false;
    if (m.Kind == 0 || (m.Kind >= 10 && m.Kind <= 19) || m.Kind == 24) {
      // Parentheses are left to PaintTokenList, which draws them as letters or as arcs once it
      // knows what they enclose.
      drawn = m.Text != "(" && m.Text != ")";
    } else if (m.Kind == 22) {
      // For this kind the text is a decimal index into PictureChars; an index out of range draws
      // nothing.
      const int index = std::atoi(m.Text.c_str());
      if (index >= 0 && index < static_cast<int>(PictureChars.size())) {
        PictureChar& entry = PictureChars[index];
        if (!entry.picture.isNull() && m.Width > 0 && m.Height > 0) {
          painter.drawImage(m.Left, m.Top, TransparentPicture(entry.picture, m.Width, m.Height));
        }
        // The area is recorded even when there is no image to draw or the box is empty.
        entry.area = QRect(m.Left, m.Top, m.Width, m.Height);
      }
      continue;
    } else if (m.Kind == 25) {
      drawn = m.Text != ";";
    } else if (m.Kind == 9 || m.Kind == -9) {
      drawn = m.Text != "&";
    }
    if (!drawn) continue;
    painter.setPen(color);
    DrawTextToken(painter, m);
  }
}

// Walks one nesting level from TokenIndex and returns whether it met content of kinds 20 to 25
// other than a single space. It stops on the closer, not past it, so the caller finds its closer
// in TokenIndex. After an unclosed group TokenIndex can be one beyond the end, which is why
// callers test for less than n.
bool QuestionTypesetter::PaintTokenList(QPainter& painter) {
  const TypesetNestingGuard nested(nesting_);
  auto& list = Tokens;
  const int n = static_cast<int>(list.size());
  bool content = false;
  int numeratorOpen = -1, numeratorClose = -1;

  auto setWidth = [&](int height) {
    QPen pen = painter.pen();
    // The stroke is 6% of the token's height and at least 1: a height of 50 gives 3.
    pen.setWidth(std::max(1, RoundEven(height * 0.06)));
    painter.setPen(pen);
  };
  auto setColor = [&](const QColor& c) {
    QPen pen = painter.pen();
    pen.setColor(c);
    painter.setPen(pen);
  };

  while (TokenIndex < n) {
    const int i = TokenIndex;
    const CalcToken& m = list[i];
    if (IsChar(m, '\x03')) setColor(settings.answerColor);
    if (IsChar(m, '\x04')) setColor(settings.questionColor);
    if (m.Kind == -4 || m.Text == ")" || m.Kind == -7 || m.Kind == -8) return content;
    if (m.Kind >= 20 && m.Kind <= 25 && m.Text != " ") content = true;

    if (m.Text == "{" && m.Kind == 4) {
      TokenIndex = i + 1;
      // The recursion has to run whatever content already holds, because it moves TokenIndex; a
      // short-circuiting "or" would skip it.
      content |= PaintTokenList(painter);
      const int c = TokenIndex;
      if (c < n && i > 0) {
        const CalcToken& r = list[i - 1];
        const CalcToken& o = list[i];
        const CalcToken& cl = list[c];
        setWidth(o.Height);
        // The distance from the foot of the root sign to the closer, which PlaceFormulaParts put
        // above the content. With the sign at 100, 40 high, the closer at 90 and the brace 40
        // high, it is 50: the stroke starts at y 120, dips to 136 and runs along 92.
        const double a = r.Top + r.Height - cl.Top;
        const QPointF points[4] = {
            QPointF(RoundEven(r.Left + r.Width * 0.2), RoundEven(r.Top + r.Height - a * 0.4)),
            QPointF(RoundEven(r.Left + r.Width * 0.4), RoundEven(r.Top + r.Height * 0.9)),
            QPointF(RoundEven(o.Left - o.Width * 0.4), RoundEven(cl.Top + o.Height * 0.05)),
            QPointF(RoundEven(cl.Left + cl.Width * 0.3), RoundEven(cl.Top + o.Height * 0.05)),
        };
        painter.drawPolyline(points, 4);
      }
      TokenIndex = c + 1;
      continue;
    }
    if (IsNumeratorOpener(m)) {
      TokenIndex = i + 1;
      content |= PaintTokenList(painter);
      // The bar waits for the denominator, since its length depends on both parts.
      numeratorOpen = i;
      numeratorClose = TokenIndex;
      TokenIndex = numeratorClose + 1;
      continue;
    }
    if (IsDenominatorOpener(m)) {
      TokenIndex = i + 1;
      content |= PaintTokenList(painter);
      const int c = TokenIndex;
      if (numeratorOpen >= 0 && numeratorClose < n && c < n) {
        const CalcToken& no = list[numeratorOpen];
        setWidth(no.Height);
        const int numWidth = list[numeratorClose].Left - no.Left;
        const int denWidth = list[c].Left - list[i].Left;
        // The bar spans the wider part, and the denominator when both are equal.
        const bool numeratorWider = denWidth < numWidth;
        const CalcToken& opener = numeratorWider ? no : list[i];
        const CalcToken& closer = numeratorWider ? list[numeratorClose] : list[c];
        // The numerator's opener was raised by 0.6 of its height, so 1.1 heights below its top is
        // half a height below the formula's baseline. With a height of 40 that is -24 + 44 = 20.
        const int y = no.Top + RoundEven(no.Height * 1.1);
        painter.drawLine(QPointF(opener.Left + RoundEven(opener.Width * 0.7), y),
                         QPointF(closer.Left + RoundEven(opener.Width * 0.3), y));
      }
      // A later denominator must not pair with this numerator.
      numeratorOpen = numeratorClose = -1;
      TokenIndex = c + 1;
      continue;
    }
    if (m.Text == "(") {
      TokenIndex = i + 1;
      const bool inner = PaintTokenList(painter);
      content |= inner;
      const int c = TokenIndex;
      if (c < n) {
        CalcToken& lp = list[i];
        CalcToken& rp = list[c];
        setWidth(lp.Height);
        // Equal tops mean that the layout did not stretch the pair, so ordinary letters fit even
        // without text content.
        if (inner || lp.Top == rp.Top) {
          if (inner) {
            // Text parentheses stand with the text around them.
            if (i > 0 && i + 1 < n && list[i - 1].Top < list[i + 1].Top) {
              lp.Top = list[i - 1].Top;
            } else if (i + 1 < n) {
              lp.Top = list[i + 1].Top;
            }
            // Baseline holds the line number here. A ")" on another line than its "(" takes its
            // height from its own neighbours, the lower of the two.
            if (lp.Baseline == rp.Baseline) {
              rp.Top = lp.Top;
            } else if (c + 1 < n && list[c + 1].Top > list[c - 1].Top) {
              rp.Top = list[c + 1].Top;
            } else {
              rp.Top = list[c - 1].Top;
            }
          }
          painter.save();
          // Letters get a plain pen of the same colour; the restore below brings back the wide
          // round pen for later strokes.
          painter.setPen(painter.pen().color());
          DrawTextToken(painter, lp);
          DrawTextToken(painter, rp);
          painter.restore();
        } else {
          // A tall group: arcs from the bottom of "(" to the top of ")".
          const double b = std::ceil(lp.Width * 0.1);
          const double top = rp.Top, bottom = lp.Top + lp.Height;
          const double lx = lp.Left + b;
          // The ellipse is twice as wide as the parenthesis, but only the part left of its middle
          // is shown. Arcs run counter-clockwise, so this one goes from top to bottom by the left
          // side and the other from bottom to top by the right; swapped ends would draw the rest
          // of the ellipse.
          DrawArc(painter, QRectF(QPointF(lx, top), QPointF(lx + 2.0 * lp.Width, bottom)),
                  QPointF(lx + lp.Width / 2.0, top), QPointF(lx + lp.Width / 2.0, bottom));
          const double rx = rp.Left - b;
          DrawArc(painter, QRectF(QPointF(rx - rp.Width, top), QPointF(rx + rp.Width, bottom)),
                  QPointF(rx + rp.Width / 2.0, bottom), QPointF(rx + rp.Width / 2.0, top));
        }
      }
      TokenIndex = c + 1;
      continue;
    }
    TokenIndex = i + 1;
  }
  return content;
}

}  // namespace pm
