/*
 * Runs the modal baseball window round a BaseballGame object. A 100 ms timer calls the game's
 * Step, and after it the whole scene is painted anew from the game's public state; mouse, keys and
 * check boxes hand their input to the game and repaint in the same way. The game talks back
 * through WindowHost for sounds, the contest record and the final result. EndOfGame stops the
 * timer, sets reported_, passes the result to the hub and closes the dialog, and reported_ then
 * keeps the other paths from starting the game again. Team 0 is the opponent and team 1 the own
 * team throughout, except inside the picture adjustment dialog.
 */
#include "ballgames/baseball/window/BaseballWindow.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

#include "ballgames/baseball/BaseballPictureAdjust.h"
#include "ballgames/baseball/BaseballSounds.h"
#include "ballgames/baseball/window/BaseballPanel.h"
#include "ballgames/baseball/window/BaseballPictures.h"
#include "ballgames/baseball/window/PlayerPictureAdjustDialog.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/QtText.h"
#include "games/GameBooking.h"
#include "games/GameHubState.h"
#include "games/GamePlacement.h"
#include "games/GameResults.h"
#include "games/TeamSheets.h"
#include "games/hub/GameHubHost.h"
#include "games/hub/GameHubWindow.h"
#include "games/hub/GameResultWindow.h"
#include "games/hub/GameWindowParts.h"

namespace pm::baseball {
namespace {
// Both values differ from QDialog's own 0 and 1, so a window closed without a result can be told
// apart and is read as Cancel in RegisterBaseBall.
constexpr int kModalYes = 6;
constexpr int kModalNo = 7;
constexpr int kClientHeight = 622;
const QColor kTeal(0, 0x80, 0x80);
const QColor kYellow(0xFF, 0xFF, 0);
const QColor kLime(0, 0xFF, 0);
const QColor kBeige(208, 192, 144);

// QPainter places text by its baseline; adding the ascent lets callers give the top edge of the
// text instead.
void TextOut(QPainter& p, int x, int y, const QString& text) {
  p.drawText(x, y + p.fontMetrics().ascent(), text);
}
QFont Font(const QString& face, int points, bool bold = false) {
  QFont f = games::GameWindowFont(face, points);
  f.setBold(bold);
  return f;
}
}  // namespace

// The game's host: sounds through the hub's game sounds, the contest start
// to the records, the end of the game to the window.
class BaseballWindow::WindowHost : public BaseballHost {
 public:
  explicit WindowHost(BaseballWindow& w) : w_(w) {}
  bool PlaySound(std::string_view name) override { return PlayBaseballSound(w_.sounds_, name); }
  // The caption is not changed here. The flag is picked up by Timer1Timer after the step in which
  // the opening ends.
  void RecordPlayStart(int channel, const std::string& tag) override {
    w_.hub_.Records().RecordPlayStart(w_.hub_.Hub, channel, tag);
    w_.contestCaption_ = true;
  }
  void ReportGameResult(int code) override { w_.EndOfGame(code); }

