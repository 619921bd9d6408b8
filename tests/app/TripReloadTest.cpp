// The world trip as a pupil meets it in the real main window: the player is
// chosen through the player window, the records page opened and the
// rest-time button pressed; the trip shown is the chosen player's own, and
// the return story leaves the rest-time panel open with a new trip loaded.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <map>
#include <memory>
#include <string>

#include "app/MainScreen.h"
#include "app/MainWindow.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Fields.h"
#include "players/PlayerRegistration.h"
#include "players/PlayerWindow.h"
#include "players/UserRegistry.h"
#include "rewards/MainRewards.h"
#include "rewards/TextLines.h"
#include "rewards/panel/RestTimePanel.h"
#include "settings/DataPaths.h"
#include "support/MainWindowEnvironment.h"
#include "trip/MapPage.h"
#include "trip/RadarWindow.h"
#include "trip/TripCityWindow.h"
#include "trip/hunt/TreasureHunt.h"

namespace pm {
namespace {

// A program folder with registered pupils, some with a trip line, and the
// main window on it (no player chosen yet).
class TripFolder {
 public:
  TripFolder() {
    QDir root(dir.path());
    for (const char* sub : {"テスト", "画像と音声", "設定/環境設定", "休み時間"}) root.mkpath(sub);
    test::WriteInstalledSettings(Path());
  }

  std::string Path() const { return dir.path().toStdString(); }

  // Registers `name` (password "pw"); place >= 0 gives a trip line standing
  // at that place, every place before it done. `home`: the trip is back at
  // place 0 after the last place (the return story is due).
  // `preparedFind`: the treasures of a sudden find the arrival prepared.
  void AddPupil(const std::string& name, int place, bool home = false, int preparedFind = 0) {
    UserRegistry registry(Path() + "/設定/");
    RegistrationInput in;
    in.name = name;
    in.readingRow = 2;
    in.year = 3;
    in.classNumber = 1;
    in.prefectureText = "100";
    in.password = "pw";
    const NewRegistration added = RegisterNewPlayer(registry, in, {});
    ASSERT_GE(added.line, 0) << name;
    codes[name] = added.user.PlayerCode;
    if (place < 0) return;
    RestTimeState rest;
    rest.restTimeFolder = DataPaths::ForProgramFolder(Path()).RestTimeFolder;
    rest.playerName = name;
    rest.playerCode = added.user.PlayerCode;
    rest.schoolYear = 3;
    rest.classIndex = 1;
    rest.contestState = 2;
    TripRecord r = TripRecord::NewTrip();
    r.PlaceDates[0] = "2026/11/01";
    const int last = home ? kTripPlaces - 1 : place;
    for (int i = 1; i <= last; ++i) {
      r.PlaceCodes[i] = PlaceCode::Done;
      r.PlaceDates[i] = "2026/11/02";
    }
    r.PlaceIndex = place;
    r.Radars = 3;
    r.PreparedFind = preparedFind;
    if (home) {
      r.PlaceCodes[0] = PlaceCode::Reached;
      r.PlaceDates[0] = "2026/12/10";
    }
    const std::string line = MakeTreasureLine(r, rest, std::nullopt, MakeFlagHex(1));
    ASSERT_TRUE(UpdateLockedCrypt(rest.restTimeFolder + kTripFileName, [&](std::string& text) {
      text += line + "\r\n";
      return true;
    }));
  }

  // Gives a registered pupil rest-time points in both item files, as an
  // award leaves them.
  void GivePoints(const std::string& name, int points) {
    const std::string folder = DataPaths::ForProgramFolder(Path()).RestTimeFolder;
    std::string line;
    for (int k = 0; k < 16; ++k) line += "0000000000,";
    line += TenDigits(points) + ",0,01," + codes.at(name) + ",03,01,小３-１組," + name;
    for (const char* file : {"アイテム.txt", "アイテム_積算.txt"})
      ASSERT_TRUE(UpdateLockedCrypt(folder + file, [&](std::string& text) {
        text += line + "\r\n";
        return true;
      }));
  }

  // The points field of `name`'s line in an item file; empty when none.
  std::string PointsOf(const std::string& name, const char* file = "アイテム.txt") const {
    const std::string path = DataPaths::ForProgramFolder(Path()).RestTimeFolder + file;
    for (const std::string& line : SplitRestTimeLines(ReadCryptFile(path))) {
      std::vector<std::string> fields = SplitCommaText(line);
      if (IsItemLineOf(fields, name, true)) return fields.at(kPointsField);
    }
    return {};
  }

