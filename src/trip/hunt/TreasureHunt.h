#pragma once
// The world-trip treasure hunt as the main window reaches it: the current
// player's trip (TripState), the map data and the walk, behind the shell's
// TreasureHuntServices. The main window hands in what the trip needs of it
// through TripHost; the contest's trip records go through TripContest,
// whose stand-in records the calls until the contest client takes them.
#include <QDate>
#include <QKeyEvent>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "neighbours/Neighbours.h"
#include "rewards/RestPoints.h"
#include "settings/SettingsValues.h"
#include "trip/MapData.h"
#include "trip/MapPage.h"
#include "trip/TripRanking.h"
#include "trip/TripRecord.h"
#include "trip/TripStore.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace pm {

// The contest's share of the trip.
class TripContest {
 public:
  virtual ~TripContest() = default;
  // Keeps one pending treasure-hunt event (kind 0 dig, 1 arrival, 2 return),
  // replacing the previous one.
  virtual void QueueTreasureRecord(int treasures, int tries, int place, int kind, int rare, int sudden);
  // Sends the pending event when the contest's treasure division is on.
  virtual void SendTreasureRecord();
  // What the stand-in was asked, one line a call.
  std::vector<std::string> calls;
};

// The winners page's treasure list as the ranking fills it: the page's own
// controls (the key is btWinnerTre's "tag", the follow modes the "tag" of
// lbWinnerTre and memoWinnerTre), the player button's caption, the league
// title's hint and the page's SelectedRow and OwnRow of the list.
struct TreasureRankingControls {
  QLabel* lbWinnerTre = nullptr;
  QPushButton* btWinnerTre = nullptr;
  QPlainTextEdit* memoWinnerTre = nullptr;
  QPlainTextEdit* memoWinnerTreT = nullptr;
  QRadioButton* rbTreKako = nullptr;
  std::string playerName;
  std::string leagueTitleHint;
  std::function<void(bool history, TreasureRankingRow& selected, TreasureRankingRow& own)> readRows;
  std::function<void(bool history, const TreasureRankingRow& selected, const TreasureRankingRow& own)>
      writeRows;
};

// What the trip needs of the main window.
struct TripHost {
  std::function<RestTimeState&()> rest;             // the rewards' share of the state
  std::function<const SettingsValues&()> settings;  // the values of the settings file
  std::function<std::string()> mapFile;             // the map file's full path (empty: built-in)
  std::function<QDate()> today = [] { return QDate::currentDate(); };
  // Resets the treasure ranking to its first key and redraws it.
  std::function<void()> resetTreasureRanking;
  // The map state changed (0 walking, 1 at a place, 2 ready, 3 digging).
  std::function<void(int)> mapStateChanged;
  // The rest-time points changed (the item ranking is redrawn).
  std::function<void()> pointsChanged;
  // The main BGM while the radar's music plays: paused (true when it was
  // playing) and resumed.
  std::function<bool()> pauseBgm;
  std::function<void()> resumeBgm;
  // The simple generator (a test hands in its own draws).
  std::function<int(int)> random;
  // FindMapPictureFile of a map picture name (empty: the built-in picture).
  std::function<std::string(const std::string&)> findMapPicture;
  // The rest-time button's handler without a sender (after the return home).
  std::function<void()> restTimeReload;
  // The panel's map timer tmMap stopped (false) or started (true): it rests
  // while the return-home story is open.
  std::function<void(bool)> mapTimerRunning;
  // The help page of a window (ShowHelpContext) and the main window's
  // key-up (MainWindow.FormKeyUp) for the trip's windows.
  std::function<void(const std::string& window)> showHelp;
  std::function<void(QKeyEvent*)> mainKeyUp;
  // The winners page's treasure list; false while the page is not made.
  std::function<bool(TreasureRankingControls&)> rankingControls;
  // imlFruit's picture of an item kind.
  std::function<QImage(int kind)> itemPicture;
  // The ranking's settings: "ニュース表示数", the rank limit, "宝探し表示数".
  std::function<TreasureRankingSettings()> rankingSettings;
  // Teacher edit mode, in which a story's web link opens (OpenWebPage).
  std::function<bool()> teacherEditMode;
  std::function<void(const std::string& address, const std::string& title)> openWebPage;
  // The chatter balloons: the tests folder, the main window's font name,
  // the display settings the line painter reads, imlAnime's pictures, the
  // test-choice button's caption and the open test; CheckOpenTestExists
  // after the chatter file dialog; the talk settings changed (the player's
  // operation state takes them).
  std::function<std::string()> testsFolder;
  std::function<std::string()> fontName;
  std::function<TestLoadSettings()> lineSettings;
  std::function<QImage(int index)> animeImage;
  std::function<std::string()> testChoiceCaption;
  std::function<std::string()> openTest;
  std::function<void()> checkOpenTestExists;
  std::function<void()> talkSettingsChanged;
};

