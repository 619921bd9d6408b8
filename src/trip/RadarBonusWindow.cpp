/*
 * Builds and runs the dialog in which items are exchanged for extra radar measurements.
 * ShowRadarItemExchange copies the offer and the stock into the window, after which the spin boxes
 * and premium boxes edit that copy, offer_, and Offer() hands it back. The arithmetic of the
 * premium boxes and the stock check are left to TogglePremium and CheckExchangeItems; the dialog
 * takes no items itself. SyncSpins carries offer_ back to the spin boxes, with syncing_ raised so
 * that their signals do not write into offer_ meanwhile. Two timers animate the demonstration
 * pictures from showEvent until done.
 */
#include "trip/RadarBonusWindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "foundation/platform/Messages.h"
#include "foundation/text/QtText.h"
#include "trip/RadarWindow.h"

namespace pm {
namespace {

QLabel* Label(QWidget* parent, const QString& name, const QString& text = {}) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

// An item picture with its number written at its top left.
QPixmap Numbered(QImage picture, int number) {
  // The aspect ratio is kept, so a picture that is not square ends up smaller than 32 pixels on
  // one side.
  picture = picture.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QPainter p(&picture);
  QFont f = p.font();
  f.setPixelSize(11);
  f.setBold(true);
  p.setFont(f);
  // White first and black one pixel up and to the left: the white edge keeps the digits readable
  // on a dark picture.
  p.setPen(Qt::white);
  p.drawText(2, 12, QString::number(number));
  p.setPen(Qt::black);
  p.drawText(1, 11, QString::number(number));
  return QPixmap::fromImage(picture);
}

}  // namespace

RadarBonusWindow::RadarBonusWindow(Host host, QWidget* parent) : QDialog(parent), host_(std::move(host)) {
  setObjectName(QStringLiteral("TFormGetRadar"));
  setWindowTitle(QStringLiteral("レーダー拡張測定の追加"));
  setToolTip(QStringLiteral(
      "レーダー拡張測定の回数を追加します。４種類の拡張測定のうち，ランダムに選ばれた２種類の拡張測定が追加できます。 【ｷｰﾎﾞｰﾄﾞ】閉じる<Esc>"));
  auto* top = new QHBoxLayout;
  // Arrays count from 0 and object names from 1, so slot 0 owns lbName1, pnR1 and udR1.
  for (int s = 0; s < 2; ++s) {
    const QString n = QString::number(s + 1);
    auto* box = new QVBoxLayout;
    lbName[s] = Label(this, "lbName" + n);
    lbName[s]->setStyleSheet(QStringLiteral("background:#FFFF00; font-weight:bold; padding:3px;"));
    lbName[s]->setAlignment(Qt::AlignCenter);
    box->addWidget(lbName[s]);
    auto* pn = new QGroupBox(QStringLiteral("(必要なアイテム)"), this);
    pn->setObjectName("pnR" + n);
    pn->setToolTip(QStringLiteral(
        "レーダー拡張測定を１回追加するために必要なアイテムです。３種類のアイテムがそれぞれの個数必要です。"));
    auto* needs = new QHBoxLayout(pn);
    for (int i = 0; i < 3; ++i) {
      imF[s][i] = Label(pn, QStringLiteral("imF%1_%2").arg(s + 1).arg(i + 1));
      lbF[s][i] = Label(pn, QStringLiteral("lbF%1_%2").arg(s + 1).arg(i + 1));
      needs->addWidget(imF[s][i]);
      needs->addWidget(lbF[s][i]);
    }
    box->addWidget(pn);
    auto* counts = new QGridLayout;
    lbR[s] = Label(this, "lbR" + n);
    lbR[s]->setToolTip(QStringLiteral("現在のレーダー拡張測定ができる回数です。"));
    counts->addWidget(lbR[s], 0, 0);
    counts->addWidget(new QLabel(QStringLiteral("(現在の回数)"), this), 0, 1);
    udR[s] = new QSpinBox(this);
    udR[s]->setObjectName("udR" + n);
    udR[s]->setRange(0, 999);
    udR[s]->setToolTip(QStringLiteral("レーダー拡張測定を追加する回数を指定します。"));
    udR[s]->setAttribute(Qt::WA_InputMethodEnabled, false);
    counts->addWidget(udR[s], 1, 0);
    counts->addWidget(new QLabel(QStringLiteral("(追加する回数)"), this), 1, 1);
    // The guard matters in SyncSpins. Take a spin box at 5 when a box worth 10 is checked: offer_
    // then holds position 15 and minimum 10. setRange(10, 1009) first lifts the 5 to 10 and
    // signals it; without the guard that 10 would replace the 15 before setValue reads it, and the
    // player's 5 would be lost.
    connect(udR[s], &QSpinBox::valueChanged, this, [this, s](int v) {
      if (!syncing_) offer_.offers[static_cast<std::size_t>(s)].position = v;
    });
    auto* row = new QHBoxLayout;
    row->addLayout(counts);
    imR[s] = Label(this, "imR" + n);
    imR[s]->setFixedSize(80, 100);
    row->addWidget(imR[s]);
    box->addLayout(row);
    top->addLayout(box);
    // The timers are only prepared here; showEvent starts them.
    Timer[s] = new QTimer(this);
    Timer[s]->setInterval(250);
    connect(Timer[s], &QTimer::timeout, this, [this, s] { DemoTick(s); });
  }
  // The items held.
  auto* panel1 = new QGroupBox(QStringLiteral("現在のアイテム個数"), this);
  panel1->setObjectName(QStringLiteral("Panel1"));
  panel1->setStyleSheet(QStringLiteral("QGroupBox#Panel1 { background:#EEFFEE; }"));
  panel1->setToolTip(QStringLiteral("現在持っているアイテム個数です。 ※アイテム談話室の内容と同じです。"));
  auto* stock = new QGridLayout(panel1);
  // Six places are enough: two offered kinds with three items each.
  for (int i = 0; i < 6; ++i) {
    imF3[i] = Label(panel1, QStringLiteral("imF3_%1").arg(i + 1));
    lbF3[i] = Label(panel1, QStringLiteral("lbF3_%1").arg(i + 1));
    stock->addWidget(imF3[i], 0, i);
    stock->addWidget(lbF3[i], 1, i, Qt::AlignHCenter);
  }
  // lbGod lies over the same two rows and six columns as the item places above.
  // ShowRadarItemExchange shows either the one or the others.
  lbGod = Label(panel1, "lbGod", QStringLiteral("神レベルにつき無条件"));
  lbGod->setStyleSheet(QStringLiteral("color:#C00000; font-weight:bold;"));
  stock->addWidget(lbGod, 0, 0, 2, 6, Qt::AlignCenter);
  for (int i = 0; i < 8; ++i) {
    // The names run from 9 to 16 and so match the item number, kind + 1, of the kinds 8 to 15.
    imF3p[i] = Label(panel1, QStringLiteral("imF3_%1").arg(i + 9));
    lbF3p[i] = Label(panel1, QStringLiteral("lbF3_%1").arg(i + 9));
    stock->addWidget(imF3p[i], 2, i);
    stock->addWidget(lbF3p[i], 3, i, Qt::AlignHCenter);
  }
  // The premium options.
  auto* panel2 = new QGroupBox(QStringLiteral("高級アイテム・オプション"), this);
  panel2->setObjectName(QStringLiteral("Panel2"));
  panel2->setToolTip(QStringLiteral(
      "チェック枠を選択した高級アイテムを１個消費することで，レーダー拡張測定を，アイテム下に表示された回数追加することができます。 ※高級アイテム … 9番・最終・ストレートアイテムのこと。"));
  auto* options = new QGridLayout(panel2);
  for (int i = 0; i < 8; ++i) {
    imF4[i] = Label(panel2, QStringLiteral("imF4_%1").arg(i + 9));
    lbF4[i] = Label(panel2, QStringLiteral("lbF4_%1").arg(i + 9));
    cbF4[i] = new QCheckBox(panel2);
    cbF4[i]->setObjectName(QStringLiteral("cbF4_%1").arg(i + 9));
    options->addWidget(imF4[i], 0, i, Qt::AlignHCenter);
    options->addWidget(lbF4[i], 1, i, Qt::AlignHCenter);
    options->addWidget(cbF4[i], 2, i, Qt::AlignHCenter);
    // clicked, unlike toggled, is not sent by setChecked, so the code can clear a box without
    // coming back into cbF4Click.
    connect(cbF4[i], &QCheckBox::clicked, this, [this, i] { cbF4Click(i); });
  }
  auto* note =
      Label(panel2, "lbNote",
            QStringLiteral("高級アイテムを１個消費\nすると，絵の下の回数分\n測定回数を追加できます。"));
  note->setStyleSheet(QStringLiteral("background:#FFFF99; padding:3px;"));
  options->addWidget(note, 0, 8, 3, 1);
  lbRadar = Label(this, "lbRadar");
  lbRadar->setToolTip(QStringLiteral("現在持っているレーダーの個数です。"));
  // lbRadar and bbRadar are in no layout and stay hidden, but both are kept up: the label gets its
  // text with each offer, and bbRadarClick can be called directly.
  lbRadar->hide();
  bbRadar = new QPushButton(QStringLiteral("レーダー"), this);
  bbRadar->setObjectName(QStringLiteral("bbRadar"));
  bbRadar->setToolTip(QStringLiteral("現在のレーダー拡張測定ができる回数を表示します。"));
  bbRadar->setAutoDefault(false);
  bbRadar->hide();
  connect(bbRadar, &QPushButton::clicked, this, [this] { bbRadarClick(); });
  btOK = new QPushButton(QStringLiteral("OK"), this);
  btOK->setObjectName(QStringLiteral("btOK"));
  btOK->setToolTip(QStringLiteral("設定を確定して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>"));
  btCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  btCancel->setToolTip(QStringLiteral("設定を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>"));
  // OK passes through btOKClick, which may refuse to close; Cancel rejects at once.
  connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btOK);
  buttons->addWidget(btCancel);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addWidget(panel1);
  all->addWidget(panel2);
  all->addLayout(buttons);
}