 private:
  BaseballWindow& w_;
};

// The draws and the host are created before the game, because the game is built on references to
// both. The timer is only prepared here; FormShow starts it, after the caller has set the caption
// and the options.
BaseballWindow::BaseballWindow(games::GameHubWindow& hub, QWidget* parent)
    : QDialog(parent ? parent : &hub), hub_(hub), sounds_(hub.MakeGameSounds()) {
  setObjectName("TFormBaseBall");
  setFont(games::GameWindowFont("ＭＳ ゴシック", 9));
  draws_ = std::make_unique<HubDraws>(hub_.Draws());
  host_ = std::make_unique<WindowHost>(*this);
  game_ = std::make_unique<BaseballGame>(*draws_, hub_.Hub, *host_);
  // The picture adjustments of the two team pictures.
  std::string pictureFolder = hub_.Hub.GamePictureFolder;
  // Besides giving a default folder, this makes sure the string is not empty when back() is called
  // on the next line.
  if (pictureFolder.empty()) pictureFolder = hub_.Host().ProgramFolder().toStdString() + "/画像と音声/";
  if (pictureFolder.back() != '/') pictureFolder += '/';
  pictureFolder += "ゲームの選手画像/";
  PictureAdjustPath = pictureFolder + kPictureAdjustFileName;
  // The opponent's name comes first so that the index equals the team number, as in
  // game_->offsets.
  PictureNames = {PictureAdjustName(hub_.Hub.OpponentPicturePath, pictureFolder),
                  PictureAdjustName(hub_.Hub.MyPicturePath, pictureFolder)};
  game_->offsets = LoadPictureAdjustFile(PictureAdjustPath, PictureNames);
  game_->soundEffectsOn = sounds_.EffectsOn();
  game_->cheersOn = sounds_.CheersOn();
  setFixedSize(kFieldWidth, kClientHeight);

  background_ = BaseballFieldPicture();
  imlBall = BaseballBallPictures();
  imlBat = BaseballBatPictures();
  imlGlove = BaseballGlovePictures();
  imlVerdict = BaseballVerdictPictures();
  powerMark = BaseballBatMark(false);
  smallPowerMark = BaseballBatMark(true);
  // A separate copy, since the scene is painted over in each redraw while background_ must stay
  // clean to wipe the last frame.
  scene_ = background_.copy();
  sceneBox = new games::ScenePaintBox(scene_, this);
  sceneBox->setObjectName("imOmote");
  sceneBox->setGeometry(0, 0, kFieldWidth, kFieldHeight);
  // Without tracking, Qt sends move events only while a button is held, and the hovered cell could
  // not be marked.
  sceneBox->setMouseTracking(true);
  sceneBox->installEventFilter(this);

  startInningCaption = new QLabel("開始イニング", this);
  startInningCaption->setObjectName("Label1");
  startInningCaption->move(8, kFieldHeight + 9);
  cobInning = new QComboBox(this);
  cobInning->setObjectName("cobInning");
  cobInning->addItems({"１回から", "３回から", "５回から", "７回から", "８回から", "９回から"});
  cobInning->setGeometry(96, kFieldHeight + 5, 110, 22);
  // Index 2 is the start from the fifth inning. RegisterBaseBall may replace it before the window
  // is shown.
  cobInning->setCurrentIndex(2);
  const auto check = [this](const char* name, const QString& text, int x, int w) {
    auto* c = new QCheckBox(text, this);
    c->setObjectName(name);
    c->setGeometry(x, kFieldHeight + 5, w, 22);
    return c;
  };
  cbAuto = check("cbAuto", "自動進行", 226, 96);
  cbData = check("cbData", "攻撃データ表示", 330, 130);
  cbShowComSelect = check("cbShowComSelect", "相手選択番号表示", 468, 150);
  btAdjust = new QPushButton("選手画像の調節", this);
  btAdjust->setObjectName("btAdjust");
  btAdjust->setGeometry(640, kFieldHeight + 3, 140, 26);
  // In a dialog a push button would otherwise react to the Enter key.
  btAdjust->setAutoDefault(false);
  // The focused control gets the keys first, so the filter is needed for the window's shortcuts to
  // work wherever the focus is.
  for (QWidget* w : std::initializer_list<QWidget*>{cobInning, cbAuto, cbData, cbShowComSelect, btAdjust})
    w->installEventFilter(this);
  // The signals differ on purpose in effect: activated and clicked come from the user alone, while
  // toggled below also fires on setChecked. Code that changes cbAuto must therefore call
  // cbAutoClick itself, but a change of cbData redraws on its own.
  connect(cobInning, &QComboBox::activated, this, [this] { cobInningClick(true); });
  connect(cbAuto, &QCheckBox::clicked, this, [this] { cbAutoClick(); });
  connect(btAdjust, &QPushButton::clicked, this, [this] { btAdjustClick(); });
  connect(cbData, &QCheckBox::toggled, this, [this] { DrawBaseBallScene(); });
  connect(cbShowComSelect, &QCheckBox::toggled, this, [this] { DrawBaseBallScene(); });

  frameTimer = new QTimer(this);
  frameTimer->setObjectName("Timer1");
  // The length of a tick is also used in DrawBattingPanel, which turns the tick counter into
  // milliseconds; change both together.
  frameTimer->setInterval(100);
  connect(frameTimer, &QTimer::timeout, this, &BaseballWindow::Timer1Timer);
}

// Defaulted here, where WindowHost is a complete type, because deleting through a unique_ptr needs
// the full definition.
BaseballWindow::~BaseballWindow() = default;

// Builds the sprite list of each team from its sheet, where two neighbouring frames form the pair
// of one player. The list holds the plain frames first and their mirrored copies after them.
// DrawActorsAndBall relies on this layout: the low bit selects the frame of a pair, and an index
// in the second half means mirrored.
void BaseballWindow::SetUpTeamSprites() {
  // The own sheet is team 1's, the opponent's team 0's.
  QImage own, opponent;
  games::LoadTeamPictures(hub_.Hub, own, opponent);
  const std::array<QImage*, 2> sheets{&opponent, &own};
  std::array<int, 2> first{0, 0};
  for (int t = 0; t < 2; ++t) {
    const QImage& sheet = *sheets[static_cast<std::size_t>(t)];
    // At most 18 frames, or nine pairs, are used, but n counts all pairs of the sheet. With 24
    // frames, nine of the twelve players are chosen by the shuffle.
    const int frames = std::min(sheet.width() / games::kSheetFrame, 18);
    const int n = sheet.width() / games::kSheetFrame / 2;
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) order[static_cast<std::size_t>(k)] = k;
    // Mixes the pairs so that the players change from game to game. The random number is used as
    // an index and has to lie in 0 to n - 1; with an empty sheet the loop does not run.
    for (int k = 0; k < n; ++k)
      std::swap(order[static_cast<std::size_t>(k)], order[static_cast<std::size_t>(hub_.GameRandom(n))]);
    std::vector<QImage> list;
    for (int k = 0; k < frames / 2 && k < n; ++k) {
      list.push_back(games::SheetFrame(sheet, 2 * order[static_cast<std::size_t>(k)]));
      list.push_back(games::SheetFrame(sheet, 2 * order[static_cast<std::size_t>(k)] + 1));
    }
    // The count is taken before the loop because the list grows inside it. The mirrored copy of
    // frame i lands at i + count, so with 18 frames the copy of frame 5 is 23.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) list.push_back(games::MirrorBitmap(list[i]));
    teams_[static_cast<std::size_t>(t)] = std::move(list);
    // An empty sheet still counts as one pair, which keeps the game's pair count above zero.
    game_->pairCount[static_cast<std::size_t>(t)] = std::max(1, static_cast<int>(count / 2));
    // The sheet number of the first pair goes to the result window, so that it can show a player
    // who took part. It is 0 when the sheet is empty.
    first[static_cast<std::size_t>(t)] = n > 0 ? order[0] : 0;
  }
  hub_.ResultWindow().MyPlayerIndex = first[1];
  hub_.ResultWindow().OpponentPlayerIndex = first[0];
}

void BaseballWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Show events may come again, for instance after the window was hidden, but the game must be
  // started once.
  if (started_) return;
  started_ = true;
  FormShow();
}

// Runs at the first show because the caption, the start inning and the automatic mode are set
// between the constructor and exec. The sprites are loaded before Start, so the pair counts are in
// place when the game begins.
void BaseballWindow::FormShow() {
  baseCaption_ = windowTitle();
  SetUpTeamSprites();
  games::CenterAboveTaskbar(*this);
  // Only the horizontal place is changed, to the middle of the whole screen; y keeps the value
  // CenterAboveTaskbar gave it.
  if (QScreen* s = screen())
    move(s->geometry().left() + (s->geometry().width() - frameGeometry().width()) / 2, y());
  inningTag_ = cobInning->currentIndex();
  game_->Start(inningTag_, cbAuto->isChecked());
  frameTimer->start();
  DrawBaseBallScene();
  if (ShowSetupAtStart) {
    // Set by hand because the list opens only after this show event is finished. From the first
    // tick on, Timer1Timer reads the real state of the list.
    game_->startListOpen = true;
    QTimer::singleShot(0, this, [this] { cobInning->showPopup(); });
  }
}

// One tick of the game. The guard inStep_ keeps a second tick from entering Step while a nested
// event loop, such as the wait in EndOfGame, is running inside the first.
void BaseballWindow::Timer1Timer() {
  if (inStep_ || reported_) return;
  inStep_ = true;
  game_->startListOpen = cobInning->view() && cobInning->view()->isVisible();
  const bool wasOpening = game_->opening;
  game_->Step();
  inStep_ = false;
  // The game may have ended during Step. The result has then been reported and the dialog closed,
  // so there is nothing left to draw.
  if (reported_) return;
  // True for exactly the step that ends the opening. The start item the game settled on becomes
  // the value to which cobInningClick returns the list after a refused change.
  if (wasOpening && !game_->opening) {
    inningTag_ = game_->startItem;
    if (contestCaption_) {
      contestCaption_ = false;
      baseCaption_ += " ～ 全国大会対象試合";
      // During a pause the title keeps its pause mark; leaving the pause sets the title from
      // baseCaption_, which already holds the addition.
      if (!paused_) setWindowTitle(baseCaption_);
    }
  }
  DrawBaseBallScene();
}

