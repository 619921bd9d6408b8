/*
 * Moves and paints what lives on the trip map: fliers, mascots with their carriers, radar
 * requests, balloons and guides. Step paints one frame into pictures.work and chooses one of four
 * scenes, of which LivingMap is the normal one. A mascot coming in calls FireRadarRequest, which
 * fills a request slot and starts the sighting count; when the count ends the request is ready,
 * FireReady launches it, and Requests moves it until it meets a mascot or runs out. The helpers at
 * the top draw the sprites in code. Movement is counted in frames, so its speed follows how often
 * Step is called.
 */
#include "trip/MapPlay.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "foundation/random/SimpleRandom.h"
#include "foundation/text/QtText.h"
#include "trip/DigPictures.h"
#include "trip/DigView.h"

namespace pm {
namespace {

constexpr int W = kMapWidth, H = kMapHeight;

QImage Canvas(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it has to be cleared before anything is painted on it.
  img.fill(Qt::transparent);
  return img;
}

// The mascot vu: a snowman with a red cap, `s` pixels high.
void Snowman(QPainter& p, QPointF at, double s, bool waving) {
  // The figure is laid out on a grid 60 wide and 70 high and scaled as a whole: a height of 35
  // halves it and makes it 30 wide.
  const double k = s / 70.0;
  p.save();
  p.translate(at);
  p.scale(k, k);
  DrawMascotVuBody(p);
  // Twig arms, one raised when it waves.
  p.setPen(QPen(QColor(110, 70, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(12, 44), QPointF(0, waving ? 30 : 50));
  p.drawLine(QPointF(48, 44), QPointF(60, waving ? 28 : 50));
  p.restore();
}

// A stork carrying a cloth: the carrier (facing right when `right`).
void Stork(QPainter& p, QRectF box, bool right, int flap) {
  p.save();
  p.translate(box.topLeft());
  // Facing left is the same drawing mirrored. The shift by the box width comes before the flip, or
  // the bird would land to the left of its box.
  if (!right) {
    p.translate(box.width(), 0);
    p.scale(-1, 1);
  }
  p.scale(box.width() / 45.0, box.height() / 45.0);
  p.setPen(QPen(QColor(60, 60, 70), 1));
  p.setBrush(Qt::white);
  // Body and neck.
  p.drawEllipse(QRectF(6, 18, 24, 13));
  QPainterPath neck;
  neck.moveTo(26, 21);
  neck.cubicTo(32, 16, 32, 10, 36, 8);
  neck.lineTo(39, 11);
  neck.cubicTo(35, 13, 35, 19, 29, 25);
  neck.closeSubpath();
  p.drawPath(neck);
  p.drawEllipse(QRectF(33, 5, 8, 7));
  p.setBrush(QColor(255, 150, 30));
  const QPointF beak[] = {{40, 7}, {45, 9}, {40, 10}};
  p.drawPolygon(beak, 3);
  p.setBrush(Qt::black);
  p.drawEllipse(QRectF(36.5, 6.5, 1.8, 1.8));
  // The wing up or down.
  p.setBrush(QColor(235, 235, 245));
  QPainterPath wing;
  wing.moveTo(10, 22);
  // Only the parity of flap counts: even numbers raise the wing, odd ones lower it.
  if (flap % 2 == 0)
    wing.cubicTo(10, 4, 20, 0, 28, 4);
  else
    wing.cubicTo(12, 36, 22, 40, 28, 34);
  wing.lineTo(22, 23);
  wing.closeSubpath();
  p.drawPath(wing);
  p.setBrush(Qt::black);
  p.drawEllipse(QRectF(4, 22, 5, 4));
  // Legs.
  p.setPen(QPen(QColor(255, 120, 40), 1.5));
  p.drawLine(QPointF(14, 30), QPointF(10, 38));
  p.drawLine(QPointF(18, 30), QPointF(15, 38));
  p.restore();
}

// The special character: a little yellow airplane with a pilot.
void Plane(QPainter& p, QRectF box, bool right, int spin) {
  p.save();
  p.translate(box.topLeft());
  if (!right) {
    p.translate(box.width(), 0);
    p.scale(-1, 1);
  }
  p.scale(box.width() / 50.0, box.height() / 35.0);
  p.setPen(QPen(QColor(80, 60, 20), 1));
  p.setBrush(QColor(255, 210, 40));
  QPainterPath body;
  body.moveTo(4, 16);
  body.cubicTo(10, 10, 36, 10, 44, 15);
  body.cubicTo(44, 20, 36, 24, 10, 23);
  body.closeSubpath();
  p.drawPath(body);
  p.setBrush(QColor(240, 80, 60));
  p.drawRoundedRect(QRectF(16, 17, 22, 5), 2, 2);  // the wing
  const QPointF tail[] = {{4, 16}, {1, 6}, {9, 13}};
  p.drawPolygon(tail, 3);
  p.setBrush(QColor(150, 210, 255));
  p.drawChord(QRectF(24, 6, 12, 12), 0, 180 * 16);  // the cockpit
  p.setBrush(QColor(255, 220, 180));
  p.drawEllipse(QRectF(27, 5, 6, 6));  // the pilot
  p.setPen(QPen(QColor(90, 90, 90), 2));
  const double h = spin % 2 ? 5 : 9;
  p.drawLine(QPointF(46, 17 - h), QPointF(46, 17 + h));  // the propeller
  p.restore();
}

// A flier: a small swallow.
void Swallow(QPainter& p, QPointF at, int flap) {
  p.save();
  p.translate(at);
  p.setPen(QPen(QColor(30, 40, 80), 1));
  p.setBrush(QColor(40, 60, 120));
  QPainterPath b;
  b.moveTo(0, 6);
  b.quadTo(8, flap % 2 ? 0 : 10, 14, 6);
  b.quadTo(20, flap % 2 ? 0 : 10, 28, 6);
  b.quadTo(20, 8, 14, 9);
  b.quadTo(8, 8, 0, 6);
  p.drawPath(b);
  p.setBrush(QColor(230, 80, 60));
  p.drawEllipse(QRectF(12, 6, 5, 4));
  p.restore();
}

// A teal rounded guide box with white text lines.
// The guide's font: 12 points, bold.
QFont GuideFont(QFont font) {
  font.setPointSize(12);
  font.setBold(true);
  return font;
}

// The guide box made wide enough for its longest line on this system's font
// (the text starts 70 pixels in and keeps 20 from the right), still inside
// the map.
QRect FitGuideBox(QRect box, const std::vector<QString>& lines) {
  const QFontMetrics metrics(GuideFont(QFont()));
  int widest = 0;
  for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
  // 90 is the sum of both text margins. A 520 wide box at x = 100 with a longest line of 600
  // pixels becomes 690 wide and moves to x = 14, keeping its middle. At the upper limit of 950
  // both clamp bounds below are 5, so the range stays valid.
  const int width = std::min(std::max(box.width(), widest + 90), W - 10);
  if (width == box.width()) return box;
  const int left = std::clamp(box.center().x() - width / 2, 5, W - 5 - width);
  return QRect(left, box.top(), width, box.height());
}

void GuideBox(QImage& work, QRect box, QPoint pointer, const std::vector<QString>& lines,
              const QImage& picture) {
  QPainter p(&work);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(255, 255, 255), 2));
  p.setBrush(QColor(0, 128, 128, 235));
  QPainterPath path;
  path.addRoundedRect(box, 14, 14);
  const QPoint c = box.center();
  // The tip grows out of the box 40 pixels off its middle, on the side of the pointer, and from
  // the top or bottom edge nearer to it. Its foot lies 2 pixels inside the box, so that the united
  // path has one outline without a seam.
  const int side = pointer.x() < c.x() ? -1 : 1;
  QPainterPath tip;
  tip.moveTo(c.x() + side * 40 - 14, pointer.y() < c.y() ? box.top() + 2 : box.bottom() - 2);
  tip.lineTo(pointer);
  tip.lineTo(c.x() + side * 40 + 14, pointer.y() < c.y() ? box.top() + 2 : box.bottom() - 2);
  tip.closeSubpath();
  p.drawPath(path.united(tip));
  if (!picture.isNull()) p.drawImage(box.left() + 10, box.top() + 10, picture);
  p.setFont(GuideFont(p.font()));
  p.setPen(Qt::white);
  int y = box.top() + 28;
  for (const QString& line : lines) {
    // A line "-" stands for a rule across the box and takes 8 pixels of height instead of 24.
    if (line == QLatin1String("-")) {
      p.drawLine(box.left() + 70, y - 8, box.right() - 20, y - 8);
      y += 8;
      continue;
    }
    p.drawText(box.left() + 70, y, line);
    y += 24;
  }
}

}  // namespace

// Draws the sprite anew on each call. Of each pair 6 and 8 face right, 7 and 9 left; an unknown
// index gives a null image.
QImage MapAnimePicture(int index) {
  switch (index) {
    case 0: {
      QImage img = Canvas(60, 70);
      QPainter p(&img);
      p.setRenderHint(QPainter::Antialiasing);
      Snowman(p, QPointF(0, 0), 70, true);
      return img;
    }
    case 6:
    case 7: {
      QImage img = Canvas(50, 35);
      QPainter p(&img);
      p.setRenderHint(QPainter::Antialiasing);
      Plane(p, QRectF(0, 0, 50, 35), index == 6, 0);
      return img;
    }
    case 8:
    case 9: {
      QImage img = Canvas(45, 45);
      QPainter p(&img);
      p.setRenderHint(QPainter::Antialiasing);
      Stork(p, QRectF(0, 0, 45, 45), index == 8, 0);
      return img;
    }
    case 26:
    case 28: {
      // The carried mascot in a cloth bundle (28 the carrier's, smaller).
      const int s = index == 26 ? 34 : 40;
      QImage img = Canvas(45, 45);
      QPainter p(&img);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(QPen(QColor(200, 120, 150), 1.2));
      p.setBrush(QColor(255, 190, 215));
      // Angles of a chord are in sixteenths of a degree; starting at 180 degrees and running 180
      // on gives the lower half, the hanging cloth.
      p.drawChord(QRectF(4, 45 - s * 0.55, 37, s * 0.7), 180 * 16, 180 * 16);
      // 0.43 of the height is half the figure's width (60/70 of its height), which centres it on
      // the 45 wide canvas.
      Snowman(p, QPointF(22.5 - s * 0.43, 45 - s - 2), s, false);
      return img;
    }
    case 30: {
      QImage img = Canvas(30, 14);
      QPainter p(&img);
      p.setRenderHint(QPainter::Antialiasing);
      Swallow(p, QPointF(0, 0), 0);
      return img;
    }
    default:
      return QImage();
  }
}

QImage MapHintPicture() {
  QImage img = Canvas(50, 50);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // A folded map with a red pin.
  p.setPen(QPen(QColor(90, 70, 30), 1));
  const QPointF fold[] = {{2, 10}, {17, 4}, {33, 10}, {48, 4}, {48, 42}, {33, 48}, {17, 42}, {2, 48}};
  p.setBrush(QColor(250, 235, 180));
  p.drawPolygon(fold, 8);
  p.setBrush(QColor(120, 190, 110));
  p.drawEllipse(QRectF(8, 16, 16, 12));
  p.drawEllipse(QRectF(26, 26, 16, 12));
  p.setPen(QPen(QColor(200, 30, 30), 2));
  p.drawLine(QPointF(33, 18), QPointF(33, 30));
  p.setBrush(QColor(230, 40, 40));
  p.drawEllipse(QRectF(29, 12, 8, 8));
  return img;
}

QImage RadarRequestPicture() {
  QImage img = Canvas(45, 45);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(255, 120, 0), 2));
  p.setBrush(QColor(255, 250, 200));
  p.drawRoundedRect(QRectF(1, 1, 43, 43), 10, 10);
  QFont f = p.font();
  f.setPixelSize(10);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(200, 40, 0));
  p.drawText(QRectF(0, 4, 45, 14), Qt::AlignCenter, QStringLiteral("レーダー"));
  p.drawText(QRectF(0, 17, 45, 14), Qt::AlignCenter, QStringLiteral("下さ～い"));
  // A little radar dish below the words.
  p.setPen(QPen(QColor(60, 90, 160), 1.5));
  p.setBrush(QColor(170, 200, 255));
  p.drawChord(QRectF(14, 28, 17, 14), 180 * 16, 180 * 16);
  p.drawLine(QPointF(22.5, 35), QPointF(27, 29));
  return img;
}

