/*
 * Shows a golf match in a quick-game window and passes the player's input on to the model.
 * StartGame calls Show on model_ with the chosen hole option, then cuts the walking frames for the
 * player indices it holds. After that TickGame advances the model, and DrawScene repaints scene_
 * from the model's public fields without changing them. Mouse and key handlers only forward to the
 * same model, so the rules of play stay out of this class. RegisterGolf hooks the window into the
 * hub and carries the preset in and the auto-play choice back out.
 */
#include "games/golf/GolfWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "games/GameHubState.h"
#include "games/GamePictures.h"
#include "games/GameResults.h"
#include "games/TeamSheets.h"
#include "games/golf/GolfPictures.h"
#include "games/hub/GameHubHost.h"
#include "games/hub/GameHubWindow.h"
#include "games/hub/GameResultWindow.h"
#include "games/hub/GameWindowParts.h"
#include "games/hub/GameWindows.h"

namespace pm::games {
namespace {
constexpr int kClientWidth = 552;

// Makes a new list in the same order, so frame numbers into the strip stay valid.
std::vector<QImage> Transparent(const std::vector<QImage>& cells) {
  std::vector<QImage> out;
  for (const QImage& c : cells) out.push_back(WhiteTransparent(c));
  return out;
}

// Character c owns the two neighbouring cells 2c and 2c + 1, so character 3 uses cells 6 and 7.
// The result has four entries: 0 and 1 as drawn, 2 and 3 their mirror images. DrawScene relies on
// that order when it picks frame 2 for the waiting side.
std::vector<QImage> WalkFrames(const QImage& sheet, int c) {
  const QImage a = SheetFrame(sheet, 2 * c), b = SheetFrame(sheet, 2 * c + 1);
  return {a, b, MirrorBitmap(a), MirrorBitmap(b)};
}
}  // namespace

GolfWindow::GolfWindow(GameHubWindow& hub, QWidget* parent)
    : QuickGameWindow(hub, QSize(kClientWidth, 615), QSize(kGolfSceneWidth, kGolfSceneHeight), 100, parent) {
  setObjectName("TFormGolf");
  setWindowTitle("ゴルフ対決");
  hub_.Draws().SetRandomBlock(50);
  // The scene is 560 pixels wide (the aims 0-560); the window shows 552.
  scenePanel->setGeometry(0, 0, kClientWidth, kGolfSceneHeight);
  holesCaption = new QLabel("ホール数", this);
  holesCaption->setObjectName("Label1");
  holesCaption->setGeometry(10, 590, 66, 20);
  cobHoleNum = new QComboBox(this);
  cobHoleNum->setObjectName("cobHoleNum");
  cobHoleNum->addItems({"５Ｈ", "７Ｈ", "９Ｈ", "１１Ｈ", "１５Ｈ"});
  cobHoleNum->setGeometry(79, 587, 80, 24);
  cobHoleNum->setCurrentIndex(1);
  cbAuto = new QCheckBox("自動進行", this);
  cbAuto->setObjectName("cbAuto");
  cbAuto->setGeometry(167, 591, 100, 20);
  SetOptionList(cobHoleNum, "ホール数を変更できるのは，オープニングのときだけです。");
  SetAutoBox(cbAuto);

  green_ = GolfGreenPicture();
  // Index 0 must stay the hill of radius 160 and index 1 the one of radius 120, because DrawScene
  // picks the picture by comparing the radius with 160.
  mounts_ = {GolfMountPicture(160), GolfMountPicture(120)};
  ball_ = {GolfBallPicture(0), GolfBallPicture(1)};
  putter_ = GolfPutterPicture();
  quiet_ = GolfQuietPicture();
  flag_ = GolfFlagPicture();
  goal_ = WhiteTransparent(GamePictureOrResource("GOALBMP"));
  imlFire_ = Transparent(CutStrip(GamePictureOrResource("GAME_FIRE"), 30));
  imlEffect_ = Transparent(CutStrip(GamePictureOrResource("GAME_EFFECT"), 20));
  imlMyChara_ = hub_.imlAnime;
  // The sheets have to be loaded before the model is made, since its constructor is given the
  // number of players counted on each sheet. The character count is half the size of imlMyChara_,
  // two frames to a character.
  LoadTeamPictures(hub_.Hub, sheets_[0], sheets_[1]);
  model_ = std::make_unique<GolfMatch>(hub_.Draws(), hub_.Hub, sounds_, &hub_.Records(),
                                       std::array<int, 2>{SheetPlayers(sheets_[0]), SheetPlayers(sheets_[1])},
                                       static_cast<int>(imlMyChara_.size() / 2), sounds_.EffectsOn(),
                                       sounds_.CheersOn());
  model_->onContestStart = [this] { AppendContestCaption(); };
}

GolfWindow::~GolfWindow() = default;

// The hub's character pictures are fetched again at each start. Show runs before the indices are
// read, so the walking frames and the result window both use the players the model holds for this
// match.
void GolfWindow::StartGame() {
  imlMyChara_ = hub_.imlAnime;
  model_->Show(cobHoleNum->currentIndex(), cbAuto->isChecked());
  cobHoleNum->setProperty("Tag", cobHoleNum->currentIndex());
  imlA_ = WalkFrames(sheets_[0], model_->MyPlayerIndex);
  imlB_ = WalkFrames(sheets_[1], model_->OpponentPlayerIndex);
  hub_.ResultWindow().MyPlayerIndex = model_->MyPlayerIndex;
  hub_.ResultWindow().OpponentPlayerIndex = model_->OpponentPlayerIndex;
}

// The model is told whether the option list is open on every tick. Its answer is copied field by
// field into the frame's own tick type.
QuickTick GolfWindow::TickGame() {
  const GolfTickResult r = model_->Tick(OptionListOpen());
  QuickTick q;
  q.ended = r.ended;
  q.holdMs = r.holdMs;
  return q;
}

// Keys 1 and 3 send a key-down followed by a typed step of -1 or +1, and 2 or either Enter key
// releases. Returning true marks the key as used; other keys return false.
bool GolfWindow::GameKey(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_1:
    case Qt::Key_3:
      model_->AimKeyDown();
      model_->AimKeyTyped(event->key() == Qt::Key_1 ? -1 : 1);
      return true;
    case Qt::Key_2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      model_->ReleaseKey();
      return true;
    default:
      return false;
  }
}

