#include "app/ScreenPictures.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

#include "app/BuiltPictures.h"

namespace pm {
namespace {

QFont PictureFont(int pixelSize, bool bold = true) {
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

// The mascot "ペルモ": a round body with ears, drawn in one 70 x 70 frame;
// `pose` 0 eyes open and arms down, 1 a blink and arms up.
void DrawMascot(QPainter& p, int x, int pose) {
  p.save();
  p.translate(x, 0);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor body(0xFF, 0xB0, 0x40), line(0x80, 0x40, 0x10);
  p.setPen(QPen(line, 2));
  p.setBrush(body);
  p.drawEllipse(QPointF(20, 16), 7, 9);  // ears
  p.drawEllipse(QPointF(50, 16), 7, 9);
  // arms
  if (pose == 0) {
    p.drawEllipse(QPointF(12, 48), 6, 8);
    p.drawEllipse(QPointF(58, 48), 6, 8);
  } else {
    p.drawEllipse(QPointF(10, 30), 6, 8);
    p.drawEllipse(QPointF(60, 30), 6, 8);
  }
  p.drawEllipse(QRectF(13, 16, 44, 46));
  p.setBrush(QColor(0xFF, 0xE8, 0xC0));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QRectF(22, 36, 26, 20));  // belly
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(Qt::black);
  if (pose == 0) {
    p.drawEllipse(QPointF(28, 32), 2.5, 3.5);
    p.drawEllipse(QPointF(42, 32), 2.5, 3.5);
  } else {
    p.drawLine(QPointF(25, 32), QPointF(31, 32));
    p.drawLine(QPointF(39, 32), QPointF(45, 32));
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0xC0, 0x30, 0x30), 2));
  p.drawArc(QRectF(30, 36, 10, 8), 200 * 16, 140 * 16);
  p.setPen(QPen(line, 2));
  p.setBrush(body);
  p.drawEllipse(QRectF(22, 60, 10, 6));  // feet
  p.drawEllipse(QRectF(38, 60, 10, 6));
  p.restore();
}

QImage Character() {
  QImage image(140, 70, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  DrawMascot(p, 0, 0);
  DrawMascot(p, 70, 1);
  return image;
}

QImage Items() {
  QImage image(660, 30, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < 22; ++i) {
    const QColor colour = QColor::fromHsv((i / 2) * 33 % 360, 200, 230);
    p.setPen(QPen(colour.darker(160), 1));
    p.setBrush(i % 2 ? colour.lighter(130) : colour);
    p.drawEllipse(QRectF(i * 30 + 4, 6, 22, 21));
    p.setBrush(QColor(0x30, 0x90, 0x30));
    p.drawEllipse(QRectF(i * 30 + 14, 2, 6, 5));  // leaf
  }
  return image;
}

QImage Roulette() {
  QImage image(30, 30, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  for (int k = 0; k < 8; ++k) {
    p.setPen(Qt::NoPen);
    p.setBrush(k % 2 ? QColor(0xE0, 0x30, 0x30) : QColor(0xFF, 0xE0, 0x40));
    p.drawPie(QRectF(2, 2, 26, 26), k * 45 * 16, 45 * 16);
  }
  return image;
}

QImage Banner(const QString& text, const QColor& colour) {
  QImage image(630, 110, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  QFont font = PictureFont(80);
  path.addText(0, 0, font, text);
  const QRectF box = path.boundingRect();
  path.translate((630 - box.width()) / 2 - box.left(), (110 - box.height()) / 2 - box.top());
  p.setPen(QPen(colour.darker(170), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path);
  p.fillPath(path, colour);
  return image;
}

}  // namespace

QImage BuiltinPicture(const std::string& name) {
  if (name == "MAIN_CHARA") return Character();
  if (name == "MAIN_TITLE") return BuiltMainTitlePicture();
  if (name == "MAIN_FRUIT") return Items();
  if (name == "MAIN_RURET") return Roulette();
  if (name == "MAIN_FINISH") return Banner(QStringLiteral("Finish"), QColor(0x30, 0x80, 0xE0));
  if (name == "MAIN_JIKOBEST") return Banner(QStringLiteral("自己ベスト更新"), QColor(0x30, 0xB0, 0x40));
  if (name == "MAIN_SINKIROKU") return Banner(QStringLiteral("新記録達成"), QColor(0xF0, 0x40, 0x30));
  return {};
}

QImage LoadPictureOrResource(const std::string& path, const std::string& resourceName) {
  if (!path.empty()) {
    const QString file = QString::fromStdString(path);
    if (QFileInfo(file).isFile()) {
      QImage image(file);
      if (!image.isNull()) return image;
    }
  }
  return BuiltinPicture(resourceName);
}

}  // namespace pm
