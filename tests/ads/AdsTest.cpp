/*
 * Follows an advertisement from list text to a picture on disk: reading the list, judging a
 * record's period and kind, placing records in the four frames of a page, scrolling the banner,
 * then fetching files. The list tests work on plain values and a fixed date. The loader tests
 * replace the service with a map and log each request, so the order and number of fetches can be
 * compared. The last test runs the real download against a local server.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <map>
#include <random>

#include "ExchangeTestSupport.h"
#include "ads/AdFramesLoader.h"
#include "ads/AdList.h"
#include "ads/SiteFileDownload.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"

namespace pm {
namespace {

// A fixed day keeps the period checks independent of the clock; the periods below are chosen
// around it.
const QDate kToday(2026, 12, 14);

// The shown flag is worked out last because IsAdShown judges the finished record. The 4 by 4
// picture only has to be non-null.
AdRecord Record(int position, int state, const char* start, const char* end, bool picture, const char* link) {
  AdRecord r;
  r.position = position;
  r.state = state;
  r.startDate = start;
  r.endDate = end;
  if (picture) r.picture = QImage(4, 4, QImage::Format_RGB888);
  r.link = link;
  r.shown = IsAdShown(r, kToday);
  return r;
}

TEST(AdList, ReadsTheHeaderRecordsAndUnsafeNames) {
  std::string text =
      "v2,0\r\n1,1,2026/12/01,2026/12/31,banner.jpg,http://b.example/\r\n"
      "x,1,2026/12/01,2026/12/31,a.jpg,http://a.example/\r\n"
      "11,1,2026/12/01,2026/12/31,../a.jpg,l\r\n11,1,,,sub\\a.jpg,l\r\n11,1,,,C:a.jpg,l\r\n";
  // Five records stand above, so these 30 make 35, enough to pass the limit of 29.
  for (int i = 0; i < 30; ++i) text += "12,0,,,,\r\n";
  const AdListText list = ParseAdList(text);
  EXPECT_EQ(list.header, "v2,0");
  EXPECT_FALSE(list.bannerStep);        // a step below 1 keeps the previous one
  ASSERT_EQ(list.records.size(), 29u);  // lines past the 29th are ignored
  EXPECT_EQ(list.records[0].pictureName, "banner.jpg");
  EXPECT_EQ(list.records[1].position, -1);  // no whole number: no frame
  // A name holding a slash, backslash or colon is emptied, but its record keeps its place in the
  // list.
  for (int i : {2, 3, 4}) EXPECT_EQ(list.records[static_cast<std::size_t>(i)].pictureName, "") << i;
  EXPECT_EQ(*ParseAdList("v,5\r\n").bannerStep, 5);
}

TEST(AdList, PeriodsKindsAndTheHandCursor) {
  const AdRecord today = Record(11, 1, "2026/12/14", "2026/12/14", true, "l");
  EXPECT_TRUE(today.shown);  // first and last day inside the period
  const AdRecord tomorrow = Record(11, 1, "2026/12/15", "2026/12/31", true, "l");
  EXPECT_FALSE(tomorrow.shown);
  EXPECT_FALSE(AdFrameTakesClicks(tomorrow, kToday));  // booked, "予約済み", default cursor
  EXPECT_FALSE(Record(11, 1, "2026/12/01", "2026/12/31", false, "l").shown);  // no picture
  EXPECT_FALSE(Record(11, 1, "2026/12/01", "2026/12/31", true, "").shown);    // no link
  // Month 13 makes the start date unreadable, and such a record counts as outside its period.
  EXPECT_FALSE(IsAdInPeriod(Record(11, 1, "2026/13/01", "2026/12/31", true, "l"), kToday));
  // State 0 is a frame open to advertisers: it takes clicks without dates, picture or link.
  EXPECT_TRUE(AdFrameTakesClicks(Record(11, 0, "", "", false, ""), kToday));
}

TEST(AdList, FramesOfAPageTallFramesAndTheLaterRecord) {
  // The tens digit of a position selects the page and the units digit the frame; 5 and 6 are the
  // tall forms of frames 1 and 3. So 16 is a tall frame 3 on the test records page, and 72 is
  // frame 2 on the news page.
  const std::vector<AdRecord> records = {
      Record(1, 1, "2026/12/01", "2026/12/31", true, "b"),   // the banner: no frame
      Record(11, 1, "2026/12/01", "2026/12/31", true, "a"),  // frame 1
      Record(11, 0, "", "", false, ""),                      // frame 1 again: the later wins
      Record(16, 1, "2026/12/01", "2026/12/31", true, "t"),  // tall in imCM3, imCM4 hidden
      Record(72, 0, "", "", false, ""),
  };
  const AdFrameViews test = FramesForPage(records, AdPage::TestRecords, true, true);
  // The record field is an index into the list above, and -1 means a frame without a record.
  // Records 1 and 2 both claim frame 1, and index 2 stays.
  EXPECT_EQ(test[0].record, 2);
  EXPECT_TRUE(test[1].visible);
  EXPECT_EQ(test[1].record, -1);
  EXPECT_TRUE(test[2].tall);
  EXPECT_EQ(test[2].record, 3);
  EXPECT_FALSE(test[3].visible);
  const AdFrameViews news = FramesForPage(records, AdPage::News, true, true);
  EXPECT_EQ(news[1].record, 4);
  // Both flags must be true; with either one false all four frames are hidden.
  for (const AdFrameView& v : FramesForPage(records, AdPage::News, true, false)) EXPECT_FALSE(v.visible);
  for (const AdFrameView& v : FramesForPage(records, AdPage::News, false, true)) EXPECT_FALSE(v.visible);
}

// A normal frame after a tall one is only made visible: the tall frame's
// hidden partner stays hidden, and a frame 2 or 4 leaves the tall one as it is.
TEST(AdList, NormalFramesAfterATallOne) {
  struct Case {
    const char* name;
    std::vector<int> positions;
    std::array<AdFrameView, 4> expected;
  };
  // Each expected view reads visible, record index, tall. With 45 then 41, frame 1 takes record 1
  // and loses its tall form, yet frame 2 stays hidden. With 45 then 42, frame 1 stays tall with
  // record 0 while frame 2 becomes visible with record 1.
  const Case cases[] = {
      {"tall 45 then 41",
       {45, 41},
       {{{true, 1, false}, {false, -1, false}, {true, -1, false}, {true, -1, false}}}},
      {"tall 45 then 42",
       {45, 42},
       {{{true, 0, true}, {true, 1, false}, {true, -1, false}, {true, -1, false}}}},
      {"tall 46 then 43",
       {46, 43},
       {{{true, -1, false}, {true, -1, false}, {true, 1, false}, {false, -1, false}}}},
      {"tall 46 then 44",
       {46, 44},
       {{{true, -1, false}, {true, -1, false}, {true, 0, true}, {true, 1, false}}}},
      {"41 then tall 45",
       {41, 45},
       {{{true, 1, true}, {false, -1, false}, {true, -1, false}, {true, -1, false}}}},
  };
  for (const Case& c : cases) {
    std::vector<AdRecord> records;
    for (int position : c.positions)
      records.push_back(Record(position, 1, "2026/12/01", "2026/12/31", true, "l"));
    const AdFrameViews views = FramesForPage(records, AdPage::BonusGames, true, true);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(views[i].visible, c.expected[i].visible) << c.name << " frame " << i + 1;
      EXPECT_EQ(views[i].record, c.expected[i].record) << c.name << " frame " << i + 1;
      EXPECT_EQ(views[i].tall, c.expected[i].tall) << c.name << " frame " << i + 1;
    }
  }
}

TEST(AdList, TheBannerWaitsThenScrollsAndWraps) {
  AdRecord banner;
  banner.startDelay = -30;
  // The delay counts up from -30, so the banner stands still for 60 ticks here, against 30 when it
  // starts from 0.
  for (int i = 0; i < 60; ++i) BannerTick(banner, 100, 4);
  EXPECT_EQ(banner.scrollOffset, 0);  // still waiting
  BannerTick(banner, 100, 4);
  EXPECT_EQ(banner.scrollOffset, 4);
  // The offset is 4 already, and 25 more steps of 4 would make 104, past the width of 100.
  for (int i = 0; i < 25; ++i) BannerTick(banner, 100, 4);
  EXPECT_EQ(banner.scrollOffset, 0);  // past the width: back to the start
}

// Arbitrary bytes as a list: reading never fails and never yields a name that
// leaves the folder.
TEST(AdList, AnyBytesReadSafely) {
  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937 random(5);
  const char pieces[] = {',', '\r', '\n', '/', '\\', '.', ':', 'a', '1', '\x01', '\xff', ' '};
  for (int n = 0; n < 3000; ++n) {
    std::string text;
    // Lengths run from 0 to 119, so the empty text is covered too.
    const int length = static_cast<int>(random() % 120);
    for (int i = 0; i < length; ++i) text += pieces[random() % sizeof pieces];
    for (const AdRecord& r : ParseAdList(text).records) {
      ASSERT_TRUE(r.pictureName.empty() || IsSafeAdPictureName(r.pictureName));
      // Looks for the separators directly, so the check does not rest on IsSafeAdPictureName
      // alone.
      ASSERT_EQ(r.pictureName.find_first_of("/\\:"), std::string::npos);
    }
  }
}

struct LoaderFixture : ::testing::Test {
  QTemporaryDir dir;
  std::map<std::string, std::string> site;  // what the service has
  std::vector<std::string> fetched;
  // Stands in for the download. The request is logged before the lookup, so failed fetches are
  // counted as well, and a file missing from the map returns false without touching the disk.
  SiteFileFetcher fetch = [this](const std::string& src, const std::string& local) {
    fetched.push_back(src);
    auto it = site.find(src);
    if (it == site.end()) return false;
    QFile f(QString::fromStdString(local));
    return f.open(QIODevice::WriteOnly) &&
           f.write(it->second.data(), static_cast<qint64>(it->second.size())) >= 0;
  };
  static std::string Jpeg() {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    image.save(&buffer, "JPG");
    return bytes.toStdString();
  }
  std::string Folder() const { return dir.path().toStdString(); }
};

TEST_F(LoaderFixture, PicturesAreFetchedWhenTheHeaderChangesAndUnsafeNamesNever) {
  site["room5/webcm/info.txt"] = Utf8ToCp932(
      "v1,4\n11,1,2026/12/01,2026/12/31,a.jpg,http://a.example/\n"
      "12,1,2026/12/01,2026/12/31,../evil.jpg,http://e.example/\n");
  site["room5/webcm/a.jpg"] = Jpeg();
  AdFrames frames;
  LoadAdFrames(frames, Folder(), fetch, kToday);
  // The list is fetched before the picture it names, and the name with a parent folder is never
  // requested.
  EXPECT_EQ(fetched, (std::vector<std::string>{"room5/webcm/info.txt", "room5/webcm/a.jpg"}));
  EXPECT_TRUE(frames.records[0].shown);
  EXPECT_EQ(frames.records[0].startDelay, -30);
  // The record with the unsafe name is still in the list but has no picture, so it cannot show.
  EXPECT_FALSE(frames.records[1].shown);
  EXPECT_EQ(frames.bannerStep, 4);
  EXPECT_EQ(QDir(dir.filePath(QStringLiteral("WebCM"))).entryList(QDir::Files),
            (QStringList{QStringLiteral("a.jpg"), QStringLiteral("info.txt")}));
  // Same header: no picture fetched again.
  fetched.clear();
  LoadAdFrames(frames, Folder(), fetch, kToday);
  EXPECT_EQ(fetched, std::vector<std::string>{"room5/webcm/info.txt"});
  // The start delay tells the two loads apart: -30 after a new header, 0 when the header is
  // unchanged.
  EXPECT_EQ(frames.records[0].startDelay, 0);
  // A changed header: every picture again.
  site["room5/webcm/info.txt"] = Utf8ToCp932("v2\n11,1,2026/12/01,2026/12/31,a.jpg,http://a.example/\n");
  fetched.clear();
  LoadAdFrames(frames, Folder(), fetch, kToday);
  EXPECT_EQ(fetched, (std::vector<std::string>{"room5/webcm/info.txt", "room5/webcm/a.jpg"}));
  // No list: no frame can show.
  site.clear();
  // Clearing the map makes the list itself fail to arrive, although the files of earlier loads are
  // still in the folder.
  LoadAdFrames(frames, Folder(), fetch, kToday);
  for (const AdRecord& r : frames.records) EXPECT_FALSE(r.shown);
}

TEST_F(LoaderFixture, NoPictureIsFetchedOnceTheLoadsTimeIsUp) {
  site["room5/webcm/info.txt"] = Utf8ToCp932(
      "v1,4\n11,1,2026/12/01,2026/12/31,a.jpg,http://a.example/\n"
      "12,1,2026/12/01,2026/12/31,b.jpg,http://b.example/\n"
      "13,1,2026/12/01,2026/12/31,c.jpg,http://c.example/\n");
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) site[std::string("room5/webcm/") + name] = Jpeg();
  // The time runs out while the first picture is fetched.
  LoadTimeIsUp timeIsUp = [this] { return fetched.size() >= 2; };
  AdFrames frames;
  LoadAdFrames(frames, Folder(), fetch, kToday, timeIsUp);
  EXPECT_EQ(fetched, (std::vector<std::string>{"room5/webcm/info.txt", "room5/webcm/a.jpg"}));
  // The picture whose fetch used up the time is still loaded; just the ones after it are left out.
  EXPECT_FALSE(frames.records[0].picture.isNull());
  EXPECT_TRUE(frames.records[1].picture.isNull());
  // The next load with time to spare fetches the missing ones.
  fetched.clear();
  // The header is unchanged, so a.jpg is not requested again. A picture missing from the folder is
  // fetched all the same, which lets a load that was cut short be completed later.
  LoadAdFrames(frames, Folder(), fetch, kToday);
  EXPECT_EQ(fetched,
            (std::vector<std::string>{"room5/webcm/info.txt", "room5/webcm/b.jpg", "room5/webcm/c.jpg"}));
  EXPECT_FALSE(frames.records[2].picture.isNull());
}

TEST(SiteFileDownload, FetchesFromTheStandInAndFailsQuietlyWhenAsked) {
  test::StandIn standIn;
  QDir(standIn.dir.path()).mkpath(QStringLiteral("site/room5/webcm"));
  {
    // The inner scope destroys the file object, which flushes and closes it before the server has
    // to read it.
    QFile f(standIn.dir.filePath(QStringLiteral("site/room5/webcm/info.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("v1,3\r\n");
  }
  QTemporaryDir local;
  WebServiceConfig config;
  // The port is known only once the server runs, so the host setting is built here.
  config.siteFileHost = "127.0.0.1:" + std::to_string(standIn.server.Port());
  const std::string target = local.filePath(QStringLiteral("info.txt")).toStdString();
  MessageTestHook boxes;
  ASSERT_TRUE(DownloadUrlFile("room5/webcm/info.txt", target, config, DownloadErrors::Shown));
  QFile got(QString::fromStdString(target));
  ASSERT_TRUE(got.open(QIODevice::ReadOnly));
  EXPECT_EQ(got.readAll(), QByteArray("v1,3\r\n"));
  // A local file that cannot be written is a failure, not an exception.
  EXPECT_FALSE(DownloadUrlFile("room5/webcm/info.txt",
                               local.filePath(QStringLiteral("no/such/dir/x")).toStdString(), config,
                               DownloadErrors::Shown));
  // No service there: no box with Quiet.
  config.siteFileHost = "127.0.0.1:1";
  EXPECT_FALSE(DownloadUrlFile("room5/webcm/info.txt", target, config, DownloadErrors::Quiet));
  // Covers all three downloads: the unwritable local file raised no box either, although errors
  // were to be shown.
  EXPECT_TRUE(boxes.records().empty());
}

}  // namespace
}  // namespace pm
