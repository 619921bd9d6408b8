// The world-trip page offscreen: clicks on the map and the map timer stepped
// by hand.
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>
#include <deque>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/random/SimpleRandom.h"
#include "foundation/text/Cp932.h"
#include "rewards/News.h"
#include "rewards/TextLines.h"
#include "trip/MapData.h"
#include "trip/MapPage.h"
#include "trip/PlayersAtPlaceWindow.h"
#include "trip/RadarBonusWindow.h"
#include "trip/RadarWindow.h"
#include "trip/StoryText.h"
#include "trip/TripCityWindow.h"
#include "trip/TripStore.h"
#include "trip/hunt/TreasureHunt.h"

using namespace pm;

// QtTest runs each private slot as a test, apart from init(), which it calls before each one.
// Pages get at trip_ and rest_ through host functions that return references, so a test can change
// the state and see the page's changes without copying. Because Q_OBJECT stands in a .cpp file,
// the generated .moc file has to be included at the end.
class TripWindows : public QObject {
  Q_OBJECT

 private:
  // One folder serves the tests of the whole class, which is why init() has to empty it.
  QTemporaryDir dir_;
  RestTimeState rest_;
  TripState trip_;
  std::vector<int> stories_;
  // The clock handed to the page. init() does not reset it, so tests add to it instead of setting
  // it, and it does not run backwards from one test to the next.
  std::int64_t now_ = 0;

  // Builds a page whose draws, date, clock and sound length are fixed. Stories are only noted in
  // stories_ and reported as shown, so no window opens. The page keeps functions that capture this
  // object and must not outlive it.
  std::unique_ptr<TripMapPage> MakePage() {
    MapPageHost host;
    host.trip = [this]() -> TripState& { return trip_; };
    host.rest = [this]() -> const RestTimeState& { return rest_; };
    host.showTripStory = [this](int place) {
      stories_.push_back(place);
      return true;
    };
    host.timerHooks.random = [](int) { return 1; };
    host.timerHooks.today = [] { return QDate(2024, 7, 1); };
    host.timerHooks.clock = [this] { return now_; };
    host.timerHooks.playWalkStart = [] { return 700; };  // the start sound's length
    auto page = std::make_unique<TripMapPage>(nullptr, host);
    page->resize(kMapWidth, kMapHeight);
    MapData map;
    LoadMapData(map, "");
    page->LoadMap(map, BuiltinMapPicture());
    return page;
  }

  // A computer player's trip line at a place.
  std::string Line(const std::string& name, int place) {
    TripRecord r;
    r.PlaceIndex = place;
    r.PlaceCodes[place] = 930;
    return MakeTreasureLine(r, rest_, name, "10");
  }

 private slots:
  void init() {
    DataStore().MarkerCheckOff = true;
    rest_ = RestTimeState();
    rest_.restTimeFolder = dir_.path().toStdString() + "/";
    // Every test starts from empty rest-time files.
    for (const QFileInfo& f : QDir(dir_.path()).entryInfoList(QDir::Files)) QFile::remove(f.filePath());
    rest_.playerName = "はなこ";
    rest_.playerCode = "ABCDEFGHIJ0123456789";
    trip_ = TripState();
    stories_.clear();
  }

  void clickNearAPlaceOpensItsStory() {
    trip_.record.PlaceIndex = 5;
    // Each earlier place is marked as left toward the next one without a find, so code i + 1 at
    // place i makes a trip that agrees with PlaceIndex 5.
    for (int i = 0; i < 5; ++i) trip_.record.PlaceCodes[i] = static_cast<std::uint16_t>(i + 1);
    trip_.record.PlaceCodes[5] = 930;
    // With the snapshot equal to the record there is no unsaved change when the test begins.
    trip_.snapshot = SnapshotOf(trip_.record);
    auto page = MakePage();
    page->show();
    page->Timer().mapState = MapStateKind::Idle;
    const QPoint p3 = page->Places()[3];
    // An offset of 9 to the right and 10 up still belongs to place 3, while 10 to the right does
    // not. The top edge is inside and the right edge outside.
    QTest::mouseClick(page->imMap, Qt::LeftButton, {}, p3 + QPoint(9, -10));
    QCOMPARE(stories_, std::vector<int>{3});
    QTest::mouseClick(page->imMap, Qt::LeftButton, {}, p3 + QPoint(10, 0));  // the right edge is outside
    QTest::mouseClick(page->imMap, Qt::LeftButton, {}, QPoint(2, 430));      // open sea
    QCOMPARE(stories_.size(), std::size_t(1));
  }

  void playersWindowListsOwnLineFirst() {
    TripRecord other;
    other.PlaceIndex = 4;
    other.Treasures = 12;
    other.Successes = 1;
    other.Chances = 2;
    // The player at place 9 must not be listed. The player's own entry is in none of these lines
    // and comes from trip_.record, which gives three names in all.
    Put({Line("ロボ", 4), MakeTreasureLine(other, rest_, std::string("ゴン"), "10"), Line("ミミ", 9)});
    trip_.record.PlaceIndex = 4;
    trip_.record.Treasures = 2;
    trip_.record.PlaceDates[4] = "2024/07/01";
    const PlaceListing listing = ListPlayersAtPlace(TripFilePath(rest_), 4, trip_.record, "はなこ");
    QString caption, text, background;
    // The hook is handed the finished window in place of the normal showing, so the test can read
    // it and close it with Escape.
    MapPlayerShowHook() = [&](PlayersAtPlaceWindow& form) {
      form.show();
      caption = form.windowTitle();
      text = form.Memo1->toPlainText();
      background = form.Memo1->palette().color(QPalette::Base).name();
      QTest::keyClick(&form, Qt::Key_Escape);
      QVERIFY(!form.isVisible());
      // Pictures are saved only when the environment variable is set; the checks do not depend on
      // them.
      if (qEnvironmentVariableIsSet("PELMORA_TRIP_SHOT2")) {
        form.show();
        form.grab().save(qEnvironmentVariable("PELMORA_TRIP_SHOT2"));
      }
    };
    ShowPlayersAtPlace(listing, QString(), 11);
    // The hook is global and captures local variables by reference, so it must be cleared before
    // they go out of scope.
    MapPlayerShowHook() = nullptr;
    QCOMPARE(caption, QStringLiteral("4番目の旅行地にいるプレイヤー （3名）"));
    const QStringList lines = text.split('\n');
    // One heading line and three players.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QStringLiteral("名前                  宝物 成功率  レア 到着日"));
    QVERIFY(lines[1].startsWith(QStringLiteral("はなこ")));
    QVERIFY(lines[2].startsWith(QStringLiteral("ゴン")));  // most treasures first
    QVERIFY(lines[3].startsWith(QStringLiteral("ロボ")));
    QCOMPARE(background, QStringLiteral("#ffffc8"));
  }

