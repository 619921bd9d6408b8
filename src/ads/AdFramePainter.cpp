/*
 * Paints the advertisement pictures into QImages. DrawAdFrame returns a new image for one frame,
 * while DrawBanner and DrawItemRow paint over the strip they are given. The title pictures come in
 * as parameters, and the height of the title decides where a frame's advertisement starts, as its
 * width decides where the banner starts. The records are just read: whether an advertisement is
 * shown and how far the banner has scrolled must be settled before the call.
 */
#include "ads/AdFramePainter.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "testrun/RunPictures.h"

namespace pm {

namespace {

// The banner's title: a red badge with a white star and "ＣＭ".
QImage BannerTitle() {
  QImage im(64, 24, QImage::Format_RGB32);
  im.fill(QColor(0xFF, 0xFF, 0xFF));
  QPainter p(&im);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fill(0, 0, 0, 24);
  fill.setColorAt(0, QColor(0xFF, 0x70, 0x60));
  fill.setColorAt(1, QColor(0xD0, 0x20, 0x20));
  p.setBrush(fill);
  p.setPen(QPen(QColor(0x90, 0x10, 0x10), 1.5));
  p.drawRoundedRect(QRectF(1, 1, 62, 22), 8, 8);
  QPainterPath star;
  // Ten corners, 36 degrees apart, alternate between radius 8 and 3.5, which makes five points.
  // The start at -90 degrees puts the first tip straight up, at (13, 4.5).
  for (int i = 0; i < 10; ++i) {
    const double r = i % 2 ? 3.5 : 8.0, a = -M_PI / 2 + i * M_PI / 5;
    const QPointF pt(13 + r * std::cos(a), 12.5 + r * std::sin(a));
    i ? star.lineTo(pt) : star.moveTo(pt);
  }
  star.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xFF, 0xF0, 0x60));
  p.drawPath(star);
  QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
  f.setPixelSize(15);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(22, 0, 40, 24), Qt::AlignCenter, QStringLiteral("ＣＭ"));
  return im;
}

// A frame's title: a green band with "広 告" between two small dots.
QImage FrameTitle() {
  // The height is what the picture leaves of the frame, 259 - 245 = 14, so title and picture
  // together fill it exactly.
  QImage im(kAdFrameWidth, kAdFrameHeight - kAdPictureHeight, QImage::Format_RGB32);
  QPainter p(&im);
  QLinearGradient fill(0, 0, 0, im.height());
  fill.setColorAt(0, QColor(0x60, 0xC8, 0x60));
  fill.setColorAt(1, QColor(0x20, 0x90, 0x30));
  p.fillRect(im.rect(), fill);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xFF, 0xF0, 0x80));
  p.drawEllipse(QPointF(50, im.height() / 2.0), 3, 3);
  p.drawEllipse(QPointF(im.width() - 50, im.height() / 2.0), 3, 3);
  QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
  f.setPixelSize(11);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(im.rect(), Qt::AlignCenter, QStringLiteral("広 告"));
  return im;
}

// The size is in points, so the width in pixels depends on the font and the resolution and has to
// be measured. In a frame 165 wide, a text of 101 starts at x = 32; a text wider than the image
// gets a negative x and is cut at both sides.
void CentredOutlined(QImage& im, int size, int y, const QString& text) {
  QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
  f.setPointSize(size);
  f.setBold(true);
  const int width = QFontMetrics(f).horizontalAdvance(text);
  DrawOutlinedText(im, f, (im.width() - width) / 2, y, text.toStdString(), QColor(0, 0, 0),
                   QColor(0, 0xFF, 0));
}

}  // namespace

QImage BuiltinAdTitle(const std::string& resourceName) {
  if (resourceName == "CM_TITLE1") return BannerTitle();
  if (resourceName == "CM_TITLE2") return FrameTitle();
  return {};
}

