#include "app/MainWindow.h"

#include <sys/utsname.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include "app/AboutLink.h"
#include "app/AdsLink.h"
#include "app/ClockLink.h"
#include "app/ContestLink.h"
#include "app/GuideLink.h"
#include "app/LeagueLink.h"
#include "app/MainFormLayout.h"
#include "app/PrintLink.h"
#include "app/QuestionDisplay.h"
#include "app/RewardsLink.h"
#include "app/ScreenPictures.h"
#include "app/ScreenSettings.h"
#include "app/ShutdownLink.h"
#include "app/SplashScreen.h"
#include "app/StartupLogic.h"
#include "app/TestSelectLink.h"
#include "app/TravellersLink.h"
#include "app/TreasureLink.h"
#include "app/WorkStateLink.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/random/MTRandom.h"
#include "foundation/random/SimpleRandom.h"
#include "foundation/services/ConnectedPCList.h"
#include "foundation/services/HelpContext.h"
#include "foundation/services/SystemFacts.h"
#include "foundation/sound/BuiltinMedia.h"
#include "foundation/sound/PicturesAndSounds.h"
#include "testrun/RunSounds.h"

namespace pm {

const char* const kMainWindowHint =
    "【キーボードでの基本操作】●確定…<Enter>　●回答らん選択，素材表示…<Ctrl>　●問題移動…<矢印>（<Shift>+<矢印>）　●ボタンや枠の選択…<Tab>（<Shift>+<Tab>で逆順）";
const char* const kHintButtonHint =
    "［操作ヒント］ … ONにすると，マウスカーソルがある部分の説明を，本体最下部のステータスバーに表示します。　【ｷｰﾎﾞｰﾄﾞ】<F2>　※右クリックでヘルプ表示 【ｷｰﾎﾞｰﾄﾞ】<F1> （ヘルプを閉じるときは<Alt>+<F4>）";

StartOptions StartOptions::FromCommandLine(const QStringList& arguments) {
  StartOptions o;
  if (arguments.size() > 1) o.helpFolder = arguments.at(1).toStdString();
  const QByteArray folder = qgetenv("PELMORA_PROGRAM_FOLDER");
  if (!folder.isEmpty()) o.programFolder = QString::fromLocal8Bit(folder).toStdString();
  return o;
}

namespace {
// The keyboard map's actions that the main window itself carries out; the
// others belong to features that join later and do nothing until then.
class MainWindowActions : public MainScreenActions {
 public:
  explicit MainWindowActions(MainWindow& form) : form_(form) {}
  void Run(KeyAction action, Qt::KeyboardModifiers shift) override {
    if (form_.featureKeyActions && form_.featureKeyActions(action, shift)) return;
    switch (action) {
      case KeyAction::Hints:
        form_.bbHintClick();
        break;
      case KeyAction::Help:
        ShowHelpContext(
            form_.State().Paths.ProgramFolder,
            HelpContextId({.activeWindow = "TForm1",
                           .checkOrPracticeMode = form_.State().CheckMode || form_.State().PracticeMode}),
            form_.State().ServerFlag);
        break;
      case KeyAction::About:
        ShowAboutBox(form_);
        break;
      case KeyAction::Print:
        bbPrintClick(form_);
        break;
      case KeyAction::TestChoice:
        form_.TestChoice().TestChoiceClicked();
        break;
      case KeyAction::Editor:
        btEditorClick(form_);
        break;
      case KeyAction::TeacherEditMode:
        ToggleTeacherEditMode(form_, 1);
        break;
      case KeyAction::PlayerChoice:
        btPlayerClick(form_);
        break;
      case KeyAction::BgmFolder:
        cbBGMMouseDown(form_);
        break;
      case KeyAction::NextBgm:
        form_.Screen()->bbBGM->click();
        break;
      case KeyAction::NewsTitle:
        form_.Services().rewards->NewsTitleClick();
        break;
      case KeyAction::RestTime:
        form_.Services().rewards->RestTimeClick();
        break;
      case KeyAction::ItemRankingPrevious:
        form_.Services().rewards->ItemRankingStep(-1);
        break;
      case KeyAction::ItemRankingNext:
        form_.Services().rewards->ItemRankingStep(1);
        break;
      case KeyAction::ItemRate:
        form_.Services().rewards->ItemRateClick();
        break;
      case KeyAction::TripStory:
        form_.Services().treasure->ShowTripStory(form_.Services().treasure->CurrentPlace());
        break;
      case KeyAction::MapClick:
        form_.Services().treasure->MapClick(0, 0);
        break;
      case KeyAction::ClickAtPointer:
        form_.Services().treasure->ClickAtPointer();
        break;
      case KeyAction::FocusRadar:
        form_.Services().treasure->FocusRadar();
        break;
      case KeyAction::CloseRadar:
        form_.Services().treasure->CloseRadar();
        break;
      case KeyAction::BackToTestStart:
        form_.Course().ShowTestModeStart(false);
        form_.Services().runRewards->ClearQuestionItems(true, form_.Run());
        break;
      default:
        break;
    }
  }
  void StopQuestionMedia() override { form_.StopQuestionSound(); }
  void OpenMedia(int kind, const std::string& path) override { form_.Media().OpenMedia(kind, path); }
  void PlayQuestionSound() override { form_.Media().bbSndClick(); }
  void ShowTestModeStart() override {
    if (form_.Course().AnswerBoxState.Mode == 2) form_.Course().ShowTestModeStart(true);
  }
  void AnswerBoxLeft() override { form_.Course().memoAnsExit(nullptr); }
  bool AnswerBoxKeyPress(int key, const QString& text) override {
    return form_.Course().memoAnsKeyPress(key, text);
  }
  void AnswerBoxKeyUp(int key) override { form_.Course().memoAnsKeyUp(key); }
  void AnswerBoxFocusIn() override { form_.Course().memoAnsEnter(); }
  void AnswerBoxFocusOut(QWidget* to) override { form_.Course().memoAnsExit(to); }
  void AnswerBoxClicked() override { form_.Course().memoAnsMouseDown(); }

