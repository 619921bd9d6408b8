/*
 * Shows a target-kicking duel: it passes ticks, clicks and the Enter key to a TargetKick model and
 * repaints the scene from that model's state. The constructor loads the pictures and both team
 * sheets, then builds the model from them. StartGame restarts the model and cuts the kickers'
 * frames for its players, TickGame advances it, and DrawScene reads it without changing it.
 * RegisterTargetKick ties the window to the hub by copying a preset into the controls, running the
 * window modally and reporting the outcome.
 */
#include "games/mato/TargetShootingWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "foundation/text/JapaneseText.h"
#include "games/GameHubState.h"
#include "games/GamePictures.h"
#include "games/GameResults.h"
#include "games/TeamSheets.h"
#include "games/hub/GameHubHost.h"
#include "games/hub/GameHubWindow.h"
#include "games/hub/GameResultWindow.h"
#include "games/hub/GameWindowParts.h"
#include "games/hub/GameWindows.h"
#include "games/mato/MatoPictures.h"

namespace pm::games {
namespace {
constexpr int W = kTargetKickSceneWidth;

// Output order and count match the input, so a cell number still picks the same picture
// afterwards.
std::vector<QImage> Transparent(const std::vector<QImage>& cells) {
  std::vector<QImage> out;
  for (const QImage& c : cells) out.push_back(WhiteTransparent(c));
  return out;
}
}  // namespace

TargetShootingWindow::TargetShootingWindow(GameHubWindow& hub, QWidget* parent)
    : QuickGameWindow(hub, QSize(W, 647), QSize(W, kTargetKickSceneHeight), 100, parent) {
  setObjectName("TFormMato");
  setWindowTitle("まと当て対決");
  hub_.Draws().SetRandomBlock(30);
  pointsCaption = new QLabel("決勝点", this);
  pointsCaption->setObjectName("Label1");
  pointsCaption->setGeometry(8, 621, 54, 20);
  cobWinPoint = new QComboBox(this);
  cobWinPoint->setObjectName("cobWinPoint");
  cobWinPoint->addItems({"１０点", "２０点", "３０点"});
  cobWinPoint->setGeometry(63, 618, 90, 24);
  cbAuto = new QCheckBox("自動進行", this);
  cbAuto->setObjectName("cbAuto");
  cbAuto->setGeometry(163, 621, 100, 20);
  SetOptionList(cobWinPoint, "決勝点を変更できるのは，オープニングのときだけです。");
  SetAutoBox(cbAuto);

  ring_ = TargetKickRingMark();
  flowers_ = {TargetKickFlower(0), TargetKickFlower(1)};
  for (int k = 0; k < 4; ++k) targets_[static_cast<std::size_t>(k)] = TargetKickTargetPicture(k);
  for (int side = 0; side < 2; ++side)
    for (int f = 0; f < 2; ++f)
      balls_[static_cast<std::size_t>(side)][static_cast<std::size_t>(f)] = TargetKickBallPicture(side, f);
  goal_ = WhiteTransparent(GamePictureOrResource("GOALBMP"));
  const std::vector<QImage> dust = CutStrip(GamePictureOrResource("GAME_DUST"), 30);
  // Three entries are set up even if the dust strip yields fewer than two cells: null images fill
  // the gaps, so entry 2, which DrawScene uses for the hit flash, keeps its place.
  imlFire_ = Transparent({GamePictureOrResource("GAME_STARS"), dust.size() > 0 ? dust[0] : QImage(),
                          dust.size() > 1 ? dust[1] : QImage()});
  imlEffect_ = Transparent(CutStrip(GamePictureOrResource("GAME_EFFECT"), 20));
  imlMyChara_ = hub_.imlAnime;
  // The sheets must be filled before the model is built, because SheetPlayers counts the players
  // from them.
  LoadTeamPictures(hub_.Hub, sheets_[0], sheets_[1]);
  model_ = std::make_unique<TargetKick>(
      hub_.Draws(), hub_.Hub, sounds_, &hub_.Records(),
      std::array<int, 2>{SheetPlayers(sheets_[0]), SheetPlayers(sheets_[1])},
      static_cast<int>(imlMyChara_.size() / 2), sounds_.EffectsOn(), sounds_.CheersOn());
  model_->onContestStart = [this] { AppendContestCaption(); };
}

TargetShootingWindow::~TargetShootingWindow() = default;

void TargetShootingWindow::StartGame() {
  imlMyChara_ = hub_.imlAnime;
  model_->Show(cobWinPoint->currentIndex(), cbAuto->isChecked());
  cobWinPoint->setProperty("Tag", cobWinPoint->currentIndex());
  // Player c owns sheet cells 2c and 2c + 1, so player 3 uses cells 6 and 7. The result holds
  // those two poses and then their mirror images.
  const auto frames = [](const QImage& sheet, int c) {
    const QImage a = SheetFrame(sheet, 2 * c), b = SheetFrame(sheet, 2 * c + 1);
    return std::array<QImage, 4>{a, b, MirrorBitmap(a), MirrorBitmap(b)};
  };
  const auto own = frames(sheets_[0], model_->MyPlayerIndex);
  const auto opp = frames(sheets_[1], model_->OpponentPlayerIndex);
  imlA_ = {own[0], own[1], own[2], own[3]};
  // The opponent's mirrored pair goes first, so DrawScene can use frames 0 and 1 for both sides
  // and still show this kicker turned round.
  imlB_ = {opp[2], opp[3], opp[0], opp[1]};
  hub_.ResultWindow().MyPlayerIndex = model_->MyPlayerIndex;
  hub_.ResultWindow().OpponentPlayerIndex = model_->OpponentPlayerIndex;
}

QuickTick TargetShootingWindow::TickGame() {
  const TargetKickTickResult r = model_->Tick(OptionListOpen());
  QuickTick q;
  q.ended = r.ended;
  q.holdMs = r.holdMs;
  return q;
}

bool TargetShootingWindow::GameKey(QKeyEvent* event) {
  // With the option list open, Enter is not taken as a kick and false is returned, as for other
  // keys. Key_Return is the main key and Key_Enter the keypad's.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !OptionListOpen()) {
    model_->KickByHand();
    return true;
  }
  return false;
}

