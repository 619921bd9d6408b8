/*
 * Runs the penalty-kick dialog: a timer steps the model, and after a step the whole scene is
 * repainted into one off-screen image that the scene panel shows. Keys and mouse events go to the
 * model as choices, while the drawing code just reads the model's public state. The constructor
 * builds the pictures and the model; the first show then starts the model, cuts the player sprites
 * and starts the timer, in that order. The end of a full game or an early close stores the digits
 * and reports to the hub, whereas a one-kick game reports nothing and leaves its caller to read
 * the model.
 */
#include "games/penalty/PenaltyKickWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "games/GameHubState.h"
#include "games/GamePictures.h"
#include "games/GamePlacement.h"
#include "games/GameResults.h"
#include "games/TeamSheets.h"
#include "games/hub/GameHubHost.h"
#include "games/hub/GameHubWindow.h"
#include "games/hub/GameResultWindow.h"
#include "games/hub/GameWindowParts.h"
#include "games/hub/GameWindows.h"
#include "games/penalty/PKPictures.h"

namespace pm::games {
namespace {
constexpr int W = kPKSceneWidth;
constexpr int H = kPKSceneHeight;

// Order and count stay as in the input, so a cell number picks the same picture before and after.
std::vector<QImage> Transparent(const std::vector<QImage>& cells) {
  std::vector<QImage> out;
  for (const QImage& c : cells) out.push_back(WhiteTransparent(c));
  return out;
}

// x and y are the sprite's top left corner. A sprite at (100, 200) with width 36 gets an ellipse
// centred on (135, 266), 36 wide and 10 high, because drawEllipse takes radii. The painter's pen
// and brush stay changed afterwards.
void FeetShadow(QPainter& p, int x, int y, int width) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x30, 0x50, 0x30, 110));
  p.drawEllipse(QPoint(x + 35, y + 66), width / 2, 5);
}
}  // namespace

PenaltyKickWindow::PenaltyKickWindow(GameHubWindow& hub, PKOptions options, QWidget* parent)
    : QDialog(parent ? parent : &hub), hub_(hub), sounds_(hub.MakeGameSounds()) {
  setObjectName("TFormPK");
  setWindowTitle(options.oneKick ? "ＰＫ" : "ＰＫ対決");
  setFixedSize(W, 513);
  setFont(GameWindowFont("ＭＳ ゴシック", 9));
  hub_.Draws().SetRandomBlock(30);
  // The hub's sound settings replace whatever the caller put in the options, so this must come
  // before the model is built from them.
  options.effectSounds = sounds_.EffectsOn();
  options.cheers = sounds_.CheersOn();
  scene_ = QImage(W, H, QImage::Format_RGB32);
  scene_.fill(Qt::white);
  scenePanel = new ScenePaintBox(scene_, this);
  scenePanel->setObjectName("imOmote");
  scenePanel->setGeometry(0, 0, W, H);
  scenePanel->installEventFilter(this);
  showChoiceBox = new QCheckBox("選択位置の表示", this);
  showChoiceBox->setObjectName("cbClickHyouji");
  showChoiceBox->setGeometry(8, H + 6, 200, 22);
  // The box gets its initial state before toggled is connected. The handler uses model_, which is
  // still null here.
  showChoiceBox->setChecked(options.showChoiceFrame);
  showChoiceBox->installEventFilter(this);
  connect(showChoiceBox, &QCheckBox::toggled, this, [this](bool on) { model_->SetShowChoiceFrame(on); });
  tickTimer = new QTimer(this);
  tickTimer->setObjectName("Timer1");
  tickTimer->setInterval(100);
  connect(tickTimer, &QTimer::timeout, this, &PenaltyKickWindow::Tick);

  background_ = PKBackground();
  clouds_ = PKClouds();
  goal_ = WhiteTransparent(GamePictureOrResource("GOALBMP"));
  ball_ = {PKBall(0), PKBall(1)};
  imlEffect_ = Transparent(CutStrip(GamePictureOrResource("GAME_EFFECT"), 20));
  imlFire_ = Transparent(CutStrip(GamePictureOrResource("GAME_FIRE"), 30));

  QImage own, opponent;
  LoadTeamPictures(hub_.Hub, own, opponent);
  // The model takes the player count of both sheets, so the team pictures have to be loaded first.
  model_ = std::make_unique<PenaltyKick>(hub_.Draws(), hub_.Hub, sounds_, &hub_.Records(), options,
                                         std::array<int, 2>{SheetPlayers(own), SheetPlayers(opponent)});
  model_->onSetUp = [this] { dropKey_ = dropClick_ = true; };
  // Lets the model bring the highlighted third up to date although the mouse has not moved: the
  // cursor's screen position is mapped into the panel and passed on as a move if it lies inside.
  model_->onRefreshHover = [this] {
    if (!showChoiceBox->isChecked() || !scenePanel->isVisible()) return;
    const QPoint at = scenePanel->mapFromGlobal(QCursor::pos());
    if (scenePanel->rect().contains(at)) model_->MouseMove(at.x(), at.y());
  };
  // Just raises a flag; Tick changes the caption once the model's step has returned.
  model_->onContestStart = [this] { contestCaption_ = true; };
  // The sprites come from the sheets once the model has drawn the orders.
  model_->onJudged = nullptr;
  sheets_[0] = own;
  sheets_[1] = opponent;
}

