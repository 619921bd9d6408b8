#include "rewards/MainRewards.h"

#include <QTabWidget>
#include <QTimer>

#include "rewards/panel/ItemsPage.h"
#include "rewards/panel/NewsPage.h"
#include "rewards/panel/RestTimePanel.h"
#include "rewards/roulette/HeldKeys.h"
#include "settings/SettingsValues.h"

namespace pm {

// An empty code is replaced for the current player but copied as it is for the previous one:
// RegisteredIdentity tests for an empty previous code before it falls back on that player.
void SetRestTimePlayer(RestTimeState& s, const User& current, const User& previous) {
  s.playerCode = current.PlayerCode.empty() ? std::string(kBlankPlayerCode) : current.PlayerCode;
  s.playerName = current.Name;
  s.schoolYear = current.Year;
  s.classIndex = current.ClassNumber;
  s.previousCode = previous.PlayerCode;
  s.previousName = previous.Name;
  s.previousYear = previous.Year;
  s.previousClass = previous.ClassNumber;
}

MainRewards::MainRewards(RandomBelow random, std::function<RewardsFacts()> facts)
    : RestTimeRewardsStandIn(random), facts_(std::move(facts)), random_(std::move(random)) {}

// Defined here, where ItemsPage, NewsPage and RestTimePanel are complete types; the header just
// declares them, and unique_ptr needs the full type to delete.
MainRewards::~MainRewards() = default;

// Replaces just the fields that come from the main window; counts, file ages and the ranking's
// caches survive. Without a facts callback the last values stay.
void MainRewards::Refresh() {
  if (!facts_) return;
  const RewardsFacts f = facts_();
  state_.restTimeFolder = f.restTimeFolder;
  state_.contestState = f.contestState;
  SetRestTimePlayer(state_, f.current, f.previous);
  news_.newsCount = f.newsCount;
  comTeams_ = f.comTeams;
  fontName = f.mainFontName.empty() ? fontName : f.mainFontName;
}

RestTimeState& MainRewards::State() {
  Refresh();
  return state_;
}

NewsSettings& MainRewards::News() {
  Refresh();
  return news_;
}

// The event has no name, so the writer takes the current player from state_; Refresh() has to come
// first or the line could name the player before. The count stays 0, so even an event of kind 3 is
// written as its plain text. Whether the file write succeeded is not passed on.
void MainRewards::AddNews(int kind, const std::string& text) {
  RestTimeRewardsStandIn::AddNews(kind, text);
  Refresh();
  NewsEvent e;
  e.kind = kind;
  e.text = text;
  ::pm::AddNews(state_, news_, e);
}

void MainRewards::AddNewsTalk(int kind, const std::string& text) {
  RestTimeRewardsStandIn::AddNewsTalk(kind, text);
  Refresh();
  NewsEvent e;
  e.kind = kind;
  e.text = text;
  ::pm::AddNewsTalk(state_, news_, e);
}

void MainRewards::ResetForPlayer() {
  // This comes first because ResetRewardsForPlayer notes the ages of the files in state_'s folder,
  // which must already be the current one.
  Refresh();
  ResetRewardsForPlayer(state_);
  // The items page's caches and positions; the items page comes to the front.
  ranking_.Reset();
  if (panel_) panel_->Controls().pcFruit->setCurrentWidget(panel_->Controls().tsFruit);
  // The no-more-roulette choice comes from the setting again.
  if (roulette_ && settings_) roulette_->NoMoreRoulette = !settings_().RouletteChance;
  // The slots of the previous player go, with the title pictures blanked.
  if (animation_) {
    TestRunState none;
    ClearQuestionItems(true, none);
  }
}

// The default is static so that a reference can be returned without an animation. With one, the
// reference points into the animation and ends with it, so ask again after AttachTitleAnimation
// rather than keep it.
const ItemTables& MainRewards::Tables() const {
  static const ItemTables kDefault;
  return animation_ ? animation_->Tables : kDefault;
}

void MainRewards::AttachRestTimePanel(const RestTimePanelControls& controls, QPlainTextEdit* memoFruit,
                                      RestTimePanelHost host,
                                      std::function<std::vector<QImage>()> itemPictures) {
  ItemsPageHost items;
  items.state = [this]() -> RestTimeState& { return State(); };
  items.ranking = [this]() -> ItemRankingState& { return ranking_; };
  items.tables = [this]() -> const ItemTables& { return Tables(); };
  items.pageSize = [this] { return News().newsCount; };
  items.itemPictures = std::move(itemPictures);
  items.fontName = [this] { return fontName; };
  itemsPage_ = std::make_unique<ItemsPage>(controls.tsFruit, memoFruit, std::move(items));
  host.state = [this]() -> RestTimeState& { return State(); };
  host.ranking = [this]() -> ItemRankingState& { return ranking_; };
  host.items = itemsPage_.get();
  // The panel borrows both pages by plain pointer. The news page must exist by now or the panel
  // gets null; panel_ is declared after the pages, so it is destroyed before them.
  host.news = newsPage_.get();
  panel_ = std::make_unique<RestTimePanel>(controls, std::move(host));
}

void MainRewards::ClearQuestionItems(bool blank, TestRunState& run) {
  RestTimeRewardsStandIn::ClearQuestionItems(blank, run);
  if (animation_) animation_->ClearQuestionItems(blank, run);
}

void MainRewards::UpdateTitleAnimation() {
  RestTimeRewardsStandIn::UpdateTitleAnimation();
  if (animation_) animation_->UpdateTitleAnimation();
}

void MainRewards::ShowNewRecordBanner(const std::string& rankText) {
  RestTimeRewardsStandIn::ShowNewRecordBanner(rankText);
  if (!animation_) return;
  animation_->ShowNewRecordBanner(rankText);
  bannerRunning_ = true;
  if (tmNewRecord_) tmNewRecord_->start();
}

void MainRewards::tmNewRecordTimer() {
  if (!animation_) return;
  // False means the banner has taken its last step. The contest record waits for this point, and
  // becomes pending only if the banner reached stage 3 and the run asked for it.
  if (!animation_->tmNewRecordTimer()) {
    if (tmNewRecord_) tmNewRecord_->stop();
    bannerRunning_ = false;
    if (animation_->BannerStage >= 3 && contestAfterBanner) animation_->ContestRecordPending = true;
  }
}

void MainRewards::RestoreTitleImages() {
  RestTimeRewardsStandIn::RestoreTitleImages();
  if (animation_) animation_->RestoreTitleImages();
}

void MainRewards::SetRouletteChance(int kind, int spins) {
  RestTimeRewardsStandIn::SetRouletteChance(kind, spins);
  if (animation_) animation_->SetRouletteChance(kind, spins);
}

void MainRewards::ClearRoulettePending() {
  RestTimeRewardsStandIn::ClearRoulettePending();
  // The test-mode start: the chance sound plays its first tune again.
  if (roulette_) roulette_->ChanceSounds = 0;
  if (animation_) animation_->RoulettePending = false;
}

bool MainRewards::RoulettePending() const {
  return RestTimeRewardsStandIn::RoulettePending() || (animation_ && animation_->RoulettePending);
}

// The namespace must be spelled out: inside the class the bare name finds this method itself,
// which takes no argument.
int MainRewards::DrawRouletteCount() { return ::pm::DrawRouletteCount(random_); }

bool MainRewards::RouletteSwitchedOff() const {
  if (!settings_) return RestTimeRewardsStandIn::RouletteSwitchedOff();
  return (roulette_ && roulette_->NoMoreRoulette) || !settings_().RouletteChance;
}

int MainRewards::RoulettePercent() const {
  return settings_ ? settings_().RouletteBonusPercent : RestTimeRewardsStandIn::RoulettePercent();
}

void MainRewards::AttachRoulette(QWidget* mainWindow, std::function<RouletteRunFacts()> facts,
                                 std::function<void()> hideRecordsPanel, RouletteWindowHost window) {
  if (!animation_) return;
  RouletteChanceHost h;
  h.animation = animation_.get();
  h.settings = settings_;
  h.random = random_;
  h.mainWindow = mainWindow;
  h.hideRecordsPanel = std::move(hideRecordsPanel);
  h.addNews = [this](int kind, const std::string& text) { AddNews(kind, text); };
  h.addNewsTalk = [this](int kind, const std::string& text) { AddNewsTalk(kind, text); };
  if (!window.fontName) window.fontName = [this] { return fontName; };
  if (!window.enterOrSpaceDown) {
    // The tracker must see the key that ended the run, before the window opens.
    HeldKeys::Instance();
    window.enterOrSpaceDown = [] { return HeldKeys::Instance().EnterOrSpaceDown(); };
  }
  h.window = std::move(window);
  h.runFacts = facts ? std::move(facts) : rouletteFacts_;
  // The hook is looked up at each showing, so it can be set after the roulette is attached.
  h.showModal = [this](RouletteWindow& w) {
    if (rouletteShowModal)
      rouletteShowModal(w);
    else
      w.exec();
  };
  const bool choice = roulette_ ? roulette_->NoMoreRoulette : false;
  roulette_ = std::make_unique<RouletteChance>(std::move(h));
  roulette_->NoMoreRoulette = choice;
}

void MainRewards::AttachTitleAnimation(TitleHost host, bool timers) {
  if (!host.random) host.random = random_;
  if (!host.fontName) host.fontName = [this] { return fontName; };
  settings_ = host.settings;
  bool ownRoulette = false;
  if (!host.startRoulette) {
    ownRoulette = true;
    host.startRoulette = [this] {
      if (roulette_) roulette_->RunRouletteChance();
    };
    host.rouletteWindowShown = [this] { return roulette_ && roulette_->WindowShown(); };
    // Without the main window's facts: the run's counts, a test without a
    // target year.
    rouletteFacts_ = [this, mode = host.mode, run = host.run, target = host.testHasTarget] {
      RouletteRunFacts f;
      const int m = mode ? mode() : 0;
      f.recordOrBest = m == 5 || m == 6;
      f.targetYearLower = !(target && target());
      if (const TestRunState* r = run ? run() : nullptr) {
        f.firstTry = r->FirstTryCount;
        f.mistakes = r->MistakeCount;
        f.textLength = r->TestTextLength;
        f.typedLength = r->TypedLength;
      }
      return f;
    };
  }
  host.award = [this](const ItemBoard& board) {
    AwardContext ctx;
    // State() has to run before the copies below: its refresh also brings news_ and comTeams_ up
    // to date.
    ctx.state = &State();
    ctx.news = news_;
    // The award's news judges rarity by the weights of the animation's tables, not by the defaults
    // that news_ holds.
    ctx.news.itemWeights = animation_->Tables.weights;
    ctx.tables = animation_->Tables;
    ctx.comTeams = comTeams_;
    ctx.connectedPCs = registerConnectedPC ? registerConnectedPC(2) : 1;
    ctx.random = random_;
    ctx.sendItemRecord = sendItemRecord;
    LastAward = AwardItems(board, ctx);
    ++Awards;
  };
  animation_ = std::make_unique<TitleAnimation>(std::move(host));
  if (ownRoulette) AttachRoulette(nullptr, rouletteFacts_, {}, {});
  if (timers) {
    tmAnime_ = std::make_unique<QTimer>();
    tmAnime_->setInterval(600);
    QObject::connect(tmAnime_.get(), &QTimer::timeout, [this] { animation_->tmAnimeTimer(); });
    tmAnime_->start();
    // Made but not started; ShowNewRecordBanner starts it and the banner's last step stops it.
    tmNewRecord_ = std::make_unique<QTimer>();
    tmNewRecord_->setInterval(60);
    QObject::connect(tmNewRecord_.get(), &QTimer::timeout, [this] { tmNewRecordTimer(); });
  }
}

void MainRewards::AttachGameData(QWidget* mainWindow, GameDataHost host) {
  if (!host.fontName) host.fontName = [this] { return fontName; };
  gameData_.reset();
  gameDataParent_ = mainWindow;
  gameDataHost_ = std::move(host);
}

// The host is moved into the window and then dropped, so each AttachGameData yields at most one
// window. Null when nothing was attached.
LeagueStandingsWindow* MainRewards::GameData() {
  if (!gameData_ && gameDataHost_) {
    gameData_ = std::make_unique<LeagueStandingsWindow>(gameDataParent_, std::move(*gameDataHost_));
    gameDataHost_.reset();
  }
  return gameData_.get();
}

void MainRewards::ShowGameData() {
  if (LeagueStandingsWindow* window = GameData()) window->exec();
}

void MainRewards::AttachNewsPage(QWidget* tsNews, QTextEdit* reNews, NewsPageHost host) {
  if (!host.state) host.state = [this]() -> RestTimeState& { return State(); };
  if (!host.fontName) host.fontName = [this] { return fontName; };
  newsPage_ = std::make_unique<NewsPage>(tsNews, reNews, std::move(host));
}

}  // namespace pm
