#pragma once
// The pictures of the world-trip map: the clean map, the base map (route,
// circles and place marks; changes only when the trip changes) and the
// working picture (base map, markers, counts and the children beside the
// player) that the map page shows. The markers and the children are drawn
// in code.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <array>
#include <vector>

#include "trip/MapWalk.h"
#include "trip/TripRecord.h"

namespace pm {

// The built-in marker pictures (white is transparent in none of them: they
// carry alpha).
QImage PlayerMarkPicture(bool current);  // imPlayerMarkR (red) / imPlayerMark (blue), 16 × 24
QImage HakMarkPicture(bool hit);         // imHakMark (gold ring) / imHakMarkMis (grey cross), 20 × 20
// The six children of the group, image 2n + frame (n 0-5, frame 0-1), 60 × 70 each.
QImage ChildPicture(int n, int frame);

class MapPictures {
 public:
  QImage clean;
  QImage base;
  QImage work;
  QColor RouteColour{255, 0, 0};
  QColor CurrentPlaceColour{255, 255, 0};

  // Takes a map picture (scaled to the map size when it differs) and makes
  // the clean map from it: every place a filled circle in the route colour,
  // a line of width 1 joining the places in order and back to the first.
  void SetCleanMap(const QImage& picture, const PlacePoints& places);
  // The route of the trip on a copy of the clean map.
  void DrawTripRoute(const TripRecord& record, const PlacePoints& places);
  // The hit or miss mark of place i at (x, y) on the base map.
  void DrawPlaceMark(const TripRecord& record, int i, QPoint at);
  // A filled circle of radius 7 on the base map.
  void DrawPlaceCircle(QPoint at, const QColor& colour);
  // The line of one walk step on the base map (the circle of a place left
  // without treasure drawn again over it).
  void DrawWalkStep(QPoint from, QPoint to, const TripRecord& record, int fromPlace,
                    const PlacePoints& places);
  // The working picture after a step: the base map, the player's marker,
  // the counts and markers of the players, the children.
  void DrawFrame(const TripRecord& record, const PlacePoints& places,
                 const std::array<int, kTripPlaces>& counts, const MarkerWalk& walk,
                 const MarkerWalk& arrival, bool walking);
  // The counts and markers of the players on the working picture.
  void DrawMapPlayers(const TripRecord& record, const PlacePoints& places,
                      const std::array<int, kTripPlaces>& counts, const MarkerWalk& walk, bool own,
                      const MarkerWalk& arrival);
  // The group of six children: kind 0 beside the player's marker (110 × 70),
  // 1 a box of 200 × 130 at (x, y), 2 of 400 × 260; kept inside the map.
  // Returns the box.
  QRect DrawCharacterGroup(int x, int y, int kind, bool draw, int frame, int placeIndex);

 private:
  // The base map with the players drawn over it, kept while what it was
  // drawn from stays the same (frames of a walk differ only in the moving
  // marker and the children).
  struct PlayersLayer {
    qint64 baseKey = 0;
    PlacePoints places{};
    std::array<int, kTripPlaces> counts{};
    int placeIndex = -1;
    bool walkActive = false;
    int walkFrom = 0;
    bool arrivalActive = false;
    int arrivalTo = 0;
    bool own = false;
    QImage picture;
    std::vector<QRect> drawn;  // where the players' numbers and markers lie
  };
  PlayersLayer layer_;
  // Draws the players with `painter`; `drawn` collects where. Under a clip
  // (and without `drawn`) what lies wholly outside it is left out.
  static void PaintMapPlayers(QPainter& painter, const TripRecord& record, const PlacePoints& places,
                              const std::array<int, kTripPlaces>& counts, const MarkerWalk& walk, bool own,
                              const MarkerWalk& arrival, std::vector<QRect>* drawn);
  const PlayersLayer& Players(const TripRecord& record, const PlacePoints& places,
                              const std::array<int, kTripPlaces>& counts, const MarkerWalk& walk, bool own,
                              const MarkerWalk& arrival);
};

// The place mark of a code: 1 hit, -1 miss, 0 none.
int PlaceMarkKind(std::uint16_t code, int suddenFindNow);

}  // namespace pm