 private:
  MainWindow& form_;
};
}  // namespace

MainWindow::MainWindow(StartOptions options, QWidget* parent)
    : QMainWindow(parent), neighbours_(options.neighbours) {
  setObjectName(QStringLiteral("Form1"));
  resize(1024, 738);
  if (options.paintFirst) {
    paintsFirst_ = true;
    holdBack_ = true;
    WatchFirstPaint();
  }
  FormCreate(options);
}

MainWindow::~MainWindow() {
  // The links and event filters of the form watch the screen's widgets and reach back into the form.
  // Closing the window and tearing its widgets down sends events (deactivation, hide, destroy) through
  // them, so the window is hidden and they go first, while the form and its screen are still whole.
  hide();
  QList<QPointer<QObject>> helpers;
  for (QObject* child : children())
    if (!child->isWidgetType() && !qobject_cast<QLayout*>(child)) helpers.append(child);
  for (const QPointer<QObject>& helper : helpers) delete helper.data();
  if (ownsRunSounds_) {
    RunSoundPlayer() = nullptr;
    RunSoundStopper() = nullptr;
  }
  if (DataStore().StoreMainWindow) DataStore().StoreMainWindow = nullptr;
}

void MainWindow::FormCreate(const StartOptions& options) {
  NoteStartFacts();
  FollowApplicationState();
  SetUpProgramFolder(options);
  // An account that may not write the program folder would meet an access
  // box at every data file of the start and could not choose a player: the
  // start is refused with one box that says what to do, before anything is
  // made, read or written.
  if (!(options.mayWriteDataFolders ? options.mayWriteDataFolders() : MayWriteDataFolders(state_.Paths))) {
    ShowFatal(ProgramFolderRefusalMessage(state_.Paths.ProgramFolder));
    state_.StartupFlag = false;
    return;
  }
  // The data folders; a newly made records folder marks a first run.
  state_.StopwatchMode = true;
  state_.FirstRun = CreateDataFolders(state_.Paths);
  MakeHintBar();
  // No mode is on at the start.
  state_.CheckMode = false;
  state_.PracticeMode = false;
  MakeScreen();
  MakeRunCourse();
  choice_ = std::make_unique<TestChooser>(*this);
  connect(screen_->testChoiceButton, &QPushButton::clicked, this, [this] { choice_->TestChoiceClicked(); });
  connect(screen_->bbHint, &QPushButton::clicked, this, [this] { bbHintClick(); });
  MakeQuestionMedia();
  LoadSettingsAtStart(options);
  FinishStart();
}

// The start tick, fresh random sequences, the banner, the system.
void MainWindow::NoteStartFacts() {
  state_.StartTick = TickCount();
  MTRandomize();
  Randomize();
  state_.BannerText = "ぺるもらランド";
  state_.BannerColour = QColor(0xA0, 0x90, 0x90);
  state_.AboutMessage.clear();
  state_.LatestVersion = 0;
  struct utsname un {};
  state_.OsMajorVersion = uname(&un) == 0 ? std::atoi(un.release) : 0;
  state_.StartDirectory = QDir::currentPath().toStdString();
  // The keyboard state.
  state_.NumLockAtStart = keyboard_.KeyState(KeyboardState::NumLock) != 0;
}

// Activation of the application.
void MainWindow::FollowApplicationState() {
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
      if (s == Qt::ApplicationActive)
        AppActivate();
      else if (s == Qt::ApplicationInactive)
        AppDeactivate();
    });
  }
}

