/*
 * Shows the hurdle race in a window and hands the player's input to a HurdleRace model that holds
 * the race itself. The constructor loads the pictures and builds the model, StartGame begins a
 * race through Show, and each TickGame advances the model by one step. DrawScene reads the model's
 * public state and paints from back to front, leaving hurdles and runners to DrawHurdles and
 * DrawRunner. Index 0 is the player's side, lower on the screen, and index 1 the opponent's.
 * RegisterHurdleRace ties the window to the hub, applying a preset before the modal run and
 * reading the automatic setting back afterwards.
 */
#include "games/hurdle/HurdleWindow.h"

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
#include "games/hub/GameHubHost.h"
#include "games/hub/GameHubWindow.h"
#include "games/hub/GameResultWindow.h"
#include "games/hub/GameWindowParts.h"
#include "games/hub/GameWindows.h"
#include "games/hurdle/HurdlePictures.h"
#include "games/quickframe/RunnerSprites.h"

namespace pm::games {
namespace {
constexpr int W = kHurdleSceneWidth;

// Order and count are kept, so a frame number that fits the source cells still fits the result.
std::vector<QImage> Transparent(const std::vector<QImage>& cells) {
  std::vector<QImage> out;
  for (const QImage& c : cells) out.push_back(WhiteTransparent(c));
  return out;
}

// Yellow covers every state without a case of its own, so a new state needs a case here to be told
// apart.
QColor StateColour(int state) {
  switch (state) {
    case kHurdlePerfect:
      return QColor(0, 0, 255);
    case kHurdleGood:
      return QColor(255, 210, 255);
    case kHurdleKnocked:
      return QColor(255, 0, 0);
    default:
      return QColor(255, 255, 0);
  }
}
}  // namespace

// model_ stays null until make_unique near the end, while InOpening, OptionAccepted and
// AutoChanged dereference it without a check. Nothing may trigger them before that point.
HurdleWindow::HurdleWindow(GameHubWindow& hub, QWidget* parent)
    : QuickGameWindow(hub, QSize(W, 419), QSize(W, kHurdleSceneHeight), kHurdleIntervalMs, parent) {
  setObjectName("TFormHur");
  setWindowTitle("ハードル対決");
  hub_.Draws().SetRandomBlock(10);
  hurdlesCaption = new QLabel("ハードル数", this);
  hurdlesCaption->setObjectName("Label1");
  hurdlesCaption->setGeometry(9, 391, 85, 20);
  cobHurMax = new QComboBox(this);
  cobHurMax->setObjectName("cobHurMax");
  cobHurMax->addItems({"６台", "８台", "１０台"});
  cobHurMax->setGeometry(96, 389, 90, 24);
  cobHurMax->setCurrentIndex(2);
  cbAuto = new QCheckBox("自動進行", this);
  cbAuto->setObjectName("cbAuto");
  cbAuto->setGeometry(199, 393, 100, 20);
  SetOptionList(cobHurMax, "ハードル数を変更できるのは，オープニングのときだけです。");
  SetAutoBox(cbAuto);

  lanes_ = HurdleLanes();
  start_ = HurdleTrackStart();
  goalEnd_ = HurdleTrackGoal();
  standing_ = {HurdleStanding(0), HurdleStanding(1)};
  knocked_ = {HurdleKnocked(0), HurdleKnocked(1)};
  flowers_ = {HurdleFlower(0), HurdleFlower(1)};
  goal_ = WhiteTransparent(GamePictureOrResource("GOALBMP"));
  photoWin_ = GamePictureOrResource("ASIMOTOABMP");
  photoLoss_ = GamePictureOrResource("ASIMOTOBBMP");
  const std::vector<QImage> dust = CutStrip(GamePictureOrResource("GAME_DUST"), 30);
  // The list keeps three entries even if the dust strip yields fewer than two cells, so the fixed
  // indexes 0 and 1 used in painting stay in range.
  imlFire_ = Transparent({GamePictureOrResource("GAME_STARS"), dust.size() > 0 ? dust[0] : QImage(),
                          dust.size() > 1 ? dust[1] : QImage()});
  imlEffect_ = Transparent(CutStrip(GamePictureOrResource("GAME_EFFECT"), 20));
  imlMyChara_ = hub_.imlAnime;
  // The sheets have to be loaded before the model is built, because the model is given their
  // player counts. It also gets half the size of imlMyChara_, since each character has two frames
  // there.
  LoadTeamPictures(hub_.Hub, sheets_[0], sheets_[1]);
  model_ = std::make_unique<HurdleRace>(
      hub_.Draws(), hub_.Hub, sounds_, &hub_.Records(),
      std::array<int, 2>{SheetPlayers(sheets_[0]), SheetPlayers(sheets_[1])},
      static_cast<int>(imlMyChara_.size() / 2), sounds_.EffectsOn(), sounds_.CheersOn());
  // Capturing this holds because the window owns the model, so the callback cannot outlive it.
  model_->onContestStart = [this] { AppendContestCaption(); };
}

HurdleWindow::~HurdleWindow() = default;

// Show has to come first: the runner frames are cut for the player indexes the model holds after
// it, and the result window is given the same two indexes so that it refers to the same players.
void HurdleWindow::StartGame() {
  imlMyChara_ = hub_.imlAnime;
  model_->Show(cobHurMax->currentIndex(), cbAuto->isChecked());
  cobHurMax->setProperty("Tag", cobHurMax->currentIndex());
  imlA_ = RunnerFrames(sheets_[0], model_->MyPlayerIndex);
  imlB_ = RunnerFrames(sheets_[1], model_->OpponentPlayerIndex);
  hub_.ResultWindow().MyPlayerIndex = model_->MyPlayerIndex;
  hub_.ResultWindow().OpponentPlayerIndex = model_->OpponentPlayerIndex;
}

QuickTick HurdleWindow::TickGame() {
  const HurdleTickResult r = model_->Tick(OptionListOpen());
  QuickTick q;
  q.ended = r.ended;
  q.holdMs = r.holdMs;
  return q;
}

// Returns true only when the key became a jump. While the option list is open, Enter is left
// unhandled here, so choosing an entry does not also make the runner jump.
bool HurdleWindow::GameKey(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !OptionListOpen()) {
    model_->Jump();
    return true;
  }
  return false;
}

