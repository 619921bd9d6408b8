/*
 * Connects the main window, the trip, the item awards and the game records to the national
 * contest. LinkContest() fills a host of callbacks, replaces the plain exchange service with a
 * ContestExchange that owns the contest, and hooks up the buttons and the contest key. Per-window
 * maps let code linked earlier find the contest and its records later, by lookup at the time of
 * use. Going the other way, SyncTreasureWithContest() applies the trip data received from the
 * contest to the local treasure hunt. LinkContest() has to run before the window creators and the
 * ranking opener have any effect.
 */
#include "app/ContestLink.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <map>
#include <typeinfo>

#include "app/GameHubLink.h"
#include "app/LeagueLink.h"
#include "app/MainScreen.h"
#include "app/MainState.h"
#include "app/MainWindowHost.h"
#include "app/RunCourse.h"
#include "contest/ContestClient.h"
#include "contest/ContestWindow.h"
#include "contest/RankingPages.h"
#include "contest/browser/ContestBrowserWindow.h"
#include "contest/feedback/FeedbackWindow.h"
#include "contest/records/ContestGameRecords.h"
#include "contest/records/RewardRecords.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/HelpContext.h"
#include "foundation/services/SystemFacts.h"
#include "foundation/services/WebPages.h"
#include "foundation/sound/EffectSound.h"
#include "games/hub/GameHubWindow.h"
#include "games/hub/GameResultWindow.h"
#include "markup/LoadedTest.h"
#include "neighbours/Neighbours.h"
#include "rewards/MainRewards.h"
#include "testrun/RunState.h"
#include "trip/TripCityWindow.h"
#include "trip/hunt/TreasureHunt.h"
#include "workstate/WorkState.h"

namespace pm {
namespace {

// Filled by LinkContest(). Readers use find() rather than the index operator, which would leave a
// null entry behind for a window not linked yet.
std::map<MainWindowHost*, std::shared_ptr<ContestGameRecords>>& GameRecordsOfForm() {
  static std::map<MainWindowHost*, std::shared_ptr<ContestGameRecords>> records;
  return records;
}

std::map<MainWindowHost*, std::shared_ptr<ContestRewardRecords>>& RewardRecordsOfForm() {
  static std::map<MainWindowHost*, std::shared_ptr<ContestRewardRecords>> records;
  return records;
}

// The trip's contest neighbour: its events go to the contest's treasure
// records once the contest is linked (the trip is linked first).
class ContestTripRecords : public TripContest {
 public:
  // Can be made before the contest is linked, because only the form is stored and the records are
  // looked up later.
  explicit ContestTripRecords(MainWindowHost& form) : form_(form) {}
  void QueueTreasureRecord(int treasures, int tries, int place, int kind, int rare, int sudden) override {
    // The last four arguments go over in reverse order: place, kind, rare, sudden here become
    // sudden, rare, kind, place there. All are int, so the compiler would not notice a mix-up.
    // Before the contest is linked the event is dropped.
    if (ContestRewardRecords* r = Records())
      r->QueueTreasureRecord(treasures, tries, sudden, rare, kind, place);
  }
  void SendTreasureRecord() override {
    if (ContestRewardRecords* r = Records()) r->SendTreasureRecord();
  }

 private:
  // Looked up at each event instead of once in the constructor, where the entry would usually not
  // exist yet.
  ContestRewardRecords* Records() {
    const auto it = RewardRecordsOfForm().find(&form_);
    return it == RewardRecordsOfForm().end() ? nullptr : it->second.get();
  }
  MainWindowHost& form_;
};

// The place window of the trip when it is up (it runs modally).
TripCityWindow* ShownCityWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* city = dynamic_cast<TripCityWindow*>(w); city && city->isVisible()) return city;
  return nullptr;
}

// The pointers do not own anything: ContestExchange enters its member on construction and erases
// it on destruction, so an entry does not outlive its contest.
std::map<MainWindowHost*, NationalContest*>& Contests() {
  static std::map<MainWindowHost*, NationalContest*> contests;
  return contests;
}

// The exchange service used once the contest is linked. It owns the contest itself, while its two
// windows may belong either to it or to the start-up, depending on who made them first.
class ContestExchange : public ExchangeServices {
 public:
  ContestExchange(MainWindowHost& form, ContestHost host)
      : form_(form), contest_(std::move(host), &form.Window()) {
    Contests()[&form] = &contest_;
  }
  ~ContestExchange() override { Contests().erase(&form_); }

