// The advertisements on the main window: frames beside the records view for
// the page in front, their clicks, the banner in the clock strip with its
// presses, and the feedback button without a test.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <map>
#include <memory>

#include "ads/AdFramePainter.h"
#include "app/AdsLink.h"
#include "app/MainFormLayout.h"
#include "app/MainWindow.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "settings/SettingsFile.h"
#include "support/MainWindowEnvironment.h"

namespace pm {
namespace {

// Red repeats after 256 columns and green then steps by 40, so column 24 and column 280 share a
// red value but differ in green (0 and 40).
QRgb Column(int x) { return qRgb(x % 256, (x / 256) * 40, 200); }

// A banner picture whose every column has its own colour, so that the strip
// tells which column is drawn where.
QImage ColumnPicture(int width, int height) {
  QImage im(width, height, QImage::Format_RGB32);
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y) im.setPixel(x, y, Column(x));
  return im;
}

// PNG is lossless, so the pixel checks on the drawn strip can compare exact column colours; JPEG
// would alter them.
QByteArray Jpeg(const QImage& im) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  im.save(&buffer, "PNG");  // the reader goes by content, not by the name
  return bytes;
}

// The header sets a banner step of 4. With today fixed at 14 December 2026, position 11 is
// running, 12 is open to advertisers, 13 is booked from the next day and 14 has no record.
// Position 21 belongs to the ranking page, and 35 is a tall frame 1 on the item-talk page.
const char* const kList =
    "v7,4\r\n"
    "1,1,2026/01/01,2027/12/31,banner.jpg,http://banner.example/\r\n"
    "11,1,2026/01/01,2027/12/31,a.jpg,http://a.example/\r\n"
    "12,0,2026/01/01,2027/12/31,,\r\n"
    "13,1,2026/12/15,2027/01/31,c.jpg,http://c.example/\r\n"
    "21,1,2026/01/01,2027/12/31,a.jpg,http://ranking.example/\r\n"
    "35,1,2026/01/01,2027/12/31,tall.jpg,http://tall.example/\r\n";

// Builds a program folder, its settings file and the service's files, then the main window over
// them. The settings and files must be ready before the window is made from the start options; the
// date, page opener and item choice are replaced on the link afterwards, so no test depends on the
// real day or opens a browser.
struct AdsFixture {
  explicit AdsFixture(bool serviceUp = true) : up(serviceUp) {
    QDir root(dir.path());
    for (const char* sub : {"テスト", "画像と音声", "設定/環境設定"}) root.mkpath(QString::fromUtf8(sub));
    const std::string settings = dir.path().toStdString() + "/設定/環境設定/ぺるもら環境設定.now";
    DataStore().DataMarkerPath = settings;
    DataStore().MarkerCheckOff = true;
    WriteSettingsFile(
        settings,
        test::WholeSettings(
            "[その他]\r\n広告表示=1\r\n[編集モード]\r\n先生用編集パスワード=\r\n[ぺるもら情報]\r\nコード=251201123000ABCDEFGH\r\n"
            "バージョン=200\r\n"));
    DataStore().MarkerCheckOff = false;
    files["room5/webcm/info.txt"] = QByteArray(kList);
    files["room5/webcm/banner.jpg"] = Jpeg(ColumnPicture(300, 20));
    for (const char* name : {"a.jpg", "c.jpg", "tall.jpg"})
      files[std::string("room5/webcm/") + name] = Jpeg(QImage(165, 245, QImage::Format_RGB32));
    StartOptions o;
    o.programFolder = dir.path().toStdString();
    o.server = true;
    o.fetchSiteFile = [this](const std::string& src, const std::string& local) {
      auto it = files.find(src);
      // With the service down each fetch fails, the list included, whatever the map holds.
      if (!up || it == files.end()) return false;
      QFile f(QString::fromStdString(local));
      return f.open(QIODevice::WriteOnly) && f.write(it->second) == it->second.size();
    };
    form = std::make_unique<MainWindow>(o);
    ads = std::dynamic_pointer_cast<AdsLink>(form->Services().ads);
    ads->today = [] { return QDate(2026, 12, 14); };
    ads->openPage = [this](const std::string& address) { opened.push_back(address); };
    // Gives item 3 whenever there are more than three items, so the strip test knows which picture
    // to expect.
    ads->pickItem = [](int n) { return 3 % n; };
    s = form->Screen();
  }
  // A window wide enough for the frames beside the records view.
  void Widen() {
    // The screen size is handed over as numbers, so the room beside the records view does not
    // depend on the machine's display. SettingsLoaded comes last, with the layout already wide.
    form->show();
    ReadTaskbarMetrics(*s, ScreenFacts{.screenWidth = 1600, .screenHeight = 1000});
    s->recordsPanel->show();
    ads->SettingsLoaded();
  }
  // Frames count from 1, down the left side and then down the right, so 1 and 2 are one pair and 3
  // and 4 the other. A tall frame hides the lower one of its pair.
  QLabel* Frame(int i) const {
    return std::array{s->adFrameTopLeft, s->adFrameBottomLeft, s->adFrameTopRight,
                      s->adFrameBottomRight}[i - 1];
  }

