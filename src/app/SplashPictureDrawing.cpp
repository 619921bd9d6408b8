// The start splash's picture drawn (also by tools/splash-picture, at build time).
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "app/SplashPicture.h"

namespace pm {

// The drawing leaves the key colour only outside the board, since the window's shape is later cut
// along it.
QImage DrawStartSplashPicture() {
  QImage img(QSize(569, 425), QImage::Format_RGB32);
  img.fill(QColor(255, 0, 255));
  // No antialiasing is asked for, so the board's edge is not blended with the magenta; blended
  // pixels would differ from the key and stay visible as a rim.
  QPainter p(&img);
  QPainterPath board;
  board.addRoundedRect(QRectF(40, 60, 490, 350), 60, 60);
  // Runs over the board's height: top 60, bottom 60 + 350 = 410.
  QLinearGradient g(0, 60, 0, 410);
  g.setColorAt(0, QColor(0xFF, 0xF4, 0xC0));
  g.setColorAt(1, QColor(0xFF, 0xC8, 0x80));
  p.fillPath(board, g);
  p.setPen(QPen(QColor(0xA0, 0x60, 0x20), 6));
  p.drawPath(board);
  QFont title(QStringLiteral("Noto Sans CJK JP"), 64, QFont::Bold);
  p.setFont(title);
  p.setPen(QColor(0xD0, 0x40, 0x30));
  p.drawText(QRect(40, 150, 490, 130), Qt::AlignCenter, QStringLiteral("ぺるもら"));
  QFont small(QStringLiteral("Noto Sans CJK JP"), 16);
  p.setFont(small);
  p.setPen(QColor(0x60, 0x40, 0x20));
  p.drawText(QRect(40, 300, 490, 40), Qt::AlignCenter, QStringLiteral("よみこみ中…"));
  return img;
}

}  // namespace pm