// `shown` tells whether the mascot is carried, not whether anything is drawn: without it the plane
// or stork still flies, alone and at most 45 pixels high. With it the picture is composed of the
// flier and the bundle below; a stork 45 wide set 18 aside gives the width of 63, and a bundle
// starting at 28 the height of 73.
QImage DrawMapCharacterFrame(int picture, int height, bool shown) {
  if (!shown) {
    QImage sprite = Canvas(45, std::max(1, std::min(height, 45)));
    QPainter p(&sprite);
    p.drawImage(0, 0, MapAnimePicture(picture));
    return sprite;
  }
  if (picture == 6 || picture == 7) {
    QImage sprite = Canvas(50, std::max(1, height));
    QPainter p(&sprite);
    p.drawImage(picture == 6 ? 5 : 0, 0, MapAnimePicture(picture));
    p.drawImage(picture == 6 ? 5 : 0, 30, MapAnimePicture(26));
    return sprite;
  }
  if (picture == 8 || picture == 9) {
    QImage sprite = Canvas(63, std::max(1, std::min(height, 73)));
    QPainter p(&sprite);
    p.drawImage(picture == 8 ? 18 : 0, 0, MapAnimePicture(picture));
    p.drawImage(picture == 8 ? 0 : 18, 28, MapAnimePicture(28));
    return sprite;
  }
  return QImage();
}

