/*
 * Paints the ball, the penalty sign and the chance bubbles with QPainter on clear images, and
 * takes the fire and the goal banner from the games' pictures with white made transparent. The
 * functions share no state and return their images by value, so the scene painter calls them once
 * in its constructor and keeps the results. Text is measured and drawn with Qt fonts, so the GUI
 * application must exist first.
 */
#include "ballgames/soccer/window/SoccerPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "ballgames/soccer/SoccerGeometry.h"
#include "games/GamePictures.h"
#include "games/TeamSheets.h"
#include "games/hub/GameWindowParts.h"

namespace pm::soccer {
namespace {

// The fill is needed because a new QImage holds undefined pixels.
QImage Clear(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// A ball of radius r centred in a 23 x 23 cell, its patches turned by
// `turn` radians so that two turns look like a rolling ball.
QImage Ball(double r, double turn) {
  QImage image = Clear(23, 23);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c(11.5, 11.5);
  QRadialGradient shade(c - QPointF(r / 3, r / 3), r * 1.4);
  shade.setColorAt(0, Qt::white);
  shade.setColorAt(1, QColor(0xB8, 0xB8, 0xC0));
  p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
  p.setBrush(shade);
  p.drawEllipse(c, r, r);
  // Cuts the rim patches off at the ball's edge. For r = 6.5 the clip is a 14 px circle starting
  // at 5.
  p.setClipRegion(QRegion(QRect(static_cast<int>(11.5 - r), static_cast<int>(11.5 - r),
                                static_cast<int>(2 * r + 1), static_cast<int>(2 * r + 1)),
                          QRegion::Ellipse));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x20, 0x20, 0x20));
  // The centre pentagon and five half-seen ones round the rim.
  const auto pentagon = [&](QPointF at, double size, double a0) {
    QPolygonF poly;
    for (int k = 0; k < 5; ++k) {
      const double a = a0 + k * 2 * kPi / 5;
      poly << at + QPointF(std::cos(a) * size, std::sin(a) * size);
    }
    p.drawPolygon(poly);
  };
  pentagon(c, r * 0.34, turn - kPi / 2);
  // The rim patches lie midway between the corners of the centre one, and their centres at 0.95 r
  // leave roughly half of each outside the clip.
  for (int k = 0; k < 5; ++k) {
    const double a = turn + kPi / 2 + k * 2 * kPi / 5;
    pentagon(c + QPointF(std::cos(a) * r * 0.95, std::sin(a) * r * 0.95), r * 0.3, a);
  }
  return image;
}
}  // namespace

std::vector<QImage> SoccerBallPictures() {
  std::vector<QImage> list;
  for (double r : {6.5, 8.5, 10.5}) {
    list.push_back(Ball(r, 0));
    // The pattern repeats after 2 * kPi / 5, so half of that gives the frame that differs most
    // from the first.
    list.push_back(Ball(r, kPi / 5));
  }
  return list;
}

std::vector<QImage> SoccerFirePictures() {
  std::vector<QImage> list;
  // A strip with fewer than two cells is topped up with clear ones, so that both team numbers have
  // a picture.
  for (const QImage& cell : games::CutStrip(games::GamePictureOrResource("GAME_FIRE"), 30))
    list.push_back(games::WhiteTransparent(cell));
  while (list.size() < 2) list.push_back(Clear(30, 30));
  return list;
}

QImage SoccerPKPicture() {
  QImage image = Clear(180, 70);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x80, 0, 0), 4));
  p.setBrush(QColor(0xFF, 0xE0, 0x30));
  p.drawRoundedRect(QRectF(3, 3, 174, 64), 18, 18);
  QFont font = games::GameWindowFont("ＭＳ ゴシック", 30);
  font.setBold(true);
  p.setFont(font);
  QPainterPath path;
  const QString text = "ＰＫ";
  const QFontMetrics fm(font);
  // addText wants the baseline: with ascent 26 and descent 4 it is 46, and the text fills 20 to 50
  // of the 70 px.
  path.addText((180 - fm.horizontalAdvance(text)) / 2.0, (70 + fm.ascent() - fm.descent()) / 2.0, font, text);
  // The wide white outline goes first; the red fill then covers its inner half and leaves a rim.
  p.setPen(QPen(Qt::white, 5));
  p.drawPath(path);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xD0, 0, 0));
  p.drawPath(path);
  return image;
}

QImage SoccerChancePicture(int side) {
  // A speech bubble with its tail towards the player.
  QImage image = Clear(64, 40);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath bubble;
  bubble.addRoundedRect(QRectF(side == 0 ? 10 : 2, 2, 52, 26), 10, 10);
  QPolygonF tail;
  if (side == 0)
    tail << QPointF(16, 22) << QPointF(2, 38) << QPointF(26, 26);
  else
    tail << QPointF(48, 22) << QPointF(62, 38) << QPointF(38, 26);
  bubble.addPolygon(tail);
  // Merges body and tail into one outline. Otherwise their overlap would be a hole under the
  // default odd-even fill, with inner edges drawn.
  bubble = bubble.simplified();
  p.setPen(QPen(QColor(0xE0, 0x60, 0), 2));
  p.setBrush(QColor(0xFF, 0xFF, 0x80));
  p.drawPath(bubble);
  QFont font = games::GameWindowFont("ＭＳ ゴシック", 9);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(0xD0, 0, 0));
  p.drawText(QRectF(side == 0 ? 10 : 2, 2, 52, 26), Qt::AlignCenter, "ﾁｬﾝｽ!");
  return image;
}

QImage SoccerGoalBanner() { return games::WhiteTransparent(games::GamePictureOrResource("GOALBMP")); }

}  // namespace pm::soccer
