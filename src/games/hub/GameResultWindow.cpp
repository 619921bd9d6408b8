/*
 * Shows how a game ended as an animated scene, painted into one image that a paint box displays.
 * The public fields have to be set before showing: showEvent reads them to build the sprites and
 * the link, hands a recorded code to the records, draws the first scene and starts the timer. Each
 * tick then repaints the whole image until closing stops the timer. Mouse and key events of the
 * panel and the button arrive through eventFilter, which decides whether the link is hot;
 * DrawScene colours it accordingly.
 */
#include "games/hub/GameResultWindow.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "games/GameDraws.h"
#include "games/GamePictures.h"
#include "games/TeamSheets.h"
#include "games/hub/GameHubHost.h"
#include "games/hub/GameHubWindow.h"
#include "games/hub/GameWindowParts.h"
#include "games/hub/GameWindows.h"
#include "games/hub/HubPictures.h"

namespace pm::games {
namespace {
constexpr int kWidth = 340;
constexpr int kHeight = 240;

std::vector<QImage> Strip(const std::string& name, int width) {
  std::vector<QImage> cells;
  for (const QImage& cell : CutStrip(GameBuiltinPicture(name), width))
    cells.push_back(WhiteTransparent(cell));
  return cells;
}

}  // namespace

GameResultWindow::GameResultWindow(GameHubWindow& hub, QWidget* parent) : QDialog(parent), hub_(hub) {
  setObjectName("TFormGameWinMes");
  setWindowTitle("ゲーム対決");
  setFixedSize(kWidth, kHeight);
  // The paint box keeps a reference to this member, so DrawScene paints into the same image and
  // just asks for an update.
  scene_ = QImage(kWidth, kHeight, QImage::Format_RGB32);
  scene_.fill(Qt::white);
  scenePanel = new ScenePaintBox(scene_, this);
  scenePanel->setObjectName("imOmote");
  scenePanel->setGeometry(0, 0, kWidth, kHeight);
  scenePanel->installEventFilter(this);
  btClose = new QPushButton("閉じる", this);
  btClose->setObjectName("btClose");
  btClose->setFont(GameWindowFont("ＭＳ ゴシック", 9));
  btClose->setToolTip("このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>, <Esc>");
  btClose->setGeometry((kWidth - 72) / 2, kHeight - 32, 72, 24);
  btClose->installEventFilter(this);
  connect(btClose, &QPushButton::clicked, this, [this] { close(); });
  animationTimer = new QTimer(this);
  animationTimer->setObjectName("Timer1");
  animationTimer->setInterval(150);
  connect(animationTimer, &QTimer::timeout, this, &GameResultWindow::AnimationTick);
  for (int i = 0; i < 3; ++i) backgrounds_[i] = WinMesBackground(i);
  imlEffect_ = Strip("GAME_EFFECT", 20);
  imlFire_ = Strip("GAME_FIRE", 30);
}

void GameResultWindow::SetFields(const ResultWindowFields& fields) {
  setWindowTitle(QString::fromStdString(fields.Caption));
  ShownKind = fields.ShownKind;
  Outcome = fields.Outcome;
  Headline = fields.Headline;
  Subline = fields.Subline;
  CodeText = fields.CodeText;
}

void GameResultWindow::PrepareSprites() {
  QImage own, opponent;
  LoadTeamPictures(hub_.Hub, own, opponent);
  // Player k owns frames 2k and 2k + 1 of a sheet: k = 3 takes frames 6 and 7. The opponent's
  // mirrored pair goes first, so DrawScene can use indexes 0 and 1 for both sides and still have
  // them face opposite ways.
  const auto player = [](const QImage& sheet, int k, bool mirroredFirst) {
    std::vector<QImage> list;
    if (k < 0 || k >= SheetPlayers(sheet)) return list;  // an index outside the sheet draws nothing
    const QImage a = SheetFrame(sheet, 2 * k), b = SheetFrame(sheet, 2 * k + 1);
    const QImage ma = MirrorBitmap(a), mb = MirrorBitmap(b);
    if (mirroredFirst)
      list = {ma, mb, a, b};
    else
      list = {a, b, ma, mb};
    return list;
  };
  imlA_ = player(own, MyPlayerIndex, false);
  imlB_ = player(opponent, OpponentPlayerIndex, true);
}

void GameResultWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (QScreen* s = screen()) {
    const QRect area = s->geometry();
    move(area.left() + (area.width() - frameGeometry().width()) / 2,
         area.top() + (area.height() - frameGeometry().height()) / 2);
  }
  PrepareSprites();
  const QString face = hub_.Host().MainFontFace();
  setFont(GameWindowFont(face, 9));
  btClose->setFont(GameWindowFont(face, 9));
  linkText_.clear();
  linkRect_ = QRect();
  linkHot_ = false;
  // Kind 7 gets its link even when no long game is open; LinkClicked checks for that.
  if (ShownKind == 7) {
    linkText_ = "打撃データ表示";
  } else if (ShownKind == 8 && hub_.OpenLongGame() && hub_.OpenLongGame()->ReplayKept()) {
    linkText_ = "ﾘﾌﾟﾚｲ手動保存";
  }
  const QFontMetrics small(GameWindowFont("ＭＳ ゴシック", 10));
  if (!linkText_.empty()) {
    // Measured in the font that DrawScene uses for the link, so that the text and the sensitive
    // area coincide.
    const int w = small.horizontalAdvance(QString::fromStdString(linkText_));
    linkRect_ = QRect(kWidth - 8 - w, kHeight - 12 - small.height(), w, small.height());
  }
  // The y here is the text's lower edge, 228; DrawScene takes off the descent to get the baseline.
  codePos_ = QPoint(8, kHeight - 12);
  bool timer = true;
  if (IsRecordedCode(hub_.Hub.ResultCode)) {
    const RecordAnswer answer =
        hub_.Records().RecordGameResult(hub_.Hub, 4, hub_.Hub.ResultCode, hub_.Hub.ResultDigits);
    // The records could not reach the contest: the window stands still so
    // that the message of the records is not drawn over.
    if (answer == RecordAnswer::SocketError) timer = false;
  }
  // Drawn before the timer starts, so the window has a scene at once and also when the timer stays
  // off.
  DrawScene();
  if (timer) animationTimer->start();
}

