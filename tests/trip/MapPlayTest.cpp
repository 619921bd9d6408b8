// The living map's rules with scripted draws: requests caught by carriers
// and the special character, the refusal, the extra try's one more click
// and the spot reveal after a failed chance, and the guides.
#include <gtest/gtest.h>

#include <deque>

#include "trip/MapPlay.h"

namespace pm {
namespace {

class MapPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    play.hooks.random = [this](int n) {
      if (draws.empty()) return n > 1 ? 1 : 0;
      const int v = draws.front();
      draws.pop_front();
      return std::min(v, n - 1);
    };
    play.hooks.sound = [this](const std::string& s) { sounds.push_back(s); };
    play.hooks.exchangeDue = [this] { ++exchanges; };
    play.hooks.restartDig = [this] { ++restarts; };
    for (int i = 0; i < kTripPlaces; ++i) places[static_cast<std::size_t>(i)] = QPoint(100 + 13 * i, 200);
    record.PlaceIndex = 5;
    pictures.clean = QImage(kMapWidth, kMapHeight, QImage::Format_RGB32);
    pictures.clean.fill(Qt::white);
    pictures.base = pictures.clean;
    frame.places = &places;
    frame.counts = &counts;
    frame.walk = &walk;
    frame.arrival = &arrival;
    frame.playerName = "はなこ";
  }

  TripRecord record;
  DigChance dig{record, kMapWidth, kMapHeight};
  MapPlay play{record, dig};
  MapPictures pictures;
  PlacePoints places{};
  std::array<int, kTripPlaces> counts{};
  MarkerWalk walk, arrival;
  MapPlayFrame frame;
  std::deque<int> draws;
  std::vector<std::string> sounds;
  int exchanges = 0, restarts = 0;
};

TEST_F(MapPlayTest, ARequestReachingAShownCharacterIsCaught) {
  // Hit tests of the request against the characters' rectangles, without
  // the characters moving: each case sets one character and one request.
  struct Case {
    std::size_t character;
    int treasures;
    std::deque<int> draws;  // the catch's draws
    int catching, radars, exchanges;
    std::string sound;
  };
  const std::vector<Case> cases = {
      {4, 0, {0}, 4, 3, 0, "PIYO6"},     // Random(30) = 0: three radars, never refused without treasures
      {4, 0, {2}, 3, 2, 0, "PIYO6"},     // 1 or 2: two radars
      {4, 0, {7}, 2, 1, 0, "PIYO6"},     // otherwise one
      {4, 3, {0}, 1, 0, 0, "KOKERU"},    // with treasures Random(5) = 0 refuses
      {4, 3, {1, 9}, 2, 1, 0, "PIYO6"},  // ... and anything else catches
      {2, 0, {9}, 2, 0, 1, ""},          // the special character makes the exchange due
      {2, 3, {0}, 1, 0, 0, "KOKERU"},    // its refusal is Random(6) = 0
  };
  for (const Case& c : cases) {
    TripRecord r;
    r.PlaceIndex = 5;
    r.Treasures = c.treasures;
    DigChance d{r, kMapWidth, kMapHeight};
    MapPlay p{r, d};
    std::deque<int> q = c.draws;
    std::vector<std::string> s;
    int ex = 0;
    p.hooks.random = [&](int n) {
      if (q.empty()) return n > 1 ? 1 : 0;
      const int v = q.front();
      q.pop_front();
      return std::min(v, n - 1);
    };
    p.hooks.sound = [&](const std::string& name) { s.push_back(name); };
    p.hooks.exchangeDue = [&] { ++ex; };
    p.radarGuide = true;
    // Every character keeps still inside the map; only the one of the case
    // is shown, just above the ready request, which rises 3 px into it.
    for (std::size_t k = 2; k < p.chars.size(); ++k) {
      p.chars[k].x = 300;
      p.chars[k].y = 300;
      p.chars[k].speed = 0;
    }
    const QRect box = p.ReadyRequestBox(places);
    p.requests[0].state = 2;
    ASSERT_TRUE(p.FireReady(places));
    MapCharacter& ch = p.chars[c.character];
    ch.shown = true;
    ch.x = box.center().x() - (c.character == 2 ? 25 : 31);
    ch.y = box.top() - 3 - 28;
    MapPictures pics;
    pics.clean = pics.base = QImage(kMapWidth, kMapHeight, QImage::Format_RGB32);
    MapPlayFrame f = frame;
    p.Step(pics, f);
    SCOPED_TRACE(std::to_string(c.character) + " " + std::to_string(c.treasures));
    EXPECT_EQ(p.chars[c.character].catching, c.catching);
    EXPECT_EQ(r.Radars, c.radars);
    EXPECT_EQ(ex, c.exchanges);
    EXPECT_EQ(p.requests[0].state, 0);
    EXPECT_EQ(std::count(s.begin(), s.end(), c.sound), c.sound.empty() ? 0 : 1);
    EXPECT_EQ(p.radarGuide, c.catching == 1);
  }
}