  // The trip line of `name` in the trip file, split; empty when none.
  std::vector<std::string> TripLineOf(const std::string& name) const {
    const std::string path = DataPaths::ForProgramFolder(Path()).RestTimeFolder + kTripFileName;
    if (!QFile::exists(QString::fromStdString(path))) return {};
    for (const std::string& line : SplitRestTimeLines(ReadCryptFile(path))) {
      std::vector<std::string> fields = SplitCommaText(line);
      if (IsTripLineOf(fields, name, true)) return fields;
    }
    return {};
  }

  void Start() {
    StartOptions o;
    o.programFolder = Path();
    o.server = true;
    o.environment = test::FixedTestEnvironment();
    form = std::make_unique<MainWindow>(o);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }

  MainScreen& Screen() { return *form->Screen(); }
  TreasureHunt& Hunt() { return *dynamic_cast<TreasureHunt*>(form->Services().treasure.get()); }
  RestTimePanel& Panel() { return *dynamic_cast<MainRewards*>(form->Services().runRewards.get())->Panel(); }

  // The player button, and in the player window the pupil's line, the
  // password and <F4>, as a pupil does it.
  void ChoosePlayer(const QString& name) {
    bool chosen = false;
    QTimer::singleShot(0, form.get(), [&] {
      PlayerWindow* window = nullptr;
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<PlayerWindow*>(top); w && w->isVisible()) window = w;
      if (!window) return;
      for (int row = 0; row < window->playerList->count(); ++row)
        if (window->playerList->item(row)->text().endsWith(name)) window->playerList->setCurrentRow(row);
      window->passwordEdit->clear();
      QTest::keyClicks(window->passwordEdit, QStringLiteral("pw"));
      QTest::keyClick(window->passwordEdit, Qt::Key_F4);
      chosen = true;
      if (window->isVisible()) window->reject();
    });
    QTest::mouseClick(Screen().btPlayer, Qt::LeftButton);
    ASSERT_TRUE(chosen);
    ASSERT_EQ(Screen().btPlayer->text(), name);
  }

  // The records page, the rest-time button and the world-trip page.
  void OpenTripPage() {
    QTest::mouseClick(Screen().personalRecordsButton, Qt::LeftButton);
    ASSERT_TRUE(Screen().restTimeButton->isVisible());
    QTest::mouseClick(Screen().restTimeButton, Qt::LeftButton);
    ASSERT_TRUE(Panel().RestTimeShown());
    Screen().pcFruit->setCurrentWidget(Screen().tsMap);
  }