// The paths of the program folder, the server test and the data store's
// marker.
void MainWindow::SetUpProgramFolder(const StartOptions& options) {
  std::string folder = options.programFolder;
  if (folder.empty()) folder = QCoreApplication::applicationDirPath().toStdString();
  folder = QFileInfo(QString::fromStdString(folder)).absoluteFilePath().toStdString();
  state_.Paths = DataPaths::ForProgramFolder(folder, options.helpFolder);
  state_.CurrentSettingsFile = state_.Paths.StandardSettingsFile;
  MediaFolders().overrides = state_.Paths.PicturesSoundsFolder;

  // The server test.
  state_.ServerFlag = options.server ? *options.server : IsServerFolder(state_.Paths.ProgramFolder);

  // The data store's marker is the settings file.
  DataStore().DataMarkerPath = state_.CurrentSettingsFile;
  DataStore().QuitRequested = false;
}

// Hints, shown in the status bar.
void MainWindow::MakeHintBar() {
  hintBar_ = new QStatusBar(this);
  hintBar_->setObjectName(QStringLiteral("stb1"));
  // The hints in the system's status-bar font (proportional), as long as
  // they are.
  hintBar_->setFont(QFont(QStringLiteral("MS UI Gothic"), 9));
  setStatusBar(hintBar_);
  setStatusTip(QString::fromUtf8(kMainWindowHint));
}

// The pupil's screen with its controls, laid out for the screen it runs on.
void MainWindow::MakeScreen() {
  MainScreenHost host;
  host.settings = &state_.Settings;
  host.paths = &state_.Paths;
  host.test = &test_;
  host.run = &run_;
  host.mode = &mode_;
  host.window = this;
  host.statusBarHeight = [this] { return hintBar_ && hintBar_->isVisible() ? hintBar_->height() : 0; };
  host.actions = std::make_shared<MainWindowActions>(*this);
  host.later = [this](std::function<void()> work) { AtFirstUse(std::move(work)); };
  screen_ = new MainScreen(host, this);
  setCentralWidget(screen_);
  // The rest-time rewards on the screen (before the run takes its rewards).
  LinkRestTimeRewards(*this);
}

// The course of a run on the screen.
void MainWindow::MakeRunCourse() {
  RunCourseHost course;
  course.screen = screen_;
  course.state = &state_;
  course.test = &test_;
  course.run = &run_;
  course.mode = &mode_;
  course.rewards = neighbours_.runRewards.get();
  course.random = [](int n) { return Random(n); };
  course.sendContest = [this](int kind, const std::string& text) {
    neighbours_.exchange->SendContestRecord(kind, text);
  };
  course.stopQuestionSound = [this] { StopQuestionSound(); };
  course.guideButtonClick = [this] { neighbours_.guide->bbBeginnerClick(); };
  course.startRoulette = [this] { neighbours_.rewards->RunRouletteChance(); };
  course.numLockOn = [this] { return keyboard_.KeyState(KeyboardState::NumLock) != 0; };
  // A playing BGM of kind 1 (one file played once) stops at the run start;
  // kinds 2 and 3 pause and resume after the run.
  course.pauseBgmForRun = [this] {
    if (!media_->mpBGM->IsOpen() || media_->mpBGM->Mode() != MediaMode::Playing) return;
    if (media_->BgmRunMode == 1)
      media_->mpBGM->Stop();
    else if (media_->BgmRunMode == 2 || media_->BgmRunMode == 3)
      media_->PauseResumeBgm(MediaMode::Playing);
  };
  course.setNumLock = [this](bool on) { keyboard_.SetLockKey(KeyboardState::NumLock, on); };
  // The input method's open state of the answer box: the platform's input
  // panel, where there is one.
  course.imeOpen = [] { return QGuiApplication::inputMethod()->isVisible(); };
  course.setImeOpen = [](bool open) { QGuiApplication::inputMethod()->setVisible(open); };
  course.resumeBgm = [this] { media_->PauseResumeBgm(MediaMode::Stopped); };
  course.answerModeChanged = [this] { neighbours_.ads->UpdateBannerTimer(); };
  course.drawBannerOnce = [this] { neighbours_.ads->DrawBannerOnce(); };
  course_ = new RunCourse(course, this);
}

