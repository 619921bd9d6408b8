/*
 * Paints the pictures of the winners' title in code: a landscape strip, a small globe and two
 * frames of the title that differ in height and mascots. MakeWinnerTitleFrames gets its pictures
 * through the parts and leaves out null ones, so a frame can be made without them. Mascots pass
 * through DisabledLook on their way into a frame. The functions keep no state between calls.
 */
#include "league/WinnerBoardTitle.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "testrun/RunPictures.h"

namespace pm {

QImage DisabledLook(const QImage& image) {
  // The conversion guarantees 32-bit pixels with plain alpha, which the QRgb access below relies
  // on.
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const int g = qGray(row[x]);
      // Squeezes the grey into the upper half of the range: black becomes 128 and white 255.
      // Transparency is kept, so the outline stays intact.
      const int pale = 128 + g / 2;
      row[x] = qRgba(pale, pale, pale, qAlpha(row[x]));
    }
  }
  return out;
}

QImage DrawBoardBackground() {
  QImage image(961, 140, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 140);
  sky.setColorAt(0, QColor(0x7E, 0xC8, 0xFF));
  sky.setColorAt(1, QColor(0xD8, 0xF0, 0xFF));
  // A new QImage has undefined pixels, so this fill has to cover all of it before anything else is
  // painted.
  p.fillRect(image.rect(), sky);
  // Soft clouds along the strip.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 220));
  for (int i = 0; i < 9; ++i) {
    const double cx = 50 + i * 110;
    const double cy = 18 + (i % 3) * 6;
    p.drawEllipse(QPointF(cx, cy), 22, 9);
    p.drawEllipse(QPointF(cx + 16, cy - 5), 14, 9);
    p.drawEllipse(QPointF(cx - 14, cy - 3), 12, 7);
  }
  // Green hills at the foot of the strip.
  QPainterPath hills;
  hills.moveTo(0, 140);
  // The ridge stays between 47 and 69 (58 plus or minus 11), inside the top 70 rows that
  // MakeWinnerTitleFrames copies from its background.
  for (int x = 0; x <= 961; x += 8) hills.lineTo(x, 58 + 7 * std::sin(x / 55.0) + 4 * std::sin(x / 17.0));
  hills.lineTo(961, 140);
  hills.closeSubpath();
  p.setBrush(QColor(0x6C, 0xC0, 0x4A));
  p.drawPath(hills);
  return image;
}

QImage DrawTravelLogo() {
  QImage image(24, 24, QImage::Format_ARGB32);
  // Without this the corners outside the globe would hold undefined pixels.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x10, 0x40, 0x90), 1.2));
  p.setBrush(QColor(0x3A, 0x8E, 0xF0));
  p.drawEllipse(QRectF(1.5, 1.5, 21, 21));
  // Two green lands and the lines of the globe.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x4C, 0xC0, 0x40));
  p.drawEllipse(QRectF(5, 6, 8, 6));
  p.drawEllipse(QRectF(12, 13, 7, 6));
  p.setPen(QPen(QColor(255, 255, 255, 160), 0.8));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(7.5, 1.5, 9, 21));
  p.drawLine(QPointF(2, 12), QPointF(22, 12));
  return image;
}

std::array<QImage, 2> MakeWinnerTitleFrames(QSize size, const BoardTitleParts& parts) {
  std::array<QImage, 2> frames;
  const QString title = QStringLiteral("み ん な の 成 績");
  QFont font(QString::fromStdString(parts.fontName));
  font.setPointSize(24);
  // Measured with the same font that draws the title later; otherwise the centring and the
  // pictures placed from x and textWidth would be off.
  const int textWidth = QFontMetrics(font).horizontalAdvance(title);
  const int x = (size.width() - textWidth) / 2;
  QImage trophy;
  if (!parts.trophy.isNull())
    trophy = parts.trophy.scaled(qRound(parts.trophy.width() * 0.55), qRound(parts.trophy.height() * 0.55),
                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  for (int j = 0; j < 2; ++j) {
    QImage& f = frames[static_cast<std::size_t>(j)];
    f = QImage(size, QImage::Format_RGB32);
    f.fill(parts.windowColour);
    {
      // The inner block ends this painter before DrawOutlinedText gets the frame, as an image can
      // have only one active painter.
      QPainter p(&f);
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      if (!parts.background.isNull())
        p.drawImage(
            QRect(QPoint(0, 0), size), parts.background,
            QRect(0, 0, std::min(961, parts.background.width()), std::min(70, parts.background.height())));
      for (int k = 0; k < 3; ++k) {
        auto mascot = [&](int index, int left) {
          if (index < 0 || index >= static_cast<int>(parts.mascots.size())) return;
          p.drawImage(left, 1, DisabledLook(parts.mascots[static_cast<std::size_t>(index)]));
        };
        // Frame 0 takes mascots 4, 2, 0 outwards on the left and 6, 8, 10 on the right; frame 1
        // takes 5, 3, 1 and 7, 9, 11. A shorter list just leaves gaps, because the lambda skips
        // indexes outside it.
        mascot(j - 2 * k + 4, x - 87 * k - 145);
        mascot(j + 2 * k + 6, x + textWidth + 87 * k + 76);
      }
      // A null trophy was never scaled, so the loop condition skips all four pairs.
      for (int k = 0; k < 4 && !trophy.isNull(); ++k) {
        p.drawImage(x - 87 * k - 77, 35, trophy);
        p.drawImage(x + textWidth + 87 * k + 57, 35, trophy);
      }
      if (!parts.travelLogo.isNull()) {
        p.drawImage(x - 50, 24 - 5 * j, parts.travelLogo);
        p.drawImage(x + textWidth + 20, 24 - 5 * j, parts.travelLogo);
      }
    }
    // The title rises 5 pixels in frame 1, the same step as the logos beside it, so they move
    // together when the frames alternate.
    DrawOutlinedText(f, font, x, 22 - 5 * j, title.toStdString(), QColor(255, 0, 0), QColor(255, 255, 0));
  }
  return frames;
}

}  // namespace pm
