/*
 * Runs the soccer window: it builds the controls, feeds the match with timer ticks, mouse and
 * keys, and reports the result to the hub. frameTimer drives Timer1Timer, which steps either the
 * match or a past replay; during a step the match calls back through WindowHost for pauses,
 * drawing and its end, and through WindowPenalty for penalty kicks. Keyboard commands are turned
 * into clicks on the pitch, so both inputs take the same path. EndOfMatch and FormClose are the
 * two ways out, and reported_ keeps a later close event from reporting again.
 */
#include "ballgames/soccer/window/SoccerWindow.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include "ballgames/soccer/SoccerPenalty.h"
#include "foundation/platform/Messages.h"
#include "games/GameHubState.h"
#include "games/GamePlacement.h"
#include "games/GameResults.h"
#include "games/TeamSheets.h"
#include "games/hub/GameHubHost.h"
#include "games/hub/GameHubWindow.h"
#include "games/hub/GameResultWindow.h"
#include "games/hub/GameWindowParts.h"
#include "games/penalty/PenaltyKickWindow.h"

namespace pm::soccer {
namespace {
constexpr int kModalCancel = 2;
constexpr int kClientHeight = 606;
const char* const kIndexFileName = "過去リプレイ_Index.txt";
}  // namespace

// The match's host: sounds through the hub's game sounds, the loop's pauses
// as holds of frameTimer, drawing and the end of the match through the window.
class SoccerWindow::WindowHost : public SoccerHubHost {
 public:
  WindowHost(SoccerWindow& w, games::GameSounds& sounds) : SoccerHubHost(w.hub_.Hub, &sounds), w_(w) {}
  void Pause(int ms) override {
    // Several pauses within one step add up, and Timer1Timer hands the sum to Hold afterwards.
    // Nothing blocks here, so the code after a pause runs at once.
    if (!w_.atOnce_) w_.holdMs_ += ms;
  }
  void DrawScene() override { w_.DrawSoccerScene(); }
  bool ListOpen() override {
    return (w_.cobTime->view() && w_.cobTime->view()->isVisible()) ||
           (w_.controlCombo->view() && w_.controlCombo->view()->isVisible());
  }
  void SetPitchCursor(bool block) override { w_.SetPitchCursor(block); }
  void SetInterval(int ms) override { w_.frameTimer->setInterval(ms); }
  bool ReplaysOn() override { return w_.cbReplay->isEnabled() && w_.cbReplay->isChecked(); }
  void ReportResult(const std::string& digits, int code) override {
    // The base class gets the digits first, because EndOfMatch ignores them and finishes the
    // dialog.
    SoccerHubHost::ReportResult(digits, code);
    w_.EndOfMatch(digits, code);
  }

 private:
  SoccerWindow& w_;
};

// A penalty kick of the match in the penalty window: the defending team's
// first figure keeps goal, the kicking team's last figure kicks.
class SoccerWindow::WindowPenalty : public PenaltyKickResolver {
 public:
  explicit WindowPenalty(SoccerWindow& w) : w_(w) {}
  PenaltyOutcome Resolve(int kickingTeam) override {
    // While RunTicks works through its ticks without waiting, no penalty window may open, so the
    // kick is settled headlessly with the hub's draws.
    if (w_.atOnce_) {
      HeadlessPenaltyKick headless(w_.hub_.Draws(), w_.hub_.Hub);
      return headless.Resolve(kickingTeam);
    }
    // No restart is needed here: the step that led to the kick ends in Hold, which starts the
    // timer again.
    w_.frameTimer->stop();
    const auto used = [&](int t) { return w_.figures_[static_cast<std::size_t>(t)].Used(); };
    const std::vector<int> kickers = used(kickingTeam), keepers = used(1 - kickingTeam);
    // A team without pictures has an empty list; figure 0 stands in, since back() and front() need
    // at least one element.
    const int kicker = kickers.empty() ? 0 : kickers.back();
    const int keeper = keepers.empty() ? 0 : keepers.front();
    // The figures go in team order, not by role: team 0's comes first whether it kicks or keeps
    // goal.
    const games::OneKickResult r =
        games::PlayOneKick(w_.hub_, kickingTeam, kickingTeam == 0 ? kicker : keeper,
                           kickingTeam == 0 ? keeper : kicker, w_.x(), &w_);
    // The penalty window draws in its own blocks; the match goes on in 60s.
    w_.hub_.Draws().SetRandomBlock(60);
    PenaltyOutcome o;
    o.goal = r.yes;
    o.row = r.KickDir;
    o.dive = r.KeeperDir;
    return o;
  }

