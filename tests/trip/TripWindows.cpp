// The world-trip page offscreen: clicks on the map and the map timer stepped
// by hand.
#include <QTemporaryDir>
#include <QtTest>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "rewards/TextLines.h"
#include "trip/MapData.h"
#include "trip/MapPage.h"
#include "trip/TFormMapPlayer.h"
#include "trip/TripStore.h"

using namespace pm;

class TripWindows : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  RestTimeState rest_;
  TripState trip_;
  std::vector<int> stories_;
  std::int64_t now_ = 0;

  std::unique_ptr<TMapPage> MakePage() {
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
    auto page = std::make_unique<TMapPage>(nullptr, host);
    page->resize(kMapWidth, kMapHeight);
    TMapData map;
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
    rest_.restTimeFolder = dir_.path().toStdString() + "/";
    rest_.playerName = "はなこ";
    rest_.playerCode = "ABCDEFGHIJ0123456789";
    trip_ = TripState();
    stories_.clear();
  }

  void clickNearAPlaceOpensItsStory() {
    trip_.record.PlaceIndex = 5;
    for (int i = 0; i < 5; ++i) trip_.record.PlaceCodes[i] = static_cast<std::uint16_t>(i + 1);
    trip_.record.PlaceCodes[5] = 930;
    trip_.snapshot = SnapshotOf(trip_.record);
    auto page = MakePage();
    page->show();
    page->Timer().mapState = MapStateKind::Idle;
    const QPoint p3 = page->Places()[3];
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
    Put({Line("ロボ", 4), MakeTreasureLine(other, rest_, std::string("ゴン"), "10"), Line("ミミ", 9)});
    trip_.record.PlaceIndex = 4;
    trip_.record.Treasures = 2;
    trip_.record.PlaceDates[4] = "2024/07/01";
    const PlaceListing listing = ListPlayersAtPlace(TripFilePath(rest_), 4, trip_.record, "はなこ");
    QString caption, text, background;
    MapPlayerShowHook() = [&](TFormMapPlayer& form) {
      form.show();
      caption = form.windowTitle();
      text = form.Memo1->toPlainText();
      background = form.Memo1->palette().color(QPalette::Base).name();
      QTest::keyClick(&form, Qt::Key_Escape);
      QVERIFY(!form.isVisible());
      if (qEnvironmentVariableIsSet("PELMORA_TRIP_SHOT2")) {
        form.show();
        form.grab().save(qEnvironmentVariable("PELMORA_TRIP_SHOT2"));
      }
    };
    ShowPlayersAtPlace(listing, QString(), 11);
    MapPlayerShowHook() = nullptr;
    QCOMPARE(caption, QStringLiteral("4番目の旅行地にいるプレイヤー （3名）"));
    const QStringList lines = text.split('\n');
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QStringLiteral("名前                  宝物 成功率  レア 到着日"));
    QVERIFY(lines[1].startsWith(QStringLiteral("はなこ")));
    QVERIFY(lines[2].startsWith(QStringLiteral("ゴン")));  // most treasures first
    QVERIFY(lines[3].startsWith(QStringLiteral("ロボ")));
    QCOMPARE(background, QStringLiteral("#ffffc8"));
  }

  void arrowKeysMoveTheDigPositionAndCtrlDigs() {
    trip_.record.PlaceIndex = 9;
    trip_.record.PlaceCodes[9] = 928;
    std::vector<QPoint> digs;
    MapPageHost host;
    host.trip = [this]() -> TripState& { return trip_; };
    host.rest = [this]() -> const RestTimeState& { return rest_; };
    host.digTry = [&](int x, int y) { digs.emplace_back(x, y); };
    TMapPage page(nullptr, host);
    TMapData map;
    LoadMapData(map, "");
    page.LoadMap(map, BuiltinMapPicture());
    page.Timer().mapState = MapStateKind::Digging;
    const QPoint start = page.Places()[9];
    QCOMPARE(page.DigPosition(), start);
    page.MoveDigPosition(1, 0);
    page.MoveDigPosition(0, -1);
    page.MoveDigPosition(0, -1);
    page.ClickAtPointer();
    QCOMPARE(digs, std::vector<QPoint>{start + QPoint(5, -10)});
    page.MoveDigPosition(-1000, 1000);  // kept on the map
    QCOMPARE(page.DigPosition(), QPoint(0, kMapHeight - 1));
  }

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
    QCOMPARE(int(trip_.record.PlaceCodes[5]), 306);
    QVERIFY(page->Walk().Active);
    QCOMPARE(page->Timer().mapState, MapStateKind::Walking);
    // The start sound holds the walk; then the timer walks the marker to
    // place 6: the arrival saves the trip and opens the story.
    page->Tick(RestPage::Map);
    QCOMPARE(page->Walk().Step, 0);
    now_ += 700;
    for (int i = 0; i < 200 && page->Walk().Active; ++i) page->Tick(RestPage::Map);
    QCOMPARE(trip_.record.PlaceIndex, 6);
    QCOMPARE(int(trip_.record.PlaceCodes[6]), 900);
    QCOMPARE(stories_, std::vector<int>{6});
    QVERIFY(ReadCryptFile(TripFilePath(rest_)).find("はなこ") != std::string::npos);
    QCOMPARE(page->Players().counts[7], 1);
    if (qEnvironmentVariableIsSet("PELMORA_TRIP_SHOT"))
      page->grab().save(qEnvironmentVariable("PELMORA_TRIP_SHOT"));
  }

 private:
  void Put(const std::vector<std::string>& lines) {
    QVERIFY(WriteCryptFile(TripFilePath(rest_), JoinRestTimeLines(lines)));
  }
};

QTEST_MAIN(TripWindows)
#include "TripWindows.moc"