PenaltyKickWindow::~PenaltyKickWindow() = default;

// Needs the orders the model draws in Show. With the order {3, 0} the list holds sheet frames 6,
// 7, 0, 1 at indices 0 to 3 and their mirror images at 4 to 7, so a mirrored frame lies n places
// after its original.
void PenaltyKickWindow::PreparePKSprites() {
  const auto build = [](const QImage& sheet, const std::vector<int>& order) {
    std::vector<QImage> list;
    for (int k : order) {
      list.push_back(SheetFrame(sheet, 2 * k));
      list.push_back(SheetFrame(sheet, 2 * k + 1));
    }
    // The count is fixed before the loop because the loop appends to the same list; testing
    // list.size() instead would never end.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) list.push_back(MirrorBitmap(list[i]));
    return list;
  };
  imlA_ = build(sheets_[0], model_->Order[0]);
  imlB_ = build(sheets_[1], model_->Order[1]);
  imlMyChara_ = hub_.imlAnime;
}

void PenaltyKickWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A later show, such as after hiding, must not start the model a second time.
  if (started_) return;
  started_ = true;
  // Callers set the title after construction, so the caption is taken here and not in the
  // constructor. Pausing and the contest label both build on this copy.
  shownCaption_ = windowTitle();
  model_->Show();
  PreparePKSprites();
  if (!model_->Options().oneKick) {
    hub_.ResultWindow().MyPlayerIndex = model_->MyPlayerIndex;
    hub_.ResultWindow().OpponentPlayerIndex = model_->OpponentPlayerIndex;
  }
  CenterAboveTaskbar(*this);
  if (!model_->Options().oneKick) {
    // Recentres across the full width of the screen and keeps the y already set. On a 1920 pixel
    // screen starting at 0, a frame 500 wide lands at x = 710.
    if (QScreen* s = screen())
      move(s->geometry().left() + (s->geometry().width() - frameGeometry().width()) / 2, y());
  }
  DrawPKScene();
  tickTimer->start();
}

// Zero or less leaves the timer running. The flags are tested when the wait is over, not when it
// begins, so a hold that runs out during a pause or after the end does not start the timer. With
// this as context object, the call is dropped if the window is destroyed first.
void PenaltyKickWindow::Hold(int ms) {
  if (ms <= 0) return;
  tickTimer->stop();
  QTimer::singleShot(ms, this, [this] {
    if (!paused_ && !ended_) tickTimer->start();
  });
}

