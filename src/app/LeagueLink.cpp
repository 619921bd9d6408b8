#include "app/LeagueLink.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <array>

#include "app/GameHubLink.h"
#include "app/TForm1.h"
#include "foundation/platform/Messages.h"
#include "foundation/random/SimpleRandom.h"
#include "games/hub/TFormGame.h"
#include "league/LeagueDuel.h"
#include "league/LeaguePage.h"
#include "league/LeagueSeason.h"
#include "league/WinnerBoardTitle.h"
#include "rewards/MainRewards.h"
#include "rewards/panel/RestTimePanel.h"
#include "testrun/TFormRensyuuEnd.h"
#include "workstate/WorkState.h"

namespace pm {

namespace {

// What the league keeps on the main window, found again as its child.
class TLeagueState : public QObject {
 public:
  explicit TLeagueState(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("leagueState")); }
  LeagueTexts texts;
  TLeaguePage* page = nullptr;
  // The winners board's title and its two frames.
  QLabel* imWinnerTitle = nullptr;
  std::array<QImage, 2> winnerFrames;
  // OwnLineShown of the league file (set by the standings).
  bool ownLineShown = false;
};

TMainRewards* RewardsOf(TForm1& form) {
  return dynamic_cast<TMainRewards*>(form.Services().runRewards.get());
}

// The reward services with the season close of the league; the rest goes to
// the services they wrap.
class LeagueRewardServices : public RewardServices {
 public:
  LeagueRewardServices(TForm1& form, std::shared_ptr<RewardServices> before)
      : form_(form), before_(std::move(before)) {}
  void UpdateTitleAnimation() override { before_->UpdateTitleAnimation(); }
  void CloseLeagueSeason() override { CloseLeagueSeasonOf(form_); }
  std::uint8_t ShowLeagueStandings(int view, int value) override {
    return before_->ShowLeagueStandings(view, value);
  }
  void NewsTitleClick() override { before_->NewsTitleClick(); }
  // The league's share of a player change: the own-line flags are the
  // previous player's.
  void ResetForPlayer() override {
    if (auto* s = form_.findChild<TLeagueState*>(QStringLiteral("leagueState"), Qt::FindDirectChildrenOnly))
      s->ownLineShown = false;
    before_->ResetForPlayer();
  }
  void RestTimeClick() override { before_->RestTimeClick(); }
  void RunRouletteChance() override { before_->RunRouletteChance(); }
  void ItemRankingStep(int step) override { before_->ItemRankingStep(step); }
  void ItemRateClick() override { before_->ItemRateClick(); }
  void ShowGameData() override { before_->ShowGameData(); }

 private:
  TForm1& form_;
  std::shared_ptr<RewardServices> before_;
};

void Attach(TForm1& form, TLeagueState& state) {
  Neighbours& n = form.Services();
  n.rewards = std::make_shared<LeagueRewardServices>(form, n.rewards);
  TMainScreen* screen = form.Screen();
  if (!screen || !screen->tsLg) return;
  state.page = new TLeaguePage(screen->tsLg, screen->memoLg);
  QObject::connect(state.page->bbLgGame, &QPushButton::clicked, &form, [&form] { bbLgGameClick(form); });
  QObject::connect(state.page->bbLgGameData, &QPushButton::clicked, &form,
                   [&form] { bbLgGameDataClick(form); });
  // The winners board's title above its three lists.
  if (QWidget* winners = screen->tsWinner) {
    state.imWinnerTitle = new QLabel(winners);
    state.imWinnerTitle->setObjectName(QStringLiteral("imWinnerTitle"));
    state.imWinnerTitle->setGeometry(0, 0, 644, 70);
    for (QWidget* memo :
         {static_cast<QWidget*>(screen->memoWinnerTre), static_cast<QWidget*>(screen->memoWinnerT),
          static_cast<QWidget*>(screen->memoWinnerL)})
      if (memo) memo->setGeometry(memo->x(), 74, memo->width(), 284);
  }
}

TLeagueState& StateOf(TForm1& form) {
  if (auto* s = form.findChild<TLeagueState*>(QStringLiteral("leagueState"), Qt::FindDirectChildrenOnly))
    return *s;
  auto* s = new TLeagueState(&form);
  Attach(form, *s);
  return *s;
}

}  // namespace

void MakeBoardTitleBitmaps(TForm1& form) {
  TLeagueState& league = StateOf(form);
  if (!league.imWinnerTitle) return;
  BoardTitleParts parts;
  parts.background = DrawBoardBackground();
  parts.travelLogo = DrawTravelLogo();
  parts.trophy = DrawTrophyPicture();
  if (form.Screen()) parts.mascots = form.Screen()->imlAnime;
  parts.fontName = form.State().Settings.MainFontName;
  parts.windowColour = form.palette().color(QPalette::Window);
  league.winnerFrames = MakeWinnerTitleFrames(league.imWinnerTitle->size(), parts);
  league.imWinnerTitle->setPixmap(QPixmap::fromImage(league.winnerFrames[0]));
}

void LinkLeagueKeys(TForm1& form) {
  // The page is there even when no settings file was read at the start.
  TLeagueState& league = StateOf(form);
  if (league.page && league.page->imLgTitle->pixmap().isNull()) {
    SettingsValues& v = form.State().Settings;
    if (v.LeagueSeasonEnd.empty())
      v.LeagueSeasonEnd = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")).toStdString();
    league.texts = MakeLeagueTexts(v);
    league.page->ShowTexts(league.texts);
    league.page->DrawRules(v.MainFontName, v.SpecialPrizeMinGames);
    MakeBoardTitleBitmaps(form);
  }
  // The key map's league duel: straight or after the question.
  auto before = form.featureKeyActions;
  form.featureKeyActions = [&form, before](KeyAction action, Qt::KeyboardModifiers shift) {
    if (action == KeyAction::LeagueGame) {
      bbLgGameClick(form);
      return true;
    }
    if (action == KeyAction::LeagueGameAsk) {
      if (AskYesNo("リーグ戦のゲーム対決を始めます。いいですか。")) bbLgGameClick(form);
      return true;
    }
    return before ? before(action, shift) : false;
  };
}

