/*
 * Lets the user place the glove, bat and ball against small pictures of both teams' players, with
 * mouse or keyboard. The dialog edits its own copy of the offsets, and a second copy keeps the
 * values it was opened with. team_ and picture_ name the one picture being edited: rbClick sets
 * them and loads that page's arrow controls, and the arrow controls then write back through
 * udClick, which redraws the preview. Page changes, picture clicks and the Ctrl key all end in
 * rbClick, so the selection frame moves with them. Key presses on the child controls are routed
 * through eventFilter to the same keyPressEvent as those of the dialog itself.
 */
#include "ballgames/baseball/window/PlayerPictureAdjustDialog.h"

#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QToolButton>

#include "ballgames/baseball/window/BaseballPictures.h"
#include "games/hub/GameWindowParts.h"

namespace pm::baseball {
namespace {
constexpr int kPictureSize = 110;
// The point in a preview from which offsets are measured. An offset of (10, -30) puts a glove's
// top left corner at (65, 60).
const QPoint kFoot(55, 90);
const char* const kArrowHint =
    "選択している画像のグローブ，バット，ボール位置を調節します。 【ｷｰﾎﾞｰﾄﾞ】矢印キー";
const char* const kPictureHint = "調節する画像です。クリックすると選択できます。 【ｷｰﾎﾞｰﾄﾞ】<Ctrl>";
const char* const kRadioHint = "調節する画像を選択します。 【ｷｰﾎﾞｰﾄﾞ】<Ctrl>";
const char* const kFormHint =
    "【ｷｰﾎﾞｰﾄﾞ操作】<Alt>ページ切替，<Tab>ボタン移動，<Ctrl>画像の選択，<矢印ｷｰ>画像の調節，<F4>OK，<Esc>ｷｬﾝｾﾙ";
}  // namespace

// The sign of increment decides which way "more" counts. The vertical control is built with -1, so
// its up arrow lowers the position, as y grows downwards in the pictures.
ArrowControl::ArrowControl(Qt::Orientation orientation, int increment, QWidget* parent)
    : QWidget(parent), increment_(increment) {
  less = new QToolButton(this);
  more = new QToolButton(this);
  less->setFocusPolicy(Qt::NoFocus);
  more->setFocusPolicy(Qt::NoFocus);
  if (orientation == Qt::Horizontal) {
    setFixedSize(44, 24);
    less->setArrowType(Qt::LeftArrow);
    more->setArrowType(Qt::RightArrow);
    less->setGeometry(0, 0, 22, 24);
    more->setGeometry(22, 0, 22, 24);
  } else {
    setFixedSize(24, 44);
    more->setArrowType(Qt::UpArrow);
    less->setArrowType(Qt::DownArrow);
    more->setGeometry(0, 0, 24, 22);
    less->setGeometry(0, 22, 24, 22);
  }
  connect(less, &QToolButton::clicked, this, [this] { Step(-1); });
  connect(more, &QToolButton::clicked, this, [this] { Step(1); });
  setFocusPolicy(Qt::NoFocus);
}

// Clicked comes after the new position is set, because its listener reads Position() rather than
// being handed the direction.
void ArrowControl::Step(int direction) {
  SetPosition(position_ + direction * increment_);
  emit Clicked();
}

PlayerPictureAdjustDialog::PlayerPictureAdjustDialog(const std::array<PictureOffsets, 2>& offsets,
                                                     const std::array<std::vector<QImage>, 2>& frames,
                                                     const std::array<int, 2>& firstMirrored, QWidget* parent)
    : QDialog(parent), offsets_(offsets), initial_(offsets) {
  setObjectName("TFormPicAdjust");
  setWindowTitle("選手画像の調節");
  setFont(games::GameWindowFont("ＭＳ ゴシック", 9));
  setFixedSize(672, 469);
  setStatusTip(kFormHint);
  // The picture lists are indexed directly, so they must hold at least two gloves, one bat and
  // three balls.
  const std::vector<QImage> gloves = BaseballGlovePictures();
  gloves_ = {gloves[0], gloves[1]};
  bat_ = BaseballBatPictures()[0];
  ball_ = BaseballBallPictures()[2];
  for (int t = 0; t < 2; ++t) {
    const auto& list = frames[static_cast<std::size_t>(t)];
    const int f = firstMirrored[static_cast<std::size_t>(t)];
    // Four figures per team: the first two frames and the first two mirrored ones. An index
    // outside the list gives a null image, which DrawPicture leaves out: with 7 frames and f = 6,
    // the fourth figure is empty.
    const int index[4] = {0, 1, f, f + 1};
    for (int k = 0; k < 4; ++k)
      frames_[t][k] = index[k] >= 0 && index[k] < static_cast<int>(list.size()) ? list[index[k]] : QImage();
  }

  pageTabs = new QTabWidget(this);
  pageTabs->setObjectName("pc1");
  pageTabs->setGeometry(6, 6, 660, 400);
  pageTabs->setDocumentMode(true);
  pageTabs->installEventFilter(this);
  for (int t = 0; t < 2; ++t) {
    auto* page = new QWidget;
    page->setObjectName(t == 0 ? "ts0" : "ts1");
    pageTabs->addTab(page, t == 0 ? " 自分の選手 " : " 相手の選手 ");
    const auto label = [page](const QString& text, int x, int y) {
      auto* l = new QLabel(text, page);
      l->setFont(games::GameWindowFont("ＭＳ ゴシック", 10));
      l->move(x, y);
    };
    label("●グローブの位置", 10, 6);
    label("●バットの位置", 498, 6);
    label("●ボールの位置", 10, 186);
    // The numbering used throughout the dialog: 0 to 3 are gloves, 4 is the bat, 5 to 8 are balls.
    // Five stand in the upper row and four in the lower, so k = 7 lands at x = 254, y = 206.
    for (int k = 0; k < 9; ++k) {
      const int x = k < 5 ? 10 + 122 * k : 10 + 122 * (k - 5);
      const int y = k < 5 ? 26 : 206;
      // These four are drawn on the mirrored figures, frames 2 and 3.
      const bool left = k == 2 || k == 3 || k == 7 || k == 8;
      rb[t][k] = new QRadioButton(left ? "左向き" : "右向き", page);
      rb[t][k]->setObjectName(QString("rb%1%2").arg(t).arg(k));
      rb[t][k]->setGeometry(x, y, 110, 20);
      rb[t][k]->setStatusTip(kRadioHint);
      // Without the filter a focused radio button would use the arrow keys to move to its
      // neighbour instead of shifting the glove, bat or ball.
      rb[t][k]->installEventFilter(this);
      connect(rb[t][k], &QRadioButton::clicked, this, [this, t, k] { rbClick(t, k); });
      im[t][k] = new QLabel(page);
      im[t][k]->setObjectName(QString("im%1%2").arg(t).arg(k));
      im[t][k]->setGeometry(x, y + 22, kPictureSize, kPictureSize);
      im[t][k]->setStatusTip(kPictureHint);
      im[t][k]->installEventFilter(this);
    }
    udHorizontal[t] = new ArrowControl(Qt::Horizontal, 1, page);
    udHorizontal[t]->setObjectName(QString("udHori%1").arg(t));
    udHorizontal[t]->move(530, 252);
    udVertical[t] = new ArrowControl(Qt::Vertical, -1, page);
    udVertical[t]->setObjectName(QString("udVert%1").arg(t));
    udVertical[t]->move(582, 242);
    for (ArrowControl* c : {udHorizontal[t], udVertical[t]}) {
      c->setStatusTip(kArrowHint);
      c->less->setStatusTip(kArrowHint);
      c->more->setStatusTip(kArrowHint);
      connect(c, &ArrowControl::Clicked, this, [this, t] { udClick(t); });
    }
    btInit[t] = new QPushButton("最初に戻す", page);
    btInit[t]->setObjectName(QString("btInit%1").arg(t));
    btInit[t]->setGeometry(508, 300, 130, 26);
    btInit[t]->setStatusTip("選択している画像の調節位置を，このフォームを開いたときの状態に戻します。");
    // Keeps the Enter key from pressing whichever button has the focus.
    btInit[t]->setAutoDefault(false);
    connect(btInit[t], &QPushButton::clicked, this, [this, t] { btInitClick(t); });
    btSame[t] = new QPushButton(t == 0 ? "相手に合わせる" : "自分に合わせる", page);
    btSame[t]->setObjectName(QString("btSame%1").arg(t));
    btSame[t]->setGeometry(508, 332, 130, 26);
    btSame[t]->setStatusTip(t == 0 ? "選択している画像の調節位置を，「相手の選手」の同じ画像に合わせます。"
                                   : "選択している画像の調節位置を，「自分の選手」の同じ画像に合わせます。");
    btSame[t]->setAutoDefault(false);
    connect(btSame[t], &QPushButton::clicked, this, [this, t] { btSameClick(t); });
    for (QWidget* w : std::initializer_list<QWidget*>{btInit[t], btSame[t]}) w->installEventFilter(this);
  }
  btOK = new QPushButton("OK", this);
  btOK->setObjectName("btOK");
  btOK->setGeometry(440, 412, 100, 28);
  btOK->setStatusTip("操作を確定します。　【ｷｰﾎﾞｰﾄﾞ】<F4>");
  btCancel = new QPushButton("ｷｬﾝｾﾙ", this);
  btCancel->setObjectName("btCancel");
  btCancel->setGeometry(554, 412, 100, 28);
  btCancel->setStatusTip("操作を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>");
  for (QPushButton* b : {btOK, btCancel}) {
    b->setAutoDefault(false);
    b->installEventFilter(this);
  }
  connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  statusLine = new QLabel(kFormHint, this);
  statusLine->setObjectName("stb1");
  statusLine->setGeometry(0, 447, 672, 22);
  statusLine->setFrameShape(QFrame::Panel);
  statusLine->setFrameShadow(QFrame::Sunken);
  // Connected only now because adding the first tab already changes the current page, and
  // pc1Change would then look at radio buttons not yet made.
  connect(pageTabs, &QTabWidget::currentChanged, this, [this] { pc1Change(); });

  for (int t = 0; t < 2; ++t)
    for (int k = 0; k < 9; ++k) DrawPicture(t, k, false);
  // Each page needs one checked button, since pc1Change searches for it. setChecked does not emit
  // clicked, so rbClick is called by hand for the starting picture.
  rb[0][0]->setChecked(true);
  rb[1][0]->setChecked(true);
  rbClick(0, 0);
}

// Returns a reference into offsets_, so assigning to it edits the dialog's result. For example, k
// = 7 is ball[2].
PixelPoint& PlayerPictureAdjustDialog::Item(int team, int k) {
  PictureOffsets& o = offsets_[static_cast<std::size_t>(team)];
  if (k < 4) return o.glove[static_cast<std::size_t>(k)];
  if (k == 4) return o.bat;
  return o.ball[static_cast<std::size_t>(k - 5)];
}

void PlayerPictureAdjustDialog::DrawPicture(int team, int k, bool selected) {
  QImage picture(kPictureSize, kPictureSize, QImage::Format_RGB32);
  picture.fill(QColor(0, 220, 0));
  QPainter p(&picture);
  // The figure behind the item: gloves use their own number, the bat the first figure, and balls
  // start again from 0, so k = 8 uses figure 3.
  const int frame = k < 4 ? k : k == 4 ? 0 : k - 5;
  const QImage& figure = frames_[static_cast<std::size_t>(team)][static_cast<std::size_t>(frame)];
  if (!figure.isNull()) p.drawImage(20, 20, figure);
  const PixelPoint o = Item(team, k);
  const QPoint at = kFoot + QPoint(o.x, o.y);
  // Glove images alternate with the figure: even k takes the first, odd k the second. Glove and
  // bat offsets fix the top left corner of the image, while a ball's offset fixes its centre.
  if (k < 4)
    p.drawImage(at, gloves_[static_cast<std::size_t>(k % 2)]);
  else if (k == 4)
    p.drawImage(at, bat_);
  else
    p.drawImage(at - QPoint(ball_.width() / 2, ball_.height() / 2), ball_);
  if (selected) {
    p.setPen(QPen(QColor(0, 128, 0), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(QPoint(1, 1), QPoint(kPictureSize - 2, kPictureSize - 2)));
  }
  // The painter must let go of the image before it is stored and shown.
  p.end();
  pictures_[team][k] = picture;
  im[team][k]->setPixmap(QPixmap::fromImage(picture));
}

// Takes up the picture last checked on the page now in front. The page index doubles as the team
// number.
void PlayerPictureAdjustDialog::pc1Change() {
  const int t = pageTabs->currentIndex();
  for (int k = 0; k < 9; ++k)
    if (rb[t][k]->isChecked()) {
      rb[t][k]->setFocus();
      rbClick(t, k);
      return;
    }
}

void PlayerPictureAdjustDialog::rbClick(int team, int k) {
  // The old picture loses its frame first, while team_ and picture_ still point to it. If the same
  // picture is chosen again, the last line draws the frame back.
  DrawPicture(team_, picture_, false);
  team_ = team;
  picture_ = k;
  const PixelPoint o = Item(team, k);
  // udClick stores absolute positions, not steps, so both controls must start from this picture's
  // offsets.
  udHorizontal[team]->SetPosition(o.x);
  udVertical[team]->SetPosition(o.y);
  DrawPicture(team, k, true);
}

void PlayerPictureAdjustDialog::imClick(int team, int k) {
  // Checking the button by code does not run rbClick; pc1Change finds the checked button, focuses
  // it and does so. The clicked picture is on the front page, so the page index equals team.
  rb[team][k]->setChecked(true);
  pc1Change();
}

void PlayerPictureAdjustDialog::udClick(int team) {
  if (team != team_) return;
  PixelPoint& o = Item(team_, picture_);
  o.x = udHorizontal[team]->Position();
  o.y = udVertical[team]->Position();
  DrawPicture(team_, picture_, true);
}

void PlayerPictureAdjustDialog::btInitClick(int team) {
  if (team != team_) return;
  PixelPoint& o = Item(team_, picture_);
  // Same numbering as in Item, but read from the offsets the dialog was opened with.
  const PictureOffsets& first = initial_[static_cast<std::size_t>(team_)];
  o = picture_ < 4    ? first.glove[static_cast<std::size_t>(picture_)]
      : picture_ == 4 ? first.bat
                      : first.ball[static_cast<std::size_t>(picture_ - 5)];
  DrawPicture(team_, picture_, true);
}

void PlayerPictureAdjustDialog::btSameClick(int team) {
  if (team != team_) return;
  // 1 - team_ is the other team; the offset comes from its picture with the same number.
  Item(team_, picture_) = Item(1 - team_, picture_);
  DrawPicture(team_, picture_, true);
}

// Steps the front page's controls exactly as a mouse click would, including the Clicked signal
// that leads to udClick. Up on y = -20 asks for -21. The result tells the caller whether the key
// was used.
bool PlayerPictureAdjustDialog::ArrowKey(int key) {
  const int t = pageTabs->currentIndex();
  switch (key) {
    case Qt::Key_Left:
      udHorizontal[t]->Step(-1);
      return true;
    case Qt::Key_Right:
      udHorizontal[t]->Step(1);
      return true;
    case Qt::Key_Up:
      udVertical[t]->Step(1);
      return true;
    case Qt::Key_Down:
      udVertical[t]->Step(-1);
      return true;
    default:
      return false;
  }
}

void PlayerPictureAdjustDialog::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (ArrowKey(key)) {
    event->accept();
    return;
  }
  switch (key) {
    case Qt::Key_Control: {
      // The next picture of the selected team, round the nine.
      const int next = (picture_ + 1) % 9;
      // A page switch runs pc1Change, which rewrites picture_, so next is worked out before it.
      // After picture 8 comes 0.
      if (pageTabs->currentIndex() != team_) pageTabs->setCurrentIndex(team_);
      rb[team_][next]->setChecked(true);
      rbClick(team_, next);
      event->accept();
      return;
    }
    case Qt::Key_Alt:
      // Only the page is switched here; currentChanged then moves the selection to the other team.
      pageTabs->setCurrentIndex(1 - pageTabs->currentIndex());
      event->accept();
      return;
    case Qt::Key_Escape:
      event->accept();
      reject();
      return;
    case Qt::Key_F4:
      event->accept();
      accept();
      return;
    default:
      break;
  }
  QDialog::keyPressEvent(event);
}

void PlayerPictureAdjustDialog::keyReleaseEvent(QKeyEvent* event) {
  // After Tab the pointer goes onto the focused control, so that its hint
  // shows.
  if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
    if (QWidget* w = focusWidget()) {
      // Eight pixels in from the bottom right corner: a 130 by 26 button gets the pointer at (122,
      // 18). For the tab widget that corner would lie on the page, so a point near its tabs is
      // used.
      const QPoint at = w == pageTabs ? QPoint(6, 18) : QPoint(w->width() - 8, w->height() - 8);
      QCursor::setPos(w->mapToGlobal(at));
    }
  }
  QDialog::keyReleaseEvent(event);
}

bool PlayerPictureAdjustDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    // The dialog gets the key first. If it accepts it, the control never sees it; keys it ignores,
    // such as Tab or Space, go on to the control and work as usual.
    keyPressEvent(k);
    return k->isAccepted();
  }
  // The previews are plain labels with no clicked signal, so their mouse presses are caught here.
  if (event->type() == QEvent::MouseButtonPress)
    for (int t = 0; t < 2; ++t)
      for (int k = 0; k < 9; ++k)
        if (watched == im[t][k]) {
          imClick(t, k);
          return true;
        }
  return QDialog::eventFilter(watched, event);
}

bool PlayerPictureAdjustDialog::event(QEvent* event) {
  // Status tips of the child controls travel up to the dialog and end here. An empty tip, sent
  // when the pointer leaves a control, brings back the general key help.
  if (event->type() == QEvent::StatusTip) {
    const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
    statusLine->setText(tip.isEmpty() ? kFormHint : tip);
    return true;
  }
  return QDialog::event(event);
}

}  // namespace pm::baseball