  std::pair<int, int> RegisterContestPlayer(const User& user, int mode) override {
    return contest_.RegisterContestPlayer(user, mode);
  }
  void SendContestRecord(int kind, const std::string& text) override {
    contest_.SendContestRecord(kind, text);
  }
  bool CheckContestAvailable(bool contestRequired, bool message, bool /*participation*/) override {
    return contest_.CheckContestAvailable(contestRequired, message);
  }
  // Sets the icons of the contest button and the ranking button, the second according to the
  // records page in front. Does nothing before the screen exists.
  void UpdateContestButton() override {
    MainScreen* screen = form_.Screen();
    if (!screen) return;
    auto apply = [](QPushButton* button, ContestGlyph glyph) {
      // Unchanged leaves the present icon as it is; it does not mean inactive.
      if (!button || glyph == ContestGlyph::Unchanged) return;
      button->setIcon(QIcon(ContestButtonPixmap(glyph == ContestGlyph::Active)));
    };
    apply(screen->contestButton, contest_.ContestButtonGlyph());
    // The visible test records panel wins over the tabs and gives 2. Otherwise the front tab
    // decides: tsFruit 1, tsLg 4, tsMap 5, and another page 0. ContestRankingClicked() tests the
    // pages in the same order, so the icon and the page that opens belong together.
    int division = 0;
    if (screen->testRecordsPanel && screen->testRecordsPanel->isVisible()) {
      division = 2;
    } else if (screen->pcFruit) {
      QWidget* front = screen->pcFruit->currentWidget();
      division = front == screen->tsFruit ? 1 : front == screen->tsLg ? 4 : front == screen->tsMap ? 5 : 0;
    }
    apply(screen->contestRankingButton, contest_.RankingButtonGlyph(division));
  }

  // The records panel's "テスト感想": the feedback window, shown modally
  // with the cheering animation running only while it is up.
  void ShowTestFeedback(const std::string& fontName, const std::string& testFileName) override {
    FeedbackWindow& w = Feedback();
    w.Prepare(QString::fromStdString(fontName), QString::fromStdString(testFileName));
    // One tick by hand moves the animation at once instead of after the timer's first interval.
    w.cheerTimerTick();
    w.cheerTimer->start();
    w.exec();
    w.cheerTimer->stop();
  }

  // "ぺるもっとブラウザ": shown modally and freed when it closes.
  void ShowBrowser(const WebPageRequest& request) override {
    auto* browser = new ContestBrowserWindow(&form_.Window());
    browser->StartAddress = request.address;
    browser->H = request.h;
    browser->IdText = request.idText;
    browser->Title = QString::fromStdString(request.title);
    browser->DialogShown = [this](QWidget* w) { return form_.DialogShown(w); };
    // Folder and flag are copied into the help callback, which therefore does not need this
    // object.
    const std::string folder = form_.State().Paths.ProgramFolder;
    const bool server = form_.State().ServerFlag;
    browser->ShowHelp = [folder, server] {
      ShowHelpContext(folder, HelpContextId({.activeWindow = "TFormBrowser"}), server);
    };
    browser->exec();
    delete browser;
  }

  NationalContest& Contest() { return contest_; }
  // The contest and feedback windows: made by the start-up (which owns
  // them) or, when it has not, here on first use.
  ContestWindow& Window() {
    // The pointer is a QPointer and turns null when the window is deleted elsewhere, so the next
    // use makes a new one. Only windows made here go into owned_; one from MakeWindow() has
    // another owner and would otherwise be deleted twice.
    if (!window_) {
      window_ = new ContestWindow(contest_);
      owned_.emplace_back(window_.data());
    }
    return *window_;
  }
  FeedbackWindow& Feedback() {
    if (!feedback_) {
      feedback_ = new FeedbackWindow(contest_);
      owned_.emplace_back(feedback_.data());
    }
    return *feedback_;
  }
  // Gives the new window to the caller, who owns it from then on. Null means that one already
  // exists, so a caller cannot take over a window that has an owner.
  QWidget* MakeWindow() { return window_ ? nullptr : (window_ = new ContestWindow(contest_)).data(); }
  QWidget* MakeFeedback() { return feedback_ ? nullptr : (feedback_ = new FeedbackWindow(contest_)).data(); }

