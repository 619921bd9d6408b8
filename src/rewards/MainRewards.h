#pragma once
// The rewards as the main window holds them: the rewards' share of the
// working state (RestTimeState, refreshed from the main window's player,
// contest state and settings before every use), what a run asks of the
// rewards (RestTimeRewards), the news page, and the rewards' share of a
// player change.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "players/User.h"
#include "rewards/ItemRanking.h"
#include "rewards/News.h"
#include "rewards/RestPoints.h"
#include "rewards/leaguetable/LeagueStandingsWindow.h"
#include "rewards/roulette/RouletteChance.h"
#include "rewards/title/TitleAnimation.h"
#include "testrun/RestTimeRewards.h"

class QPlainTextEdit;
class QTextEdit;
class QTimer;
class QWidget;

namespace pm {

class ItemsPage;
class NewsPage;
class RestTimePanel;
struct NewsPageHost;
struct RestTimePanelControls;
struct RestTimePanelHost;

// What the rewards read of the main window.
struct RewardsFacts {
  std::string restTimeFolder;  // DataPaths::RestTimeFolder, ending with "/"
  int contestState = 2;
  User current;
  User previous;
  int newsCount = 100;                // "ニュース表示数"
  std::string mainFontName;           // "メインフォント名"
  std::vector<std::string> comTeams;  // "自動プレイヤー名"
};

class MainRewards : public RestTimeRewardsStandIn {
 public:
  MainRewards(RandomBelow random, std::function<RewardsFacts()> facts);
  ~MainRewards() override;

  // The rewards' state with the main window's current facts.
  RestTimeState& State();
  NewsSettings& News();

  // A run's news: the current player's event reaches the news file and the
  // talk file (and is still recorded as the stand-in records it).
  void AddNews(int kind, const std::string& text) override;
  void AddNewsTalk(int kind, const std::string& text) override;

  // The rewards' share of a player change: the ages of both item files,
  // the news cache and the news title's tag.
  void ResetForPlayer();

  // What a run asks of the title animation and the items.
  void ClearQuestionItems(bool blank, TestRunState& run) override;
  void UpdateTitleAnimation() override;
  void ShowNewRecordBanner(const std::string& rankText) override;
  void RestoreTitleImages() override;
  void SetRouletteChance(int kind, int spins) override;
  void ClearRoulettePending() override;
  bool RoulettePending() const override;
  // The roulette's share of the run's end: the extra chances, the
  // pupil's no-more-roulette choice or the switch, the chance percent.
  int DrawRouletteCount() override;
  bool RouletteSwitchedOff() const override;
  int RoulettePercent() const override;

  // Builds the title animation on the host's pictures; the award books
  // through this object's state. `tmAnime` (600 ms) and `tmNewRecord`
  // (60 ms) run only with `timers` (the program; tests step them).
  void AttachTitleAnimation(TitleHost host, bool timers);
  TitleAnimation* Animation() { return animation_.get(); }
  // The roulette chance, made with the title animation (unless the host
  // brought its own start). What it needs of the main window besides the
  // title's is set here before its first use.
  RouletteChance* Roulette() { return roulette_.get(); }
  void AttachRoulette(QWidget* mainWindow, std::function<RouletteRunFacts()> facts,
                      std::function<void()> hideRecordsPanel, RouletteWindowHost window);
  // The league table window of the game results (`bbLgGameDataClick`
  // shows it modally; tests show it themselves), made at its first use.
  void AttachGameData(QWidget* mainWindow, GameDataHost host);
  LeagueStandingsWindow* GameData();
  void ShowGameData();
  // Tests script the roulette window here.
  std::function<void(RouletteWindow&)> rouletteShowModal;
  QTimer* tmAnime() { return tmAnime_.get(); }
  QTimer* tmNewRecord() { return tmNewRecord_.get(); }
  // One `tmNewRecord` event (the banner's steps); at the banner's end the
  // run's contest record becomes pending when the run asked for it.
  void tmNewRecordTimer();
  bool BannerRunning() const { return bannerRunning_; }
  // N of the award: the connected-PC count of kind 2 (1 without a hook).
  std::function<int(int)> registerConnectedPC;
  // The contest's item record (a stand-in until the exchange has it).
  std::function<void(const std::array<FruitData, 17>&)> sendItemRecord;
  // The result of the last award, for tests and the driver.
  AwardResult LastAward;
  int Awards = 0;

  // Builds the news page around the main screen's `reNews` on `tsNews`.
  void AttachNewsPage(QWidget* tsNews, QTextEdit* reNews, NewsPageHost host);
  NewsPage* NewsTab() { return newsPage_.get(); }

  // Builds the items page around the screen's `memoFruit` and the panel
  // switch over the records panel (after the news page).
  void AttachRestTimePanel(const RestTimePanelControls& controls, QPlainTextEdit* memoFruit,
                           RestTimePanelHost host, std::function<std::vector<QImage>()> itemPictures);
  ItemsPage* ItemsTab() { return itemsPage_.get(); }
  RestTimePanel* Panel() { return panel_.get(); }
  ItemRankingState& Ranking() { return ranking_; }
  const ItemTables& Tables() const;

 private:
  void Refresh();
  std::function<RewardsFacts()> facts_;
  RestTimeState state_;
  NewsSettings news_;
  std::unique_ptr<NewsPage> newsPage_;
  std::unique_ptr<ItemsPage> itemsPage_;
  std::unique_ptr<RestTimePanel> panel_;
  ItemRankingState ranking_;
  std::unique_ptr<TitleAnimation> animation_;
  std::unique_ptr<RouletteChance> roulette_;
  std::unique_ptr<LeagueStandingsWindow> gameData_;
  QWidget* gameDataParent_ = nullptr;
  std::optional<GameDataHost> gameDataHost_;  // until the window is made
  std::function<const SettingsValues&()> settings_;
  std::function<RouletteRunFacts()> rouletteFacts_;
  std::unique_ptr<QTimer> tmAnime_;
  std::unique_ptr<QTimer> tmNewRecord_;
  bool bannerRunning_ = false;
  std::vector<std::string> comTeams_;
  RandomBelow random_;
};

// Copies the player identity of the main window into the rewards' state.
void SetRestTimePlayer(RestTimeState& s, const User& current, const User& previous);

}  // namespace pm
