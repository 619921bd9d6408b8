/*
 * Joins one rewards object to the main window, so that the run, the title animation, the roulette,
 * the rest-time panel and the game results work from the same state. The entry function at the end
 * puts that object in the run's rewards slot, wraps it in an adapter for the reward services slot,
 * and then attaches the pages. Each helper fills a host structure with small callbacks that read
 * the window when they are called, so a change of player, test or setting needs no new wiring. The
 * callbacks keep a reference to the window or a plain pointer to its screen, so both must outlive
 * the rewards.
 */
#include "app/RewardsLink.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QUrl>
#include <typeinfo>

#include "app/ContestLink.h"
#include "app/GameHubLink.h"
#include "app/MainScreen.h"
#include "app/MainState.h"
#include "app/MainWindowHost.h"
#include "app/RunCourse.h"
#include "app/WorkStateLink.h"
#include "foundation/controls/SmallControls.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/random/SimpleRandom.h"
#include "foundation/services/HelpContext.h"
#include "foundation/services/WebPages.h"
#include "games/hub/GameHubWindow.h"
#include "markup/LoadedTest.h"
#include "neighbours/Neighbours.h"
#include "players/ClassNames.h"
#include "players/PlayerWindow.h"
#include "players/UserRegistry.h"
#include "rewards/MainRewards.h"
#include "rewards/leaguetable/LeagueStandingsWindow.h"
#include "rewards/panel/ItemsPage.h"
#include "rewards/panel/NewsPage.h"
#include "rewards/panel/RestTimePanel.h"
#include "testrun/RunState.h"
#include "testselect/RunModes.h"

namespace pm {

namespace {

// The reward services of the main window: what the rewards already do, the
// rest handed to the services they replace.
class MainRewardServices : public RewardServices {
 public:
  // `before` is the service object this one takes the place of. Holding it here keeps it alive for
  // the league calls once the slot in Neighbours points to the adapter.
  MainRewardServices(std::shared_ptr<MainRewards> rewards, std::shared_ptr<RewardServices> before)
      : rewards_(std::move(rewards)), before_(std::move(before)) {}
  void UpdateTitleAnimation() override { rewards_->UpdateTitleAnimation(); }
  // The two league calls still go to the earlier services; the other calls are answered by the
  // rewards.
  void CloseLeagueSeason() override { before_->CloseLeagueSeason(); }
  std::uint8_t ShowLeagueStandings(int view, int value) override {
    return before_->ShowLeagueStandings(view, value);
  }
  // A click while there is no news page is ignored. The roulette, items and game data calls below
  // follow the same rule.
  void NewsTitleClick() override {
    if (rewards_->NewsTab()) rewards_->NewsTab()->imNewsTitleClick();
  }
  void ResetForPlayer() override { rewards_->ResetForPlayer(); }
  // Relies on LinkRestTimeRewards having attached the panel. The argument is the same as for a
  // click on the rest-time button, so both ways in behave alike.
  void RestTimeClick() override { rewards_->Panel()->bbRestTimeClick(true); }
  void RunRouletteChance() override {
    if (rewards_->Roulette()) rewards_->Roulette()->RunRouletteChance();
  }
  // Only the sign of the step counts: a negative step presses the up button, while zero and
  // positive steps press the down button, once per call whatever the size.
  void ItemRankingStep(int step) override {
    if (!rewards_->ItemsTab()) return;
    if (step < 0)
      rewards_->ItemsTab()->spbtnFruUpClick();
    else
      rewards_->ItemsTab()->spbtnFruDownClick();
  }
  void ItemRateClick() override {
    if (rewards_->ItemsTab()) rewards_->ItemsTab()->lbFruRateClick();
  }
  void ShowGameData() override { rewards_->ShowGameData(); }
  // Only sets a flag on the game data object; nothing is shown by this call.
  void MarkGameDataAfterGame() override {
    if (rewards_->GameData()) rewards_->GameData()->ShowAfterGame = true;
  }

