/*
 * Runs the roulette chance as a dialog around a RouletteSpin that SetSpin hands in; without one
 * the button and timer handlers do nothing. Clicks on the challenge and item buttons write
 * Challenge and ChosenKind into the spin, and the start button then starts the timer and later
 * asks for the stop. Each timer event makes one Tick of the spin and turns the result into sounds,
 * labels, button states and a new target angle. The wheel follows that target on a timer of its
 * own, so its picture has no influence on the result. Closing settles a spin still under way and
 * ends the dialog.
 */
#include "rewards/roulette/RouletteWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadialGradient>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "foundation/platform/Messages.h"
#include "foundation/sound/EffectSound.h"
#include "foundation/text/JapaneseText.h"
#include "foundation/text/QtText.h"

namespace pm {

namespace {

// The kinds' colours on the wheel: bright for the common items, gold for
// the rare ones.
const QColor kKindColours[10] = {
    QColor(0xFF, 0x6B, 0x6B), QColor(0xFF, 0xB3, 0x47), QColor(0xFF, 0xE0, 0x4A), QColor(0x8B, 0xE0, 0x5A),
    QColor(0x4A, 0xD3, 0xC8), QColor(0x5A, 0xA8, 0xFF), QColor(0x9B, 0x7B, 0xFF), QColor(0xFF, 0x7B, 0xD5),
    QColor(0xFF, 0xD7, 0x00), QColor(0xFF, 0xF4, 0xB0),
};

// The item pictures keep white as their see-through colour (as the
// image list draws them); on the coloured wheel it is made transparent.
QImage WhiteTransparent(const QImage& picture) {
  // ARGB32 gives one QRgb with alpha per pixel, which the loop below writes directly. The source
  // picture stays as it was, because scanLine detaches the copy. A pixel of 250, 249, 255 becomes
  // transparent, while one with a channel at 247 keeps its colour.
  QImage img = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x)
      if (qRed(line[x]) >= 248 && qGreen(line[x]) >= 248 && qBlue(line[x]) >= 248)
        line[x] = qRgba(0, 0, 0, 0);
  }
  return img;
}

}  // namespace

// Each event closes 35 % of the gap between the angle and the target. A move of one segment leaves
// gaps of 36, 23.4, 15.2 and so on, and falls below half a degree after ten steps, about 300 ms.
// At a tick of 100 ms the wheel therefore trails the marker and turns evenly instead of jumping.
RouletteWheel::RouletteWheel(QWidget* parent) : QWidget(parent) {
  auto* t = new QTimer(this);
  t->setInterval(30);
  // The wheel eases towards the angle the spin set (a picture only).
  connect(t, &QTimer::timeout, this, [this] {
    const double target = property("target").toDouble();
    // Inside half a degree the angle snaps to the target, since the easing alone would only creep
    // nearer. Once both are equal nothing is repainted, so a resting wheel costs no drawing.
    if (std::abs(target - angle) < 0.5) {
      if (angle != target) {
        angle = target;
        update();
      }
      return;
    }
    angle += (target - angle) * 0.35;
    update();
  });
  t->start();
  // The target is a dynamic property of the widget, which the window reads back and raises during
  // a spin. It is not wrapped at 360, so adding 36 turns the wheel forward and never back.
  setProperty("target", 0.0);
}

