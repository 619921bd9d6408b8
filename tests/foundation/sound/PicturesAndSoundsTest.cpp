/*
 * Checks how pictures and sounds are chosen between a file in an override folder and a built-in
 * resource, and how background music steps through a folder. The fixture tests redirect the global
 * media folders to a temporary directory, then compare results before and after a file appears
 * there or is removed. Hooks record effect sounds and stand in for media playback, so what was
 * chosen can be read back as a source name, path or mode. The remaining tests cover extension
 * matching, folder listing and play order on small directories of their own.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <set>

#include "foundation/sound/BuiltinMedia.h"
#include "foundation/sound/PicturesAndSounds.h"
#include "support/TestSupport.h"

namespace pm {
namespace {

struct OverrideFixture : ::testing::Test {
  QTemporaryDir dir;
  std::string folder;  // "画像と音声"
  // Copied while the fixture is constructed, before SetUp changes the global settings, so TearDown
  // can put the original values back for later tests.
  MediaFolderSettings saved = MediaFolders();

  void SetUp() override {
    folder = dir.filePath("画像と音声").toStdString();
    QDir().mkpath(QString::fromStdString(folder));
    MediaFolders().overrides = folder;
    // The temporary folder is the parent of the override folder, so a tune written there is not
    // mistaken for an override.
    MediaFolders().temporary = dir.path().toStdString();
    AddBuiltinPictureProvider("test", [](const std::string& name) {
      // A null image means the name is unknown; the placeholder test depends on that for
      // NO_SUCH_RESOURCE.
      if (name != "TEST_BLUE") return QImage();
      QImage image(140, 70, QImage::Format_RGB32);
      image.fill(Qt::blue);
      // The unnamed painter is destroyed at the end of this statement, so painting has finished
      // before the image is returned.
      QPainter(&image).fillRect(70, 0, 70, 70, Qt::green);  // the second cell
      return image;
    });
  }
  void TearDown() override { MediaFolders() = saved; }
  std::string InFolder(const std::string& name) { return folder + "/" + name; }
};

TEST_F(OverrideFixture, PictureFileWinsAndFallsBackToTheBuiltin) {
  QImage red(30, 20, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString(InFolder("red.bmp")), "BMP"));
  QImage target;
  LoadPictureOrResource(InFolder("red.bmp"), "TEST_BLUE", 0, 0, target, -1, false);
  EXPECT_EQ(target.size(), QSize(30, 20));
  EXPECT_EQ(target.pixelColor(5, 5), QColor(Qt::red));
  EXPECT_EQ(target.format(), QImage::Format_RGB32);

  QFile::remove(QString::fromStdString(InFolder("red.bmp")));
  LoadPictureOrResource(InFolder("red.bmp"), "TEST_BLUE", 0, 0, target, -1, false);
  // With cell -1 the target takes the whole picture's size, even though it still held the 30 by 20
  // image from the first load.
  EXPECT_EQ(target.size(), QSize(140, 70));
  EXPECT_EQ(target.pixelColor(5, 5), QColor(Qt::blue));
}

TEST_F(OverrideFixture, OtherPictureKindsAndDamagedFilesArePassedOver) {
  QImage icon(16, 16, QImage::Format_ARGB32);
  icon.fill(Qt::red);
  ASSERT_TRUE(
      icon.save(QString::fromStdString(InFolder("icon.bmp")), "ICO"));  // an icon under a bitmap's name
  ASSERT_TRUE(icon.save(QString::fromStdString(InFolder("pic.png")), "PNG"));
  // The bytes begin like a JPEG, so a look at the signature alone would not reject the file.
  test::WriteBytes(InFolder("broken.jpg"), "\xFF\xD8\xFF garbage");
  for (const char* name : {"icon.bmp", "pic.png", "broken.jpg"}) {
    const QImage image = LoadPictureOrResource(InFolder(name), "TEST_BLUE", false);
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::blue)) << name;
  }
}

TEST_F(OverrideFixture, MissingEverythingGivesTheVisiblePlaceholder) {
  const QImage image = LoadPictureOrResource(InFolder("none.bmp"), "NO_SUCH_RESOURCE", false);
  EXPECT_EQ(image.size(), QSize(70, 70));
  // Drawn: the frame and the letters differ from the background.
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  // At least three colours are needed, so a blank or two-coloured square fails.
  EXPECT_GT(colours.size(), 2u);
}

TEST_F(OverrideFixture, CellIsStretchedOverTheTargetAndTransparencyUsesTheBottomLeftColour) {
  QImage target(35, 35, QImage::Format_RGB32);
  LoadPictureOrResource("", "TEST_BLUE", 0, 0, target, 1, false);
  EXPECT_EQ(target.size(), QSize(35, 35));
  // Cell 1 is the right half of the picture, x 70 to 139, hence green. Unlike cell -1, it leaves
  // the target's 35 by 35 size alone.
  EXPECT_EQ(target.pixelColor(17, 17), QColor(Qt::green));

  QImage whole;
  LoadPictureOrResource("", "TEST_BLUE", 0, 0, whole, -1, true);
  EXPECT_EQ(qAlpha(whole.pixel(10, 10)), 0);     // blue, the bottom-left colour
  EXPECT_EQ(qAlpha(whole.pixel(100, 10)), 255);  // green stays
}

TEST_F(OverrideFixture, EffectSoundFromTheFolderWhateverTheCurrentDirectory) {
  EffectSoundTestHook hook;
  PlaySoundOrResource("メイン正解.wav", "TESTSEIKAI", nullptr, SndAsync);
  ASSERT_EQ(hook.records().size(), 1u);
  EXPECT_EQ(hook.records()[0].source, "res:TESTSEIKAI");

  test::WriteBytes(InFolder("メイン正解.wav"), BuiltinWave("PIN2"));
  const QString cwd = QDir::currentPath();
  // From the root directory, the bare file name can only be found through the override folder. The
  // working directory belongs to the whole process, so it is restored right after the call.
  QDir::setCurrent(QDir::rootPath());
  PlaySoundOrResource("メイン正解.wav", "TESTSEIKAI", nullptr, SndAsync);
  QDir::setCurrent(cwd);
  ASSERT_EQ(hook.records().size(), 2u);
  EXPECT_EQ(hook.records()[1].source, InFolder("メイン正解.wav"));
  EXPECT_EQ(hook.records()[1].flags, SndAsync);
}

TEST_F(OverrideFixture, NoStopKeepsTheSoundThatPlays) {
  EffectSoundTestHook hook;
  EXPECT_TRUE(PlayEffectResource("TESTMIS", SndAsync | SndLoop));
  // The looping sound is still playing, so SndNoStop makes this call fail; the same call succeeds
  // once the sound is stopped.
  EXPECT_FALSE(PlayEffectResource("PIN2", SndAsync | SndNoStop));
  StopEffectSound();
  EXPECT_TRUE(PlayEffectResource("PIN2", SndAsync | SndNoStop));
  EXPECT_FALSE(PlayEffectResource("NOSUCH", SndAsync));
  // Only the two successful calls leave a record; the refused one and the unknown name do not.
  EXPECT_EQ(hook.records().size(), 2u);
}

TEST_F(OverrideFixture, PlayerGetsTheOverrideOrTheBuiltinTuneInTheTemporaryFolder) {
  // Declared before the player, so it is destroyed after it.
  MediaPlayerTestHook players;
  auto player = CreateMediaPlayer();
  struct Case {
    const char* file;
    std::vector<std::string> tunes;
  };
  for (const Case& c : {Case{"テスト新記録.wav", {"110"}}, Case{"テスト自己記録.wav", {"111"}},
                        Case{"MapHak1.wav", {"101", "102"}}}) {
    const std::string path = PlaySoundOrResource(c.file, "TempBest.wav", player.get());
    EXPECT_EQ(path, dir.filePath("TempBest.wav").toStdString());
    const std::string bytes = test::ReadBytes(path);
    // MapHak1.wav may yield either of two tunes, so one match is enough. Every round reuses
    // TempBest.wav, so the comparison also shows that the previous tune was replaced.
    EXPECT_TRUE(std::any_of(c.tunes.begin(), c.tunes.end(), [&](auto& t) { return BuiltinWave(t) == bytes; }))
        << c.file;
    EXPECT_EQ(player->Mode(), MediaMode::Playing);
  }
  test::WriteBytes(InFolder("テスト新記録.wav"), BuiltinWave("PIN2"));
  EXPECT_EQ(PlaySoundOrResource("テスト新記録.wav", "TempBest.wav", player.get()),
            InFolder("テスト新記録.wav"));
  EXPECT_EQ(player->FileName, InFolder("テスト新記録.wav"));
}

TEST(FileHasExtension, CaseIgnoredItemsNotTrimmed) {
  struct Case {
    const char* file;
    const char* list;
    bool expected;
  };
  // Items are compared with their spaces, so " mp3" does not match "mp3". Only the part after the
  // file name's last dot counts: "a.tar.wav" is a wav, while the dot in "dir.mp3/song" belongs to
  // the directory.
  for (const Case& c : {Case{"song.MP3", "mp3,wav", true}, Case{"song.wav", "mp3,wav", true},
                        Case{"song.mp3", "wav, mp3", false}, Case{"song.mid", "mp3,wav", false},
                        Case{"song", "mp3,wav", false}, Case{"a.tar.wav", "wav", true},
                        Case{"x.wav", "", false}, Case{"dir.mp3/song", "mp3", false}}) {
    EXPECT_EQ(FileHasExtension(c.file, c.list), c.expected) << c.file << " / " << c.list;
  }
}

TEST(ListFilesRecursive, AppendsMatchingFilesWithAndWithoutSubfolders) {
  QTemporaryDir dir;
  const std::string root = dir.path().toStdString();
  QDir().mkpath(dir.filePath("sub"));
  for (const char* name : {"b.mp3", "a.WAV", "c.txt", "sub/d.mp3"}) test::WriteBytes(root + "/" + name, "x");
  // The existing entry must survive, since the listing appends and does not clear the vector.
  std::vector<std::string> files{"kept"};
  ListFilesRecursive(root, "mp3,wav", files, false);
  EXPECT_EQ(files, (std::vector<std::string>{"kept", root + "/a.WAV", root + "/b.mp3"}));
  files.clear();
  // An empty list lets every file through here, c.txt included, whereas FileHasExtension answers
  // false for one.
  ListFilesRecursive(root, "", files, true);
  EXPECT_EQ(files.size(), 4u);
}

TEST(PlayNextBgm, NameOrderWrapsAroundAndAnEmptyFolderClosesThePlayer) {
  QTemporaryDir dir;
  const std::string root = dir.path().toStdString();
  for (const char* name : {"b.mp3", "a.wav", "c.mp3", "note.txt"}) test::WriteBytes(root + "/" + name, "x");
  BgmPlayOrder order;
  std::vector<std::string> got;
  // Without a player only the path is returned, so the one-byte files need not be playable. Three
  // files match, and the fourth call wraps round to a.wav.
  for (int i = 0; i < 4; ++i) got.push_back(PlayNextBgm(order, root, "mp3,wav", nullptr));
  EXPECT_EQ(got,
            (std::vector<std::string>{root + "/a.wav", root + "/b.mp3", root + "/c.mp3", root + "/a.wav"}));

  // Shuffled: every file once per round, in the shuffle's order.
  BgmPlayOrder shuffled;
  shuffled.BgmRandom = true;
  // A fixed reversal replaces chance: name order a, b, c becomes c, b, a, so c.mp3 comes first.
  shuffled.shuffle = [](std::vector<int>& v) { std::reverse(v.begin(), v.end()); };
  EXPECT_EQ(PlayNextBgm(shuffled, root, "mp3,wav", nullptr), root + "/c.mp3");

  QTemporaryDir empty;
  MediaPlayerTestHook hook;
  auto player = CreateMediaPlayer();
  // Open needs a real wave here. It is written after the last call that lists this folder, so it
  // does not disturb the orders checked above.
  test::WriteBytes(root + "/tone.wav", BuiltinWave("PIN2"));
  player->FileName = root + "/tone.wav";
  ASSERT_TRUE(player->Open());
  BgmPlayOrder none;
  EXPECT_EQ(PlayNextBgm(none, empty.path().toStdString(), "mp3,wav", player.get()), "");
  EXPECT_FALSE(player->IsOpen());
  EXPECT_EQ(none.BgmOrderPos, -1);
}

}  // namespace
}  // namespace pm