void PenaltyKickWindow::Tick() {
  // Cleared before the model's step: a set-up inside that step raises the flags again, and they
  // then last until the next tick or the first key or click.
  dropKey_ = dropClick_ = false;
  const PKTickResult r = model_->Tick();
  if (r.ended) {
    EndGame();
    return;
  }
  if (contestCaption_) {
    contestCaption_ = false;
    // The label goes into the kept caption too, otherwise leaving a pause would remove it from the
    // title.
    shownCaption_ += " ～ 全国大会対象試合";
    setWindowTitle(shownCaption_);
  }
  DrawPKScene();
  Hold(r.holdMs);
}

// When the model ends, the loop stops without EndGame, so nothing is reported and the dialog stays
// open.
void PenaltyKickWindow::RunTicks(int n) {
  for (int i = 0; i < n && !ended_; ++i) {
    const PKTickResult r = model_->Tick();
    if (r.ended) break;
    DrawPKScene();
  }
}

void PenaltyKickWindow::EndGame() {
  tickTimer->stop();
  // Set before done so that closeEvent and a hold still pending both find the game finished.
  ended_ = true;
  const bool won = model_->Won();
  if (!model_->Options().oneKick) {
    // The digits are stored first so that they are in place when ReportGameResult runs.
    hub_.Hub.ResultDigits = model_->ResultDigits();
    hub_.ReportGameResult(model_->ResultCode());
  }
  done(won ? kModalYes : kModalNo);
}

void PenaltyKickWindow::closeEvent(QCloseEvent* event) {
  if (ended_) {
    QDialog::closeEvent(event);
    return;
  }
  if (model_->Options().oneKick) {
    // The single kick of a soccer match always ends with its kick.
    event->ignore();
    return;
  }
  // Leaving early is a loss unless the game was already won.
  tickTimer->stop();
  // A hold still waiting sees this flag and leaves the timer stopped.
  ended_ = true;
  hub_.Hub.ResultDigits = model_->ResultDigits();
  hub_.ReportGameResult(model_->ResultCode());
  setResult(model_->Won() ? kModalYes : kModalNo);
  QDialog::closeEvent(event);
}

// Receives the events of the panel and the check box, on which the constructor installed it.
bool PenaltyKickWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scenePanel) {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* m = static_cast<QMouseEvent*>(event);
      // The first press after a set-up is swallowed whatever its button, and clears the flag so
      // that the next one counts.
      if (dropClick_) {
        dropClick_ = false;
        return true;
      }
      if (m->button() == Qt::LeftButton)
        model_->MouseDown(m->position().toPoint().x(), m->position().toPoint().y());
      return true;
    }
    if (event->type() == QEvent::MouseMove) {
      if (showChoiceBox->isChecked()) {
        auto* m = static_cast<QMouseEvent*>(event);
        model_->MouseMove(m->position().toPoint().x(), m->position().toPoint().y());
      }
      return false;
    }
  }
  // The check box may hold the focus and would get the keys instead of the window. Keys that
  // keyPressEvent ignores return false here and still reach the box, so Space can toggle it.
  if (event->type() == QEvent::KeyPress && watched == showChoiceBox) {
    keyPressEvent(static_cast<QKeyEvent*>(event));
    return event->isAccepted();
  }
  return QDialog::eventFilter(watched, event);
}

void PenaltyKickWindow::keyPressEvent(QKeyEvent* event) {
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const int key = event->key();
  // Escape is exempt, so the game can be paused right after a set-up; the pending drop then stays
  // for the next key.
  if (dropKey_ && key != Qt::Key_Escape) {
    dropKey_ = false;
    event->accept();
    return;
  }
  event->accept();
  switch (key) {
    // Taken here and not passed to QDialog, whose own handling of Escape would reject the dialog.
    case Qt::Key_Escape:
      paused_ = !paused_;
      if (paused_) {
        tickTimer->stop();
        setWindowTitle(shownCaption_ + "  ※Pause※");
      } else {
        setWindowTitle(shownCaption_);
        if (!ended_) tickTimer->start();
      }
      return;
    case Qt::Key_1:
      model_->ChooseDirection(-1);
      return;
    case Qt::Key_2:
      model_->ChooseDirection(0);
      return;
    case Qt::Key_3:
      model_->ChooseDirection(1);
      return;
    case Qt::Key_F1:
      hub_.ShowGameHelp();
      return;
    case Qt::Key_F2:
      if (shift)
        hub_.ToggleBgmPause();
      else
        showChoiceBox->setChecked(!showChoiceBox->isChecked());
      return;
    case Qt::Key_F5:
    case Qt::Key_F6:
      if (shift) {
        hub_.FormKeyDown(*event);
        return;
      }
      break;
    default:
      break;
  }
  event->ignore();
}