void TargetShootingWindow::SceneMouseDown(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) model_->KickByHand();
}

// Paints back to front, since later pictures cover earlier ones: lawn, ring, kickers, spectators,
// shadows, targets, balls, scores. The opening has its own short scene and returns early. The
// parity of SceneTick, t % 2, switches the two-frame animations.
void TargetShootingWindow::DrawScene() {
  const TargetKick& m = *model_;
  const int t = m.SceneTick;
  const QString face = hub_.Host().MainFontFace();
  QPainter p(&scene_);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(scene_.rect(), QColor(102, 238, 102));
  // Mown stripes of the lawn.
  for (int y = 0; y < kTargetKickSceneHeight; y += 60) p.fillRect(QRect(0, y, W, 30), QColor(96, 230, 96));
  for (int x : {20, 240, 460}) p.drawImage(x, 15, flowers_[0]);
  for (int x : {130, 350, 570}) p.drawImage(x, 15, flowers_[1]);
  p.drawImage(148, 76, ring_);
  if (m.Opening()) {
    if (hub_.Hub.ContestGame) {
      p.setFont(GameWindowFont(face, 12));
      DrawContestLabel(p, W, 200);
    }
    QFont big(face);
    big.setPixelSize(32);
    p.setFont(big);
    DrawRimmedCaption(p, W, KeptCaption().isEmpty() ? windowTitle() : KeptCaption(), 220);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0x40, 0x40, 120));
    p.drawEllipse(QRect(QPoint(250, 487), QPoint(280, 495)));
    p.drawEllipse(QRect(QPoint(350, 487), QPoint(380, 495)));
    for (std::size_t a = 0; a < m.Spectators.size(); ++a)
      DrawSpriteAt(p, imlMyChara_, m.Spectators[a].frame, 55 + 90 * static_cast<int>(a), 300);
    DrawSpriteAt(p, imlFire_, t % 2, 300, 430);
    DrawSpriteAt(p, imlA_, 0, 230, 420);
    DrawSpriteAt(p, imlB_, 0, 330, 420);
    return;
  }
  // Kickers with their shadows.
  const bool celebrating = m.FinishCount >= 0;
  for (int side = 0; side < 2; ++side) {
    int frame = t % 2, y = 460;
    if (celebrating) {
      // Result 0 makes side 0 the winner, any other value side 1: with Result 1 and side 1 both
      // comparisons are false, hence equal. The winner hops on odd counts, from y 460 up to 445,
      // while the loser stands in frame 0.
      const bool winner = (m.Result == 0) == (side == 0);
      frame = winner ? m.FinishCount % 2 : 0;
      if (winner && m.FinishCount % 2 == 1) y -= 15;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0x40, 0x40, 110));
    const int base = side == 0 ? 95 : 365;
    if (frame % 2 == 1)
      p.drawEllipse(
          QRect(QPoint(base + (side == 0 ? 10 : 5), 526), QPoint(base + (side == 0 ? 25 : 20), 533)));
    else
      p.drawEllipse(QRect(QPoint(base, 526), QPoint(base + 30, 533)));
    DrawSpriteAt(p, side == 0 ? imlA_ : imlB_, frame, side == 0 ? 80 : 340, y);
  }
  // Spectators.
  for (std::size_t i = 0; i < m.Spectators.size(); ++i) {
    const TargetKickSpectator& s = m.Spectators[i];
    DrawSpriteAt(p, imlMyChara_, s.frame, i % 2 == 0 ? 545 : 465, 250 + 45 * static_cast<int>(i));
    if (s.effect >= 0) DrawSpriteAt(p, imlEffect_, s.effect, s.effectX, s.effectY);
  }
  if (m.SuddenDeath()) {
    p.setFont(GameWindowFont(face, 15));
    const QString text = "サドンデス";
    const QRect box(475, 170, p.fontMetrics().horizontalAdvance(text) + 8, p.fontMetrics().height() + 4);
    p.fillRect(box, QColor(0xFF, 0xFF, 0x00));
    p.setPen(Qt::black);
    p.drawText(box, Qt::AlignCenter, text);
  }
  // Target shadows, then ball shadows.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x40, 0x40, 0x40, 100));
  for (const TargetKickTarget& tg : m.Targets) {
    // Each step of k widens a shadow by 8 pixels on both sides: with k = 1 and o = 0 it spans tg.X
    // + 10 to tg.X + 55. In State 4 an odd tick narrows it by 4 per side, matching the target
    // drawn 5 pixels higher further down. A golden target casts a shadow in State 4 alone.
    const int k = tg.Kind % 3, o = t % 2;
    if (tg.State == 4)
      p.drawEllipse(
          QRect(QPoint(tg.X + 4 * o - 8 * k + 18, tg.Y + 70), QPoint(tg.X - 4 * o + 8 * k + 47, tg.Y + 77)));
    else if (tg.Kind != kTargetKickGolden)
      p.drawEllipse(
          QRect(QPoint(tg.X - 8 * k - 2 * o + 18, tg.Y + 67), QPoint(tg.X + 8 * k + 2 * o + 47, tg.Y + 77)));
  }
  if (m.Result == -1) {
    for (int side = 0; side < 2; ++side)
      for (const TargetKickBall& b : m.Balls[static_cast<std::size_t>(side)]) {
        // Side 1's X lies 20 pixels right of its picture's left edge, as in drawBall, so its
        // shadow is shifted by the same amount.
        const int shift = side == 0 ? 0 : -20;
        const bool atStart = side == 0 ? b.X <= b.StartX : b.X >= b.StartX;
        if (b.State == kBallRest || atStart) {
          p.drawEllipse(QRect(b.X + 3 + shift, b.Y + 14, 14, 6));
          continue;
        }
        // The shadow loses one pixel on each side per 15 travelled. After 60 pixels g is 4 and it
        // runs from X + 4 to X + 16 before the shift.
        const int g = std::abs(b.X - b.StartX) / 15;
        const int lower = b.Y < kStrikeY ? 10 : 0;
        p.drawEllipse(
            QRect(QPoint(b.X + g + shift, b.Y + 8 + lower), QPoint(b.X - g + 20 + shift, b.Y + 12 + lower)));
      }
  }
  // Missed balls, the targets, the other balls.
  const auto drawBall = [&](int side, const TargetKickBall& b) {
    const QImage& img = balls_[static_cast<std::size_t>(side)][static_cast<std::size_t>(b.Frame & 1)];
    p.drawImage(side == 0 ? b.X : b.X - 20, TargetKickDrawY(b, side), img);
  };
  const bool ownOnTop = m.Result != 1;
  // The side painted last ends up on top. That is side 0, unless Result is 1, when side 1 takes
  // its place.
  const int first = ownOnTop ? 1 : 0;
  for (int side : {first, 1 - first})
    for (const TargetKickBall& b : m.Balls[static_cast<std::size_t>(side)])
      if (b.State == kBallMissedPoint) drawBall(side, b);
  // Drawn between the two ball passes, so missed balls pass behind the targets and the others in
  // front.
  for (const TargetKickTarget& tg : m.Targets)
    p.drawImage(tg.X, tg.Y - (tg.State == 4 && t % 2 == 1 ? 5 : 0),
                targets_[static_cast<std::size_t>(tg.Kind & 3)]);
  for (int side : {first, 1 - first})
    for (const TargetKickBall& b : m.Balls[static_cast<std::size_t>(side)])
      if (b.State != kBallMissedPoint) drawBall(side, b);
  if (m.HitFlash > 8) DrawSpriteAt(p, imlFire_, 2, 220, 65);
  // At count 0 the picture starts just beyond the right edge, then moves 30 pixels left per count.
  if (celebrating) p.drawImage(W - 30 * m.FinishCount, 160, goal_);
  // The scores in full-width digits.
  QFont scoreFont(face);
  scoreFont.setPixelSize(30);
  p.setFont(scoreFont);
  p.setPen(QColor(0, 0, 0xFF));
  const int asc = p.fontMetrics().ascent();
  for (int side = 0; side < 2; ++side) {
    const std::string text = FullWidthOf(std::to_string(m.Scores[static_cast<std::size_t>(side)])) + "点";
    // drawText takes the baseline, so adding the ascent makes 554 the top of the text line.
    p.drawText(side == 0 ? 70 : 320, 554 + asc, QString::fromStdString(text));
  }
}

void RegisterTargetKick() {
  RegisterGameWindow(static_cast<int>(GameKind::TargetKick),
                     [](GameHubWindow& hub, const GamePreset& preset, GameReadBack& readBack) {
                       auto window = std::make_unique<TargetShootingWindow>(hub);
                       window->setWindowTitle(QString::fromStdString(preset.caption));
                       // An option outside the list, such as -1 or 3 with three entries, leaves
                       // the box's present choice alone.
                       if (preset.optionItem >= 0 && preset.optionItem < window->cobWinPoint->count())
                         window->cobWinPoint->setCurrentIndex(preset.optionItem);
                       window->cbAuto->setChecked(preset.autoPlay);
                       window->SetOpenSettingsAtStart(preset.openSettingsAtStart);
                       // exec blocks until the window closes, so the check box read next gives the
                       // state at closing, not the preset.
                       const int result = window->exec();
                       readBack.autoPlay = window->cbAuto->isChecked();
                       return result == kQuickModalYes  ? GameModal::Yes
                              : result == kQuickModalNo ? GameModal::No
                                                        : GameModal::Cancel;
                     });
}

}  // namespace pm::games