// Runs up to n ticks without the timer and stops early once the result is reported. atOnce_ makes
// EndOfGame skip its wait.
void BaseballWindow::RunTicks(int n) {
  atOnce_ = true;
  for (int i = 0; i < n && !reported_; ++i) Timer1Timer();
  atOnce_ = false;
}

// The order matters: reported_ is set before the drawing, which then shows the table of a game
// past the tenth inning, and before the wait, so that Escape can't start the timer again.
void BaseballWindow::EndOfGame(int code) {
  frameTimer->stop();
  reported_ = true;
  DrawBaseBallScene();
  // The short wait before the result window is a hold of the event loop,
  // not a sleep.
  auto report = [this, code] {
    hub_.ReportGameResult(code);
    // The bit 0x2000 of the code alone chooses between the two dialog results, which
    // RegisterBaseBall turns into the hub's answer.
    done((code & 0x2000) ? kModalYes : kModalNo);
  };
  if (atOnce_ || !isVisible()) {
    report();
  } else {
    // The local loop goes on handling events for 100 ms, so the last scene gets painted before the
    // window closes.
    QEventLoop wait;
    QTimer::singleShot(100, &wait, &QEventLoop::quit);
    wait.exec();
    report();
  }
}

void BaseballWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  frameTimer->stop();
  // After a reported result the game is already settled; only a window closed before that tells
  // the game to end early.
  if (reported_) return;
  game_->CloseEarly();
}

void BaseballWindow::ShowBattingData() {
  // Works like a ticked cbData for the statistics panel, and also lets the extra inning table
  // appear before the game is over.
  dataRequested_ = true;
  DrawBaseBallScene();
}

// The game decides whether the start inning may still change. On refusal the list goes back to the
// last accepted item before the notice appears; setCurrentIndex does not emit activated, so this
// method isn't called again by it.
void BaseballWindow::cobInningClick(bool fromUser) {
  const int index = cobInning->currentIndex();
  if (!game_->ApplyStartInning(index)) {
    if (fromUser && index != inningTag_) {
      cobInning->setCurrentIndex(inningTag_);
      ShowNotice("開始イニングを変更できるのは，オープニングのときだけです。");
    }
    return;
  }
  inningTag_ = index;
  DrawBaseBallScene();
}

// The timer is stopped while the dialog is open, because its event loop would otherwise let the
// game run on behind it.
void BaseballWindow::btAdjustClick() {
  const bool running = frameTimer->isActive();
  frameTimer->stop();
  // The dialog's team 0 is the own team, team 1 of the game.
  const std::array<std::vector<QImage>, 2> frames{teams_[1], teams_[0]};
  // The mirrored frames begin at half the list, so with 36 images the dialog is given index 18.
  const std::array<int, 2> first{static_cast<int>(teams_[1].size() / 2),
                                 static_cast<int>(teams_[0].size() / 2)};
  PlayerPictureAdjustDialog dialog({game_->offsets[1], game_->offsets[0]}, frames, first, this);
  dialog.move(geometry().center() - QPoint(dialog.width() / 2, dialog.height() / 2));
  // When runPicAdjust is set, it takes the place of exec and its return value is treated as the
  // dialog's result.
  const int result = runPicAdjust ? runPicAdjust(dialog) : dialog.exec();
  if (result == QDialog::Accepted) {
    const std::array<PictureOffsets, 2> edited = dialog.Offsets();
    // Swaps the teams back to the game's order; without this each team would get the other one's
    // offsets.
    game_->offsets = {edited[1], edited[0]};
    SavePictureAdjustFile(PictureAdjustPath, PictureNames, game_->offsets);
    // The hand points are derived from the offsets, so they must be computed again, for the teams
    // now fielding and batting.
    game_->hands = ComputeHandPoints(game_->offsets[game_->fielding], game_->offsets[game_->batting]);
    DrawBaseBallScene();
  }
  // The timer starts again only if it was running before, which keeps a paused game paused.
  if (running && !paused_ && !reported_) frameTimer->start();
}

void BaseballWindow::cbAutoClick() {
  // The game keeps the hub's manual flag: once automatic play was used the
  // game no longer counts as played by hand.
  game_->SetAutomatic(cbAuto->isChecked());
  // Mouse moves are ignored in automatic mode, so the stored cell may be out of date. Clearing it
  // keeps an old mark from showing until the mouse moves again.
  if (!cbAuto->isChecked()) hovered_ = -1;
  DrawBaseBallScene();
}

// The heading box and the tag-up box are tested before the grid. A click on a cell counts only
// while no choice is pending, and a click beside the cells changes nothing.
void BaseballWindow::sceneBoxMouseDown(int x, int y) {
  const QPoint at(x, y);
  if (kOrderHeadingBox.contains(at)) {
    averages_ = !averages_;
  } else if (kTagUpBox.contains(at)) {
    game_->ToggleTagUp();
  } else if (game_->pendingChoice == kUnsetCell) {
    const int cell = CourseCellAt(x, y);
    if (cell >= 0) game_->ChoosePendingCell(cell);
  }
  DrawBaseBallScene();
}

void BaseballWindow::sceneBoxMouseMove(int x, int y) {
  if (cbAuto->isChecked()) return;
  int cell = CourseCellAt(x, y);
  // The number 10 stands for the tag-up box, one past the course cells, and is given only while
  // the own team bats.
  if (cell < 0 && game_->batting == 1 && kTagUpBox.contains(x, y)) cell = 10;
  // Redrawing only on a change of cell saves painting the whole scene for each pixel the mouse
  // moves.
  if (cell != hovered_) {
    hovered_ = cell;
    DrawBaseBallScene();
  }
}

// Moves the selection of an open list and reports whether it did; false lets the caller leave the
// key to others.
bool BaseballWindow::ComboListKey(int step) {
  auto* combo = qobject_cast<QComboBox*>(focusWidget());
  if (!combo || !combo->view() || !combo->view()->isVisible()) return false;
  const int n = combo->count();
  // The second modulo brings a negative remainder back into range. With six items, going up from 0
  // gives -1 and then 5, and going down from 5 gives 0.
  combo->setCurrentIndex(((combo->currentIndex() + step) % n + n) % n);
  return true;
}