  QTemporaryDir dir;
  std::map<std::string, std::string> codes;  // the pupils' player codes
  MessageTestHook messages;
  std::unique_ptr<MainWindow> form;
};

TEST(TripReload, TheChosenPupilSeesTheirOwnSavedTripAfterEveryPlayerChange) {
  TripFolder f;
  f.AddPupil("はなこ", 5);
  f.AddPupil("じろう", 7);
  f.AddPupil("さくら", -1);
  f.Start();

  struct Case {
    const char* name;
    int place;
    bool line;
  };
  // Each change of player, also back to the first one and to a pupil
  // without a trip, shows that pupil's own trip.
  for (const Case c : {Case{"はなこ", 5, true}, Case{"じろう", 7, true}, Case{"さくら", 0, false},
                       Case{"はなこ", 5, true}}) {
    SCOPED_TRACE(c.name);
    f.ChoosePlayer(QString::fromUtf8(c.name));
    f.OpenTripPage();
    const TripState& trip = f.Hunt().Trip();
    EXPECT_TRUE(trip.RecordLoaded());
    EXPECT_EQ(trip.TripLineLoaded, c.line);
    EXPECT_EQ(trip.record.PlaceIndex, c.place);
    TripMapPage* page = f.Hunt().MapPage();
    ASSERT_TRUE(page);
    // The marker stands at the place, and only a new trip gets the guide to
    // the start.
    EXPECT_EQ(page->Walk().FromPlace, c.place);
    EXPECT_EQ(page->Play().startGuide, !c.line);
  }

  // A save writes the first pupil's own line only, and no refusal comes.
  f.Hunt().Trip().record.Radars = 9;
  f.Hunt().SaveTreasureData();
  EXPECT_EQ(f.TripLineOf("はなこ").at(kTripPlaceField), "0005");
  EXPECT_EQ(f.TripLineOf("じろう").at(kTripPlaceField), "0007");
  EXPECT_TRUE(f.TripLineOf("さくら").empty());
  EXPECT_FALSE(f.messages.saw("データファイルが不正です。"));
}

// The world-trip page is not part of the start: it is made on first use (here
// the rest-time panel), in its tab, with the chosen pupil's trip drawn as a
// page made at the start would show it.
TEST(TripReload, TheTripPageIsMadeOnFirstUseNotAtTheStart) {
  TripFolder f;
  f.AddPupil("はなこ", 5);
  f.Start();
  EXPECT_FALSE(f.Hunt().MadeMapPage());
  EXPECT_EQ(f.Screen().Mode().mapState, static_cast<int>(MapStateKind::Idle));
  f.ChoosePlayer(QStringLiteral("はなこ"));
  QTest::mouseClick(f.Screen().personalRecordsButton, Qt::LeftButton);
  QTest::mouseClick(f.Screen().restTimeButton, Qt::LeftButton);
  ASSERT_TRUE(f.Panel().RestTimeShown());
  f.Screen().pcFruit->setCurrentWidget(f.Screen().tsMap);
  TripMapPage* page = f.Hunt().MadeMapPage();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->parentWidget(), f.Screen().tsMap);
  EXPECT_TRUE(page->isVisible());
  EXPECT_EQ(f.Hunt().MapPage(), page);
  EXPECT_EQ(page->Walk().FromPlace, 5);
  EXPECT_FALSE(page->Play().startGuide);
}

// The rest-time button swaps the test records' face ("テスト感想" with it)
// for the rest-time panel, and back.
TEST(TripReload, TheRestTimeButtonSwapsTheTestRecordsForThePanel) {
  TripFolder f;
  f.AddPupil("はなこ", 5);
  f.Start();
  f.ChoosePlayer(QStringLiteral("はなこ"));
  MainScreen& s = f.Screen();
  QTest::mouseClick(s.personalRecordsButton, Qt::LeftButton);
  const std::vector<QWidget*> testFace{s.testRecordsPanel, s.personalRecordsText, s.allResultsButton,
                                       s.testFeedbackButton};
  for (const bool restTime : {false, true, false}) {
    SCOPED_TRACE(restTime ? "rest time" : "test records");
    if (restTime != f.Panel().RestTimeShown()) QTest::mouseClick(s.restTimeButton, Qt::LeftButton);
    ASSERT_EQ(f.Panel().RestTimeShown(), restTime);
    EXPECT_EQ(s.restTimePanel->isVisible(), restTime);
    for (QWidget* w : testFace) EXPECT_EQ(w->isVisible(), !restTime) << w->objectName().toStdString();
  }
}

TEST(TripReload, TheReturnStoryKeepsTheRestTimePanelOpenWithANewTrip) {
  TripFolder f;
  f.AddPupil("たけし", 0, true);
  f.Start();
  f.ChoosePlayer(QStringLiteral("たけし"));
  f.OpenTripPage();
  ASSERT_TRUE(f.Hunt().Trip().TripLineLoaded);
  ASSERT_EQ(f.Hunt().Trip().record.CurrentCode(), PlaceCode::Reached);

  std::function<int(TripCityWindow&)>& hook = CityShowHook();
  std::string caption;
  hook = [&](TripCityWindow& city) {
    caption = city.windowTitle().toStdString();
    return kCityCancel;
  };
  f.Hunt().ShowTripStory(0);
  hook = nullptr;

  EXPECT_EQ(caption, "世界一周★宝探し　ストーリー　（宝探しから帰国）");
  // The panel stays in front, the trip line is gone and a new trip is loaded.
  EXPECT_TRUE(f.Panel().RestTimeShown());
  EXPECT_EQ(f.Screen().restTimeButton->text(), QStringLiteral("勉強時間"));
  EXPECT_TRUE(f.Panel().tmMap()->isActive());
  EXPECT_TRUE(f.TripLineOf("たけし").empty());
  const TripState& trip = f.Hunt().Trip();
  EXPECT_TRUE(trip.RecordLoaded());
  EXPECT_EQ(trip.record.PlaceIndex, 0);
  EXPECT_EQ(trip.record.CurrentCode(), PlaceCode::Done);
}

}  // namespace
}  // namespace pm