// The special character starts at -60, beyond the limit of -50 in MoveSpecial, so its first move
// gives it a row, a speed and perhaps a mascot.
MapPlay::MapPlay(TripRecord& record, DigChance& dig) : record_(record), dig_(dig) {
  // The fliers cross high up; the others start outside the map.
  chars[0].speed = 2;
  chars[0].baseY = 40;
  chars[0].x = W - 200;
  chars[1].speed = 3;
  chars[1].baseY = 90;
  chars[1].x = 300;
  chars[2].x = -60;
  chars[2].picture = 6;
}

int MapPlay::Draw(int n) {
  // An argument below 1 is raised to 1 before either source of random numbers is asked.
  n = std::max(n, 1);
  return hooks.random ? hooks.random(n) : Random(n);
}

// Announces a mascot: the sighting count starts over and the last free slot (state 0) takes a
// request in state 1. With six slots in use no request is added, but the sighting still runs. A
// slot goes from 1 (announced) to 2 (ready) to 3 (flying) and back to 0.
void MapPlay::FireRadarRequest(int character) {
  sighting = 1;
  for (int i = 5; i >= 0; --i)
    if (requests[static_cast<std::size_t>(i)].state == 0) {
      requests[static_cast<std::size_t>(i)] = RadarRequest{0, 0, 1, false};
      break;
    }
  // The mascot that just came has its line ready.
  if (chatter && character >= 2 && character < 8) chatter->NextChatterLine(character - 2);
}

// True for a mascot that can talk: characters 2 to 7, carried, not in a catch, and strictly inside
// the limits of their flight.
bool MapPlay::MascotInFlight(int k) const {
  if (k < 2 || k >= 8) return false;
  const MapCharacter& c = chars[static_cast<std::size_t>(k)];
  return c.shown && c.catching == 0 && c.x > c.minX && c.x < c.maxX && c.y > c.minY && c.y < c.maxY;
}