void CloseLeagueSeasonOf(TForm1& form) {
  TMainRewards* rewards = RewardsOf(form);
  if (!rewards) return;
  LeagueCloseContext c;
  c.state = &rewards->State();
  c.news = rewards->News();
  CloseLeagueSeason(LeagueSettings::From(form.State().Settings), c);
}

void bbLgGameClick(TForm1& form) {
  TMainRewards* rewards = RewardsOf(form);
  if (!rewards) return;
  MainState& m = form.State();
  OperationStateValues& v = form.WorkState().Values;
  LeagueDuelContext c;
  c.state = &rewards->State();
  c.cfg = LeagueSettings::From(m.Settings);
  c.duelsToday = v.DuelsToday;
  c.gameOptions = v.GameHubBits;
  c.myPictureFile = v.TeamPictureOwn;
  c.opponentPictureFile = v.TeamPictureOther;
  c.picturesFolder = m.Paths.PicturesSoundsFolder;
  c.contestGame = m.Settings.ContestParticipation && m.Settings.ContestGames && m.ContestState == 0 &&
                  m.PlayerContestState == 0;
  c.ownLineShown = StateOf(form).ownLineShown;
  if (form.Screen()) c.imlAnime = form.Screen()->imlAnime;
  c.openHub = [](const games::GameHubRequest& r) {
    games::GameHubAnswer a;
    games::TFormGame* hub = GameHub();
    if (!hub) return a;
    hub->setWindowTitle(QStringLiteral("リーグ戦 ゲーム対決"));
    return hub->Run(r);
  };
  c.connectedPCs = [&form] { return form.RegisterConnectedPC(4); };
  c.draw = [](int range) { return Random(range); };
  QTimer* map = rewards->Panel() ? rewards->Panel()->tmMap() : nullptr;
  const bool mapRan = map && map->isActive();
  c.beforeHub = [&form, map] {
    if (map) map->stop();
    form.Services().guide->WelcomeGuideStep(4096, 5);
  };
  c.afterHub = [&form, map, mapRan] {
    form.Services().guide->WelcomeGuideStep(4096, 4);
    if (map && mapRan) map->start();
  };
  const LeagueDuelOutcome out = PlayLeagueDuel(c);
  v.DuelsToday = c.duelsToday;
  v.GameHubBits = c.gameOptions;
  v.TeamPictureOwn = c.myPictureFile;
  v.TeamPictureOther = c.opponentPictureFile;
  if (out.resultCode >= 0 && out.resultCode != games::kNoGamePlayed) {
    if (rewards->Panel()) rewards->Panel()->bbYasumijikanClick(false);
    form.update();
  }
}

void bbLgGameDataClick(TForm1& form) { form.Services().rewards->ShowGameData(); }

const LeagueTexts& CurrentLeagueTexts(TForm1& form) { return StateOf(form).texts; }

void ShowLeagueTexts(TForm1& form, const std::string& weightText, const std::string& pointText) {
  MainState& s = form.State();
  TLeagueState& league = StateOf(form);
  league.texts = MakeLeagueTexts(s.Settings);
  if (league.page) {
    league.page->ShowTexts(league.texts);
    league.page->DrawRules(s.Settings.MainFontName, s.Settings.SpecialPrizeMinGames);
  }
  PruneRestTimeFiles(s.Paths.RestTimeFolder, s.Settings.ComputerPlayerNames);
  if (form.Screen() && form.Screen()->edTmSankaPoint)
    form.Screen()->edTmSankaPoint->setText(QString::number(s.Settings.TournamentEntryPoints));
  if (auto* rewards = dynamic_cast<TMainRewards*>(form.Services().runRewards.get()))
    if (rewards->Animation()) rewards->Animation()->Tables = LeagueItemTables(weightText, pointText);
}

void RenewLeagueSeason(TForm1& form) {
  MainState& s = form.State();
  SeasonRenewal r;
  r.serverFlag = s.ServerFlag;
  r.today = QDate::currentDate();
  r.settingsFile = s.CurrentSettingsFile;
  r.closeSeason = [&form] { form.Services().rewards->CloseLeagueSeason(); };
  if (::pm::RenewLeagueSeason(s.Settings, r))
    StateOf(form).texts.mes1 = SeasonEndText(s.Settings.LeagueSeasonEnd);
}

void ApplyLeagueSettings(TForm1& form) {
  ShowLeagueTexts(form, kDefaultItemWeightText, kDefaultItemValueText);
  if (!form.State().Settings.ContestParticipation) RenewLeagueSeason(form);
  MakeBoardTitleBitmaps(form);
}

bool ApplyZenkokuSettings(TForm1& form, const std::string& line) {
  MainState& s = form.State();
  ServiceInfo service;
  ZenkokuSettings lists;
  if (!::pm::ApplyZenkokuSettings(line, s.Settings, service, lists)) return false;
  s.AboutMessage = service.notice;
  s.LatestVersion = service.latestVersion;
  s.BannerColour = service.colour;
  s.BannerText = service.name;
  ShowLeagueTexts(form, lists.weightText, lists.pointText);
  RenewLeagueSeason(form);
  return true;
}

}  // namespace pm