  // Digging by keyboard: moves add up from the current place, and the dig goes to the position
  // reached. The host only records the coordinates, so no chance is used up.
  void arrowKeysMoveTheDigPositionAndCtrlDigs() {
    trip_.record.PlaceIndex = 9;
    trip_.record.PlaceCodes[9] = 928;
    std::vector<QPoint> digs;
    MapPageHost host;
    host.trip = [this]() -> TripState& { return trip_; };
    host.rest = [this]() -> const RestTimeState& { return rest_; };
    host.digTry = [&](int x, int y) { digs.emplace_back(x, y); };
    TripMapPage page(nullptr, host);
    MapData map;
    LoadMapData(map, "");
    page.LoadMap(map, BuiltinMapPicture());
    page.Timer().mapState = MapStateKind::Digging;
    const QPoint start = page.Places()[9];
    QCOMPARE(page.DigPosition(), start);
    page.MoveDigPosition(1, 0);
    page.MoveDigPosition(0, -1);
    page.MoveDigPosition(0, -1);
    page.ClickAtPointer();
    // A step is 5 pixels: one to the right and two up give (5, -10).
    QCOMPARE(digs, std::vector<QPoint>{start + QPoint(5, -10)});
    page.MoveDigPosition(-1000, 1000);  // kept on the map
    // The position is held within the map, so the largest y is kMapHeight − 1 and not kMapHeight.
    QCOMPARE(page.DigPosition(), QPoint(0, kMapHeight - 1));

    // The arrow keys reach the dig position from any control of the window
    // while digging, and are left alone otherwise.
    page.MoveDigPosition(1000, -1000);
    // A line edit uses the arrow keys itself, so it shows that the page takes them first while
    // digging.
    auto* other = new QLineEdit(&page);
    page.show();
    // Key events need a window that is really on show, so the test waits for it.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QPoint corner = page.DigPosition();
    QTest::keyClick(other, Qt::Key_Left);
    QTest::keyClick(other, Qt::Key_Down);
    QCOMPARE(page.DigPosition(), corner + QPoint(-5, 5));
    page.Timer().SetMapState(MapStateKind::Idle);
    QTest::keyClick(other, Qt::Key_Left);
    QCOMPARE(page.DigPosition(), corner + QPoint(-5, 5));
  }

  // Follows a find to the next place: the click books the walk in the place code, the clock
  // releases it, and the arrival saves the trip.
  void clickInReadyStateStartsTheWalk() {
    Put({Line("ロボ", 7)});
    trip_.record.PlaceIndex = 5;
    trip_.record.PlaceCodes[5] = 923;
    trip_.record.PlaceCodes[6] = 999;
    trip_.snapshot = SnapshotOf(trip_.record);
    auto page = MakePage();
    page->show();
    QCOMPARE(page->Players().counts[7], 1);
    page->Timer().mapState = MapStateKind::Ready;
    QTest::mouseClick(page->imMap, Qt::LeftButton, {}, QPoint(500, 300));
    // 923 stands for 3 treasures at a place not yet left. Starting the walk turns it into 3 × 100
    // + 6, the treasures and the next place.
    QCOMPARE(int(trip_.record.PlaceCodes[5]), 306);
    QVERIFY(page->Walk().Active);
    QCOMPARE(page->Timer().mapState, MapStateKind::Walking);
    // The start sound holds the walk; then the timer walks the marker to
    // place 6: the arrival saves the trip and opens the story.
    page->Tick(RestPage::Map);
    QCOMPARE(page->Walk().Step, 0);
    now_ += 700;
    // The limit of 200 ticks makes a walk that never ends fail the next check instead of hanging
    // the test.
    for (int i = 0; i < 200 && page->Walk().Active; ++i) page->Tick(RestPage::Map);
    QCOMPARE(trip_.record.PlaceIndex, 6);
    QCOMPARE(int(trip_.record.PlaceCodes[6]), 900);
    QCOMPARE(stories_, std::vector<int>{6});
    QVERIFY(ReadCryptFile(TripFilePath(rest_)).find("はなこ") != std::string::npos);
    // The other player is still counted at place 7 after the arrival has rewritten the trip file.
    QCOMPARE(page->Players().counts[7], 1);
    if (qEnvironmentVariableIsSet("PELMORA_TRIP_SHOT"))
      page->grab().save(qEnvironmentVariable("PELMORA_TRIP_SHOT"));
  }

  // The dig chance works directly on the local record, so the code written on closing can be read
  // from it. With draws fixed at 0 the start is the same each time.
  void radarWindowKeysAndClosing() {
    TripRecord record;
    record.PlaceIndex = 3;
    record.Radars = 2;
    // Counts for the four kinds in order. Kind 3 has none left, which the refusal below needs.
    record.Measurements = {1, 2, 0, 1};
    DigChance dig(record, kMapWidth, kMapHeight);
    dig.hooks.random = [](int) { return 0; };
    dig.Start();
    RadarWindow radar(dig);
    radar.ShowForChance();
    QVERIFY(radar.isVisible());
    QCOMPARE(radar.lbChance->text(), QStringLiteral("発掘トライ 4回"));
    // Labels count from 0 and Selected counts from 1, so lbRadar[1] belongs to the kind that key 2
    // selects.
    QCOMPARE(radar.lbRadar[1]->text(), QStringLiteral("2回"));
    // "2" twice selects and deselects 3軸測定.
    QTest::keyClick(&radar, Qt::Key_2);
    QCOMPARE(dig.win.radar.Selected, 2);
    QVERIFY(radar.cbRadar[1]->font().bold());
    QTest::keyClick(&radar, Qt::Key_2);
    QCOMPARE(dig.win.radar.Selected, 0);
    // A kind with none left: the message, and nothing chosen.
    {
      MessageTestHook hook;
      QTest::keyClick(&radar, Qt::Key_3);
      QCOMPARE(dig.win.radar.Selected, 0);
      QVERIFY(!radar.cbRadar[2]->isChecked());
      QCOMPARE(hook.records().size(), std::size_t{1});
      QVERIFY(QString::fromStdString(hook.records()[0].text)
                  .startsWith(QStringLiteral("このレーダー拡張測定は使用できません。")));
    }
    // Closing before the first click asks; No keeps the chance.
    {
      MessageTestHook hook;
      hook.answer(MsgResult::No);
      QTest::keyClick(&radar, Qt::Key_Escape);
      QVERIFY(radar.isVisible());
      QCOMPARE(dig.DigResult, 0);
      QVERIFY(QString::fromStdString(hook.records()[0].text)
                  .endsWith(QStringLiteral("まだ一回も発掘していませんが，終了してもいいですか。")));
      // The tune's copy lies in the private temporary folder under a name
      // of its own, and goes with the window.
      const QString copy = QString::fromStdString(radar.TempCopy);
      QVERIFY(copy.contains(QStringLiteral("/Temp001-")));
      QVERIFY(QFile::exists(copy));
      hook.answer(MsgResult::Yes);
      radar.btClose->click();
      QVERIFY(!radar.isVisible());
      QVERIFY(!QFile::exists(copy));
      // Giving up before the first dig ends the chance with result 2 and leaves code 928 at the
      // place, the code for a dig without treasure.
      QCOMPARE(dig.DigResult, 2);
      QCOMPARE(int(record.PlaceCodes[3]), 928);
    }
  }