  // The records page's "全国順位": the contest ranking that fits the page in
  // front, through a web session of the contest window.
  void ContestRankingClicked() {
    // Finds the address for the page in front and leaves it empty where no ranking fits; the empty
    // address then ends the click without a window.
    MainScreen* screen = form_.Screen();
    if (!screen) return;
    std::string address;
    const SettingsValues& settings = form_.State().Settings;
    if (screen->testRecordsPanel && screen->testRecordsPanel->isVisible()) {
      // Without a loaded test there is nothing to rank, so the first line of the records text is
      // shown as a notice instead.
      if (form_.Test().testPath.empty()) {
        ShowNotice(screen->personalRecordsText->toPlainText().section(QLatin1Char('\n'), 0, 0).toStdString());
        return;
      }
      ContestTestInfo test;
      test.code = form_.Test().testKey;
      // The count is that of the current run's list, the same source as currentTest in
      // LinkContest(), so both describe the test alike.
      test.questionCount = static_cast<int>(form_.Run().RunList.size());
      address = RankingPageAddress(settings, RankingPage::Test, test);
    } else if (screen->pcFruit) {
      QWidget* front = screen->pcFruit->currentWidget();
      if (front == screen->tsFruit)
        address = RankingPageAddress(settings, RankingPage::Items, {});
      else if (front == screen->tsLg)
        address = RankingPageAddress(settings, RankingPage::Games, {});
      else if (front == screen->tsMap)
        address = RankingPageAddress(settings, RankingPage::Trip, {});
    }
    if (address.empty()) return;
    OpenRanking(address);
  }
  void OpenRanking(const std::string& address) {
    ContestWindow& w = Window();
    // The click handler takes no arguments, so the address has to be in the window before the
    // call.
    w.rankingAddress = address;
    w.bbShowRankingClick();
  }

  // The main window's contest button.
  void ContestClicked() {
    // The question's sound is stopped first because exec() does not return until the contest
    // window closes. The guide step is 2 while the window is up and 1 afterwards.
    form_.StopQuestionSound();
    form_.Services().guide->WelcomeGuideStep(0x10000, 2);
    Window().exec();
    form_.Services().guide->WelcomeGuideStep(0x10000, 1);
    MainScreen* screen = form_.Screen();
    // After closing, the answer box is told it was left only if it really lacks the focus and the
    // records panel does not cover the study view.
    if (screen && !screen->recordsPanel->isVisible() && !screen->memoAns->hasFocus())
      form_.Course().memoAnsExit(nullptr);
  }

 private:
  MainWindowHost& form_;
  NationalContest contest_;
  QPointer<ContestWindow> window_;
  QPointer<FeedbackWindow> feedback_;
  // Declared after contest_ on purpose of order: members are destroyed from last to first, so the
  // windows go while the contest they were given still exists.
  std::vector<std::unique_ptr<QWidget>> owned_;
};

}  // namespace

// Brings the local trip record into line with the data from the contest. Nothing happens while no
// trip record is loaded or when the two already agree. If only counters differ they are taken over
// silently; a different place also closes open trip windows, saves, and redraws map and ranking.
void SyncTreasureWithContest(TreasureHunt& hunt, const std::string& data, const QDate& today,
                             QWidget* window) {
  if (!hunt.TripRecordLoaded()) return;
  // The comparison works on a copy, so the hunt's record is replaced only after a difference is
  // reported.
  TripRecord moved = hunt.Trip().record;
  const TripSync sync = SyncTripWithContest(moved, data, today);
  if (sync == TripSync::Unchanged) return;
  // Stored before the early return below, so that a change of counters alone is kept as well.
  hunt.Trip().record = moved;
  // Only the counters: the player already stands where the contest says.
  if (sync == TripSync::CountersOnly) return;
  ShowMessage(MsgKind::Information,
              "現在の旅行地が，全国大会での旅行地とちがうので，\r\n\r\n全国大会と同じにします。",
              MsgButtons::Ok, Beep::Information);
  // The place window's story stops and the window closes without asking;
  // else an open radar closes.
  if (TripCityWindow* city = ShownCityWindow()) {
    // Timers stop before the window closes, so no further step of the story runs for the old
    // place.
    for (QTimer* t : city->Timer)
      if (t) t->stop();
    // Must be cleared before done(), or closing could ask the player for a confirmation.
    city->ConfirmClose = false;
    static_cast<QDialog*>(city)->done(kCityCancel);
  } else if (hunt.RadarVisible()) {
    hunt.CloseRadar();
  }
  hunt.SaveTreasureData();
  // The map at once, shown or not: the route, the players per place and the
  // markers at the new place (a page made later draws them when it is made).
  if (TripMapPage* page = hunt.MadeMapPage()) page->LoadTrip();
  // The winners list goes back to the order by treasures found.
  if (window) {
    // The sort order is kept as a `tag` on three widgets found by name, and all three go to 0 to
    // match the ranking shown below. The window may be null and each widget may be absent.
    auto* button = window->findChild<QPushButton*>(QStringLiteral("btWinnerTre"));
    if (button) button->setProperty("tag", 0);
    if (auto* label = window->findChild<QLabel*>(QStringLiteral("lbWinnerTre"))) label->setProperty("tag", 0);
    if (auto* memo = window->findChild<QPlainTextEdit*>(QStringLiteral("memoWinnerTre")))
      memo->setProperty("tag", 0);
  }
  hunt.ShowTreasureRanking(0);
}