bool MapPlay::ClickMascot(QPoint at) {
  if (!chatter) return false;
  for (int k = 2; k < 8; ++k) {
    const MapCharacter& c = chars[static_cast<std::size_t>(k)];
    // The sizes match the sprites that LivingMap draws: 50 by 75 for the special character, 63 by
    // 73 for the carriers. Where sprites overlap, the lowest index gets the click.
    const QRect sprite(c.x, c.y, k == 2 ? 50 : 63, k == 2 ? 75 : 73);
    if (!MascotInFlight(k) || !sprite.contains(at)) continue;
    chatter->Ruma.Timers[static_cast<std::size_t>(k - 2)] = 1;
    return true;
  }
  return false;
}

// A timer of 0 is silent; set to 1 it counts up and the modulo brings it back to 0. With
// ShowSeconds 5 the period is 50, so the line stays for the counts 1 to 49. The count goes on even
// while the mascot is out of flight, so a talk cannot hang.
void MapPlay::MascotChatter(QImage& work) {
  MascotTalk& r = chatter->Ruma;
  const int period = std::max(r.ShowSeconds * 10, 1);
  for (int i = 0; i < 6; ++i) {
    int& timer = r.Timers[static_cast<std::size_t>(i)];
    if (timer <= 0) continue;
    const MapCharacter& c = chars[static_cast<std::size_t>(i + 2)];
    if (MascotInFlight(i + 2)) chatter->ShowChatterLine(work, i, c.x + 22, c.y + 40);
    timer = (timer + 1) % period;
  }
}

// The request stands above the player's place, or below it where the map ends: at y = 50 the top
// would be -15, so it moves to 65. Drawing, click and launch share this box and must go on doing
// so.
QRect MapPlay::ReadyRequestBox(const PlacePoints& places) const {
  const QPoint at = places[static_cast<std::size_t>(std::clamp(record_.PlaceIndex, 0, kTripPlaces - 1))];
  int y = at.y() - 65;
  if (y < 0) y = at.y() + 15;
  return QRect(at.x() - 23, y, 45, 45);
}

bool MapPlay::ClickRequest(QPoint at, const PlacePoints& places) {
  if (!ReadyRequestBox(places).contains(at)) return false;
  return FireReady(places);
}

// Launches one ready request per call from the box where it was drawn. False means that none was
// ready, which lets the page treat the click as one on the map.
bool MapPlay::FireReady(const PlacePoints& places) {
  const QRect box = ReadyRequestBox(places);
  for (RadarRequest& r : requests)
    if (r.state == 2) {
      r.state = 3;
      r.x = box.x();
      r.y = box.y();
      r.wrapped = false;
      return true;
    }
  return false;
}

// The tests are in order of rank: an open radar hides the rest, then comes the extra try, then the
// reveal of a missed spot. A failedSpot reported meanwhile waits until this point is reached and
// is then turned into the reveal's own counter, so it starts one reveal.
void MapPlay::Step(MapPictures& pictures, const MapPlayFrame& frame) {
  if (frame.radarShown) return EndOfChance(pictures, frame);
  if (dig_.ExtraTryStep >= 1) return ExtraTry(pictures, frame);
  if (dig_.failedSpot >= 1) {
    dig_.failedSpot = 0;
    spotReveal = 1;
  }
  if (spotReveal >= 1) return RevealSpot(pictures, frame);
  LivingMap(pictures, frame);
}

void MapPlay::EndOfChance(MapPictures& pictures, const MapPlayFrame& frame) {
  pictures.work = pictures.clean.convertToFormat(QImage::Format_RGB32);
  // The children comment on the chance only once it has failed; until then the plain map is all
  // that is painted.
  if (dig_.DigResult != 2) return;
  const QRect group =
      pictures.DrawCharacterGroup(W / 2 - 100, H / 2, 1, true, (frame.mapTick / 4) % 2, record_.PlaceIndex);
  if (record_.Radars < 1)
    DrawSpeechBalloon(pictures.work, W / 2, group.top() - 30, " あ～れ～，レーダーが，",
                      " なくなっちゃったー ", "", 10, 14, 0x000000, 0xFFFFFF, 0xFF0000);
  else
    DrawSpeechBalloon(pictures.work, W / 2, group.top() - 30, " 失敗しちゃったー", " また，がんばるぞ！", "",
                      10, 14, 0x000000, 0xFFFFFF, 0xFF0000);
}

void MapPlay::ExtraTry(MapPictures& pictures, const MapPlayFrame& frame) {
  // The sound belongs to the first frame alone, as the step grows with each call.
  if (dig_.ExtraTryStep == 1 && hooks.sound) hooks.sound("RURETCHANCE");
  pictures.work = pictures.clean.convertToFormat(QImage::Format_RGB32);
  const QRect group = pictures.DrawCharacterGroup(W / 2 - 230, H / 2 - 20, 1, true, (frame.mapTick / 4) % 2,
                                                  record_.PlaceIndex);
  DrawSpeechBalloon(pictures.work, group.center().x(), group.top() - 25, " いいんですかっ！ ", "", "", 10, 14,
                    0x000000, 0xFFFFFF, 0xFF0000);
  DrawSpeechBalloon(pictures.work, W / 2 + 170, H / 2 - 60, " もう１回！ ", "", "", 10, 26, 0xFFFFFF,
                    0x00A000, 0x006000);
  {
    QPainter p(&pictures.work);
    p.drawImage(W / 2 - 15, H / 2 - 95, MapAnimePicture(0));
  }
  // Steps 1 to 29 each paint a frame; the increase to 30 ends the scene and arms the dig again.
  if (++dig_.ExtraTryStep < 30) return;
  // One more measured click: the tries left stay at 0.
  dig_.ExtraTryStep = 0;
  // Back to undecided, because the page accepts a try only with DigResult 0 in the digging state.
  dig_.DigResult = 0;
  dig_.win.lbChance = "発掘トライ もう１回";
  dig_.win.radar.Counts[0] = record_.Radars;
  for (std::size_t k = 0; k < 4; ++k) dig_.win.radar.Counts[k + 1] = record_.Measurements[k];
  dig_.digAnime = 0;
  // Must be set before restartDig starts the timer: HakTreTimer stops as soon as it finds this
  // flag off.
  dig_.hakTreRunning = true;
  dig_.radarShown = true;
  if (dig_.hooks.setMapState) dig_.hooks.setMapState(MapStateKind::Digging);
  // Comes last, since the page's hook shows the radar and paints at once from the values set
  // above.
  if (hooks.restartDig) hooks.restartDig();
}

