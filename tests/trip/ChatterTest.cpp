// The chatter balloons of the world-trip map: which file a typed name reads,
// what a chatter file gives, the fixed chatter, the main balloon's rise and
// the mascots' balloons in map frames.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <deque>

#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "trip/Chatter.h"
#include "trip/MapPlay.h"

namespace pm {
namespace {

const char* const kProperty = "20026CE91020AB3KQ7M2XW9PLEZT4RN8CJ5VD6HG,0,0,0,0,0,0,0,0,0,0:5,5,0000";

std::string TestText(const std::vector<std::string>& body) {
  std::string text = std::string(kProperty) + "\r\n";
  for (const std::string& line : body) text += line + "\r\n";
  return text;
}

class ChatterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tests = dir.path().toStdString() + "/テスト";
    QDir().mkpath(QString::fromStdString(tests + "/99 ヘルプ/02 おしゃべり"));
    places.testsFolder = places.chatterFolder = tests;
    places.standardMain = tests + "/99 ヘルプ/02 おしゃべり/メインキャラ_01.txt";
    places.standardRuma = tests + "/99 ヘルプ/02 おしゃべり/vu_01.txt";
    Write(places.standardMain, {"標準のセリフ1", "標準のセリフ2", "標準のセリフ3"});
    Write(places.standardRuma, {"vuだよ", "やあ"});
    chatter.host.places = [this] { return places; };
    chatter.host.random = [this](int n) {
      if (draws.empty()) return 0;
      const int v = draws.front();
      draws.pop_front();
      return std::min(v, n - 1);
    };
    chatter.Main.FileName = places.standardMain;
    chatter.Ruma.FileName = places.standardRuma;
  }

  static void Write(const std::string& path, const std::vector<std::string>& body) {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(Utf8ToCp932(TestText(body))));
  }

  QTemporaryDir dir;
  std::string tests;
  ChatterPlaces places;
  ChatterBalloons chatter;
  std::deque<int> draws;
};

TEST_F(ChatterTest, TypedNamesResolveByThePathRules) {
  struct Case {
    ChatterEdit edit;
    std::string text, openTest;
    bool teacher;
    std::string expected;  // relative to the tests folder; "std" the edit's standard file
  };
  const std::vector<Case> cases = {
      {ChatterEdit::Main, "", "", false, "std"},
      {ChatterEdit::Ruma, "", "", false, "std"},
      {ChatterEdit::Main, "テスト選択", "/t/open.txt", false, "/t/open.txt"},  // the open test
      {ChatterEdit::Main, "テスト選択", "", false, "std"},                     // none open
      {ChatterEdit::Main, "10 サンプル\\a.txt", "", false, "10 サンプル/a.txt"},
      {ChatterEdit::Ruma, "b.txt", "", false, "b.txt"},
      // Outside the tests folder only in teacher edit mode.
      {ChatterEdit::Main, "..\\..\\etc\\passwd", "", false, "std"},
      {ChatterEdit::Ruma, "../x.txt", "", false, "std"},
      {ChatterEdit::Main, "..\\x.txt", "", true, "../x.txt"},
  };
  for (const Case& c : cases) {
    ChatterPathContext context;
    context.places = places;
    context.testChoiceCaption = "テスト選択";
    context.openTest = c.openTest;
    context.teacherEditMode = c.teacher;
    const std::string standard = c.edit == ChatterEdit::Main ? places.standardMain : places.standardRuma;
    const std::string expected = c.expected == "std"         ? standard
                                 : c.expected.front() == '/' ? c.expected
                                                             : tests + "/" + c.expected;
    EXPECT_EQ(ChatterFilePath(c.edit, c.text, context), expected) << c.text;
  }
}

TEST_F(ChatterTest, AChatterFileGivesItsLinesCyclicallyWithoutPropertyLineAndComments) {
  const std::string path = tests + "/c.txt";
  Write(path, {"// a comment line", "一つ目", "", "{* a comment", "over lines *}二つ目", "三つ目 // tail"});
  std::vector<std::string> lines;
  EXPECT_EQ(chatter.ChatterFile(path, lines, 1, 5), 3);  // fewer lines than asked: each once
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "二つ目");
  EXPECT_EQ(lines[1].substr(0, std::string("三つ目").size()), "三つ目");  // the comment cut
  EXPECT_EQ(lines[2], "一つ目");                                          // wrapped
  draws = {2};                                                            // the random start
  EXPECT_EQ(chatter.ChatterFile(path, lines, -1, 2), 2);
  EXPECT_EQ(lines[1], "一つ目");
  MessageTestHook quiet;
  EXPECT_EQ(chatter.ChatterFile(tests + "/none.txt", lines, 0, 5), 0);
}