 private:
  SoccerWindow& w_;
};

SoccerWindow::SoccerWindow(games::GameHubWindow& hub, QWidget* parent)
    : QDialog(parent ? parent : &hub), hub_(hub), sounds_(hub.MakeGameSounds()) {
  setObjectName("TFormSoccer");
  setFont(games::GameWindowFont("ＭＳ ゴシック", 9));
  // The replay folder is made one level deep; a failure shows later, when a
  // replay is written.
  QString pictures = QString::fromStdString(hub_.Hub.GamePictureFolder);
  // An empty folder setting falls back to the program's own folder. The closing slash matters
  // because the subfolder name is simply appended.
  if (pictures.isEmpty()) pictures = hub_.Host().ProgramFolder() + "/画像と音声/";
  if (!pictures.endsWith('/')) pictures += '/';
  replayFolder_ = pictures + "ゲームの選手画像/サッカー過去リプレイ";
  QDir().mkdir(replayFolder_);
  ReadReplayIndex();
  hub_.Draws().SetRandomBlock(60);
  setFixedSize(kSceneWidth, kClientHeight);

  scene_ = QImage(kSceneWidth, kSceneHeight, QImage::Format_RGB32);
  scene_.fill(Qt::white);
  // The box is built on scene_ itself; DrawSoccerScene repaints that image and then only has to
  // call update.
  sceneBox = new games::ScenePaintBox(scene_, this);
  sceneBox->setObjectName("imOmote");
  sceneBox->setGeometry(0, 0, kSceneWidth, kSceneHeight);
  sceneBox->setMouseTracking(true);
  sceneBox->installEventFilter(this);

  const auto label = [this](const char* name, const QString& text, int x) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    l->move(x, 581);
    return l;
  };
  // The event filter lets the window see a key before the focused box does, so shortcuts work
  // wherever the focus is.
  const auto check = [this](const char* name, const QString& text, int x, int w) {
    auto* c = new QCheckBox(text, this);
    c->setObjectName(name);
    c->setGeometry(x, 577, w, 22);
    c->installEventFilter(this);
    return c;
  };
  matchTimeCaption = label("Label1", "試合時間", 8);
  cobTime = new QComboBox(this);
  cobTime->setObjectName("cobTime");
  cobTime->addItems({"前半から", "後半から", "サドンデス", "過去リプレイ"});
  cobTime->setGeometry(78, 577, 120, 22);
  cobTime->setCurrentIndex(kSecondHalf);
  cobTime->installEventFilter(this);
  auto* ud = new QWidget(this);
  ud->setObjectName("udOpenGoalFile");
  ud->setGeometry(208, 577, 34, 22);
  udOpenGoalFileDown = new QToolButton(ud);
  udOpenGoalFileDown->setArrowType(Qt::LeftArrow);
  udOpenGoalFileDown->setGeometry(0, 0, 17, 22);
  udOpenGoalFileUp = new QToolButton(ud);
  udOpenGoalFileUp->setArrowType(Qt::RightArrow);
  udOpenGoalFileUp->setGeometry(17, 0, 17, 22);
  bbtOpenGoalFile = new QPushButton("...", this);
  bbtOpenGoalFile->setObjectName("bbtOpenGoalFile");
  bbtOpenGoalFile->setGeometry(245, 577, 26, 22);
  bbtOpenGoalFile->setAutoDefault(false);
  bbtOpenGoalFile->installEventFilter(this);
  cbReplaySpeed = check("cbReplaySpeed", "通常速度", 276, 96);
  controlCaption = label("Label3", "操作方法", 378);
  controlCombo = new QComboBox(this);
  controlCombo->setObjectName("cobSousa");
  controlCombo->addItems({"マウス", "キーボード", "ときどき選択", "自動進行"});
  controlCombo->setGeometry(448, 577, 130, 22);
  controlCombo->installEventFilter(this);
  displayCaption = label("Label4", "表示", 592);
  cbPlayer = check("cbPlayer", "選手", 636, 60);
  cbPlayer->setChecked(true);
  cbReplay = check("cbReplay", "ﾘﾌﾟﾚｲ", 700, 64);
  cbReplay->setChecked(true);
  shotTrailCheck = check("cbKiseki", "ｼｭｰﾄ軌跡", 767, 94);
  formationTryButton = new QPushButton("bt2", this);
  formationTryButton->setObjectName("bt2");
  formationTryButton->setGeometry(8, kClientHeight - 3, 40, 22);
  formationTryButton->setAutoDefault(false);
  // A button for trying out formations: it lies below the client area, and
  // its top strip would show as a stray line under the control row.
  formationTryButton->hide();
  for (QWidget* w : {static_cast<QWidget*>(udOpenGoalFileDown), static_cast<QWidget*>(udOpenGoalFileUp)})
    w->installEventFilter(this);
  // The past-replay controls start disabled because the initial option is the second half;
  // cobTimeClick enables them when past replays are chosen.
  for (QWidget* w :
       std::initializer_list<QWidget*>{udOpenGoalFileDown, udOpenGoalFileUp, bbtOpenGoalFile, cbReplaySpeed})
    w->setEnabled(false);
  ud->setEnabled(false);
  shotTrailCheck->setEnabled(cbReplay->isChecked());

