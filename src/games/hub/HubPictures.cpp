/*
 * Paints the hub's pictures in code: the game buttons, the stop sign, the result backgrounds and
 * the picture tool's icon. GameButtonPicture picks a scene painter by kind and adds a common
 * frame; the painters build their scenes from back to front out of a few shared shapes, so the
 * order of the calls decides what hides what. Nothing is kept between calls and no random numbers
 * are used, so the same argument gives the same picture each time.
 */
#include "games/hub/HubPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace pm::games {
namespace {

// Many coordinates below are plain numbers fitted to this size, so changing W or H does not scale
// the scenes.
constexpr int W = kButtonPictureWidth;
constexpr int H = kButtonPictureHeight;

// Leaves its pen and the dark brush set on the painter; callers that draw on have to set their
// own.
void Ball(QPainter& p, QPointF c, qreal r) {
  p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
  p.setBrush(Qt::white);
  p.drawEllipse(c, r, r);
  p.setBrush(QColor(0x20, 0x20, 0x20));
  p.drawEllipse(c, r * 0.35, r * 0.35);
}

// Moves the origin to the feet, so the body lies at negative y and the head ends at -24.1: a scale
// of 0.9 gives a figure about 22 dots tall. Saving and restoring keeps the move, the scale and the
// colours from reaching later drawing.
void Person(QPainter& p, QPointF feet, const QColor& shirt, qreal scale = 1.0) {
  p.save();
  p.translate(feet);
  p.scale(scale, scale);
  p.setPen(QPen(QColor(0x30, 0x20, 0x20), 2.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(0, -8), QPointF(-3, 0));
  p.drawLine(QPointF(0, -8), QPointF(4, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(shirt);
  p.drawRoundedRect(QRectF(-3.5, -17, 7, 10), 2, 2);
  p.setBrush(QColor(0xF4, 0xCC, 0xA8));
  p.drawEllipse(QPointF(0, -20.5), 3.6, 3.6);
  p.restore();
}

void Sky(QPainter& p, const QColor& top, const QColor& bottom) {
  QLinearGradient g(0, 0, 0, H);
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  p.fillRect(QRect(0, 0, W, H), g);
}

void Grass(QPainter& p, int from) {
  p.fillRect(QRect(0, from, W, H - from), QColor(0x4C, 0xB0, 0x44));
  p.setPen(QColor(0x5C, 0xC0, 0x54));
  for (int y = from + 3; y < H; y += 6) p.drawLine(0, y, W, y);
}

void DrawPK(QPainter& p) {
  Sky(p, QColor(0x8C, 0xC8, 0xF8), QColor(0xD8, 0xEE, 0xFF));
  Grass(p, 26);
  p.setPen(QPen(Qt::white, 2.5));
  p.setBrush(QColor(0xFF, 0xFF, 0xFF, 60));
  p.drawRect(QRectF(10, 8, 44, 22));
  p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF, 150), 0.8));
  for (int x = 14; x < 54; x += 5) p.drawLine(x, 9, x, 29);
  for (int y = 12; y < 30; y += 5) p.drawLine(11, y, 53, y);
  Person(p, QPointF(24, 30), QColor(0xE8, 0x30, 0x30), 0.9);
  Ball(p, QPointF(44, 17), 4.5);
  Ball(p, QPointF(32, 42), 3.2);
}

void DrawHideAndSeek(QPainter& p) {
  Sky(p, QColor(0x90, 0xD0, 0xA0), QColor(0xC8, 0xEE, 0xC0));
  Grass(p, 34);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x7A, 0x4E, 0x2A));
  p.drawRect(QRectF(40, 18, 7, 20));
  p.setBrush(QColor(0x2E, 0x8A, 0x36));
  p.drawEllipse(QPointF(43, 14), 15, 12);
  p.setBrush(QColor(0x38, 0x9E, 0x40));
  p.drawEllipse(QPointF(16, 34), 14, 10);
  // Eyes peeking out of the bush.
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(13, 32), 2.6, 2.6);
  p.drawEllipse(QPointF(20, 32), 2.6, 2.6);
  p.setBrush(Qt::black);
  // Pupils one dot right of the eyes' centres make the eyes look towards the person.
  p.drawEllipse(QPointF(14, 32.5), 1.2, 1.2);
  p.drawEllipse(QPointF(21, 32.5), 1.2, 1.2);
  Person(p, QPointF(55, 44), QColor(0x30, 0x60, 0xE0), 0.8);
}

