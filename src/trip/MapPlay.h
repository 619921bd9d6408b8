#pragma once
// The living map while the player stays at a place (TreasurePlayStep): the
// end of a dig chance (the comment on a failure, the extra try "もう１回！",
// the place where the treasure was), and otherwise the other players'
// arrival, the children, the carriers that bring the mascot vu, the
// special character, the "レーダー下さ～い" requests shot at them, the
// fliers, the idle event's balloons and the two guides.
//
// The state and its rules are free of windows; Step draws one frame on the
// map's pictures. What reaches outside (sounds, the exchange, the dig's
// restart after the extra try) goes through MapPlayHooks.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <array>
#include <functional>
#include <string>

#include "trip/Chatter.h"
#include "trip/DigChance.h"
#include "trip/MapData.h"
#include "trip/MapView.h"

namespace pm {

struct MapCharacter {
  int x = -1000, y = -1000;
  int minX = -70, maxX = kMapWidth, minY = -80, maxY = kMapHeight;
  int speed = 0;          // pixels a frame (rising for a carrier, sideways for the others)
  bool sideways = false;  // a carrier flying toward the player's place
  int baseY = 0;          // a flier's middle line
  int picture = 8;        // its picture of imlMapAnime
  bool shown = false;     // carries the mascot and catches requests
  int catching = 0;       // 0 none, 1 refused, 2-4 giving 1-3 radars
  int frame = 0;          // frames of its balloon
  QRect rect;             // where a request must reach it
};

struct RadarRequest {
  int x = 0, y = 0;
  int state = 0;  // 0 free, 1 announced, 2 ready beside the player, 3 flying
  bool wrapped = false;
};

struct MapPlayHooks {
  std::function<int(int)> random;                 // draw below n (the simple generator)
  std::function<void(const std::string&)> sound;  // an effect resource, asynchronous
  std::function<void()> exchangeDue;              // the special character caught a request
  std::function<void()> restartDig;               // the extra try's radar shown again, digging on
};

// What a frame needs of the map page.
struct MapPlayFrame {
  const PlacePoints* places = nullptr;
  const std::array<int, kTripPlaces>* counts = nullptr;
  const MarkerWalk* walk = nullptr;     // the player's walk
  const MarkerWalk* arrival = nullptr;  // the other players' arrival walk
  std::string arrivalText;              // the arriving players' names
  int mapTick = 0;
  IdleEventState idle;
  bool radarShown = false;
  bool treasureHuntOn = true;
  std::string playerName;
};

class MapPlay {
 public:
  MapPlay(TripRecord& record, DigChance& dig);

  // One frame: the working picture of `pictures`.
  void Step(MapPictures& pictures, const MapPlayFrame& frame);
  // A click on the map: a ready request under it flies off. True when one did.
  bool ClickRequest(QPoint at, const PlacePoints& places);
  // <Alt>: the first ready request flies off.
  bool FireReady(const PlacePoints& places);
  // FireRadarRequest: the sighting starts and a free request is announced.
  void FireRadarRequest(int character);
  // Where a ready request stands beside the player's place.
  QRect ReadyRequestBox(const PlacePoints& places) const;
  // A click on a flying mascot: its chatter balloon shows at once. True
  // when one was hit.
  bool ClickMascot(QPoint at);
  // The mascot of character k (2-7) is on the map and free to talk.
  bool MascotInFlight(int k) const;

  MapPlayHooks hooks;
  std::array<MapCharacter, 8> chars;
  std::array<RadarRequest, 6> requests;
  int sighting = 0;
  bool startGuide = true;   // set at each player change; cleared by a trip line or a story
  bool radarGuide = false;  // RadarGuideFlag
  int spotReveal = 0;       // the reveal's frame (0 off)
  // The chatter balloons (none: the map stays silent) and the mascot whose
  // turn it is to be asked to talk (0-5, character + 2).
  ChatterBalloons* chatter = nullptr;
  int talkIndex = 0;

 private:
  int Draw(int n);
  void EndOfChance(MapPictures& pictures, const MapPlayFrame& frame);
  void ExtraTry(MapPictures& pictures, const MapPlayFrame& frame);
  void RevealSpot(MapPictures& pictures, const MapPlayFrame& frame);
  void LivingMap(MapPictures& pictures, const MapPlayFrame& frame);
  void MoveCarrier(MapCharacter& c, const QRect& group, QPoint place);
  void MoveSpecial(MapCharacter& c, QPoint place);
  void Requests(QImage& work, QPoint place, const PlacePoints& places);
  void Guides(QImage& work, const MapPlayFrame& frame);
  void MascotChatter(QImage& work);
  TripRecord& record_;
  DigChance& dig_;
};

// The pictures of imlMapAnime drawn in code: 0 the mascot vu, 6 and 7 the
// special character facing right and left, 8 and 9 the carriers facing
// right and left, 26 and 28 the carried mascot, 30 a flier; imMapHint the
// guide's little map-and-finger picture; the request "レーダー下さ～い".
QImage MapAnimePicture(int index);
QImage MapHintPicture();
QImage RadarRequestPicture();
// DrawMapCharacterFrame: the sprite of a character (45 × min(h, 45) when
// not shown; with the mascot when shown).
QImage DrawMapCharacterFrame(int picture, int height, bool shown);

}  // namespace pm
