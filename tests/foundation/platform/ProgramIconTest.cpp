// The program's icon: drawn whole at every size the desktop asks for, and
// carried by the windows.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QWidget>

#include "foundation/platform/ProgramIcon.h"

namespace pm {
namespace {

// The share of pixels that are fully opaque.
double OpaqueShare(const QImage& image) {
  int opaque = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) == 255;
  return static_cast<double>(opaque) / (image.width() * image.height());
}

bool IsFur(QRgb c) { return qRed(c) > 200 && qGreen(c) > 80 && qGreen(c) < 190 && qBlue(c) < 130; }

TEST(ProgramIcon, EverySizeIsDrawnWholeOnItsSquare) {
  for (int size : kProgramIconSizes) {
    const QImage icon = DrawProgramIcon(size).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(icon.size(), QSize(size, size)) << size;
    // Rounded: the corners are left clear for the desktop's background.
    for (QPoint corner : {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
      EXPECT_EQ(qAlpha(icon.pixel(corner)), 0) << size << " corner " << corner.x() << "," << corner.y();
    // Filled out to the edges, not drawn into a corner of the square or
    // beyond it.
    EXPECT_GT(OpaqueShare(icon), 0.5) << size;
    EXPECT_EQ(qAlpha(icon.pixel(size / 2, 4 * size / 5)), 255) << size;
    // The character's face fills the middle: fur left and right of its eyes.
    for (int x : {size * 22 / 100, size * 78 / 100})
      EXPECT_TRUE(IsFur(icon.pixel(x, size * 6 / 10)))
          << size << " at " << x << ": " << std::hex << icon.pixel(x, size * 6 / 10);
  }
}

TEST(ProgramIcon, WindowsCarryItAtTheSizesThePlatformAsks) {
  ASSERT_FALSE(QGuiApplication::windowIcon().isNull());
  // The name of the menu entry that the package installs.
  EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("pelmora"));
  QWidget window;
  for (int size : {16, 32, 64}) {
    const QImage carried = window.windowIcon().pixmap(QSize(size, size)).toImage();
    ASSERT_EQ(carried.size(), QSize(size, size)) << size;
    EXPECT_EQ(carried.convertToFormat(QImage::Format_ARGB32),
              DrawProgramIcon(size).convertToFormat(QImage::Format_ARGB32))
        << size;
  }
}

}  // namespace
}  // namespace pm