void MapPlay::RevealSpot(MapPictures& pictures, const MapPlayFrame& frame) {
  QImage& work = pictures.work;
  work = pictures.clean.convertToFormat(QImage::Format_RGB32);
  const QPoint spot = dig_.TreasureSpot;
  {
    QPainter p(&work);
    p.setRenderHint(QPainter::Antialiasing);
    // The boxes of the tries (an X where the radar gave no arrows) and the last click's.
    p.setBrush(Qt::NoBrush);
    // Draws one square round c, `half` pixels to each side, with both diagonals when there were no
    // arrows.
    auto box = [&](QPoint c, int half, bool arrows) {
      p.setPen(QPen(QColor(0, 0, 160), 2));
      p.drawRect(QRect(c - QPoint(half, half), QSize(2 * half, 2 * half)));
      if (!arrows) {
        p.drawLine(c - QPoint(half, half), c + QPoint(half, half));
        p.drawLine(c + QPoint(-half, half), c + QPoint(half, -half));
      }
    };
    for (const DigTryMark& t : dig_.tries) box(t.reference, t.half, t.arrows);
    box(dig_.measure.reference, dig_.measure.half, true);
    // The green cross through the spot, inverting the map under it.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(QColor(0, 255, 0), 3));
    p.drawLine(0, spot.y(), W, spot.y());
    p.drawLine(spot.x(), 0, spot.x(), H);
    // Without going back to normal painting the arrows would be mixed with the map bit by bit as
    // well.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The radar's arrows pointing at the spot from its four sides.
    p.drawImage(spot.x() - 85, spot.y() - 8, RadarArrowPicture(1));
    p.drawImage(spot.x() + 19, spot.y() - 8, RadarArrowPicture(0));
    p.drawImage(spot.x() - 8, spot.y() - 85, RadarArrowPicture(3));
    p.drawImage(spot.x() - 8, spot.y() + 19, RadarArrowPicture(2));
  }
  // The children beside the spot, on the side with room.
  const int gx = spot.x() < W / 2 ? spot.x() + 40 : spot.x() - 240;
  const int gy = spot.y() < H / 2 ? spot.y() + 30 : spot.y() - 160;
  const QRect group =
      pictures.DrawCharacterGroup(gx, gy, 1, true, (frame.mapTick / 4) % 2, record_.PlaceIndex);
  DrawSpeechBalloon(work, group.center().x(), std::max(group.top() - 25, 20), " ここだったか～ ", "", "", 10,
                    14, 0x000000, 0xFFFFFF, 0xFF0000);
  // Started at 1, the reveal lasts 49 frames and then gives the map back to LivingMap.
  if (++spotReveal >= 50) spotReveal = 0;
}

// A carrier beyond its limits gets a new flight; otherwise it moves one step. It rises from below
// and, if it carries a mascot, turns sideways near the top. The character's index is worked out
// from its address, so c must be an element of chars.
void MapPlay::MoveCarrier(MapCharacter& c, const QRect& group, QPoint place) {
  const bool outside = c.x < c.minX || c.x > c.maxX || c.y < c.minY || c.y > c.maxY;
  if (outside) {
    int x = Draw(W - 90) + 45;
    // A start close to the children is pushed aside by at least 150 pixels, wrapping at the right
    // edge, so that a carrier seldom rises through them.
    if (x >= group.left() - 111 && x <= group.right() + 120) x = (x + Draw(W / 2) + 150) % (W - 45);
    c.x = x;
    c.y = Draw(H - 100) + 100;
    c.speed = Draw(6) + 2;
    c.sideways = false;
    // Left of the player's place it faces right and otherwise left, so the later sideways flight
    // leads toward the player.
    c.picture = c.x < place.x() ? 8 : 9;
    c.catching = 0;
    c.frame = 0;
    c.rect = QRect();
    // One flight in five brings a mascot, and only those announce a request; the other storks just
    // pass by.
    c.shown = Draw(5) == 0;
    if (c.shown) FireRadarRequest(static_cast<int>(&c - chars.data()));
    return;
  }
  // Waits until the catch has been on show for more than 5 frames. A refusal (catching 1) does not
  // come here, so that carrier keeps its course.
  if (c.catching >= 2 && c.frame > 5) {
    c.sideways = false;
    c.y -= 6;  // off upward with its radars handed over
  } else if (c.sideways) {
    c.x += c.picture == 8 ? c.speed : -c.speed;
  } else {
    c.y -= c.speed;
    // Up to 90 pixels below the top of the map, then across toward the player.
    if (c.shown && c.y <= 90) c.sideways = true;
  }
  // The target for requests: the bundle's area, set midway between its places in the two facings.
  // A null rectangle takes a carrier without a mascot out of the hit test.
  c.rect = c.shown ? QRect(c.x + 9, c.y + 28, 45, 45) : QRect();
}