void GolfWindow::SceneMouseDown(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  model_->MouseDown(at.x(), at.y());
}

void GolfWindow::SceneMouseMove(QMouseEvent* event) {
  // In a move event Qt reports no single causing button, so the set of held buttons is tested
  // here, unlike in the press and release handlers.
  if (!(event->buttons() & Qt::LeftButton)) return;
  const QPoint at = event->position().toPoint();
  model_->MouseMove(at.x(), at.y());
}

void GolfWindow::SceneMouseUp(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  model_->MouseUp(at.x(), at.y());
}

void GolfWindow::DrawScene() {
  const GolfMatch& m = *model_;
  const GolfGreen& g = m.Green;
  const GolfBall& ball = m.PlayBall;
  const int t = m.SceneTick;
  const QString face = hub_.Host().MainFontFace();
  QPainter p(&scene_);
  p.setRenderHint(QPainter::Antialiasing);
  p.drawImage(0, 0, green_);
  // The opening has its own picture and returns early, so nothing below it is painted until the
  // model leaves the opening.
  if (m.Opening) {
    if (hub_.Hub.ContestGame) {
      p.setFont(GameWindowFont(face, 16));
      DrawContestLabel(p, kClientWidth, 240);
    }
    p.drawImage(100, 40, flag_);
    p.setFont(GameWindowFont(face, 32));
    DrawRimmedCaption(p, kClientWidth, KeptCaption().isEmpty() ? windowTitle() : KeptCaption(), 260);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0x40, 0x40, 120));
    p.drawEllipse(QRect(QPoint(210, 507), QPoint(240, 515)));
    p.drawEllipse(QRect(QPoint(310, 507), QPoint(340, 515)));
    for (std::size_t k = 0; k < m.Cheers.size(); ++k)
      DrawSpriteAt(p, imlMyChara_, m.Cheers[k].frame, 10 + 90 * static_cast<int>(k), 140);
    DrawSpriteAt(p, imlFire_, t % 2, 260, 450);
    DrawSpriteAt(p, imlA_, 0, 190, 440);
    DrawSpriteAt(p, imlB_, 2, 290, 440);
    return;
  }
  // Hills (hill 1 first), the cup.
  for (int h : {1, 0}) {
    if (!g.MountPresent(h)) continue;
    const GolfMount& mt = g.Mounts[static_cast<std::size_t>(h)];
    // The model keeps a hill's centre, while drawImage wants the top left corner. A hill of radius
    // 160 centred on x 300 is drawn from x 140.
    p.drawImage(mt.x - mt.radius, mt.y - mt.radius, mounts_[mt.radius == 160 ? 0 : 1]);
  }
  p.setPen(QPen(QColor(0x00, 0xFF, 0x00), 2));
  p.setBrush(Qt::white);
  p.drawEllipse(QPoint(g.CupX, g.CupY), 14, 14);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x30, 0x30, 0x30));
  p.drawEllipse(QPoint(g.CupX, g.CupY), 9, 9);
  // The aim line.
  const bool computerAims = m.Current == 1 || m.AutoPlay;
  // The line shows only between the hole title and the stroke, with the ball ready: while the
  // player aims, while the putt counts down, or on a computer-aimed turn before the hole has
  // ended. It is dotted until the countdown runs and solid during it.
  const bool aimShown = m.TitleCount == 0 && ball.State == kBallReady &&
                        (m.Aiming || m.PuttCountdown > 0 || (computerAims && m.EndCount < 0));
  if (aimShown) {
    QPen pen(QColor(0xFF, 0xFF, 0x00), 3);
    if (m.PuttCountdown == 0) pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    p.drawLine(QPoint(m.AimX, m.AimY), QPoint(ball.StartX, ball.StartY));
  }
  // The ball.
  if (ball.State < 7) {
    // A rolling ball alternates its two frames by tick, a holed one keeps frame 1 and other states
    // use frame 0. The offset of 7 centres the 14-pixel picture on the ball's position.
    const int frame = ball.State == kBallRolling ? t % 2 : ball.State == kBallHoled ? 1 : 0;
    p.drawImage(ball.X - 7, ball.Y - 7, ball_[static_cast<std::size_t>(frame)]);
  }
  // The cheering characters down the right side.
  for (std::size_t k = 0; k < m.Cheers.size(); ++k) {
    const GolfCheer& c = m.Cheers[k];
    DrawSpriteAt(p, imlMyChara_, c.frame, 465, 20 + 80 * static_cast<int>(k));
    if (c.effect >= 0) DrawSpriteAt(p, imlEffect_, c.effect, c.effectX, c.effectY);
  }
  // Both sides are placed from the start point of the putt, not from the moving ball, so they
  // stand still while it rolls.
  const int tx = ball.StartX, ty = ball.StartY;
  if (ball.State < 7) {
    const auto& putter = m.Current == 0 ? imlA_ : imlB_;
    const auto& waiting = m.Current == 0 ? imlB_ : imlA_;
    int frame = 0, y = ty - 65, shrink = 0;
    // After the hole ends the putting side hops: odd counts use frame 1 and lift it 10 pixels. Its
    // shadow is drawn 5 pixels shorter at each end throughout.
    if (m.EndCount >= 0) {
      frame = m.EndCount % 2;
      if (frame == 1) y -= 10;
      shrink = 5;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x60, 0x30, 120));
    p.drawEllipse(QRect(QPoint(tx - 57 + shrink, ty), QPoint(tx - 30 - shrink, ty + 6)));
    DrawSpriteAt(p, putter, frame, tx - 75, y);
    p.drawEllipse(QRect(QPoint(tx + 123, ty + 15), QPoint(tx + 151, ty + 21)));
    DrawSpriteAt(p, waiting, 2, tx + 100, ty - 50);
    if (ball.State == kBallReady) {
      p.drawImage(tx + 230, ty - 120, quiet_);
      p.drawImage(tx - 22, ty - 30, putter_);
    } else if (ball.State <= 6) {
      p.drawImage(tx - 10, ty - 45, putter_);
    }
  }
  // One small ball per putt of this hole.
  for (int n = 0; n < m.Putts; ++n) p.drawImage(5 + 17 * n, kGolfSceneHeight - 20, ball_[0]);
  // The hole marks.
  p.setFont(GameWindowFont(face, 15));
  // drawText places text by its baseline, so adding the ascent makes the given y the top of the
  // line.
  const int asc = p.fontMetrics().ascent();
  p.setPen(QColor(0, 0, 0xFF));
  p.drawText(tx + 180, ty - 15 + asc, QString::fromStdString(m.GolfHoleMarks(0)));
  p.setPen(QColor(0xFF, 0, 0));
  p.drawText(tx + 180, ty + 10 + asc, QString::fromStdString(m.GolfHoleMarks(1)));
  // The goal picture slides in from the right edge, 30 pixels a count: x is 552 at count 0 and 252
  // at count 10.
  if (m.EndCount >= 0) p.drawImage(kClientWidth - 30 * m.EndCount, 150, goal_);
  if (m.TitleCount > 0) {
    p.setFont(GameWindowFont(face, 40));
    // The number is one more than the holes won by both sides together, so wins of 2 and 1
    // announce hole 4. The title is centred on the 552 visible pixels, not on the wider scene.
    const QString title = QString("%1番ホール").arg(m.Wins[0] + m.Wins[1] + 1);
    p.setPen(QColor(0, 0, 0xFF));
    p.drawText((kClientWidth - p.fontMetrics().horizontalAdvance(title)) / 2,
               240 + p.fontMetrics().ascent() / 2, title);
  }
}

// The callback owns the window until it returns, so the auto-play box can still be read after exec
// has ended. An option outside the list leaves the constructor's choice, index 1, in place. A
// result other than yes or no is reported as Cancel.
void RegisterGolf() {
  RegisterGameWindow(static_cast<int>(GameKind::Golf),
                     [](GameHubWindow& hub, const GamePreset& preset, GameReadBack& readBack) {
                       auto window = std::make_unique<GolfWindow>(hub);
                       window->setWindowTitle(QString::fromStdString(preset.caption));
                       if (preset.optionItem >= 0 && preset.optionItem < window->cobHoleNum->count())
                         window->cobHoleNum->setCurrentIndex(preset.optionItem);
                       window->cbAuto->setChecked(preset.autoPlay);
                       window->SetOpenSettingsAtStart(preset.openSettingsAtStart);
                       const int result = window->exec();
                       readBack.autoPlay = window->cbAuto->isChecked();
                       return result == kQuickModalYes  ? GameModal::Yes
                              : result == kQuickModalNo ? GameModal::No
                                                        : GameModal::Cancel;
                     });
}

}  // namespace pm::games
