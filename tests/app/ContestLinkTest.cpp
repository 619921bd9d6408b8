// The contest on the main window: the items award's totals reach the items
// queue once, also after a restart that restored the operation state, and a
// treasure answer that has the player elsewhere moves the trip and redraws
// the map and the winners list at once.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/ContestLink.h"
#include "app/MainWindow.h"
#include "app/WorkStateLink.h"
#include "contest/ContestTexts.h"
#include "contest/records/RewardRecords.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "rewards/MainRewards.h"
#include "settings/SettingsFile.h"
#include "support/MainWindowEnvironment.h"
#include "trip/TripCityWindow.h"
#include "trip/hunt/TreasureHunt.h"

namespace pm {
namespace {

struct ContestProgram {
  QTemporaryDir dir;
  User user;

  ContestProgram() {
    QDir root(dir.path());
    for (const char* sub : {"テスト", "画像と音声", "設定/環境設定"}) root.mkpath(QString::fromUtf8(sub));
    const std::string settings = dir.path().toStdString() + "/設定/環境設定/ぺるもら環境設定.now";
    DataStore().DataMarkerPath = settings;
    DataStore().MarkerCheckOff = true;
    WriteSettingsFile(
        settings,
        test::WholeSettings(
            "[その他]\r\n広告表示=0\r\n全国大会参加=1\r\nホームページ=http://127.0.0.1:9/\r\n"
            "参加コード=ZEN123456\r\n[編集モード]\r\n先生用編集パスワード=\r\n[ぺるもら情報]\r\nコード=251201123000ABCDEFGH\r\n"
            "バージョン=200\r\n"));
    DataStore().MarkerCheckOff = false;
    user.Name = "たろう";
    user.PlayerCode = "26121400000000ABCDEF";
  }
  StartOptions Options() const {
    StartOptions o;
    o.programFolder = dir.path().toStdString();
    o.server = true;
    return o;
  }
  // The contest is ready for the player (its checks passed).
  void Ready(MainWindow& form) const {
    form.State().CurrentUser = user;
    form.State().ContestState = 0;
    form.State().PlayerContestState = 0;
  }
  std::vector<std::string> ItemsQueue() const {
    const QString path =
        dir.filePath(QString::fromStdString("休み時間/全国大会/アイテム/" + user.PlayerCode + ".txt"));
    if (!QFile::exists(path)) return {};
    return SplitQueueLines(ReadCryptFile(path.toStdString()));
  }
};

void Award(MainWindow& form, const std::array<FruitData, 17>& fruits) {
  auto* rewards = dynamic_cast<MainRewards*>(form.Services().runRewards.get());
  ASSERT_NE(rewards, nullptr);
  ASSERT_TRUE(rewards->sendItemRecord);
  rewards->sendItemRecord(fruits);
}

TEST(ContestLink, ItemTotalsGoOnceAlsoAfterARestart) {
  MessageTestHook boxes;
  ContestProgram program;
  std::array<FruitData, 17> fruits{};
  fruits[0].Total = 30;
  fruits[8].Total = 2;
  fruits[9].Total = 1;
  fruits[12].Total = 12345;  // a straight of 7 above 9999 widens its group
  {
    MainWindow form(program.Options());
    program.Ready(form);
    Award(form, fruits);
    EXPECT_EQ(form.WorkState().Values.LastSentItemCounts, "2 1 0 0 12345 0 0 0");
    ASSERT_EQ(program.ItemsQueue().size(), 1u);
    EXPECT_NE(program.ItemsQueue()[0].find("testkiroku=000200010000000012345000000000000000000000033"),
              std::string::npos)
        << program.ItemsQueue()[0];
    // The same totals again: nothing more.
    Award(form, fruits);
    EXPECT_EQ(program.ItemsQueue().size(), 1u);
    ASSERT_TRUE(SaveOperationStateOf(form, program.user.Name));
  }
  // A new start of the program: the player's state brings the totals back.
  MainWindow restarted(program.Options());
  program.Ready(restarted);
  LoadOperationStateOf(restarted, program.user.Name);
  EXPECT_EQ(restarted.WorkState().Values.LastSentItemCounts, "2 1 0 0 12345 0 0 0");
  Award(restarted, fruits);
  const std::vector<std::string> queue = program.ItemsQueue();
  EXPECT_EQ(queue.size(), 1u);
  // A changed total goes (the queue keeps one line a day).
  fruits[8].Total = 3;
  Award(restarted, fruits);
  EXPECT_EQ(restarted.WorkState().Values.LastSentItemCounts, "3 1 0 0 12345 0 0 0");
  EXPECT_NE(program.ItemsQueue().back().find("testkiroku=00030001"), std::string::npos);
  EXPECT_TRUE(boxes.texts().empty());
}

// A trip at place 5 with the map page and the winners controls.
struct TripOnMap {
  QTemporaryDir dir;
  RestTimeState rest;
  QWidget window;
  QPushButton* btWinnerTre = new QPushButton(&window);
  QLabel* lbWinnerTre = new QLabel(&window);
  QPlainTextEdit* memoWinnerTre = new QPlainTextEdit(&window);
  QPlainTextEdit* memoWinnerTreT = new QPlainTextEdit(&window);
  std::unique_ptr<TreasureHunt> hunt;
  TripMapPage* page = nullptr;
  const QDate today{2026, 12, 14};