// Asks the host for the picture and draws a substitute when there is no callback or it returns a
// null image, so callers always get something to paint on. The hue moves 37 degrees per kind and
// wraps at 360: kind 9 gets 333, kind 10 gets 370 - 360 = 10. Kinds from 10 up are rounded bars,
// lower ones discs.
QImage RadarBonusWindow::ItemPicture(int kind) const {
  QImage img = host_.itemPicture ? host_.itemPicture(kind) : QImage();
  if (!img.isNull()) return img;
  // Without the item pictures: a coloured token of the kind.
  img = QImage(32, 32, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor::fromHsv((kind * 37) % 360, 150, 240));
  p.setPen(QPen(QColor(80, 80, 80), 1));
  if (kind >= 10)
    p.drawRoundedRect(QRectF(2, 6, 28, 20), 5, 5);
  else
    p.drawEllipse(QRectF(3, 3, 26, 26));
  return img;
}

// Copies range and position from offer_ to both spin boxes. The range has to come first: setValue
// clamps to the range in force, so a position of 1005 would be cut to 999 while the old maximum
// still stood.
void RadarBonusWindow::SyncSpins() {
  syncing_ = true;
  for (std::size_t s = 0; s < 2; ++s) {
    const ExchangeSlot& o = offer_.offers[s];
    udR[s]->setRange(o.minimum, o.maximum);
    udR[s]->setValue(o.position);
  }
  syncing_ = false;
}