void RouletteWheel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // The top 14 pixels are kept free for the pointer. At the window's 220 x 236 this gives side
  // 220, centre (110, 124) and r 104; the rim then begins at y 14 and the pointer's tip at y 30
  // reaches just into the segments.
  const int side = std::min(width(), height() - 14);
  const QPointF c(width() / 2.0, 14 + side / 2.0);
  const double r = side / 2.0 - 6;
  // The rim: a golden ring with lamps.
  QRadialGradient rim(c, r + 6);
  rim.setColorAt(0.85, QColor(0xFF, 0xD7, 0x40));
  rim.setColorAt(1.0, QColor(0xC0, 0x80, 0x10));
  p.setPen(Qt::NoPen);
  p.setBrush(rim);
  p.drawEllipse(c, r + 6, r + 6);
  // Twenty lamps stand 18 degrees apart and turn at a quarter of the wheel's speed, 9 degrees for
  // one segment. The lit flag swaps the colours of the even and odd lamps.
  for (int i = 0; i < 20; ++i) {
    const double a = (i * 18 + angle / 4) * M_PI / 180;
    p.setBrush((i % 2 == 0) != lit ? QColor(0xFF, 0xFF, 0xE0) : QColor(0xFF, 0x90, 0x30));
    p.drawEllipse(QPointF(c.x() + (r + 2) * std::sin(a), c.y() - (r + 2) * std::cos(a)), 3, 3);
  }
  // Ten segments, kind k centred at k x 36 degrees from the top, turned.
  const QRectF box(c.x() - r + 4, c.y() - r + 4, 2 * (r - 4), 2 * (r - 4));
  for (int k = 0; k < 10; ++k) {
    // The middle of the segment in degrees clockwise from the top. For kind 0 at angle 0 the pie
    // starts at 90 - 0 - 18 = 72 and spans 36 to 108, so it is centred on Qt's 90, which is twelve
    // o'clock.
    const double mid = k * 36 + angle;
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(kKindColours[k]);
    // Qt counts from three o'clock, anticlockwise, in 1/16 degrees.
    p.drawPie(box, static_cast<int>((90 - mid - 18) * 16), 36 * 16);
    const double a = mid * M_PI / 180;
    const QPointF at(c.x() + (r - 4) * 0.66 * std::sin(a), c.y() - (r - 4) * 0.66 * std::cos(a));
    const std::size_t i = static_cast<std::size_t>(k);
    if (i < pictures.size() && !pictures[i].isNull()) {
      // Moving the origin and then rotating turns the picture with its segment, its top pointing
      // outwards. The restore is needed so that the next segment is drawn in the plain coordinates
      // again.
      p.save();
      p.translate(at);
      p.rotate(mid);
      p.drawImage(QRectF(-13, -13, 26, 26), pictures[i]);
      p.restore();
    } else {
      // A kind without a picture shows the digit of its key: kinds 0 to 8 show 1 to 9, and kind 9
      // shows 0.
      p.setPen(Qt::black);
      p.drawText(QRectF(at.x() - 12, at.y() - 10, 24, 20), Qt::AlignCenter, QString::number((k + 1) % 10));
    }
  }
  // The hub.
  QRadialGradient hub(c, 18);
  hub.setColorAt(0, Qt::white);
  hub.setColorAt(1, QColor(0xE0, 0x30, 0x30));
  p.setPen(QPen(QColor(0x80, 0x10, 0x10), 2));
  p.setBrush(hub);
  p.drawEllipse(c, 16, 16);
  // The pointer at the top.
  QPainterPath pointer;
  pointer.moveTo(c.x() - 13, 2);
  pointer.lineTo(c.x() + 13, 2);
  pointer.lineTo(c.x(), 30);
  pointer.closeSubpath();
  p.setPen(QPen(QColor(0x70, 0x00, 0x00), 2));
  p.setBrush(lit ? QColor(0xFF, 0xF0, 0x40) : QColor(0xE8, 0x20, 0x20));
  p.drawPath(pointer);
}

