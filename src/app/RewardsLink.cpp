#include "app/RewardsLink.h"

#include <QTabWidget>
#include <typeinfo>

#include "app/TForm1.h"
#include "foundation/random/SimpleRandom.h"
#include "rewards/MainRewards.h"
#include "rewards/panel/NewsPage.h"

namespace pm {

namespace {

// The reward services of the main window: what the rewards already do, the
// rest handed to the services they replace.
class MainRewardServices : public RewardServices {
 public:
  MainRewardServices(std::shared_ptr<TMainRewards> rewards, std::shared_ptr<RewardServices> before)
      : rewards_(std::move(rewards)), before_(std::move(before)) {}
  void UpdateTitleAnimation() override { before_->UpdateTitleAnimation(); }
  void CloseLeagueSeason() override { before_->CloseLeagueSeason(); }
  std::uint8_t ShowLeagueStandings(int view, int value) override {
    return before_->ShowLeagueStandings(view, value);
  }
  void NewsTitleClick() override {
    if (rewards_->NewsPage()) rewards_->NewsPage()->imNewsTitleClick();
  }
  void ResetForPlayer() override { rewards_->ResetForPlayer(); }

 private:
  std::shared_ptr<TMainRewards> rewards_;
  std::shared_ptr<RewardServices> before_;
};

}  // namespace

void LinkRestTimeRewards(TForm1& form) {
  Neighbours& n = form.Services();
  // A caller's own rewards (tests) stay.
  if (typeid(*n.runRewards) != typeid(RestTimeRewardsStandIn) || typeid(*n.rewards) != typeid(RewardServices))
    return;
  auto rewards = std::make_shared<TMainRewards>([](int range) { return Random(range); },
                                                [&form] {
                                                  const MainState& s = form.State();
                                                  RewardsFacts f;
                                                  f.restTimeFolder = s.Paths.RestTimeFolder;
                                                  f.contestState = s.ContestState;
                                                  f.current = s.CurrentUser;
                                                  f.previous = s.PreviousUser;
                                                  f.newsCount = s.Settings.NewsCount;
                                                  f.mainFontName = s.Settings.MainFontName;
                                                  return f;
                                                });
  n.runRewards = rewards;
  n.rewards = std::make_shared<MainRewardServices>(rewards, n.rewards);

  TMainScreen* screen = form.Screen();
  NewsPageHost host;
  host.mascots = [screen] { return screen->imlAnime; };
  rewards->AttachNewsPage(screen->tsNews, screen->reNews, host);
  // The news page fills whenever it comes to the front.
  QObject::connect(screen->pcFruit, &QTabWidget::currentChanged, screen, [screen, rewards](int index) {
    if (screen->pcFruit->widget(index) == screen->tsNews && rewards->NewsPage())
      rewards->NewsPage()->ShowNews();
  });
}

}  // namespace pm