// Paints from back to front over a full background, so nothing of the previous frame has to be
// erased. The order of the calls decides what covers what.
void PenaltyKickWindow::DrawPKScene() {
  const PenaltyKick& m = *model_;
  QPainter p(&scene_);
  p.setRenderHint(QPainter::Antialiasing);
  const QString face = hub_.Host().MainFontFace();
  // Background and clouds.
  p.drawImage(0, 0, background_);
  // With CloudOffset at -100 the first copy starts 100 pixels left of the scene and the second at
  // kCloudWidth - 100.
  p.drawImage(m.CloudOffset, 7, clouds_);
  p.drawImage(m.CloudOffset + kCloudWidth, 7, clouds_);
  const bool oneKick = m.Options().oneKick;
  // The score board.
  if (!oneKick) {
    // Two yellow plates, each over a black one shifted by 2 pixels as its shadow. The kick marks
    // further down use the same rows, 4 pixels below the plate tops.
    for (int y : {29, 61}) {
      p.fillRect(QRect(161, y + 2, 152, 28), Qt::black);
      p.fillRect(QRect(159, y, 152, 28), QColor(0xFF, 0xFF, 0x00));
    }
  }
  // The frame of the chosen or hovered third.
  if (m.FrameShown) {
    const PKZone& z = m.Highlighted < 0 ? ZoneLeft : m.Highlighted > 0 ? ZoneRight : ZoneCentre;
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(z.left, z.top, z.right - z.left, z.bottom - z.top));
  }
  // The ball's shadow near the spot.
  if (m.Ball.y > 320) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x40, 0x20, 110));
    // This is a radius, so the ellipse is twice as wide. At Ball.y = 350 it is 8 + 30 / 6 = 13,
    // which gives 26 pixels.
    const int w = 8 + (m.Ball.y - 320) / 6;
    p.drawEllipse(QPoint(m.ShadowX + 15, m.ShadowY + 27), w, 4);
  }
  // Keeper, ball, kicker.
  const bool judged = m.AfterKick >= 0 && !m.Opening;
  // Odd values of AfterKick are the raised half of the hop, even values the standing half.
  const bool hopScene = judged && m.AfterKick % 2 == 1;
  const int keeperSide = 1 - m.KickingSide;
  const PKSprite& keeperS = keeperSide == 0 ? m.Own : m.Opp;
  const PKSprite& kickerS = m.KickingSide == 0 ? m.Own : m.Opp;
  const auto& keeperList = keeperSide == 0 ? imlA_ : imlB_;
  const auto& kickerList = m.KickingSide == 0 ? imlA_ : imlB_;
  if (m.Opening) {
    FeetShadow(p, m.Own.x, m.Own.y, 36);
    DrawSpriteAt(p, imlA_, m.Own.frame, m.Own.x, m.Own.y);
    FeetShadow(p, m.Opp.x, m.Opp.y, 36);
    DrawSpriteAt(p, imlB_, m.Opp.frame, m.Opp.x, m.Opp.y);
    p.drawImage(m.Ball.x, m.Ball.y, ball_[static_cast<std::size_t>(m.Ball.frame & 1)]);
  } else {
    int keeperFrame = keeperS.frame, keeperY = keeperS.y;
    const int keeperTeamFrames = m.TeamFrames[static_cast<std::size_t>(keeperSide)];
    if (judged && !m.Scored && hopScene) {
      // Picks the odd frame of the sprite's pair: 4 becomes 5, and 5 stays 5.
      keeperFrame = keeperFrame - keeperFrame % 2 + 1;
      keeperY -= 10;
    } else if (judged && m.Scored) {
      // Compares the middle of the keeper with the middle of the ball. A keeper at x = 200 (middle
      // 235) and a ball at 240 (middle 255) give frame 0.
      keeperFrame = keeperS.x + 35 < m.Ball.x + 15 ? 0 : keeperTeamFrames;
    }
    // Uses the unraised y, so the shadow stays on the ground and shrinks from 36 to 24 while the
    // keeper is up.
    FeetShadow(p, keeperS.x, keeperS.y, hopScene && !m.Scored ? 24 : 36);
    DrawSpriteAt(p, keeperList, keeperFrame, keeperS.x, keeperY);
    p.drawImage(m.Ball.x, m.Ball.y, ball_[static_cast<std::size_t>(m.Ball.frame & 1)]);
    int kickerFrame = kickerS.frame, kickerY = kickerS.y;
    if (judged && m.Scored) {
      // Alternates within the kicker's own pair of frames. Frame 7 with AfterKick 2 gives base 6
      // and frame 6; AfterKick 3 gives frame 7, drawn 10 pixels higher.
      const int base = kickerFrame - kickerFrame % 2;
      kickerFrame = base + m.AfterKick % 2;
      if (hopScene) kickerY -= 10;
    }
    FeetShadow(p, kickerS.x, kickerS.y, hopScene && m.Scored ? 24 : 36);
    DrawSpriteAt(p, kickerList, kickerFrame, kickerS.x, kickerY);
    // The kicking team's keeper waits beside the goal.
    if (!oneKick && m.TeamPlayers[static_cast<std::size_t>(m.KickingSide)] > 1) {
      const int tf = m.TeamFrames[static_cast<std::size_t>(m.KickingSide)];
      // HopPhase shifts the beat: at 1 this player is up on even AfterKick values, while the
      // kicker is down.
      const bool hop = judged && m.Scored && (m.HopPhase + m.AfterKick) % 2 == 1;
      DrawSpriteAt(p, kickerList, tf + (hop ? 1 : 0), W - 75, H - 230 - (hop ? 10 : 0));
    }
  }
  // Fire at the touch.
  if (m.TouchState == 2) DrawSpriteAt(p, imlFire_, 1, m.BallPrev.x, m.BallPrev.y);
  // Opening captions and the cheering characters.
  if (m.Opening) {
    if (hub_.Hub.ContestGame) {
      p.setFont(GameWindowFont(face, 16));
      const QString t = "全国大会対象試合";
      const int tw = p.fontMetrics().horizontalAdvance(t), th = p.fontMetrics().height();
      // The box ends at y = 200, clear of the caption, whose text starts at 220.
      const QRect box((W - tw) / 2 - 4, 200 - th - 2, tw + 8, th + 2);
      p.fillRect(box, QColor(0xE0, 0, 0));
      p.setPen(Qt::white);
      p.drawText(box, Qt::AlignCenter, t);
    }
    p.setFont(GameWindowFont(face, 28));
    // Before the first show the kept caption is still empty, so the title stands in.
    const QString caption = shownCaption_.isEmpty() ? windowTitle() : shownCaption_;
    const int cw = p.fontMetrics().horizontalAdvance(caption);
    const int base = 220 + p.fontMetrics().ascent();
    p.setPen(QColor(0xFF, 0xFF, 0));
    // Four yellow copies shifted diagonally by 2 pixels form an outline round the blue text drawn
    // last.
    for (QPoint d : {QPoint(-2, -2), QPoint(2, -2), QPoint(-2, 2), QPoint(2, 2)})
      p.drawText((W - cw) / 2 + d.x(), base + d.y(), caption);
    p.setPen(QColor(0, 0, 0xFF));
    p.drawText((W - cw) / 2, base, caption);
    DrawSpriteAt(p, imlFire_, m.TickCount % 2, 217, 330);
  }
  for (std::size_t i = 0; i < m.Cheers.size(); ++i) {
    const PKCheer& c = m.Cheers[i];
    DrawSpriteAt(p, imlMyChara_, c.frame, 10 + 75 * static_cast<int>(i), 100);
    if (c.effect >= 0) DrawSpriteAt(p, imlEffect_, c.effect, c.effectX, c.effectY);
  }
  // Sudden death, the marks, the goal picture.
  if (!oneKick) {
    const int kickNo = m.score.KickNo;
    const bool running = m.AfterKick == -1;
    if ((kickNo == 10 && running) || kickNo > 10) {
      // KickNo does not yet include a kick that is running. Running with 10 or 11 gives number 6;
      // once judged, 11 and 12 also give 6.
      const QString text = QString(" サドンデス %1人目 ").arg(running ? (kickNo + 2) / 2 : (kickNo + 1) / 2);
      p.setFont(GameWindowFont(face, 14));
      const int tw = p.fontMetrics().horizontalAdvance(text);
      const QRect box((W - tw) / 2, 6, tw, p.fontMetrics().height());
      p.fillRect(box, QColor(0xFF, 0xFF, 0));
      p.setPen(Qt::black);
      p.drawText(box, Qt::AlignCenter, text);
    }
    const int blockStart = (kickNo / 10) * 10;
    const bool pauseAfterBlock = !running && kickNo % 10 == 0 && kickNo > 0;
    // After the tenth kick is judged, blockStart is already 10 and would leave the board empty.
    // Starting at KickNo - 10 = 0 keeps the full block visible until the next kick runs.
    for (int i = pauseAfterBlock ? kickNo - 10 : blockStart; i < kickNo; ++i) {
      const bool own = i % 2 == 0;
      // Even kicks are the player's and odd ones the opponent's, and the five slots are reused in
      // each block. Kicks 12 and 13 both use slot 6 % 5 = 1.
      const int entry = own ? m.score.OwnKicks[static_cast<std::size_t>((i / 2) % 5)]
                            : m.score.OppKicks[static_cast<std::size_t>(((i - 1) / 2) % 5)];
      p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
      p.setBrush(entry ? QColor(0, 0, 0xFF) : QColor(0xFF, 0, 0));
      p.drawEllipse(QRect(169 + 28 * ((i / 2) % 5), own ? 33 : 65, 20, 20));
    }
    // Slides in from the right edge by 30 pixels per step: out of sight at AfterKick 0, at W - 120
    // at 4.
    if (judged && m.Scored) p.drawImage(W - 30 * m.AfterKick, 160, goal_);
  }
  p.end();
  scenePanel->update();
}

