#pragma once
// The rewards as the main window holds them: the rewards' share of the
// working state (RestTimeState, refreshed from the main window's player,
// contest state and settings before every use), what a run asks of the
// rewards (RestTimeRewards), the news page, and the rewards' share of a
// player change.
#include <functional>
#include <memory>
#include <string>

#include "players/TUser.h"
#include "rewards/News.h"
#include "rewards/RestPoints.h"
#include "testrun/RestTimeRewards.h"

class QTextEdit;
class QWidget;

namespace pm {

class TNewsPage;
struct NewsPageHost;

// What the rewards read of the main window.
struct RewardsFacts {
  std::string restTimeFolder;  // DataPaths::RestTimeFolder, ending with "/"
  int contestState = 2;
  TUser current;
  TUser previous;
  int newsCount = 100;       // "ニュース表示数"
  std::string mainFontName;  // "メインフォント名"
};

class TMainRewards : public RestTimeRewardsStandIn {
 public:
  TMainRewards(RandomBelow random, std::function<RewardsFacts()> facts);
  ~TMainRewards() override;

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

  // Builds the news page around the main screen's `reNews` on `tsNews`.
  void AttachNewsPage(QWidget* tsNews, QTextEdit* reNews, NewsPageHost host);
  TNewsPage* NewsPage() { return newsPage_.get(); }

 private:
  void Refresh();
  std::function<RewardsFacts()> facts_;
  RestTimeState state_;
  NewsSettings news_;
  std::unique_ptr<TNewsPage> newsPage_;
};

// Copies the player identity of the main window into the rewards' state.
void SetRestTimePlayer(RestTimeState& s, const TUser& current, const TUser& previous);

}  // namespace pm
