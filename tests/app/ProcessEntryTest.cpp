// One running copy, the splash and its shape, the order of the start-up windows.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "app/BuiltPictures.h"
#include "app/OneCopyGuard.h"
#include "app/SplashScreen.h"
#include "app/StartupWindows.h"
#include "foundation/platform/Messages.h"
#include "neighbours/Neighbours.h"

namespace pm {
namespace {

TEST(OneCopyGuard, SecondHolderIsRefusedUntilTheFirstEnds) {
  QTemporaryDir dir;
  auto first = std::make_unique<OneCopyGuard>();
  ASSERT_TRUE(first->Acquire(dir.path().toStdString()));
  OneCopyGuard second;
  EXPECT_FALSE(second.Acquire(dir.path().toStdString()));
  first.reset();
  EXPECT_TRUE(second.Acquire(dir.path().toStdString()));
  // A folder where no lock can be made does not stop the start.
  OneCopyGuard nowhere;
  EXPECT_TRUE(nowhere.Acquire("/nonexistent/folder"));
}

TEST(OneCopyGuard, SecondProgramExitsAtOnceWithStatusZero) {
  const QString program = QStringLiteral(PELMORA_BINARY_DIR "/src/pelmora");
  if (!QFileInfo::exists(program)) GTEST_SKIP() << "program not built";
  QTemporaryDir runtime, folder;
  OneCopyGuard running;
  ASSERT_TRUE(running.Acquire(runtime.path().toStdString()));
  QProcess second;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_RUNTIME_DIR", runtime.path());
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("PELMORA_PROGRAM_FOLDER", folder.path());
  second.setProcessEnvironment(env);
  second.start(program, {});
  ASSERT_TRUE(second.waitForFinished(60000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  // It wrote nothing into the program folder.
  EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

constexpr QRgb kKeyColour = qRgb(255, 0, 255);
constexpr QRgb kInkColour = qRgb(0, 0, 0);

// A picture of key pixels ('.') and ink pixels ('#').
QImage Picture(const std::vector<std::string>& rows) {
  QImage img(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, rows[y][x] == '#' ? kInkColour : kKeyColour);
  return img;
}

// The region of the pixels that are not `key`, pixel by pixel.
QRegion PixelRegion(const QImage& img, QRgb key) {
  QRegion region;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) != key) region += QRect(x, y, 1, 1);
  return region;
}

TEST(BitmapToRegion, RunsOfNonKeyPixels) {
  const QImage img = Picture({"..##..#", ".......", "###...#"});
  EXPECT_EQ(BitmapRuns(img, kKeyColour),
            (std::vector<QRect>{QRect(2, 0, 2, 1), QRect(6, 0, 1, 1), QRect(0, 2, 3, 1), QRect(6, 2, 1, 1)}));
  // With the motif's own colour as key, every pixel of it goes, wherever it lies.
  EXPECT_TRUE((BitmapToRegion(img, kInkColour) ^ PixelRegion(img, kInkColour)).isEmpty());
  EXPECT_TRUE(BitmapToRegion(Picture({"....", "...."}), kKeyColour).isEmpty());
  // Runs starting and ending at every place of a row of nine (the scan takes
  // pixels four at a time, with a tail).
  for (int start = 0; start < 9; ++start) {
    for (int end = start + 1; end <= 9; ++end) {
      std::string row(9, '.');
      row.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), end - start, '#');
      EXPECT_EQ(BitmapRuns(Picture({row}), kKeyColour), std::vector<QRect>{QRect(start, 0, end - start, 1)})
          << row;
    }
  }
}

TEST(BitmapToRegion, TheRegionCoversExactlyTheNonKeyPixels) {
  // Rows alike and rows apart, runs at both edges, a colour one step from the
  // key (kept: only the key colour is cut away).
  std::vector<std::string> rows(30, std::string(41, '.'));
  for (std::size_t y = 0; y < rows.size(); ++y)
    for (std::size_t x = y % 3; x < rows[y].size(); x += 2 + y % 4) rows[y][x] = '#';
  QImage img = Picture(rows);
  img.setPixel(20, 29, qRgb(254, 0, 255));
  const QRegion region = BitmapToRegion(img, kKeyColour);
  EXPECT_TRUE((region ^ PixelRegion(img, kKeyColour)).isEmpty());
  EXPECT_TRUE(region.contains(QPoint(20, 29)));
  // Region operations on it behave.
  EXPECT_TRUE(
      (region.intersected(QRect(0, 0, 41, 1)) ^ PixelRegion(img.copy(0, 0, 41, 1), kKeyColour)).isEmpty());
}

TEST(SplashScreen, ShapedPictureAndF4Question) {
  SplashScreen::ResetQuitRequested();
  auto* splash = new SplashScreen(SplashScreen::Kind::Start);
  EXPECT_EQ(SplashWindow, splash);
  EXPECT_EQ(splash->size(), QSize(569, 425));
  EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
  // The corner is cut away, the middle of the board stays.
  EXPECT_FALSE(splash->mask().contains(QPoint(0, 0)));
  EXPECT_TRUE(splash->mask().contains(QPoint(284, 212)));
  {
    MessageTestHook boxes;
    boxes.answer(MsgResult::No);
    QTest::keyClick(splash, Qt::Key_F5);
    EXPECT_TRUE(boxes.records().empty());
    QTest::keyClick(splash, Qt::Key_F4);
    ASSERT_EQ(boxes.records().size(), 1u);
    EXPECT_EQ(boxes.records()[0].text, "ぺるもらを終了します。いいですか。");
    EXPECT_EQ(boxes.records()[0].kind, MsgKind::Confirmation);
    EXPECT_FALSE(SplashScreen::QuitRequested());
    boxes.answer(MsgResult::Yes);
    QTest::keyClick(splash, Qt::Key_F4);
    EXPECT_TRUE(SplashScreen::QuitRequested());
  }
  SplashScreen::ResetQuitRequested();
  delete splash;
  EXPECT_EQ(SplashWindow, nullptr);

  // The closing splash has its own picture.
  SplashScreen closing(SplashScreen::Kind::Closing);
  SplashScreen start(SplashScreen::Kind::Start);
  EXPECT_NE(closing.Picture().pixel(276, 300), start.Picture().pixel(276, 300));
}

// The six characters in an order turned by `turn` places.
class TurnedOrder : public TestRunServices {
 public:
  explicit TurnedOrder(int turn) : turn_(turn) {}
  void ShuffleDataList(std::vector<int>& list) override {
    std::rotate(list.begin(), list.begin() + turn_ % static_cast<int>(list.size()), list.end());
  }

