#pragma once
// The two faces of the records panel: the test records and the rest-time
// panel `pnRestTime` with its five pages, switched by `bbRestTime`
// ("休み時間" / "勉強時間"), and the page change of `pcFruit` with the
// intervals of the map timer `tmMap` (base 1000 ms in its Tag; running only
// while the rest-time panel shows).
#include <functional>
#include <memory>
#include <string>

class QPushButton;
class QTabWidget;
class QTimer;
class QWidget;

namespace pm {

class ItemsPage;
class NewsPage;
struct ItemRankingState;
struct RestTimeState;

struct RestTimePanelControls {
  QPushButton* bbRestTime = nullptr;
  QWidget* pnPersonalRecords = nullptr;
  QWidget* pnRestTime = nullptr;
  QTabWidget* pcFruit = nullptr;
  QWidget* tsFruit = nullptr;
  QWidget* tsLg = nullptr;
  QWidget* tsMap = nullptr;
  QWidget* tsWinner = nullptr;
  QWidget* tsNews = nullptr;
  // The test records' face.
  QWidget* pnTestRecords = nullptr;
  QWidget* rePersonalRecords = nullptr;
  QWidget* btShowAllTests = nullptr;
  QWidget* lbPersonalRecordsNote = nullptr;
  QWidget* bbTestFeedback = nullptr;  // "テスト感想"
  QTabWidget* pcTest = nullptr;
  QWidget* pnSelectGraph = nullptr;
  QWidget* pnSelectRanking = nullptr;
  QWidget* bbTalk = nullptr;
  QWidget* bbContestRanking = nullptr;
};

struct RestTimePanelHost {
  std::function<RestTimeState&()> state;
  std::function<ItemRankingState&()> ranking;
  ItemsPage* items = nullptr;
  NewsPage* news = nullptr;
  // The main window: its caption, the contest button, the guide, the data
  // folder's check.
  std::function<void(const std::string&)> setCaption;
  std::function<void()> restoreCaption;
  std::function<void()> updateContestButton;
  std::function<void(int event, int task)> guideStep;
  std::function<bool()> dataPathAlive;
  // Features of their own issues (stand-ins until then): the dig in
  // progress, the trip's reload, the league and tournament standings, the
  // map's step.
  std::function<void()> endExcavationChance;
  // The trip of the current player: loaded when it is not loaded; with
  // `marked` (an award marked it) saved and read again.
  std::function<void(bool marked)> reloadTrip;
  std::function<void()> showStandings;
  std::function<void()> mapTick;
  // The bonus-games page's league table and the winners page's lists, as
  // their pages come to the front (the switch's standings: showStandings).
  std::function<void()> showLeagueTable;
  std::function<void()> showWinners;
  // The items page came to the front: the mascot's remarks made again and
  // one frame of its picture (the world trip's).
  std::function<void()> itemsPageShown;
};

inline constexpr const char* kRestTimePanelHint =
    "［休み時間］ … アイテム，ボーナスゲーム，世界一周★宝探し，みんなの成績，ニュースを見ることができます。";

class RestTimePanel {
 public:
  RestTimePanel(RestTimePanelControls controls, RestTimePanelHost host);
  ~RestTimePanel();

  // withSender false: a refresh without switching.
  void bbRestTimeClick(bool withSender);
  void pcFruitChange();
  bool RestTimeShown() const;

  QTimer* tmMap() const { return tmMap_.get(); }
  RestTimePanelControls& Controls() { return c_; }
  // The features that join later plug their hooks in here.
  RestTimePanelHost& Host() { return host_; }

 private:
  RestTimePanelControls c_;
  RestTimePanelHost host_;
  std::unique_ptr<QTimer> tmMap_;
  std::string recordsHint_;
};

}  // namespace pm