// Builds the fixed layout with the item buttons off and the spin timer standing still. The widgets
// and the timer are children of the window, so Qt deletes them with it. EnableDrawnKinds has to
// run afterwards before an item can be chosen.
RouletteWindow::RouletteWindow(QWidget* mainWindow, RouletteWindowHost host)
    : QDialog(mainWindow), host_(std::move(host)) {
  setObjectName(QStringLiteral("FormRuretChance"));
  setWindowTitle(QStringLiteral("ルーレットチャンス"));
  setModal(true);
  setFixedSize(560, 400);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xFF, 0xF8, 0xE0));
  setPalette(pal);

  lbTitle = new QLabel(this);
  lbTitle->setObjectName(QStringLiteral("lbTitle"));
  lbTitle->setGeometry(8, 6, 544, 44);
  lbTitle->setAlignment(Qt::AlignCenter);
  lbTitle->setStyleSheet(QStringLiteral(
      "QLabel { color: #D01010; border: 3px solid #FF9020; border-radius: 12px;"
      " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFA0, stop:1 #FFD060); }"));

  wheel = new RouletteWheel(this);
  wheel->setGeometry(8, 56, 220, 236);

  pnBtns = new QWidget(this);
  pnBtns->setObjectName(QStringLiteral("pnBtns"));
  pnBtns->setGeometry(236, 58, 316, 150);
  sbRankUpChallenge = new QToolButton(pnBtns);
  sbRankUpChallenge->setObjectName(QStringLiteral("sbCha1"));
  sbRankUpChallenge->setText(QStringLiteral("ランクアップ・チャレンジ"));
  sbRankUpChallenge->setGeometry(0, 0, 154, 40);
  sbStraightChallenge = new QToolButton(pnBtns);
  sbStraightChallenge->setObjectName(QStringLiteral("sbCha2"));
  sbStraightChallenge->setText(QStringLiteral("ストレート・チャレンジ"));
  sbStraightChallenge->setGeometry(160, 0, 154, 40);
  for (QToolButton* b : {sbRankUpChallenge, sbStraightChallenge}) {
    b->setCheckable(true);
    b->setStyleSheet(
        QStringLiteral("QToolButton { background: #E8F4FF; border: 2px solid #5090D0; border-radius: 8px; }"
                       " QToolButton:checked { background: #FFB040; border-color: #D06000; color: white; "
                       "font-weight: bold; }"));
    // The clicked signal comes from a click and not from setChecked, so releasing the other button
    // does not run this handler again. Clicking a checked button releases it, which leaves no
    // challenge chosen.
    connect(b, &QToolButton::clicked, this, [this, b] {
      // The two challenges release each other.
      if (b->isChecked())
        (b == sbRankUpChallenge ? sbStraightChallenge : sbRankUpChallenge)->setChecked(false);
      challengeButtonClick();
    });
  }
  for (int i = 0; i < 10; ++i) {
    auto* b = new QToolButton(pnBtns);
    b->setObjectName(QStringLiteral("sb%1").arg(i));
    b->setCheckable(true);
    // Two rows of five: button 7 is in column 2 of row 1, at x 2 x 62 + 6 = 130 and y 50 + 50 =
    // 100.
    b->setGeometry((i % 5) * 62 + 6, 50 + (i / 5) * 50, 48, 46);
    b->setIconSize(QSize(38, 38));
    b->setStyleSheet(
        QStringLiteral("QToolButton { background: white; border: 2px solid #C0C0C0; border-radius: 8px; }"
                       " QToolButton:checked { background: #FFF060; border: 3px solid #FF4000; }"
                       " QToolButton:disabled { background: #E8E8E8; }"));
    connect(b, &QToolButton::clicked, this, [this, i] {
      // One item at a time: pressing one releases the others.
      if (sb[static_cast<std::size_t>(i)]->isChecked())
        for (int j = 0; j < 10; ++j)
          if (j != i) sb[static_cast<std::size_t>(j)]->setChecked(false);
      itemButtonClick();
    });
    sb[static_cast<std::size_t>(i)] = b;
  }

  messageLine1 = new QLabel(this);
  messageLine1->setObjectName(QStringLiteral("Label1"));
  // The two message lines reach from the wheel to the window's edge: the
  // longest message ("チャレンジ成功です。…") needs their whole width.
  messageLine1->setGeometry(230, 214, 326, 22);
  messageLine2 = new QLabel(this);
  messageLine2->setObjectName(QStringLiteral("Label2"));
  messageLine2->setGeometry(230, 236, 326, 22);
  lbBonus = new QLabel(this);
  lbBonus->setObjectName(QStringLiteral("lbBonus"));
  lbBonus->setGeometry(236, 262, 316, 26);
  lbBonus->setStyleSheet(QStringLiteral("QLabel { color: #C00060; font-weight: bold; }"));
  for (QLabel* l : {messageLine1, messageLine2}) l->setWordWrap(false);

  btStart = new QPushButton(QStringLiteral("スタート"), this);
  btStart->setObjectName(QStringLiteral("btStart"));
  btStart->setGeometry(236, 300, 190, 52);
  // With auto default, Enter clicks the focused button just as Space does, but already on the
  // press and again on key repeat. The check of stillHeld_ in btStartClick has to stop those
  // repeats.
  btStart->setAutoDefault(true);
  btClose = new QPushButton(QStringLiteral("閉じる"), this);
  btClose->setObjectName(QStringLiteral("btClose"));
  btClose->setGeometry(436, 300, 116, 52);
  btClose->setAutoDefault(true);
  cbNoRoulette = new QCheckBox(QStringLiteral("以後，ルーレット"), this);
  cbNoRoulette->setObjectName(QStringLiteral("cbNoRuret"));
  cbNoRoulette->setGeometry(12, 352, 200, 20);
  lbNoRoulette = new QLabel(QStringLiteral("チャンスをしない"), this);
  lbNoRoulette->setObjectName(QStringLiteral("lbNoRuret"));
  lbNoRoulette->setGeometry(32, 372, 180, 20);

  messageLine1->clear();
  messageLine2->clear();
  sbRankUpChallenge->setToolTip(QStringLiteral("ランクアップチャレンジを実行します。"));
  sbStraightChallenge->setToolTip(QStringLiteral("ストレートチャレンジを実行します。"));
  btStart->setToolTip(QStringLiteral("ルーレットを始動／停止します。"));
  btClose->setToolTip(QStringLiteral("フォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>"));
  cbNoRoulette->setToolTip(Q(kNoRouletteHint));
  lbNoRoulette->setToolTip(Q(kNoRouletteHint));

  connect(btStart, &QPushButton::clicked, this, [this] { btStartClick(); });
  connect(btClose, &QPushButton::clicked, this, [this] { btCloseClick(); });
  // While the start button has the focus it takes key releases itself, so keyReleaseEvent of the
  // window may not see them. The filter clears stillHeld_ before the button handles the release,
  // and a click made by releasing Space is then accepted.
  btStart->installEventFilter(this);

  tmRoulette_ = new QTimer(this);
  tmRoulette_->setInterval(100);
  connect(tmRoulette_, &QTimer::timeout, this, [this] { tmRouletteTimer(); });

  for (int i = 0; i < 10; ++i) DrawItemButton(i, false);
  // The host's list holds two phases per kind, and the wheel takes the first one: kind 4 uses
  // index 8. A kind beyond the end of the list gets a null image, for which the wheel draws a
  // digit.
  const std::vector<QImage> pics = host_.itemPictures ? host_.itemPictures() : std::vector<QImage>{};
  for (std::size_t k = 0; k < 10; ++k)
    wheel->pictures.push_back(k * 2 < pics.size() ? WhiteTransparent(pics[k * 2]) : QImage());
}