// Fills the window from a new offer and clears what the last one left behind. Call it before
// showing the window, since showEvent draws its first frame from the kinds in offer_.
void RadarBonusWindow::ShowRadarItemExchange(const RadarExchange& offer,
                                             const std::array<FruitData, 17>& fruits, bool pointsLimit,
                                             int radars) {
  offer_ = offer;
  fruits_ = fruits;
  pointsLimit_ = pointsLimit;
  for (std::size_t s = 0; s < 2; ++s) {
    ExchangeSlot& o = offer_.offers[s];
    lbName[s]->setText(Q(o.radar.Name));
    for (std::size_t i = 0; i < 3; ++i) {
      imF[s][i]->setPixmap(Numbered(ItemPicture(o.radar.ItemKind[i]), o.radar.ItemKind[i] + 1));
      lbF[s][i]->setText(QStringLiteral("%1個").arg(o.radar.Amount[i]));
    }
    lbR[s]->setText(QStringLiteral("%1回").arg(o.held));
    // Both counts start at zero with the plain range, whatever the passed offer holds, because the
    // premium boxes are cleared below as well.
    o.position = o.minimum = 0;
    o.maximum = 999;
  }
  // The items the two kinds need, each once in ascending order.
  lbGod->setVisible(pointsLimit);
  for (int i = 0; i < 6; ++i) {
    imF3[i]->hide();
    lbF3[i]->hide();
  }
  if (!pointsLimit) {
    // Flags by kind drop duplicates and give the ascending order. Needs of {2, 5, 7} and {5, 0, 9}
    // fill five places with 0, 2, 5, 7, 9 and leave the sixth hidden. Kinds outside 0 to 15 are
    // passed over, as in the cost calculation.
    std::array<bool, 16> needed{};
    for (const ExchangeSlot& o : offer_.offers)
      for (int k : o.radar.ItemKind)
        if (k >= 0 && k < 16) needed[static_cast<std::size_t>(k)] = true;
    int place = 0;
    for (int k = 0; k < 16 && place < 6; ++k) {
      if (!needed[static_cast<std::size_t>(k)]) continue;
      imF3[place]->setPixmap(Numbered(ItemPicture(k), k + 1));
      lbF3[place]->setText(QString::number(fruits[static_cast<std::size_t>(k)].Count));
      imF3[place]->show();
      lbF3[place]->show();
      ++place;
    }
  }
  for (int i = 0; i < 8; ++i) {
    // Kinds 8 and 9 carry their numbers 9 and 10; the straight items after them are shown without
    // a number.
    const QPixmap pic = i < 2 ? Numbered(ItemPicture(8 + i), 9 + i) : QPixmap::fromImage(ItemPicture(8 + i));
    imF3p[i]->setPixmap(pic);
    lbF3p[i]->setText(QString::number(fruits[static_cast<std::size_t>(8 + i)].Count));
    imF4[i]->setPixmap(pic);
    const int v = offer_.options[static_cast<std::size_t>(i)];
    lbF4[i]->setText(i == 0 || i == 4 ? QStringLiteral("%1回").arg(v) : QString::number(v));
    cbF4[i]->setChecked(false);
  }
  // Must agree with the boxes just cleared. A leftover index would make OK ask for a premium item
  // that no box shows as checked.
  offer_.premium = -1;
  lbRadar->setText(QStringLiteral("%1個").arg(radars));
  // Comes last, when minimum, maximum and position of both slots are settled.
  SyncSpins();
}