TEST_F(MapPlayTest, TheSightingMakesAnnouncedRequestsReadyAndAltFiresOne) {
  play.FireRadarRequest(3);
  EXPECT_EQ(play.requests[5].state, 1);
  EXPECT_FALSE(play.FireReady(places));
  for (int i = 0; i < 9; ++i) play.Step(pictures, frame);
  EXPECT_EQ(play.requests[5].state, 2);
  EXPECT_EQ(play.sighting, 0);
  // A click beside the request does nothing; on it the request flies.
  const QRect box = play.ReadyRequestBox(places);
  EXPECT_FALSE(play.ClickRequest(box.bottomRight() + QPoint(5, 5), places));
  EXPECT_TRUE(play.ClickRequest(box.center(), places));
  EXPECT_EQ(std::count_if(play.requests.begin(), play.requests.end(),
                          [](const RadarRequest& r) { return r.state == 3; }),
            1);
}

TEST_F(MapPlayTest, TheExtraTryMeasuresExactlyOneMoreClickAndItsFailureEndsWith928) {
  record.Radars = 2;
  record.PlaceCodes[5] = PlaceCode::Digging;
  dig.settings.triesPerChance = 1;
  dig.hooks.random = [](int n) { return n > 1 ? 1 : 0; };
  dig.Start();
  dig.storms.clear();
  dig.Try(QPoint(5, 5));
  for (int i = 0; i < 400 && dig.radarMeasuring; ++i) {
    dig.HakTreTick();
    dig.RadarTick();
  }
  ASSERT_EQ(dig.DigResult, 2);
  // The radar window gave one more try.
  dig.ExtraTryStep = 1;
  for (int i = 1; i < 29; ++i) play.Step(pictures, frame);
  EXPECT_EQ(restarts, 0);
  EXPECT_EQ(sounds, std::vector<std::string>{"RURETCHANCE"});
  play.Step(pictures, frame);
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(dig.ExtraTryStep, 0);
  EXPECT_EQ(dig.DigResult, 0);
  EXPECT_EQ(dig.win.lbChance, "発掘トライ もう１回");
  // The one more click misses: the chance ends with 928.
  dig.Try(QPoint(900, 400));
  for (int i = 0; i < 400 && dig.radarMeasuring; ++i) {
    dig.HakTreTick();
    dig.RadarTick();
  }
  EXPECT_EQ(dig.DigResult, 2);
  EXPECT_EQ(int(record.PlaceCodes[5]), 928);
}

TEST_F(MapPlayTest, TheSpotRevealLastsFiftyFrames) {
  dig.TreasureSpot = QPoint(400, 200);
  dig.failedSpot = 1;
  int frames = 0;
  do {
    play.Step(pictures, frame);
    ++frames;
  } while (play.spotReveal != 0 && frames < 100);
  EXPECT_EQ(frames, 49);  // frames 1 to 49, then back to the living map
  // The green cross inverts the white map along the spot's row.
  EXPECT_NE(pictures.work.pixelColor(10, 200), QColor(Qt::white));
}

TEST_F(MapPlayTest, TheStartGuideShowsOnlyAtHome) {
  record.PlaceIndex = 0;
  play.Step(pictures, frame);
  const QImage withGuide = pictures.work;
  play.startGuide = false;
  play.Step(pictures, frame);
  EXPECT_NE(withGuide, pictures.work);
  // Away from home the start guide is not drawn even while set.
  record.PlaceIndex = 5;
  play.startGuide = true;
  for (auto& c : play.chars) c.shown = false;
  const auto teal = [](const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); y += 3)
      for (int x = 0; x < img.width(); x += 3)
        if (img.pixelColor(x, y).green() > 100 && img.pixelColor(x, y).red() < 40) ++n;
    return n;
  };
  EXPECT_GT(teal(withGuide), 1000);
  play.Step(pictures, frame);
  EXPECT_LT(teal(pictures.work), 200);
  // The radar guide away from home while no treasure was found.
  play.radarGuide = true;
  play.Step(pictures, frame);
  EXPECT_GT(teal(pictures.work), 1000);
  record.Treasures = 1;
  play.Step(pictures, frame);
  EXPECT_LT(teal(pictures.work), 200);
}

}  // namespace
}  // namespace pm
