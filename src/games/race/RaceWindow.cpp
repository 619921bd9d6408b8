/*
 * Gives the foot race its window: it prepares the pictures, passes ticks, keys and clicks to a
 * FootRace model and paints what the model holds. StartGame lets the model draw the characters
 * before their sprites are cut. TickGame turns the model's answer into a QuickTick, and DrawScene
 * only reads the model, so painting again does not disturb the race. The signs are painted into
 * background_ when the race phase begins and stay there. RegisterFootRace makes the window
 * available under the game's kind and applies a preset to it.
 */
#include "games/race/RaceWindow.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "games/GameHubState.h"
#include "games/GamePictures.h"
#include "games/GameResults.h"
#include "games/TeamSheets.h"
#include "games/hub/GameHubHost.h"
#include "games/hub/GameHubWindow.h"
#include "games/hub/GameResultWindow.h"
#include "games/hub/GameWindowParts.h"
#include "games/hub/GameWindows.h"
#include "games/quickframe/RunnerSprites.h"
#include "games/race/RunPictures.h"

namespace pm::games {
namespace {
constexpr int W = kRaceSceneWidth;
constexpr int H = kRaceSceneHeight;

std::vector<QImage> Transparent(const std::vector<QImage>& cells) {
  std::vector<QImage> out;
  for (const QImage& c : cells) out.push_back(WhiteTransparent(c));
  return out;
}
}  // namespace

RaceWindow::RaceWindow(GameHubWindow& hub, QWidget* parent)
    : QuickGameWindow(hub, QSize(W, 489), QSize(W, H), kRaceIntervalMs, parent) {
  setObjectName("TFormRun");
  setWindowTitle("かけっこ対決");
  hub_.Draws().SetRandomBlock(50);
  distanceCaption = new QLabel("走る距離", this);
  distanceCaption->setObjectName("Label1");
  distanceCaption->setGeometry(8, 462, 70, 20);
  cobRun = new QComboBox(this);
  cobRun->setObjectName("cobRun");
  cobRun->addItems({"１周", "２周", "３周", "５周", "７周", "１０周"});
  cobRun->setGeometry(80, 459, 100, 24);
  cobRun->setCurrentIndex(1);
  SetOptionList(cobRun, "走る距離を変更できるのは，オープニングのときだけです。");

  background_ = RunTrackPicture();
  signs_ = {RunSignPicture(0), RunSignPicture(1)};
  goal_ = WhiteTransparent(GamePictureOrResource("GOALBMP"));
  photoWin_ = GamePictureOrResource("ASIMOTOABMP");
  photoLoss_ = GamePictureOrResource("ASIMOTOBBMP");
  const std::vector<QImage> dust = CutStrip(GamePictureOrResource("GAME_DUST"), 30);
  // DrawRunner relies on this order: 0 for the stars of a fall, 1 for the dust of a runner facing
  // right, 2 for one facing left. A missing dust cell becomes an empty image, so the list always
  // has three entries.
  imlFire_ = Transparent({GamePictureOrResource("GAME_STARS"), dust.size() > 0 ? dust[0] : QImage(),
                          dust.size() > 1 ? dust[1] : QImage()});
  imlEffect_ = Transparent(CutStrip(GamePictureOrResource("GAME_EFFECT"), 20));
  imlMyChara_ = hub_.imlAnime;

  LoadTeamPictures(hub_.Hub, sheets_[0], sheets_[1]);
  // The sheets must be loaded by now, because the model takes their player counts. Each cheering
  // character has two frames, so 12 images give 6 characters. The sound switches are read once
  // here and hold for the model's lifetime.
  model_ = std::make_unique<FootRace>(hub_.Draws(), hub_.Hub, sounds_, &hub_.Records(),
                                      std::array<int, 2>{SheetPlayers(sheets_[0]), SheetPlayers(sheets_[1])},
                                      static_cast<int>(imlMyChara_.size() / 2), sounds_.EffectsOn(),
                                      sounds_.CheersOn());
  model_->onContestStart = [this] { AppendContestCaption(); };
}

RaceWindow::~RaceWindow() = default;

void RaceWindow::StartGame() {
  imlMyChara_ = hub_.imlAnime;
  // Show draws MyPlayerIndex and OpponentPlayerIndex, so the sprites can be cut only after it.
  model_->Show(cobRun->currentIndex());
  cobRun->setProperty("Tag", cobRun->currentIndex());
  PrepareRunSprites();
}

void RaceWindow::PrepareRunSprites() {
  imlA_ = RunnerFrames(sheets_[0], model_->MyPlayerIndex);
  imlB_ = RunnerFrames(sheets_[1], model_->OpponentPlayerIndex);
  hub_.ResultWindow().MyPlayerIndex = model_->MyPlayerIndex;
  hub_.ResultWindow().OpponentPlayerIndex = model_->OpponentPlayerIndex;
}

QuickTick RaceWindow::TickGame() {
  const RaceTickResult r = model_->Tick(OptionListOpen());
  QuickTick q;
  q.ended = r.ended;
  q.intervalMs = r.intervalMs;
  // SignsShown stays true once the race phase has begun, so signsPainted_ is what keeps the 30
  // signs from being painted again on every tick.
  if (model_->SignsShown && !signsPainted_) {
    // The signs stay on the track from the start of the race.
    signsPainted_ = true;
    QPainter p(&background_);
    for (int m = 0; m < kRaceMarkers; ++m)
      for (int c = 0; c < 2; ++c) {
        const RaceBox& b = model_->Boxes[static_cast<std::size_t>(2 * m + c)];
        p.drawImage(b.left, b.top, signs_[static_cast<std::size_t>(c)]);
      }
  }
  return q;
}

bool RaceWindow::GameKey(QKeyEvent* event) {
  if (event->key() == Qt::Key_1) {
    model_->KeyPick(0);
    return true;
  }
  if (event->key() == Qt::Key_2) {
    model_->KeyPick(1);
    return true;
  }
  return false;
}

void RaceWindow::SceneMouseDown(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  model_->MouseDown(at.x(), at.y());
}

void RaceWindow::DrawRunner(QPainter& p, int side) {
  const FootRace& m = *model_;
  const RaceRunner& r = m.Runner(side);
  const auto& list = side == 0 ? imlA_ : imlB_;
  const int tick = m.SceneTick;
  const bool dashing = r.DashPattern[static_cast<std::size_t>(std::min(r.Segment, 15))] == 1;
  int frame = 0, y = r.Y;
  bool lying = false, facingLeft = false;
  if (m.FinishCount >= 0) {
    // True for side 0 with Result 0 and for side 1 with Result 1. The winner hops 10 pixels up on
    // odd counts, while the loser stays on frame 0.
    const bool winner = (m.Result == 0) == (side == 0);
    if (winner) {
      frame = m.FinishCount % 2;
      if (m.FinishCount % 2 == 1) y -= 10;
    }
  } else if (m.PhotoCount >= 0) {
    frame = 0;
  } else if (r.Lying()) {
    lying = true;
    frame = 5;
    y += 20;
  } else {
    frame = dashing ? tick % 2 : (tick / 2) % 2;
    const int w = r.NextWaypoint % 9;
    // The side a runner faces follows from the next corner, not from Heading. Mirrored frames lie
    // two places further on, so a dashing runner on the way to corner 5 uses frame 1 + 2 = 3 on an
    // odd tick. Adding 2 keeps the parity, which the shadow and the dust below depend on.
    facingLeft = side == 0 ? (w >= 4 && w <= 6) : (w >= 3 && w <= 7);
    if (facingLeft) frame += 2;
  }
  if (!lying) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0x40, 0x40, 120));
    if (frame % 2 == 1)
      p.drawEllipse(QRect(r.X + 27, y + 69, 16, 4));
    else
      p.drawEllipse(QRect(r.X + 20, y + 67, 30, 8));
    // The dust belongs behind the runner: at the right edge when facing left, at the left edge
    // otherwise. It shows on odd frames of a dash and stops once the race is decided or a photo is
    // pending.
    if (tick >= 20 && dashing && frame % 2 == 1 && m.FinishCount < 0 && m.PhotoCount < 0) {
      if (facingLeft)
        DrawSpriteAt(p, imlFire_, 2, r.X + 55, y + 40);
      else
        DrawSpriteAt(p, imlFire_, 1, r.X - 15, y + 40);
    }
  }
  DrawSpriteAt(p, list, frame, r.X, y);
  if (r.FallShow > 0) DrawSpriteAt(p, imlFire_, 0, r.X - 20, y + 31);
}