void MapPlay::MoveSpecial(MapCharacter& c, QPoint place) {
  auto newRow = [&] {
    int y = Draw(H - 90) + 45;
    // Keeps the plane off the player's row: with the place at y = 200 a drawn 210 becomes 330 %
    // 345 + 45 = 375.
    if (std::abs(y - place.y()) < 50) y = (y + 120) % (H - 90) + 45;
    return y;
  };
  auto turn = [&] {
    c.catching = 0;
    c.frame = 0;
    c.shown = Draw(4) != 0;
    if (c.shown) FireRadarRequest(2);
  };
  if (c.x < -50 || (c.speed < 0 && c.x <= 0)) {
    c.picture = 6;
    c.speed = Draw(8) + 4;
    c.y = newRow();
    // The move below follows in the same call, so from -50 with a speed of 4 or more the plane is
    // inside the limit at once and does not turn a second time.
    c.x = std::max(c.x, -50);
    turn();
  } else if (c.x > W - 50 && c.speed > 0) {
    c.picture = 7;
    // At the right edge a mascot still waiting to be hit usually flies back at the same speed
    // without a new announcement. An empty plane, one that was already hit, or one draw in four
    // starts a fresh pass, on the same row.
    if (!c.shown || c.catching > 0 || Draw(4) == 0) {
      c.speed = -(Draw(8) + 6);
      turn();
    } else {
      c.speed = -c.speed;
    }
  }
  c.x += c.speed;
  c.rect = c.shown ? QRect(c.x + 3, c.y + 28, 45, 45) : QRect();
}

void MapPlay::Requests(QImage& work, QPoint place, const PlacePoints& places) {
  // Built at the first call and kept, as it draws text and so needs the running application.
  static const QImage picture = RadarRequestPicture();
  QPainter p(&work);
  const QRect ready = ReadyRequestBox(places);
  bool readyDrawn = false;
  for (RadarRequest& r : requests) {
    // Ready requests share one box, so one picture stands for however many are waiting.
    if (r.state == 2 && !readyDrawn) {
      p.drawImage(ready.topLeft(), picture);
      readyDrawn = true;
    }
    if (r.state != 3) continue;
    // A launched request climbs 3 pixels a frame, leaves at the top, comes in once more at the
    // bottom and ends when it is above the player's height. From y = 100 it takes 49 frames to
    // pass -45.
    r.y -= 3;
    if (r.y < -45) {
      if (r.wrapped) {
        r.state = 0;
        continue;
      }
      r.wrapped = true;
      r.y = H;
    }
    if (r.wrapped && r.y < place.y()) {
      r.state = 0;
      continue;
    }
    const QRect box(r.x, r.y, 45, 45);
    for (std::size_t k = 2; k < chars.size() && r.state == 3; ++k) {
      MapCharacter& c = chars[k];
      // A mascot already in a catch is passed over, so two requests cannot be answered by the same
      // one.
      if (!c.shown || c.catching != 0 || c.rect.isNull()) continue;
      if (!box.contains(QPoint(c.rect.center().x(), c.rect.top() + 17))) continue;
      const bool special = k == 2;
      // Refusals start with the first treasure: one in six for the special character, one in five
      // for the others. Before that a hit succeeds.
      if (record_.Treasures > 0 && Draw(special ? 6 : 5) == 0) {
        if (hooks.sound) hooks.sound("KOKERU");
        c.catching = 1;
      } else {
        // Of 30 draws one gives catching 4, two give 3 and the rest 2. A carrier hands over
        // catching - 1 radars, so 3, 2 or 1. The special character brings no radars but reports
        // the exchange.
        const int d = Draw(30);
        c.catching = d == 0 ? 4 : d <= 2 ? 3 : 2;
        if (special) {
          if (hooks.exchangeDue) hooks.exchangeDue();
        } else {
          record_.Radars += c.catching - 1;
          if (hooks.sound) hooks.sound("PIYO6");
        }
        // A successful catch ends the guide on requests; a refusal leaves it on.
        radarGuide = false;
      }
      c.frame = 0;
      r.state = 0;
    }
    if (r.state == 3) p.drawImage(r.x, r.y, picture);
  }
}

