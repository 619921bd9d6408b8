#include "app/RewardsLink.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <typeinfo>

#include "app/TForm1.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/random/SimpleRandom.h"
#include "rewards/MainRewards.h"
#include "rewards/panel/NewsPage.h"
#include "rewards/panel/RestTimePanel.h"

namespace pm {

namespace {

// The reward services of the main window: what the rewards already do, the
// rest handed to the services they replace.
class MainRewardServices : public RewardServices {
 public:
  MainRewardServices(std::shared_ptr<TMainRewards> rewards, std::shared_ptr<RewardServices> before)
      : rewards_(std::move(rewards)), before_(std::move(before)) {}
  void UpdateTitleAnimation() override { rewards_->UpdateTitleAnimation(); }
  void CloseLeagueSeason() override { before_->CloseLeagueSeason(); }
  std::uint8_t ShowLeagueStandings(int view, int value) override {
    return before_->ShowLeagueStandings(view, value);
  }
  void NewsTitleClick() override {
    if (rewards_->NewsPage()) rewards_->NewsPage()->imNewsTitleClick();
  }
  void ResetForPlayer() override { rewards_->ResetForPlayer(); }
  void RestTimeClick() override { rewards_->Panel()->bbYasumijikanClick(true); }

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
  // The title animation on the screen's pictures, with the run's facts.
  TitleHost title;
  title.mode = [&form] {
    if (form.State().CheckMode) return 7;
    if (form.State().PracticeMode) return 8;
    return form.Course().MascotReaction;
  };
  title.settings = [&form]() -> const SettingsValues& { return form.State().Settings; };
  title.run = [&form] { return &form.Run(); };
  title.askedCount = [&form] { return form.Run().TestPosition + 1; };
  title.testHasTarget = [&form] { return !form.Test().testTarget.empty() && form.Test().testTarget != "0"; };
  title.testModeRunning = [&form] {
    return !form.State().CheckMode && !form.State().PracticeMode && form.Course().AnswerBoxState.Mode == 1;
  };
  title.testClockRunning = [&form] { return form.Mode().testClockRunning; };
  title.playerName = [screen] { return screen->btPlayer->text().toStdString(); };
  title.playerBirth = [&form] { return form.State().CurrentUser.Birth; };
  title.testTitle = [screen] { return screen->edTitle->text().toStdString(); };
  title.now = [] { return QDateTime::currentDateTime(); };
  title.pictures = [screen] {
    TitlePictures p;
    p.mascots = screen->imlAnime;
    p.items = screen->imlFruit;
    p.background = screen->imHaikei;
    p.title = screen->imTitlePicture;
    p.finish = screen->imFinishPicture;
    p.personalBest = screen->imJikobestPicture;
    p.newRecord = screen->imSinkirokuPicture;
    p.roulette = screen->rouletteBitmap;
    return p;
  };
  title.titleSize = [screen] { return screen->imAnime0->size(); };
  title.imageSize = [screen] { return screen->Image1->size(); };
  title.windowColour = [screen] { return screen->palette().color(QPalette::Window); };
  title.siteText = [&form] { return form.State().BannerText; };
  title.siteColour = [&form] { return form.State().BannerColour; };
  title.showTitles = [screen](const QImage& a, const QImage& b) {
    screen->imAnime0->setPixmap(QPixmap::fromImage(a));
    screen->imAnime1->setPixmap(QPixmap::fromImage(b));
  };
  title.showImage1 = [screen](const QImage& work) {
    screen->Image1Picture() = work;
    screen->RepaintImage1();
  };
  title.finishKeyDown = [&form] { return form.Course().FinishKeyPending; };
  title.sendContestRecord = [&form] {
    form.Services().exchange->ZenkokuSendRecord(
        2, form.Course().ClockText + form.Course().LastRunEnd.recordCounts);
  };
  title.drawSelectPrompt = [&form] { form.Course().DrawSelectPrompt(); };
  rewards->registerConnectedPC = [&form](int kind) { return form.RegisterConnectedPC(kind); };
  rewards->AttachTitleAnimation(std::move(title), true);

  // The rest-time panel with its items page; the news page fills when its
  // tab comes to the front.
  RestTimePanelControls c;
  c.bbYasumijikan = screen->bbYasumijikan;
  c.pnKojinKiroku = screen->pnKojinKiroku;
  c.pnKirokuFruit = screen->pnKirokuFruit;
  c.pcFruit = screen->pcFruit;
  c.tsFruit = screen->tsFruit;
  c.tsLg = screen->tsLg;
  c.tsMap = screen->tsMap;
  c.tsWinner = screen->tsWinner;
  c.tsNews = screen->tsNews;
  c.pnKirokuTest = screen->pnKirokuTest;
  c.reKojinKiroku = screen->reKojinKiroku;
  c.btAllTestHyouji = screen->btAllTestHyouji;
  c.lbKojinKirokuMes = screen->lbKojinKirokuMes;
  c.pcTest = screen->pcTest;
  c.pnSelectGraph = screen->pnSelectGraph;
  c.pnSelectJuni = screen->pnSelectJuni;
  c.bbTalk = screen->bbTalk;
  c.bbZenkokuJuni = screen->bbZenkokuJuni;
  RestTimePanelHost panel;
  panel.setCaption = [&form](const std::string& text) { form.setWindowTitle(QString::fromStdString(text)); };
  panel.restoreCaption = [&form] { form.SetCaption(); };
  panel.updateZenkokuButton = [&form] { form.Services().exchange->UpdateZenkokuButton(); };
  panel.guideStep = [&form](int event, int task) { form.Services().guide->WelcomeGuideStep(task, event); };
  panel.dataPathAlive = [] { return CheckDataPathAlive(); };
  rewards->AttachRestTimePanel(c, screen->memoFruit, std::move(panel), [screen] { return screen->imlFruit; });
  QObject::connect(screen->bbYasumijikan, &QPushButton::clicked, screen,
                   [rewards] { rewards->Panel()->bbYasumijikanClick(true); });
}

}  // namespace pm