void DrawFootRace(QPainter& p) {
  Sky(p, QColor(0x8C, 0xC8, 0xF8), QColor(0xD8, 0xEE, 0xFF));
  p.fillRect(QRect(0, 20, W, 28), QColor(0xC8, 0x56, 0x3C));
  p.setPen(QPen(Qt::white, 1.2));
  for (int y = 27; y < H; y += 7) p.drawLine(0, y, W, y);
  p.fillRect(QRect(52, 20, 3, 28), Qt::white);
  Person(p, QPointF(34, 33), QColor(0x30, 0x60, 0xE0));
  Person(p, QPointF(20, 45), QColor(0xE8, 0x30, 0x30));
}

void DrawGolf(QPainter& p) {
  Sky(p, QColor(0x9C, 0xD4, 0xF8), QColor(0xE0, 0xF4, 0xFF));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x3A, 0xA0, 0x3C));
  p.drawEllipse(QRectF(-10, 22, 84, 40));
  p.setBrush(QColor(0x60, 0xC8, 0x58));
  p.drawEllipse(QRectF(6, 26, 52, 20));
  p.setBrush(QColor(0x20, 0x20, 0x20));
  p.drawEllipse(QPointF(42, 36), 3, 1.6);
  p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.3));
  p.drawLine(QPointF(42, 36), QPointF(42, 10));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xF0, 0x20, 0x20));
  p.drawPolygon(QPolygonF({QPointF(42, 10), QPointF(54, 14), QPointF(42, 18)}));
  p.setBrush(Qt::white);
  p.setPen(QPen(QColor(0x80, 0x80, 0x80), 0.8));
  p.drawEllipse(QPointF(20, 39), 2.4, 2.4);
}

void DrawTargetKick(QPainter& p) {
  Sky(p, QColor(0xF8, 0xE0, 0x9C), QColor(0xFF, 0xF4, 0xD8));
  Grass(p, 36);
  const QColor rings[] = {QColor(0xE8, 0x28, 0x28), Qt::white, QColor(0xE8, 0x28, 0x28), Qt::white,
                          QColor(0xF8, 0xD0, 0x20)};
  // Largest first, since each disc covers the middle of the one before: the radii are 17, 13.6,
  // 10.2, 6.8 and 3.4.
  for (int i = 0; i < 5; ++i) {
    p.setPen(i == 0 ? QPen(QColor(0x60, 0x20, 0x20), 1) : Qt::NoPen);
    p.setBrush(rings[i]);
    const qreal r = 17 - i * 3.4;
    p.drawEllipse(QPointF(42, 20), r, r);
  }
  Ball(p, QPointF(16, 38), 5);
  p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1, Qt::DashLine));
  p.drawLine(QPointF(21, 35), QPointF(32, 27));
}

void DrawHurdles(QPainter& p) {
  Sky(p, QColor(0x8C, 0xC8, 0xF8), QColor(0xD8, 0xEE, 0xFF));
  p.fillRect(QRect(0, 30, W, 18), QColor(0xC8, 0x56, 0x3C));
  for (int i = 0; i < 2; ++i) {
    // The hurdles start at x = 14 and 44 with posts 14 apart; the bar is 16 wide and so sticks out
    // one dot on each side.
    const qreal x = 14 + i * 30;
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.6));
    p.drawLine(QPointF(x, 42), QPointF(x, 28));
    p.drawLine(QPointF(x + 14, 42), QPointF(x + 14, 28));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(x - 1, 26, 16, 4));
    p.setBrush(QColor(0x20, 0x20, 0x20));
    p.drawRect(QRectF(x + 3, 26, 4, 4));
    p.drawRect(QRectF(x + 11, 26, 4, 4));
  }
  // A runner in mid-jump.
  Person(p, QPointF(33, 22), QColor(0x30, 0x60, 0xE0));
}

void DrawBestOfThree(QPainter& p) {
  Sky(p, QColor(0xFF, 0xD8, 0x70), QColor(0xFF, 0xF0, 0xC0));
  const QColor medals[] = {QColor(0xF0, 0xC0, 0x20), QColor(0xC8, 0xC8, 0xD0), QColor(0xD0, 0x88, 0x40)};
  for (int i = 0; i < 3; ++i) {
    // Centres at x = 14, 32 and 50. The ribbon ends 6 above the centre and the medal's radius is
    // 8, so the medal, painted later, hides the ribbon's end.
    const QPointF c(14 + 18 * i, 27);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x60, 0xE0));
    p.drawPolygon(
        QPolygonF({c + QPointF(-5, -18), c + QPointF(5, -18), c + QPointF(2, -6), c + QPointF(-2, -6)}));
    p.setPen(QPen(medals[i].darker(140), 1));
    p.setBrush(medals[i]);
    p.drawEllipse(c, 8, 8);
  }
  QFont font("DejaVu Sans");
  font.setPixelSize(16);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(0xC0, 0x20, 0x20));
  p.drawText(QRect(0, 30, W, 18), Qt::AlignCenter, "3");
}