  // Plays one chance from start to end with two clicks, a miss and a hit. The draws are seeded,
  // and the checks use the spot and the find the page has drawn instead of fixed numbers.
  void wholeChanceOnTheMap() {
    // Seeded: the chance's draws come from the simple generator.
    SetRandSeed(20240701);
    trip_.record.PlaceIndex = 4;
    trip_.record.PlaceCodes[4] = 928;
    trip_.record.Radars = 5;
    trip_.snapshot = SnapshotOf(trip_.record);
    MapPageHost host;
    host.trip = [this]() -> TripState& { return trip_; };
    host.rest = [this]() -> const RestTimeState& { return rest_; };
    std::vector<std::int64_t> paid;
    // The bonus goes to a list instead of the player's points, so the test also sees whether it is
    // paid more than once.
    host.digHooks.payBonus = [&](std::int64_t gain) { paid.push_back(gain); };
    host.timerHooks.clock = [this] { return now_; };
    host.digSettings = [] {
      DigSettings d;
      d.triesPerChance = 3;
      d.bonusPoints = 1000;
      return d;
    };
    TripMapPage page(nullptr, host);
    MapData map;
    LoadMapData(map, "");
    page.LoadMap(map, BuiltinMapPicture());
    page.show();
    page.StartDigChance();
    QCOMPARE(page.Timer().mapState, MapStateKind::Digging);
    QVERIFY(page.Radar()->isVisible());
    QCOMPARE(trip_.record.Chances, 1);
    if (!qEnvironmentVariable("PELMORA_TRIP_SHOT").isEmpty())
      page.Pictures().work.save(qEnvironmentVariable("PELMORA_TRIP_SHOT") + QStringLiteral(".intro.png"));
    page.Dig().storms.clear();  // no storm may break this radar
    // A click far from the spot, measured by both timers ticked by hand.
    const QPoint spot = page.Dig().TreasureSpot;
    // Going right only from an x below 480 keeps the click at 779 or less, and going left only
    // from 480 up keeps it at 180 or more.
    const QPoint far(spot.x() < 480 ? spot.x() + 300 : spot.x() - 300, spot.y());
    QTest::mouseClick(page.imMap, Qt::LeftButton, {}, far);
    QVERIFY(page.Dig().radarMeasuring);
    if (!qEnvironmentVariable("PELMORA_TRIP_SHOT").isEmpty()) {
      // These extra ticks only bring the picture to a visible stage; the loop below finishes the
      // measurement whether they ran or not.
      for (int i = 0; i < 40; ++i) page.HakTreTimer();
      page.Pictures().work.save(qEnvironmentVariable("PELMORA_TRIP_SHOT") + QStringLiteral(".measure.png"));
    }
    // The map and the radar window each have a timer that takes part in a measurement, so both are
    // ticked in turn. The bound of 400 stops a measurement that never ends.
    for (int i = 0; i < 400 && page.Dig().radarMeasuring; ++i) {
      page.HakTreTimer();
      page.Radar()->Timer1Timer();
    }
    // One of the 3 tries is used, and the result stays 0 because the chance goes on.
    QCOMPARE(page.Dig().win.TriesLeft, 2);
    QCOMPARE(page.Dig().DigResult, 0);
    QVERIFY(page.Radar()->lbChance->text().endsWith(QStringLiteral("残り2回")));
    // The second click hits.
    QTest::mouseClick(page.imMap, Qt::LeftButton, {}, spot);
    for (int i = 0; i < 400 && page.Dig().radarMeasuring; ++i) {
      page.HakTreTimer();
      page.Radar()->Timer1Timer();
    }
    QCOMPARE(page.Dig().DigResult, 1);
    QCOMPARE(page.Timer().mapState, MapStateKind::Walking);
    const int found = page.Dig().found;
    // Codes of the form 920 + n hold the find until the walk starts, so 3 treasures would be
    // stored as 923.
    QCOMPARE(int(trip_.record.PlaceCodes[4]), 920 + found);
    QCOMPARE(trip_.record.Treasures, found);
    // The miss and the hit both count as tries.
    QCOMPARE(trip_.record.TotalTries, 2);
    // One payment is expected: the 1000 bonus points times the treasures found times the picture's
    // kind.
    QCOMPARE(paid, std::vector<std::int64_t>{std::int64_t{1000} * found * page.Dig().pictureKind});
    // The find shows (after its sound) until the radar closes; then the map
    // is back at the place.
    now_ += 60000;
    for (int i = 0; i < 60; ++i) page.HakTreTimer();
    QVERIFY(page.Dig().findTick > 50);
    const QString shot = qEnvironmentVariable("PELMORA_TRIP_SHOT");
    if (!shot.isEmpty()) {
      for (int i = 0; i < 400; ++i) page.HakTreTimer();
      page.Pictures().work.save(shot + QStringLiteral(".find.png"));
      page.Radar()->grab().save(shot + QStringLiteral(".radar.png"));
    }
    page.Radar()->btClose->click();
    // Closing the radar alone does not change the map; the next tick sets it to Idle and stops the
    // dig timer.
    page.HakTreTimer();
    QCOMPARE(page.Timer().mapState, MapStateKind::Idle);
    QVERIFY(!page.tmHakTre->isActive());
  }