void MapPlay::Guides(QImage& work, const MapPlayFrame& frame) {
  if (!frame.treasureHuntOn) return;
  const PlacePoints& places = *frame.places;
  static const QImage hint = MapHintPicture();
  // Two guides that exclude each other: the start guide at place 0, and the one on radars at later
  // places until a treasure is found or a catch succeeds.
  if (record_.PlaceIndex == 0 && startGuide) {
    const QPoint home = places[0];
    const std::vector<QString> lines{
        QStringLiteral("● ● ●　これから「世界一周★宝探し」の始まりです！　● ● ●"),
        QStringLiteral("赤色の人形　 が ") + Q(frame.playerName) + QStringLiteral("さん です。"),
        QStringLiteral("　　をクリックすると(または<Ctrl>ｷｰ)，ストーリーが表示されます。"),
        QStringLiteral("ストーリーの後に，次の旅行地に行ったり，宝物を探したりします。"),
        QStringLiteral("-"),
        QStringLiteral("※宝探し出発のときは，宝探しの説明があります。(約２分)")};
    // The box goes below a place in the upper half of the map and above one in the lower half, so
    // it does not cover the place it points at.
    const QRect box = FitGuideBox(QRect(std::clamp(home.x() - 260, 5, W - 525),
                                        home.y() < H / 2 ? home.y() + 40 : home.y() - 215, 520, 175),
                                  lines);
    GuideBox(work, box, home, lines, hint);
    // The red marker after "赤色の人形" and at the head of the third line.
    QPainter p(&work);
    static const QImage mark = PlayerMarkPicture(true);
    const int w = QFontMetrics(GuideFont(p.font())).horizontalAdvance(QStringLiteral("赤色の人形"));
    // Tied to the line spacing of GuideBox: the second and third lines have their baselines at 52
    // and 76 below the top, and the marks start 16 above those, at 36 and 60. A change of spacing
    // there must be followed here.
    p.drawImage(box.left() + 70 + w + 2, box.top() + 36, mark);
    p.drawImage(box.left() + 70, box.top() + 60, mark);
  } else if (record_.PlaceIndex > 0 && record_.Treasures == 0 && radarGuide) {
    const QRect ready = ReadyRequestBox(places);
    const QPoint tip(ready.center().x(), ready.bottom());
    const std::vector<QString> lines{
        QStringLiteral("♪ vuにレーダーをもらいましょう。♪"),
        QStringLiteral("「レーダー下さ～い」をクリックして下さい(または<Alt>ｷｰ)。"),
        QStringLiteral("これがvuに当たると，vuにレーダーをもらうことができます。"), QStringLiteral("-"),
        QStringLiteral("※レーダーはいつでももらえます。気が向いたときにどうぞ。")};
    const QRect box = FitGuideBox(QRect(std::clamp(tip.x() - 250, 5, W - 505),
                                        tip.y() < H / 2 ? tip.y() + 30 : tip.y() - 200, 500, 150),
                                  lines);
    GuideBox(work, box, tip, lines, hint);
  }
}

