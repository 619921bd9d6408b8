/*
 * Moves a marker in a straight line between two places and drives the player's trip from a
 * repeating tick. StartWalk fixes the step length and count; each later step aims at the target
 * again and moves on. MapTimer applies this to the player: BeginWalk writes the code of the place
 * being left and plans the walk, Tick advances it, and Arrive moves the record to the new place.
 * Between walks the same tick runs the idle events.
 */
#include "trip/MapWalk.h"

#include <QDateTime>
#include <cmath>

#include "foundation/random/SimpleRandom.h"
#include "foundation/services/DatesAndPoints.h"
#include "trip/TripNumbers.h"

namespace pm {

bool WithinBox(QPoint p, QPoint c, int r) {
  return p.x() >= c.x() - r && p.x() < c.x() + r && p.y() >= c.y() - r && p.y() < c.y() + r;
}

void StartWalk(MarkerWalk& w, const PlacePoints& places) {
  const QPoint from = places[w.FromPlace];
  const QPoint to = places[w.ToPlace];
  const int d = PointDistance(from, to);
  // Halves to even, as the toolkit rounds.
  w.StepLength = static_cast<std::int32_t>(std::nearbyint(d / 10.0));
  w.Steps = 10;
  // A distance of 14 gives 1.4, rounded to 1, so the walk becomes 7 steps of 2 pixels. A distance
  // of 15 gives 1.5, rounded to 2, and keeps its ten steps.
  if (w.StepLength < 2) {
    w.Steps = static_cast<std::int32_t>(std::nearbyint(d / 2.0));
    w.StepLength = 2;
  }
  w.Heading = static_cast<float>(PointAngle(from, to));
  QPoint start = from;
  // Rounding down can leave ten steps short of the target, and the head start makes up for it: a
  // distance of 25 gives steps of 2, and 4 + 20 reaches 24.
  if (w.StepLength <= 4) start += PolarToPoint(w.Heading, 4);
  w.SegmentX = start.x();
  w.SegmentY = start.y();
  w.MarkerX = start.x();
  w.MarkerY = start.y();
  w.Active = 1;
  w.Step = 0;
}

namespace {
bool Step(MarkerWalk& w, const PlacePoints& places, int increment, QPoint* from) {
  const QPoint segment(w.SegmentX, w.SegmentY);
  const QPoint target = places[w.ToPlace];
  if (from) *from = segment;
  // The heading is taken anew from the whole-pixel position at each step, so rounding errors do
  // not add up along the way.
  w.Heading = static_cast<float>(PointAngle(segment, target));
  const QPoint marker = segment + PolarToPoint(w.Heading, w.StepLength);
  w.MarkerX = marker.x();
  w.MarkerY = marker.y();
  w.SegmentX = marker.x();
  w.SegmentY = marker.y();
  w.Step += increment;
  // Steps caps the walk even if the marker never enters the box. Active stays set here; clearing
  // it is left to the caller, as Arrive does.
  if (w.Step >= w.Steps || WithinBox(marker, target, 5)) {
    w.FromPlace = w.ToPlace;
    return true;
  }
  return false;
}
}  // namespace

bool StepWalk(MarkerWalk& w, const PlacePoints& places, QPoint* from) { return Step(w, places, 1, from); }

bool StepArrivalWalk(MarkerWalk& w, const PlacePoints& places, int stepIncrement) {
  // The minimum of 1 makes Step grow on each call, so the walk must end. With an increment of 3
  // and 10 Steps it ends by the fourth call (3, 6, 9, 12).
  return Step(w, places, std::max(stepIncrement, 1), nullptr);
}

// All three are kept by reference and must outlive the timer.
MapTimer::MapTimer(TripRecord& record, MarkerWalk& walk, const PlacePoints& places)
    : record_(record), walk_(walk), places_(places) {}

int MapTimer::Draw(int n) { return hooks.random ? hooks.random(n) : Random(n); }

std::int64_t MapTimer::Now() const {
  return hooks.clock ? hooks.clock() : QDateTime::currentMSecsSinceEpoch();
}

void MapTimer::Tick(RestPage page) {
  switch (page) {
    case RestPage::Items:
      if (MapTick == 0 && mapState == MapStateKind::Idle && hooks.computerStep) hooks.computerStep();
      if (MapTick % 8 == 0 && hooks.refreshMapPlayers) hooks.refreshMapPlayers();
      if (hooks.showTripNews) hooks.showTripNews();
      break;
    case RestPage::Map:
      if (hooks.exchangeDue && hooks.exchangeDue()) {
        if (hooks.runExchange) hooks.runExchange();
      } else if (mapState == MapStateKind::Idle) {
        if (MapTick % 100 == 0 && hooks.computerStep) hooks.computerStep();
        if (hooks.refreshMapPlayers) hooks.refreshMapPlayers();
        if (hooks.treasurePlayStep) hooks.treasurePlayStep();
      }
      break;
    case RestPage::News:
    case RestPage::Winners:
      if (hooks.titleFrame) hooks.titleFrame();
      break;
    default:
      break;
  }
  // MapTick runs from 0 to 399 and grows after the page's work, on whatever page is in front.
  // Walks and idle events move only on the map page, at every fourth tick.
  MapTick = (MapTick + 1) % 400;
  if (page != RestPage::Map || MapTick % 4 != 0) return;
  if (walk_.Active) {
    WalkTick();
    return;
  }
  const bool hidden = hooks.windowsHidden ? hooks.windowsHidden() : true;
  if (hidden && record_.PlaceIndex > 0) IdleTick();
}

void MapTimer::WalkTick() {
  // The start sound plays to its end before the first step.
  if (Now() < holdUntil_) return;
  if (hooks.modalWindowOpen && hooks.modalWindowOpen()) return;
  if (walk_.Step > 0 && hooks.playWalkSound) hooks.playWalkSound();
  const bool arrived = StepWalk(walk_, places_);
  // Arrive comes before the drawing, so the frame already shows the player at the new place. The
  // story comes last, and only if no hook has moved mapState away from Walking.
  if (arrived) Arrive();
  if (hooks.drawFrame) hooks.drawFrame(walk_);
  if (arrived && mapState == MapStateKind::Walking && hooks.showTripStory)
    hooks.showTripStory(record_.PlaceIndex);
}

void MapTimer::Arrive() {
  walk_.Active = 0;
  record_.PlaceIndex = walk_.FromPlace;
  std::uint16_t& code = record_.PlaceCodes[record_.PlaceIndex];
  if (code == PlaceCode::NotVisited) code = PlaceCode::Reached;
  record_.PlaceDates[record_.PlaceIndex] = FormatTripDate(hooks.today ? hooks.today() : QDate::currentDate());
  // One arrival in twelve prepares a find, numbered 1 to 3.
  record_.PreparedFind = Draw(12) == 0 ? Draw(3) + 1 : 0;
  record_.SuddenFindNow = 0;
  idle = IdleEventState{0, 0, true};
  if (hooks.arrived) hooks.arrived(record_.PlaceIndex);
}

void MapTimer::IdleTick() {
  // A running event counts up to its target, where a prepared find starts, and ends once it is
  // more than 6 past it: target 12 ends at 19.
  if (idle.counter >= 1) {
    ++idle.counter;
    if (idle.counter == idle.target && record_.PreparedFind > 0) {
      if (hooks.startSuddenFind) hooks.startSuddenFind();
    } else if (idle.counter > idle.target + 6) {
      idle.counter = 0;
    }
    return;
  }
  if (Draw(120) != 0 || !idle.permitted) return;
  // A prepared find starts at once in one case of six; otherwise it waits for count 48. Without
  // one, the target is 12, 24, 36 or 48 with chances of 20, 40, 30 and 10 in a hundred.
  if (Draw(6) != 0 || record_.PreparedFind < 1) {
    idle.counter = 1;
    if (record_.PreparedFind >= 1) {
      idle.target = 48;
    } else {
      const int r = Draw(100);
      idle.target = r < 20 ? 12 : r < 60 ? 24 : r < 90 ? 36 : 48;
    }
  } else if (hooks.startSuddenFind) {
    hooks.startSuddenFind();
  }
  idle.permitted = false;
}

void MapTimer::SetMapState(MapStateKind state) {
  mapState = state;
  if (hooks.mapStateChanged) hooks.mapStateChanged(state);
}

void MapTimer::BeginWalk() {
  if (walk_.Active) return;
  // With SuddenFindNow 2, code 922 becomes 924, while a code outside 921-923 becomes 922. The
  // units digit then moves to the hundreds and the next place is added: 924 on the way to place 8
  // is stored as 408.
  std::uint16_t& code = record_.PlaceCodes[record_.PlaceIndex];
  if (record_.SuddenFindNow > 0)
    code = static_cast<std::uint16_t>(code >= 921 && code <= 923 ? code + record_.SuddenFindNow
                                                                 : 920 + record_.SuddenFindNow);
  const int next = (record_.PlaceIndex + 1) % kTripPlaces;
  code = static_cast<std::uint16_t>(code >= 921 && code <= 928 ? (code % 10) * 100 + next : next);
  walk_.FromPlace = record_.PlaceIndex;
  walk_.ToPlace = next;
  StartWalk(walk_, places_);
  SetMapState(MapStateKind::Walking);
  const int hold = hooks.playWalkStart ? hooks.playWalkStart() : 0;
  holdUntil_ = hold > 0 ? Now() + hold : 0;
}

}  // namespace pm
