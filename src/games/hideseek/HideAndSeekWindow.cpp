/*
 * Runs a hide-and-seek game in a dialog: it loads the pictures, hands clicks and keys to the
 * model, and paints what the model reports. A start calls the model's Show first and then cuts the
 * walking frames, since these depend on the player indices the model holds. Each tick goes to the
 * model, and DrawScene reads the model's state together with its Scene, the sprite positions and
 * frames prepared for one painting. Painting draws no random numbers and changes no game state, so
 * it can be repeated freely. Its order matters, as later pictures cover earlier ones.
 */
#include "games/hideseek/HideAndSeekWindow.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "games/GameHubState.h"
#include "games/GamePictures.h"
#include "games/GameResults.h"
#include "games/TeamSheets.h"
#include "games/hideseek/KakurePictures.h"
#include "games/hub/GameHubHost.h"
#include "games/hub/GameHubWindow.h"
#include "games/hub/GameResultWindow.h"
#include "games/hub/GameWindowParts.h"
#include "games/hub/GameWindows.h"

namespace pm::games {
namespace {
constexpr int W = kHideAndSeekSceneWidth;
constexpr int H = kHideAndSeekSceneHeight;

std::vector<QImage> Transparent(const std::vector<QImage>& cells) {
  std::vector<QImage> out;
  for (const QImage& c : cells) out.push_back(WhiteTransparent(c));
  return out;
}

// Frames 2c, 2c + 1 and the two mirrored.
std::vector<QImage> WalkFrames(const QImage& sheet, int c) {
  // Two frames belong to each character, so character 3 uses cells 6 and 7. In the result, indices
  // 0 and 1 are the frames as drawn and 2 and 3 their mirrored twins; the opening relies on this
  // when it asks for frame 2.
  const QImage a = SheetFrame(sheet, 2 * c), b = SheetFrame(sheet, 2 * c + 1);
  return {a, b, MirrorBitmap(a), MirrorBitmap(b)};
}

// Scales to a square without smoothing, so pixels are picked from the source and no blended edge
// colours arise.
std::vector<QImage> Stretched(const std::vector<QImage>& list, int size) {
  std::vector<QImage> out;
  for (const QImage& f : list)
    out.push_back(f.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
  return out;
}

QFont Points(const QString& face, int points) { return GameWindowFont(face, points); }
}  // namespace

HideAndSeekWindow::HideAndSeekWindow(GameHubWindow& hub, QWidget* parent)
    : QuickGameWindow(hub, QSize(W, 491), QSize(W, H), 100, parent) {
  setObjectName("TFormKakure");
  setWindowTitle("かくれんぼ対決");
  hub_.Draws().SetRandomBlock(50);
  // The sheets have to be loaded before the model is made, because their character counts are
  // passed to its constructor.
  LoadTeamPictures(hub_.Hub, sheets_[0], sheets_[1]);
  seekerSheet_ = LoadSeekerSheet(QString::fromStdString(hub_.Hub.SamplePicturePath));
  flower1_ = HideAndSeekFlower(0);
  flower2_ = HideAndSeekFlower(1);
  warp_ = HideAndSeekWarpMark();
  imlFire_ = Transparent(CutStrip(GamePictureOrResource("GAME_FIRE"), 30));
  imlEffect_ = Transparent(CutStrip(GamePictureOrResource("GAME_EFFECT"), 20));
  imlMyChara_ = hub_.imlAnime;
  // The animation list holds two frames per character, hence the division: 10 frames give 5
  // characters. The sound switches are passed as plain values read at this moment.
  model_ = std::make_unique<HideAndSeek>(
      hub_.Draws(), hub_.Hub, sounds_, &hub_.Records(),
      std::array<int, 3>{SheetPlayers(sheets_[0]), SheetPlayers(sheets_[1]), SheetPlayers(seekerSheet_)},
      static_cast<int>(imlMyChara_.size() / 2), sounds_.EffectsOn(), sounds_.CheersOn());
  // The callback holds this window's pointer; that works because the window owns the model and so
  // outlives it.
  model_->onContestStart = [this] { AppendContestCaption(); };
}

HideAndSeekWindow::~HideAndSeekWindow() = default;

void HideAndSeekWindow::StartGame() {
  // Fetched anew at each start, so a change to the hub's animation list since construction is
  // picked up.
  imlMyChara_ = hub_.imlAnime;
  model_->Show();
  PrepareHideAndSeekSprites();
}

void HideAndSeekWindow::PrepareHideAndSeekSprites() {
  imlA_ = WalkFrames(sheets_[0], model_->MyPlayerIndex);
  imlB_ = WalkFrames(sheets_[1], model_->OpponentPlayerIndex);
  // The result window gets the same indices, so they have to be passed on again whenever new
  // characters are chosen.
  hub_.ResultWindow().MyPlayerIndex = model_->MyPlayerIndex;
  hub_.ResultWindow().OpponentPlayerIndex = model_->OpponentPlayerIndex;
  // Without the seeker's sheet the seeker is simply not seen.
  imlC_.clear();
  if (!seekerSheet_.isNull()) imlC_ = WalkFrames(seekerSheet_, model_->SeekerIndex);
  // The sizes 110 and 40 are also built into the shadow and balloon centring (55 and 20 are their
  // halves), so change them together.
  imlLargeA_ = Stretched(imlA_, 110);
  imlLargeB_ = Stretched(imlB_, 110);
  imlSmallA_ = Stretched(imlA_, 40);
  imlSmallB_ = Stretched(imlB_, 40);
  // An unreadable bird picture leaves the birds unpainted; the game plays on.
  bird_ = LoadBirdPicture(QString::fromStdString(hub_.Hub.GamePictureFolder + "かくれんぼ_鳥.bmp"));
}

QuickTick HideAndSeekWindow::TickGame() {
  const HideAndSeekTickResult r = model_->Tick();
  QuickTick q;
  q.ended = r.ended;
  q.holdMs = r.holdMs;
  return q;
}

bool HideAndSeekWindow::GameKey(QKeyEvent* event) {
  // Outside the choosing phase the key is reported as not used; during it every key counts as
  // used, since each one settles the choice.
  if (!model_->Choosing()) return false;
  const int key = event->key();
  // Digits of the main row and of the number pad pick; any other key takes
  // the preset place.
  model_->KeyChoice(key >= Qt::Key_1 && key <= Qt::Key_8 ? key - Qt::Key_0 : 0);
  return true;
}

void HideAndSeekWindow::SceneMouseDown(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  // Each left click is passed on without asking Choosing here, unlike the keys.
  model_->MouseDown(at.x(), at.y());
}

// Picks the frame list that fits the hider's size, so one frame number works for all sizes. Giant
// is tested before small and wins if both marks are set. The reference points into a member and
// goes stale when the sprites are prepared again.
const std::vector<QImage>& HideAndSeekWindow::ListOf(int actor) const {
  const HideAndSeek& m = *model_;
  if (actor == 2) return imlC_;
  const HideAndSeekActor& a = m.Actors[static_cast<std::size_t>(actor)];
  if (a.Has(kMarkGiant)) return actor == 0 ? imlLargeA_ : imlLargeB_;
  if (a.Has(kMarkSmall)) return actor == 0 ? imlSmallA_ : imlSmallB_;
  return actor == 0 ? imlA_ : imlB_;
}

void HideAndSeekWindow::DrawCover(QPainter& p, int place, QRect rect, bool number) {
  const HideAndSeek& m = *model_;
  p.setPen(QPen(QColor(0xB0, 0x90, 0x10), 2));
  p.setBrush(QColor(0xFF, 0xEE, 0x30));
  // An outlined rectangle extends one pixel beyond its width and height, so it is shrunk by one to
  // stay inside rect.
  p.drawRect(rect.adjusted(0, 0, -1, -1));
  // A cover sinking in the reveal loses 9 of its 100 pixels per count: at count 7 it is 37 high
  // and keeps its leaves, at 8 it is 28 high and loses them.
  if (rect.height() > 30) {
    // Leaves painted on the cover so it looks like a bush screen.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF0, 0xD0, 0x10));
    for (int i = 0; i < 4; ++i)
      p.drawEllipse(QPoint(rect.left() + 14 + 24 * i, rect.bottom() - 14 - (i % 2) * 6), 10, 7);
  }
  if (!number) return;
  p.setFont(Points(hub_.Host().MainFontFace(), 24));
  const QString text = QString::number(m.PlaceNumbers[static_cast<std::size_t>(place)]);
  // Red marks the place the player picked by hand; a place taken by preset stays blue.
  const bool red = m.ManualThisRound && place == m.Actors[0].Place;
  p.setPen(red ? QColor(0xFF, 0, 0) : QColor(0, 0, 0xFF));
  const int tw = p.fontMetrics().horizontalAdvance(text);
  // QRect::right() is the last pixel inside, so 1 is added before halving. For a cover from 155 to
  // 254 the middle is 205. The ascent is added because drawText expects the baseline.
  p.drawText((rect.left() + rect.right() + 1 - tw) / 2, rect.top() + 10 + p.fontMetrics().ascent(), text);
}

void HideAndSeekWindow::DrawActorSprite(QPainter& p, int i) {
  const HideAndSeekSprite& sp = model_->Scene.actors[static_cast<std::size_t>(i)];
  DrawSpriteAt(p, ListOf(i), sp.frame, sp.x, sp.y);
}

void HideAndSeekWindow::DrawActor(QPainter& p, int i, bool sprite) {
  const HideAndSeek& m = *model_;
  const HideAndSeekActor& a = m.Actors[static_cast<std::size_t>(i)];
  const HideAndSeekSprite& sp = m.Scene.actors[static_cast<std::size_t>(i)];
  const bool reveal = m.RevealCount >= 0;
  // An invisible hider is not painted at all until the reveal, unless a
  // bird marked it too.
  if (i < 2 && !reveal && a.Has(kMarkInvisible) && !a.Has(kMarkBird)) return;
  if (i == 2 && imlC_.empty()) return;
  // A hider's shadow follows the state's Y, not the draw position, so it stays put when only the
  // sprite is shifted; the seeker's follows the sprite.
  const int feet = i == 2 ? sp.y : a.Y;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x30, 0x60, 0x30, 130));
  if (i < 2 && a.Has(kMarkGiant)) {
    const QSize s = sp.raised ? QSize(16, 4) : QSize(40, 10);
    p.drawEllipse(QRect(sp.x + 55 - s.width() / 2, feet + 69 - s.height() / 2, s.width(), s.height()));
  } else if (i < 2 && a.Has(kMarkSmall)) {
    const QSize s = sp.raised ? QSize(6, 2) : QSize(12, 4);
    p.drawEllipse(QRect(sp.x + 20 - s.width() / 2, feet + 69 - s.height() / 2, s.width(), s.height()));
  } else {
    const QSize s = sp.raised ? QSize(16, 4) : QSize(30, 8);
    p.drawEllipse(QRect(sp.x + 35 - s.width() / 2, feet + 70 - s.height() / 2, s.width(), s.height()));
  }
  p.setBrush(QColor(0x6A, 0x50, 0x30, 170));
  // Footprints alternate between two feet: odd entries lie 5 pixels further right and 9 higher
  // than even ones.
  for (std::size_t j = 0; j < a.Trail.size(); ++j) {
    const HideAndSeekPoint t = a.Trail[j];
    if (j % 2 == 0)
      p.drawEllipse(QRect(QPoint(t.x + 15, t.y + 70), QPoint(t.x + 24, t.y + 74)));
    else
      p.drawEllipse(QRect(QPoint(t.x + 20, t.y + 61), QPoint(t.x + 29, t.y + 65)));
  }
  if (!sprite) return;
  // Giants and peekers get only shadow and footprints here; DrawScene paints their sprites later,
  // over the covers behind them.
  if (i < 2 && (a.Has(kMarkGiant) || a.Has(kMarkPeeker))) return;
  DrawActorSprite(p, i);
}

