#include "rewards/MainRewards.h"

#include <QTabWidget>
#include <QTimer>

#include "rewards/panel/ItemsPage.h"
#include "rewards/panel/NewsPage.h"
#include "rewards/panel/RestTimePanel.h"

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
    : RestTimeRewardsStandIn(random), facts_(std::move(facts)), random_(std::move(random)) {}

TMainRewards::~TMainRewards() = default;

void TMainRewards::Refresh() {
  if (!facts_) return;
  const RewardsFacts f = facts_();
  state_.restTimeFolder = f.restTimeFolder;
  state_.contestState = f.contestState;
  SetRestTimePlayer(state_, f.current, f.previous);
  news_.newsCount = f.newsCount;
  comTeams_ = f.comTeams;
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
  // The items page's caches and positions; the items page comes to the front.
  ranking_.Reset();
  if (panel_) panel_->Controls().pcFruit->setCurrentWidget(panel_->Controls().tsFruit);
  // The slots of the previous player go, with the title pictures blanked.
  if (animation_) {
    TestRunState none;
    ClearQuestionItems(true, none);
  }
}

const ItemTables& TMainRewards::Tables() const {
  static const ItemTables kDefault;
  return animation_ ? animation_->Tables : kDefault;
}

void TMainRewards::AttachRestTimePanel(const RestTimePanelControls& controls, QPlainTextEdit* memoFruit,
                                       RestTimePanelHost host,
                                       std::function<std::vector<QImage>()> itemPictures) {
  ItemsPageHost items;
  items.state = [this]() -> RestTimeState& { return State(); };
  items.ranking = [this]() -> ItemRankingState& { return ranking_; };
  items.tables = [this]() -> const ItemTables& { return Tables(); };
  items.pageSize = [this] { return News().newsCount; };
  items.itemPictures = std::move(itemPictures);
  items.fontName = [this] { return fontName; };
  itemsPage_ = std::make_unique<TItemsPage>(controls.tsFruit, memoFruit, std::move(items));
  host.state = [this]() -> RestTimeState& { return State(); };
  host.ranking = [this]() -> ItemRankingState& { return ranking_; };
  host.items = itemsPage_.get();
  host.news = newsPage_.get();
  panel_ = std::make_unique<TRestTimePanel>(controls, std::move(host));
}

void TMainRewards::ClearQuestionItems(bool blank, TestRunState& run) {
  RestTimeRewardsStandIn::ClearQuestionItems(blank, run);
  if (animation_) animation_->ClearQuestionItems(blank, run);
}

void TMainRewards::UpdateTitleAnimation() {
  RestTimeRewardsStandIn::UpdateTitleAnimation();
  if (animation_) animation_->UpdateTitleAnimation();
}

void TMainRewards::ShowNewRecordBanner(const std::string& rankText) {
  RestTimeRewardsStandIn::ShowNewRecordBanner(rankText);
  if (!animation_) return;
  animation_->ShowNewRecordBanner(rankText);
  bannerRunning_ = true;
  if (tmSinkiroku_) tmSinkiroku_->start();
}

void TMainRewards::tmSinkirokuTimer() {
  if (!animation_) return;
  if (!animation_->tmSinkirokuTimer()) {
    if (tmSinkiroku_) tmSinkiroku_->stop();
    bannerRunning_ = false;
    if (animation_->BannerStage >= 3 && contestAfterBanner) animation_->ContestRecordPending = true;
  }
}

void TMainRewards::RestoreTitleImages() {
  RestTimeRewardsStandIn::RestoreTitleImages();
  if (animation_) animation_->RestoreTitleImages();
}

void TMainRewards::SetRouletteChance(int kind, int spins) {
  RestTimeRewardsStandIn::SetRouletteChance(kind, spins);
  if (animation_) animation_->SetRouletteChance(kind, spins);
}

void TMainRewards::ClearRoulettePending() {
  RestTimeRewardsStandIn::ClearRoulettePending();
  if (animation_) animation_->RoulettePending = false;
}

bool TMainRewards::RoulettePending() const {
  return RestTimeRewardsStandIn::RoulettePending() || (animation_ && animation_->RoulettePending);
}

void TMainRewards::AttachTitleAnimation(TitleHost host, bool timers) {
  if (!host.random) host.random = random_;
  if (!host.fontName) host.fontName = [this] { return fontName; };
  if (!host.startRoulette) {
    // The roulette is a stand-in: the chance ends at once.
    host.startRoulette = [this] {
      animation_->EndRouletteChance();
      rouletteKind = rouletteSpins = 0;
    };
  }
  host.award = [this](const ItemBoard& board) {
    AwardContext ctx;
    ctx.state = &State();
    ctx.news = news_;
    ctx.news.itemWeights = animation_->Tables.weights;
    ctx.tables = animation_->Tables;
    ctx.comTeams = comTeams_;
    ctx.connectedPCs = registerConnectedPC ? registerConnectedPC(2) : 1;
    ctx.random = random_;
    ctx.sendItemRecord = sendItemRecord;
    LastAward = AwardItems(board, ctx);
    ++Awards;
  };
  animation_ = std::make_unique<TTitleAnimation>(std::move(host));
  if (timers) {
    tmAnime_ = std::make_unique<QTimer>();
    tmAnime_->setInterval(600);
    QObject::connect(tmAnime_.get(), &QTimer::timeout, [this] { animation_->tmAnimeTimer(); });
    tmAnime_->start();
    tmSinkiroku_ = std::make_unique<QTimer>();
    tmSinkiroku_->setInterval(60);
    QObject::connect(tmSinkiroku_.get(), &QTimer::timeout, [this] { tmSinkirokuTimer(); });
  }
}

void TMainRewards::AttachNewsPage(QWidget* tsNews, QTextEdit* reNews, NewsPageHost host) {
  if (!host.state) host.state = [this]() -> RestTimeState& { return State(); };
  if (!host.fontName) host.fontName = [this] { return fontName; };
  newsPage_ = std::make_unique<TNewsPage>(tsNews, reNews, std::move(host));
}

}  // namespace pm