  TripOnMap() {
    DataStore().DataMarkerPath = dir.filePath("marker").toStdString();
    QFile marker(dir.filePath("marker"));
    marker.open(QIODevice::WriteOnly);
    marker.close();
    rest.restTimeFolder = dir.path().toStdString() + "/";
    rest.playerName = "たろう";
    rest.playerCode = "26121400000000ABCDEF";
    btWinnerTre->setObjectName(QStringLiteral("btWinnerTre"));
    lbWinnerTre->setObjectName(QStringLiteral("lbWinnerTre"));
    memoWinnerTre->setObjectName(QStringLiteral("memoWinnerTre"));
    memoWinnerTreT->setObjectName(QStringLiteral("memoWinnerTreT"));
    TripHost host;
    host.rest = [this]() -> RestTimeState& { return rest; };
    host.today = [this] { return today; };
    host.rankingControls = [this](TreasureRankingControls& c) {
      c.btWinnerTre = btWinnerTre;
      c.lbWinnerTre = lbWinnerTre;
      c.memoWinnerTre = memoWinnerTre;
      c.memoWinnerTreT = memoWinnerTreT;
      c.playerName = rest.playerName;
      return true;
    };
    hunt = std::make_unique<TreasureHunt>(host);
    page = hunt->CreateMapPage(&window);
    hunt->LoadTripIfNeeded();
    TripRecord& r = hunt->Trip().record;
    r.PlaceDates[0].clear();
    for (int i = 1; i <= 5; ++i) {
      r.PlaceCodes[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i + 1);
      r.PlaceDates[static_cast<std::size_t>(i)] = "2026/12/10";
    }
    r.PlaceIndex = 5;
    r.PlaceCodes[5] = PlaceCode::Done;
    page->LoadTrip();
  }
};

// A treasure answer's data part with the contest's place in field 12.
std::string TripData(const std::string& place) {
  return "TRESURE\t5\t0\t3\t4\t20\t0\t7\t1\t2\t1\t1\t" + place;
}

TEST(ContestLink, TheContestsPlaceMovesTheTripAndRedrawsTheMapAtOnce) {
  MessageTestHook boxes;
  TripOnMap t;
  EXPECT_EQ(t.page->Walk().FromPlace, 5);
  // A winners list sorted by another key, followed by the own line.
  t.btWinnerTre->setProperty("tag", 3);
  t.lbWinnerTre->setProperty("tag", 1);
  t.memoWinnerTre->setProperty("tag", 1);
  const QImage before = t.page->Pictures().work.copy();
  // An open place window stops its story and closes without asking.
  CityHost cityHost;
  TripCityWindow city(cityHost);
  city.ConfirmClose = true;
  city.Timer[0]->start(1000);
  city.show();

  SyncTreasureWithContest(*t.hunt, TripData("07"), t.today, &t.window);
  ASSERT_EQ(boxes.texts().size(), 1u);
  EXPECT_EQ(boxes.texts()[0],
            "現在の旅行地が，全国大会での旅行地とちがうので，\r\n\r\n全国大会と同じにします。");
  EXPECT_FALSE(city.isVisible());
  EXPECT_FALSE(city.Timer[0]->isActive());
  const TripRecord& r = t.hunt->Trip().record;
  EXPECT_EQ(r.PlaceIndex, 7);
  EXPECT_EQ(r.PlaceCodes[7], PlaceCode::Done);
  EXPECT_EQ(r.PlaceDates[7], "2026/12/14");
  EXPECT_EQ(r.PlaceCodes[6], 7);
  EXPECT_EQ(r.PlaceDates[1], "2026/12/13");
  EXPECT_EQ(r.Treasures, 5);
  // The map shows the new place without waiting for the page's next showing.
  EXPECT_EQ(t.page->Walk().FromPlace, 7);
  EXPECT_EQ(t.page->Walk().ToPlace, 8);
  EXPECT_NE(t.page->Pictures().work, before);
  // The winners list by treasures found, with both follow modes off.
  EXPECT_EQ(t.btWinnerTre->property("tag").toInt(), 0);
  // (The caption is the ranking's own for its first key.)
  EXPECT_EQ(t.btWinnerTre->text(), QStringLiteral("→ 成功率  "));
  EXPECT_EQ(t.lbWinnerTre->property("tag").toInt(), 0);
  EXPECT_EQ(t.memoWinnerTre->property("tag").toInt(), 0);
  // The trip file holds the new place.
  TreasureHunt reread(TripHost{.rest = [&t]() -> RestTimeState& { return t.rest; }});
  reread.LoadTripIfNeeded();
  EXPECT_EQ(reread.Trip().record.PlaceIndex, 7);

  // The same place again, or a place outside the map: no message, no move.
  SyncTreasureWithContest(*t.hunt, TripData("07"), t.today, &t.window);
  SyncTreasureWithContest(*t.hunt, TripData("62"), t.today, &t.window);
  EXPECT_EQ(boxes.texts().size(), 1u);
  EXPECT_EQ(t.hunt->Trip().record.PlaceIndex, 7);
}

}  // namespace
}  // namespace pm