// The media of the main window; the run's sounds go through the media
// layer (unless a test records them).
void MainWindow::MakeQuestionMedia() {
  QuestionMediaHost media;
  media.answerList = [this] { return &course_->AnswerList; };
  media.openWebPage = [this](const WebPageRequest& r) { OpenWebPage(r); };
  media.bgmFolder = [this] { return state_.BgmPath; };
  media.soundExtensions = [this] { return state_.Settings.SoundExtensions; };
  // The picture lock changed: the question of the mode is shown again.
  media.showQuestionAgain = [this] {
    if (!mode_.checkMode && !mode_.practiceMode && !mode_.testClockRunning) return;
    screen_->Display().ShowQuestion(course_->AnswerList, run_.RunIndex, true, !mode_.checkMode);
  };
  AddBuiltinPictureProvider("main", [](const std::string& name) { return BuiltinPicture(name); });
  media_ = new QuestionMedia(*screen_, media);
  media_->setParent(this);
  if (!RunSoundPlayer()) {
    ownsRunSounds_ = true;
    RunSoundPlayer() = [this](const std::string& file, const std::string& resource, RunSoundWay way) {
      switch (way) {
        case RunSoundWay::BestPlayer:
          media_->PlayBestSound(file);
          return true;
        case RunSoundWay::AsyncNoStop:
          if (EffectSoundPlaying()) return false;
          PlaySoundOrResource(file, resource, nullptr, SndAsync | SndNoStop);
          return true;
        default:
          PlaySoundOrResource(file, resource, nullptr, SndAsync);
          return true;
      }
    };
    RunSoundStopper() = [] { StopEffectSound(); };
  }
}

// The players and the settings, and what joins the window with them.
void MainWindow::LoadSettingsAtStart(const StartOptions& options) {
  // The kept edit password no typed password matches; no player.
  state_.KeptEditPassword = RandomIdString(16, false);
  ResetPlayersAtStart(state_);
  SetCaption();

  // The settings.
  environment_ = options.environment ? *options.environment : LoadSettingsEnvironment::System();
  const QPalette palette = QApplication::palette();
  if (!options.environment) {
    environment_.windowTextColour = palette.color(QPalette::WindowText);
    environment_.windowColour = palette.color(QPalette::Base);
  }
  environment_.editor = neighbours_.editor.get();
  environment_.applySettingsToScreen = [this] {
    if (screen_) ApplySettingsToScreen(*screen_);
    ApplyLeagueSettings(*this);
    neighbours_.ads->SettingsLoaded();
  };
  neighbours_.exchange->serviceHomePage = [this] { return state_.Settings.HomePage; };
  state_.LoadingAtStart = true;
  state_.FirstShowPending = true;
  // The advertisements take part in every settings load.
  LinkAds(*this, options.fetchSiteFile);
  ::pm::LoadSettings(state_, environment_);
  // The mixer, the edit modes and the player switch; the blank player's state.
  work_ = AttachWorkState(*this);
  LinkTreasureHunt(*this);
  LinkOtherTravellers(*this);
  // The contest in place of the exchange stand-ins.
  LinkContest(*this);
  // The operation guide in place of its stand-in.
  LinkGuide(*this);
  LoadOperationStateOf(*this, kBlankPlayerName, true);
  state_.LoadingAtStart = false;
  ReadTaskbarMetrics(*screen_, ScreenFactsOf(screen()));
}

