#include "app/LeagueLink.h"

#include <QDate>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <vector>

#include "app/GameHubLink.h"
#include "app/MainScreen.h"
#include "app/MainState.h"
#include "app/MainWindowHost.h"
#include "app/QuestionMedia.h"
#include "foundation/platform/Messages.h"
#include "foundation/random/SimpleRandom.h"
#include "foundation/sound/EffectSound.h"
#include "games/hub/GameHubWindow.h"
#include "league/LeagueDuel.h"
#include "league/LeaguePage.h"
#include "league/LeagueSeason.h"
#include "league/WinnerBoardTitle.h"
#include "league/standings/WinnersPage.h"
#include "league/tournament/TournamentPage.h"
#include "neighbours/Neighbours.h"
#include "rewards/MainRewards.h"
#include "rewards/panel/RestTimePanel.h"
#include "testrun/PracticeEndWindow.h"
#include "workstate/WorkState.h"

namespace pm {

namespace {

// What the league keeps on the main window, found again as its child.
class LeagueState : public QObject {
 public:
  explicit LeagueState(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("leagueState")); }
  LeagueTexts texts;
  LeaguePage* page = nullptr;
  // The winners page with the standings of the league and the tournament.
  WinnersPage* winners = nullptr;
  // The mini tournament on the left of the bonus-games page.
  TournamentPage* tournament = nullptr;
  // The winners board's title frames.
  std::array<QImage, 2> winnerFrames;
  // The rank limit of the last visit of the winners page.
  std::int64_t winnersRankLimit = -1;
  // The pages are made at their first use (StateOf), or right after the
  // window's first paint, which does not show them. Until then the texts and
  // rules shown last, and whether the winners board's title was drawn, wait
  // here for them.
  bool pagesMade = false;
  bool textsShown = false;
  LeagueTexts shownTexts;
  std::string rulesFont;
  int rulesMinimumGames = 0;
  bool boardTitleDrawn = false;
};

LeagueState& StateOf(MainWindowHost& form);
void DrawBoardTitle(MainWindowHost& form, LeagueState& league);

// Makes the league's pages when one of their tabs is shown before they were
// made: the controls made in the tab being shown are shown with it.
class PagesOnShow : public QObject {
 public:
  PagesOnShow(MainWindowHost& form, std::vector<QWidget*> tabs)
      : QObject(&form.Window()), form_(form), tabs_(std::move(tabs)) {
    for (QWidget* tab : tabs_) tab->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    for (QWidget* tab : tabs_) tab->removeEventFilter(this);
    auto* shown = static_cast<QWidget*>(watched);
    const QList<QWidget*> before = shown->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    StateOf(form_);
    for (QWidget* w : shown->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (!before.contains(w) && !w->isWindow() && !w->testAttribute(Qt::WA_WState_ExplicitShowHide))
        w->show();
    deleteLater();
    return false;
  }

 private:
  MainWindowHost& form_;
  std::vector<QWidget*> tabs_;
};

MainRewards* RewardsOf(MainWindowHost& form) {
  return dynamic_cast<MainRewards*>(form.Services().runRewards.get());
}

// The reward services with the season close of the league; the rest goes to
// the services they wrap.
class LeagueRewardServices : public RewardServices {
 public:
  LeagueRewardServices(MainWindowHost& form, std::shared_ptr<RewardServices> before)
      : form_(form), before_(std::move(before)) {}
  void UpdateTitleAnimation() override { before_->UpdateTitleAnimation(); }
  void CloseLeagueSeason() override { CloseLeagueSeasonOf(form_); }
  // The standings of kind `view` (0-3) with the page step `value`; the
  // result: the player's line is in the table.
  std::uint8_t ShowLeagueStandings(int view, int value) override;
  void NewsTitleClick() override { before_->NewsTitleClick(); }
  // The league's share of a player change: the own-line flags are the
  // previous player's.
  void ResetForPlayer() override {
    if (auto* s =
            form_.Window().findChild<LeagueState*>(QStringLiteral("leagueState"), Qt::FindDirectChildrenOnly))
      if (s->winners) s->winners->ResetForPlayer();
    before_->ResetForPlayer();
  }
  void RestTimeClick() override { before_->RestTimeClick(); }
  void RunRouletteChance() override { before_->RunRouletteChance(); }
  void ItemRankingStep(int step) override { before_->ItemRankingStep(step); }
  void ItemRateClick() override { before_->ItemRateClick(); }
  void ShowGameData() override { before_->ShowGameData(); }

