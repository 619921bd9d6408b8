/*
 * Builds the version dialog from labels at fixed pixel positions and paints its picture in code
 * instead of loading one. The constructor makes the widgets once; Fill then puts in the texts that
 * can change and centres the window, so it belongs before the dialog is shown. A click on the site
 * label and the Ctrl key both end in lbWebClick, which hands over to the openSite callback. The OK
 * button, Esc and F4 all close with the same result, kModalOk.
 */
#include "about/AboutBox.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QtGlobal>
#include <cmath>

#include "foundation/controls/ColumnLabel.h"

namespace pm {

namespace {

// The parent owns the label and deletes it, so callers may drop the returned pointer, as the row
// captions do.
QLabel* Label(QWidget* parent, const char* name, const QString& text, const QRect& at) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromUtf8(name));
  l->setGeometry(at);
  return l;
}

}  // namespace

// Paints from back to front: tile, sun, hill, notebook, tick, pencil and name, where later shapes
// cover earlier ones. Changing the order changes what is hidden.
QImage AboutBox::ProgramPicture(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels; clearing it also leaves the corners outside the rounded
  // tile see-through.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The coordinates below are laid out on a grid of 120 units, and s turns them into pixels. At
  // size 240, s is 2 and the sun's centre (92, 26) lands on (184, 52).
  const qreal s = size / 120.0;
  // A rounded sky tile with a sun, a hill and an open notebook with a pencil.
  QLinearGradient sky(0, 0, 0, size);
  sky.setColorAt(0, QColor(0x7F, 0xC8, 0xFF));
  sky.setColorAt(1, QColor(0xD8, 0xF0, 0xFF));
  p.setPen(QPen(QColor(0x30, 0x70, 0xB0), 3 * s));
  p.setBrush(sky);
  p.drawRoundedRect(QRectF(2 * s, 2 * s, 116 * s, 116 * s), 18 * s, 18 * s);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xFF, 0xD0, 0x30));
  p.drawEllipse(QPointF(92 * s, 26 * s), 13 * s, 13 * s);
  p.setPen(QPen(QColor(0xFF, 0xB0, 0x20), 2.5 * s, Qt::SolidLine, Qt::RoundCap));
  // Eight rays, 45 degrees apart, run from radius 17 to 22 and so leave a gap around the sun's
  // disc of radius 13. As y grows downwards, i = 2 points straight down, from (92, 43) to (92,
  // 48).
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4;
    p.drawLine(QPointF(92 * s + std::cos(a) * 17 * s, 26 * s + std::sin(a) * 17 * s),
               QPointF(92 * s + std::cos(a) * 22 * s, 26 * s + std::sin(a) * 22 * s));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x5C, 0xC0, 0x5C));
  // The hill keeps to x = 4 ... 116, just inside the tile's border, whose 3-unit line reaches 3.5.
  // Its lower corners are rounded so that they don't stick out of the tile.
  QPainterPath hill;
  hill.moveTo(4 * s, 96 * s);
  hill.cubicTo(30 * s, 70 * s, 70 * s, 72 * s, 116 * s, 88 * s);
  hill.lineTo(116 * s, 110 * s);
  hill.quadTo(116 * s, 116 * s, 104 * s, 116 * s);
  hill.lineTo(16 * s, 116 * s);
  hill.quadTo(4 * s, 116 * s, 4 * s, 104 * s);
  hill.closeSubpath();
  p.drawPath(hill);
  // The notebook.
  p.setPen(QPen(QColor(0x40, 0x40, 0x60), 1.5 * s));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(22 * s, 44 * s, 34 * s, 44 * s));
  p.drawRect(QRectF(56 * s, 44 * s, 34 * s, 44 * s));
  p.setPen(QPen(QColor(0x90, 0xB0, 0xE0), 1.2 * s));
  // Five lines a page at y = 54, 61, 68, 75 and 82, within the page's 44 ... 88 and 4 units in
  // from its sides.
  for (int i = 0; i < 5; ++i) {
    p.drawLine(QPointF(26 * s, (54 + 7 * i) * s), QPointF(52 * s, (54 + 7 * i) * s));
    p.drawLine(QPointF(60 * s, (54 + 7 * i) * s), QPointF(86 * s, (54 + 7 * i) * s));
  }
  // A red tick on the page.
  p.setPen(QPen(QColor(0xE0, 0x30, 0x30), 3 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPainterPath tick;
  tick.moveTo(62 * s, 62 * s);
  tick.lineTo(68 * s, 70 * s);
  tick.lineTo(82 * s, 52 * s);
  p.drawPath(tick);
  // The pencil.
  p.save();
  // The pencil is drawn upright around its own origin and turned 35 degrees clockwise as a whole.
  // Its parts join at shared edges: eraser -27 ... -22, body -22 ... 8, tip 8 ... 16. The restore
  // afterwards is needed, or the name would be moved and turned as well.
  p.translate(96 * s, 58 * s);
  p.rotate(35);
  p.setPen(QPen(QColor(0x60, 0x40, 0x10), 1 * s));
  p.setBrush(QColor(0xFF, 0xC0, 0x20));
  p.drawRect(QRectF(-4 * s, -22 * s, 8 * s, 30 * s));
  p.setBrush(QColor(0xF0, 0xD0, 0xA0));
  QPolygonF tip;
  tip << QPointF(-4 * s, 8 * s) << QPointF(4 * s, 8 * s) << QPointF(0, 16 * s);
  p.drawPolygon(tip);
  p.setBrush(QColor(0xFF, 0x80, 0xA0));
  p.drawRect(QRectF(-4 * s, -27 * s, 8 * s, 5 * s));
  p.restore();
  // The name.
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setBold(true);
  font.setPixelSize(static_cast<int>(17 * s));
  p.setFont(font);
  QPainterPath name;
  const QString title = QStringLiteral("ぺるもら");
  const qreal w = QFontMetricsF(font).horizontalAdvance(title);
  // The measured width centres the name; 109 is the baseline of the letters, not their top.
  name.addText(QPointF((size - w) / 2, 109 * s), font, title);
  // The white outline goes first and the red fill over it. The line is centred on the letter
  // edges, so 2 of its 4 units show outside; in the other order it would eat into the letters.
  p.setPen(QPen(Qt::white, 4 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(name);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xE0, 0x40, 0x60));
  p.drawPath(name);
  return image;
}

AboutBox::AboutBox(QWidget* owner) : KeyPreviewDialog(owner) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("バージョン情報"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  QFont font(QStringLiteral("ＭＳ ゴシック"));
  font.setPixelSize(14);
  setFont(font);

  auto* bevel = new QFrame(this);
  bevel->setObjectName(QStringLiteral("Bevel1"));
  bevel->setFrameShape(QFrame::Box);
  bevel->setFrameShadow(QFrame::Sunken);
  bevel->setGeometry(8, 8, 384, 236);
  programPicture = Label(this, "Image1", {}, {20, 20, 120, 120});
  // Drawn at the label's own 120 dots, so the pixmap fits without scaling.
  programPicture->setPixmap(QPixmap::fromImage(ProgramPicture(120)));
  lbAboutMes = Label(this, "lbAboutMes", QStringLiteral("-"), {14, 148, 132, 20});
  lbAboutMes->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

  Label(this, "lbVersionRow", QStringLiteral("バージョン"), {156, 28, 90, 20});
  lbVersion = Label(this, "lbVersion", {}, {250, 28, 130, 20});
  lbNewVer = Label(this, "lbNewVer", {}, {156, 52, 230, 20});
  lbNewVer->setToolTip(
      QStringLiteral("新しいバージョンがあるときは，ぺるもらランドでダウンロードすることができます。"));
  Label(this, "lbWebRow", QStringLiteral("ウェブサイト"), {156, 86, 90, 20});
  lbWeb = new ColumnLabel(this);
  lbWeb->setObjectName(QStringLiteral("lbWeb"));
  lbWeb->setGeometry(156, 108, 230, 20);
  lbWeb->setCursor(Qt::PointingHandCursor);
  // The palette and the font are copied from the label, changed in one point and set back, so the
  // remaining colours and the dialog's font stay as they are.
  QPalette blue = lbWeb->palette();
  blue.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xC0));
  lbWeb->setPalette(blue);
  QFont underline = lbWeb->font();
  underline.setUnderline(true);
  lbWeb->setFont(underline);
  lbWeb->Loaded();
  lbWeb->EnterColor = Qt::red;
  lbWeb->setToolTip(QStringLiteral(
      "ブラウザを起動して，ぺるもらランド（ぺるもら用のウェブサイト）を表示します。　【ｷｰﾎﾞｰﾄﾞ】<Ctrl>"));
  // Mouse releases on the label reach this dialog's eventFilter first, which turns them into
  // lbWebClick.
  lbWeb->installEventFilter(this);
  Label(this, "lbSystemRow", QStringLiteral("動作環境"), {156, 146, 90, 20});
  // qVersion() gives the Qt version the program is running with, which can differ from the one it
  // was built with.
  lbSystem = Label(this, "lbSystem", QStringLiteral("Linux版 (Qt %1)").arg(QString::fromLatin1(qVersion())),
                   {156, 168, 230, 20});

  btOK = new QPushButton(QStringLiteral("OK"), this);
  btOK->setObjectName(QStringLiteral("btOK"));
  btOK->setGeometry(150, 256, 100, 30);
  btOK->setDefault(true);
  btOK->setToolTip(QStringLiteral("このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>, <Esc>"));
  connect(btOK, &QPushButton::clicked, this, [this] { done(kModalOk); });
  PreviewKeysOfChildren();
  // The 400-dot width leaves 8 dots on both sides of the bevel and puts the 100-dot OK button, at
  // x = 150, in the middle.
  setFixedSize(400, 298);
}