// Null before LinkContest() and again after the exchange is destroyed, so callers have to test it.
NationalContest* ContestOf(MainWindowHost& form) {
  const auto it = Contests().find(&form);
  return it == Contests().end() ? nullptr : it->second;
}

namespace {
// The cast fails, giving null, as long as the plain exchange service is still installed.
ContestExchange* ExchangeOf(MainWindowHost& form) {
  return dynamic_cast<ContestExchange*>(form.Services().exchange.get());
}
}  // namespace

// Null both when the contest is not linked and when the window already exists; otherwise the
// caller owns the result.
QWidget* CreateContestWindow(MainWindowHost& form) {
  ContestExchange* exchange = ExchangeOf(form);
  return exchange ? exchange->MakeWindow() : nullptr;
}

// The same rule as for the contest window: a non-null result belongs to the caller.
QWidget* CreateFeedbackWindow(MainWindowHost& form) {
  ContestExchange* exchange = ExchangeOf(form);
  return exchange ? exchange->MakeFeedback() : nullptr;
}

// The pointer is borrowed; the shared pointer in the map keeps the records alive.
games::GameRecordServices* GameRecordsOf(MainWindowHost& form) {
  const auto it = GameRecordsOfForm().find(&form);
  return it == GameRecordsOfForm().end() ? nullptr : it->second.get();
}

std::shared_ptr<TripContest> MakeContestTripRecords(MainWindowHost& form) {
  return std::make_shared<ContestTripRecords>(form);
}

// Without a linked contest the request is dropped without a message.
void OpenContestRanking(MainWindowHost& form, const std::string& address) {
  if (ContestExchange* exchange = ExchangeOf(form)) exchange->OpenRanking(address);
}