void MainWindow::FinishStart() {
  // The mode buttons unlit; the status bar shows the hint button's hint.
  neighbours_.testRun->DrawModeButtonCaption(TestRunServices::ModeButton::Check, false);
  neighbours_.testRun->DrawModeButtonCaption(TestRunServices::ModeButton::Practice, false);
  hintBar_->showMessage(QString::fromUtf8(kHintButtonHint));

  // The server starts the connected-PC lists afresh.
  if (state_.ServerFlag) {
    for (int kind : {2, 4, 3, 5}) DeleteConnectedPCList(kind);
  }
  // The mode buttons, navigation and the test selection window.
  AttachTestSelection(*this);
  // The close button and the close handler; the league duel's keys.
  LinkShutdown(*this);
  // The big clock and stopwatch of the picture area.
  LinkClockView(*this);
  LinkLeagueKeys(*this);
}

void MainWindow::StopQuestionSound() {
  if (media_) media_->StopQuestionSound();
}

void MainWindow::SetCaption() { setWindowTitle(QString::fromStdString(MainCaption(state_))); }

void MainWindow::LoadSettings() { ::pm::LoadSettings(state_, environment_); }

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  FormShow();
}

void MainWindow::FormShow() {
  const bool firstShowing = state_.FirstShowPending;
  // The window as its first paint shows it, laid out for the screen before
  // the view is drawn: a view of another size is given a new, blank picture.
  if (firstShowing) LayOutForScreen();
  neighbours_.rewards->UpdateTitleAnimation();
  // The view's title picture a settings load left to the showing, unless the
  // title animation has just drawn the view.
  if (screen_) screen_->DrawViewTitleIfStillDue();
  if (firstShowing) {
    if (startupWindows_) {
      // The rest follows the paint.
      if (test_.testPath.empty()) course_->DrawSelectPrompt();
    } else {
      FirstShowSteps();
    }
  }
  neighbours_.exchange->UpdateContestButton();
}

void MainWindow::LayOutForScreen() {
  if (!screen_) return;
  ReadTaskbarMetrics(*screen_, ScreenFactsOf(screen()));
  LayoutMainForm(*screen_);
}

void MainWindow::FirstShowSteps() {
  if (state_.Settings.ContestParticipation) {
    state_.ContestState =
        static_cast<std::uint8_t>(neighbours_.exchange->RegisterContestPlayer(state_.CurrentUser, 0).first);
  } else {
    state_.ContestState = 2;
  }
  // With "起動時の操作案内表示" on, the guide button hops to draw the eye.
  StartGuideAtFirstShow(*this);
  state_.FirstShowPending = false;
  // The window frame and the status bar are known only now that the window
  // is shown: lay the window out again for the screen's work area, and hang
  // the lower controls from the gauge's new place.
  LayOutForScreen();
  // No test yet: the clock strip asks for a player and a test.
  if (test_.testPath.empty()) course_->DrawSelectPrompt();
  // The main window has taken over: the start splash goes.
  if (SplashWindow) SplashWindow->ReleaseSoon();
}

namespace {

// Calls `then` once, from the event loop, after the first paint of the
// window it watches.
class FirstPaintWatch : public QObject {
 public:
  FirstPaintWatch(QWidget* window, std::function<void()> then) : QObject(window), then_(std::move(then)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, parent(), std::move(then_));
      deleteLater();
    }
    return false;
  }

 private:
  std::function<void()> then_;
};

}  // namespace

void MainWindow::WatchFirstPaint() {
  if (watchingFirstPaint_) return;
  watchingFirstPaint_ = true;
  installEventFilter(new FirstPaintWatch(this, [this] { FinishDeferredStart(); }));
}

void MainWindow::DeferStartupAfterFirstPaint(std::function<void()> createWindows) {
  startupWindows_ = std::move(createWindows);
  WatchFirstPaint();
}

void MainWindow::AfterFirstPaint(std::function<void()> work) {
  if (holdBack_)
    heldBack_.push_back(std::move(work));
  else
    work();
}

void MainWindow::AtFirstUse(std::function<void()> work) {
  if (!paintsFirst_) work();
}

void MainWindow::RunHeldBackWork() {
  holdBack_ = false;
  // Work handed in while it runs runs at once.
  const std::vector<std::function<void()>> work = std::move(heldBack_);
  heldBack_.clear();
  for (const std::function<void()>& w : work) w();
}

