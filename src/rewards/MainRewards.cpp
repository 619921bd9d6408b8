#include "rewards/MainRewards.h"

#include "rewards/panel/NewsPage.h"

namespace pm {

void SetRestTimePlayer(RestTimeState& s, const TUser& current, const TUser& previous) {
  s.playerCode = current.PlayerCode.empty() ? std::string(kBlankPlayerCode) : current.PlayerCode;
  s.playerName = current.Name;
  s.schoolYear = current.Gakunen;
  s.classIndex = current.Kumi;
  s.previousCode = previous.PlayerCode;
  s.previousName = previous.Name;
  s.previousYear = previous.Gakunen;
  s.previousClass = previous.Kumi;
}

TMainRewards::TMainRewards(RandomBelow random, std::function<RewardsFacts()> facts)
    : RestTimeRewardsStandIn(std::move(random)), facts_(std::move(facts)) {}

TMainRewards::~TMainRewards() = default;

void TMainRewards::Refresh() {
  if (!facts_) return;
  const RewardsFacts f = facts_();
  state_.restTimeFolder = f.restTimeFolder;
  state_.contestState = f.contestState;
  SetRestTimePlayer(state_, f.current, f.previous);
  news_.newsCount = f.newsCount;
  fontName = f.mainFontName.empty() ? fontName : f.mainFontName;
}

RestTimeState& TMainRewards::State() {
  Refresh();
  return state_;
}

NewsSettings& TMainRewards::News() {
  Refresh();
  return news_;
}

void TMainRewards::AddNews(int kind, const std::string& text) {
  RestTimeRewardsStandIn::AddNews(kind, text);
  Refresh();
  NewsEvent e;
  e.kind = kind;
  e.text = text;
  ::pm::AddNews(state_, news_, e);
}

void TMainRewards::AddNewsTalk(int kind, const std::string& text) {
  RestTimeRewardsStandIn::AddNewsTalk(kind, text);
  Refresh();
  NewsEvent e;
  e.kind = kind;
  e.text = text;
  ::pm::AddNewsTalk(state_, news_, e);
}

void TMainRewards::ResetForPlayer() {
  Refresh();
  ResetRewardsForPlayer(state_);
}

void TMainRewards::AttachNewsPage(QWidget* tsNews, QTextEdit* reNews, NewsPageHost host) {
  if (!host.state) host.state = [this]() -> RestTimeState& { return State(); };
  if (!host.fontName) host.fontName = [this] { return fontName; };
  newsPage_ = std::make_unique<TNewsPage>(tsNews, reNews, std::move(host));
}

}  // namespace pm
