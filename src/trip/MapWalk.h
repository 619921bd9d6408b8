#pragma once
// The walk of a marker from one place of the map to the next, and the map
// timer's share of the trip: the player's walk step by step, the arrival at
// a place, and the idle events of a stay.
//
// Everything here is free of windows: the map page draws what a step
// reports and hands in the routines of the rest of the trip as hooks, whose
// defaults do nothing (the computer players, the radar exchange, the
// mascot's play, the trip news and the sudden find come later).
#include <QDate>
#include <QPoint>
#include <array>
#include <cstdint>
#include <functional>

#include "trip/TripRecord.h"

namespace pm {

using PlacePoints = std::array<QPoint, kTripPlaces>;

// True when p lies within ±r pixels of the centre, the right and bottom
// edges excluded (the toolkit's rectangle test).
bool WithinBox(QPoint p, QPoint centre, int r);

// Plans a walk from FromPlace to ToPlace: ten steps of a tenth of the
// distance, or steps of 2 pixels on short walks; the segment starts 4
// pixels along the heading when the steps are short.
void StartWalk(MarkerWalk& walk, const PlacePoints& places);

// One step of the player's walk: the marker moves StepLength along the
// heading toward the target; `from` gets the segment start (the line of
// the step runs from it to the marker). True on arrival (Steps done, or
// the marker within ±5 pixels of the target); FromPlace is then ToPlace.
bool StepWalk(MarkerWalk& walk, const PlacePoints& places, QPoint* from = nullptr);

// The other players' arrival marker: the same step without a line, Step
// growing by `stepIncrement` (the map timer's interval / 100, at least 1).
bool StepArrivalWalk(MarkerWalk& walk, const PlacePoints& places, int stepIncrement);

// The state of the map page.
enum class MapStateKind : std::uint8_t { Walking = 0, Idle = 1, Ready = 2, Digging = 3 };

// An idle event of a stay: ticks since it began (0: none), its target tick,
// and whether the stay may still have one.
struct IdleEventState {
  int counter = 0;
  int target = 0;
  bool permitted = false;
};

// The rest-time page in front when the map timer fires.
enum class RestPage { Items, Games, Map, Winners, News, Other };

// What the map timer calls outside the walk. Every hook may be empty.
struct MapTimerHooks {
  std::function<int(int)> random;           // draw below n (the simple generator)
  std::function<QDate()> today;             // the date of an arrival
  std::function<void()> computerStep;       // one computer-player step
  std::function<void()> refreshMapPlayers;  // the recount of the players per place
  std::function<void()> showTripNews;       // the items page's trip news board
  std::function<bool()> exchangeDue;        // the radar exchange (map page)
  std::function<void()> runExchange;
  std::function<void()> treasurePlayStep;  // the mascot's play on the map
  std::function<void()> titleFrame;        // news and winners title pictures
  std::function<void()> playWalkSound;     // "MAPWALK" for a step
  // "MAPWALKSTART", played as if synchronously: its length in milliseconds,
  // during which the walk makes no step (the timer itself keeps running).
  std::function<int()> playWalkStart;
  std::function<std::int64_t()> clock;               // milliseconds, for the hold above
  std::function<void(int place)> arrived;            // the arrival's circle, contest event, count and save
  std::function<void(const MarkerWalk&)> drawFrame;  // the working picture after a step
  std::function<bool()> windowsHidden;               // place, radar and exchange windows all hidden
  std::function<void()> startSuddenFind;
  std::function<void(int place)> showTripStory;
  // A modal window of the program is open (the main window's quit question):
  // the walk holds, so that its arrival opens no window over it.
  std::function<bool()> modalWindowOpen;
  // The map state changed (the main window's key map reads it).
  std::function<void(MapStateKind)> mapStateChanged;
};

// The map timer's state and its tick.
class MapTimer {
 public:
  MapTimer(TripRecord& record, MarkerWalk& walk, const PlacePoints& places);

  // One event of tmMap with the page in front.
  void Tick(RestPage page);
  // The walk start of the map's click in MapState 2: the sudden find's
  // codes completed, the left code written, the walk planned; MapState 0.
  void BeginWalk();
  // The arrival of the player's marker at FromPlace (the walk's new place).
  void Arrive();
  // Sets MapState and tells the hook.
  void SetMapState(MapStateKind state);

  MapTimerHooks hooks;
  MapStateKind mapState = MapStateKind::Idle;
  int MapTick = 0;
  IdleEventState idle;

 private:
  int Draw(int n);
  std::int64_t Now() const;
  void WalkTick();
  void IdleTick();

  TripRecord& record_;
  MarkerWalk& walk_;
  std::int64_t holdUntil_ = 0;
  const PlacePoints& places_;
};

}  // namespace pm