void DrawBaseBall(QPainter& p) {
  p.fillRect(QRect(0, 0, W, H), QColor(0x4C, 0xB0, 0x44));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xC8, 0x8C, 0x50));
  p.drawPolygon(QPolygonF({QPointF(32, 44), QPointF(54, 24), QPointF(32, 6), QPointF(10, 24)}));
  p.setBrush(QColor(0x4C, 0xB0, 0x44));
  // A smaller green diamond over the brown one leaves a brown band between the bases.
  p.drawPolygon(QPolygonF({QPointF(32, 36), QPointF(46, 24), QPointF(32, 13), QPointF(18, 24)}));
  p.setBrush(Qt::white);
  for (QPointF b : {QPointF(32, 42), QPointF(52, 24), QPointF(32, 8), QPointF(12, 24)})
    p.drawRect(QRectF(b.x() - 2, b.y() - 2, 4, 4));
  p.setPen(QPen(QColor(0xC0, 0x20, 0x20), 0.8));
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(32, 25), 4.5, 4.5);
  // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: this seam
  // runs from -60 to 60 degrees, the next from 120 to 240, so they bulge towards each other.
  p.drawArc(QRectF(28.5, 21.5, 4, 7), -60 * 16, 120 * 16);
  p.drawArc(QRectF(31.5, 21.5, 4, 7), 120 * 16, 120 * 16);
}

void DrawSoccer(QPainter& p) {
  p.fillRect(QRect(0, 0, W, H), QColor(0x44, 0xA8, 0x40));
  for (int x = 0; x < W; x += 16) p.fillRect(QRect(x, 0, 8, H), QColor(0x4C, 0xB4, 0x48));
  p.setPen(QPen(Qt::white, 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(3, 3, W - 6, H - 6));
  p.drawLine(QPointF(W / 2.0, 3), QPointF(W / 2.0, H - 3));
  p.drawEllipse(QPointF(W / 2.0, H / 2.0), 9, 9);
  p.drawRect(QRectF(3, 14, 9, 20));
  p.drawRect(QRectF(W - 12, 14, 9, 20));
  Ball(p, QPointF(40, 30), 4.5);
  Person(p, QPointF(22, 34), QColor(0xE8, 0x30, 0x30), 0.8);
}

}  // namespace

// A kind outside 1 to 9 gives a white picture with just the frame.
QImage GameButtonPicture(int kind) {
  QImage img(W, H, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  switch (kind) {
    case 1:
      DrawPK(p);
      break;
    case 2:
      DrawHideAndSeek(p);
      break;
    case 3:
      DrawFootRace(p);
      break;
    case 4:
      DrawGolf(p);
      break;
    case 5:
      DrawTargetKick(p);
      break;
    case 6:
      DrawHurdles(p);
      break;
    case 7:
      DrawBaseBall(p);
      break;
    case 8:
      DrawSoccer(p);
      break;
    case 9:
      DrawBestOfThree(p);
      break;
    default:
      break;
  }
  p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
  // A scene painter can leave a brush set, which would fill the frame and hide the picture.
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRect(0, 0, W - 1, H - 1));
  return img;
}

QImage StopGamePicture() {
  QImage img(W, H, QImage::Format_ARGB32);
  img.fill(QColor(0x80, 0x80, 0x80, 110));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c(W / 2.0, H / 2.0);
  p.setPen(QPen(QColor(0xE0, 0x10, 0x10), 5));
  p.setBrush(QColor(0xFF, 0xFF, 0xFF, 150));
  p.drawEllipse(c, 17, 17);
  // The ends lie 12 * 1.414 = 16.97 from the centre, so the bar meets the ring of radius 17.
  p.drawLine(c + QPointF(-12, -12), c + QPointF(12, 12));
  return img;
}