// Reads the positions from the spin boxes themselves; kind, range and premium come from offer_.
RadarExchange RadarBonusWindow::Offer() const {
  RadarExchange x = offer_;
  for (std::size_t s = 0; s < 2; ++s) x.offers[s].position = udR[s]->value();
  return x;
}

// Moves the free measurements to the clicked box. With 5 typed and box 0 (worth 10) checked, the
// counts stand at 15; clicking box 1 (worth 100) takes the 10 off and adds 100, giving 105 in the
// range 100 to 1099. Clicking a checked box again brings back the plain 5.
void RadarBonusWindow::cbF4Click(int box) {
  for (std::size_t s = 0; s < 2; ++s) offer_.offers[s].position = udR[s]->value();
  // Read before TogglePremium, which overwrites premium; afterwards the box to clear would be
  // unknown.
  const int before = offer_.premium;
  const bool checked = cbF4[box]->isChecked();
  TogglePremium(offer_, box, checked);
  if (before >= 0 && before != box) cbF4[before]->setChecked(false);
  SyncSpins();
}

// Closes with accept only when the check returns no message. Nothing is deducted here, so a
// refused OK leaves counts and stock as they were and the player can correct them.
void RadarBonusWindow::btOKClick() {
  for (std::size_t s = 0; s < 2; ++s) offer_.offers[s].position = udR[s]->value();
  const std::string message = CheckExchangeItems(offer_, fruits_, pointsLimit_);
  if (!message.empty()) {
    ShowMessage(MsgKind::Warning, message, MsgButtons::Ok, Beep::Information);
    return;  // the window stays open
  }
  accept();
}

