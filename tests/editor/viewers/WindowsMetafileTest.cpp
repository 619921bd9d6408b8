// Windows metafiles drawn by the program: where shapes, text and bitmaps
// land through the window mapping, and files that are no metafile (or a
// damaged one) giving no picture at all, also in the picture viewer.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <random>

#include "editor/viewers/PictureViewerWindow.h"
#include "editor/viewers/WindowsMetafile.h"
#include "foundation/text/Cp932.h"

namespace pm {
namespace {

constexpr quint32 kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

// A metafile written record by record.
class Metafile {
 public:
  Metafile& Record(quint16 function, std::vector<int> words, QByteArray bytes = {}) {
    if (bytes.size() % 2) bytes.append('\0');
    QByteArray r;
    Put32(r, static_cast<quint32>(3 + words.size() + bytes.size() / 2));
    Put16(r, function);
    for (int w : words) Put16(r, static_cast<quint16>(w));
    r.append(bytes);
    records_.append(r);
    return *this;
  }
  Metafile& Pen(int style, int width, quint32 colour) {
    return Record(0x02FA, {style, width, 0, int(colour & 0xFFFF), int(colour >> 16)});
  }
  Metafile& Brush(int style, quint32 colour, int hatch = 0) {
    return Record(0x02FC, {style, int(colour & 0xFFFF), int(colour >> 16), hatch});
  }
  Metafile& Font(int height, int charset, const QByteArray& face = "MS Gothic") {
    QByteArray name = face.left(31);
    name.resize(32, '\0');
    return Record(0x02FB, {height, 0, 0, 0, 400, 0, charset << 8, 0, 0}, name);
  }
  Metafile& Select(int index) { return Record(0x012D, {index}); }
  Metafile& Rectangle(int l, int t, int r, int b) { return Record(0x041B, {b, r, t, l}); }
  Metafile& Ellipse(int l, int t, int r, int b) { return Record(0x0418, {b, r, t, l}); }
  Metafile& WindowOrg(int x, int y) { return Record(0x020B, {y, x}); }
  Metafile& WindowExt(int w, int h) { return Record(0x020C, {h, w}); }
  Metafile& TextColour(quint32 c) { return Record(0x0209, {int(c & 0xFFFF), int(c >> 16)}); }
  Metafile& TextOut(int x, int y, const QByteArray& text) {
    QByteArray bytes = text;
    if (bytes.size() % 2) bytes.append('\0');
    Put16(bytes, static_cast<quint16>(y));
    Put16(bytes, static_cast<quint16>(x));
    QByteArray count;
    Put16(count, static_cast<quint16>(text.size()));
    return Record(0x0521, {}, count + bytes);
  }

  // A placeable file of `bounds` in units of 1 / `inch` inch.
  QByteArray Placeable(QRect bounds, int inch) const {
    QByteArray out;
    Put32(out, 0x9AC6CDD7u);
    Put16(out, 0);
    for (int v :
         {bounds.left(), bounds.top(), bounds.left() + bounds.width(), bounds.top() + bounds.height()})
      Put16(out, static_cast<quint16>(v));
    Put16(out, static_cast<quint16>(inch));
    Put32(out, 0);
    quint16 sum = 0;
    for (int i = 0; i < 20; i += 2) sum ^= quint16(quint8(out[i]) | (quint8(out[i + 1]) << 8));
    Put16(out, sum);
    return out + Plain();
  }
  QByteArray Plain() const {
    QByteArray eof;
    Put32(eof, 3);
    Put16(eof, 0);
    QByteArray h;
    Put16(h, 1);
    Put16(h, 9);
    Put16(h, 0x0300);
    Put32(h, static_cast<quint32>((18 + records_.size() + eof.size()) / 2));
    Put16(h, 8);
    Put32(h, 64);
    Put16(h, 0);
    return h + records_ + eof;
  }