// The size matches the result window, whose DrawScene relies on this picture to cover the previous
// scene. Outcomes 0 and 1 have their own weather; any other value gets the evening.
QImage WinMesBackground(int outcome) {
  QImage img(340, 240, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 240);
  if (outcome == 0) {
    sky.setColorAt(0, QColor(0x78, 0xC0, 0xFF));
    sky.setColorAt(1, QColor(0xE8, 0xF8, 0xFF));
  } else if (outcome == 1) {
    sky.setColorAt(0, QColor(0x70, 0x78, 0x90));
    sky.setColorAt(1, QColor(0xC8, 0xCC, 0xD8));
  } else {
    sky.setColorAt(0, QColor(0xFF, 0xB0, 0x60));
    sky.setColorAt(1, QColor(0xFF, 0xEC, 0xC0));
  }
  // A new QImage holds undefined pixels, so the sky has to cover all of it.
  p.fillRect(img.rect(), sky);
  if (outcome == 0) {
    // Sun rays and confetti.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 12; ++i) {
      // Twelve rays, 30 degrees apart and 0.1 radians to each side of their middle. Their length
      // of 300 exceeds the 208 from the centre to a corner, so they run out of the picture.
      const double a = i * 3.14159265 / 6;
      p.setBrush(QColor(0xFF, 0xFF, 0xFF, 50));
      p.drawPolygon(
          QPolygonF({QPointF(170, 120), QPointF(170 + 300 * std::cos(a - 0.1), 120 + 300 * std::sin(a - 0.1)),
                     QPointF(170 + 300 * std::cos(a + 0.1), 120 + 300 * std::sin(a + 0.1))}));
    }
    const QColor confetti[] = {QColor(0xFF, 0x50, 0x50), QColor(0xFF, 0xD0, 0x20), QColor(0x40, 0xC0, 0x60),
                               QColor(0xE0, 0x60, 0xE0)};
    for (int i = 0; i < 36; ++i) {
      p.setBrush(confetti[i % 4]);
      // Multiplying and taking the remainder scatters the pieces without random numbers: i = 4
      // gives x = 388 % 340 = 48 and y = 212 % 110 = 102.
      const int x = (i * 97) % 340, y = (i * 53) % 110;
      p.save();
      p.translate(x, y);
      p.rotate(i * 37);
      p.drawRect(QRectF(-3, -1.5, 6, 3));
      p.restore();
    }
  } else if (outcome == 1) {
    // Clouds and rain.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x58, 0x5C, 0x6C));
    for (int i = 0; i < 6; ++i) p.drawEllipse(QPointF(30 + 60 * i, 14 + (i % 2) * 6), 42, 20);
    p.setPen(QPen(QColor(0x9C, 0xA8, 0xC8), 1.2));
    for (int i = 0; i < 40; ++i) {
      // The lowest start is 34 + 129 = 163, so a streak ends at 172 at most, above the ground at
      // 180.
      const int x = (i * 89) % 340, y = 34 + (i * 41) % 130;
      p.drawLine(x, y, x - 3, y + 9);
    }
  } else {
    // Evening sky with two flags: the match goes on.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xE0, 0x80));
    // The centre is 2 dots above the ground's edge, so the ground painted later leaves the upper
    // half visible.
    p.drawEllipse(QPointF(170, 178), 60, 60);
    for (int side = 0; side < 2; ++side) {
      // Both poles stand 24 dots from their side; dir turns the flags inwards, with tips at 46 and
      // 294.
      const qreal x = side == 0 ? 24 : 316;
      p.setPen(QPen(QColor(0x60, 0x40, 0x20), 2));
      p.drawLine(QPointF(x, 180), QPointF(x, 110));
      p.setPen(Qt::NoPen);
      p.setBrush(side == 0 ? QColor(0x30, 0x60, 0xE0) : QColor(0xE0, 0x30, 0x30));
      const qreal dir = side == 0 ? 1 : -1;
      p.drawPolygon(QPolygonF({QPointF(x, 110), QPointF(x + 22 * dir, 117), QPointF(x, 124)}));
    }
  }
  // The ground the characters stand on.
  QLinearGradient ground(0, 180, 0, 240);
  const QColor grass = outcome == 1 ? QColor(0x5A, 0x80, 0x58) : QColor(0x58, 0xB8, 0x50);
  ground.setColorAt(0, grass);
  ground.setColorAt(1, grass.darker(130));
  p.fillRect(QRect(0, 180, 340, 60), ground);
  return img;
}

QImage PictureToolIcon() {
  QImage img(48, 48, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // A picture card with a player, and a pencil.
  p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.5));
  p.setBrush(QColor(0xF8, 0xF8, 0xF0));
  p.drawRoundedRect(QRectF(3, 6, 34, 38), 3, 3);
  p.fillRect(QRectF(6, 9, 28, 26), QColor(0xA8, 0xD8, 0xF8));
  p.fillRect(QRectF(6, 29, 28, 6), QColor(0x58, 0xB8, 0x50));
  Person(p, QPointF(20, 33), QColor(0x30, 0x60, 0xE0), 0.9);
  p.save();
  // The pencil is drawn upright around this point and tilted 35 degrees clockwise as a whole; its
  // body shares the edge at 6 with the tip and the one at -18 with the pink end.
  p.translate(38, 26);
  p.rotate(35);
  p.setPen(QPen(QColor(0x40, 0x30, 0x20), 1));
  p.setBrush(QColor(0xF8, 0xC0, 0x20));
  p.drawRect(QRectF(-3, -18, 6, 24));
  p.setBrush(QColor(0xF4, 0xD8, 0xB0));
  p.drawPolygon(QPolygonF({QPointF(-3, 6), QPointF(3, 6), QPointF(0, 13)}));
  p.setBrush(QColor(0xF0, 0x80, 0x90));
  p.drawRect(QRectF(-3, -22, 6, 4));
  p.restore();
  return img;
}

}  // namespace pm::games
