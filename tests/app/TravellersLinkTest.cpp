/*
 * Checks that the title animation's timer, the items page and the map page each move a computer
 * player one place along the trip, and that nobody moves when the window is started with server
 * off. The fixture fills a temporary program folder first and then builds a real main window on
 * it. The tests set the tick counters and call the tick handlers by hand, then read the place back
 * from the saved trip file, so a move counts only once it is on disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>

#include "app/MainScreen.h"
#include "app/MainWindow.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"
#include "rewards/MainRewards.h"
#include "rewards/RestPoints.h"
#include "rewards/TextLines.h"
#include "rewards/panel/ItemsPage.h"
#include "rewards/title/TitleAnimation.h"
#include "settings/SettingsFile.h"
#include "support/MainWindowEnvironment.h"
#include "trip/MapPage.h"
#include "trip/hunt/TreasureHunt.h"

namespace pm {
namespace {

struct TravellersFixture {
  explicit TravellersFixture(bool server) {
    QDir root(dir.path());
    for (const char* sub : {"テスト", "画像と音声", "設定/環境設定", "休み時間"})
      root.mkpath(QString::fromUtf8(sub));
    const std::string settings = dir.path().toStdString() + "/設定/環境設定/ぺるもら環境設定.now";
    DataStore().DataMarkerPath = settings;
    // This flag stays on around both file writes and is cleared before the window is built.
    DataStore().MarkerCheckOff = true;
    WriteSettingsFile(
        settings,
        test::WholeSettings(
            "[アイテム]\r\n自動プレイヤー名=ゼウス,アポロン\r\n[編集モード]\r\n先生用編集パスワード=\r\n[ぺるもら情報]\r\n"
            "コード=251201123000ABCDEFGH\r\nバージョン=200\r\n"));
    // Only ゼウス has an item line: only ゼウス travels.
    std::string line;
    // Sixteen zero fields put 0000040000 at index 16, the points field, so ゼウス starts with 40000
    // points.
    for (int k = 0; k < 16; ++k) line += "0000000000,";
    line += "0000040000,0,10,********************,**,**,****-****,ゼウス";
    WriteCryptFile(Folder() + kItemFileName, JoinRestTimeLines({line}));
    DataStore().MarkerCheckOff = false;
    StartOptions o;
    o.programFolder = dir.path().toStdString();
    o.server = server;
    form = std::make_unique<MainWindow>(o);
    // The cast gives null for another type, so tests assert this pointer before using it.
    rewards = dynamic_cast<MainRewards*>(form->Services().runRewards.get());
    hunt = std::dynamic_pointer_cast<TreasureHunt>(form->Services().treasure);
  }
  std::string Folder() const { return dir.path().toStdString() + "/休み時間/"; }
  // ゼウス's place in the trip file; -1 without a line.
  int ZeusPlace() {
    for (const std::string& l : SplitRestTimeLines(ReadCryptFile(Folder() + kTripFileName))) {
      const std::vector<std::string> f = SplitCommaText(l);
      if (f.size() > static_cast<std::size_t>(kTripPlaceField) && f[kTripNameField] == "ゼウス")
        return std::stoi(f[kTripPlaceField]);
    }
    // Differs from 0, which is a real place: the start.
    return -1;
  }

  // Declared first so that it is destroyed last: the window goes before its folder is deleted.
  QTemporaryDir dir;
  MessageTestHook boxes;
  std::unique_ptr<MainWindow> form;
  MainRewards* rewards = nullptr;
  std::shared_ptr<TreasureHunt> hunt;
};

TEST(OtherTravellers, TheTitleTimerTheItemsPageAndTheMapPageEachMoveTheComputerPlayers) {
  TravellersFixture f(true);
  ASSERT_TRUE(f.rewards && f.rewards->Animation() && f.hunt && f.hunt->MapPage());
  f.boxes.answerQuestionsOnly(true);
  // The title timer's 100th event.
  f.rewards->Animation()->Tick = 0;
  f.rewards->Animation()->tmAnimeTimer();
  // The fixture writes no trip line, so 1 means this single event gave ゼウス a line past the start.
  EXPECT_EQ(f.ZeusPlace(), 1);
  f.rewards->Animation()->tmAnimeTimer();  // tick 1: nothing
  EXPECT_EQ(f.ZeusPlace(), 1);

  // The items page at map tick 0, with its picture drawn.
  TripMapPage& page = *f.hunt->MapPage();
  page.Timer().MapTick = 0;
  page.Tick(RestPage::Items);
  EXPECT_EQ(f.ZeusPlace(), 2);
  EXPECT_EQ(f.rewards->ItemsTab()->imFruitBack->pixmap().width(), 646);
  page.Tick(RestPage::Items);  // tick 1
  EXPECT_EQ(f.ZeusPlace(), 2);

  // The map page at tick 100 of a stay.
  page.Timer().MapTick = 100;
  page.Tick(RestPage::Map);
  // Places add up over the test: 1 from the title, 2 from the items page, 3 here.
  EXPECT_EQ(f.ZeusPlace(), 3);
}

TEST(OtherTravellers, AClientMovesNobody) {
  TravellersFixture f(false);
  ASSERT_TRUE(f.rewards && f.rewards->Animation());
  f.rewards->Animation()->Tick = 0;
  f.rewards->Animation()->tmAnimeTimer();
  EXPECT_EQ(f.ZeusPlace(), -1);
}

}  // namespace
}  // namespace pm