// Centres the text over the sprite, taking 110, 40 or 70 pixels as its width by the actor's size.
void HideAndSeekWindow::DrawHideAndSeekBalloon(QPainter& p, int actor, int x, int y, const QString& text) {
  const HideAndSeekActor& a = model_->Actors[static_cast<std::size_t>(actor)];
  p.setFont(Points(hub_.Host().MainFontFace(), 10));
  const int w = p.fontMetrics().horizontalAdvance(text);
  int tx, ty;
  if (actor < 2 && a.Has(kMarkGiant)) {
    tx = x + (110 - w) / 2;
    ty = y - 23;
  } else if (actor < 2 && a.Has(kMarkSmall)) {
    tx = x + (40 - w) / 2;
    // On a small hider this call sits 30 pixels above its other lines, which can be painted in the
    // same scene.
    ty = y - (text == "まーだだよ" ? 58 : 28);
  } else {
    tx = x + (70 - w) / 2;
    ty = y - 28;
  }
  ty += p.fontMetrics().ascent();
  p.setPen(Qt::white);
  // White copies shifted to all sides form a rim, so the black text stays readable on any
  // background.
  for (QPoint d : {QPoint(1, 2), QPoint(2, 0), QPoint(1, -2), QPoint(0, 2), QPoint(0, -2), QPoint(-1, 2),
                   QPoint(-2, 0), QPoint(-1, -2), QPoint(0, 0)})
    p.drawText(tx + d.x(), ty + d.y(), text);
  p.setPen(Qt::black);
  p.drawText(tx, ty, text);
}

