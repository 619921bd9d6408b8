/*
 * Supplies the main screen's pictures as images: a file that decodes wins, and otherwise the
 * resource name picks a picture painted in memory. LoadPictureOrResource tries the file and falls
 * through to BuiltinPicture, which hands the three result banners to Banner and the other names to
 * the functions of BuiltPictures.
 */
#include "app/ScreenPictures.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

#include "app/BuiltPictures.h"

namespace pm {
namespace {

QFont PictureFont(int pixelSize, bool bold = true) {
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

QImage Banner(const QString& text, const QColor& colour) {
  QImage image(630, 110, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  QFont font = PictureFont(80);
  path.addText(0, 0, font, text);
  const QRectF box = path.boundingRect();
  // addText puts the baseline at y 0, so the box normally has a negative top; subtracting left and
  // top centres the glyphs themselves. A box 400 wide starts at (630 - 400) / 2 = 115.
  path.translate((630 - box.width()) / 2 - box.left(), (110 - box.height()) / 2 - box.top());
  p.setPen(QPen(colour.darker(170), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path);
  // The fill covers the inner half of the 5-pixel outline, so it must come after drawPath.
  p.fillPath(path, colour);
  return image;
}

}  // namespace

QImage BuiltinPicture(const std::string& name) {
  if (name == "MAIN_CHARA") return BuiltMainCharacterPicture();
  if (name == "MAIN_TITLE") return BuiltMainTitlePicture();
  if (name == "MAIN_FRUIT") return BuiltItemPictures();
  if (name == "MAIN_RURET") return BuiltRoulettePicture();
  if (name == "MAIN_FINISH") return Banner(QStringLiteral("Finish"), QColor(0x30, 0x80, 0xE0));
  if (name == "MAIN_JIKOBEST") return Banner(QStringLiteral("自己ベスト更新"), QColor(0x30, 0xB0, 0x40));
  if (name == "MAIN_SINKIROKU") return Banner(QStringLiteral("新記録達成"), QColor(0xF0, 0x40, 0x30));
  return {};
}

QImage LoadPictureOrResource(const std::string& path, const std::string& resourceName) {
  if (!path.empty()) {
    const QString file = QString::fromStdString(path);
    if (QFileInfo(file).isFile()) {
      QImage image(file);
      if (!image.isNull()) return image;
    }
  }
  return BuiltinPicture(resourceName);
}

}  // namespace pm