void GameResultWindow::closeEvent(QCloseEvent* event) {
  animationTimer->stop();
  QDialog::closeEvent(event);
}

void GameResultWindow::done(int result) {
  animationTimer->stop();
  QDialog::done(result);
}

void GameResultWindow::AnimationTick() {
  DrawScene();
  // Counted after drawing, so the first tick repeats the sprite frame that showEvent drew. The
  // count runs on over later showings; DrawScene uses its parity alone.
  ++tickCount_;
}

// The headline moves up 8 dots to make room for the subline at 70; outcome 2 takes the higher
// place even without one.
int GameResultWindow::HeadlineY() const { return (Outcome == 2 || !Subline.empty()) ? 24 : 32; }

void GameResultWindow::DrawScene() {
  QPainter p(&scene_);
  p.setRenderHint(QPainter::TextAntialiasing);
  const QString face = font().family();
  const int f = static_cast<int>(tickCount_ % 2);
  // Limits the index to the three backgrounds: an Outcome of 5 is drawn as 2.
  const int outcome = std::clamp(Outcome, 0, 2);
  const QColor main = outcome == 0 ? QColor(0, 0, 0xFF) : outcome == 1 ? QColor(0, 0, 0) : QColor(0, 0x80, 0);
  p.drawImage(0, 0, backgrounds_[outcome]);

  // Takes y as the top of the text and adds the ascent, since drawText wants the baseline. The
  // yellow copy goes first as a shadow: a text 200 wide starts at x = 70, its shadow at 72.
  const auto centred = [&](const std::string& text, int points, int y) {
    if (text.empty()) return;
    p.setFont(GameWindowFont(face, points));
    const QString t = QString::fromStdString(text);
    const int w = p.fontMetrics().horizontalAdvance(t);
    const int x = (kWidth - w) / 2;
    const int base = y + p.fontMetrics().ascent();
    p.setPen(QColor(0xFF, 0xFF, 0));
    p.drawText(x + 2, base, t);
    p.setPen(main);
    p.drawText(x, base, t);
  };
  centred(Headline, 28, HeadlineY());
  centred(Subline, 18, 70);

  // r1 to r4: the effects' jitter, new for every scene.
  DrawGenerators& g = hub_.Draws().Generators();
  // All four are taken for every outcome, so a scene uses the same number of draws even where the
  // fire needs none.
  const int r1 = g.SimpleRandom(2), r2 = g.SimpleRandom(2), r3 = g.SimpleRandom(2), r4 = g.SimpleRandom(2);
  switch (outcome) {
    case 0:
      // The own player hops: y is 110 for f = 0 and 100 for f = 1, while the opponent keeps frame
      // 0 in place. Case 1 swaps the roles.
      DrawSpriteAt(p, imlA_, f, 60, 110 - 10 * f);
      DrawSpriteAt(p, imlB_, 0, 200, 110);
      DrawSpriteAt(p, imlEffect_, 1, 40 - 5 * r2, 100 + 5 * r1);
      DrawSpriteAt(p, imlEffect_, 1, 130 - 5 * r4, 110 + 5 * r3);
      DrawSpriteAt(p, imlEffect_, 0, 265, 105);
      break;
    case 1:
      DrawSpriteAt(p, imlA_, 0, 60, 110);
      DrawSpriteAt(p, imlB_, f, 200, 110 - 10 * f);
      DrawSpriteAt(p, imlEffect_, 0, 45, 105);
      DrawSpriteAt(p, imlEffect_, 1, 270 + 5 * r2, 100 + 5 * r1);
      DrawSpriteAt(p, imlEffect_, 1, 180 + 5 * r4, 110 + 5 * r3);
      break;
    default:
      DrawSpriteAt(p, imlA_, 0, 60, 110);
      DrawSpriteAt(p, imlB_, 0, 200, 110);
      DrawSpriteAt(p, imlFire_, f, 150, 130);
      break;
  }
  p.setFont(GameWindowFont("ＭＳ ゴシック", 10));
  p.setPen(main);
  p.drawText(codePos_.x(), codePos_.y() - p.fontMetrics().descent(), QString::fromStdString(CodeText));
  if (!linkText_.empty()) {
    p.setPen(linkHot_ ? QColor(0xFF, 0xFF, 0) : palette().color(QPalette::WindowText));
    p.drawText(linkRect_, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(linkText_));
  }
  p.end();
  scenePanel->update();
}