  // Connected only after the starting values are set, since a toggled cbPlayer would draw the
  // scene before match_ and orders_ exist. The combo boxes use activated, which Qt sends for a
  // user's choice but not for setCurrentIndex, so code that changes an index must call the handler
  // itself.
  connect(cobTime, &QComboBox::activated, this, [this] { cobTimeClick(true); });
  connect(controlCombo, &QComboBox::activated, this, [this] { controlComboChange(); });
  connect(cbReplay, &QCheckBox::toggled, this, [this] { cbReplayClick(); });
  connect(cbReplaySpeed, &QCheckBox::toggled, this, [this] { cbReplaySpeedClick(); });
  connect(cbPlayer, &QCheckBox::toggled, this, [this] { DrawSoccerScene(); });
  connect(formationTryButton, &QPushButton::clicked, this, [this] { formationTryButtonClick(); });
  connect(bbtOpenGoalFile, &QPushButton::clicked, this, [this] { bbtOpenGoalFileClick(); });
  connect(udOpenGoalFileDown, &QToolButton::clicked, this, [this] { udOpenGoalFileClick(-1); });
  connect(udOpenGoalFileUp, &QToolButton::clicked, this, [this] { udOpenGoalFileClick(1); });

  frameTimer = new QTimer(this);
  frameTimer->setObjectName("Timer1");
  frameTimer->setInterval(100);
  connect(frameTimer, &QTimer::timeout, this, &SoccerWindow::Timer1Timer);

  static const QColor kBands[3] = {QColor(0, 255, 255), QColor(255, 255, 0x80), QColor(0xC0, 255, 0xC0)};
  state_.headerColour = kBands[hub_.GameRandom(3)];

  host_ = std::make_unique<WindowHost>(*this, sounds_);
  penalty_ = std::make_unique<WindowPenalty>(*this);
  // The match receives plain pointers to host_ and penalty_, so both are made first and must stay
  // alive as long as it runs.
  match_ = std::make_unique<SoccerMatch>([this](int n) { return hub_.GameRandom(n); }, host_.get(),
                                         penalty_.get());
  match_->SoundOn = sounds_.EffectsOn() ? 1 : 0;
  match_->CheersOn = sounds_.CheersOn() ? 1 : 0;
  match_->GoalClock = 0;
  // PeriodOf takes its minute from GoalClock, set to 0 above, until Tick reaches this value.
  match_->StartTick = 50;
  orders_ = std::make_unique<SoccerOrders>(*match_);
  orders_->setPitchCursor = [this](bool block) { SetPitchCursor(block); };
}

SoccerWindow::~SoccerWindow() = default;

