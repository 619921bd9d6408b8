#include <gtest/gtest.h>

#include <deque>

#include "trip/MapWalk.h"

namespace pm {
namespace {

struct WalkCase {
  QPoint from, to;
  int steps, length;
  QPoint start;
  int arrive;
  std::vector<QPoint> markers;
};

std::vector<QPoint> Markers(MarkerWalk& w, const PlacePoints& places) {
  std::vector<QPoint> out;
  for (int guard = 0; guard < 100; ++guard) {
    const bool arrived = StepWalk(w, places);
    out.emplace_back(w.MarkerX, w.MarkerY);
    if (arrived) break;
  }
  return out;
}

TEST(MapWalk, StepsOfAWalk) {
  const WalkCase cases[] = {
      // 13 px: round(1.3) = 1 is below 2, so steps of 2, round(6.5) = 6 of
      // them (halves to even), the start 4 px along; the marker comes within
      // 5 px after two steps.
      {{100, 100}, {113, 100}, 6, 2, {104, 100}, 2, {{106, 100}, {108, 100}}},
      // 25 px: round(2.5) = 2 by halves to even: ten steps of 2, the start 4
      // px along, the arrival inside ±5 after eight.
      {{0, 0},
       {25, 0},
       10,
       2,
       {4, 0},
       8,
       {{6, 0}, {8, 0}, {10, 0}, {12, 0}, {14, 0}, {16, 0}, {18, 0}, {20, 0}}},
      // 100 px: ten steps of 10; the ninth marker is 10 px short, the tenth
      // lands on the target.
      {{100, 100},
       {200, 100},
       10,
       10,
       {100, 100},
       10,
       {{110, 100},
        {120, 100},
        {130, 100},
        {140, 100},
        {150, 100},
        {160, 100},
        {170, 100},
        {180, 100},
        {190, 100},
        {200, 100}}},
      // Leftward and up: the right and bottom edges of the box are excluded,
      // so 5 px short to the left is not yet there.
      {{300, 300}, {200, 300}, 10, 10, {300, 300}, 10, {}},
      // A diagonal 33,47 (57 px): steps of round(5.7) = 6, the heading taken
      // again from each marker and each offset rounded on its own; the ninth
      // marker is inside ±5.
      {{0, 0},
       {33, 47},
       10,
       6,
       {0, 0},
       9,
       {{3, 5}, {6, 10}, {10, 15}, {14, 20}, {17, 25}, {21, 30}, {24, 35}, {28, 40}, {31, 45}}},
  };
  for (const WalkCase& c : cases) {
    PlacePoints places{};
    places[3] = c.from;
    places[4] = c.to;
    MarkerWalk w;
    w.FromPlace = 3;
    w.ToPlace = 4;
    StartWalk(w, places);
    EXPECT_EQ(w.Steps, c.steps) << c.to.x();
    EXPECT_EQ(w.StepLength, c.length) << c.to.x();
    EXPECT_EQ(QPoint(w.SegmentX, w.SegmentY), c.start) << c.to.x();
    EXPECT_TRUE(w.Active);
    const std::vector<QPoint> got = Markers(w, places);
    EXPECT_EQ(static_cast<int>(got.size()), c.arrive) << c.to.x();
    if (!c.markers.empty()) EXPECT_EQ(got, c.markers) << c.to.x();
    EXPECT_EQ(w.FromPlace, 4);
  }
}

TEST(MapWalk, BoxTestExcludesRightAndBottomEdges) {
  const QPoint c(50, 50);
  EXPECT_TRUE(WithinBox({45, 45}, c, 5));
  EXPECT_TRUE(WithinBox({54, 54}, c, 5));
  EXPECT_FALSE(WithinBox({55, 50}, c, 5));
  EXPECT_FALSE(WithinBox({50, 55}, c, 5));
  EXPECT_FALSE(WithinBox({44, 50}, c, 5));
  EXPECT_TRUE(WithinBox({40, 59}, c, 10));
  EXPECT_FALSE(WithinBox({60, 59}, c, 10));
}

// A scripted draw: the answers in order, then `rest`.
struct Draws {
  std::deque<int> queue;
  int rest = 1;
  std::vector<int> asked;
  int operator()(int n) {
    asked.push_back(n);
    if (queue.empty()) return rest % n;
    const int v = queue.front();
    queue.pop_front();
    return v;
  }
};

class MapTimerTest : public ::testing::Test {
 protected:
  MapTimerTest() : timer(record, walk, places) {
    for (int i = 0; i < kTripPlaces; ++i) places[i] = QPoint(20 + 14 * i, 100 + (i % 3) * 30);
    timer.hooks.random = [this](int n) { return draws(n); };
    timer.hooks.today = [] { return QDate(2024, 7, 1); };
    timer.hooks.arrived = [this](int place) { arrivals.push_back(place); };
    timer.hooks.showTripStory = [this](int place) { stories.push_back(place); };
    timer.hooks.startSuddenFind = [this] { ++sudden; };
  }
  // Ticks of the map page until the next counted one (MapTick mod 4 = 0).
  void CountedTick() {
    do timer.Tick(RestPage::Map);
    while (timer.MapTick % 4 != 0);
  }
  TripRecord record;
  MarkerWalk walk;
  PlacePoints places{};
  Draws draws;
  MapTimer timer;
  std::vector<int> arrivals, stories;
  int sudden = 0;
};

TEST_F(MapTimerTest, IdleEventOfTargetTwelveEndsOnTheNineteenthCountedTick) {
  record.PlaceIndex = 5;
  record.PreparedFind = 0;
  timer.idle.permitted = true;
  timer.mapState = MapStateKind::Idle;
  draws.queue = {0, 3, 10};  // Random(120) = 0, Random(6) = 3, Random(100) = 10: target 12
  CountedTick();
  EXPECT_EQ(timer.idle.counter, 1);
  EXPECT_EQ(timer.idle.target, 12);
  EXPECT_FALSE(timer.idle.permitted);
  for (int t = 2; t <= 18; ++t) {
    CountedTick();
    EXPECT_EQ(timer.idle.counter, t);
  }
  CountedTick();  // the 19th
  EXPECT_EQ(timer.idle.counter, 0);
  EXPECT_EQ(sudden, 0);
  // One event a stay: no draw starts another.
  draws.rest = 0;
  for (int t = 0; t < 30; ++t) CountedTick();
  EXPECT_EQ(timer.idle.counter, 0);
}

TEST_F(MapTimerTest, IdleEventsTargetsAndTheSuddenFind) {
  struct Case {
    int prepared;
    std::deque<int> draws;
    int counter, target, sudden;
  } cases[] = {
      {0, {0, 0, 19}, 1, 12, 0}, {0, {0, 1, 20}, 1, 24, 0}, {0, {0, 1, 89}, 1, 36, 0},
      {0, {0, 1, 90}, 1, 48, 0}, {2, {0, 5}, 1, 48, 0},  // a prepared find: target 48
      {2, {0, 0}, 0, 0, 1},                              // 1 in 6 with a prepared find: at once
      {0, {1}, 0, 0, 0},                                 // Random(120) ≠ 0: nothing
  };
  for (const Case& c : cases) {
    record.PlaceIndex = 7;
    record.PreparedFind = c.prepared;
    timer.idle = IdleEventState{0, 0, true};
    draws.queue = c.draws;
    sudden = 0;
    CountedTick();
    EXPECT_EQ(timer.idle.counter, c.counter);
    EXPECT_EQ(timer.idle.target, c.target);
    EXPECT_EQ(sudden, c.sudden);
  }
  // A prepared find starts when the counter reaches the target.
  record.PreparedFind = 1;
  timer.idle = IdleEventState{47, 48, false};
  sudden = 0;
  CountedTick();
  EXPECT_EQ(sudden, 1);
  // At home no idle events.
  record.PlaceIndex = 0;
  timer.idle = IdleEventState{0, 0, true};
  draws.queue = {0, 1, 0};
  CountedTick();
  EXPECT_EQ(timer.idle.counter, 0);
  EXPECT_TRUE(timer.idle.permitted);
}

TEST_F(MapTimerTest, WalkStartWritesTheLeftCodeAndArrivalUpdatesTheTrip) {
  record.PlaceIndex = 4;
  record.PlaceCodes[4] = 922;
  record.SuddenFindNow = 2;  // a sudden find of 2 shown at 922
  record.PlaceCodes[5] = 999;
  timer.mapState = MapStateKind::Ready;
  timer.BeginWalk();
  EXPECT_EQ(record.PlaceCodes[4], 405);  // 922 + 2 = 924, left toward 5
  EXPECT_EQ(timer.mapState, MapStateKind::Walking);
  EXPECT_TRUE(walk.Active);
  draws.queue = {0, 2};  // Random(12) = 0: a find of Random(3) + 1 = 3 prepared
  for (int i = 0; i < 40 && walk.Active; ++i) CountedTick();
  EXPECT_FALSE(walk.Active);
  EXPECT_EQ(record.PlaceIndex, 5);
  EXPECT_EQ(record.PlaceCodes[5], 900);
  EXPECT_EQ(record.PlaceDates[5], "2024/07/01");
  EXPECT_EQ(record.PreparedFind, 3);
  EXPECT_EQ(record.SuddenFindNow, 0);
  EXPECT_TRUE(timer.idle.permitted);
  EXPECT_EQ(arrivals, std::vector<int>{5});
  EXPECT_EQ(stories, std::vector<int>{5});

  // Codes of the walk start: with and without treasure, with a sudden find.
  struct Case {
    int code, suddenNow, left;
  } cases[] = {{930, 0, 6},   {928, 0, 806}, {923, 0, 306}, {921, 1, 206},
               {930, 2, 206}, {928, 1, 106}, {931, 0, 6}};
  for (const Case& c : cases) {
    record.PlaceIndex = 5;
    record.PlaceCodes[5] = static_cast<std::uint16_t>(c.code);
    record.SuddenFindNow = c.suddenNow;
    walk.Active = 0;
    timer.BeginWalk();
    EXPECT_EQ(record.PlaceCodes[5], c.left) << c.code << " " << c.suddenNow;
  }
}

// While a modal window of the program is open (the quit question of the main
// window), the marker stands still: its arrival, and the place's story,
// wait until the window is closed.
TEST_F(MapTimerTest, TheWalkWaitsWhileAModalWindowIsOpen) {
  bool modal = false;
  timer.hooks.modalWindowOpen = [&modal] { return modal; };
  record.PlaceIndex = 4;
  record.PlaceCodes[4] = 930;
  timer.mapState = MapStateKind::Ready;
  timer.BeginWalk();
  CountedTick();
  const int step = walk.Step;
  modal = true;
  for (int i = 0; i < 200; ++i) CountedTick();
  EXPECT_TRUE(walk.Active);
  EXPECT_EQ(walk.Step, step);
  EXPECT_TRUE(arrivals.empty());
  EXPECT_TRUE(stories.empty());
  modal = false;
  for (int i = 0; i < 40 && walk.Active; ++i) CountedTick();
  EXPECT_FALSE(walk.Active);
  EXPECT_EQ(arrivals, std::vector<int>{5});
  EXPECT_EQ(stories, std::vector<int>{5});
}

TEST_F(MapTimerTest, HomeAfterPlaceSixtyOneKeepsCodeOneWithTodaysDate) {
  record.PlaceIndex = 61;
  record.PlaceCodes[0] = 1;
  record.PlaceDates[0] = "2024/01/01";
  record.PlaceCodes[61] = 930;
  timer.BeginWalk();
  EXPECT_EQ(record.PlaceCodes[61], 0);
  EXPECT_EQ(walk.ToPlace, 0);
  for (int i = 0; i < 40 && walk.Active; ++i) CountedTick();
  EXPECT_EQ(record.PlaceIndex, 0);
  EXPECT_EQ(record.PlaceCodes[0], 1);
  EXPECT_EQ(record.PlaceDates[0], "2024/07/01");
}

TEST_F(MapTimerTest, TimerPagesAndTheStartSoundHold) {
  int computer = 0, refresh = 0, news = 0, titles = 0;
  timer.hooks.computerStep = [&] { ++computer; };
  timer.hooks.refreshMapPlayers = [&] { ++refresh; };
  timer.hooks.showTripNews = [&] { ++news; };
  timer.hooks.titleFrame = [&] { ++titles; };
  timer.MapTick = 399;
  timer.Tick(RestPage::Items);
  EXPECT_EQ(timer.MapTick, 0);
  timer.mapState = MapStateKind::Idle;
  timer.Tick(RestPage::Items);  // tick 0 in MapState 1: a computer step and a refresh
  EXPECT_EQ(computer, 1);
  EXPECT_EQ(refresh, 1);
  timer.mapState = MapStateKind::Walking;
  timer.MapTick = 0;
  timer.Tick(RestPage::Items);
  EXPECT_EQ(computer, 1);
  EXPECT_EQ(news, 3);
  timer.Tick(RestPage::News);
  EXPECT_EQ(titles, 1);

  // The start sound holds the first step for its length.
  std::int64_t now = 1000;
  timer.hooks.clock = [&] { return now; };
  timer.hooks.playWalkStart = [] { return 900; };
  record.PlaceIndex = 10;
  record.PlaceCodes[10] = 930;
  timer.BeginWalk();
  CountedTick();
  EXPECT_EQ(walk.Step, 0);
  now += 900;
  CountedTick();
  EXPECT_EQ(walk.Step, 1);
}

}  // namespace
}  // namespace pm