void HideAndSeekWindow::DrawScene() {
  const HideAndSeek& m = *model_;
  const HideAndSeekScene& s = m.Scene;
  const int t = s.tick;
  QPainter p(&scene_);
  p.setRenderHint(QPainter::Antialiasing);
  const QString face = hub_.Host().MainFontFace();
  p.fillRect(scene_.rect(), QColor(0x66, 0xEE, 0x66));
  // The path the characters walk along.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xD8, 0xC8, 0x90));
  p.drawRoundedRect(QRect(40, 280, 680, 30), 15, 15);
  p.drawImage(690, 370, flower2_);
  p.drawImage(660, 400, flower1_);
  // The opening is a complete picture of its own and returns before anything of a round is
  // painted.
  if (m.Opening) {
    if (hub_.Hub.ContestGame) {
      p.setFont(Points(face, 16));
      DrawContestLabel(p, width(), 200);
    }
    p.setFont(Points(face, 32));
    // The window title stands in when no caption was kept.
    DrawRimmedCaption(p, W, KeptCaption().isEmpty() ? windowTitle() : KeptCaption(), 120);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0x40, 0x40, 120));
    p.drawEllipse(QRect(QPoint(250, 366), QPoint(280, 374)));
    p.drawEllipse(QRect(QPoint(350, 366), QPoint(380, 374)));
    for (std::size_t k = 0; k < s.cheerFrames.size(); ++k)
      DrawSpriteAt(p, imlMyChara_, s.cheerFrames[k], 105 + 90 * static_cast<int>(k), 15);
    DrawSpriteAt(p, imlFire_, t % 2, 300, 310);
    // Frame 0 is unmirrored and frame 2 mirrored, so the two hiders face opposite ways.
    DrawSpriteAt(p, imlA_, 0, 230, 300);
    DrawSpriteAt(p, imlB_, 2, 330, 300);
    DrawSpriteAt(p, imlC_, 2, 400, 250);
    return;
  }
  const bool reveal = m.RevealCount >= 0;
  const HideAndSeekActor& seeker = m.Actors[2];
  // The round label.
  p.setFont(Points(face, 35));
  p.setPen(QColor(0xFF, 0xFF, 0x00));
  p.drawText(15, 15 + p.fontMetrics().ascent(), QString("%1R").arg(m.RoundNo));
  // The cheering characters.
  for (std::size_t k = 0; k < s.cheerFrames.size(); ++k) {
    DrawSpriteAt(p, imlMyChara_, s.cheerFrames[k], 105 + 90 * static_cast<int>(k), 15);
    // The effect list needs an entry for every cheering frame even during play, because the entry
    // is accessed before reveal is tested.
    const HideAndSeekSprite& e = s.cheerEffects[k];
    if (reveal && e.frame >= 0) DrawSpriteAt(p, imlEffect_, e.frame, e.x, e.y);
  }
  // The actors back to front, without giants and peekers.
  for (int i : s.order) DrawActor(p, i, true);
  // Covers behind the giants and the peekers; in the reveal a peeker's
  // own sinking cover.
  const auto coverRect = [](int place) {
    // The model's right and bottom lie outside the rectangle while QRect's corners lie inside,
    // hence the minus one.
    const HideAndSeekRect c = HideAndSeekCover(place);
    return QRect(QPoint(c.left, c.top), QPoint(c.right - 1, c.bottom - 1));
  };
  const auto sinking = [&](int place) {
    QRect r = coverRect(place);
    // Moving only the top keeps the bottom edge on the ground. Place 0 spans 320 to 419; at count
    // 5 its top is 365 and 55 pixels remain. At count 11 one pixel is left and at 12 none, which
    // is why covers are painted only up to 11.
    r.setTop(r.top() + 9 * m.RevealCount);
    return r;
  };
  if (!reveal) {
    for (int place : s.coversBehind) DrawCover(p, place, coverRect(place), true);
  } else if (m.RevealCount <= 11) {
    for (int h = 0; h < 2; ++h) {
      const HideAndSeekActor& a = m.Actors[static_cast<std::size_t>(h)];
      // Number 0 means the place has no cover to paint.
      if (a.Has(kMarkPeeker) && a.Place >= 0 && m.PlaceNumbers[static_cast<std::size_t>(a.Place)] != 0)
        DrawCover(p, a.Place, sinking(a.Place), false);
    }
  }
  // Giants and peekers.
  for (int i : s.order)
    if (i < 2 && (m.Actors[static_cast<std::size_t>(i)].Has(kMarkGiant) ||
                  m.Actors[static_cast<std::size_t>(i)].Has(kMarkPeeker)))
      DrawActorSprite(p, i);
  if (!reveal) {
    // The other covers, from place 7 down.
    for (int place = kHideAndSeekPlaces - 1; place >= 0; --place) {
      if (m.PlaceNumbers[static_cast<std::size_t>(place)] == 0) continue;
      // These were already painted behind the giants and peekers; a second time here would hide
      // those hiders.
      if (std::find(s.coversBehind.begin(), s.coversBehind.end(), place) != s.coversBehind.end()) continue;
      const HideAndSeekBird* carrier = nullptr;
      // Once a closing bird flies off, the cover hangs below it and moves with it. Stage 3 is
      // included although the bird is no longer painted then, or the cover would jump back to its
      // place.
      for (const HideAndSeekBird& b : m.Birds)
        if (b.Closing && b.Place == place && (b.Stage == 2 || b.Stage == 3)) carrier = &b;
      if (carrier) {
        DrawCover(p, place,
                  QRect(QPoint(carrier->X - 20, carrier->Y + 60), QPoint(carrier->X + 79, carrier->Y + 159)),
                  true);
        continue;
      }
      const HideAndSeekPoint d = s.coverShake[static_cast<std::size_t>(place)];
      DrawCover(p, place, coverRect(place).translated(d.x, d.y), true);
    }
    // The warp mark.
    if (s.warpShown) p.drawImage(m.WarpPos.x + 5, m.WarpPos.y + 8, warp_);
    // Balloons, the marks beside hidden hiders, the birds.
    const HideAndSeekActor& own = m.Actors[0];
    const auto spriteOf = [&s](int i) { return s.actors[static_cast<std::size_t>(i)]; };
    if (own.Laps > 0) DrawHideAndSeekBalloon(p, 0, spriteOf(0).x, spriteOf(0).y, "どこにしよう");
    // The two calls take turns of 25 ticks: tick 60 gives 10 and the seeker asks, tick 30 gives 30
    // and the opponent answers.
    if (t % 50 < 25)
      DrawHideAndSeekBalloon(p, 2, spriteOf(2).x, spriteOf(2).y, "もーいーかい？");
    else
      DrawHideAndSeekBalloon(p, 1, spriteOf(1).x, spriteOf(1).y, "まーだだよ");
    for (int h = 0; h < 2; ++h) {
      const HideAndSeekActor& a = m.Actors[static_cast<std::size_t>(h)];
      const HideAndSeekSprite sp = spriteOf(h);
      if (!a.Arrived) continue;
      if (!a.Speech.empty()) DrawHideAndSeekBalloon(p, h, sp.x, sp.y, QString::fromStdString(a.Speech));
      // Bird is checked before it is used as an index. The idle stage is 255, so the test for 2 or
      // more alone would count an idle bird as gone.
      const bool birdGone = a.Has(kMarkBird) && a.Bird >= 0 &&
                            m.Birds[static_cast<std::size_t>(a.Bird)].Stage >= 2 &&
                            m.Birds[static_cast<std::size_t>(a.Bird)].Stage != kBirdIdle;
      if (birdGone && a.Speech.empty()) DrawHideAndSeekBalloon(p, h, sp.x, sp.y, ".....");
      if (a.Has(kMarkPeeker) && a.Speech.empty()) DrawHideAndSeekBalloon(p, h, sp.x, sp.y, "？");
      if (seeker.Walking()) {
        if (a.Has(kMarkBird) || a.Has(kMarkPeeker))
          DrawSpriteAt(p, imlEffect_, 0, a.X + 50, a.Y);
        else if (a.Has(kMarkGiant))
          DrawSpriteAt(p, imlEffect_, 0, a.X + 50, a.Y - 20);
      }
    }
    if (!bird_.isNull())
      for (const HideAndSeekBird& b : m.Birds)
        if (b.Place >= 0 && b.Stage <= 2) p.drawImage(b.X, b.Y, bird_);
    return;
  }
  // The reveal: hiders in front again, the sinking covers.
  const bool giant = m.Actors[0].Has(kMarkGiant) || m.Actors[1].Has(kMarkGiant);
  // Painted again so that the seeker stands in front of a giant, whose sprite came after the first
  // pass.
  if (giant) DrawActor(p, 2, true);
  for (int h = 0; h < 2; ++h)
    if (m.Actors[static_cast<std::size_t>(h)].Has(kMarkInvisible)) DrawActorSprite(p, h);
  if (m.RevealCount <= 11) {
    for (int place = 0; place < kHideAndSeekPlaces; ++place) {
      if (m.PlaceNumbers[static_cast<std::size_t>(place)] == 0) continue;
      // A peeker's own cover was already painted behind it; skipping it here keeps the peeker
      // visible in front.
      bool peekersOwn = false;
      for (int h = 0; h < 2; ++h)
        peekersOwn = peekersOwn || (m.Actors[static_cast<std::size_t>(h)].Has(kMarkPeeker) &&
                                    m.Actors[static_cast<std::size_t>(h)].Place == place);
      if (!peekersOwn) DrawCover(p, place, sinking(place), false);
    }
    const bool peekOrBird = m.Actors[0].Has(kMarkPeeker) || m.Actors[1].Has(kMarkPeeker) ||
                            m.Actors[0].Has(kMarkBird) || m.Actors[1].Has(kMarkBird);
    // The covers just painted may overlap the seeker, so in these cases its sprite is put on top
    // again.
    if (peekOrBird) DrawActorSprite(p, 2);
  }
  // The talk lines.
  const int found = m.FoundHider();
  for (int h = 0; h < 2; ++h) {
    const HideAndSeekActor& a = m.Actors[static_cast<std::size_t>(h)];
    // The found hider's line waits until count 11, when its cover has all but sunk; the other
    // hider's shows at once. With nobody found, found is -1 and neither line waits.
    if (a.Speech.empty() || (found == h && m.RevealCount <= 10)) continue;
    const HideAndSeekSprite& sp = s.actors[static_cast<std::size_t>(h)];
    DrawHideAndSeekBalloon(p, h, sp.x, sp.y, QString::fromStdString(a.Speech));
  }
}

void RegisterHideAndSeek() {
  RegisterGameWindow(static_cast<int>(GameKind::HideAndSeek),
                     [](GameHubWindow& hub, const GamePreset& preset, GameReadBack&) {
                       auto window = std::make_unique<HideAndSeekWindow>(hub);
                       // Set before exec, because the opening may show the window title as its
                       // caption.
                       window->setWindowTitle(QString::fromStdString(preset.caption));
                       // Blocks until the window closes. Any result other than yes or no counts as
                       // cancel, and the window is destroyed on return.
                       const int result = window->exec();
                       return result == kQuickModalYes  ? GameModal::Yes
                              : result == kQuickModalNo ? GameModal::No
                                                        : GameModal::Cancel;
                     });
}

}  // namespace pm::games
