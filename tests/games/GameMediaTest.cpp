/*
 * Exercises the pictures and sounds the games use: built-in pictures and team sheets, turning and
 * mirroring of bitmaps, a team's own sheet with its built-in fallback, and the generated waves.
 * Pictures are compared by size and pixel, while sounds are observed through recording or silent
 * outputs and a hook on the media layer. Two tests point the override folder in pm::MediaFolders()
 * at a temporary directory. That setting is shared by the whole process, so they save the earlier
 * value and put it back before they end.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QTemporaryDir>

#include "foundation/sound/EffectSound.h"
#include "foundation/sound/PicturesAndSounds.h"
#include "games/GameHubState.h"
#include "games/GameMediaSounds.h"
#include "games/GamePictures.h"
#include "games/GameSounds.h"
#include "games/TeamSheets.h"

using namespace pm::games;

TEST(GamePictures, BuiltinPicturesLoadByName) {
  struct Case {
    const char* name;
    int w, h;
  };
  const Case cases[] = {{"PLAYER0", 1260, 70},   {"PLAYER1", 1260, 70},     {"GOALBMP", 320, 200},
                        {"GAME_EFFECT", 40, 30}, {"GAME_FIRE", 60, 30},     {"GAME_STARS", 30, 30},
                        {"GAME_DUST", 60, 30},   {"ASIMOTOABMP", 160, 100}, {"ASIMOTOBBMP", 160, 100}};
  for (const Case& c : cases) {
    QImage img = GameBuiltinPicture(c.name);
    ASSERT_FALSE(img.isNull()) << c.name;
    EXPECT_EQ(img.size(), QSize(c.w, c.h)) << c.name;
  }
  EXPECT_TRUE(GameBuiltinPicture("NOSUCH").isNull());
  // Both pictures are 160 by 100, so the size check above would not notice one of them being
  // returned for both names.
  EXPECT_NE(GameBuiltinPicture("ASIMOTOABMP"), GameBuiltinPicture("ASIMOTOBBMP"));
}

TEST(GamePictures, TeamSheetsHoldNineDistinctFiguresOnExactWhite) {
  for (const char* name : {"PLAYER0", "PLAYER1"}) {
    QImage sheet = GameBuiltinPicture(name);
    // A sheet of 1260 pixels holds 18 frames of 70, and a player takes two frames, which gives 9
    // players.
    EXPECT_EQ(SheetPlayers(sheet), 9);
    std::vector<QImage> frames;
    for (int f = 0; f < 18; ++f) {
      QImage frame = SheetFrame(sheet, f);
      // Counts fully opaque pixels out of 4900. The figure must cover more than 400 but fewer than
      // 2450, so both an empty frame and one whose white was not made transparent are caught.
      int opaque = 0;
      for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 70; ++x) opaque += qAlpha(frame.pixel(x, y)) == 255;
      EXPECT_GT(opaque, 400) << name << " frame " << f << " holds a figure";
      EXPECT_LT(opaque, 70 * 70 / 2) << name << " frame " << f << " has white around it";
      // The corners are transparent.
      EXPECT_EQ(qAlpha(frame.pixel(0, 0)), 0);
      EXPECT_EQ(qAlpha(frame.pixel(69, 0)), 0);
      frames.push_back(frame);
    }
    // Compares each pair of frames once by starting b after a, so no frame is compared with
    // itself.
    for (int a = 0; a < 18; ++a)
      for (int b = a + 1; b < 18; ++b)
        EXPECT_NE(frames[a], frames[b]) << name << " frames " << a << ", " << b;
  }
  EXPECT_NE(GameBuiltinPicture("PLAYER0"), GameBuiltinPicture("PLAYER1"));
}

namespace {
// At 70 by 40, red reaches 207 and green 195, so neither wraps past 255 and each pixel has a
// colour of its own. A pixel moved to a wrong place therefore shows up in the comparisons.
QImage Pattern(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 3, y * 5, (x * 7 + y) & 0xFF));
  return img;
}
}  // namespace

TEST(TeamSheets, RotateBitmapPixelByPixel) {
  const QImage src = Pattern(70, 40);
  struct Case {
    int degrees;
    int w, h;
    // The source pixel that lands at (x, y).
    QPoint (*from)(int x, int y);
  };
  // The 90 degree row describes a clockwise turn: output (0, 0) comes from source (0, 39), so the
  // bottom left corner moves to the top left. For 90 and 270 degrees the width and height change
  // places.
  const Case cases[] = {
      {0, 70, 40, [](int x, int y) { return QPoint(x, y); }},
      {90, 40, 70, [](int x, int y) { return QPoint(y, 39 - x); }},
      {180, 70, 40, [](int x, int y) { return QPoint(69 - x, 39 - y); }},
      {270, 40, 70, [](int x, int y) { return QPoint(69 - y, x); }},
      {360, 70, 40, [](int x, int y) { return QPoint(x, y); }},
  };
  for (const Case& c : cases) {
    QImage out = RotateBitmap(src, c.degrees, qRgb(0, 255, 0));
    // Stops here on a wrong size, because the loop below would otherwise read pixels outside the
    // result.
    ASSERT_EQ(out.size(), QSize(c.w, c.h)) << c.degrees;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const QPoint p = c.from(x, y);
        ASSERT_EQ(out.pixel(x, y), src.pixel(p)) << c.degrees << " at " << x << "," << y;
      }
  }
}

TEST(TeamSheets, RotateBitmapByAnOddAngleFillsTheCorners) {
  QImage out = RotateBitmap(Pattern(70, 40), 45, qRgb(0x12, 0x34, 0x56));
  // The box around the turned picture measures (70 + 40) * cos 45° = 77.8, rounded up to 78, in
  // both directions. Its corners lie outside the source and take the fill colour, while the middle
  // must show the source.
  EXPECT_EQ(out.size(), QSize(78, 78));
  EXPECT_EQ(out.pixel(0, 0), qRgb(0x12, 0x34, 0x56));
  EXPECT_EQ(out.pixel(77, 77), qRgb(0x12, 0x34, 0x56));
  EXPECT_NE(out.pixel(39, 39), qRgb(0x12, 0x34, 0x56));
}

TEST(TeamSheets, MirrorBitmap) {
  const QImage src = Pattern(70, 40);
  QImage m = MirrorBitmap(src);
  ASSERT_EQ(m.size(), src.size());
  for (int y = 0; y < 40; y += 7)
    for (int x = 0; x < 70; ++x) EXPECT_EQ(m.pixel(69 - x, y), src.pixel(x, y));
}

TEST(TeamSheets, FramesCutFromTheSheet) {
  QImage sheet(420, 70, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  // Frame 3 starts at x = 210, so this pixel must appear at (5, 6) inside the cut frame.
  sheet.setPixel(70 * 3 + 5, 6, qRgb(10, 20, 30));
  sheet.setPixel(70 * 3 + 6, 6, qRgb(254, 255, 255));  // near white stays
  EXPECT_EQ(SheetPlayers(sheet), 3);
  QImage f = SheetFrame(sheet, 3);
  EXPECT_EQ(f.pixel(5, 6), qRgba(10, 20, 30, 255));
  EXPECT_EQ(qAlpha(f.pixel(6, 6)), 255);
  EXPECT_EQ(qAlpha(f.pixel(7, 6)), 0);
  // Frame 6 would start at x = 420, the first column past the sheet.
  EXPECT_EQ(qAlpha(SheetFrame(sheet, 6).pixel(5, 6)), 0) << "outside the sheet: nothing";
  EXPECT_EQ(qAlpha(SheetFrame(sheet, -1).pixel(5, 6)), 0);
}

TEST(TeamSheets, LoadTeamSheetFallsBackToTheBuiltinSheet) {
  QTemporaryDir dir;
  const std::string d = dir.path().toStdString() + "/";
  QImage good(420, 70, QImage::Format_RGB32);
  good.fill(Qt::red);
  ASSERT_TRUE(good.save(QString::fromStdString(d + "good.bmp"), "BMP"));
  // The upper-case extension also checks that the choice of format does not depend on the case of
  // the letters.
  ASSERT_TRUE(good.save(QString::fromStdString(d + "photo.JPG"), "JPG"));
  // A JPEG under a bitmap name is read as a bitmap, so it cannot be read.
  ASSERT_TRUE(good.save(QString::fromStdString(d + "jpeg-named.bmp"), "JPG"));
  // One pixel short of the 140 that a single player's two frames need.
  QImage narrow(139, 70, QImage::Format_RGB32);
  narrow.fill(Qt::red);
  ASSERT_TRUE(narrow.save(QString::fromStdString(d + "narrow.bmp"), "BMP"));
  // Wide enough for two players, but 10 rows lower than a frame.
  QImage low(280, 60, QImage::Format_RGB32);
  low.fill(Qt::red);
  ASSERT_TRUE(low.save(QString::fromStdString(d + "low.bmp"), "BMP"));
  {
    // The inner scope closes the file, so its bytes are on disk before the loader reads it. They
    // begin with the bitmap signature "BM", so the first two bytes alone do not give the damage
    // away.
    QFile corrupt(QString::fromStdString(d + "corrupt.bmp"));
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    corrupt.write("BM this is not a bitmap");
  }
  struct Case {
    std::string path;
    bool fromFile;
    int players;
  };
  const Case cases[] = {
      {d + "good.bmp", true, 3},
      {d + "photo.JPG", true, 3},
      {d + "jpeg-named.bmp", false, 9},
      {d + "narrow.bmp", false, 9},
      {d + "low.bmp", false, 9},
      {d + "corrupt.bmp", false, 9},
      {d + "missing.bmp", false, 9},
      {"", false, 9},
      {d, false, 9},
  };
  for (TeamSide side : {TeamSide::Own, TeamSide::Opponent})
    for (const Case& c : cases) {
      TeamSheet s = LoadTeamSheet(c.path, side);
      EXPECT_EQ(s.fromFile, c.fromFile) << c.path;
      EXPECT_EQ(s.players, c.players) << c.path;
      if (!c.fromFile)
        EXPECT_EQ(s.image, GameBuiltinPicture(side == TeamSide::Own ? "PLAYER0" : "PLAYER1")) << c.path;
    }
  // Each side falls back separately: one unreadable path must not cost the other side its own
  // picture. A width of 420 is enough to tell the file from the built-in sheet of 1260.
  GameHubState hub;
  hub.MyPicturePath = d + "good.bmp";
  hub.OpponentPicturePath = d + "corrupt.bmp";
  QImage own, opp;
  LoadTeamPictures(hub, own, opp);
  EXPECT_EQ(own.width(), 420);
  EXPECT_EQ(opp, GameBuiltinPicture("PLAYER1"));
}

TEST(GameSounds, GeneratedWavesLoadByName) {
  for (const std::string& name : GameWaveNames()) {
    QByteArray wave = GameWave(name);
    ASSERT_FALSE(wave.isEmpty()) << name;
    EXPECT_TRUE(wave.startsWith("RIFF")) << name;
    const int ms = WaveMilliseconds(wave);
    EXPECT_GT(ms, 100) << name;
    EXPECT_LT(ms, 3000) << name;
  }
  EXPECT_TRUE(GameWave("NOSUCH").isEmpty());
  // KICK is a valid name by itself, but a path leading to it must find nothing.
  EXPECT_TRUE(GameWave("../sounds/KICK").isEmpty());
  EXPECT_EQ(WaveMilliseconds("not a wave"), 0);
}

TEST(GameSounds, EffectsAndCheersFollowTheirSwitches) {
  struct Case {
    bool noEffects, noCheers;
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {false, false, {"KICK", "KANSEI"}},
      {true, false, {"KANSEI"}},
      {false, true, {"KICK"}},
      {true, true, {}},
  };
  for (const Case& c : cases) {
    RecordingSoundOutput out;
    GameSounds sounds(out, c.noEffects, c.noCheers);
    // A switched-off sound still reports that it started, although no request reaches the output.
    // Only the recorded names show the effect of the switches.
    EXPECT_TRUE(sounds.Effect("KICK", SoundWay::ToEnd).started);
    EXPECT_TRUE(sounds.Cheer("KANSEI").started);
    std::vector<std::string> heard;
    for (auto& r : out.requests) heard.push_back(r.name);
    EXPECT_EQ(heard, c.heard);
  }
  SilentSoundOutput silent;
  SoundStart s = GameSounds(silent, false, false).Effect("TACKLE", SoundWay::ToEnd);
  EXPECT_TRUE(s.started);
  EXPECT_EQ(s.holdMs, 0);
}

TEST(GameSounds, ThreeWaysOnTheMediaLayer) {
  pm::EffectSoundTestHook hook;
  MediaGameSoundOutput& out = MediaGameSoundOutput::Instance();
  EXPECT_TRUE(out.Play("KICK", SoundWay::Cut).started);
  ASSERT_EQ(hook.records().size(), 1u);
  EXPECT_TRUE(QString::fromStdString(hook.records()[0].source).endsWith("game-KICK.wav"));
  EXPECT_EQ(hook.records()[0].flags, pm::SndAsync);
  // Without cutting: not started while another sound plays.
  hook.playing = true;
  EXPECT_FALSE(out.Play("TACKLE", SoundWay::IfFree).started);
  hook.playing = false;
  EXPECT_TRUE(out.Play("TACKLE", SoundWay::IfFree).started);
  EXPECT_EQ(hook.records().back().flags, pm::SndAsync | pm::SndNoStop);
  // To its end: nothing is heard here, so nothing holds the game.
  SoundStart end = out.Play("KANSEI", SoundWay::ToEnd);
  EXPECT_TRUE(end.started);
  EXPECT_EQ(end.holdMs, 0);
  // A file of the name in the pictures-and-sounds folder takes the place of
  // the built-in sound.
  QTemporaryDir dir;
  QFile own(dir.filePath("KICK.wav"));
  ASSERT_TRUE(own.open(QIODevice::WriteOnly));
  // Another sound's wave is stored under KICK's name, so the file is a valid wave. The final check
  // compares only the path that was played.
  own.write(GameWave("GOLFPAT"));
  own.close();
  const std::string before = pm::MediaFolders().overrides;
  pm::MediaFolders().overrides = dir.path().toStdString();
  out.Play("KICK", SoundWay::Cut);
  // Put back before the check, so a failure cannot leave the folder set for later tests.
  pm::MediaFolders().overrides = before;
  EXPECT_EQ(QString::fromStdString(hook.records().back().source), own.fileName());
}

TEST(GamePictures, OverridesThroughTheMediaLayer) {
  QTemporaryDir dir;
  QImage own(320, 200, QImage::Format_RGB32);
  own.fill(Qt::green);
  ASSERT_TRUE(own.save(dir.filePath("GOALBMP.bmp"), "BMP"));
  EXPECT_EQ(GamePictureOrResource("GOALBMP"), GameBuiltinPicture("GOALBMP"));
  const std::string before = pm::MediaFolders().overrides;
  pm::MediaFolders().overrides = dir.path().toStdString();
  EXPECT_EQ(GamePictureOrResource("GOALBMP").pixel(5, 5), QColor(Qt::green).rgb());
  // A name with no file in the folder still gets its built-in picture while the folder is set.
  EXPECT_EQ(GamePictureOrResource("GAME_FIRE"), GameBuiltinPicture("GAME_FIRE"));
  pm::MediaFolders().overrides = before;
}