  void placePicturesDifferFromTheirNeighbours() {
    QImage previous;
    const QString shot = qEnvironmentVariable("PELMORA_TRIP_SHOT");
    // Four columns and 16 rows give 64 cells, enough for the 62 places.
    QImage sheet(400 * 4, 225 * 16, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    for (int i = 0; i < kTripPlaces; ++i) {
      const QImage img =
          CityPictureResource(QStringLiteral("JPG_%1").arg(i, 2, 10, QLatin1Char('0')).toStdString());
      QCOMPARE(img.size(), QSize(400, 225));
      // A picture is compared only with the one before it, so two places further apart could share
      // one unnoticed.
      if (!previous.isNull()) QVERIFY(img != previous);
      previous = img;
      p.drawImage((i % 4) * 400, (i / 4) * 225, img);
    }
    QCOMPARE(CityPictureResource("MAP_CHARA").size(), QSize(840, 70));
    if (!shot.isEmpty()) {
      sheet.save(shot + QStringLiteral(".places.png"));
      CityPictureResource("MAP_CHARA").save(shot + QStringLiteral(".chara.png"));
    }
  }

  void placeWindowScenes() {
    TripRecord record;
    record.PlaceIndex = 9;
    record.Radars = 1;
    std::deque<int> draws;
    CityHost host;
    // Hands out the queued draws in order and 0 once they run out. A queued value is cut to n − 1
    // to stay in the range a real draw would have.
    host.random = [&](int n) {
      if (draws.empty()) return 0;
      const int v = draws.front();
      draws.pop_front();
      return std::min(v, n - 1);
    };
    host.record = [&]() -> TripRecord& { return record; };
    int saves = 0;
    host.saveTrip = [&] { ++saves; };
    int helps = 0;
    std::vector<int> keyUps;
    host.showHelp = [&] { ++helps; };
    host.mainKeyUp = [&](QKeyEvent* e) { keyUps.push_back(e->key()); };
    {
      // F1 opens the help page; every key-up reaches the main window.
      TripCityWindow city(host);
      QTest::keyClick(&city, Qt::Key_F1);
      QTest::keyRelease(&city, Qt::Key_Tab);
      QCOMPARE(helps, 1);
      // keyClick sends a press and a release, so F1 appears here as well as Tab.
      QCOMPARE(keyUps, (std::vector<int>{Qt::Key_F1, Qt::Key_Tab}));
    }
    // Sets up a window for place 9. TitleTag holds the bonus, the two message tags the 5000 points
    // a step costs, and PointTag the points held, which the scenes below work with.
    auto make = [&](int code, int points) {
      auto city = std::make_unique<TripCityWindow>(host);
      city->TitleTag = 10000;
      city->Mes1Tag = 5000;
      city->Mes2Tag = 5000;
      city->PointTag = points;
      city->PlaceIndex = 9;
      city->PlaceCode = static_cast<std::uint16_t>(code);
      city->FlyLine1 = "♪ひとつずつ～♪";
      city->FlyLine2 = "♪コツコツ～♪";
      return city;
    };
    // A dig chance held from before: scenario 1, the dig button enabled at
    // the end, and with points and a radar it digs at once (code 928).
    {
      auto city = make(913, 8000);
      // No draw is queued: a place at code 913 already has its chance, so the scenario must not
      // depend on chance.
      draws = {};
      city->Prepare();
      QCOMPARE(city->Scenario, 1);
      QVERIFY(city->Timer[0]->isActive());
      QVERIFY(!city->btAction->isEnabled());
      QCOMPARE(city->btAction->text(), QStringLiteral("宝を発掘する"));
      // The timer is called by hand until the scene stops it, with 40 calls as the limit.
      for (int i = 0; i < 40 && city->Timer[0]->isActive(); ++i) city->Timer1Timer();
      QCOMPARE(int(city->PlaceCode), 913);
      QVERIFY(city->btAction->isEnabled());
      city->btActionClick();
      QCOMPARE(city->result(), kCityDig);
      QCOMPARE(int(record.PlaceCodes[9]), 928);
      QCOMPARE(saves, 1);
    }
    // " 鉄ぱーーん。 " leaves out step 24.
    {
      auto city = make(903, 8000);
      draws = {0};  // Random(2) = 0: scenario 1
      city->Prepare();
      // Jumps straight to the step before the branch, so the next draw decides the path.
      city->SceneStep[0] = 23;
      draws = {0};  // Random(6) = 0
      city->Timer1Timer();
      QCOMPARE(city->Sub, 1);
      QCOMPARE(city->SceneStep[0], 25);
      QCOMPARE(city->Timer[0]->interval(), 2000);
      city->Timer1Timer();  // step 25 hands the chance over at step 26
      city->Timer1Timer();
      // The chance is recorded by adding 10: 903 becomes 913.
      QCOMPARE(int(city->PlaceCode), 913);
    }
    // Scenario 2: the bonus raises the points strip and the code is 931.
    {
      auto city = make(904, 3000);
      draws = {1, 5};  // Random(2) = 1, Random(100) = 5 < 10: scenario 2
      city->Prepare();
      QCOMPARE(city->Scenario, 2);
      draws = {};
      for (int i = 0; i < 40 && city->Timer[0]->isActive(); ++i) city->Timer1Timer();
      // The window keeps 931 to tell its caller that the bonus was won, while the record already
      // gets 930, so a saved trip does not hold the bonus code.
      QCOMPARE(int(city->PlaceCode), 931);
      // 3000 points plus the bonus of 10000. That covers the 5000 needed to travel, so the
      // shortfall below is 0.
      QCOMPARE(city->PointTag, 13000);
      QCOMPARE(city->btAction->text(), QStringLiteral("次の旅行地に行く"));
      QCOMPARE(city->Shortfall, 0);
      QCOMPARE(int(record.PlaceCodes[9]), 930);
      city->btActionClick();
      QCOMPARE(city->result(), kCityTravel);
    }
    // Too few points: the button runs away and the skit names the shortfall.
    {
      auto city = make(930, 1200);
      city->Prepare();
      // 5000 needed less 1200 held.
      QCOMPARE(city->Shortfall, 3800);
      QVERIFY(city->btAction->isEnabled());
      city->btActionClick();
      // The click starts the skit's timer and leaves the result at 0, so the window stays open.
      QVERIFY(city->Timer[1]->isActive());
      QCOMPARE(city->result(), 0);
      for (int i = 0; i < 8; ++i) city->Timer2Timer();
      QCOMPARE(city->SceneStep[1], 8);
      if (!qEnvironmentVariable("PELMORA_TRIP_SHOT").isEmpty())
        city->composite.save(qEnvironmentVariable("PELMORA_TRIP_SHOT") + QStringLiteral(".skit.png"));
      // <Ctrl> on a hidden or disabled button does nothing.
      city->btAction->setEnabled(false);
      QTest::keyClick(city.get(), Qt::Key_Control);
      QCOMPARE(city->result(), 0);
    }
  }

  void departureAndReturnStories() {
    TripRecord record;
    record.Treasures = 12;
    CityHost host;
    // Each draw gives the middle of its range, so the stories run the same way on each run.
    host.random = [](int n) { return n / 2; };
    host.record = [&]() -> TripRecord& { return record; };
    bool seen = false;
    host.departureSeen = [&] { seen = true; };
    // The departure: fast-forward before step 16 leaves out the mascot's
    // appearance; at step 98 the button is enabled and the story seen.
    {
      TripCityWindow city(host);
      // A negative TitleTag selects a story instead of a place: -1 the departure and -2 the
      // return.
      city.TitleTag = -1;
      city.PlaceIndex = 0;
      city.PlaceCode = 930;
      city.Prepare();
      QVERIFY(city.Timer[2]->isActive());
      QVERIFY(!city.btAction->isEnabled());
      for (int i = 0; i < 5; ++i) city.Timer3Timer();
      city.bbCity->setText(QStringLiteral("早送り"));
      city.bbCity->show();
      QTest::keyClick(&city, Qt::Key_F5);
      QCOMPARE(city.StoryTag, 300);
      // Fast-forward sets the speed in StoryTag and applies it to the running timer as well, so
      // the wait already under way is shortened too.
      QCOMPARE(city.Timer[2]->interval(), 300);
      while (city.SceneStep[2] <= 16) city.Timer3Timer();
      // The skip happens when step 16 is reached, not at the key press, and goes from there to
      // step 61.
      QCOMPARE(city.SceneStep[2], 61);
      while (city.SceneStep[2] <= 70) city.Timer3Timer();
      if (!qEnvironmentVariable("PELMORA_TRIP_SHOT").isEmpty())
        city.composite.save(qEnvironmentVariable("PELMORA_TRIP_SHOT") + QStringLiteral(".departure.png"));
      while (city.SceneStep[2] <= 98) city.Timer3Timer();
      QVERIFY(city.btAction->isEnabled());
      QVERIFY(seen);
      city.btActionClick();
      QCOMPARE(city.result(), kCityTravel);
    }
    // Fast-forward after step 16 only quickens the dialogue.
    {
      TripCityWindow city(host);
      city.TitleTag = -1;
      city.PlaceCode = 930;
      city.Prepare();
      while (city.SceneStep[2] <= 20) city.Timer3Timer();
      city.FastForward();
      city.Timer3Timer();
      // The loop above ends at step 21, so one more tick gives 22: past step 16 nothing is left
      // out.
      QCOMPARE(city.SceneStep[2], 22);
    }
    QCOMPARE(StoryDialogueLine(false, 0, 1, 123), QStringLiteral(" ついに帰ってきた～！ "));
    // The last argument is the number of days, which only the lines that name it use; the first
    // tells the departure (true) from the return (false).
    QCOMPARE(StoryDialogueLine(false, 0, 2, 123), QStringLiteral(" 123日ぶりだねー "));
    QCOMPARE(StoryDialogueLine(true, 17, 2, 0), QStringLiteral(" 行ってきまーす！ "));
    // The return: pair 0 names the days; closing asks until step 95.
    {
      TripCityWindow city(host);
      city.TitleTag = -2;
      // In the return story this tag carries the days of the trip, not a number of points.
      city.Mes1Tag = 123;
      city.PlaceCode = 903;
      city.Prepare();
      QVERIFY(city.btAction->isHidden());
      QVERIFY(city.Timer[3]->isActive());
      while (city.SceneStep[2] <= 18) city.Timer4Timer();
      QVERIFY(city.ConfirmClose);
      {
        MessageTestHook hook;
        hook.answer(MsgResult::No);
        city.btClose->click();
        // After No the result is still 0, so the story stays open and can be played on below.
        QCOMPARE(city.result(), 0);
        QCOMPARE(hook.records().size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(hook.records()[0].text),
                 QStringLiteral("ストーリーを閉じます。いいですか。\r\n\r\n※現在のポイントは消去されます。"));
      }
      while (city.SceneStep[2] <= 100) city.Timer4Timer();
      QVERIFY(!city.ConfirmClose);
      if (!qEnvironmentVariable("PELMORA_TRIP_SHOT").isEmpty())
        city.composite.save(qEnvironmentVariable("PELMORA_TRIP_SHOT") + QStringLiteral(".return.png"));
      MessageTestHook hook;
      city.btClose->click();
      QCOMPARE(city.result(), kCityCancel);
      // The new hook has recorded nothing, so the window closed without asking.
      QVERIFY(hook.records().empty());
    }
  }

  void storyTextInTheBox() {
    QTextEdit box;
    ShowCityStoryText(&box, "<bg=E0F0FF>ようこそ<w>大きな<r>宝</r>の島</w>へ");
    QCOMPARE(box.toPlainText(), QStringLiteral("ようこそ大きな宝の島へ"));
    // The colour in the tag is written blue, green, red: E0F0FF gives red FF, green F0 and blue
    // E0.
    QCOMPARE(box.palette().color(QPalette::Base), QColor(0xFF, 0xF0, 0xE0));
    QTextCursor c(box.document());
    // A cursor's format is that of the character before it. The eighth character is 宝, so position
    // 8 reads its format and position 7 would still read な.
    c.setPosition(8);  // inside 宝
    QCOMPARE(c.charFormat().fontWeight(), int(QFont::Bold));
    QCOMPARE(c.charFormat().foreground().color(), QColor(215, 0, 0));
    c.setPosition(6);  // 大きな: bold and black
    QCOMPARE(c.charFormat().fontWeight(), int(QFont::Bold));
    QVERIFY(c.charFormat().foreground().color() != QColor(215, 0, 0));
    // The cursor is back at the start, so a long story shows from its first line.
    QCOMPARE(box.textCursor().position(), 0);
  }

  // Leads the hunt through the outcomes of a story in one continuous trip, so each part begins
  // with the points and codes the part before it left. A part moved or removed changes the
  // expected sums after it.
  void tripStoryOutcomes() {
    SettingsValues settings;
    settings.TravelPoints = 5000;
    settings.DigPoints = 4000;
    settings.DigBonusPoints = 10000;
    // Entry 16 holds the points: Count is what can still be spent, and Total is the cumulative
    // sum, which spending does not lower.
    rest_.fruits[16].Count = 12000;
    rest_.fruits[16].Total = 50000;
    TripHost host;
    host.rest = [this]() -> RestTimeState& { return rest_; };
    host.settings = [&]() -> const SettingsValues& { return settings; };
    host.today = [] { return QDate(2024, 7, 5); };
    host.random = [](int n) { return n > 1 ? 1 : 0; };
    TreasureHunt hunt(host);
    QWidget parent;
    TripMapPage* page = hunt.CreateMapPage(&parent);
    TripRecord& r = hunt.Trip().record;
    r.PlaceIndex = 3;
    r.Radars = 2;
    r.PlaceCodes[3] = 205;  // left with 2 treasures toward place 5
    r.PlaceDates[3] = "2024/07/01";
    r.PlaceDates[4] = "2024/07/03";
    // The labels of a place left before.
    std::function<int(TripCityWindow&)>& hook = CityShowHook();
    QString tre, mes1;
    hook = [&](TripCityWindow& city) {
      tre = city.lbTre->text();
      mes1 = city.lbCityMes1->text();
      return kCityCancel;
    };
    QVERIFY(hunt.ShowTripStory(3));
    QCOMPARE(tre, QStringLiteral("2個の宝物を発見"));
    // The departure date is the arrival date at the next place: from 1 July at place 3 to 3 July
    // at place 4 is a stay of 2 days.
    QCOMPARE(mes1, QStringLiteral("●出発日 2024/07/03 （滞在日数 2日）"));
    QCOMPARE(int(r.PlaceCodes[3]), 205);

    // Closed with the bonus won: both totals gain it, the code is 930.
    r.PlaceIndex = 4;
    r.PlaceCodes[4] = 900;
    QString button;
    hook = [&](TripCityWindow& city) {
      button = city.btAction->text();
      city.PlaceCode = PlaceCode::BonusWon;
      return kCityCancel;
    };
    QVERIFY(hunt.ShowTripStory(4));
    QCOMPARE(button, QStringLiteral("宝を発掘する"));
    QCOMPARE(int(r.PlaceCodes[4]), 930);
    // Cancel costs no travel points, so the 12000 only gain the bonus of 10000.
    QCOMPARE(rest_.fruits[16].Count, 22000);
    QCOMPARE(rest_.fruits[16].Total, 60000);

    // On to the next place with a prepared find: the travel points go and
    // the sudden find comes instead of the walk.
    r.PreparedFind = 2;
    hook = [&](TripCityWindow& city) {
      button = city.btAction->text();
      return kCityTravel;
    };
    QVERIFY(hunt.ShowTripStory(4));
    QCOMPARE(button, QStringLiteral("次の旅行地に行く"));
    QCOMPARE(rest_.fruits[16].Count, 37000);  // − 5000 travel, + 2 × 10000 found
    QCOMPARE(r.SuddenFindNow, 2);
    QCOMPARE(page->Dig().DigResult, 1);
    QVERIFY(!page->Walk().Active);
    // The find leaves the radar open, and it has to be gone before the next story.
    page->Radar()->ForceClose();

    // Without a prepared find the walk starts.
    r.PreparedFind = 0;
    r.SuddenFindNow = 0;
    page->Timer().SetMapState(MapStateKind::Idle);
    QVERIFY(hunt.ShowTripStory(4));
    QVERIFY(page->Walk().Active);
    QCOMPARE(page->Timer().mapState, MapStateKind::Walking);
    // No treasure was found at place 4, so its code is just the next place, 5.
    QCOMPARE(int(r.PlaceCodes[4]), 5);

    // The dig button starts a dig chance.
    page->Walk().Active = 0;
    page->Timer().SetMapState(MapStateKind::Idle);
    r.PlaceIndex = 5;
    r.PlaceCodes[5] = 913;
    hook = [&](TripCityWindow&) { return kCityDig; };
    QVERIFY(hunt.ShowTripStory(5));
    QCOMPARE(page->Timer().mapState, MapStateKind::Digging);
    QVERIFY(page->Radar()->isVisible());
    // The walk started above cost 5000 and this chance 4000, which leaves 28000.
    QCOMPARE(rest_.fruits[16].Count, 37000 - 5000 - 4000);
    page->EndExcavationChance();

    // On to the next place with the bonus won: the bonus reaches the
    // cumulative points too, the travel points go from the rest-time points.
    page->Walk().Active = 0;
    page->Timer().SetMapState(MapStateKind::Idle);
    r.PlaceCodes[5] = 900;
    // The totals are read here, so the checks below show only what this step changes.
    const std::int32_t count = rest_.fruits[16].Count, total = rest_.fruits[16].Total;
    hook = [&](TripCityWindow& city) {
      city.PlaceCode = PlaceCode::BonusWon;
      return kCityTravel;
    };
    QVERIFY(hunt.ShowTripStory(5));
    QCOMPARE(rest_.fruits[16].Count, count + 10000 - 5000);
    QCOMPARE(rest_.fruits[16].Total, total + 10000);
    QVERIFY(page->Walk().Active);

    // A place not visited lists its players.
    int listed = 0;
    MapPlayerShowHook() = [&](PlayersAtPlaceWindow&) { ++listed; };
    r.PlaceCodes[20] = PlaceCode::NotVisited;
    QVERIFY(hunt.ShowTripStory(20));
    QCOMPARE(listed, 1);
    MapPlayerShowHook() = nullptr;
    hook = nullptr;
  }

  // Plays a trip through the real hunt, page and files: departure, two arrivals, then a jump to
  // the last place and the way home. The jump sets the record by hand, since walking all the
  // places would only repeat the first steps.
  void wholeTripFromDepartureToReturn() {
    MessageTestHook boxes;  // no box may stop the trip
    SetRandSeed(4711);
    SettingsValues settings;
    // Enough points that no travel cost can stop the trip; the settings stay at their defaults.
    rest_.fruits[16].Count = 100000;
    TripHost host;
    host.rest = [this]() -> RestTimeState& { return rest_; };
    host.settings = [&]() -> const SettingsValues& { return settings; };
    host.today = [] { return QDate(2024, 9, 1); };
    std::vector<bool> mapTimer;
    host.mapTimerRunning = [&](bool on) { mapTimer.push_back(on); };
    TreasureHunt hunt(host);
    QWidget parent;
    TripMapPage* page = hunt.CreateMapPage(&parent);
    // The clock is put into the hooks only now, because the hunt itself builds the page here.
    page->Timer().hooks.clock = [this] { return now_; };
    TripRecord& r = hunt.Trip().record;
    QCOMPARE(r.PlaceIndex, 0);
    QCOMPARE(int(r.PlaceCodes[0]), 930);
    std::vector<int> kinds;
    // Every story: the departure played to its end, the others walked on.
    CityShowHook() = [&](TripCityWindow& city) {
      // Notes -1 or -2 for the departure and return stories and the place number for the rest,
      // which gives the order of the stories in one list.
      kinds.push_back(city.TitleTag < 0 ? city.TitleTag : city.PlaceIndex);
      if (city.TitleTag == -1) {
        while (city.SceneStep[2] <= 98) city.Timer3Timer();
        city.btActionClick();
        return city.result();
      }
      if (city.TitleTag == -2) return kCityCancel;
      return kCityTravel;
    };
    // Moves the clock once, then ticks until the walk ends, but at most 400 times.
    auto walk = [&] {
      now_ += 100000;  // past the start sound
      for (int i = 0; i < 400 && page->Walk().Active; ++i) page->Tick(RestPage::Map);
    };
    QVERIFY(hunt.ShowTripStory(0));
    walk();
    QCOMPARE(r.PlaceIndex, 1);
    walk();  // the arrival's story walked on at once
    QCOMPARE(r.PlaceIndex, 2);
    // Only the first two entries are compared, because the second arrival has added its own story
    // by now.
    QCOMPARE((std::vector<int>{kinds.begin(), kinds.begin() + 2}), (std::vector<int>{-1, 1}));
    // The last place with 12 treasures: the walk comes home and the return
    // story's close brings the trip home.
    CityShowHook() = [&](TripCityWindow& city) {
      kinds.push_back(city.TitleTag < 0 ? city.TitleTag : city.PlaceIndex);
      return city.TitleTag == -2 ? kCityCancel : kCityTravel;
    };
    // The arrival at place 2 has already started another walk, which is stopped before the record
    // is moved to place 61.
    page->Walk().Active = 0;
    page->Timer().SetMapState(MapStateKind::Idle);
    // Place 61 is the last one, so travelling on from here leads home instead of to a place 62.
    r.PlaceIndex = 61;
    r.PlaceCodes[61] = 930;
    r.Treasures = 12;
    r.Successes = 6;
    r.Chances = 8;
    r.PlaceDates[1] = "2024/06/01";
    QVERIFY(hunt.ShowTripStory(61));
    walk();
    QCOMPARE(kinds.back(), -2);
    // The map timer rested while the return story was open.
    QCOMPARE(mapTimer, (std::vector<bool>{false, true}));
    const std::string trips = ReadCryptFile(TripFilePath(rest_));
    // The return moves the line: it must be gone from the trip file and found in the history.
    QVERIFY(trips.find("はなこ") == std::string::npos);
    QVERIFY(ReadCryptFile(TripHistoryPath(rest_)).find("はなこ") != std::string::npos);
    QFile news(QString::fromStdString(rest_.restTimeFolder + kNewsFileName));
    QVERIFY(news.open(QIODevice::ReadOnly));
    // The news file is stored in code page 932, so it has to be converted before it is compared
    // with Unicode text.
    const QString newsText = QString::fromStdString(Cp932ToUtf8(news.readAll().toStdString()));
    QVERIFY2(newsText.contains(QStringLiteral("日ぶりに帰国　（宝物12個，成功率")), qPrintable(newsText));
    // The next load is a new trip at home.
    QVERIFY(!hunt.Trip().RecordLoaded());
    hunt.LoadTripIfNeeded();
    QCOMPARE(hunt.Trip().record.PlaceIndex, 0);
    QCOMPARE(int(hunt.Trip().record.PlaceCodes[0]), 930);
    CityShowHook() = nullptr;
    QVERIFY(boxes.records().empty());
  }

  // The winners page's treasure list filled by the hunt; the sort button's
  // right click goes back one key.
  void treasureRankingOnTheWinnersPage() {
    QWidget page;
    auto* lb = new QLabel(&page);
    auto* bt = new QPushButton(&page);
    auto* memo = new QPlainTextEdit(&page);
    auto* header = new QPlainTextEdit(&page);
    auto* past = new QRadioButton(&page);
    page.resize(900, 400);
    bt->setGeometry(0, 0, 120, 30);
    page.show();
    TripHost host;
    host.rest = [this]() -> RestTimeState& { return rest_; };
    host.rankingControls = [&](TreasureRankingControls& c) {
      c.lbWinnerTre = lb;
      c.btWinnerTre = bt;
      c.memoWinnerTre = memo;
      c.memoWinnerTreT = header;
      c.rbTreKako = past;
      c.playerName = "はなこ";
      c.leagueTitleHint = "自分の成績";
      return true;
    };
    TreasureHunt hunt(host);
    TripRecord r;
    r.Treasures = 3;
    r.PlaceIndex = 4;
    const std::string mine = MakeTreasureLine(r, rest_, std::nullopt, "11");
    Put({Line("ロボ太", 7), mine});
    hunt.ShowTreasureRanking(0);
    QCOMPARE(memo->toPlainText().count(QLatin1Char('\n')), 1);
    // The player has 3 treasures and the other line none, so the player ranks first.
    QVERIFY(memo->toPlainText().startsWith(QStringLiteral("   1位   3個  はなこ")));
    QVERIFY(header->toPlainText().startsWith(QStringLiteral("  順位  宝物")));
    // The button names the key that a left click will show next, not the one on display.
    QCOMPARE(bt->text(), QStringLiteral("→ 成功率  "));
    QVERIFY(!memo->statusTip().contains(QStringLiteral("***")));
    QVERIFY(memo->statusTip().contains(QStringLiteral("発見した宝物の個数順に")));
    QCOMPARE(lb->statusTip(), QStringLiteral("発見した宝物の個数順に表示します。 自分の成績"));

    // A right click at key 0 shows key 11, a left click goes on to key 0.
    QTest::mouseClick(bt, Qt::RightButton);
    // One step back from key 0 wraps around to 11.
    QCOMPARE(bt->property("tag").toInt(), 11);
    QCOMPARE(lb->text(), QStringLiteral("宝探し●現在の旅行地(到着日)"));
    // By place the furthest player comes first, so the line at place 7 leads although it has no
    // treasures.
    QVERIFY(memo->toPlainText().startsWith(QStringLiteral(" 7番目(")));
    hunt.btWinnerTreClick();
    QCOMPARE(bt->property("tag").toInt(), 0);

    // Over the history (no file yet) keys 10 and 11 name the return date.
    past->setChecked(true);
    // Starting from 9, the two clicks show keys 10 and 11.
    bt->setProperty("tag", 9);
    hunt.btWinnerTreClick();
    QCOMPARE(bt->text(), QStringLiteral("→ 帰国日  "));
    hunt.btWinnerTreClick();
    QCOMPARE(bt->text(), QStringLiteral("→ ★宝物★"));
    QVERIFY(memo->toPlainText().isEmpty());

    // In own-line mode the page follows the player's line.
    past->setChecked(false);
    std::vector<std::string> lines;
    // Places 10 to 14 all lie ahead of the player at place 4, which puts the player's line sixth.
    for (int i = 0; i < 5; ++i) lines.push_back(Line("ロボ" + std::to_string(i), 10 + i));
    lines.push_back(mine);
    Put(lines);
    bt->setProperty("tag", 11);  // by place: the player at place 4 is last
    lb->setProperty("tag", 1);
    hunt.Ranking().TreasureShownPage[11][0] = 0;
    TreasureRankingSettings few;
    few.LinesPerPage = 4;
    host.rankingSettings = [few] { return few; };
    TreasureHunt paged(host);
    paged.ShowTreasureRanking(0);
    QCOMPARE(paged.Ranking().OwnRow[0].Page, 1);
    QCOMPARE(paged.Ranking().OwnRow[0].Line, 1);
    QVERIFY(memo->toPlainText().contains(QStringLiteral("はなこ")));
  }

  // The special character's catch opens the exchange at the next map tick;
  // a shortage keeps the window open, OK takes the items and gives the
  // measurements of both kinds.
  // The radar check is narrow by its counts; its title bar still shows the
  // whole title, on the small screen as well.
  void radarCheckShowsItsWholeTitle() {
    RadarCheckWindow window;
    window.startOnShow = false;
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("拡張測定できる回数"));
    // The width a title needs depends on the font, so it is worked out for the window's own title
    // and not fixed in the test.
    QVERIFY2(window.width() >= TitleBarWidthFor(window.windowTitle()),
             qPrintable(
                 QStringLiteral("%1 < %2").arg(window.width()).arg(TitleBarWidthFor(window.windowTitle()))));
    QVERIFY(window.frameGeometry().width() <= 1024);
  }