class TripCityWindow;
class RadarBonusWindow;
// A test may answer the exchange window instead of showing it.
std::function<int(RadarBonusWindow&)>& GetRadarShowHook();
// A test may look at the place window instead of showing it: the hook
// returns the modal result.
std::function<int(TripCityWindow&)>& CityShowHook();
class ChatterSettingsWindow;
// A test may drive the talk settings window instead of showing it modally:
// the hook returns the modal result.
std::function<int(ChatterSettingsWindow&)>& TalkSettingsShowHook();

class TreasureHunt : public TreasureHuntServices {
 public:
  explicit TreasureHunt(TripHost host,
                        std::shared_ptr<TripContest> contest = std::make_shared<TripContest>());

  // --- TreasureHuntServices
  bool TripRecordLoaded() override { return trip_.RecordLoaded(); }
  void SaveTreasureData() override;
  void ResetPlayerState() override;
  int MapState() override;
  int CurrentPlace() override { return trip_.record.PlaceIndex; }
  bool ShowTripStory(int place) override;
  void MapClick(int x, int y) override;
  void FindTreasure() override;
  bool RadarVisible() override;
  void FocusRadar() override;
  void CloseRadar() override;
  // The forced end of a dig chance (the rest-time button, a page change).
  void EndExcavationChance() override {
    if (page_) page_->EndExcavationChance();
  }
  // A dig chance at the current place (the place window's "宝を発掘する").
  void StartDigChance() {
    if (TripMapPage* page = MapPage()) page->StartDigChance();
  }
  void ClickAtPointer() override {
    if (TripMapPage* page = MapPage()) page->ClickAtPointer();
  }

  // The world-trip page for the rest-time panel's tab "世界旅行" (tsMap):
  // made once, owned by `parent`; the panel's tmMap calls its Tick while
  // the panel is shown. The map of the settings and the loaded trip are
  // drawn on it.
  TripMapPage* CreateMapPage(QWidget* parent);
  // The page is not shown at the program's start: with a place, MapPage
  // makes it under the place's parent the first time it is needed. Every
  // use that needs the page goes through MapPage; MadeMapPage only looks.
  void PlaceMapPage(std::function<QWidget*()> parent);
  TripMapPage* MapPage();
  TripMapPage* MadeMapPage() { return page_; }
  // Runs `join` with the page once it is made (at once when it is):
  // features that hook into the page's timer or chatter.
  void WhenMapPageMade(std::function<void(TripMapPage&)> join);
  // The key map's arrow keys and <Ctrl> while digging (MapState 3).
  void MoveDigPointer(int dx, int dy) {
    if (page_) page_->MoveDigPosition(dx, dy);
  }

  // The rest-time page's load: a record that is not loaded is read from the
  // trip file (a new trip without the player's line).
  void LoadTripIfNeeded();
  // The rest-time page's reload: with `marked` a loaded record is saved and
  // marked not loaded first; then LoadTripIfNeeded.
  void ReloadTrip(bool marked);
  // The return home of the current player's trip: the trip ends and the
  // record is marked not loaded, so that the next load starts a new trip.
  ReturnHomeResult ReturnHome();
  // The map of the settings (LoadMapData).
  void LoadMap();

  TripState& Trip() { return trip_; }
  MapData& Map() { return map_; }
  TripContest& Contest() { return *contest_; }
  // The stories shown, until the place window takes them.
  std::vector<int> storiesShown;
  // The search box is shown until the first find (set at each player change).
  bool searchHint = true;
  // RadarGuideFlag: the map shows how to get radars.
  bool radarGuide = false;
  // The departure story was watched to its end: it may be fast-forwarded.
  bool DepartureStorySeen = false;

  // The treasure ranking on the winners page (ShowTreasureRanking) and its
  // sort button (a right click on it goes back one key).
  void ShowTreasureRanking(int step) override;
  void btWinnerTreClick() override;
  TreasureRankingState& Ranking() { return ranking_; }
  // The exchange of items for extended measurements (RadarBonusWindow).
  void RunRadarExchange();
  // The world-trip page's "設定" (bbTalk): the talk settings window.
  void btTalkClick();
  // The chatter's files of the settings (ChatterFolder, the standard files).
  ChatterPlaces ChatterFiles() const;

 private:
  TripHost host_;
  std::shared_ptr<TripContest> contest_;
  TripState trip_;
  MapData map_;
  TripMapPage* page_ = nullptr;
  std::function<QWidget*()> pageParent_;
  std::vector<std::function<void(TripMapPage&)>> pageJoins_;
  bool cityShown_ = false;
  TreasureRankingState ranking_;
  bool exchangePending_ = false;
  bool exchangeShown_ = false;
};

}  // namespace pm