// Builds the host, the records and the exchange in that order and then hooks up the user
// interface. The callbacks hold references to the form and its state, so both must outlive the
// exchange.
void LinkContest(MainWindowHost& form) {
  Neighbours& n = form.Services();
  // The exact type is compared, since a ContestExchange would also pass as its base class. A
  // second call therefore returns here, as it does for a replacement service of another class. The
  // exchange must not be null, or typeid throws.
  if (typeid(*n.exchange) != typeid(ExchangeServices)) return;
  ContestHost host;
  MainState& s = form.State();
  // Settings, user and folders are fetched by callback at each use, so a change of player or
  // settings is seen without linking again.
  host.settings = [&s]() -> const SettingsValues& { return s.Settings; };
  host.installCode = [&s] { return s.Install.Code; };
  host.macAddress = [] { return GetMacAddress(false); };
  host.currentUser = [&s] { return s.CurrentUser; };
  // This and the next callback return references, so the contest writes its state straight into
  // the main state.
  host.contestState = [&s]() -> std::uint8_t& { return s.ContestState; };
  host.playerFlag = [&s]() -> std::uint8_t& { return s.PlayerContestState; };
  host.contestFolder = [&s] { return s.Paths.ContestQueueFolder; };
  host.currentTest = [&form] {
    ContestTestInfo info;
    info.path = form.Test().testPath;
    info.code = form.Test().testKey;
    info.questionCount = static_cast<int>(form.Run().RunList.size());
    return info;
  };
  host.now = [] { return QDateTime::currentDateTime(); };
  host.mainWindow = [&form]() -> QWidget* { return &form.Window(); };
  host.settingsFolder = [&s] { return s.Paths.ProgramFolder + "/設定"; };
  host.switchCurrentUser = [&form](const User& user) {
    form.WorkState().PlayerSwitch->SwitchCurrentUser(user);
  };
  host.openWebPage = [&form](const WebPageRequest& r) { form.OpenWebPage(r); };
  host.fontName = [&s] { return s.Settings.MainFontName; };
  // Without a screen the contest gets an empty picture, and in the next callback an empty frame
  // list.
  host.background = [&form] { return form.Screen() ? form.Screen()->backgroundPicture : QImage(); };
  host.characterFrames = [&form] { return form.Screen() ? form.Screen()->imlAnime : std::vector<QImage>{}; };
  host.guideStep = [&form](int step) { form.Services().guide->WelcomeGuideStep(0x10000, step); };
  host.showHelp = [&s](const std::string& window) {
    ShowHelpContext(s.Paths.ProgramFolder, HelpContextId({.activeWindow = window}), s.ServerFlag);
  };
  host.updateContestButtons = [&form] { form.Services().exchange->UpdateContestButton(); };
  host.applyContestSettings = [&form](const std::string& data) { ApplyContestSettings(form, data); };
  // TODO(pelmora): the rewards' chance sound plays "RURETCHANCE" on the first
  // call after a test starts; until they offer it the contest plays the entry chime.
  host.playChanceSound = [] { PlayEffectResource("ZENKOKUENTRY", SndAsync); };
  // The game records answer the hub and the contest's replies.
  ContestGameRecords::Host records;
  // Looked up by form at call time because the exchange that holds the contest is made only
  // further down.
  records.contest = [&form] { return ContestOf(form); };
  records.leagueFolder = [&s] { return s.Paths.LeagueFolder; };
  records.markLeagueTable = [&form] { form.Services().rewards->MarkGameDataAfterGame(); };
  records.syncTreasure = [&form](const std::string& data) {
    // Data for the trip is ignored when the treasure service is not a TreasureHunt.
    if (auto* hunt = dynamic_cast<TreasureHunt*>(form.Services().treasure.get()))
      SyncTreasureWithContest(*hunt, data, QDate::currentDate(), &form.Window());
  };
  auto gameRecords = std::make_shared<ContestGameRecords>(std::move(records));
  GameRecordsOfForm()[&form] = gameRecords;
  ContestRewardRecords::Host rewardHost;
  rewardHost.contest = [&form] { return ContestOf(form); };
  // The last sent item totals belong to the player's operation state, which
  // saves them with the player and brings them back after a restart.
  rewardHost.lastItemTotals = [&form] { return form.WorkState().Values.LastSentItemCounts; };
  rewardHost.setLastItemTotals = [&form](const std::string& t) {
    form.WorkState().Values.LastSentItemCounts = t;
  };
  // Shared by the map, the items award and the host callback, so the records last as long as one
  // of them still holds them.
  auto rewardRecords = std::make_shared<ContestRewardRecords>(rewardHost);
  RewardRecordsOfForm()[&form] = rewardRecords;
  // The items award of a finished test hands over the new cumulative totals.
  if (auto* rewards = dynamic_cast<MainRewards*>(n.runRewards.get()))
    rewards->sendItemRecord = [rewardRecords](const std::array<FruitData, 17>& fruits) {
      // The totals text and the sum are taken from the same fruits, so the two values sent belong
      // together.
      rewardRecords->SendItemRecord(ItemRecordTotals(fruits), ItemRecordSum(fruits));
    };
  host.clearPendingTreasure = [rewardRecords] { rewardRecords->ClearPendingTreasure(); };
  host.records = gameRecords;
  host.stopGameResultTimer = [] {
    // The hub is asked for only if it exists already; stopping a timer is no reason to make it.
    if (games::GameHubWindow* hub = GameHubIfMade()) hub->ResultWindow().animationTimer->stop();
  };
  auto exchange = std::make_shared<ContestExchange>(form, std::move(host));
  // The home page set on the old service is carried over here, because the next line lets that
  // service go.
  exchange->serviceHomePage = n.exchange->serviceHomePage;
  n.exchange = exchange;
  // A plain pointer for the handlers below; the services hold the owner. Replacing the exchange
  // later would leave these handlers pointing at a deleted object.
  ContestExchange* contest = exchange.get();
  // No reply is handled once the program closes.
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &form.Window(),
                   [contest] { contest->Contest().Sender().SetClosing(); });
  // Without a screen at this moment the two buttons stay unconnected, while the contest key still
  // works.
  if (MainScreen* screen = form.Screen()) {
    QObject::connect(screen->contestButton, &QPushButton::clicked, &form.Window(),
                     [contest] { contest->ContestClicked(); });
    QObject::connect(screen->contestRankingButton, &QPushButton::clicked, &form.Window(),
                     [contest] { contest->ContestRankingClicked(); });
  }
  // Only the contest key is handled here and the rest goes to the earlier handler, which keeps the
  // keys of features linked before. With none the answer is false.
  auto previous = form.FeatureKeyActions();
  form.FeatureKeyActions() = [previous, contest](KeyAction action, Qt::KeyboardModifiers shift) {
    if (action == KeyAction::Contest) {
      contest->ContestClicked();
      return true;
    }
    return previous && previous(action, shift);
  };
}

}  // namespace pm