// Cuts each team's sheet into figures of two frames, 2 * figure and 2 * figure + 1, in shuffled
// order. Seven figures give 14 frames, and 28 once the mirrored ones are appended.
void SoccerWindow::LoadTeamPictures() {
  std::array<QImage, 2> sheets;
  games::LoadTeamPictures(hub_.Hub, sheets[0], sheets[1]);
  for (int t = 0; t < 2; ++t) {
    const QImage& sheet = sheets[static_cast<std::size_t>(t)];
    TeamFigures& f = figures_[static_cast<std::size_t>(t)];
    f = ShuffleTeamFigures(sheet.width() / games::kSheetFrame, [this](int n) { return hub_.GameRandom(n); });
    std::vector<QImage> list;
    for (int figure : f.Used()) {
      list.push_back(games::SheetFrame(sheet, 2 * figure));
      list.push_back(games::SheetFrame(sheet, 2 * figure + 1));
    }
    // The count is fixed before the loop, because the loop lengthens the very list it reads from.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) list.push_back(games::MirrorBitmap(list[i]));
    painter_.teamFrames[static_cast<std::size_t>(t)] = std::move(list);
    painter_.TeamFrameCount[static_cast<std::size_t>(t)] = f.frameCount;
  }
  // The first figure in the order is also the one WindowPenalty uses as goalkeeper. The order is
  // empty when a sheet is less than two frames wide.
  if (!figures_[0].order.empty()) hub_.ResultWindow().MyPlayerIndex = figures_[0].order[0];
  if (!figures_[1].order.empty()) hub_.ResultWindow().OpponentPlayerIndex = figures_[1].order[0];
}

void SoccerWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Qt can send a show event more than once; the match must start only on the first.
  if (started_) return;
  started_ = true;
  FormShow();
}

void SoccerWindow::FormShow() {
  // Kept before a pause can add its mark, so that keyPressEvent can restore the title.
  baseCaption_ = windowTitle();
  LoadTeamPictures();
  games::CenterAboveTaskbar(*this);
  // Only the horizontal place is changed here; y stays as CenterAboveTaskbar left it.
  if (QScreen* s = screen())
    move(s->geometry().left() + (s->geometry().width() - frameGeometry().width()) / 2, y());
  match_->ControlMode = controlCombo->currentIndex();
  const int option = cobTime->currentIndex();
  // Past replays have no match option of their own, so the match starts as a first half and
  // cobTimeClick then sets up the replay controls.
  match_->StartMatch(option == kPastReplay ? kFirstHalf : option);
  cobTimeClick(false);
  frameTimer->start();
  DrawSoccerScene();
  // The zero delay opens the list from the event loop, after the show event is over.
  if (ShowSetupAtStart) QTimer::singleShot(0, this, [this] { cobTime->showPopup(); });
}

// Lets the next tick come later without blocking the window. The timer starts a full interval
// after the hold, so 300 ms at an interval of 100 puts the next tick about 400 ms away. Does
// nothing when paused or ended, as the timer must then stay off.
void SoccerWindow::Hold(int ms) {
  if (ended_ || paused_) return;
  if (ms <= 0) {
    // Covers a step that stopped the timer itself, as a penalty kick does.
    if (!frameTimer->isActive()) frameTimer->start();
    return;
  }
  frameTimer->stop();
  QTimer::singleShot(ms, this, [this] {
    // Tested again because the user may have paused, resumed or closed the window during the wait.
    if (!paused_ && !ended_ && !frameTimer->isActive()) frameTimer->start();
  });
}

void SoccerWindow::Timer1Timer() {
  // A window or notice opened within a step runs its own event loop, where the timer could fire
  // again; inStep_ drops such a nested tick.
  if (inStep_ || ended_) return;
  inStep_ = true;
  holdMs_ = 0;
  if (PastReplayMode() && !match_->Opening) {
    if (!replaysStarted_) StartPastReplays();
    PastReplayTick();
  } else {
    match_->Step();
    // The step that finishes the opening starts the replays straight away instead of leaving it to
    // the next tick.
    if (PastReplayMode() && !match_->Opening && !replaysStarted_) StartPastReplays();
  }
  inStep_ = false;
  if (!atOnce_) Hold(holdMs_);
}