void HurdleWindow::SceneMouseDown(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) model_->Jump();
}

// Paints the flowers first, then the far hurdle (index 1), then the near one (index 0), so that
// nearer things cover farther ones.
void HurdleWindow::DrawHurdles(QPainter& p) {
  const HurdleRace& m = *model_;
  for (int i = 0; i < 3; ++i) {
    const HurdleSlot& h = m.Ring[static_cast<std::size_t>(i)];
    if (!h.shown) continue;
    p.drawImage(h.x - 130, 120, flowers_[0]);
    p.drawImage(h.x + 40, 122, flowers_[1]);
    p.drawImage(h.x - 20, 158, h.knocked[1] ? knocked_[1] : standing_[1]);
    p.drawImage(h.x + 20, 229, h.knocked[0] ? knocked_[0] : standing_[0]);
    // State bars and numbers belong to a running race, so the opening shows bare hurdles.
    if (m.Opening()) continue;
    // A QRect made from two points includes both corners, so this bar is 51 by 26 pixels and the
    // opponent's 31 by 16.
    p.fillRect(QRect(QPoint(h.x, 340), QPoint(h.x + 50, 365)), StateColour(h.state[0]));
    p.fillRect(QRect(QPoint(h.x - 55, 150), QPoint(h.x - 25, 165)), StateColour(h.state[1]));
    p.setFont(GameWindowFont(hub_.Host().MainFontFace(), 12));
    // HurdleNumbers count from 0 and the label from 1. The text ends 5 pixels left of the hurdle's
    // x whatever its width, and the ascent is added because drawText takes a baseline.
    const QString n = QString::number(m.HurdleNumbers[static_cast<std::size_t>(i)] + 1);
    p.setPen(Qt::black);
    p.drawText(h.x - p.fontMetrics().horizontalAdvance(n) - 5, 342 + p.fontMetrics().ascent(), n);
  }
}

// The first matching condition picks the pose: finish, photo decision, lying, in the air, then
// running. A finished race therefore overrides a fall or a jump still in progress.
void HurdleWindow::DrawRunner(QPainter& p, int side) {
  const HurdleRace& m = *model_;
  const Hurdler& r = m.Runner(side);
  const auto& list = side == 0 ? imlA_ : imlB_;
  const int t = m.SceneTick;
  int frame = 0, y = r.Y;
  bool lying = false;
  if (m.FinishCount >= 0) {
    // Result 0 makes side 0 the winner; any other result makes it side 1. The loser keeps frame 0.
    const bool winner = (m.Result == 0) == (side == 0);
    if (winner) {
      // Each pose lasts two counts: FinishCount 0 and 1 give frame 0, 2 and 3 give frame 1 lifted
      // by 10 pixels.
      frame = (m.FinishCount / 2) % 2;
      if (frame == 1) y -= 10;
    }
  } else if (m.PhotoCount >= 0) {
    frame = 0;
  } else if (r.Lying()) {
    lying = true;
    frame = 5;
    y += 25;
  } else if (r.Airborne > 0) {
    frame = 1;
  } else {
    frame = (t / 2) % 2;
  }
  if (!lying) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0x40, 0x40, 120));
    // In the air the shadow is taken from GroundY, not Y, so it stays on the track while the
    // runner rises. Outside a jump, the odd frame has the small shadow and the even frame the wide
    // one.
    if (r.Airborne > 0)
      p.drawEllipse(QRect(QPoint(r.X + 27, r.GroundY + 69), QPoint(r.X + 43, r.GroundY + 73)));
    else if (frame % 2 == 1)
      p.drawEllipse(QRect(QPoint(r.X + 27, y + 69), QPoint(r.X + 43, y + 73)));
    else
      p.drawEllipse(QRect(QPoint(r.X + 20, y + 67), QPoint(r.X + 50, y + 75)));
  }
  DrawSpriteAt(p, list, frame, r.X, y);
  if (r.FallShow > 0) DrawSpriteAt(p, imlFire_, 0, r.X - 20, y + 31);
}