RouletteWindow::~RouletteWindow() = default;

// An empty font name keeps the window's own family, and size 0 keeps its own point size.
QFont RouletteWindow::MainFont(int size) const {
  const std::string name = host_.fontName ? host_.fontName() : std::string();
  QFont f = font();
  if (!name.empty()) f.setFamily(Q(name));
  if (size > 0) f.setPointSize(size);
  return f;
}

// Paints the button picture anew, with one of the two phases drawn by lot, and then sets the
// state. A disabled button gets no icon and so looks empty. Kind 3 in phase 1 uses picture 7;
// beyond the end of the list a coloured disc takes its place.
void RouletteWindow::DrawItemButton(int kind, bool enabled) {
  QToolButton* b = sb[static_cast<std::size_t>(kind)];
  QImage img(38, 38, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const std::vector<QImage> pics = host_.itemPictures ? host_.itemPictures() : std::vector<QImage>{};
    const int phase = host_.random ? host_.random(2) : 0;
    const std::size_t index = static_cast<std::size_t>(kind * 2 + phase);
    if (index < pics.size()) {
      p.drawImage(6, 6, pics[index]);
    } else {
      p.setPen(Qt::NoPen);
      p.setBrush(kKindColours[kind]);
      p.drawEllipse(QRect(7, 7, 28, 28));
    }
    QFont f = MainFont(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x00, 0x00, 0x80));
    p.drawText(1, 1 + QFontMetrics(f).ascent(), QString::number((kind + 1) % 10));
  }
  // The inner block has ended the painter by now; an image should not be copied or turned into a
  // pixmap while a painter is still active on it.
  buttonPictures_[static_cast<std::size_t>(kind)] = img;
  b->setEnabled(enabled);
  b->setText(QString());
  b->setIcon(enabled ? QIcon(QPixmap::fromImage(img)) : QIcon());
}