// Runs up to n ticks in a row and stops early if the match ends. Pauses are not counted and
// frameTimer is not restarted meanwhile.
void SoccerWindow::RunTicks(int n) {
  atOnce_ = true;
  for (int i = 0; i < n && !ended_; ++i) Timer1Timer();
  atOnce_ = false;
}

// Copies everything the painter needs into state_ before each picture, so changed controls take
// effect with the next draw.
void SoccerWindow::DrawSoccerScene() {
  state_.timeTag = timeTag_;
  state_.playersShown = cbPlayer->isChecked();
  state_.trailShown = shotTrailCheck->isEnabled() && shotTrailCheck->isChecked();
  state_.contest = hub_.Hub.ContestGame;
  state_.caption = baseCaption_.isEmpty() ? windowTitle() : baseCaption_;
  state_.hubFace = hub_.Host().MainFontFace();
  state_.openingCard = match_->Opening && match_->FirstOpeningDraw();
  const ReplayRing& ring = match_->Ring;
  state_.replayFrame = match_->ReplayPlaying ? ring.StepCount : -1;
  state_.frameHoldTicks = ring.FrameHoldTicks;
  state_.trail.clear();
  // Only frames already played are copied, so the trail grows with the replay. The ring wraps:
  // with Start two below kReplayFrames, k = 3 reads entry 1.
  if (match_->ReplayPlaying)
    for (int k = 0; k < ring.StepCount && k < kReplayFrames; ++k) {
      // Slot 14 of each ring frame holds the ball.
      const ReplayEntry& b = ring.frames[static_cast<std::size_t>((ring.Start + k) % kReplayFrames)][14];
      state_.trail.push_back({b.X, b.Y, b.State});
    }
  state_.replaySlot = ReplaySlot;
  state_.latestSlotText = LatestSlotText;
  state_.replayDisplayName = ReplayDisplayName;
  state_.fileManualFlag = match_->FileManualFlag;
  state_.sceneIndex = match_->SceneIndex;
  state_.scenePlaying = ScenePlaying;
  painter_.DrawSoccerScene(scene_, *match_, *orders_, state_);
  sceneBox->update();
}

void SoccerWindow::SetPitchCursor(bool block) {
  // Past replays keep the arrow that cobTimeClick has set.
  if (PastReplayMode()) return;
  // The arrow appears in mouse mode (0), or in mode 2 while the user is being asked to choose.
  // Modes 1 and 3 show the forbidden sign, and block forces it in every mode.
  const bool no = block || (match_->ControlMode != 0 && !(match_->ControlMode == 2 && match_->UserChoosing));
  const Qt::CursorShape shape = no ? Qt::ForbiddenCursor : Qt::ArrowCursor;
  if (sceneBox->cursor().shape() != shape) sceneBox->setCursor(shape);
}

void SoccerWindow::EndOfMatch(const std::string& /*digits*/, int code) {
  // Set before anything else, so that neither Hold nor the Escape key can start the timer again.
  ended_ = true;
  frameTimer->stop();
  // The ring replay of a decided match is kept before the result window
  // shows, so that its link can offer the manual save.
  SaveRingReplay();
  if (match_->Decided >= 0) ReplayReady = true;
  // Must be set before done, since finishing the dialog can bring a close event, and closeEvent
  // would otherwise run FormClose.
  reported_ = true;
  hub_.ReportGameResult(code);
  done(match_->Winner == 0 ? games::kModalYes : games::kModalNo);
}

void SoccerWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  if (reported_) return;
  FormClose();
}

// Handles a window closed by the user. A past replay has no result and returns cancel; a match is
// reported as it stands.
void SoccerWindow::FormClose() {
  frameTimer->stop();
  ended_ = true;
  if (PastReplayMode()) {
    done(kModalCancel);
    return;
  }
  SaveRingReplay();
  if (match_->Decided >= 0) ReplayReady = true;
  reported_ = true;
  hub_.Hub.ResultDigits = match_->BuildSoccerDigits(0);
  // Only a match decided for team 0 counts as won, so closing an undecided one reports it as not
  // won.
  const bool won = match_->Decided == 0;
  hub_.ReportGameResult(games::GameResultCode(host_->GameModeBits(), won, 8));
  done(won ? games::kModalYes : games::kModalNo);
}