  void radarExchangeWindow() {
    MessageTestHook boxes;
    SettingsValues settings;
    // Each row holds three pairs of item number and amount for one measurement kind. Items count
    // from 1 here and from 0 in the settings, hence the − 1 when they are copied.
    const int costs[4][6] = {
        {1, 20, 2, 20, 5, 5}, {3, 20, 4, 20, 6, 5}, {1, 20, 3, 20, 7, 5}, {2, 20, 4, 20, 8, 5}};
    for (std::size_t n = 0; n < 4; ++n) {
      settings.Radars[n].Name = n == 0   ? "時短測定"
                                : n == 1 ? "３軸測定"
                                : n == 2 ? "距離測定"
                                         : "広範囲発掘";
      for (std::size_t j = 0; j < 3; ++j) {
        settings.Radars[n].ItemKind[j] = costs[n][2 * j] - 1;
        settings.Radars[n].Amount[j] = costs[n][2 * j + 1];
      }
    }
    TripHost host;
    host.rest = [this]() -> RestTimeState& { return rest_; };
    host.settings = [&]() -> const SettingsValues& { return settings; };
    // The two offers must differ in kind, so the repeated 2 is thrown away and a third draw is
    // needed. They are shown in order of kind, which puts kind 1 first.
    std::deque<int> draws = {2, 2, 0};  // kind 3, kind 3 again, kind 1
    host.random = [&](int n) {
      const int v = draws.empty() ? 0 : draws.front();
      if (!draws.empty()) draws.pop_front();
      return std::min(v, n - 1);
    };
    TreasureHunt hunt(host);
    QWidget parent;
    TripMapPage* page = hunt.CreateMapPage(&parent);
    for (std::size_t k = 0; k < 16; ++k) rest_.fruits[k].Count = 30;
    TripRecord& r = hunt.Trip().record;
    r.Measurements = {1, 2, 3, 4};
    int shown = 0;
    QStringList names;
    GetRadarShowHook() = [&](RadarBonusWindow& w) {
      ++shown;
      names << w.lbName[0]->text() << w.lbName[1]->text();
      // Two of each: item 1 is needed 80 times, 30 are held.
      w.udR[0]->setValue(2);
      w.udR[1]->setValue(2);
      w.btOKClick();
      // A shortage does not accept the window, so the test goes on to a smaller order in the same
      // window.
      if (w.result() == QDialog::Accepted) return int(QDialog::Accepted);
      // One of each is within reach.
      w.udR[0]->setValue(0);
      w.udR[1]->setValue(1);
      w.btOKClick();
      return w.result();
    };
    // The catch only marks the exchange as due; the window opens from the tick that follows.
    page->Play().hooks.exchangeDue();
    page->Tick(RestPage::Map);
    QCOMPARE(shown, 1);
    QCOMPARE(names, (QStringList{QStringLiteral("時短測定"), QStringLiteral("距離測定")}));
    QCOMPARE(boxes.texts(), std::vector<std::string>{"1番アイテムの個数が不足しています。"});
    // Only the second offer, kind 3, had a count of 1 when OK went through, so only the third
    // number rises, from 3 to 4.
    QCOMPARE(r.Measurements, (std::array<std::int32_t, 4>{1, 2, 4, 4}));
    QCOMPARE(rest_.fruits[0].Count, 10);  // item 1 × 20
    QCOMPARE(rest_.fruits[2].Count, 10);  // item 3 × 20
    QCOMPARE(rest_.fruits[6].Count, 25);  // item 7 × 5
    // The hit is settled: the next tick draws the map again.
    page->Tick(RestPage::Map);
    QCOMPARE(shown, 1);
    GetRadarShowHook() = nullptr;

    // The window itself: the premium box and the keys.
    RadarBonusWindow w(RadarBonusWindow::Host{});
    std::array<FruitData, 17> fruits{};
    fruits[9].Count = 1;
    RadarExchange offer;
    offer.offers[0].kind = 1;
    offer.offers[0].radar = settings.Radars[0];
    offer.offers[1].kind = 3;
    offer.offers[1].radar = settings.Radars[2];
    w.ShowRadarItemExchange(offer, fruits, false, 2);
    w.show();
    QTest::mouseClick(w.cbF4[1], Qt::LeftButton);
    // One click sets both offers to 100 and raises the minimum with them, so the count cannot be
    // lowered while the box is on. A second click brings the counts back to 0.
    QCOMPARE(w.udR[0]->value(), 100);
    QCOMPARE(w.udR[1]->minimum(), 100);
    QTest::mouseClick(w.cbF4[1], Qt::LeftButton);
    QCOMPARE(w.udR[1]->value(), 0);
    QVERIFY(w.lbGod->isHidden());
    QTest::keyClick(&w, Qt::Key_Escape);
    QCOMPARE(w.result(), int(QDialog::Rejected));
  }

 private:
  void Put(const std::vector<std::string>& lines) {
    // QVERIFY returns only from this helper; the test that called it goes on, already marked as
    // failed.
    QVERIFY(WriteCryptFile(TripFilePath(rest_), JoinRestTimeLines(lines)));
  }
};

// The talk settings window's tests (TalkWindows.cpp) run in the same program.
int RunTalkWindows(int argc, char** argv);

// The application object has to exist before a widget is created. Each run returns its number of
// failed tests, and the sum is the exit code, so 0 means that both passed.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TripWindows trip;
  int failed = QTest::qExec(&trip, argc, argv);
  failed += RunTalkWindows(argc, argv);
  return failed;
}
#include "TripWindows.moc"
