/*
 * Shows one guide marker and opens its text on a click. ShowGuideMark stores the caption, text and
 * two pictures; painting and the text box later only read them, so it has to run before the marker
 * is of use. The frame and caption are painted here, while the badge is a child label whose clicks
 * arrive through an event filter.
 */
#include "guide/GuideMarker.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include "foundation/platform/Messages.h"
#include "guide/GuideEngine.h"
#include "guide/GuidePictures.h"

namespace pm {

GuideMarker::GuideMarker(int tag, QWidget* parent) : QWidget(parent), tag_(tag) {
  setObjectName(QStringLiteral("FormWelNum%1").arg(tag));
  setFixedSize(kWidth, kHeight);
  badgeImage = new QLabel(this);
  badgeImage->setObjectName(QStringLiteral("Image1"));
  badgeImage->setGeometry((kWidth - 44) / 2, kTitleHeight + 2, 44, 44);
  badgeImage->setCursor(Qt::PointingHandCursor);
  badgeImage->installEventFilter(this);
  iconImage = new QLabel(this);
  iconImage->setObjectName(QStringLiteral("Image2"));
  iconImage->setGeometry(badgeImage->geometry());
  iconImage->hide();
  setToolTip(QStringLiteral("クリックすると，説明が表示されます。"));
  // An explicit hide keeps the marker down even when its parent window is shown later.
  hide();
}

void GuideMarker::ShowGuideMark(int number, int total, int kind, const std::string& text) {
  caption_ = QString::fromStdString(GuideEngine::MarkCaption(number, total));
  // Four pictures belong to each number: kind 1 with number 3 gives 1 + 4 × 2 = 9, which
  // GuideMarkPicture splits back into 9 % 4 = 1 and 9 / 4 + 1 = 3. An index out of range yields a
  // transparent picture.
  const QImage plain = GuideMarkPicture(kind + 4 * (number - 1));
  // Painting on this copy detaches it from plain, so the text box icon stays free of the "…" mark.
  QImage picture = plain;
  if (!text.empty()) {
    QPainter p(&picture);
    QFont f(font().family());
    f.setPointSize(10);
    f.setBold(true);
    p.setFont(f);
    const QFontMetrics fm(f);
    const QString mark = QStringLiteral("…");
    const int tw = fm.horizontalAdvance(mark);
    const int th = fm.height();
    // Kinds 2 and 3 keep this top left corner.
    QPoint at(3, 0);
    if (kind == 0) at = QPoint(3, picture.height() - th);
    if (kind == 1) at = QPoint(picture.width() - tw - 1, 0);
    // A dark shadow keeps the white mark readable on the bright badge.
    p.setPen(QColor(0, 0, 0, 160));
    p.drawText(QRect(at + QPoint(1, 1), QSize(tw, th)), Qt::AlignLeft | Qt::AlignTop, mark);
    p.setPen(Qt::white);
    p.drawText(QRect(at, QSize(tw, th)), Qt::AlignLeft | Qt::AlignTop, mark);
  }
  badgeImage->setPixmap(QPixmap::fromImage(picture));
  iconImage->setPixmap(QPixmap::fromImage(plain));
  text_ = text;
  update();
}

void GuideMarker::ShowGuideText() {
  const QImage icon = iconImage->pixmap().toImage();
  ShowMessageWithIcon(MsgKind::Information, "操作案内 - " + caption_.toStdString(), text_, &icon);
}

void GuideMarker::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel offset puts the 1-pixel pen exactly on whole pixels, so the straight edges stay
  // sharp.
  const QRectF frame(0.5, 0.5, width() - 1, height() - 1);
  p.setPen(QPen(QColor(0x20, 0x40, 0x90), 1));
  p.setBrush(QColor(0xFF, 0xFF, 0xF0));
  p.drawRoundedRect(frame, 4, 4);
  // The caption strip, as the title bar of a small tool window.
  QLinearGradient bar(0, 0, 0, kTitleHeight);
  bar.setColorAt(0, QColor(0x40, 0x70, 0xD8));
  bar.setColorAt(1, QColor(0x18, 0x40, 0xA0));
  p.setPen(Qt::NoPen);
  p.setBrush(bar);
  p.drawRoundedRect(QRectF(1, 1, width() - 2, kTitleHeight), 3, 3);
  QFont f = font();
  f.setPixelSize(12);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 1, width(), kTitleHeight), Qt::AlignCenter, caption_);
}

bool GuideMarker::eventFilter(QObject* watched, QEvent* event) {
  if (watched == badgeImage && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    // The box opens even when the text is empty; the "…" mark is only a hint.
    ShowGuideText();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace pm