// Applies the chosen time option, which is possible only during the opening. fromUser separates a
// real choice from FormShow's call: only a real one shows the notice about a late change or opens
// the list again.
void SoccerWindow::cobTimeClick(bool fromUser) {
  const int index = cobTime->currentIndex();
  if (!InOpening()) {
    if (fromUser && index != timeTag_) {
      // Puts the list back to the option in force; setCurrentIndex sends no activated signal, so
      // this handler is not entered again.
      cobTime->setCurrentIndex(timeTag_);
      ShowNotice("試合時間を変更できるのは，オープニングのときだけです。");
    }
    return;
  }
  if (index == kPastReplay && !QFileInfo::exists(replayFolder_ + "/" + kIndexFileName)) {
    sceneBox->setCursor(Qt::ArrowCursor);
    match_->Tick = 0;
    // The timer rests while the notice is open and resumes only if it was running before.
    const bool running = frameTimer->isActive();
    frameTimer->stop();
    ShowNotice("リプレイファイルが見つかりません。");
    if (running) frameTimer->start();
    if (fromUser) QTimer::singleShot(0, this, [this] { cobTime->showPopup(); });
    timeTag_ = kPastReplay;
    return;
  }
  if (index == kPastReplay) sceneBox->setCursor(Qt::ArrowCursor);
  if (index != kPastReplay) match_->ApplyTimeOption(index);
  const bool past = index == kPastReplay;
  bbtOpenGoalFile->setEnabled(past);
  findChild<QWidget*>("udOpenGoalFile")->setEnabled(past);
  udOpenGoalFileDown->setEnabled(past);
  udOpenGoalFileUp->setEnabled(past);
  cbReplaySpeed->setEnabled(past);
  // cbReplay is the counterpart of the past-replay controls: one side is enabled while the other
  // is not. Disabling it also makes ReplaysOn return false.
  cbReplay->setEnabled(!past);
  // 5400 seconds are the 90 minutes of a match; PeriodOf shows a full bar from there on.
  match_->PeriodEnd = 5400;
  timeTag_ = index;
  hub_.Hub.OptionIndex = static_cast<std::uint8_t>(index);
  if (started_) DrawSoccerScene();
}

// Drops a question still open under the old mode, because its answer might no longer be possible.
// Changing to mode 2 or 3 during a match also clears ManualPlay, and changing back here does not
// set it again.
void SoccerWindow::controlComboChange() {
  match_->ResetTeam(0);
  match_->UserChoosing = 0;
  match_->AskedChoice = -1;
  const int index = controlCombo->currentIndex();
  match_->ControlMode = index;
  if (!InOpening() && hub_.Hub.ManualPlay && index >= 2) hub_.Hub.ManualPlay = 0;
}

void SoccerWindow::cbReplayClick() { shotTrailCheck->setEnabled(cbReplay->isChecked()); }

void SoccerWindow::cbReplaySpeedClick() { frameTimer->setInterval(cbReplaySpeed->isChecked() ? 107 : 200); }

void SoccerWindow::formationTryButtonClick() {
  for (int t = 0; t < 2; ++t)
    for (int k = 1; k < 7; ++k) {
      if (match_->Possession.Is(t, k)) continue;
      match_->Players[t][k].X += t == 0 ? 400 : -400;
    }
  DrawSoccerScene();
}

void SoccerWindow::sceneBoxMouseMove(int x, int y) {
  if (PastReplayMode()) {
    // While a scene plays, the pointer must not select another one.
    if (ScenePlaying) return;
    for (std::size_t i = 0; i < match_->GoalListRects.size(); ++i)
      if (match_->GoalListRects[i].Contains(x, y) && match_->SceneIndex != static_cast<int>(i)) {
        match_->SceneIndex = static_cast<int>(i);
        DrawSoccerScene();
      }
    return;
  }
  // The old values are kept for comparison, since a whole new picture is worth drawing only if a
  // highlight or the asked choice changed.
  const bool trap = orders_->TrapButtonHover, power = orders_->PowerShotButtonHover;
  const int asked = match_->AskedChoice;
  orders_->MouseMove(x, y);
  if (trap != orders_->TrapButtonHover || power != orders_->PowerShotButtonHover ||
      asked != match_->AskedChoice)
    DrawSoccerScene();
}