 private:
  static void Put16(QByteArray& b, quint16 v) {
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
  }
  static void Put32(QByteArray& b, quint32 v) {
    Put16(b, quint16(v & 0xFFFF));
    Put16(b, quint16(v >> 16));
  }
  QByteArray records_;
};

QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// Pixels of a colour inside a rectangle of the picture.
int Count(const QImage& image, QRect r, auto&& test) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += test(image.pixelColor(x, y)) ? 1 : 0;
  return n;
}

// Two squares of an inch in 1440ths: 192 × 96 pixels at 96 dpi. The left
// square is filled red, the right one holds a blue circle.
QByteArray TwoSquares() {
  Metafile m;
  m.Pen(5, 0, 0).Brush(0, kRed).Select(0).Select(1).Rectangle(0, 0, 1440, 1440);
  m.Brush(0, kBlue).Select(2).Ellipse(1440, 0, 2880, 1440);
  return m.Placeable(QRect(0, 0, 2880, 1440), 1440);
}

TEST(WindowsMetafile, ShapesLandWhereThePlaceableBoxPutsThem) {
  const QByteArray file = TwoSquares();
  EXPECT_EQ(WindowsMetafileSize(file), QSize(192, 96));
  const QImage image = RenderWindowsMetafile(file);
  ASSERT_EQ(image.size(), QSize(192, 96));
  EXPECT_EQ(At(image, 48, 48), QColor(Qt::red));
  EXPECT_EQ(At(image, 5, 90), QColor(Qt::red));
  EXPECT_EQ(At(image, 144, 48), QColor(Qt::blue));
  // Outside the circle the white of the picture stays.
  EXPECT_EQ(At(image, 100, 4), QColor(Qt::white));
  EXPECT_EQ(At(image, 188, 92), QColor(Qt::white));
  // Another background colour for the picture.
  EXPECT_EQ(At(RenderWindowsMetafile(file, Qt::yellow), 100, 4), QColor(Qt::yellow));
}

TEST(WindowsMetafile, APlainFileIsSizedAndMappedByItsWindow) {
  Metafile m;
  // Logical units 100..300 × 50..150 onto 200 × 100 pixels; the window's
  // extent later doubles, so the second square comes out half as large.
  m.WindowOrg(100, 50).WindowExt(200, 100);
  m.Pen(5, 0, 0).Select(0).Brush(0, kGreen).Select(1).Rectangle(100, 50, 150, 100);
  m.WindowExt(400, 200).Brush(0, kBlue).Select(2).Rectangle(300, 50, 400, 150);
  const QImage image = RenderWindowsMetafile(m.Plain());
  ASSERT_EQ(image.size(), QSize(200, 100));
  EXPECT_EQ(At(image, 25, 25), QColor(Qt::green));
  EXPECT_EQ(At(image, 60, 25), QColor(Qt::white));
  EXPECT_EQ(At(image, 125, 25), QColor(Qt::blue));   // (300 - 100) / 2 .. (400 - 100) / 2
  EXPECT_EQ(At(image, 160, 25), QColor(Qt::white));  // beyond 150
  // Without a window extent a plain file has no size.
  Metafile bare;
  bare.Rectangle(0, 0, 10, 10);
  EXPECT_TRUE(RenderWindowsMetafile(bare.Plain()).isNull());
}

TEST(WindowsMetafile, TextIsDrawnInItsColourFromShiftJisOrLatinBytes) {
  for (const auto& [charset, bytes] :
       {std::pair{128, QByteArray::fromStdString(Utf8ToCp932("あい"))}, std::pair{0, QByteArray("AB")}}) {
    Metafile m;
    m.WindowOrg(0, 0).WindowExt(200, 100);
    // A green box drawn first (with the default opaque background), then
    // the text on a transparent background across its edge.
    m.Pen(5, 0, 0).Brush(0, kGreen).Select(0).Select(1).Rectangle(0, 0, 40, 100);
    m.Font(-40, charset).Select(2).TextColour(kRed).Record(0x0102, {1});
    m.TextOut(20, 20, bytes);
    const QImage image = RenderWindowsMetafile(m.Plain());
    auto white = [](QColor c) { return c == QColor(Qt::white); };
    EXPECT_EQ(Count(image, QRect(20, 20, 20, 45), white), 0) << charset;
    ASSERT_FALSE(image.isNull());
    auto red = [](QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; };
    EXPECT_GT(Count(image, QRect(20, 20, 100, 45), red), 40) << charset;
    EXPECT_EQ(Count(image, QRect(0, 70, 200, 30), red), 0) << charset;
    EXPECT_EQ(Count(image, QRect(130, 0, 70, 100), red), 0) << charset;
  }
}

TEST(WindowsMetafile, AnEmbeddedBitmapKeepsItsTopRowOnTop) {
  // A 2 × 2 bitmap of 24 bits, rows stored bottom first: bottom row blue,
  // top row red.
  QByteArray dib;
  auto put16 = [&](int v) {
    dib.append(char(v & 0xFF));
    dib.append(char((v >> 8) & 0xFF));
  };
  auto put32 = [&](quint32 v) {
    put16(int(v & 0xFFFF));
    put16(int(v >> 16));
  };
  put32(40), put32(2), put32(2), put16(1), put16(24), put32(0), put32(16), put32(0), put32(0), put32(0),
      put32(0);
  for (const char* row : {"\xFF\x00\x00\xFF\x00\x00\x00\x00", "\x00\x00\xFF\x00\x00\xFF\x00\x00"})
    dib.append(row, 8);
  Metafile m;
  m.WindowOrg(0, 0).WindowExt(100, 100);
  // StretchDIBits: copy, colours as RGB, the whole source onto 0,0 100 × 100.
  m.Record(0x0F43, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 100, 100, 0, 0}, dib);
  const QImage image = RenderWindowsMetafile(m.Plain());
  ASSERT_EQ(image.size(), QSize(100, 100));
  EXPECT_EQ(At(image, 50, 10), QColor(Qt::red));
  EXPECT_EQ(At(image, 50, 90), QColor(Qt::blue));
}