 private:
  std::shared_ptr<MainRewards> rewards_;
  std::shared_ptr<RewardServices> before_;
};

// The rewards of the run and the rest time, with the facts of the main
// window they read.
std::shared_ptr<MainRewards> MakeMainRewards(MainWindowHost& form) {
  // The random source and the facts are both passed as functions. The facts are collected anew at
  // each call, so the rewards see the present player and contest state and not those at start-up.
  return std::make_shared<MainRewards>([](int range) { return Random(range); },
                                       [&form] {
                                         const MainState& s = form.State();
                                         RewardsFacts f;
                                         f.restTimeFolder = s.Paths.RestTimeFolder;
                                         f.contestState = s.ContestState;
                                         f.current = s.CurrentUser;
                                         f.previous = s.PreviousUser;
                                         f.newsCount = s.Settings.NewsCount;
                                         f.mainFontName = s.Settings.MainFontName;
                                         f.comTeams = s.Settings.ComputerPlayerNames;
                                         return f;
                                       });
}

void AttachNews(MainWindowHost& form, MainRewards& rewards) {
  MainScreen* screen = form.Screen();
  NewsPageHost host;
  host.mascots = [screen] { return screen->imlAnime; };
  // Work the news page wants to put off is handed to the window's AtFirstUse and is not run here.
  host.later = [&form](std::function<void()> work) { form.AtFirstUse(std::move(work)); };
  rewards.AttachNewsPage(screen->tsNews, screen->reNews, host);
}

// What the title animation reads of the run and the player.
TitleHost TitleRunFacts(MainWindowHost& form) {
  // Collects only reading callbacks; the drawing half of the same structure is added by
  // AddTitleDrawing, and both halves are needed before the animation is attached.
  MainScreen* screen = form.Screen();
  TitleHost title;
  title.mode = [&form] {
    // Check mode is asked first, so check practice, where both flags are set, gives 7 and not 8.
    // Outside both modes the value is the reaction last set by the run course.
    if (form.State().CheckMode) return 7;
    if (form.State().PracticeMode) return 8;
    return form.Course().MascotReaction;
  };
  // The written return type matters: without it the lambda would deduce a plain value and copy the
  // whole settings structure at each call.
  title.settings = [&form]() -> const SettingsValues& { return form.State().Settings; };
  title.run = [&form] { return &form.Run(); };
  // TestPosition is -1 before a run, which gives 0 asked questions; on the first question it is 0,
  // which gives 1.
  title.askedCount = [&form] { return form.Run().TestPosition + 1; };
  // A test without a target year may hold either an empty text or "0", so both must be ruled out.
  title.testHasTarget = [&form] { return !form.Test().testTarget.empty() && form.Test().testTarget != "0"; };
  // Answer mode 1 is set by the <Enter> that starts a run. The start screen has 2 and a finished
  // run has 3, so neither counts as running.
  title.testModeRunning = [&form] {
    return !form.State().CheckMode && !form.State().PracticeMode && form.Course().AnswerBoxState.Mode == 1;
  };
  title.testClockRunning = [&form] { return form.Mode().testClockRunning; };
  title.playerName = [screen] { return screen->btPlayer->text().toStdString(); };
  title.playerBirth = [&form] { return form.State().CurrentUser.Birth; };
  title.testTitle = [screen] { return screen->edTitle->text().toStdString(); };
  title.now = [] { return QDateTime::currentDateTime(); };
  // Today's birthdays as the player window listed them at its start.
  title.birthdays = [&form] {
    std::vector<std::pair<std::string, int>> out;
    PlayerWindow* window = nullptr;
    // The cast result is assigned inside the condition, so `window` is the first player window
    // found, or null after a loop without a match. Only then are the main window's own children
    // searched.
    for (QWidget* w : QApplication::topLevelWidgets())
      if ((window = qobject_cast<PlayerWindow*>(w))) break;
    if (!window) window = form.Window().findChild<PlayerWindow*>();
    if (window)
      for (const BirthdayEntry& b : window->BirthdayPlayers) out.push_back({b.Name, b.Age});
    // Without a player window the list is empty, which reads the same as a day without birthdays.
    return out;
  };
  // The opening's notices: the refusal the mode buttons kept for the chosen
  // test, and the guide's welcome.
  title.playerChosen = [&form] { return form.State().CurrentUser.PlayerCode != kBlankPlayerCode; };
  title.testChosen = [&form] { return !form.Test().testPath.empty(); };
  title.testTarget = [&form] { return form.Test().testTarget; };
  title.testModeRefusal = [&form] {
    // Looks only at direct children of the window and compares the class name as text, which must
    // carry the namespace. A renamed or moved RunModes class would no longer be found and the
    // answer would be 0, the same as no refusal.
    for (QObject* child : form.Window().children())
      if (std::string_view(child->metaObject()->className()) == "pm::RunModes")
        return static_cast<RunModes*>(child)->TestModeRefusal;
    return 0;
  };
  title.welcomeState = [&form] { return form.Services().guide->WelcomeState(); };
  return title;
}

// Where the title animation draws: the screen's pictures, the title
// strips and the view.
void AddTitleDrawing(MainWindowHost& form, TitleHost& title) {
  // The picture callbacks read the screen at each call, so banners made late by
  // `makeResultBanners` and a resized background are picked up without attaching again.
  MainScreen* screen = form.Screen();
  // The result banners, when the start left them for their first showing.
  title.makeResultBanners = [screen] { screen->MakeHeldBackBanners(); };
  title.pictures = [screen] {
    TitlePictures p;
    p.mascots = screen->imlAnime;
    p.items = screen->imlFruit;
    // At the view's size, as the view's title shows it: the animation
    // draws it at every step, and a picture of the view's size is copied
    // rather than stretched each time.
    p.background = screen->StretchedBackground();
    p.title = screen->imTitlePicture;
    p.finish = screen->finishBanner;
    p.personalBest = screen->personalBestBanner;
    p.newRecord = screen->newRecordBanner;
    p.roulette = screen->rouletteBitmap;
    p.beginnerButton = screen->bbBeginner->icon().pixmap(24, 24).toImage();
    return p;
  };
  title.titleSize = [screen] { return screen->leftCharacterColumn->size(); };
  title.imageSize = [screen] { return screen->questionView->size(); };
  title.windowColour = [screen] { return screen->palette().color(QPalette::Window); };
  title.siteText = [&form] { return form.State().BannerText; };
  title.siteColour = [&form] { return form.State().BannerColour; };
  title.showTitles = [screen](const QImage& a, const QImage& b) {
    // As the view: shown as they are, not scanned and copied to drop an alpha
    // channel they keep for their next drawing.
    screen->leftCharacterColumn->setPixmap(QPixmap::fromImage(a, Qt::NoFormatConversion));
    screen->rightCharacterColumn->setPixmap(QPixmap::fromImage(b, Qt::NoFormatConversion));
  };
  title.showPicture = [screen](const QImage& work) {
    screen->QuestionViewPicture() = work;
    screen->RepaintQuestionView();
  };
  title.finishKeyDown = [&form] { return form.Course().FinishKeyPending; };
  // The text is the clock text followed directly by the counts of the last run end. It is
  // meaningful only after RunCourse::FinishTestRun has filled LastRunEnd.
  title.sendContestRecord = [&form] {
    form.Services().exchange->SendContestRecord(
        2, form.Course().ClockText + form.Course().LastRunEnd.recordCounts);
  };
  title.drawSelectPrompt = [&form] { form.Course().DrawSelectPrompt(); };
}

// The roulette chance on the main window.
void AttachRouletteChance(MainWindowHost& form, MainRewards& rewards) {
  // The roulette gets facts about the finished run through a callback, so they are read when the
  // chance is worked out and not when the window is wired.
  MainScreen* screen = form.Screen();
  RouletteWindowHost roulette;
  roulette.itemPictures = [screen] { return screen->imlFruit; };
  roulette.mainKeyUp = [screen](int key, Qt::KeyboardModifiers shift) {
    screen->FormKeyUp(nullptr, key, shift);
  };
  roulette.showHelp = [&form] {
    ShowHelpContext(form.State().Paths.ProgramFolder, HelpContextId({.activeWindow = "TFormRuretChance"}),
                    form.State().ServerFlag);
  };
  rewards.AttachRoulette(
      &form.Window(),
      [&form] {
        RouletteRunFacts f;
        const int reaction = form.Course().MascotReaction;
        f.recordOrBest = reaction == 5 || reaction == 6;
        // No target year, or a year before the player's in the school-year list.
        const std::string target = form.Test().testTarget;
        // Starts as true for a test without a target. The loop then overrides it when the target
        // is a known year name: with a player of year 5, a target at index 3 gives true and one at
        // index 5 gives false. An unknown target name stays false.
        f.targetYearLower = target.empty() || target == "0";
        for (int y = 0; y < kYearCount; ++y)
          if (target == YearNames[static_cast<std::size_t>(y)])
            f.targetYearLower = y < form.State().CurrentUser.Year;
        const TestRunState& run = form.Run();
        f.firstTry = run.FirstTryCount;
        f.mistakes = run.MistakeCount;
        f.textLength = run.TestTextLength;
        f.typedLength = run.TypedLength;
        return f;
      },
      [screen] {
        // Presses the panel's own close button, and does not hide the panel, so that whatever is
        // connected to the button runs too.
        if (screen->recordsPanel->isVisible()) screen->recordsCloseButton->click();
      },
      std::move(roulette));
}

// The rest-time panel with its items page; the news page fills when its
// tab comes to the front.
void AttachRestTimePanel(MainWindowHost& form, MainRewards& rewards) {
  // Hands the panel pointers to widgets the screen already has; no widget is created here. A
  // control added to the structure must also be filled here before the attach call below.
  MainScreen* screen = form.Screen();
  RestTimePanelControls c;
  c.bbRestTime = screen->restTimeButton;
  c.pnPersonalRecords = screen->recordsPanel;
  c.pnRestTime = screen->restTimePanel;
  c.pcFruit = screen->pcFruit;
  c.tsFruit = screen->tsFruit;
  c.tsLg = screen->tsLg;
  c.tsMap = screen->tsMap;
  c.tsWinner = screen->tsWinner;
  c.tsNews = screen->tsNews;
  c.pnTestRecords = screen->testRecordsPanel;
  c.rePersonalRecords = screen->personalRecordsText;
  c.btShowAllTests = screen->allResultsButton;
  c.lbPersonalRecordsNote = screen->recordsMessageLabel;
  c.bbTestFeedback = screen->testFeedbackButton;
  c.pcTest = screen->pcTest;
  c.pnSelectGraph = screen->pnSelectGraph;
  c.pnSelectRanking = screen->rankingFilterPanel;
  c.bbTalk = screen->bbTalk;
  c.bbContestRanking = screen->contestRankingButton;
  RestTimePanelHost panel;
  panel.setCaption = [&form](const std::string& text) {
    form.Window().setWindowTitle(QString::fromStdString(text));
  };
  panel.restoreCaption = [&form] { form.SetCaption(); };
  panel.updateContestButton = [&form] { form.Services().exchange->UpdateContestButton(); };
  // The two sides order their arguments differently: the panel gives event then task, the guide
  // takes task then event. Both are plain integers, so the compiler would not notice a wrong
  // order.
  panel.guideStep = [&form](int event, int task) { form.Services().guide->WelcomeGuideStep(task, event); };
  panel.dataPathAlive = [] { return CheckDataPathAlive(); };
  rewards.AttachRestTimePanel(c, screen->memoFruit, std::move(panel), [screen] { return screen->imlFruit; });
}

// The league table window of the game results.
GameDataHost GameDataHostOf(MainWindowHost& form) {
  // Everything the game results need from the main window is a callback, so this can run before a
  // test or player is chosen.
  MainScreen* screen = form.Screen();
  GameDataHost games;
  games.leagueFolder = [&form] { return form.State().Paths.LeagueFolder; };
  games.playerName = [screen] { return screen->btPlayer->text().toStdString(); };
  games.gradeItems = [&form] {
    // The school years of the player window's filter.
    std::vector<std::string> years;
    // Starts with a player window below the main window, but a top-level one replaces it, and with
    // several top-level ones the last wins. The birthday lookup above takes the first.
    PlayerWindow* window = form.Window().findChild<PlayerWindow*>();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* t = qobject_cast<PlayerWindow*>(w)) window = t;
    if (window)
      for (int i = 0; i < window->yearFilterCombo->count(); ++i)
        years.push_back(window->yearFilterCombo->itemText(i).toStdString());
    // Used when there is no player window and also when its year filter is still empty, so the
    // list follows the fixed year names in both cases.
    if (years.empty())
      for (const char* y : YearNames) years.push_back(y);
    return years;
  };
  games.classItems = [&form](int grade) {
    // `FillClassCombo`: the class names of the class-name list, as the
    // player window reads them.
    if (grade <= 0) return std::vector<std::string>{"全体"};
    // Reached only for a grade above 0; the others get the single entry without reading a file.
    // The list is read at each call, and `exists` is passed on so that a missing file can be told
    // from an empty one.
    const std::string path = form.State().Paths.SettingsFolder + kClassNameListFile;
    const bool exists = QFileInfo::exists(QString::fromStdString(path));
    const std::vector<std::string> lines =
        exists ? SplitFileLines(ReadCryptFile(path)) : std::vector<std::string>{};
    return ClassComboItems(LoadClassNames(lines, exists, {}), grade, false);
  };
  games.linesPerPage = [&form] { return form.State().Settings.NewsCount; };
  games.rankLimit = [&form] { return static_cast<std::int64_t>(form.State().Settings.PlaceLimitRestTime); };
  games.qualifyAdjust = [&form] { return form.State().Settings.RequiredGames; };
  games.teacherEditMode = [&form] { return form.State().TeacherEditMode; };
  games.toggleTeacherEditMode = [&form] { ToggleTeacherEditMode(form, 1); };
  // Both conditions must hold: contest state 0 and the contest setting for games switched on.
  games.takingPartInContest = [&form] {
    return form.State().ContestState == 0 && form.State().Settings.ContestGames;
  };
  games.updateContestButton = [&form](QPushButton*) { form.Services().exchange->UpdateContestButton(); };
  // Keeps only the scheme and the host of the home page setting, so a path, query or port in it is
  // dropped.
  games.contestSite = [&form] {
    const QUrl home(QString::fromStdString(form.State().Settings.HomePage));
    return (home.scheme() + QStringLiteral("://") + home.host()).toStdString();
  };
  games.openContestPage = [&form](const std::string& address) { OpenContestRanking(form, address); };
  // Without a game hub the result code is 0.
  games.lastResultCode = [] { return GameHub() ? GameHub()->Hub.ResultCode : 0; };
  games.mainKeyUp = [screen](int key, Qt::KeyboardModifiers shift) {
    screen->FormKeyUp(nullptr, key, shift);
  };
  games.showHelp = [&form] {
    ShowHelpContext(form.State().Paths.ProgramFolder, HelpContextId({.activeWindow = "TFormGameData"}),
                    form.State().ServerFlag);
  };
  games.gridColour = [screen] { return screen->memoLg->palette().color(QPalette::Base); };
  return games;
}

}  // namespace