// Draws frame t and advances the slot. A cycle has 35 frames at 250 ms. Kind 1 switches at frame
// 13 to a cycle of 70 at 100 ms, so its frames 14 to 69 run faster, which is how the shorter
// measuring time is shown.
void RadarBonusWindow::DemoTick(int slot) {
  const int t = demoTick[slot]++;
  const int kind = offer_.offers[static_cast<std::size_t>(slot)].kind;
  if (t == 13 && kind == 1) {
    demoCycle[slot] = 70;
    Timer[slot]->setInterval(100);
  }
  // The counter wraps after the last frame, 34 or 69, but that frame is still drawn below because
  // t keeps its number.
  if (t + 1 == demoCycle[slot]) {
    demoTick[slot] = 0;
    demoCycle[slot] = 35;
    Timer[slot]->setInterval(250);
  }
  imR[slot]->setPixmap(QPixmap::fromImage(DrawMeasurementDemo(t, kind, palette().window().color())));
}

// Starts both demonstrations afresh, as the window may have been closed in the middle of a fast
// cycle. The direct call to DemoTick puts up frame 0 at once instead of after the first 250 ms.
void RadarBonusWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  for (int s = 0; s < 2; ++s) {
    demoTick[s] = 0;
    demoCycle[s] = 35;
    Timer[s]->setInterval(250);
    DemoTick(s);
    Timer[s]->start();
  }
}

// accept and reject both end in done, so this one place stops the timers for either button.
void RadarBonusWindow::done(int result) {
  for (QTimer* t : Timer) t->stop();
  QDialog::done(result);
}

// Opens the radar check as a modal window on the stack. Without a measurements callback it shows
// four zeros.
void RadarBonusWindow::bbRadarClick() {
  RadarCheckWindow check(this);
  const std::array<int, 4> counts = host_.measurements ? host_.measurements() : std::array<int, 4>{};
  check.SetCounts({"時短測定", "３軸測定", "距離測定", "広範囲発掘"}, counts);
  check.setFont(QFont(font().family()));
  // Sized after the texts and the font are set, because the centring below uses the width.
  check.adjustSize();
  // Centred across this window, just below its caption.
  const int caption = frameGeometry().height() - geometry().height();
  check.move(x() + (frameGeometry().width() - check.frameGeometry().width()) / 2, caption + y() + 30);
  check.exec();
}

// Escape and F4 click the buttons rather than closing directly, so F4 goes through the same stock
// check as the mouse. Other keys keep the usual dialog behaviour.
void RadarBonusWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      btCancel->click();
      return;
    case Qt::Key_F1:
      if (host_.showHelp) host_.showHelp();
      return;
    case Qt::Key_F4:
      btOK->click();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

// The host sees the release first, and the dialog then handles the same event.
void RadarBonusWindow::keyReleaseEvent(QKeyEvent* event) {
  if (host_.mainKeyUp) host_.mainKeyUp(event);
  QDialog::keyReleaseEvent(event);
}

}  // namespace pm