// Can be called again for new facts: it replaces the texts and sets the note's colour both ways,
// so a red from an earlier call doesn't stay.
void AboutBox::Fill(const AboutTexts& t) {
  lbAboutMes->setText(QString::fromStdString(t.message));
  lbVersion->setText(QString::fromStdString(t.version));
  lbNewVer->setText(QString::fromStdString(t.newVersion));
  QPalette p = lbNewVer->palette();
  p.setColor(QPalette::WindowText, t.newVersionRed ? Qt::red : Qt::black);
  lbNewVer->setPalette(p);
  lbWeb->setText(QString::fromStdString(t.web));
  // The available area leaves out task bars and the like. On a free 1920 x 1080 screen the centre
  // (959, 539) less the dialog's own (199, 148) gives (760, 391). Without a screen the window
  // stays where it is.
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void AboutBox::lbWebClick() {
  // Calling an empty std::function throws, so an unset callback makes the click do nothing.
  if (openSite) openSite();
}

// Acts on the release and not on the press: a user who drags off the label before letting go opens
// nothing. A handled release stops here; other events go on to the base class.
bool AboutBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lbWeb && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
      lbWeb->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
    lbWebClick();
    return true;
  }
  return KeyPreviewDialog::eventFilter(watched, event);
}

// Returns true for the keys handled here and false for the rest. F1 counts as handled even when no
// help callback is set. Enter has no case, since OK is the dialog's default button.
bool AboutBox::FormKey(QKeyEvent* event, QObject*) {
  switch (event->key()) {
    case Qt::Key_Control:
      lbWebClick();
      return true;
    case Qt::Key_Escape:
    case Qt::Key_F4:
      done(kModalOk);
      return true;
    case Qt::Key_F1:
      if (ShowHelp) ShowHelp();
      return true;
    default:
      return false;
  }
}

}  // namespace pm