TEST_F(ChatterTest, AFixedChatterReadsTheStandardFileWhileItExists) {
  const std::string own = tests + "/own.txt";
  Write(own, {"自分のセリフ"});
  chatter.Main.FileName = own;
  places.fixedMain = true;
  chatter.NextMainChatterLine();
  ASSERT_EQ(chatter.Main.LineCount, 3);
  EXPECT_EQ(chatter.Main.Lines[0], "標準のセリフ1");
  // Without the fix, the player's own file.
  places.fixedMain = false;
  chatter.Main.LineIndex = chatter.Main.LineCount;
  chatter.NextMainChatterLine();
  ASSERT_EQ(chatter.Main.LineCount, 1);
  EXPECT_EQ(chatter.Main.Lines[0], "自分のセリフ");
  // The player's file must exist even when the standard one is read.
  places.fixedMain = true;
  chatter.Main.FileName = tests + "/gone.txt";
  const int index = chatter.Main.LineIndex;
  chatter.NextMainChatterLine();
  EXPECT_EQ(chatter.Main.LineIndex, index);
  EXPECT_EQ(chatter.Main.Lines[0], "自分のセリフ");
}

TEST_F(ChatterTest, TheMainBalloonRisesByItsSpeedAndStartsBelowTheMapAgain) {
  QImage work(kMapWidth, kMapHeight, QImage::Format_RGB32);
  work.fill(Qt::white);
  chatter.Main.Step = -30;
  chatter.DrawChatterBalloon(work, 0);  // no lines yet: the first tick loads them
  MainTalk& m = chatter.Main;
  ASSERT_FALSE(m.Balloon.Bitmap.isNull());
  EXPECT_EQ(m.Y, kMapHeight + m.Balloon.Margin + 15);
  EXPECT_EQ(m.EndY, -m.Balloon.Bitmap.height() - m.Balloon.Margin - 15);
  EXPECT_GE(m.X, 74);
  EXPECT_LE(m.X + m.Balloon.Bitmap.width() + m.Balloon.Margin, kMapWidth);
  const int y = m.Y;
  chatter.DrawChatterBalloon(work, 1);
  EXPECT_EQ(m.Y, y - 30);
  // Over the top: the next line, below the map again.
  m.Y = m.EndY + 10;
  const int line = m.LineIndex;
  chatter.DrawChatterBalloon(work, 2);
  EXPECT_EQ(m.LineIndex, line + 1);
  EXPECT_EQ(m.Y, kMapHeight + m.Balloon.Margin + 15);
  // The balloon on the map: its fill round the picture, the blue frame
  // round the fill, the child on its left.
  m.Y = 150;
  work.fill(Qt::white);
  chatter.DrawChatterBalloon(work, 3);
  EXPECT_EQ(work.pixelColor(m.X - 5, 150 + m.Balloon.Bitmap.height() / 2), m.Balloon.BrushColor);
  EXPECT_EQ(work.pixelColor(m.X + 40, 150 - m.Balloon.Margin), QColor(0, 0, 255));
  bool child = false;
  for (int x = m.X - m.Balloon.Margin - 74; x < m.X - m.Balloon.Margin - 14; ++x)
    child = child || work.pixelColor(x, 150 + 20) != QColor(Qt::white);
  EXPECT_TRUE(child);
}

TEST_F(ChatterTest, ChangingTheMainFileEndsTheBalloonAtTheNextTick) {
  QImage work(kMapWidth, kMapHeight, QImage::Format_RGB32);
  chatter.DrawChatterBalloon(work, 0);
  chatter.Ruma.Timers[3] = 5;
  const std::string path = chatter.ResolveChatterFilePath(ChatterEdit::Main, "");
  EXPECT_EQ(path, places.standardMain);
  EXPECT_EQ(chatter.Ruma.Timers[3], 0);
  chatter.DrawChatterBalloon(work, 1);
  EXPECT_EQ(chatter.Main.LineIndex, 0);  // read anew
  EXPECT_EQ(chatter.Main.Y, kMapHeight + chatter.Main.Balloon.Margin + 15);
}

// The mascots' balloons in map frames.
class MascotChatterTest : public ChatterTest {
 protected:
  void SetUp() override {
    ChatterTest::SetUp();
    play.chatter = &chatter;
    play.hooks.random = [this](int n) {
      if (mapDraws.empty()) return n > 1 ? n - 1 : 0;  // nothing appears, nobody talks
      const int v = mapDraws.front();
      mapDraws.pop_front();
      return std::min(v, n - 1);
    };
    for (int i = 0; i < kTripPlaces; ++i) places62[static_cast<std::size_t>(i)] = QPoint(100 + 13 * i, 380);
    record.PlaceIndex = 5;
    pictures.clean = QImage(kMapWidth, kMapHeight, QImage::Format_RGB32);
    pictures.clean.fill(Qt::white);
    pictures.base = pictures.clean;
    frame.places = &places62;
    frame.counts = &counts;
    frame.walk = &walk;
    frame.arrival = &arrival;
    // Carrier 4 flies with vu, high on the map.
    MapCharacter& c = play.chars[4];
    c.x = 400;
    c.y = 200;
    c.speed = 0;
    c.shown = true;
    c.sideways = true;
    c.picture = 8;
    chatter.Main.Show = false;
  }