  // Members are destroyed in reverse order: the window goes before the file map its fetcher reads,
  // and before the folder it works in.
  QTemporaryDir dir;
  MessageTestHook boxes;
  bool up;
  std::map<std::string, QByteArray> files;
  std::unique_ptr<MainWindow> form;
  std::shared_ptr<AdsLink> ads;
  MainScreen* s = nullptr;
  std::vector<std::string> opened;
};

TEST(AdFramesOnScreen, FramesFollowThePageInFrontAndHideWithoutRoom) {
  AdsFixture f;
  // The first size leaves no 165 dots left of the records view.
  f.ads->ShowFramesForPage();
  // The window has not been shown yet, so isVisible would be false in any case; isVisibleTo asks
  // about the frame's own state within the panel.
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(f.Frame(i)->isVisibleTo(f.s->recordsPanel)) << i;

  f.Widen();
  // Makes sure a whole frame fits left of the text, since the frames would otherwise be hidden for
  // lack of room.
  ASSERT_GE(f.s->personalRecordsText->x() - kAdFrameWidth, f.s->adFrameTopLeft->x());
  f.s->pcTest->setCurrentWidget(f.s->tsGraph);
  f.ads->ShowFramesForPage();
  EXPECT_EQ(f.ads->PageInFront(), AdPage::TestRecords);
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(f.Frame(i)->isVisibleTo(f.s->recordsPanel)) << i;
  EXPECT_EQ(f.Frame(1)->cursor().shape(), Qt::PointingHandCursor);  // shown
  // A shown frame: the frame title (made at its first use) above the picture.
  const QImage title = BuiltinAdTitle("CM_TITLE2");
  // Images of different formats compare unequal, so the title is converted before it is compared
  // with the top of the frame.
  EXPECT_EQ(f.Frame(1)->pixmap().toImage().copy(QRect(QPoint(0, 0), title.size())),
            title.convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(f.Frame(2)->cursor().shape(), Qt::PointingHandCursor);  // open to advertisers
  EXPECT_EQ(f.Frame(3)->cursor().shape(), Qt::ArrowCursor);         // booked from tomorrow
  EXPECT_EQ(f.Frame(4)->cursor().shape(), Qt::ArrowCursor);         // no record

  // The ranking page: its own frame 1, the others empty.
  f.s->pcTest->setCurrentWidget(f.s->everyonesRankingPage);
  // ShowFramesForPage is not called here: changing the tab must by itself bring the frames up to
  // date.
  EXPECT_EQ(f.ads->PageInFront(), AdPage::TestRanking);
  EXPECT_EQ(f.Frame(1)->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(f.Frame(2)->cursor().shape(), Qt::ArrowCursor);
  EXPECT_TRUE(f.s->rankingFilterPanel->isVisibleTo(f.s->recordsPanel));
  EXPECT_FALSE(f.s->pnSelectGraph->isVisibleTo(f.s->recordsPanel));

  // The rest-time records on the item-talk page: a tall frame hides its partner.
  f.s->testRecordsPanel->hide();
  f.s->pcFruit->setCurrentWidget(f.s->tsFruit);
  f.s->restTimePanel->show();
  // With the test records hidden, the page in front comes from the rest-time tabs instead.
  EXPECT_EQ(f.ads->PageInFront(), AdPage::ItemTalk);
  EXPECT_EQ(f.Frame(1)->height(), kAdTallFrameHeight);
  EXPECT_TRUE(f.Frame(1)->isVisibleTo(f.s->recordsPanel));
  EXPECT_FALSE(f.Frame(2)->isVisibleTo(f.s->recordsPanel));
  EXPECT_EQ(f.Frame(3)->height(), kAdFrameHeight);
}

TEST(AdFramesOnScreen, ClicksOpenTheLinkOrTheAdvertisersPage) {
  AdsFixture f;
  f.Widen();
  f.s->pcTest->setCurrentWidget(f.s->tsGraph);
  f.ads->ShowFramesForPage();
  QTest::mouseClick(f.Frame(1), Qt::LeftButton, {}, QPoint(80, 100));
  QTest::mouseClick(f.Frame(2), Qt::LeftButton, {}, QPoint(80, 100));
  QTest::mouseClick(f.Frame(3), Qt::LeftButton, {}, QPoint(80, 100));  // booked, not yet shown
  QTest::mouseClick(f.Frame(4), Qt::LeftButton, {}, QPoint(80, 100));  // empty
  // Four clicks open two pages: the booked frame and the empty one add nothing.
  ASSERT_EQ(f.opened.size(), 2u);
  EXPECT_EQ(f.opened[0], "http://a.example/");
  EXPECT_EQ(f.opened[1], f.ads->AdvertisersPage());
}

TEST(AdBanner, WaitsThirtyTicksThenScrollsByTheStepAndWrapsWithoutAGap) {
  AdsFixture f;
  f.Widen();
  EXPECT_EQ(f.ads->Frames().bannerStep, 4);
  EXPECT_TRUE(f.ads->tmCM()->isActive());
  // The banner is the first record of the list. Its delay and offset are set by hand to give a
  // known start, and the ticks are called directly, without waiting for the timer.
  AdRecord& banner = f.ads->Frames().records.front();
  banner.startDelay = 0;
  banner.scrollOffset = 0;
  for (int i = 0; i < 30; ++i) f.ads->tmCMTimer();
  EXPECT_EQ(banner.scrollOffset, 0);
  f.ads->tmCMTimer();
  EXPECT_EQ(banner.scrollOffset, 4);

  // Near the picture's end its beginning follows at once.
  banner.scrollOffset = 280;
  f.ads->tmCMTimer();
  const QImage& strip = f.form->Course().StripPicture();
  const QImage title = BuiltinAdTitle("CM_TITLE1");
  const QRect rect = BannerRect(strip.size(), title, banner.picture);
  const int y = rect.top() + 5;
  EXPECT_EQ(strip.pixel(rect.left(), y), Column(280));
  EXPECT_EQ(strip.pixel(rect.left() + 19, y), Column(299));
  EXPECT_EQ(strip.pixel(rect.left() + 20, y), Column(0));  // the beginning again
  EXPECT_EQ(strip.pixel(rect.left() + 21, y), Column(1));
  // A step of 4 from 299 would give 303, beyond the width of 300.
  banner.scrollOffset = 299;
  f.ads->tmCMTimer();
  EXPECT_EQ(banner.scrollOffset, 0);  // past the picture's width
}

TEST(AdBanner, APressAndReleaseInTheBandOpensTheBannerLink) {
  AdsFixture f;
  f.Widen();
  QLabel* strip = f.s->imTime;
  // The band lies along the lower edge of the strip, so one point is 3 dots from the bottom and
  // the other 3 dots from the top.
  const QPoint band(strip->width() / 2, strip->height() - 3);
  const QPoint above(strip->width() / 2, 3);
  QTest::mousePress(strip, Qt::LeftButton, {}, band);
  // A press in the band released outside it opens nothing; both ends must lie in the band.
  QTest::mouseRelease(strip, Qt::LeftButton, {}, above);
  EXPECT_TRUE(f.opened.empty());
  QTest::mousePress(strip, Qt::LeftButton, {}, band);
  EXPECT_TRUE(f.ads->BannerPressed());
  QTest::mouseRelease(strip, Qt::LeftButton, {}, band);
  ASSERT_EQ(f.opened.size(), 1u);
  EXPECT_EQ(f.opened[0], "http://banner.example/");
  EXPECT_FALSE(f.ads->BannerPressed());
}

TEST(AdBanner, WithoutTheServiceNoFrameNoBoxAndItemPicturesInTheStrip) {
  AdsFixture f(false);
  f.Widen();
  EXPECT_TRUE(f.boxes.texts().empty());
  EXPECT_FALSE(f.ads->tmCM()->isActive());
  f.s->pcTest->setCurrentWidget(f.s->tsGraph);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(f.Frame(i)->cursor().shape(), Qt::ArrowCursor) << i;
  // The strip's one draw shows the item row instead of a banner.
  QImage& strip = f.form->Course().StripPicture();
  // A blank white strip gives a known background for the comparison below.
  strip = QImage(f.s->imTime->size(), QImage::Format_RGB32);
  strip.fill(Qt::white);
  f.ads->DrawBannerOnce();
  ASSERT_FALSE(f.s->imlFruit.empty());
  const QImage& item = f.s->imlFruit[3];
  // The item's centre lies 360 dots left of the strip's middle, and its top 40 dots above the
  // lower edge.
  const int x = strip.width() / 2 - item.width() / 2 - 360;
  QImage expected(item.size(), QImage::Format_RGB32);
  expected.fill(Qt::white);
  // Painted over white just as on the strip, so see-through parts blend alike. The temporary
  // painter ends with this statement, before the images are compared.
  QPainter(&expected).drawImage(0, 0, item);
  EXPECT_EQ(strip.copy(x, strip.height() - 40, item.width(), item.height()), expected);
}

TEST(AdBanner, RunsOnlyInAnswerModeZero) {
  AdsFixture f;
  f.Widen();
  EXPECT_TRUE(f.ads->tmCM()->isActive());
  f.form->Course().AnswerBoxState.Mode = 1;
  // The mode is set directly on the state, so the timer follows only when it is updated by this
  // call.
  f.ads->UpdateBannerTimer();
  EXPECT_FALSE(f.ads->tmCM()->isActive());
  f.form->Course().AnswerBoxState.Mode = 0;
  f.ads->UpdateBannerTimer();
  EXPECT_TRUE(f.ads->tmCM()->isActive());
}

TEST(FeedbackButton, WithoutATestShowsTheRecordsViewsFirstLine) {
  AdsFixture f;
  f.s->personalRecordsText->setPlainText(QStringLiteral("テストを選んでください。\n二行目"));
  f.s->testFeedbackButton->click();
  ASSERT_EQ(f.boxes.texts().size(), 1u);
  // The box takes the text up to the first line break and leaves the second line out.
  EXPECT_EQ(f.boxes.texts()[0], "テストを選んでください。");
}

}  // namespace
}  // namespace pm
