// A new picture: beyond 16 MB it lives in a mapping of its own, and must be
// laid out, drawn on and copied exactly as a picture QImage makes itself.
#include <gtest/gtest.h>

#include <QPainter>

#include "foundation/platform/LargePagePicture.h"

namespace pm {
namespace {

TEST(LargePagePicture, DrawsAndCopiesAsAnOrdinaryPictureOnEitherSideOfTheBound) {
  struct Case {
    int width, height;
    QImage::Format format;
  };
  // 760 × 5,600 × 4 bytes is just over 16 MB; 16-bit pixels on an odd width
  // make scan lines padded to whole words.
  const Case cases[] = {{760, 5600, QImage::Format_RGB32},
                        {760, 5600, QImage::Format_ARGB32_Premultiplied},
                        {1001, 8400, QImage::Format_RGB16},
                        {760, 100, QImage::Format_RGB32}};
  for (const Case& c : cases) {
    QImage picture = NewPicture(c.width, c.height, c.format);
    QImage plain(c.width, c.height, c.format);
    ASSERT_EQ(picture.size(), plain.size());
    ASSERT_EQ(picture.format(), c.format);
    EXPECT_EQ(picture.bytesPerLine(), plain.bytesPerLine());
    for (QImage* image : {&picture, &plain}) {
      image->fill(Qt::white);
      QPainter p(image);
      p.fillRect(3, 5, c.width / 2, c.height / 3, QColor(200, 30, 90));
      p.fillRect(c.width - 7, c.height - 9, 7, 9, Qt::blue);  // the last pixels of the mapping
    }
    EXPECT_EQ(picture, plain) << c.width << "x" << c.height;
    // A copy sharing its pixels keeps them after the picture it came from
    // is gone.
    const QImage shared = picture;
    picture = QImage();
    EXPECT_EQ(shared, plain);
  }
}

}  // namespace
}  // namespace pm