namespace pm {
namespace {

// The trip spends the points the items page shows: travelling on from a
// place costs the pupil's points, and their line keeps the rest.
TEST(TripReload, TravellingOnSpendsThePupilsOwnPoints) {
  TripFolder f;
  f.AddPupil("はなこ", 5);
  f.GivePoints("はなこ", 50000);
  f.Start();
  f.ChoosePlayer(QStringLiteral("はなこ"));
  f.OpenTripPage();
  ASSERT_EQ(f.Hunt().Trip().record.PlaceIndex, 5);

  std::function<int(TripCityWindow&)>& hook = CityShowHook();
  int shownPoints = -1;
  hook = [&](TripCityWindow& city) {
    shownPoints = city.PointTag;
    return kCityTravel;
  };
  f.Hunt().ShowTripStory(5);
  hook = nullptr;

  EXPECT_EQ(shownPoints, 50000);
  const std::string left = f.PointsOf("はなこ");
  ASSERT_FALSE(left.empty());
  EXPECT_LT(std::stoll(left), 50000);
  EXPECT_GT(std::stoll(left), 0);
  EXPECT_EQ(f.PointsOf("はなこ", "アイテム_積算.txt"), TenDigits(50000));
  EXPECT_FALSE(f.messages.saw("データファイルが不正です。"));
}

}  // namespace
}  // namespace pm

namespace pm {
namespace {

// A sudden find ("いきなり発見!") books its treasures without a new place
// code: the pupil closes the radar, the program is started again, and the
// treasures, the find and the points it paid are all still there. The find
// comes either when the pupil travels on from the place's story or while
// the marker waits at the place (the map's idle event).
TEST(TripReload, TheTreasuresOfASuddenFindAreKeptAfterARestart) {
  struct Case {
    const char* how;
    bool travelOn;
  };
  for (const Case c : {Case{"travelling on from the story", true}, Case{"waiting at the place", false}}) {
    SCOPED_TRACE(c.how);
    TripFolder f;
    f.AddPupil("はなこ", 5, false, 3);
    f.GivePoints("はなこ", 10000);
    f.Start();
    f.ChoosePlayer(QStringLiteral("はなこ"));
    f.OpenTripPage();
    ASSERT_EQ(f.Hunt().Trip().record.PreparedFind, 3);
    TripMapPage* page = f.Hunt().MapPage();
    ASSERT_TRUE(page);

    std::function<int(TripCityWindow&)>& hook = CityShowHook();
    if (c.travelOn) {
      hook = [](TripCityWindow&) { return kCityTravel; };
      f.Hunt().ShowTripStory(5);
      hook = nullptr;
    } else {
      page->StartSuddenFind();
    }
    ASSERT_TRUE(page->Radar());
    ASSERT_TRUE(page->Radar()->isVisible());
    const std::string paid = f.PointsOf("はなこ");
    QTest::keyClick(page->Radar(), Qt::Key_Escape);
    EXPECT_FALSE(page->Radar()->isVisible());
    EXPECT_EQ(f.Hunt().Trip().record.Treasures, 3);

    // The trip file holds the find at once, not only after the next walk.
    const std::vector<std::string> line = f.TripLineOf("はなこ");
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.at(0), "0003");   // treasures
    EXPECT_EQ(line.at(9), "0003");   // of them found suddenly
    EXPECT_EQ(line.at(10), "0001");  // sudden finds
    EXPECT_EQ(line.at(31), "0");     // nothing prepared any more: no second find here

    f.form.reset();
    f.Start();
    f.ChoosePlayer(QStringLiteral("はなこ"));
    f.OpenTripPage();
    const TripRecord& again = f.Hunt().Trip().record;
    EXPECT_EQ(again.PlaceIndex, 5);
    EXPECT_EQ(again.Treasures, 3);
    EXPECT_EQ(again.SuddenTreasures, 3);
    EXPECT_EQ(again.SuddenFinds, 1);
    EXPECT_EQ(again.PreparedFind, 0);
    EXPECT_EQ(f.PointsOf("はなこ"), paid);
    EXPECT_FALSE(f.messages.saw("データファイルが不正です。"));
  }
}

}  // namespace
}  // namespace pm