// Returning true swallows an event. Presses on the scene are swallowed for any button, though only
// the left one acts, while moves are passed on.
bool BaseballWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == sceneBox) {
    if (event->type() == QEvent::MouseMove) {
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      sceneBoxMouseMove(at.x(), at.y());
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
  // Keeps the wheel from changing the start inning while the mouse is over the list box.
  if (event->type() == QEvent::Wheel) return true;
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    // Keys of the child controls take the window's own handler first. If it ignores a key, the
    // control still gets it: Space on a check box, for example, toggles the box as usual.
    keyPressEvent(k);
    return k->isAccepted();
  }
  return QDialog::eventFilter(watched, event);
}

void BaseballWindow::wheelEvent(QWheelEvent* event) { event->accept(); }

// The event is accepted at the start and set to ignored only at the very end, so each early return
// means the key was used up. QDialog's handler is not called, which is why Escape pauses the game
// and doesn't close the window.
void BaseballWindow::keyPressEvent(QKeyEvent* event) {
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const int key = event->key();
  event->accept();
  switch (key) {
    case Qt::Key_Escape:
      paused_ = !paused_;
      if (paused_) {
        frameTimer->stop();
        setWindowTitle(baseCaption_ + "  ※Pause※");
      } else {
        setWindowTitle(baseCaption_);
        // After the end of the game Escape may still change the title, but it must not set the
        // game going again.
        if (!reported_) frameTimer->start();
      }
      return;
    case Qt::Key_Space:
      // Space opens or closes the list only when a combo box has the focus; otherwise the key
      // falls through and is ignored.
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
      if (ComboListKey(-1)) return;
      break;
    case Qt::Key_Right:
    case Qt::Key_Down:
      if (ComboListKey(1)) return;
      break;
    case Qt::Key_Period:
      game_->ToggleTagUp();
      DrawBaseBallScene();
      return;
    case Qt::Key_F1:
      hub_.ShowGameHelp();
      return;
    case Qt::Key_F2:
      if (shift) {
        hub_.ToggleBgmPause();
      } else {
        cobInning->setFocus();
        if (cobInning->view()->isVisible())
          cobInning->hidePopup();
        else
          cobInning->showPopup();
      }
      return;
    case Qt::Key_F3:
      // setChecked does not emit clicked, so the handler has to be called by hand.
      cbAuto->setChecked(!cbAuto->isChecked());
      cbAutoClick();
      return;
    case Qt::Key_F4:
      // No redraw is needed here, since toggled is connected to it.
      cbData->setChecked(!cbData->isChecked());
      return;
    case Qt::Key_F5:
      if (shift)
        hub_.FormKeyDown(*event);
      else
        btAdjustClick();
      return;
    case Qt::Key_F6:
      if (shift) hub_.FormKeyDown(*event);
      return;
    default:
      break;
  }
  // Qt's codes for the digits follow one another, so the difference is the cell number itself. In
  // automatic mode a digit is used up without effect.
  if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    if (!cbAuto->isChecked()) {
      game_->ChoosePendingCell(key - Qt::Key_0);
      DrawBaseBallScene();
    }
    return;
  }
  event->ignore();
}

// Paints the scene from back to front. The background wipes the previous frame, and the depth
// order is worked out once and shared by the shadows and the actors, so both follow the same
// state.
void BaseballWindow::DrawBaseBallScene() {
  const BaseballGame& g = *game_;
  QPainter p(&scene_);
  p.setRenderHint(QPainter::Antialiasing);
  // The field, and the teal cover of the "10" column until the tenth inning.
  p.drawImage(0, 0, background_);
  // g.inning counts from 0, so 9 is the tenth inning and the heading appears from then on.
  if (g.inning < 9) p.fillRect(QRect(420, 17, 31, 23), kTeal);
  DrawScoreboard(p);
  DrawBattingPanel(p);
  DrawCourseGrid(p);
  DrawGridCaptions(p);
  const std::vector<int> order = ActorsByDepth();
  DrawShadows(p, order);
  DrawActorsAndBall(p, order);
  DrawVerdictPlates(p);
  DrawOpeningCard(p);
  // The table of the innings past the tenth.
  if (g.inning >= 10 && (reported_ || g.endGameCountdown >= 0 || dataRequested_)) DrawExtraInningTable(p);
  // The painter is closed before the scene is shown. update only asks for a repaint, so several
  // calls in a row may end in a single one.
  p.end();
  sceneBox->update();
}

// The actors on the field (with the waiting ones while the winners celebrate),
// the farthest first.
std::vector<int> BaseballWindow::ActorsByDepth() const {
  const BaseballGame& g = *game_;
  const int count = g.celebration ? kActorCount : kFirstWaiting;
  std::vector<int> order;
  for (int i = 0; i < count; ++i) order.push_back(i);
  // A smaller y is farther up the screen and so farther away. An actor at y 415 is thus painted
  // before one at y 565, who may cover him.
  for (std::size_t k = 0; k < order.size(); ++k)
    for (std::size_t l = k + 1; l < order.size(); ++l)
      if (g.actors[static_cast<std::size_t>(order[l])].position.y <
          g.actors[static_cast<std::size_t>(order[k])].position.y)
        std::swap(order[k], order[l]);
  return order;
}