void MainWindow::FinishDeferredStart() {
  // What the first paint did not need comes first, as it would have come
  // before the windows in a start without it.
  RunHeldBackWork();
  if (!startupWindows_) return;
  const std::function<void()> create = std::move(startupWindows_);
  startupWindows_ = nullptr;
  create();
  if (state_.FirstShowPending && isVisible()) {
    FirstShowSteps();
    neighbours_.exchange->UpdateContestButton();
  }
}

void MainWindow::OpenWebPage(const WebPageRequest& request) {
  WebPageEnvironment env;
  env.browserMode = state_.Settings.BrowserMode;
  env.checkConnected = [this] {
    return neighbours_.exchange->CheckContestAvailable(false, true, state_.Settings.ContestParticipation);
  };
  env.openOutside = [](const QUrl& url) { return OpenInDesktopBrowser(url); };
  env.openBuiltIn = [this](const WebPageRequest& r) { neighbours_.exchange->ShowBrowser(r); };
  ::pm::OpenWebPage(request, env);
}

PlayerWindowHost MainWindow::PlayerHost() {
  PlayerWindowHost host;
  host.serverFlag = state_.ServerFlag;
  host.fontName = [this] { return state_.Settings.MainFontName; };
  host.currentPlayer = [this] { return state_.CurrentUser; };
  host.teacherEditMode = [this] { return state_.TeacherEditMode; };
  host.settings = [this] {
    RegistrationSettings s;
    s.newRegistrationForbidden = state_.Settings.NewRegistrationForbidden;
    s.changeForbidden = state_.Settings.YearChangeForbidden;
    s.passwordRequired = state_.Settings.PasswordRequired;
    s.computerPlayers = state_.Settings.ComputerPlayerNames;
    return s;
  };
  host.renamePlayer = [this](const std::string& oldName, const std::string& newName) {
    RenamePlayerFiles(*this, oldName, newName);
  };
  return host;
}

void MainWindow::bbHintClick() {
  StopQuestionSound();
  if (state_.GuideTask >= 2) {
    ShowNotice("操作案内中は，ヒントの変更はできません。");
    screen_->bbHint->setChecked(hintBar_->isVisible());
    return;
  }
  hintBar_->setVisible(!hintBar_->isVisible());
  screen_->bbHint->setChecked(hintBar_->isVisible());
  if (hintBar_->isVisible()) hintBar_->showMessage(QString::fromUtf8(kHintButtonHint));
  // The window fits its work area again, and the lower controls follow the
  // gauge, which moved by the status bar's height.
  ReadTaskbarMetrics(*screen_, ScreenFactsOf(screen()));
  if (state_.CheckMode)
    screen_->questionViewPanel->move(screen_->questionViewPanel->x(), screen_->Metrics.StripTop);
  LayoutMainForm(*screen_);
  neighbours_.rewards->UpdateTitleAnimation();
}

void MainWindow::bbKBClick() {
  StopQuestionSound();
  ShowNotice("現在，使用できません。");
}

void MainWindow::CheckOpenTestExists() {
  if (state_.LoadingAtStart) return;
  auto present = [](const std::string& path) {
    return path.empty() || QFileInfo(QString::fromStdString(path)).isFile();
  };
  if (present(state_.OpenTestPath) && present(neighbours_.editor->EditedFilePath())) {
    if (state_.Inactive && neighbours_.editor->IsActiveWindow()) neighbours_.testRun->MarkFolderTreeRefresh();
    return;
  }
  ReportOpenTestMissing();
}

void MainWindow::ReportOpenTestMissing() {
  ShowNotice(
      "現在開いているテストが見つかりません。\r\n\r\nメインモードと編集モードを，テスト未選択の状態にします。");
  neighbours_.testRun->ClearMainTest();
  state_.OpenTestPath.clear();
  neighbours_.editor->ClearEditedTest();
}

void MainWindow::AppActivate() {
  CheckOpenTestExists();
  DataStore().StoreMainWindow = [this] { close(); };
  DataStore().ProductNameText = "ぺるもら";
  state_.Inactive = false;
}

void MainWindow::AppDeactivate() { state_.Inactive = true; }

int MainWindow::RegisterConnectedPC(int kind) {
  return ::pm::RegisterConnectedPC(state_.Paths.SettingsPrefix, kind, GetComputerNameText(), TickCount());
}

void MainWindow::DeleteConnectedPCList(int kind) {
  ::pm::DeleteConnectedPCList(state_.Paths.SettingsPrefix, kind);
}

}  // namespace pm