// Switches the whole row off first, so kinds left over from an earlier board go dark. A kind that
// lies in several slots is simply drawn again.
void RouletteWindow::EnableDrawnKinds(const ItemBoard& board) {
  for (int i = 0; i < 10; ++i) DrawItemButton(i, false);
  for (int i = 0; i < board.SlotsInUse && i < kItemSlotCount; ++i) {
    const int k = board.ItemSlot[static_cast<std::size_t>(i)].Item;
    // An empty slot holds -1 and the marker a value from 100 up, and neither has a button. The
    // test also keeps the index inside the ten buttons.
    if (k >= 0 && k <= 9) DrawItemButton(k, true);
  }
}

// Resets the widgets for the next spin but not the spin itself, for which the caller runs
// RouletteSpin::Prepare. The title never shows a negative number of spins.
void RouletteWindow::PrepareSpin() {
  if (spin_)
    lbTitle->setText(QStringLiteral("ルーレットチャンス　あと") +
                     Q(FullWidthOf(std::to_string(std::max(0, spin_->Spins)))) + QStringLiteral("回"));
  tmRoulette_->stop();
  tmRoulette_->setInterval(100);
  pnBtns->setEnabled(true);
  btClose->setEnabled(true);
  btStart->setEnabled(true);
  // This text is state as well as label: btStartClick reads it to choose between start and stop,
  // and closeEvent reads it to decide the forfeit. Changing the wording in one place breaks both.
  btStart->setText(QStringLiteral("スタート"));
  btStart->setStyleSheet(QStringLiteral("QPushButton { color: blue; font-weight: bold; font-size: 16pt; }"));
  wheel->lit = false;
  wheel->update();
}

// Runs at every showing. Fonts and position are taken afresh from the host and the main window;
// the choices are cleared only for the first chance.
void RouletteWindow::FormShow() {
  // Centred over the main window (above its status bar), wherever it stands now.
  if (QWidget* main = parentWidget()) {
    const QRect m = main->frameGeometry();
    const int statusBar = 22;
    move(m.left() + (m.width() - width()) / 2, m.top() + (m.height() - statusBar - height()) / 2);
  }
  const QFont f = MainFont(0);
  for (QWidget* w :
       std::initializer_list<QWidget*>{this, sbRankUpChallenge, sbStraightChallenge, btStart, btClose})
    w->setFont(f);
  QFont title = MainFont(20);
  title.setBold(true);
  lbTitle->setFont(title);
  for (QToolButton* b : sb) b->setFont(f);
  ForfeitExtra = false;
  // On a later chance, with ChanceTag above 0, the chosen item and challenge stay as the player
  // left them, in the buttons as well as in the spin. Both sides have to be reset together,
  // because btStartClick looks at the spin alone.
  if (ChanceTag == 0) {
    if (spin_) spin_->ChosenKind = -1;
    for (QToolButton* b : sb) b->setChecked(false);
    sbRankUpChallenge->setChecked(false);
    sbStraightChallenge->setChecked(false);
    if (spin_) spin_->Challenge = RouletteChallenge::None;
    pnBtns->setEnabled(true);
    messageLine1->clear();
    messageLine2->clear();
    lbBonus->clear();
  }
  btClose->setEnabled(true);
  btStart->setEnabled(true);
  btStart->setStyleSheet(QStringLiteral("QPushButton { color: blue; font-weight: bold; font-size: 16pt; }"));
  btStart->setText(QStringLiteral("スタート"));
  btStart->setFocus();
  // If Enter or Space is still down from the screen before, the first click is ignored until that
  // key is released.
  stillHeld_ = host_.enterOrSpaceDown && host_.enterOrSpaceDown();
}

void RouletteWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormShow();
}

// One button for both halves of a spin. An item and then a challenge must be chosen, or a notice
// is shown and nothing starts.
void RouletteWindow::btStartClick() {
  if (!spin_) return;
  if (spin_->ChosenKind < 0) {
    ShowNotice("アイテムを選んで下さい。");
    return;
  }
  if (spin_->Challenge == RouletteChallenge::None) {
    ShowNotice("チャレンジを選んで下さい。");
    return;
  }
  if (!stillHeld_) {
    if (btStart->text() == QStringLiteral("スタート")) {
      spin_->Start();
      // The spin owns the interval; the timer copies it here and after each tick.
      tmRoulette_->setInterval(spin_->Interval);
      tmRoulette_->start();
      btStart->setText(QStringLiteral("ストップ"));
      btStart->setStyleSheet(
          QStringLiteral("QPushButton { color: red; font-weight: bold; font-size: 16pt; }"));
      // With the panel off, neither a click nor Ctrl or a digit key can change the item or
      // challenge while the marker runs.
      pnBtns->setEnabled(false);
      btClose->setEnabled(false);
      PlayEffectResource("RURET8", SndAsync | SndLoop);
    } else {
      // This sets no more than a flag, which the following ticks read. The timer goes on, and the
      // button keeps its text until PrepareSpin.
      spin_->AskStop();
      StopEffectSound();
    }
  }
  // A key that clicked stays "held" until it is released, so holding it
  // cannot start and stop in one press; a mouse click has ended already.
  stillHeld_ = host_.enterOrSpaceDown && host_.enterOrSpaceDown();
}

void RouletteWindow::tmRouletteTimer() {
  if (!spin_) return;
  // Tick does the whole step on the board and the spin; the lines after it just show what t
  // reports.
  const RouletteTick t = spin_->Tick();
  if (t.moved) {
    // The wheel turns one segment on with every move of the marker.
    wheel->setProperty("target", wheel->property("target").toDouble() + 36);
  }
  // The spin may have lengthened its interval in this tick, and copying it over is what makes the
  // marker visibly slow down.
  tmRoulette_->setInterval(spin_->Interval);
  if (t.slowing) {
    StopEffectSound();
    PlayEffectResource("RURET", SndAsync | SndNoStop);
  }
  if (!t.ended) return;
  tmRoulette_->stop();
  // The wheel comes to rest with the slot's new kind under the pointer.
  const int slot = spin_->MarkerSlot;
  // Read after the tick, so a kind that the challenge has changed is the one the wheel shows. An
  // index outside the slots gives -1, and the wheel stays where it is.
  const int kind =
      slot >= 0 && slot < kItemSlotCount ? spin_->Board().ItemSlot[static_cast<std::size_t>(slot)].Item : -1;
  if (kind >= 0 && kind <= 9) {
    const double now = wheel->property("target").toDouble();
    // The shortest forward turn that brings the kind to the top. For kind 3 with the target at
    // 396: -108 - 396 = -504, fmod leaves -144, plus 360 gives 216, and the new target 612 puts
    // the segment at 612 + 108 = 720. The inner fmod keeps the minus sign, hence the added 360.
    const double rest = std::fmod(std::fmod(-kind * 36.0 - now, 360.0) + 360.0, 360.0);
    wheel->setProperty("target", now + rest);
  }
  wheel->lit = true;
  wheel->update();
  // The callback comes before the check of Spins, so whatever it changes in the spin counts below.
  // The glow set above lasts through it; with spins left, PrepareSpin then puts it out.
  if (spinEnded) spinEnded(t);
  if (t.enabledKind >= 0) DrawItemButton(t.enabledKind, true);
  if (spin_->Spins <= 0) {
    // After the last spin the start button is off but still reads "ストップ", so closing the window
    // now does not count as a forfeit.
    lbTitle->setText(QStringLiteral("ルーレットチャンス　終了！"));
    btStart->setEnabled(false);
    btClose->setEnabled(true);
    btClose->setFocus();
  } else {
    // Prepare resets the spin and PrepareSpin the widgets. The button reads "スタート" again, so
    // closing at this point forfeits the extra chances.
    spin_->Prepare();
    PrepareSpin();
    btStart->setFocus();
  }
}