// The scoreboard, or the banner of a home run or of the end of the game.
void BaseballWindow::DrawScoreboard(QPainter& p) {
  const BaseballGame& g = *game_;
  const QString face = QStringLiteral("ＭＳ ゴシック");
  const QRect banner(51, 13, 506, 87);
  // The remainder makes the banner blink: it shows for six ticks out of ten and gives way to the
  // scoreboard for the other four, until the batter is done.
  const bool homeRunShown = g.homeRunUnderWay && g.tickCounter % 10 <= 5 && !g.actors[kBatter].done;
  if (g.endGameCountdown >= 0 && g.endGameCountdown < 44) {
    QString text = "試 合 終 了";
    // Pitching records are named only for games started from the first inning, list item 0. If
    // both teams have one, the text of team 1 stays, as it is written last.
    if (g.startItem == 0)
      for (int t = 0; t < 2; ++t) {
        static const char* kRecords[4] = {nullptr, "完封試合", "ﾉｰﾋｯﾄﾉｰﾗﾝ", "完全試合"};
        const int r = g.GetPitchingRecord(t);
        // The test also protects the table, whose entry 0 is a null pointer.
        if (r > 0) text = QString::fromUtf8(kRecords[r]) + (t == 0 ? "達成" : "");
      }
    p.fillRect(banner, kYellow);
    p.setFont(Font(face, 43));
    p.setPen(QColor(0, 0, 0xFF));
    p.drawText(banner, Qt::AlignCenter, text);
  } else if (homeRunShown) {
    p.fillRect(banner, kTeal);
    p.setFont(Font(face, 38));
    p.setPen(Qt::white);
    // The highest limit has to be tested first. A value of 240 or more gives the first text, one
    // below 112 the plain one, and those between, such as 120, the third.
    const QString text = g.baseBits >= 240  ? "サヨナラホームラン"
                         : g.baseBits < 112 ? "ホームラン"
                                            : "満塁ホームラン";
    p.drawText(banner, Qt::AlignCenter, text);
  } else {
    p.setFont(Font(face, 14));
    p.setPen(Qt::white);
    TextOut(p, 63, 47, "相手");
    TextOut(p, 63, 75, "自分");
    for (int t = 0; t < 2; ++t)
      for (int c = 0; c < 13; ++c) {
        const int value = c < 10    ? g.cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(t)]
                          : c == 10 ? g.runs[static_cast<std::size_t>(t)]
                          : c == 11 ? g.hits[static_cast<std::size_t>(t)]
                                    : g.errors[static_cast<std::size_t>(t)];
        // A negative value marks an inning without a score yet, so its box stays empty, while a 0
        // is drawn.
        if (value < 0) continue;
        p.setFont(Font(face, 14, c == 10));
        p.drawText(QRect(115 + 34 * c, 47 + 28 * t, 31, 20), Qt::AlignCenter, QString::number(value));
      }
    if (g.GameRunning()) {
      const int c = g.CurrentCellColumn(), b = g.batting;
      const QRect cell(115 + 34 * c, 45 + 28 * b, 29, 23);
      // The white patch covers the number the loop has just drawn. A positive score is written on
      // it again in teal; for 0 the highlighted box stays blank.
      p.fillRect(cell, Qt::white);
      const int runs = g.cells[static_cast<std::size_t>(c)][b];
      if (runs > 0) {
        p.setFont(Font(face, 14, true));
        p.setPen(kTeal);
        p.drawText(QRect(cell.left(), cell.top() + 2, 31, 20), Qt::AlignCenter, QString::number(runs));
      }
    }
  }
}

// The batter's number, the statistics panel, the inning line with the out
// marks and the batting order with its hits or averages.
void BaseballWindow::DrawBattingPanel(QPainter& p) {
  const BaseballGame& g = *game_;
  const QString face = QStringLiteral("ＭＳ ゴシック");
  p.setFont(Font(face, 14));
  p.setPen(Qt::black);
  p.fillRect(QRect(612, 340, 176, 24), QColor(0xF0, 0xF0, 0xE0));
  TextOut(p, 628, 344, QString("%1番バッター").arg(g.BatterIndex(g.batting) + 1));
  if (cbData->isChecked() || dataRequested_) {
    p.fillRect(QRect(2, 412, 160, 176), QColor(0, 0, 0, 150));
    p.fillRect(QRect(452, 428, 150, 160), QColor(0, 0, 0, 150));
    p.setFont(Font(face, 11));
    p.setPen(Qt::white);
    // A tick lasts 100 ms, so 600 ticks are passed on as 60000.
    const std::string clock = FormatGameClock(static_cast<long long>(g.tickCounter) * 100, 1);
    for (const PanelLine& line : StatisticsPanelLines(g, clock)) TextOut(p, line.x, line.y, Q(line.text));
  }
  p.setFont(Font(face, 19));
  p.setPen(Qt::white);
  // Inning 4 with team 1 batting and runs of 2 and 3 reads "5回ｳﾗ 2 - 3".
  const QString inningText = QString("%1%2 %3 - %4")
                                 .arg(g.inning + 1)
                                 .arg(g.batting == 0 ? "回表" : "回ｳﾗ")
                                 .arg(g.runs[0])
                                 .arg(g.runs[1]);
  p.drawText(QRect(606, 14, 185, 28), Qt::AlignHCenter | Qt::AlignTop, inningText);
  p.setPen(QColor(0xFF, 0x30, 0x30));
  TextOut(p, 674, 112, Q(g.outMarks));
  p.setPen(QPen(kYellow, 3));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRect(612 + 91 * g.batting, 144, 85, 24));
  p.setFont(Font(face, 12));
  for (int t = 0; t < 2; ++t) {
    for (int j = 0; j < 9; ++j) {
      const int y = 170 + 18 * j;
      const int power = g.powers[static_cast<std::size_t>(t)][static_cast<std::size_t>(j)];
      int x = 624 + 91 * t;
      p.drawImage(x, y, smallPowerMark);
      // One mark is always drawn, and each limit reached adds another 6 pixels further right. A
      // power of 7 reaches 4 and 6 and so shows three marks.
      for (int threshold : {4, 6, 8, 10})
        if (power >= threshold) p.drawImage(x += 6, y, smallPowerMark);
      const int hits = g.batterHits[static_cast<std::size_t>(t)][static_cast<std::size_t>(j)];
      const int bats = g.batterAtBats[static_cast<std::size_t>(t)][static_cast<std::size_t>(j)];
      p.setPen(Qt::white);
      TextOut(p, 657 + 91 * t, y, Q(averages_ ? BatterAverageText(hits, bats) : BatterHitsText(hits, bats)));
    }
    // A counter below 0 means there is no batter to frame for this team. Otherwise both teams show
    // theirs, the batting one in yellow and the other in grey.
    if (g.batterCounter[static_cast<std::size_t>(t)] >= 0) {
      const int k = g.BatterIndex(t);
      p.setPen(QPen(t == g.batting ? kYellow : QColor(0xC0, 0xC0, 0xC0), 2));
      p.drawRect(QRect(612 + 91 * t, 168 + 18 * k, 86, 20));
    }
  }
}

