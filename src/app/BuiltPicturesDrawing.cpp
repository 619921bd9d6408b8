// The pictures the build draws (tools/built-pictures), drawn now.
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "app/BuiltPictures.h"

namespace pm {

QImage DrawStartSplashPicture() {
  QImage img(QSize(569, 425), QImage::Format_RGB32);
  img.fill(QColor(255, 0, 255));
  QPainter p(&img);
  QPainterPath board;
  board.addRoundedRect(QRectF(40, 60, 490, 350), 60, 60);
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

QImage DrawMainTitlePicture() {
  QImage image(790, 130, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 130);
  sky.setColorAt(0, QColor(0xE0, 0xF4, 0xFF));
  sky.setColorAt(1, QColor(0xFF, 0xFF, 0xFF));
  p.fillRect(image.rect(), sky);
  QFont face(QStringLiteral("ＭＳ Ｐゴシック"));
  face.setPixelSize(92);
  face.setBold(true);
  QPainterPath path;
  path.addText(40, 100, face, QStringLiteral("ぺるもら"));
  p.setPen(QPen(QColor(0x30, 0x30, 0x90), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path);
  QLinearGradient fill(0, 20, 0, 100);
  fill.setColorAt(0, QColor(0xFF, 0xD0, 0x30));
  fill.setColorAt(1, QColor(0xFF, 0x70, 0x20));
  p.fillPath(path, fill);
  QFont subtitle(QStringLiteral("ＭＳ Ｐゴシック"));
  subtitle.setPixelSize(22);
  p.setPen(QColor(0x30, 0x30, 0x90));
  p.setFont(subtitle);
  p.drawText(QRect(470, 60, 300, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ドリルとテストの国"));
  return image;
}

}  // namespace pm