// Escape also leads here, even while the close button is disabled, so a running spin can be cut
// short; closeEvent deals with that case.
void RouletteWindow::btCloseClick() {
  if (stillHeld_) return;
  close();
}

// QDialog's own reject would hide the window without a close event. Going through close() keeps
// the settling of the spin in one place.
void RouletteWindow::reject() { btCloseClick(); }

void RouletteWindow::closeEvent(QCloseEvent* e) {
  // Closed before "スタート" of this spin: the extra chances are forfeited.
  ForfeitExtra = btStart->text() == QStringLiteral("スタート");
  if (spin_) {
    // A spin cut short gives the covered slot its kind back.
    if (spin_->Running && spin_->SavedTaken && spin_->MarkerSlot >= 0 && spin_->MarkerSlot < kItemSlotCount)
      spin_->RestoreCovered();
    // These fields are changed after the test above, which needs Running as it was to know that a
    // marker may still cover a slot.
    spin_->Spins = 0;
    spin_->StopAsked = true;
    spin_->Running = false;
  }
  tmRoulette_->stop();
  StopEffectSound();
  // The close always ends the showing (exec returns).
  e->accept();
  // Every close returns Rejected, so the result code says nothing about the outcome; the caller
  // has to look at ForfeitExtra. Calling reject here would lead back into close().
  done(QDialog::Rejected);
}

// Reads the choice back from the buttons instead of trusting the click. When the pressed button
// was released, none is checked and -1 remains, which btStartClick refuses.
void RouletteWindow::itemButtonClick() {
  if (!spin_) return;
  spin_->ChosenKind = -1;
  for (int i = 0; i < 10; ++i)
    if (sb[static_cast<std::size_t>(i)]->isChecked()) {
      spin_->ChosenKind = i;
      break;
    }
}

namespace {
// A line too wide for the room beside the wheel in the window's font is
// shown in a font just small enough for it.
void FitRouletteLine(QLabel* line, QFont font) {
  // The weight is taken over before measuring, because bold text is wider and the loop would
  // otherwise stop too early.
  font.setBold(line->font().bold());
  const int room = line->contentsRect().width();
  while (QFontMetrics(font).horizontalAdvance(line->text()) > room) {
    // A font set in pixels shrinks by 1 down to 8, one set in points by 0.5 down to 6. At that
    // floor the loop ends even if the text is still too wide. An empty line has width 0 and keeps
    // the given size.
    if (font.pixelSize() > 0) {
      if (font.pixelSize() <= 8) break;
      font.setPixelSize(font.pixelSize() - 1);
    } else {
      if (font.pointSizeF() <= 6) break;
      font.setPointSizeF(font.pointSizeF() - 0.5);
    }
  }
  line->setFont(font);
}
}  // namespace