 private:
  MainWindowHost& form_;
  std::shared_ptr<RewardServices> before_;
};

int PlayTournamentDuel(MainWindowHost& form, int round);

void MakePages(MainWindowHost& form, LeagueState& state) {
  MainScreen* screen = form.Screen();
  if (!screen || !screen->tsLg) return;
  state.page = new LeaguePage(screen->tsLg, screen->memoLg);
  QObject::connect(state.page->bbLgGame, &QPushButton::clicked, &form.Window(),
                   [&form] { bbLgGameClick(form); });
  QObject::connect(state.page->bbLgGameData, &QPushButton::clicked, &form.Window(),
                   [&form] { bbLgGameDataClick(form); });
  // The mini tournament.
  TournamentHost tm;
  tm.context = [&form] {
    TournamentContext c;
    MainRewards* rewards = RewardsOf(form);
    c.state = rewards ? &rewards->State() : nullptr;
    if (rewards) c.news = rewards->News();
    c.cfg = LeagueSettings::From(form.State().Settings);
    c.duelsToday = form.WorkState().Values.DuelsToday;
    c.draw = [](int range) { return Random(range); };
    c.connectedPCs = [&form] { return form.RegisterConnectedPC(3); };
    if (auto* s =
            form.Window().findChild<LeagueState*>(QStringLiteral("leagueState"), Qt::FindDirectChildrenOnly))
      c.ownLineShown = s->winners && s->winners->State().ownLineShown[kFileTournament];
    return c;
  };
  tm.setDuelsToday = [&form](int d) { form.WorkState().Values.DuelsToday = d; };
  tm.playDuel = [&form](int round) { return PlayTournamentDuel(form, round); };
  tm.refreshPanel = [&form] {
    if (MainRewards* rewards = RewardsOf(form); rewards && rewards->Panel())
      rewards->Panel()->bbRestTimeClick(false);
  };
  tm.playChangeSound = [] { PlayEffectResource("CHANGE", SndAsync); };
  tm.playBestSound = [&form] { form.Media().PlayBestSound("テスト自己記録.wav"); };
  tm.stopSound = [] { StopEffectSound(); };
  tm.style = [&form] {
    BracketStyle style;
    style.fontName = form.State().Settings.MainFontName;
    if (form.Screen() && form.Screen()->personalRecordsText)
      style.background = form.Screen()->personalRecordsText->palette().color(QPalette::Base);
    return style;
  };
  tm.textColour = [&form] { return form.Window().palette().color(QPalette::WindowText); };
  state.tournament = new TournamentPage(screen->tsLg, screen->tournamentPointsEdit, std::move(tm));
  // The winners page with its three lists.
  if (QWidget* winners = screen->tsWinner) {
    LeagueListControls lg;
    lg.memoLgT = state.page->memoLgT;
    lg.memoLg = state.page->memoLg;
    lg.lbLg = state.page->lbLg;
    lg.spbtnLgUp = state.page->spbtnLgUp;
    lg.spbtnLgDown = state.page->spbtnLgDown;
    StandingsHost host;
    host.source = [&form] {
      StandingsSource src;
      src.restTimeFolder = form.State().Paths.RestTimeFolder;
      src.playerName =
          form.Screen() ? form.Screen()->btPlayer->text().toStdString() : form.State().CurrentUser.Name;
      return src;
    };
    host.settings = [&form] {
      const SettingsValues& v = form.State().Settings;
      StandingsSettings cfg;
      cfg.linesPerPage = v.NewsCount > 0 ? v.NewsCount : 100;
      cfg.rankLimit = v.PlaceLimitRestTime;
      cfg.qualifyAdjust = v.RequiredGames;
      cfg.specialPrizeGames = v.SpecialPrizeMinGames;
      return cfg;
    };
    host.showTreasureRanking = [&form](int step) { form.Services().treasure->ShowTreasureRanking(step); };
    host.treasureSortClick = [&form] { form.Services().treasure->btWinnerTreClick(); };
    state.winners = new WinnersPage(winners, screen->memoWinnerTre, screen->memoWinnerT, screen->memoWinnerL,
                                    lg, std::move(host));
  }
}

LeagueState* FoundState(MainWindowHost& form) {
  return form.Window().findChild<LeagueState*>(QStringLiteral("leagueState"), Qt::FindDirectChildrenOnly);
}

// The league's state, made with its share of the reward services at its
// first use; its pages are not made with it.
LeagueState& StateWithoutPages(MainWindowHost& form) {
  if (LeagueState* s = FoundState(form)) return *s;
  auto* s = new LeagueState(&form.Window());
  Neighbours& n = form.Services();
  n.rewards = std::make_shared<LeagueRewardServices>(form, n.rewards);
  if (MainScreen* screen = form.Screen(); screen && screen->tsLg) {
    std::vector<QWidget*> tabs{screen->tsLg};
    if (screen->tsWinner) tabs.push_back(screen->tsWinner);
    new PagesOnShow(form, std::move(tabs));
  }
  return *s;
}

// The league's state with its pages, which show what they would have shown
// had they been there from the start.
LeagueState& StateOf(MainWindowHost& form) {
  LeagueState& s = StateWithoutPages(form);
  if (s.pagesMade) return s;
  s.pagesMade = true;
  MakePages(form, s);
  if (s.page && s.textsShown) {
    s.page->ShowTexts(s.shownTexts);
    s.page->DrawRules(s.rulesFont, s.rulesMinimumGames);
  }
  if (s.boardTitleDrawn) DrawBoardTitle(form, s);
  return s;
}

// The texts and rules on the league page (when it is made).
void ShowTextsOnPage(LeagueState& league, const std::string& fontName, int minimumGames) {
  league.textsShown = true;
  league.shownTexts = league.texts;
  league.rulesFont = fontName;
  league.rulesMinimumGames = minimumGames;
  if (league.page) {
    league.page->ShowTexts(league.shownTexts);
    league.page->DrawRules(fontName, minimumGames);
  }
}

// Makes the pages at once, or leaves them to their first showing or use
// when the window paints first.
void MakePagesAfterFirstPaint(MainWindowHost& form) {
  form.AtFirstUse([&form] { StateOf(form); });
}

std::uint8_t LeagueRewardServices::ShowLeagueStandings(int view, int value) {
  LeagueState& league = StateOf(form_);
  return league.winners && league.winners->ShowStandings(view, value) ? 1 : 0;
}

// The standings of the panel switch: the current season (the table in front
// of the rules when the player is in it), the league and tournament
// histories with the lists' mode buttons back at their first view.
void ShowSwitchStandings(MainWindowHost& form) {
  LeagueState& league = StateOf(form);
  if (!league.winners) return;
  const bool inSeason = league.winners->ShowLeagueTable(0);
  if (league.page) league.page->ShowRules(!inSeason);
  league.winners->ResetModeButtons();
  league.winners->ShowStandings(2, 0);
  if (league.tournament) league.tournament->ShowRulesWhenIdle();
  league.winners->ShowStandings(3, 0);
}

// The winners page in front: its caches forgotten when the rank limit
// changed, then the three lists.
void ShowWinners(MainWindowHost& form) {
  LeagueState& league = StateOf(form);
  if (!league.winners) return;
  const std::int64_t limit = form.State().Settings.PlaceLimitRestTime;
  if (league.winnersRankLimit != limit) {
    league.winners->ForgetCaches();
    league.winnersRankLimit = limit;
  }
  league.winners->RefreshTournamentWinners(0);
  league.winners->RefreshLeagueWinners(0);
  form.Services().treasure->ShowTreasureRanking(0);
  league.winners->tmKeyDownH->stop();
}

// The hub for the player's tournament round: the league duel's fields with
// the tournament's label, no contest game, every game but best of three.
int PlayTournamentDuel(MainWindowHost& form, int round) {
  MainRewards* rewards = RewardsOf(form);
  if (!rewards) return games::kNoGamePlayed;
  MainState& m = form.State();
  OperationStateValues& v = form.WorkState().Values;
  LeagueDuelContext c;
  c.state = &rewards->State();
  c.cfg = LeagueSettings::From(m.Settings);
  c.gameOptions = v.GameHubBits;
  c.myPictureFile = v.TeamPictureOwn;
  c.opponentPictureFile = v.TeamPictureOther;
  c.picturesFolder = m.Paths.PicturesSoundsFolder;
  if (form.Screen()) c.imlAnime = form.Screen()->imlAnime;
  games::GameHubRequest r = MakeDuelHubRequest(c);
  r.MatchLabel = "トーナメント戦";
  r.ContestGame = false;
  r.EnabledGames = 255;
  QTimer* map = rewards->Panel() ? rewards->Panel()->tmMap() : nullptr;
  const bool mapRan = map && map->isActive();
  if (map) map->stop();
  form.Services().guide->WelcomeGuideStep(2048, 5);
  games::GameHubAnswer a;
  a.ResultCode = games::kNoGamePlayed;
  if (games::GameHubWindow* hub = GameHub()) {
    hub->setWindowTitle(QString::fromStdString(TournamentCaption(round)));
    a = hub->Run(r);
  }
  form.Services().guide->WelcomeGuideStep(2048, 4);
  if (map && mapRan) map->start();
  TakeHubAnswerBack(c, a);
  v.GameHubBits = c.gameOptions;
  v.TeamPictureOwn = c.myPictureFile;
  v.TeamPictureOther = c.opponentPictureFile;
  return a.ResultCode;
}

}  // namespace

WinnersPage* WinnersPageOf(MainWindowHost& form) { return StateOf(form).winners; }

TournamentPage* TournamentPageOf(MainWindowHost& form) { return StateOf(form).tournament; }

void MakeBoardTitleBitmaps(MainWindowHost& form) {
  LeagueState& league = StateWithoutPages(form);
  league.boardTitleDrawn = true;
  if (league.pagesMade) DrawBoardTitle(form, league);
}

namespace {

void DrawBoardTitle(MainWindowHost& form, LeagueState& league) {
  if (!league.winners) return;
  QLabel* title = league.winners->imWinnerTitle;
  BoardTitleParts parts;
  parts.background = DrawBoardBackground();
  parts.travelLogo = DrawTravelLogo();
  parts.trophy = DrawTrophyPicture();
  if (form.Screen()) parts.mascots = form.Screen()->imlAnime;
  parts.fontName = form.State().Settings.MainFontName;
  parts.windowColour = form.Window().palette().color(QPalette::Window);
  league.winnerFrames = MakeWinnerTitleFrames(title->size(), parts);
  title->setPixmap(QPixmap::fromImage(league.winnerFrames[0]));
}

}  // namespace

void LinkLeagueKeys(MainWindowHost& form) {
  // The page is there even when no settings file was read at the start.
  MakePagesAfterFirstPaint(form);
  LeagueState& league = StateWithoutPages(form);
  const bool hasPage = league.pagesMade ? league.page != nullptr : form.Screen() && form.Screen()->tsLg;
  const bool rulesDrawn =
      league.pagesMade && league.page ? !league.page->imLgTitle->pixmap().isNull() : league.textsShown;
  if (hasPage && !rulesDrawn) {
    SettingsValues& v = form.State().Settings;
    if (v.LeagueSeasonEnd.empty())
      v.LeagueSeasonEnd = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")).toStdString();
    league.texts = MakeLeagueTexts(v);
    ShowTextsOnPage(league, v.MainFontName, v.SpecialPrizeMinGames);
    MakeBoardTitleBitmaps(form);
    if (form.Screen() && form.Screen()->tournamentPointsEdit &&
        form.Screen()->tournamentPointsEdit->text().isEmpty())
      form.Screen()->tournamentPointsEdit->setText(QString::number(v.TournamentEntryPoints));
  }
  // The rest-time panel's standings.
  if (MainRewards* rewards = RewardsOf(form); rewards && rewards->Panel()) {
    RestTimePanelHost& host = rewards->Panel()->Host();
    host.showStandings = [&form] { ShowSwitchStandings(form); };
    host.showLeagueTable = [&form] {
      LeagueState& state = StateOf(form);
      if (!state.winners) return;
      const bool inSeason = state.winners->ShowLeagueTable(0);
      if (state.page) state.page->ShowRules(!inSeason);
    };
    host.showWinners = [&form] { ShowWinners(form); };
  }
  // The key map's league duel: straight or after the question.
  auto before = form.FeatureKeyActions();
  form.FeatureKeyActions() = [&form, before](KeyAction action, Qt::KeyboardModifiers shift) {
    if (action == KeyAction::LeagueGame) {
      bbLgGameClick(form);
      return true;
    }
    if (action == KeyAction::LeagueGameAsk) {
      if (AskYesNo("リーグ戦のゲーム対決を始めます。いいですか。")) bbLgGameClick(form);
      return true;
    }
    if (TournamentPage* tournament = StateOf(form).tournament) {
      switch (action) {
        case KeyAction::TournamentEntry:
          tournament->EnterTournament();
          return true;
        case KeyAction::TournamentGame:
          tournament->bbTmGameClick();
          return true;
        case KeyAction::TournamentPointsUp:
          tournament->RaiseEntryPoints();
          return true;
        case KeyAction::TournamentPointsDown:
          tournament->LowerEntryPoints();
          return true;
        default:
          break;
      }
    }
    if (WinnersPage* winners = StateOf(form).winners) {
      if (action == KeyAction::LeagueView) {
        winners->lbLgClick();
        return true;
      }
      if (action == KeyAction::WinnerLists) {
        winners->lbWinnerTClick();
        winners->lbWinnerLClick();
        winners->lbWinnerTreClick();
        return true;
      }
      if (action == KeyAction::WinnerTitle) {
        winners->imWinnerTitleClick();
        return true;
      }
    }
    return before ? before(action, shift) : false;
  };
}

void CloseLeagueSeasonOf(MainWindowHost& form) {
  MainRewards* rewards = RewardsOf(form);
  if (!rewards) return;
  LeagueCloseContext c;
  c.state = &rewards->State();
  c.news = rewards->News();
  CloseLeagueSeason(LeagueSettings::From(form.State().Settings), c);
  // The season this PC closed no longer guards the next duel (a winners
  // page not made yet has not shown the line).
  if (LeagueState* league = FoundState(form); league && league->winners)
    league->winners->State().ownLineShown[kFileLeague] = false;
}

void bbLgGameClick(MainWindowHost& form) {
  MainRewards* rewards = RewardsOf(form);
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
  c.ownLineShown = StateOf(form).winners && StateOf(form).winners->State().ownLineShown[kFileLeague];
  if (form.Screen()) c.imlAnime = form.Screen()->imlAnime;
  c.openHub = [](const games::GameHubRequest& r) {
    games::GameHubAnswer a;
    games::GameHubWindow* hub = GameHub();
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
    if (rewards->Panel()) rewards->Panel()->bbRestTimeClick(false);
    form.Window().update();
  }
}

void bbLgGameDataClick(MainWindowHost& form) { form.Services().rewards->ShowGameData(); }

const LeagueTexts& CurrentLeagueTexts(MainWindowHost& form) { return StateWithoutPages(form).texts; }

void ShowLeagueTexts(MainWindowHost& form, const std::string& weightText, const std::string& pointText) {
  MainState& s = form.State();
  MakePagesAfterFirstPaint(form);
  LeagueState& league = StateWithoutPages(form);
  league.texts = MakeLeagueTexts(s.Settings);
  ShowTextsOnPage(league, s.Settings.MainFontName, s.Settings.SpecialPrizeMinGames);
  PruneRestTimeFiles(s.Paths.RestTimeFolder, s.Settings.ComputerPlayerNames);
  if (form.Screen() && form.Screen()->tournamentPointsEdit)
    form.Screen()->tournamentPointsEdit->setText(QString::number(s.Settings.TournamentEntryPoints));
  if (auto* rewards = dynamic_cast<MainRewards*>(form.Services().runRewards.get()))
    if (rewards->Animation()) rewards->Animation()->Tables = LeagueItemTables(weightText, pointText);
}

void RenewLeagueSeason(MainWindowHost& form) {
  MainState& s = form.State();
  SeasonRenewal r;
  r.serverFlag = s.ServerFlag;
  r.today = QDate::currentDate();
  r.settingsFile = s.CurrentSettingsFile;
  r.closeSeason = [&form] { form.Services().rewards->CloseLeagueSeason(); };
  if (::pm::RenewLeagueSeason(s.Settings, r))
    StateWithoutPages(form).texts.seasonEnd = SeasonEndText(s.Settings.LeagueSeasonEnd);
}

void ApplyLeagueSettings(MainWindowHost& form) {
  ShowLeagueTexts(form, kDefaultItemWeightText, kDefaultItemValueText);
  if (!form.State().Settings.ContestParticipation) RenewLeagueSeason(form);
  MakeBoardTitleBitmaps(form);
}

bool ApplyContestSettings(MainWindowHost& form, const std::string& line) {
  MainState& s = form.State();
  ServiceInfo service;
  NationalContestSettings lists;
  if (!::pm::ApplyNationalContestSettings(line, s.Settings, service, lists)) return false;
  s.AboutMessage = service.notice;
  s.LatestVersion = service.latestVersion;
  s.BannerColour = service.colour;
  s.BannerText = service.name;
  ShowLeagueTexts(form, lists.weightText, lists.pointText);
  RenewLeagueSeason(form);
  return true;
}

}  // namespace pm
