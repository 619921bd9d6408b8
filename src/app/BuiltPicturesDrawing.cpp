// The pictures the build draws (tools/built-pictures), drawn now.
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "app/BuiltPictures.h"

namespace pm {

namespace {

// The six characters' colours; frame 2k + 1 is frame 2k with its eyes closed.
const QColor kCharacterColours[6] = {QColor(0xF0, 0x80, 0x40), QColor(0x40, 0xA0, 0xF0),
                                     QColor(0x60, 0xC0, 0x60), QColor(0xF0, 0xC0, 0x30),
                                     QColor(0xC0, 0x70, 0xE0), QColor(0xF0, 0x70, 0xA0)};

// The frame number carries both choices: frame / 2 picks the colour and frame % 2 the eyes, so
// frame 5 is the third colour with closed eyes. Coordinates are local to one 70 x 70 cell, so the
// caller must translate the painter first. Pen, brush and render hint are left changed, which is
// why DrawSplashCharacterFrames() wraps each call in save and restore.
void DrawCharacterFrame(QPainter& p, int frame) {
  p.setRenderHint(QPainter::Antialiasing);
  const QColor body = kCharacterColours[frame / 2];
  p.setPen(QPen(body.darker(160), 2));
  p.setBrush(body);
  p.drawEllipse(QRectF(8, 12, 54, 52));
  p.drawEllipse(QRectF(10, 4, 16, 18));  // ears
  p.drawEllipse(QRectF(44, 4, 16, 18));
  p.setBrush(Qt::white);
  p.setPen(Qt::NoPen);
  p.drawEllipse(QRectF(20, 26, 12, 12));
  p.drawEllipse(QRectF(38, 26, 12, 12));
  p.setBrush(Qt::black);
  // The whites are drawn in both cases; closed eyes are a line at y 32, the middle of the whites
  // (26 + 12 / 2).
  if (frame % 2 == 0) {
    p.drawEllipse(QRectF(24, 30, 5, 5));
    p.drawEllipse(QRectF(42, 30, 5, 5));
  } else {
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(21, 32), QPointF(31, 32));
    p.drawLine(QPointF(39, 32), QPointF(49, 32));
  }
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(Qt::NoBrush);
  // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock. From 200
  // degrees over 140 the arc runs to 340 through 270, the bottom, which makes a smile.
  p.drawArc(QRectF(26, 38, 18, 12), 200 * 16, 140 * 16);
}

// The mascot "ペルモ": a round body with ears, drawn in one 70 x 70 frame;
// `pose` 0 eyes open and arms down, 1 a blink and arms up.
void DrawMascot(QPainter& p, int x, int pose) {
  // Translations add up on a painter, so without save and restore the second mascot would start
  // from the first one's origin.
  p.save();
  p.translate(x, 0);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor body(0xFF, 0xB0, 0x40), line(0x80, 0x40, 0x10);
  p.setPen(QPen(line, 2));
  p.setBrush(body);
  // Ears and arms come before the body, so that its ellipse covers their inner parts; the feet
  // come last and lie over its lower edge.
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

}  // namespace

// No Antialiasing hint is set for the board: smoothed edges would mix board and key colour into
// pixels that no longer match the key exactly. Both texts lie inside the board, away from the
// magenta.
QImage DrawStartSplashPicture() {
  QImage img(QSize(569, 425), QImage::Format_RGB32);
  img.fill(QColor(255, 0, 255));
  QPainter p(&img);
  QPainterPath board;
  board.addRoundedRect(QRectF(40, 60, 490, 350), 60, 60);
  // The gradient runs over the board's own height, from its top at 60 to 60 + 350 = 410.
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
  // The y given to addText() is the baseline, so the letters stand on 100, where the fill gradient
  // below also ends.
  path.addText(40, 100, face, QStringLiteral("ぺるもら"));
  // The 6 pixel outline is drawn before the fill, which then covers its inner half and leaves
  // about 3 pixels around each letter. Round joins keep sharp corners from growing spikes.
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

QImage DrawSplashCharacterFrames() {
  QImage frames(kSplashFrameSize * kSplashFrameCount, kSplashFrameSize, QImage::Format_ARGB32_Premultiplied);
  frames.fill(Qt::transparent);
  QPainter p(&frames);
  for (int frame = 0; frame < kSplashFrameCount; ++frame) {
    p.save();
    p.translate(frame * kSplashFrameSize, 0);
    // The clip is set after the translation and so is in the cell's own coordinates; it keeps a
    // stroke from running into the neighbouring frame.
    p.setClipRect(0, 0, kSplashFrameSize, kSplashFrameSize);
    DrawCharacterFrame(p, frame);
    p.restore();
  }
  return frames;
}

QImage DrawMainCharacterPicture() {
  QImage image(140, 70, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  DrawMascot(p, 0, 0);
  DrawMascot(p, 70, 1);
  return image;
}

QImage DrawItemPictures() {
  QImage image(660, 30, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < 22; ++i) {
    // Two neighbouring items share a hue and the odd one is lighter: items 4 and 5 both get hue
    // 66. The last pair reaches 10 * 33 = 330, so the 22 items have 11 different hues.
    const QColor colour = QColor::fromHsv((i / 2) * 33 % 360, 200, 230);
    p.setPen(QPen(colour.darker(160), 1));
    p.setBrush(i % 2 ? colour.lighter(130) : colour);
    // Item i stays inside its 30 pixel cell: item 2 spans x 64 to 86 in the cell from 60 to 90.
    p.drawEllipse(QRectF(i * 30 + 4, 6, 22, 21));
    p.setBrush(QColor(0x30, 0x90, 0x30));
    p.drawEllipse(QRectF(i * 30 + 14, 2, 6, 5));  // leaf
  }
  return image;
}

QImage DrawRoulettePicture() {
  QImage image(30, 30, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  for (int k = 0; k < 8; ++k) {
    p.setPen(Qt::NoPen);
    p.setBrush(k % 2 ? QColor(0xE0, 0x30, 0x30) : QColor(0xFF, 0xE0, 0x40));
    // Eight sectors of 45 degrees close the circle, with angles in sixteenths of a degree; an even
    // number of sectors lets the two colours alternate all the way round.
    p.drawPie(QRectF(2, 2, 26, 26), k * 45 * 16, 45 * 16);
  }
  return image;
}

}  // namespace pm