void GameResultWindow::LinkClicked() {
  LongGameWindow* game = hub_.OpenLongGame();
  if (!game) return;
  if (ShownKind == 7)
    game->ShowBattingData();
  else if (ShownKind == 8)
    game->SaveReplayManually();
}

bool GameResultWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scenePanel) {
    if (event->type() == QEvent::MouseMove) {
      // Moves arrive without a pressed button because the paint box tracks the mouse. The new
      // colour appears with the next scene.
      linkHot_ =
          !linkText_.empty() && linkRect_.contains(static_cast<QMouseEvent*>(event)->position().toPoint());
    } else if (event->type() == QEvent::MouseButtonRelease) {
      if (linkHot_) LinkClicked();
    }
  }
  if (event->type() == QEvent::KeyPress) {
    // keyPressEvent marks the event accepted or ignored: handled keys stop here, others such as
    // Space go on to the button.
    keyPressEvent(static_cast<QKeyEvent*>(event));
    return event->isAccepted();
  }
  if (event->type() == QEvent::KeyRelease) {
    keyReleaseEvent(static_cast<QKeyEvent*>(event));
    // The button still needs the release, as it clicks when Space is let go.
    return false;
  }
  return QDialog::eventFilter(watched, event);
}

void GameResultWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_F4:
      btClose->click();
      event->accept();
      return;
    case Qt::Key_F1:
      hub_.Host().ShowHelpContext();
      event->accept();
      return;
    default:
      event->ignore();
  }
}

void GameResultWindow::keyReleaseEvent(QKeyEvent* event) { hub_.Host().MainFormKeyUp(*event); }

}  // namespace pm::games