void RouletteWindow::RefreshChallengeLabels() {
  // 2000 stands in when the host gives no amount. A straight pays the amount times
  // StraightMultiplier, so 2000 x 2 shows 4000; the product is taken in 64 bits so that a large
  // amount cannot overflow.
  const int bonus = host_.bonusAmount ? host_.bonusAmount() : 2000;
  if (sbRankUpChallenge->isChecked()) {
    messageLine1->setText(QStringLiteral("ルーレットの停止した場所が，選んだアイテムと同じなら"));
    messageLine2->setText(QStringLiteral("チャレンジ成功です。アイテムがワンランクアップします。"));
    lbBonus->setText(QStringLiteral("《 成功すると，特別ボーナス %1 pt 》").arg(bonus));
  } else if (sbStraightChallenge->isChecked()) {
    messageLine1->setText(QStringLiteral("ルーレットの停止した場所が，選んだアイテムに変わります。"));
    messageLine2->setText(QStringLiteral("その結果，同じアイテムが５個以上並べば，チャレンジ成功です。"));
    lbBonus->setText(QStringLiteral("《 成功すると，特別ボーナス %1 pt 》")
                         .arg(static_cast<qint64>(bonus) * StraightMultiplier));
  } else {
    messageLine1->clear();
    messageLine2->clear();
    lbBonus->clear();
  }
  // Fitting starts from the window's font and not from the label's current one, so a line that was
  // shrunk for a long text grows back for a shorter one.
  for (QLabel* line : {messageLine1, messageLine2, lbBonus}) FitRouletteLine(line, font());
}

// Also called by the Ctrl key, so it derives the challenge from the button states and needs no
// sender.
void RouletteWindow::challengeButtonClick() {
  if (spin_)
    spin_->Challenge = sbRankUpChallenge->isChecked()     ? RouletteChallenge::Rankup
                       : sbStraightChallenge->isChecked() ? RouletteChallenge::Straight
                                                          : RouletteChallenge::None;
  RefreshChallengeLabels();
}

void RouletteWindow::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  if (key == Qt::Key_Control) {
    if (!pnBtns->isEnabled()) return;
    // none -> rank-up -> straight -> none
    if (sbRankUpChallenge->isChecked()) {
      sbRankUpChallenge->setChecked(false);
      sbStraightChallenge->setChecked(true);
    } else if (sbStraightChallenge->isChecked()) {
      sbStraightChallenge->setChecked(false);
    } else {
      sbRankUpChallenge->setChecked(true);
    }
    // setChecked emits no clicked signal, so the spin and the labels have to be brought up to date
    // by hand.
    challengeButtonClick();
    return;
  }
  if (key == Qt::Key_Escape) {
    btCloseClick();
    return;
  }
  if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    // The keys follow the digits on the buttons: 1 gives kind 0, 9 gives kind 8 and 0 gives kind
    // 9. Using click() sends the key through the same handler as the mouse, so the other items are
    // released, and the same digit pressed twice clears the choice.
    const int kind = key == Qt::Key_0 ? 9 : key - Qt::Key_1;
    QToolButton* b = sb[static_cast<std::size_t>(kind)];
    if (b->isEnabled() && pnBtns->isEnabled()) b->click();
    return;
  }
  if (key == Qt::Key_F1) {
    if (host_.showHelp) host_.showHelp();
    return;
  }
  QDialog::keyPressEvent(e);
}

void RouletteWindow::keyReleaseEvent(QKeyEvent* e) {
  // A held key can send repeated releases; counting one of them would unlock the button while the
  // key is still down.
  if (e->isAutoRepeat()) return;
  stillHeld_ = false;
  if (host_.mainKeyUp) host_.mainKeyUp(e->key(), e->modifiers());
}

bool RouletteWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == btStart && event->type() == QEvent::KeyRelease) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (!k->isAutoRepeat()) stillHeld_ = false;
  }
  // The event is passed on, so the button still sees its own key release.
  return QDialog::eventFilter(watched, event);
}

}  // namespace pm