// Paints one frame in layers, later ones over earlier ones, and moves the characters on the way.
// Characters must move before Requests, which tests against their new rectangles.
void MapPlay::LivingMap(MapPictures& pictures, const MapPlayFrame& frame) {
  const PlacePoints& places = *frame.places;
  const QPoint place = places[static_cast<std::size_t>(std::clamp(record_.PlaceIndex, 0, kTripPlaces - 1))];
  QImage& work = pictures.work;
  // 1. The base map with the players; the arriving players' marker and ring.
  work = pictures.base;
  pictures.DrawMapPlayers(record_, places, *frame.counts, *frame.walk, true, *frame.arrival);
  if (frame.arrival->Active) {
    QPainter p(&work);
    p.setRenderHint(QPainter::Antialiasing);
    static const QImage other = PlayerMarkPicture(false);
    const QPoint m(frame.arrival->MarkerX, frame.arrival->MarkerY);
    p.drawImage(m - QPoint(8, 12), other);
    p.setPen(QPen(Qt::red, 6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(m, 30, 30);
    if (!frame.arrivalText.empty()) {
      const QString t = Q(frame.arrivalText);
      const int tw = p.fontMetrics().horizontalAdvance(t) + 8;
      const QRect r(m.x() - tw / 2, m.y() - 50 - 10, tw, 18);
      p.fillRect(r, QColor(255, 255, 0));
      p.setPen(Qt::black);
      p.drawText(r, Qt::AlignCenter, t);
    }
  }
  // 2. The children beside the player's place, while no idle event runs.
  const bool idle = frame.idle.counter > 0;
  // Called during an idle event too, because the rectangle it returns is needed for the carriers
  // and the sighting balloon.
  const QRect group = pictures.DrawCharacterGroup(place.x(), place.y(), 0, !idle, (frame.mapTick / 8) % 2,
                                                  record_.PlaceIndex);
  // 3. The carriers with the mascot.
  for (std::size_t k = 3; k < 8; ++k) {
    MapCharacter& c = chars[k];
    MoveCarrier(c, group, place);
    const QImage sprite = DrawMapCharacterFrame(c.picture, 73, c.shown);
    QPainter p(&work);
    if (!sprite.isNull()) p.drawImage(c.x, c.y, sprite);
  }
  // 4. The special character crossing the map.
  {
    MapCharacter& c = chars[2];
    MoveSpecial(c, place);
    const QImage sprite = DrawMapCharacterFrame(c.picture, 75, c.shown);
    QPainter p(&work);
    p.drawImage(c.x, c.y, sprite);
  }
  // 5. Now and then the next mascot in turn is asked to talk (never while
  // the children are spotting one).
  if (chatter && chatter->Ruma.Frequency > 0) {
    MascotTalk& r = chatter->Ruma;
    // A Frequency of 10 gives a chance of 10 in 200 for each frame. The mascot whose turn it was
    // must have finished; the turn moves on even if the next one is not in flight and stays
    // silent.
    if (Draw(200) < r.Frequency && r.Timers[static_cast<std::size_t>(talkIndex)] == 0) {
      talkIndex = (talkIndex + 1) % 6;
      if (MascotInFlight(talkIndex + 2) && sighting == 0 &&
          r.Timers[static_cast<std::size_t>(talkIndex)] == 0)
        r.Timers[static_cast<std::size_t>(talkIndex)] = 1;
    }
  }
  // 6. The characters' balloons: the mascots' chatter, and the catches.
  if (chatter) MascotChatter(work);
  for (std::size_t k = 2; k < 8; ++k) {
    MapCharacter& c = chars[k];
    // A catch made by Requests further down sets frame to 0 after this loop, so its balloon
    // appears with the next frame.
    if (!c.shown || c.catching == 0) continue;
    const int bx = c.x + 30, by = c.y - 10;
    if (c.catching == 1) {
      if (c.frame < 15)
        DrawSpeechBalloon(work, bx, by, "ごめんね～！", "今，忙しくて～", "", 10, 11, 0x000000, 0xFFFFFF,
                          0x808080);
    } else if (k == 2) {
      if (c.frame < 25)
        DrawSpeechBalloon(work, bx, by, "レーダー拡張測定", "追加できま～す！", "", 10, 11, 0x000000,
                          0xCCFFFF, 0xFF0000);
    } else {
      const std::string text =
          c.catching == 2 ? "了解で～す！" : std::to_string(c.catching - 1) + "倍了解で～す！";
      DrawSpeechBalloon(work, bx, by, text, "", "", 10, 12, 0x0000FF, 0xFFFFFF, 0x0000FF);
    }
    // Counts for both the balloons here and the departure in MoveCarrier, so it must go on after a
    // balloon has ended.
    ++c.frame;
  }
  // 7. The requests.
  Requests(work, place, places);
  // 8. The sighting: "あ，vuだー！", then the announced requests are ready.
  if (sighting > 0) {
    // Started at 1 by FireRadarRequest, the count reaches 10 after nine frames, the one of the
    // announcement included. Another mascot arriving meanwhile sets it back to 1 and thereby
    // delays the requests already announced.
    ++sighting;
    if (sighting >= 5 && sighting <= 9 && !idle)
      DrawSpeechBalloon(work, group.right() + 55, group.top(), "あ，vuだー！", "", "", 10, 12, 0x000000,
                        0xFFFFFF, 0x0000FF);
    if (sighting >= 10) {
      for (RadarRequest& r : requests)
        if (r.state == 1) r.state = 2;
      sighting = 0;
    }
  }
  // 9. The fliers high up.
  {
    QPainter p(&work);
    p.setRenderHint(QPainter::Antialiasing);
    for (std::size_t k = 0; k < 2; ++k) {
      MapCharacter& c = chars[k];
      c.x -= c.speed;
      // The birds of a row are 34 pixels apart, so at -101 the third starts at -33 and, being 28
      // wide, is out of view before the row jumps to the right edge.
      if (c.x < -100) c.x = W;
      c.y = c.baseY + ((frame.mapTick / 6 + static_cast<int>(k) * 3) % 8 < 4 ? 0 : 4);
      for (int i = 0; i < 3; ++i) {
        const int x = (c.x + i * 34) % (W + 100);
        Swallow(p, QPointF(x, c.y + (i % 2) * 6), frame.mapTick / 3 + i);
      }
    }
  }
  // 10. The idle event's balloons.
  if (idle) {
    const int n = frame.idle.counter;
    // At the target the children give up. Until then four phrases of 12 counts follow each other,
    // each visible for its first 6: counter 15 gives phase 14 / 12 = 1 and position 2, so the
    // second phrase shows. Beyond 48 no phrase is left, and nothing is drawn until the target.
    if (n >= frame.idle.target && frame.idle.target > 0) {
      const QRect g = pictures.DrawCharacterGroup(place.x(), place.y(), 0, true, (frame.mapTick / 8) % 2,
                                                  record_.PlaceIndex);
      DrawSpeechBalloon(work, g.center().x(), g.top() - 20, " なんだ～ ", " 気のせいだったー ", "", 10, 12,
                        0x000000, 0xFFFFFF, 0x0000FF);
    } else {
      static const char* const kPhases[4][2] = {{" あそこに ", " なにかあるぞ～ "},
                                                {" あれは～？ ", " もしかして～！ "},
                                                {" まさか～！ ", " たからもの～！？ "},
                                                {" ぜったい ", " たからものだー！ "}};
      const int phase = (n - 1) / 12;
      if (phase >= 0 && phase < 4 && (n - 1) % 12 < 6) {
        // The big group stays low enough for its balloon above it.
        const QRect g = pictures.DrawCharacterGroup(place.x() - 200, std::max(place.y() - 130, 80), 2, true,
                                                    (frame.mapTick / 4) % 2, record_.PlaceIndex);
        DrawSpeechBalloon(work, g.center().x(), g.top() - 10, kPhases[phase][0], kPhases[phase][1], "", 10,
                          16, 0x000000, 0xFFFFFF, 0xFF0000);
      }
    }
  }
  // The main character's chatter rising over the map, except while the
  // children spot a mascot.
  if (!idle && chatter && chatter->Main.Show && sighting == 0)
    chatter->DrawChatterBalloon(work, frame.mapTick);
  // 11. The guides.
  Guides(work, frame);
}

}  // namespace pm