void SoccerWindow::sceneBoxMouseDown(int x, int y) {
  if (PastReplayMode()) {
    SelectReplayScene(x, y);
    return;
  }
  orders_->MouseDown(x, y, painter_.DrawOrder);
  DrawSoccerScene();
}

void SoccerWindow::SimulatedClick(int x, int y) {
  // The move comes first, as with a real mouse, so the hover state fits the point before the press
  // is handled.
  sceneBoxMouseMove(x, y);
  sceneBoxMouseDown(x, y);
}

// Moves the selection of an open list, wrapping at both ends: from index 0 of 4, step -1 gives (-1
// + 4) % 4 = 3. Returns false when no list is open, so the caller can leave the key to others.
bool SoccerWindow::ComboListKey(int step) {
  auto* combo = qobject_cast<QComboBox*>(focusWidget());
  if (!combo || !combo->view() || !combo->view()->isVisible()) return false;
  const int n = combo->count();
  combo->setCurrentIndex(((combo->currentIndex() + step) % n + n) % n);
  return true;
}

bool SoccerWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == sceneBox) {
    if (event->type() == QEvent::MouseMove) {
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      sceneBoxMouseMove(at.x(), at.y());
      // Moves are passed on to the box, while a press is consumed whichever button it was; only
      // the left one acts.
      return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
      auto* m = static_cast<QMouseEvent*>(event);
      if (m->button() == Qt::LeftButton)
        sceneBoxMouseDown(m->position().toPoint().x(), m->position().toPoint().y());
      return true;
    }
    return false;
  }
  // The window sees the keys first and the wheel changes nothing.
  if (event->type() == QEvent::Wheel) return true;
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    keyPressEvent(k);
    // keyPressEvent ignores keys it has no use for, and those then go on to the control that has
    // the focus.
    return k->isAccepted();
  }
  return QDialog::eventFilter(watched, event);
}

void SoccerWindow::wheelEvent(QWheelEvent* event) { event->accept(); }