// Does its work once: typeid compares the exact dynamic type, so even a class derived from
// RewardServices counts as the caller's own. After a first call both slots hold other types, and a
// second call returns at once.
void LinkRestTimeRewards(MainWindowHost& form) {
  Neighbours& n = form.Services();
  // A caller's own rewards (tests) stay.
  if (typeid(*n.runRewards) != typeid(RestTimeRewardsStandIn) || typeid(*n.rewards) != typeid(RewardServices))
    return;
  auto rewards = MakeMainRewards(form);
  // The same object serves both slots, directly here and through the adapter below, so what the
  // run changes is what the panel and title read.
  n.runRewards = rewards;
  // The old services are copied into the adapter before the assignment lets go of them; the league
  // calls depend on that.
  n.rewards = std::make_shared<MainRewardServices>(rewards, n.rewards);
  MainScreen* screen = form.Screen();
  AttachNews(form, *rewards);
  // The title animation on the screen's pictures, with the run's facts.
  TitleHost title = TitleRunFacts(form);
  AddTitleDrawing(form, title);
  rewards->registerConnectedPC = [&form](int kind) { return form.RegisterConnectedPC(kind); };
  // The title structure is moved away here, so it must be complete by now and must not be used
  // afterwards.
  rewards->AttachTitleAnimation(std::move(title), true);
  AttachRouletteChance(form, *rewards);
  AttachRestTimePanel(form, *rewards);
  rewards->AttachGameData(&form.Window(), GameDataHostOf(form));
  // The lambda shares ownership, so the rewards live at least as long as this connection. With the
  // screen as context, Qt drops the connection when the screen is destroyed.
  QObject::connect(screen->restTimeButton, &QPushButton::clicked, screen,
                   [rewards] { rewards->Panel()->bbRestTimeClick(true); });
}

}  // namespace pm