  TripRecord record;
  DigChance dig{record, kMapWidth, kMapHeight};
  MapPlay play{record, dig};
  MapPictures pictures;
  PlacePoints places62{};
  std::array<int, kTripPlaces> counts{};
  MarkerWalk walk, arrival;
  MapPlayFrame frame;
  std::deque<int> mapDraws;
};

TEST_F(MascotChatterTest, FrequencyZeroShowsMascotBalloonsOnlyOnAClick) {
  chatter.Ruma.Frequency = 0;
  for (int i = 0; i < 30; ++i) play.Step(pictures, frame);
  EXPECT_EQ(chatter.Ruma.Timers[2], 0);
  // A click beside the mascot does nothing, one on it starts its balloon.
  EXPECT_FALSE(play.ClickMascot(QPoint(300, 100)));
  EXPECT_TRUE(play.ClickMascot(QPoint(play.chars[4].x + 30, play.chars[4].y + 40)));
  EXPECT_EQ(chatter.Ruma.Timers[2], 1);
  play.Step(pictures, frame);
  EXPECT_EQ(chatter.Ruma.Timers[2], 2);
  const BalloonPicture& b = chatter.Ruma.Balloons[2];
  ASSERT_FALSE(b.Bitmap.isNull());
  // Drawn with its top at the mascot's y + 40, centred on x + 22: the fill
  // between the frame and the picture.
  const int left = play.chars[4].x + 22 - b.Bitmap.width() / 2;
  const QColor fill = pictures.work.pixelColor(left - 2, play.chars[4].y + 40 + b.Bitmap.height() / 2);
  EXPECT_EQ(fill, b.BrushColor);
  // It stays ShowSeconds seconds (ten ticks a second), then ends.
  for (int i = 0; i < chatter.Ruma.ShowSeconds * 10 - 2; ++i) play.Step(pictures, frame);
  EXPECT_EQ(chatter.Ruma.Timers[2], 0);
}

TEST_F(MascotChatterTest, TheNextMascotInTurnIsAskedAtRandom) {
  chatter.Ruma.Frequency = 20;
  // The special character crosses without vu, so no sighting starts.
  MapCharacter& special = play.chars[2];
  special.x = 100;
  special.y = 60;
  special.speed = 1;
  special.picture = 6;
  int chance = 199;
  play.hooks.random = [&](int n) { return n == 200 ? chance : n > 1 ? n - 1 : 0; };
  play.talkIndex = 1;
  play.Step(pictures, frame);
  EXPECT_EQ(chatter.Ruma.Timers[2], 0);  // Random(200) = 199 is not below 20
  chance = 19;
  play.Step(pictures, frame);
  EXPECT_EQ(play.talkIndex, 2);
  EXPECT_EQ(chatter.Ruma.Timers[2], 2);  // started and drawn in the same frame
  // The next turn waits while the current mascot talks.
  play.Step(pictures, frame);
  EXPECT_EQ(play.talkIndex, 2);
  // A mascot that is not flying is skipped, and nobody is asked during a sighting.
  chatter.Ruma.Timers.fill(0);
  play.Step(pictures, frame);
  EXPECT_EQ(play.talkIndex, 3);
  EXPECT_EQ(chatter.Ruma.Timers[3], 0);
  play.talkIndex = 1;
  play.sighting = 3;
  play.Step(pictures, frame);
  EXPECT_EQ(chatter.Ruma.Timers[2], 0);
}

TEST_F(MascotChatterTest, AMascotThatAppearsHasItsLineReady) {
  EXPECT_TRUE(chatter.Ruma.Balloons[3].Bitmap.isNull());
  play.FireRadarRequest(5);
  EXPECT_FALSE(chatter.Ruma.Balloons[3].Bitmap.isNull());
  EXPECT_EQ(play.sighting, 1);
}

TEST_F(MascotChatterTest, WithShowOffTheMapDrawsNoMainBalloonAndNoLineAdvances) {
  chatter.Main.Show = false;
  for (int i = 0; i < 20; ++i) play.Step(pictures, frame);
  EXPECT_EQ(chatter.Main.LineCount, 0);
  EXPECT_TRUE(chatter.Main.Balloon.Bitmap.isNull());
  chatter.Main.Show = true;
  play.Step(pictures, frame);
  EXPECT_EQ(chatter.Main.LineCount, 3);
}

}  // namespace
}  // namespace pm