void RegisterPenaltyKick() {
  RegisterGameWindow(
      static_cast<int>(GameKind::PK), [](GameHubWindow& hub, const GamePreset& preset, GameReadBack&) {
        PKOptions options;
        options.showChoiceFrame = preset.showChoiceFrame;
        // Two pictures make one character, so 8 pictures count as 4.
        options.characters = static_cast<int>(preset.characters.size() / 2);
        auto window = std::make_unique<PenaltyKickWindow>(hub, options);
        window->setWindowTitle(QString::fromStdString(preset.caption));
        const int result = window->exec();
        // A result other than Yes or No becomes Cancel.
        return result == kModalYes ? GameModal::Yes : result == kModalNo ? GameModal::No : GameModal::Cancel;
      });
}

OneKickResult PlayOneKick(GameHubWindow& hub, int side, int ownPicture, int oppPicture, int left,
                          QWidget* owner) {
  PKOptions options;
  options.oneKick = true;
  options.kickingSide = options.yesSide = side;
  options.ownPicture = ownPicture;
  options.oppPicture = oppPicture;
  options.characters = static_cast<int>(hub.imlAnime.size() / 2);
  PenaltyKickWindow window(hub, options, owner);
  window.setWindowTitle("ＰＫ");
  window.move(left, window.y());
  OneKickResult r;
  // exec blocks until the dialog finishes, so the directions are read afterwards, while the window
  // still owns its model.
  r.yes = window.exec() == kModalYes;
  r.KickDir = window.Model().KickDir;
  r.AimedDir = window.Model().AimedDir;
  r.KeeperDir = window.Model().KeeperDir;
  return r;
}

}  // namespace pm::games