// The course grid: the cells with the choices of both sides, cell 0 (bunt or
// intentional walk) and, when both chose, the row and column they share.
void BaseballWindow::DrawCourseGrid(QPainter& p) {
  const BaseballGame& g = *game_;
  const QString face = QStringLiteral("ＭＳ ゴシック");
  const auto& cells = CourseCellRects();
  const int own = g.ownChoice, com = g.computerChoice;
  const bool showCom = cbShowComSelect->isChecked();
  if (g.walk) {
    // Cells 7 and 3 are opposite corners, so their union covers the whole grid of nine.
    const QRect all = cells[7].united(cells[3]);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(kYellow);
    p.drawRect(all);
    p.setFont(Font(face, 19));
    p.setPen(Qt::black);
    TextOut(p, 661, 455, "ボール");
  } else {
    for (int c = 1; c <= 9; ++c) {
      const QRect r = cells[static_cast<std::size_t>(c)];
      p.fillRect(r, kYellow);
      // The batting side's choice is a square and the fielding side's a disc, so the shape tells
      // the role and the colour the team.
      const auto mark = [&](int choice, const QColor& colour, bool batting) {
        if (choice != c) return;
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        if (batting)
          p.drawRect(r.adjusted(2, 2, -2, -2));
        else
          p.drawEllipse(r.adjusted(4, 4, -4, -4));
      };
      if (g.gridPhase >= 1) mark(own, kLime, g.batting == 1);
      if (g.gridPhase >= 2 && showCom) mark(com, kBeige, g.batting == 0);
      p.setFont(Font(face, 20));
      p.setPen(Qt::black);
      TextOut(p, r.left() + 15, r.top() + 8, QString::number(c));
      // The brush may still hold a mark's colour; without this line the border would be drawn as a
      // filled cell.
      p.setBrush(Qt::NoBrush);
      p.drawRect(r);
    }
  }
  {
    const QRect r = cells[0];
    const bool ownZero = g.gridPhase >= 1 && own == 0;
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(ownZero ? kLime : kYellow);
    p.drawRect(r);
    p.setFont(Font(face, 12));
    p.setPen(Qt::black);
    TextOut(p, r.left() + 4, r.top() + 2, "0");
    p.setFont(Font(face, 11));
    // Cell 0 has two meanings for the player: a bunt when the own team bats, an intentional walk
    // when it fields.
    if (g.batting == 1)
      TextOut(p, r.left() + 14, r.top() + 11, "送りﾊﾞﾝﾄ");
    else
      TextOut(p, r.left() + 28, r.top() + 11, "敬遠");
  }
  // A computer choice of 0 is shown to the player in phase 2 even with the check box off; in phase
  // 3 it stays only with the box on. Its meaning is the reverse of the player's, since the
  // computer is on the other side.
  if (com == 0 && (g.gridPhase == 2 || (g.gridPhase == 3 && showCom))) {
    p.setPen(QPen(QColor(255, 255, 191), 3));
    p.setBrush(QColor(208, 208, 208));
    p.drawRect(QRect(638, 195, 122, 88));
    p.drawEllipse(QRect(678, 205, 45, 44));
    p.setFont(Font(face, 20));
    p.setPen(Qt::black);
    TextOut(p, 694, 215, "0");
    p.setFont(Font(face, 14));
    if (g.batting == 1)
      TextOut(p, 680, 255, "敬遠");
    else
      TextOut(p, 650, 255, "送りバント");
  }
  // Cell 0 belongs to no row or column, so both choices must be 1 to 9 here.
  if (g.gridPhase == 3 && showCom && com >= 1 && com <= 9 && own >= 1 && own <= 9) {
    p.setBrush(Qt::NoBrush);
    const bool exact = own == com;
    if (CellsShareRow(own, com)) {
      // The first and last cell of the row are joined into one frame: when CellRow gives 1 for
      // cell 5, these are cells 4 and 6.
      const QRect row = cells[static_cast<std::size_t>(CellRow(own) * 3 + 1)].united(
          cells[static_cast<std::size_t>(CellRow(own) * 3 + 3)]);
      p.setPen(QPen(exact ? QColor(255, 0, 0) : QColor(152, 152, 152), 6));
      p.drawRect(row.adjusted(-1, -1, 2, 2));
    }
    if (CellsShareColumn(own, com)) {
      // Taking off three for each row leads to the bottom cell of the column. Cell 8 in row 2
      // gives 2, and the frame runs from cell 2 to cell 8.
      const int first = own - CellRow(own) * 3;
      const QRect column =
          cells[static_cast<std::size_t>(first)].united(cells[static_cast<std::size_t>(first + 6)]);
      p.setPen(QPen(exact ? QColor(255, 0, 0) : QColor(255, 176, 224), 6));
      p.drawRect(column.adjusted(-1, -1, 2, 2));
    }
  }
}

// The tag-up box, the heading box of the batting order, the grid's caption,
// the hovered cell and the batter's power marks.
void BaseballWindow::DrawGridCaptions(QPainter& p) {
  const BaseballGame& g = *game_;
  const QString face = QStringLiteral("ＭＳ ゴシック");
  const auto& cells = CourseCellRects();
  const int own = g.ownChoice;
  const bool tagUp = g.tagUpFlags[g.batting] != 0;
  p.setPen(QPen(Qt::black, 1));
  // Yellow means that tagging up is off for the batting team; when on, lime stands for the own
  // team and beige for the opponent, as in the grid.
  p.setBrush(!tagUp ? kYellow : g.batting == 1 ? kLime : kBeige);
  p.drawRect(kTagUpBox);
  p.setFont(Font(face, 11));
  p.setPen(Qt::black);
  TextOut(p, kTagUpBox.left() + 6, kTagUpBox.top() + 4, "ﾀｯﾁ");
  TextOut(p, kTagUpBox.left() + 5, kTagUpBox.top() + 19, "ｱｯﾌﾟ");
  p.fillRect(kOrderHeadingBox, kTeal);
  p.setFont(Font(face, 9));
  p.setPen(Qt::white);
  p.drawText(kOrderHeadingBox, Qt::AlignCenter, averages_ ? "　打 率　" : "安打/打数");
  p.setFont(Font(face, 12));
  p.setPen(Qt::black);
  p.fillRect(QRect(640, 380, 120, 20), QColor(0xF0, 0xF0, 0xE0));
  if (g.batting == 1)
    TextOut(p, 660, 384, "打つコース");
  else
    TextOut(p, 652, 384, "投げるコース");
  // The hover mark shows only while the player still has to choose by hand. Number 10 must be
  // sorted out here because the cell table ends at 9.
  if (!cbAuto->isChecked() && own == kUnsetCell && hovered_ >= 0) {
    const QRect r = hovered_ == 10 ? kTagUpBox : cells[static_cast<std::size_t>(hovered_)];
    p.setPen(QPen(kLime, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(1, 1, -1, -1));
  }
  {
    const int drawn = g.powers[g.batting][static_cast<std::size_t>(g.BatterIndex(g.batting))];
    p.drawImage(743, 345, powerMark);
    const int marks[4] = {4, 6, 8, 10};
    for (int i = 0; i < 4; ++i)
      if ((i == 0 ? drawn : g.currentPower) >= marks[i]) p.drawImage(750 + 7 * i, 345, powerMark);
  }
}

// The shadows of the actors and of the ball.
void BaseballWindow::DrawShadows(QPainter& p, const std::vector<int>& order) {
  const BaseballGame& g = *game_;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x40, 0x40, 0x40, 120));
  for (int i : order) {
    const BaseballActor& a = g.actors[static_cast<std::size_t>(i)];
    if (a.sprite < 0) continue;
    const PixelPoint q = a.position;
    // Odd sprites get a narrower shadow, 18 pixels instead of 26. A QRect made from two points
    // includes both corners.
    if (a.sprite & 1)
      p.drawEllipse(QRect(QPoint(q.x - 9, q.y - 1), QPoint(q.x + 8, q.y + 3)));
    else
      p.drawEllipse(QRect(QPoint(q.x - 13, q.y - 5), QPoint(q.x + 12, q.y + 3)));
  }
  const PixelPoint b = g.ball.position;
  // A holder of 0 or more is an actor's index, and a held ball has no shadow of its own. The
  // negative values tell how the free ball moves and so how far below it the shadow lies.
  if (g.ball.holder < 0) {
    p.setBrush(QColor(0x30, 0x30, 0x30, 110));
    if (g.ball.holder == kBallThrown)
      p.drawEllipse(QRect(QPoint(b.x - 4, b.y + 21), QPoint(b.x + 3, b.y + 23)));
    else if (g.ball.size <= 4 && (g.ball.speed < 8 || g.ball.holder == kBallGround))
      p.drawEllipse(QRect(QPoint(b.x - 4, b.y + 6), QPoint(b.x + 4, b.y + 9)));
    else
      p.drawEllipse(QRect(QPoint(b.x - 4, b.y + 17), QPoint(b.x + 3, b.y + 19)));
  }
}