void HurdleWindow::DrawScene() {
  const HurdleRace& m = *model_;
  const int t = m.SceneTick;
  const QString face = hub_.Host().MainFontFace();
  QPainter p(&scene_);
  p.setRenderHint(QPainter::Antialiasing);
  p.drawImage(0, 0, lanes_);
  // The opening is a complete picture of its own and returns early, so none of the course, photo
  // or finish drawing below applies to it.
  if (m.Opening()) {
    p.drawImage(0, 175, start_);
    DrawHurdles(p);
    if (hub_.Hub.ContestGame) {
      p.setFont(GameWindowFont(face, 12));
      DrawContestLabel(p, W, 180);
    }
    QFont big(face);
    big.setPixelSize(32);
    p.setFont(big);
    DrawRimmedCaption(p, W, KeptCaption().isEmpty() ? windowTitle() : KeptCaption(), 100);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0x40, 0x40, 120));
    p.drawEllipse(QRect(QPoint(270, 277), QPoint(300, 285)));
    p.drawEllipse(QRect(QPoint(360, 277), QPoint(390, 285)));
    for (const HurdleCheer& c : m.Cheers) DrawSpriteAt(p, imlMyChara_, c.frame, c.x, 20);
    DrawSpriteAt(p, imlFire_, (t / 2) % 2, 320, 220);
    DrawSpriteAt(p, imlA_, 0, 250, 210);
    DrawSpriteAt(p, imlB_, 2, 340, 210);
    return;
  }
  const int course = m.CourseLength();
  if (m.Scroll < 150) p.drawImage(-m.Scroll, 175, start_);
  // The goal slides in from the right and then stops at x 500. With a course of 1000, scroll 861
  // puts it at 639, scroll 1000 at 500, and larger values leave it there.
  if (m.Scroll > course)
    p.drawImage(500, 175, goalEnd_);
  else if (m.Scroll > course - 140)
    p.drawImage(course + 500 - m.Scroll, 175, goalEnd_);
  DrawHurdles(p);
  for (const HurdleCheer& c : m.Cheers) {
    DrawSpriteAt(p, imlMyChara_, c.frame, c.x, 20);
    // A negative effect means that this character has none.
    if (c.effect >= 0) DrawSpriteAt(p, imlEffect_, c.effect, c.effectX, c.effectY);
  }
  if (m.PhotoCount >= 0) {
    QFont big(face);
    big.setPixelSize(32);
    p.setFont(big);
    const QString text = "写真判定！";
    p.setPen(QColor(0, 0, 0xFF));
    p.drawText((W - p.fontMetrics().horizontalAdvance(text)) / 2, 110 + p.fontMetrics().ascent(), text);
  }
  // The value -999 marks a decided photo finish. It is negative, so the caption above is gone and
  // DrawRunner is back to its normal poses.
  if (m.PhotoCount == -999) p.drawImage(262, 130, m.Result == 1 ? photoLoss_ : photoWin_);
  // The opponent goes first because the player's runner is nearer and has to cover him.
  DrawRunner(p, 1);
  DrawRunner(p, 0);
  // The goal picture starts at the right edge and moves 20 pixels left per count: W at count 0, W
  // - 200 at count 10.
  if (m.FinishCount >= 0) p.drawImage(W - 20 * m.FinishCount, 90, goal_);
}

void RegisterHurdleRace() {
  RegisterGameWindow(static_cast<int>(GameKind::Hurdles),
                     [](GameHubWindow& hub, const GamePreset& preset, GameReadBack& readBack) {
                       auto window = std::make_unique<HurdleWindow>(hub);
                       window->setWindowTitle(QString::fromStdString(preset.caption));
                       // An item outside the list, such as -1 or 3 with the three entries, leaves
                       // the constructor's choice of the third.
                       if (preset.optionItem >= 0 && preset.optionItem < window->cobHurMax->count())
                         window->cobHurMax->setCurrentIndex(preset.optionItem);
                       window->cbAuto->setChecked(preset.autoPlay);
                       window->SetOpenSettingsAtStart(preset.openSettingsAtStart);
                       // exec blocks until the window is closed. The window object still exists
                       // afterwards, which is why its check box can be read on the next line. Any
                       // result other than yes or no is reported as Cancel.
                       const int result = window->exec();
                       readBack.autoPlay = window->cbAuto->isChecked();
                       return result == kQuickModalYes  ? GameModal::Yes
                              : result == kQuickModalNo ? GameModal::No
                                                        : GameModal::Cancel;
                     });
}

}  // namespace pm::games