QImage DrawAdFrame(QSize size, const AdRecord* record, int recordPosition, QDate today,
                   const QImage& frameTitle, const QColor& buttonFace) {
  // At least one dot each way, since a null image could be neither filled nor painted on.
  QImage im(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  im.fill(buttonFace);
  if (!record) return im;
  // A shown record ends here, so the placeholder texts below are for records that exist but aren't
  // shown.
  if (record->shown) {
    QPainter p(&im);
    p.drawImage(0, 0, frameTitle);
    p.drawImage(0, frameTitle.height(), record->picture);
    return im;
  }
  CentredOutlined(im, 24, 12, QStringLiteral("広 告 枠"));
  CentredOutlined(im, 48, 65, QString::number(recordPosition));
  CentredOutlined(im, 16, 150,
                  record->state == 1 ? QStringLiteral("予約済み") : QStringLiteral("広告主募集中"));
  if (record->state == 0) {
    CentredOutlined(im, 10, 178, QStringLiteral("詳しくはこの枠をクリック"));
    CentredOutlined(im, 10, 212, QStringLiteral("（この枠のサイズ）"));
    CentredOutlined(im, 10, 230, QStringLiteral("横=165, 縦=245 ﾄﾞｯﾄ"));
  }
  // A reserved frame gives its dates even when today lies within them; other records give them
  // when today is outside.
  if (record->state == 1 || !IsAdInPeriod(*record, today)) {
    CentredOutlined(im, 10, 197, QStringLiteral("掲載期間"));
    CentredOutlined(im, 10, 215, QString::fromStdString(record->startDate));
    CentredOutlined(im, 10, 230, QString::fromStdString(record->endDate));
  }
  // The painter is opened after the texts because CentredOutlined passes the image itself on for
  // drawing, and Qt allows one active painter on an image at a time.
  QPainter p(&im);
  p.setPen(QPen(Qt::black, 1, Qt::DotLine));
  p.setBrush(Qt::NoBrush);
  // A one-dot line around a rectangle runs one dot past its width and height; the shrinking keeps
  // the right and bottom edges inside the image.
  p.drawRect(im.rect().adjusted(0, 0, -1, -1));
  return im;
}

// The two points are corners that both belong to the rectangle, hence the - 1. A 600 x 100 strip
// with a title 64 wide and a picture 40 high gives (64, 60) to (599, 99), which is 536 x 40.
QRect BannerRect(QSize strip, const QImage& bannerTitle, const QImage& bannerPicture) {
  return QRect(QPoint(bannerTitle.width(), strip.height() - bannerPicture.height()),
               QPoint(strip.width() - 1, strip.height() - 1));
}

void DrawBanner(QImage& strip, const AdRecord& banner, const QImage& bannerTitle) {
  // Besides having nothing to draw, a null picture has width 0, and the loop below would not
  // advance.
  if (banner.picture.isNull()) return;
  const QImage& picture = banner.picture;
  const QRect rect = BannerRect(strip.size(), bannerTitle, picture);
  QPainter p(&strip);
  p.setClipRect(rect);
  // The clamp keeps the source area inside the picture. With a picture 300 wide, offset 250 and
  // the rectangle starting at 64, the last 50 columns fill 64 ... 113 and the next copy starts at
  // 114.
  const int offset = std::clamp(banner.scrollOffset, 0, picture.width());
  p.drawImage(rect.left(), rect.top(), picture, offset, 0, picture.width() - offset, picture.height());
  // The picture ends inside the rectangle: its beginning follows at once.
  for (int x = rect.left() + picture.width() - offset; x <= rect.right(); x += picture.width())
    p.drawImage(x, rect.top(), picture);
  // The title lies wholly left of the rectangle, so with the clip still on it would not appear.
  p.setClipping(false);
  p.drawImage(0, rect.top(), bannerTitle);
}

void DrawItemRow(QImage& strip, const std::vector<QImage>& items, const std::function<int(int)>& pick) {
  if (items.empty()) return;
  QPainter p(&strip);
  // At most the first 14 pictures take part.
  const int n = std::min<int>(14, static_cast<int>(items.size()));
  for (int i = 0; i < 10; ++i) {
    // Without pick the pictures go round in order: four of them give 0, 1, 2, 3, 0 and so on. The
    // remainder brings a large result of pick back into range, but pick must not return a negative
    // number.
    const QImage& item = items[static_cast<std::size_t>(pick ? pick(n) % n : i % n)];
    // The centres stand 80 dots apart and spread evenly about the strip's middle, from -360 to
    // +360: a strip 800 wide has them at 40, 120 ... 760. Taking off half the item's width lets
    // pictures of different widths keep that spacing.
    const int x = strip.width() / 2 + 80 * i - item.width() / 2 - 360;
    p.drawImage(x, strip.height() - 40, item);
  }
}

}  // namespace pm