// The bat, the ball and the actors by depth; the ball in the hand of its
// holder, or among the actors by its place.
void BaseballWindow::DrawActorsAndBall(QPainter& p, const std::vector<int>& order) {
  const BaseballGame& g = *game_;
  const PixelPoint b = g.ball.position;
  // In these cases the bat is painted before the actors and may be covered by them; otherwise it
  // comes last, on top.
  const bool batFirst = g.batImage > 3 || g.buntKind != 0;
  const auto drawBat = [&] {
    // No bat is drawn for a hidden batter, nor before the first swing frame while the bat has no
    // place yet.
    if (g.actors[kBatter].sprite < 0 || (g.swingStep == 0 && g.batImage == 0 && g.batPoint.x == 0)) return;
    games::DrawSpriteAt(p, imlBat, g.batImage % 4, g.batPoint.x, g.batPoint.y);
  };
  const auto drawBall = [&] {
    // The clamp keeps the size within the five ball pictures.
    const int size = std::clamp(g.ball.size, 0, 4);
    games::DrawSpriteAt(p, imlBall, size, b.x - 14, b.y - 14);
  };
  if (batFirst) drawBat();
  const bool ballHeld = g.ball.holder >= 0;
  // A thrown or flying ball, or one on its way to a home run, is drawn after all the actors. A
  // held ball follows its holder, and any other takes its place by depth.
  const bool ballOnTop = g.ball.holder == kBallThrown || g.ball.holder == kBallFly || g.homeRunUnderWay;
  bool ballDrawn = false;
  for (int i : order) {
    const BaseballActor& a = g.actors[static_cast<std::size_t>(i)];
    if (a.sprite < 0) continue;
    // The ball goes in before the first actor who stands more than 20 pixels lower: with the ball
    // at y 300, an actor at 321 covers it and one at 320 does not.
    if (!ballDrawn && !ballHeld && !ballOnTop && a.position.y - 20 > b.y) {
      drawBall();
      ballDrawn = true;
    }
    // On odd frames the actor is drawn 15 pixels higher, which looks like hopping as the frames
    // alternate. It applies to the winning team (255 means no winner yet), to runners during a
    // home run and to anyone who reached base 4.
    const bool hop = (a.sprite & 1) && ((g.winner != 255 && a.team == g.winner) ||
                                        (g.homeRunUnderWay && g.IsRunner(i)) || a.baseReached >= 4);
    int y = a.position.y - (hop ? 85 : 70);
    if (a.jumpPhase) y -= 30;
    games::DrawSpriteAt(p, teams_[a.team], a.sprite, a.position.x - 35, y);
    if (i <= kRightFielder) {
      const int frames = 2 * g.PairCount(a.team);
      // Packs pose and direction into 0 to 3, the index of the glove offsets. With nine pairs,
      // sprite 23 is odd and mirrored, so it gives 3.
      const int frame = (a.sprite & 1) + (a.sprite >= frames ? 2 : 0);
      const PixelPoint off = g.offsets[a.team].glove[static_cast<std::size_t>(frame)];
      games::DrawSpriteAt(p, imlGlove, a.sprite >= frames ? 1 : 0, a.position.x + off.x,
                          a.position.y + off.y + (a.jumpPhase ? -30 : 0));
    }
    if (ballHeld && g.ball.holder == i) {
      drawBall();
      ballDrawn = true;
    }
  }
  // Catches the balls that belong on top, those behind no actor, and a held ball whose holder was
  // skipped as hidden.
  if (!ballDrawn) drawBall();
  if (!batFirst) drawBat();
}

// Verdict plates: the foul call where the ball crossed the line, or the plates
// of the play.
void BaseballWindow::DrawVerdictPlates(QPainter& p) {
  const BaseballGame& g = *game_;
  if (g.endGameCountdown < 20) {
    if (g.foul != 0 && g.foulPoint.x >= 0) {
      const PixelPoint f = g.foulPoint;
      // Odd codes put the plate right of the point, the others left of it. The plate is 88 pixels
      // wide, so -118 leaves the same gap of 30 as on the right.
      if (g.foul == 1 || g.foul == 3 || g.foul == 5)
        games::DrawSpriteAt(p, imlVerdict, bvFoul, f.x + 30, f.y - 50);
      else
        games::DrawSpriteAt(p, imlVerdict, bvFoul, f.x - 118, f.y - 50);
    } else if (!g.homeRunUnderWay) {
      // Ordinary plates appear only when there is no foul to show and no home run under way.
      for (const VerdictPlate& plate : g.plates)
        if (plate.Used()) games::DrawSpriteAt(p, imlVerdict, plate.image, plate.point.x, plate.point.y);
    }
  }
}