void RaceWindow::DrawScene() {
  const FootRace& m = *model_;
  QPainter p(&scene_);
  p.setRenderHint(QPainter::Antialiasing);
  const QString face = hub_.Host().MainFontFace();
  p.drawImage(0, 0, background_);
  const int tick = m.SceneTick;
  if (m.Opening()) {
    if (hub_.Hub.ContestGame) {
      p.setFont(GameWindowFont(face, 12));
      DrawContestLabel(p, W, 113);
    }
    QFont big(face);
    big.setPixelSize(32);
    p.setFont(big);
    DrawRimmedCaption(p, W, KeptCaption().isEmpty() ? windowTitle() : KeptCaption(), 125);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x60, 0x60, 0x60, 150));
    p.drawEllipse(QRect(380, 387, 30, 8));
    p.drawEllipse(QRect(480, 387, 30, 8));
    for (std::size_t a = 0; a < m.Cheers.size(); ++a)
      DrawSpriteAt(p, imlMyChara_, m.Cheers[a].frame, 95 + 90 * static_cast<int>(a), 15);
    DrawSpriteAt(p, imlFire_, tick % 2, 430, 330);
    DrawSpriteAt(p, imlA_, 0, 360, 320);
    DrawSpriteAt(p, imlB_, 2, 457, 320);
    p.end();
    return;
  }
  // The cheering characters.
  for (std::size_t a = 0; a < m.Cheers.size(); ++a) {
    const RaceCheer& c = m.Cheers[a];
    DrawSpriteAt(p, imlMyChara_, c.frame, 95 + 90 * static_cast<int>(a), 15);
    if (c.effect >= 0) DrawSpriteAt(p, imlEffect_, c.effect, c.effectX, c.effectY);
  }
  // The two lines of the race.
  QFont text(face);
  text.setPixelSize(16);
  p.setFont(text);
  p.setPen(QColor(0x00, 0x00, 0xFF));
  p.drawText(108, 103 + p.fontMetrics().ascent(), QString::fromStdString(m.SideText(0)));
  p.drawText(108, 133 + p.fontMetrics().ascent(), QString::fromStdString(m.SideText(1)));
  // The picked signs.
  if (m.FinishCount < 0) {
    // This is the same row that Pick reads, so the border shows what the pick gave: white for a
    // dash, grey for none. Choices is emptied when the player's new lap begins, so a pick is not
    // coloured by the row of a later lap.
    const int lap = std::clamp(m.Own.LapsDone, 0, 10);
    p.setBrush(Qt::NoBrush);
    for (int k = 0; k < kRaceMarkers; ++k) {
      const int c = m.Choices[static_cast<std::size_t>(k)];
      if (c == kNoChoice) continue;
      const RaceBox& b = m.Boxes[static_cast<std::size_t>(2 * k + c)];
      const bool dash = m.DashGrid[static_cast<std::size_t>(lap)][static_cast<std::size_t>(k)]
                                  [static_cast<std::size_t>(c)] == 1;
      p.setPen(QPen(dash ? QColor(0xFF, 0xFF, 0xFF) : QColor(0x80, 0x80, 0x80), 3));
      p.drawRect(QRect(b.left - 1, b.top - 1, kSignSize + 1, kSignSize + 1));
    }
  }
  // The runners, the one further up first.
  const auto drawnY = [&m](int side) {
    const RaceRunner& r = m.Runner(side);
    if (m.FinishCount >= 0) {
      const bool winner = (m.Result == 0) == (side == 0);
      return r.Y - (winner && m.FinishCount % 2 == 1 ? 10 : 0);
    }
    return r.Y + (m.PhotoCount < 0 && r.Lying() ? 20 : 0);
  };
  // drawnY repeats the shifts made in DrawRunner, the hop of 10 and the drop of 20, and has to
  // change along with them, or overlapping runners are painted in the wrong order. The runner
  // lower on the scene is painted last and so appears in front; on a tie that is the player.
  if (drawnY(0) < drawnY(1)) {
    DrawRunner(p, 0);
    DrawRunner(p, 1);
  } else {
    DrawRunner(p, 1);
    DrawRunner(p, 0);
  }
  if (m.PhotoCount >= 0) {
    QFont big(face);
    big.setPixelSize(32);
    p.setFont(big);
    const QString t = "写真判定！";
    p.setPen(QColor(0x00, 0x00, 0xFF));
    p.drawText((W - p.fontMetrics().horizontalAdvance(t)) / 2, 195 + p.fontMetrics().ascent(), t);
  }
  // The model leaves PhotoCount at -999 after the decision, so the picture stays up during the
  // whole celebration, and a race won without a photo never shows it.
  if (m.PhotoCount == -999) p.drawImage(288, 195, m.Result == 1 ? photoLoss_ : photoWin_);
  // The goal picture slides through from the right: its left edge is at 700, just outside the
  // scene, at count 0, at 350 at count 10, and at 0 at count 20.
  if (m.FinishCount >= 0) p.drawImage(W - 35 * m.FinishCount, 130, goal_);
  p.end();
}

void RegisterFootRace() {
  RegisterGameWindow(static_cast<int>(GameKind::FootRace),
                     [](GameHubWindow& hub, const GamePreset& preset, GameReadBack&) {
                       auto window = std::make_unique<RaceWindow>(hub);
                       window->setWindowTitle(QString::fromStdString(preset.caption));
                       // An item outside the list leaves the constructor's choice of index 1, two
                       // laps. The index has to be set before the game starts, because StartGame
                       // reads it from cobRun.
                       if (preset.optionItem >= 0 && preset.optionItem < window->cobRun->count())
                         window->cobRun->setCurrentIndex(preset.optionItem);
                       window->SetOpenSettingsAtStart(preset.openSettingsAtStart);
                       const int result = window->exec();
                       return result == kQuickModalYes  ? GameModal::Yes
                              : result == kQuickModalNo ? GameModal::No
                                                        : GameModal::Cancel;
                     });
}

}  // namespace pm::games