TEST(WindowsMetafile, WhatIsNoWholeMetafileGivesNoPicture) {
  const QByteArray good = TwoSquares();
  QByteArray png;
  {
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(20, 20, QImage::Format_RGB32).save(&buffer, "PNG");
  }
  QByteArray badVersion = good;
  badVersion[22 + 4] = 0x07;
  QByteArray zeroRecord = good;
  zeroRecord.insert(22 + 18, QByteArray("\x00\x00\x00\x00\x1B\x04", 6));
  QByteArray longRecord = good;
  longRecord[22 + 18] = char(0xF0);  // the first record runs past the end
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"empty", {}},
      {"a PNG picture", png},
      {"the placeable header alone", good.left(22)},
      {"cut inside a record", good.left(good.size() - 10)},
      {"another header version", badVersion},
      {"a record of no length", zeroRecord},
      {"a record past the end", longRecord},
      {"an empty box", Metafile().Rectangle(0, 0, 1, 1).Placeable(QRect(0, 0, 0, 100), 1440)},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(RenderWindowsMetafile(c.bytes).isNull()) << c.what;
    EXPECT_FALSE(WindowsMetafileSize(c.bytes).isValid()) << c.what;
  }
  // A huge box is scaled down to the largest side, keeping its shape.
  const QSize huge = WindowsMetafileSize(Metafile().Placeable(QRect(0, 0, 32000, 16000), 100));
  EXPECT_EQ(huge, QSize(kMetafileMaxSide, kMetafileMaxSide / 2));
}

TEST(WindowsMetafile, DamagedRecordsNeverCrashOrOverflowThePicture) {
  // Every byte of a good file changed in turn, and random changes: the
  // result is no picture or a picture of the size the header gives.
  Metafile m;
  m.WindowOrg(0, 0).WindowExt(64, 48).Pen(0, 2, kBlue).Brush(2, kGreen, 3).Font(-12, 128).Select(0).Select(1);
  m.Select(2).Rectangle(2, 2, 30, 30).Ellipse(10, 10, 60, 40).TextOut(4, 4, "AB");
  m.Record(0x0324, {3, 0, 0, 60, 0, 30, 40});                              // polygon
  m.Record(0x0538, {2, 3, 3, 0, 0, 10, 0, 5, 9, 20, 20, 30, 20, 25, 29});  // two polygons
  m.Record(0x081A, {0, 60, 0, 0, 40, 60, 0, 0});                           // pie
  const QByteArray good = m.Plain();
  std::mt19937 random(45);
  for (int i = 0; i < 1500; ++i) {
    QByteArray bytes = good;
    const int changes = i < bytes.size() ? 1 : 1 + int(random() % 4);
    for (int k = 0; k < changes; ++k) {
      const int at = i < bytes.size() ? i : int(random() % bytes.size());
      bytes[at] = char(i < bytes.size() ? (bytes[at] ^ 0x5A) : random() & 0xFF);
    }
    const QImage image = RenderWindowsMetafile(bytes);
    if (!image.isNull()) EXPECT_EQ(image.size(), WindowsMetafileSize(bytes)) << i;
  }
}

TEST(WindowsMetafile, ThePictureViewerShowsAMetafileAndNothingForAFalseOne) {
  QTemporaryDir dir;
  const QString drawing = dir.filePath(QStringLiteral("zu.wmf"));
  QFile f(drawing);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(TwoSquares());
  f.close();
  PictureViewerWindow viewer;
  viewer.PictureFile = drawing.toStdString();
  viewer.LoadPicture();
  ASSERT_EQ(viewer.PictureBitmap.size(), QSize(192, 96));
  EXPECT_EQ(viewer.PictureBitmap.pixelColor(48, 48), QColor(Qt::red));
  // A bitmap under a metafile's name is not read as a bitmap.
  const QString fake = dir.filePath(QStringLiteral("fake.wmf"));
  ASSERT_TRUE(QImage(40, 30, QImage::Format_RGB32).save(fake, "BMP"));
  viewer.PictureFile = fake.toStdString();
  viewer.LoadPicture();
  EXPECT_TRUE(viewer.PictureBitmap.isNull());
}

TEST(WindowsMetafile, TheViewersResetKeepsAPictureWhoseFileIsGone) {
  // The print preview deletes its page file once the page shows.
  QTemporaryDir dir;
  const QString page = dir.filePath(QStringLiteral("page.wmf"));
  QFile f(page);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(TwoSquares());
  f.close();
  PictureViewerWindow viewer;
  viewer.PictureFile = page.toStdString();
  viewer.show();
  ASSERT_EQ(viewer.PictureBitmap.size(), QSize(192, 96));
  ASSERT_TRUE(QFile::remove(page));
  viewer.Reset();
  EXPECT_EQ(viewer.PictureBitmap.size(), QSize(192, 96));
  EXPECT_EQ(viewer.Fit.ViewWidth, 192);
}

}  // namespace
}  // namespace pm
