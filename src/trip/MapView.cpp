/*
 * Builds the map page's pictures in three layers: clean is the map with the whole route, base adds
 * the trip so far, and work is the frame to show. SetCleanMap has to run first, because
 * DrawTripRoute starts again from clean, while DrawWalkStep and the place marks paint on into
 * base. DrawFrame composes work from a cached copy of base with the players on it, then adds the
 * walking marker and the group of children. That cache is keyed on base's cacheKey among other
 * inputs, so painting into base is enough to have it rebuilt. The small figures are drawn by code,
 * and those used in frames are kept in static images.
 */
#include "trip/MapView.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "trip/MapData.h"

namespace pm {

QImage PlayerMarkPicture(bool current) {
  QImage img(16, 24, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor body = current ? QColor(226, 30, 40) : QColor(30, 80, 220);
  const QColor dark = body.darker(170);
  p.setPen(QPen(dark, 1));
  // Legs, body with arms, head.
  p.setBrush(dark);
  p.drawRect(QRectF(4.5, 16, 2.5, 7));
  p.drawRect(QRectF(9, 16, 2.5, 7));
  p.setBrush(body);
  p.drawRoundedRect(QRectF(2.5, 8.5, 11, 9), 3, 3);
  p.setBrush(QColor(255, 222, 190));
  p.drawEllipse(QRectF(4, 1, 8, 8));
  p.setBrush(dark);
  // Qt counts angles in sixteenths of a degree, so 180 * 16 is the upper half of the head: the
  // dark cap over the face.
  p.drawChord(QRectF(4, 1, 8, 8), 0, 180 * 16);
  return img;
}

QImage HakMarkPicture(bool hit) {
  QImage img(20, 20, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  if (hit) {
    p.setPen(QPen(QColor(150, 100, 0), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(1.5, 1.5, 17, 17));
    // The gold ring has radius 6.5 and width 3.2, so it reaches out to 8.1; the darker ring drawn
    // before it reaches 9.1 and stays visible as a rim.
    p.setPen(QPen(QColor(255, 200, 30), 3.2));
    p.drawEllipse(QRectF(3.5, 3.5, 13, 13));
    p.setPen(QPen(QColor(255, 245, 170), 1));
    p.drawArc(QRectF(3.5, 3.5, 13, 13), 60 * 16, 70 * 16);
  } else {
    // The dark strokes must come first: the grey ones on top are 2.5 wide instead of 5, which
    // leaves an outline of 1.25 on each side.
    p.setPen(QPen(QColor(70, 70, 70), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 4), QPointF(16, 16));
    p.drawLine(QPointF(16, 4), QPointF(4, 16));
    p.setPen(QPen(QColor(170, 170, 170), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 4), QPointF(16, 16));
    p.drawLine(QPointF(16, 4), QPointF(4, 16));
  }
  return img;
}

// n must not be negative, since n % 6 indexes the colour tables; odd numbers give girls. Frame 0
// is one step and any other value the opposite one. Parts are painted from back to front, so the
// clothes cover the tops of the legs.
QImage ChildPicture(int n, int frame) {
  static const QColor shirts[6] = {{235, 70, 60}, {50, 120, 230},  {250, 190, 40},
                                   {70, 180, 90}, {240, 120, 190}, {150, 90, 210}};
  static const QColor hair[6] = {{60, 40, 30}, {30, 30, 30}, {120, 70, 30},
                                 {40, 30, 20}, {90, 50, 20}, {20, 20, 40}};
  QImage img(60, 70, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor skin(255, 220, 186);
  const QColor line(70, 50, 40);
  const bool girl = n % 2 == 1;
  // The sign moves the legs against each other: with 4 they start at x 24 and 30, with -4 at 20
  // and 34. The hands use it too, one rising as the other sinks.
  const double swing = frame == 0 ? 4 : -4;
  p.setPen(QPen(line, 1.2));
  // Legs stepping.
  p.setBrush(QColor(60, 70, 120));
  p.drawRoundedRect(QRectF(22 + swing / 2, 50, 6, 16), 2, 2);
  p.drawRoundedRect(QRectF(32 - swing / 2, 50, 6, 16), 2, 2);
  p.setBrush(QColor(80, 60, 50));
  p.drawEllipse(QRectF(20 + swing / 2, 63, 9, 5));
  p.drawEllipse(QRectF(31 - swing / 2, 63, 9, 5));
  // Arms swinging.
  p.setBrush(skin);
  p.drawEllipse(QRectF(12 - swing / 2, 38 + swing / 2, 7, 7));
  p.drawEllipse(QRectF(41 + swing / 2, 38 - swing / 2, 7, 7));
  // Shirt (a skirt for the girls).
  p.setBrush(shirts[n % 6]);
  if (girl) {
    QPainterPath dress;
    dress.moveTo(22, 30);
    dress.lineTo(38, 30);
    dress.lineTo(44, 54);
    dress.lineTo(16, 54);
    dress.closeSubpath();
    p.drawPath(dress);
  } else {
    p.drawRoundedRect(QRectF(18, 30, 24, 22), 5, 5);
  }
  // Head, hair, face.
  p.setBrush(skin);
  p.drawEllipse(QRectF(16, 4, 28, 28));
  p.setBrush(hair[n % 6]);
  // The chord runs from 10 to 170 degrees, so the hair covers the top of the head and leaves the
  // face free.
  p.drawChord(QRectF(15, 3, 30, 26), 10 * 16, 160 * 16);
  if (girl) {
    p.drawEllipse(QRectF(11, 12, 8, 12));
    p.drawEllipse(QRectF(41, 12, 8, 12));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(line);
  p.drawEllipse(QRectF(24, 17, 3.5, 4.5));
  p.drawEllipse(QRectF(33, 17, 3.5, 4.5));
  p.setBrush(QColor(250, 150, 150, 170));
  p.drawEllipse(QRectF(20, 22, 5, 3));
  p.drawEllipse(QRectF(35, 22, 5, 3));
  p.setPen(QPen(line, 1.3));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(26, 20, 8, 6), 200 * 16, 140 * 16);
  return img;
}

namespace {

// The six children on a 200 × 130 picture: three behind, three in front;
// drawn once for each of the two steps.
const QImage& MapChildGroupPicture(int frame) {
  static const std::array<QImage, 2> groups = [] {
    std::array<QImage, 2> g;
    for (int f = 0; f < 2; ++f) {
      QImage group(200, 130, QImage::Format_ARGB32_Premultiplied);
      group.fill(Qt::transparent);
      QPainter painter(&group);
      // Each pair is a child's number and its x. The rows start at y 0 and 60 while a child is 70
      // high, so the front row, painted second, overlaps the back row by 10 pixels.
      const int upper[3][2] = {{5, 130}, {4, 70}, {3, 10}};
      const int lower[3][2] = {{2, 120}, {1, 60}, {0, 0}};
      for (const auto& c : upper) painter.drawImage(c[1], 0, ChildPicture(c[0], f));
      for (const auto& c : lower) painter.drawImage(c[1], 60, ChildPicture(c[0], f));
      painter.end();
      g[static_cast<std::size_t>(f)] = group;
    }
    return g;
  }();
  return groups[static_cast<std::size_t>(frame != 0 ? 1 : 0)];
}

}  // namespace

// Returns 1 for the ring, -1 for the cross and 0 for no mark. The cross test comes first: 850
// gives -1 whatever suddenFindNow is, and 929 gives -1 at zero but 1 above it. 905 gives 0 at zero
// and 1 above it; codes below 100 or above 931 give 0.
int PlaceMarkKind(std::uint16_t c, int suddenFindNow) {
  if (c / 100 == 8 || (c >= 928 && c <= 931 && suddenFindNow == 0)) return -1;
  if ((c / 100 >= 1 && c / 100 <= 7) || (c >= 921 && c <= 927) || (c >= 900 && c <= 931 && suddenFindNow > 0))
    return 1;
  return 0;
}

void MapPictures::SetCleanMap(const QImage& picture, const PlacePoints& places) {
  QImage img = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (img.size() != QSize(kMapWidth, kMapHeight))
    img = img.scaled(kMapWidth, kMapHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(RouteColour, 1));
    for (int i = 0; i < kTripPlaces; ++i) {
      // The modulo joins the last place to the first, so the route is a closed loop.
      p.drawLine(places[i], places[(i + 1) % kTripPlaces]);
    }
    p.setBrush(RouteColour);
    // A QRect made from two corners includes both, so each circle is 16 pixels wide: a place at x
    // 100 covers 93 to 108.
    for (const QPoint& at : places) p.drawEllipse(QRect(at - QPoint(7, 7), at + QPoint(8, 8)));
  }
  // QImage shares its pixels until one copy is painted, so these assignments are cheap. They also
  // drop any trip drawn before; DrawTripRoute has to put it back.
  clean = img;
  base = clean;
  work = clean;
}

// Opens its own painter on base, and an image takes only one painter at a time, so a caller must
// have closed its own first.
void MapPictures::DrawPlaceCircle(QPoint at, const QColor& colour) {
  QPainter p(&base);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(colour.darker(150), 1));
  p.setBrush(colour);
  p.drawEllipse(QPointF(at), 7, 7);
}

void MapPictures::DrawTripRoute(const TripRecord& r, const PlacePoints& places) {
  base = clean;
  {
    QPainter p(&base);
    p.setRenderHint(QPainter::Antialiasing);
    // The part travelled stands out of the thin line of the whole route.
    p.setPen(QPen(RouteColour, 3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < r.PlaceIndex; ++i) p.drawLine(places[i], places[i + 1]);
  }
  for (int i = 0; i <= r.PlaceIndex; ++i)
    DrawPlaceCircle(places[i], i == r.PlaceIndex ? CurrentPlaceColour : RouteColour);
  // Marks get a pass of their own after all the circles, so that the circle of a close neighbour
  // can't cover one.
  for (int i = 0; i <= r.PlaceIndex; ++i) DrawPlaceMark(r, i, places[i]);
  work = base;
}

// The start, place 0, never gets a mark. The picture is 20 pixels square, so the offset of 10
// centres it on the place.
void MapPictures::DrawPlaceMark(const TripRecord& r, int i, QPoint at) {
  if (i == 0) return;
  const int kind = PlaceMarkKind(r.PlaceCodes[i], r.SuddenFindNow);
  if (kind == 0) return;
  static const QImage hit = HakMarkPicture(true);
  static const QImage miss = HakMarkPicture(false);
  QPainter p(&base);
  p.drawImage(at - QPoint(10, 10), kind > 0 ? hit : miss);
}

void MapPictures::DrawWalkStep(QPoint from, QPoint to, const TripRecord& r, int fromPlace,
                               const PlacePoints& places) {
  {
    QPainter p(&base);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(RouteColour, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
  }
  // The new line runs over the circle of the place being left, so the circle is painted again, now
  // in the route's colour. Codes below 100 have no mark in PlaceMarkKind, so the circle can't hide
  // one.
  if (r.PlaceCodes[fromPlace] < 100) DrawPlaceCircle(places[fromPlace], RouteColour);
}

// Paints straight onto work as it stands, past the cached layer; nothing drawn there earlier is
// cleared.
void MapPictures::DrawMapPlayers(const TripRecord& r, const PlacePoints& places,
                                 const std::array<int, kTripPlaces>& counts, const MarkerWalk& walk, bool own,
                                 const MarkerWalk& arrival) {
  QPainter p(&work);
  PaintMapPlayers(p, r, places, counts, walk, own, arrival, nullptr);
}

// Paints numbers first, then the other players' markers, then the own marker on top. When drawn is
// given, everything is painted and each box is recorded for later overlap tests; without it, a
// clip on the painter lets boxes outside be skipped.
void MapPictures::PaintMapPlayers(QPainter& p, const TripRecord& r, const PlacePoints& places,
                                  const std::array<int, kTripPlaces>& counts, const MarkerWalk& walk,
                                  bool own, const MarkerWalk& arrival, std::vector<QRect>* drawn) {
  static const QImage other = PlayerMarkPicture(false);
  static const QImage mine = PlayerMarkPicture(true);
  // Under a clip only what reaches into it is drawn (the rest would not show).
  const bool clipped = p.hasClipping() && drawn == nullptr;
  const QRect clip = clipped ? p.clipBoundingRect().toAlignedRect() : QRect();
  const auto shows = [&](const QRect& box) { return !clipped || box.intersects(clip); };
  p.setRenderHint(QPainter::TextAntialiasing);
  QFont font = p.font();
  font.setPixelSize(13);  // 10 points at 96 dpi
  font.setBold(true);
  p.setFont(font);
  for (int i = 1; i < kTripPlaces; ++i) {
    if (counts[i] <= 0) continue;
    // The numbers at both ends of the leg being walked are left out; the markers below are not
    // affected by this.
    if (walk.Active && (i == walk.FromPlace || i == (walk.FromPlace + 1) % kTripPlaces)) continue;
    const QPoint at = places[i] + QPoint(10, -5);
    // The text is clipped to its boxes; a margin for the smoothed edges.
    const QRect box(at - QPoint(3, 3), QSize(36, 22));
    if (!shows(box)) continue;
    const QString text = QString::number(counts[i]);
    // A light outline keeps the number readable on land and sea.
    p.setPen(QColor(255, 255, 255));
    for (const QPoint d : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
      p.drawText(QRect(at + d, QSize(30, 16)), Qt::AlignLeft | Qt::AlignTop, text);
    p.setPen(QColor(0, 0, 0));
    p.drawText(QRect(at, QSize(30, 16)), Qt::AlignLeft | Qt::AlignTop, text);
    if (drawn) drawn->push_back(box);
  }
  for (int i = 0; i < kTripPlaces; ++i) {
    if (i == r.PlaceIndex) continue;
    if (counts[i] <= 0) continue;
    // A count of 1 at the arrival's target is taken as the player still walking there, so no
    // marker stands yet; with 2, one is shown.
    if (arrival.Active && i == arrival.ToPlace && counts[i] == 1) continue;
    const QRect box(places[i] - QPoint(7, 14), other.size());
    if (!shows(box)) continue;
    p.drawImage(box.topLeft(), other);
    if (drawn) drawn->push_back(box);
  }
  if (own) {
    const QRect box(places[r.PlaceIndex] - QPoint(8, 15), mine.size());
    if (shows(box)) p.drawImage(box.topLeft(), mine);
    if (drawn) drawn->push_back(box);
  }
}

// Returns base with the players on it, repainting only when an input differs from the stored one.
// The walk's marker position is left out on purpose, as PaintMapPlayers reads only Active and
// FromPlace. Anything more that PaintMapPlayers comes to depend on must be compared and stored
// here too, or old pictures stay. The reference is to the one shared layer, which the next call
// may overwrite.
const MapPictures::PlayersLayer& MapPictures::Players(const TripRecord& r, const PlacePoints& places,
                                                      const std::array<int, kTripPlaces>& counts,
                                                      const MarkerWalk& walk, bool own,
                                                      const MarkerWalk& arrival) {
  PlayersLayer& l = layer_;
  const bool walkActive = walk.Active != 0;
  const bool arrivalActive = arrival.Active != 0;
  if (l.picture.isNull() || l.baseKey != base.cacheKey() || l.places != places || l.counts != counts ||
      l.placeIndex != r.PlaceIndex || l.walkActive != walkActive ||
      (walkActive && l.walkFrom != walk.FromPlace) || l.arrivalActive != arrivalActive ||
      (arrivalActive && l.arrivalTo != arrival.ToPlace) || l.own != own) {
    l.picture = base;
    l.drawn.clear();
    QPainter p(&l.picture);
    PaintMapPlayers(p, r, places, counts, walk, own, arrival, &l.drawn);
    l.baseKey = base.cacheKey();
    l.places = places;
    l.counts = counts;
    l.placeIndex = r.PlaceIndex;
    l.walkActive = walkActive;
    l.walkFrom = walk.FromPlace;
    l.arrivalActive = arrivalActive;
    l.arrivalTo = arrival.ToPlace;
    l.own = own;
  }
  return l;
}

// Returns the group's box, and paints it on work only when draw is set. Kind 0 stands beside a
// point, while the other kinds take x and y as the top left corner. The clamps need a map at least
// as large as the box.
QRect MapPictures::DrawCharacterGroup(int x, int y, int kind, bool draw, int frame, int placeIndex) {
  QRect box;
  if (kind == 0) {
    int left;
    // Places after 39 have the group on their left, the others on their right, 15 pixels off: x
    // 300 gives 175 to 285 or 315 to 425. The limits keep left between 0 and kMapWidth - 110, so
    // near an edge the group may cover the place.
    if (placeIndex > 39) {
      x = std::clamp(x, 125, kMapWidth + 15);
      left = x - 125;
    } else {
      x = std::clamp(x, -15, kMapWidth - 125);
      left = x + 15;
    }
    y = std::clamp(y, 60, kMapHeight - 70);
    box = QRect(left, y - 60, 110, 70);
  } else {
    const QSize size = kind == 1 ? QSize(200, 130) : QSize(400, 260);
    box = QRect(
        QPoint(std::clamp(x, 0, kMapWidth - size.width()), std::clamp(y, 0, kMapHeight - size.height())),
        size);
  }
  if (!draw) return box;
  QPainter p(&work);
  // The group picture is 200 × 130 and is scaled to the box, down to 110 × 70 for kind 0.
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(box, MapChildGroupPicture(frame));
  return box;
}

void MapPictures::DrawFrame(const TripRecord& r, const PlacePoints& places,
                            const std::array<int, kTripPlaces>& counts, const MarkerWalk& walk,
                            const MarkerWalk& arrival, bool walking) {
  static const QImage mine = PlayerMarkPicture(true);
  if (walking) {
    // The walking marker goes under the players. The frame is the layer of
    // the players with the marker's square drawn again: where the marker
    // touches none of them the order does not show and the marker goes on
    // top; where it does, the square is drawn as a whole frame would draw
    // it (the base map, the marker, the players over it) under a clip, so
    // the numbers are not set again everywhere on each step.
    const QRect marker(QPoint(walk.MarkerX - 8, walk.MarkerY - 12), mine.size());
    // The layer is asked for without the own marker, so it stays valid while the marker moves
    // along a leg, as long as base is not painted.
    const PlayersLayer& players = Players(r, places, counts, walk, false, arrival);
    const bool apart = std::none_of(players.drawn.begin(), players.drawn.end(),
                                    [&](const QRect& d) { return d.intersects(marker); });
    // Only a shared copy is taken; painting on work detaches it, so the cached layer stays clean
    // of the marker.
    work = players.picture;
    {
      QPainter p(&work);
      if (!apart) {
        p.setClipRect(marker);
        // Source mode replaces the pixels instead of blending, which wipes the players out of the
        // square before they are painted again above the marker.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(marker.topLeft(), base, marker);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
      }
      p.drawImage(marker.topLeft(), mine);
      if (!apart) PaintMapPlayers(p, r, places, counts, walk, false, arrival, nullptr);
    }
    // The group follows the segment's point, not the marker, and goes on last, over players and
    // marker. The parity of Step switches between the two stepping pictures.
    DrawCharacterGroup(walk.SegmentX, walk.SegmentY, 0, true, walk.Step % 2, r.PlaceIndex);
  } else {
    // Standing still, the own marker is part of the layer, so unchanged frames cost only the
    // children's drawing.
    work = Players(r, places, counts, walk, true, arrival).picture;
    const QPoint at = places[r.PlaceIndex];
    DrawCharacterGroup(at.x(), at.y(), 0, true, 0, r.PlaceIndex);
  }
}

}  // namespace pm