// The opening card: the contest notice, the caption and the credit.
void BaseballWindow::DrawOpeningCard(QPainter& p) {
  const BaseballGame& g = *game_;
  if (g.opening) {
    const QString hubFace = hub_.Host().MainFontFace();
    // The card is centred over the field and not over the whole window, so the right-hand panel is
    // left out of the width.
    const int width = kFieldWidth - 200;
    if (hub_.Hub.ContestGame) {
      p.setFont(Font(hubFace, 16));
      const QString t = "全国大会対象試合";
      const int w = p.fontMetrics().horizontalAdvance(t), h = p.fontMetrics().height();
      const int x = (width - w) / 2;
      p.fillRect(QRect(QPoint(x - 2, 178 - h), QPoint(x + w + 2, 182)), QColor(0xFF, 0, 0));
      p.setPen(Qt::white);
      TextOut(p, x, 180 - h, t);
    }
    p.setFont(Font(hubFace, 30));
    // Before FormShow has stored the caption, the title is used directly.
    const QString caption = baseCaption_.isEmpty() ? windowTitle() : baseCaption_;
    const int w = p.fontMetrics().horizontalAdvance(caption), h = p.fontMetrics().height();
    const int x = (width - w) / 2;
    p.fillRect(QRect(QPoint(x - 20, 190), QPoint(x + w + 20, h + 210)), kYellow);
    p.setPen(QColor(0, 0, 0xFF));
    TextOut(p, x, 200, caption);
    p.setFont(Font(hubFace, 20));
    const QString credit = "presented by pelmora";
    const int cx = (width - p.fontMetrics().horizontalAdvance(credit)) / 2;
    p.setPen(Qt::white);
    // Four white copies, shifted by 2 pixels along the diagonals, form an outline; the coloured
    // text must come after them.
    for (QPoint d : {QPoint(-2, -2), QPoint(2, -2), QPoint(-2, 2), QPoint(2, 2)})
      TextOut(p, cx + d.x(), h + 225 + d.y(), credit);
    p.setPen(QColor(0x80, 0, 0x80));
    TextOut(p, cx, h + 225, credit);
  }
}

void BaseballWindow::DrawExtraInningTable(QPainter& p) {
  const BaseballGame& g = *game_;
  const int innings = g.inning + 1;
  // Finished blocks of ten innings are in extraInnings, the current block in cells. With ten
  // entries stored, inning index 4 comes from the store, while index 12 is page 1 and is read from
  // cells[2].
  const auto cell = [&](int inning, int team) {
    const std::size_t page = static_cast<std::size_t>(inning / 10);
    const std::size_t c = static_cast<std::size_t>(inning % 10);
    if (page < g.extraInnings.size() / 10)
      return g.extraInnings[page * 10 + c][static_cast<std::size_t>(team)];
    return g.cells[c][static_cast<std::size_t>(team)];
  };
  p.setFont(Font("ＭＳ ゴシック", 14));
  const int nameW = p.fontMetrics().horizontalAdvance("相手");
  const int th = p.fontMetrics().height();
  // Each inning takes 23 pixels, with 9 more after every third. Twelve innings need 36 + 276 + 73
  // = 385 pixels plus the team name; the drawing loop below must use the same steps.
  const int width = innings / 3 * 9 + nameW + innings * 23 + 73;
  const int height = 2 * th + 12;
  const int left = (kBallRight - width) / 2;
  p.fillRect(QRect(left - 5, 110, width + 10, height + 10), kYellow);
  const QRect box(left, 115, width, height);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(box);
  p.drawLine(box.left(), box.top() + height / 2, box.right(), box.top() + height / 2);
  p.drawLine(box.left() + nameW + 12, box.top(), box.left() + nameW + 12, box.bottom());
  p.drawLine(box.right() - 27, box.top(), box.right() - 27, box.bottom());
  for (int t = 0; t < 2; ++t) {
    const int y = box.top() + 4 + t * (height / 2);
    p.setFont(Font("ＭＳ ゴシック", 14, true));
    TextOut(p, box.left() + 6, y, t == 0 ? "相手" : "自分");
    p.setFont(Font("ＭＳ ゴシック", 14));
    int x = box.left() + nameW + 16;
    for (int i = 0; i < innings; ++i) {
      const int v = cell(i, t);
      // The first negative score is an inning not yet played by this team, so the rest of the row
      // stays empty.
      if (v < 0) break;
      QString text = QString::number(v);
      // Team 1 bats in the second half of the inning; if it leads, its last score gets an "x", as
      // in "1x".
      if (i == innings - 1 && t == 1 && g.runs[1] > g.runs[0]) text += "x";
      p.drawText(QRect(x, y, 23, th), Qt::AlignCenter, text);
      x += 23 + ((i % 3 == 2) ? 9 : 0);
    }
    p.setFont(Font("ＭＳ ゴシック", 14, true));
    p.drawText(QRect(box.right() - 27, y, 27, th), Qt::AlignCenter,
               QString::number(g.runs[static_cast<std::size_t>(t)]));
  }
}

// Registers the function that opens the game for the hub. The options are set before exec because
// FormShow reads them at the first show; the setters used here don't run the user's click
// handlers.
void RegisterBaseBall() {
  games::RegisterGameWindow(
      static_cast<int>(games::GameKind::BaseBall),
      [](games::GameHubWindow& hub, const games::GamePreset& preset, games::GameReadBack& readBack) {
        auto window = std::make_unique<BaseballWindow>(hub);
        window->setWindowTitle(QString::fromStdString(preset.caption));
        window->PlayerName = preset.playerName;
        window->cbAuto->setChecked(preset.autoPlay);
        // A negative option item means that none was given, and the start from the fifth inning is
        // used.
        window->cobInning->setCurrentIndex(preset.optionItem >= 0 ? preset.optionItem : 2);
        window->ShowSetupAtStart = preset.openSettingsAtStart;
        hub.SetOpenLongGame(window.get());
        const int result = window->exec();
        // The hub's pointer is cleared before the window is destroyed at the end of the function,
        // so it is not left pointing at a dead object.
        hub.SetOpenLongGame(nullptr);
        readBack.autoPlay = window->cbAuto->isChecked();
        // Any other result, such as the 0 of a window closed without a report, counts as Cancel.
        return result == kModalYes  ? games::GameModal::Yes
               : result == kModalNo ? games::GameModal::No
                                    : games::GameModal::Cancel;
      });
}

}  // namespace pm::baseball