 private:
  int turn_;
};

TEST(SplashScreen, EveryCharacterAtEveryPlaceStandsOnTheShapeAndIsPainted) {
  // Each character at each of the six places, with open or closed eyes as
  // they come: the window's shape is that of the picture with its
  // characters, and the window paints that picture.
  for (int turn = 0; turn < 6; ++turn) {
    for (int again = 0; again < 3; ++again) {
      SCOPED_TRACE(testing::Message() << "turn " << turn << ", again " << again);
      TurnedOrder order(turn);
      SplashScreen splash(SplashScreen::Kind::Start, &order);
      const QImage shown = splash.Picture();
      ASSERT_EQ(shown.size(), QSize(569, 425));
      EXPECT_TRUE((splash.mask() ^ BitmapToRegion(shown, shown.pixel(0, 0))).isEmpty());
      const QImage painted = splash.grab().toImage().convertToFormat(QImage::Format_RGB32);
      const QImage expected = shown.convertToFormat(QImage::Format_RGB32);
      ASSERT_EQ(painted.size(), expected.size());
      int differing = 0;
      for (const QRect& run : BitmapRuns(expected, kKeyColour))
        for (int x = run.left(); x <= run.right(); ++x)
          if (painted.pixel(x, run.top()) != expected.pixel(x, run.top())) ++differing;
      EXPECT_EQ(differing, 0);
    }
  }
  // The characters are there: the top places are off the board's key-coloured
  // surround only where a character stands.
  SplashScreen splash(SplashScreen::Kind::Start);
  EXPECT_NE(splash.Picture().pixel(192, 40), kKeyColour);
  EXPECT_EQ(BuiltStartSplashPicture().pixel(192, 40), kKeyColour);
}

TEST(StartupWindows, FixedOrderOf53WithThePlayerWindowFirst) {
  const auto& order = StartupWindowOrder();
  ASSERT_EQ(order.size(), 53u);
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i].order, static_cast<int>(i + 1));
  EXPECT_STREQ(order.front().className, "TForm4");
  EXPECT_TRUE(order.front().create);
  EXPECT_STREQ(order.back().className, "TFormCorrectTest");
}

}  // namespace
}  // namespace pm