// The event is accepted at the start and handled keys return from the switch. A case that breaks
// reaches ignore at the end, which hands the key back.
void SoccerWindow::keyPressEvent(QKeyEvent* event) {
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const int key = event->key();
  // Mode 3 plays by itself and takes no commands; modes 0 to 2 do, outside the opening and past
  // replays.
  const bool commanding = !InOpening() && !PastReplayMode() && match_->ControlMode <= 2;
  event->accept();
  switch (key) {
    case Qt::Key_Escape:
      paused_ = !paused_;
      if (paused_) {
        frameTimer->stop();
        setWindowTitle(baseCaption_ + "  ※Pause※");
      } else {
        setWindowTitle(baseCaption_);
        // Starts the timer even if a hold was still running; its callback then finds the timer
        // active and does nothing.
        if (!ended_) frameTimer->start();
      }
      return;
    case Qt::Key_Space:
      if (auto* combo = qobject_cast<QComboBox*>(focusWidget())) {
        if (combo->view()->isVisible())
          combo->hidePopup();
        else
          combo->showPopup();
        return;
      }
      break;
    case Qt::Key_Left:
    case Qt::Key_Up:
      if (PastReplayMode()) {
        SceneKey(-1, shift);
        return;
      }
      if (ComboListKey(-1)) return;
      break;
    case Qt::Key_Right:
    case Qt::Key_Down:
      if (PastReplayMode()) {
        SceneKey(1, shift);
        return;
      }
      if (ComboListKey(1)) return;
      break;
    case Qt::Key_F3:
      if (bbtOpenGoalFile->isEnabled()) bbtOpenGoalFileClick();
      return;
    case Qt::Key_F1:
      hub_.ShowGameHelp();
      return;
    case Qt::Key_F2:
      if (shift) {
        hub_.ToggleBgmPause();
      } else {
        cobTime->setFocus();
        if (cobTime->view()->isVisible())
          cobTime->hidePopup();
        else
          cobTime->showPopup();
      }
      return;
    case Qt::Key_F4:
      // setChecked sends toggled, so the connected handler sets the new interval without being
      // called here.
      if (cbReplaySpeed->isEnabled()) cbReplaySpeed->setChecked(!cbReplaySpeed->isChecked());
      return;
    case Qt::Key_F5:
      if (shift) {
        hub_.FormKeyDown(*event);
      } else {
        controlCombo->setCurrentIndex((controlCombo->currentIndex() + 1) % controlCombo->count());
        // Called directly because setCurrentIndex does not send activated. The modulo leads from
        // the last mode back to the first.
        controlComboChange();
      }
      return;
    case Qt::Key_F6:
      if (shift)
        hub_.FormKeyDown(*event);
      else
        cbPlayer->setChecked(!cbPlayer->isChecked());
      return;
    case Qt::Key_F7:
      if (cbReplay->isEnabled()) cbReplay->setChecked(!cbReplay->isChecked());
      return;
    case Qt::Key_F8:
      if (shotTrailCheck->isEnabled()) shotTrailCheck->setChecked(!shotTrailCheck->isChecked());
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_0:
      if (PastReplayMode() && !InOpening()) {
        const std::size_t scene = static_cast<std::size_t>(match_->SceneIndex);
        // The cast turns a negative SceneIndex into a huge number, so this one test covers both
        // ends of the list.
        if (scene < match_->GoalListRects.size())
          SelectReplayScene(match_->GoalListRects[scene].left, match_->GoalListRects[scene].top);
      } else if (commanding) {
        const PixelRect& goal = match_->P.GoalFrameRect[1];
        const PixelRect& trap = orders_->Buttons().trap[0];
        // With the ball, the key clicks the corner of goal frame 1; without it, the same key
        // clicks team 0's trap button.
        if (match_->Possession.team == 0)
          SimulatedClick(goal.left, goal.top);
        else
          SimulatedClick(trap.left, trap.top);
      }
      return;
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
    case Qt::Key_4:
    case Qt::Key_5:
    case Qt::Key_6:
      if (commanding) {
        // The number is the player's index in team 0. Y is at the feet, so the click goes 15
        // pixels higher to land on the figure: key 3 with the player at (400, 300) clicks (400,
        // 285).
        const SoccerPlayer& p = match_->Players[0][key - Qt::Key_0];
        SimulatedClick(p.X, p.Y - 15);
      }
      return;
    case Qt::Key_7:
      // The power button is clicked only while team 0 has the ball.
      if (commanding && match_->Possession.team == 0) {
        const PixelRect& power = orders_->Buttons().power[0];
        SimulatedClick(power.left, power.top);
      }
      return;
    default:
      break;
  }
  event->ignore();
}

// Registers the function that plays one soccer game as a modal dialog. Both lists must be set
// before exec, because FormShow reads them when the window first appears.
void RegisterSoccer() {
  games::RegisterGameWindow(
      static_cast<int>(games::GameKind::Soccer),
      [](games::GameHubWindow& hub, const games::GamePreset& preset, games::GameReadBack& readBack) {
        auto window = std::make_unique<SoccerWindow>(hub);
        window->setWindowTitle(QString::fromStdString(preset.caption));
        window->PlayerName = preset.playerName;
        window->controlCombo->setCurrentIndex(preset.autoPlay ? 3 : 0);
        window->cobTime->setCurrentIndex(preset.optionItem >= 0 ? preset.optionItem : kSecondHalf);
        window->ShowSetupAtStart = preset.openSettingsAtStart;
        hub.SetOpenLongGame(window.get());
        const int result = window->exec();
        // The hub holds a plain pointer to the window, so it is cleared before the window is
        // destroyed on return.
        hub.SetOpenLongGame(nullptr);
        // Read after the game, so a change of mode made while playing is passed back; 3 is the
        // automatic entry.
        readBack.autoPlay = window->controlCombo->currentIndex() == 3;
        return result == games::kModalYes  ? games::GameModal::Yes
               : result == games::kModalNo ? games::GameModal::No
                                           : games::GameModal::Cancel;
      });
}

}  // namespace pm::soccer
