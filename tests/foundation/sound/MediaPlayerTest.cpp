#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "foundation/sound/BuiltinMedia.h"
#include "foundation/sound/MediaPlayer.h"
#include "support/TestSupport.h"

namespace pm {
namespace {

using test::MakeWave;

struct PlayerFixture : ::testing::Test {
  QTemporaryDir dir;
  MediaPlayerTestHook hook;
  std::unique_ptr<MediaPlayer> player = CreateMediaPlayer();
  std::vector<MediaMode> notified;

  void SetUp() override {
    player->OnNotify = [this](MediaPlayer& p, MediaNotifyValue) { notified.push_back(p.Mode()); };
  }
  std::string Wave(const std::string& name, int ms) {
    const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
    test::WriteBytes(path, MakeWave(ms));
    return path;
  }
  void Deliver() { QCoreApplication::processEvents(); }
};

using test::LibraryLoaded;

// First in the file, so that a run of the whole file in one process has not
// loaded anything yet.
TEST(MediaPlayer, TheMediaLibraryIsLoadedOnlyAtTheFirstOpen) {
  QTemporaryDir dir;
  auto player = CreateMediaPlayer();
  EXPECT_FALSE(LibraryLoaded("libQt6Multimedia"));
  EXPECT_FALSE(LibraryLoaded("libpelmora-sound-device"));
  player->FileName = dir.filePath("a.wav").toStdString();
  test::WriteBytes(player->FileName, MakeWave(300));
  ASSERT_TRUE(player->Open());
  EXPECT_EQ(player->Length(), 300);
  EXPECT_TRUE(LibraryLoaded("libpelmora-sound-device"));
  EXPECT_TRUE(LibraryLoaded("libQt6Multimedia"));
}

TEST_F(PlayerFixture, PlaysToTheEndOnItsClockAndNotifiesOnce) {
  player->FileName = Wave("a.wav", 1500);
  ASSERT_TRUE(player->Open());
  EXPECT_EQ(player->Length(), 1500);
  EXPECT_EQ(player->Mode(), MediaMode::Stopped);
  player->Play();
  hook.clock().Advance(600);
  EXPECT_EQ(player->Mode(), MediaMode::Playing);
  EXPECT_EQ(player->Position(), 600);
  Deliver();
  EXPECT_TRUE(notified.empty());  // no Notify asked for the play command
  hook.clock().Advance(900);
  EXPECT_EQ(player->Mode(), MediaMode::Stopped);
  EXPECT_EQ(player->Position(), player->Length());
  EXPECT_TRUE(notified.empty());  // delivered through the event loop only
  Deliver();
  EXPECT_EQ(notified, std::vector<MediaMode>{MediaMode::Stopped});
  // Play at the end starts from the beginning again.
  player->Play();
  hook.clock().Advance(100);
  EXPECT_EQ(player->Position(), 100);
}

TEST_F(PlayerFixture, PauseStopRewindSeekAndPosition) {
  player->FileName = Wave("a.wav", 2000);
  ASSERT_TRUE(player->Open());
  player->Play();
  hook.clock().Advance(500);
  player->Pause();
  EXPECT_EQ(player->Mode(), MediaMode::Paused);
  hook.clock().Advance(5000);  // a paused sound does not reach its end
  EXPECT_EQ(player->Position(), 500);
  player->Play();
  hook.clock().Advance(250);
  EXPECT_EQ(player->Position(), 750);
  player->Stop();
  EXPECT_EQ(player->Mode(), MediaMode::Stopped);
  EXPECT_EQ(player->Position(), 750);
  player->Seek(5000);
  EXPECT_EQ(player->Position(), 2000);
  player->Rewind();
  EXPECT_EQ(player->Position(), 0);
  // Moving a playing sound to its length ends it with the end notification.
  player->Play();
  player->SetPosition(player->Length());
  EXPECT_EQ(player->Mode(), MediaMode::Stopped);
  Deliver();
  EXPECT_EQ(notified.size(), 1u);
  // The earlier play's end does not come afterwards.
  hook.clock().Advance(10000);
  Deliver();
  EXPECT_EQ(notified.size(), 1u);
}

TEST_F(PlayerFixture, NotifyIsOneShotPerCommand) {
  player->FileName = Wave("a.wav", 1000);
  ASSERT_TRUE(player->Open());
  player->Notify = true;
  player->Play();
  EXPECT_FALSE(player->Notify);
  player->Stop();  // no notification asked
  Deliver();
  EXPECT_EQ(notified, std::vector<MediaMode>{MediaMode::Stopped});  // the play's, read when delivered
  player->Notify = true;
  player->Close();
  Deliver();
  EXPECT_EQ(notified.size(), 2u);
  EXPECT_EQ(notified.back(), MediaMode::NotReady);
}

TEST_F(PlayerFixture, OpenRefusesMissingAndUnplayableFiles) {
  const std::string text = dir.filePath("not.wav").toStdString();
  test::WriteBytes(text, "RIFF....WAVEjunk");
  for (const std::string& path : {dir.filePath("missing.wav").toStdString(), text, std::string()}) {
    player->FileName = path;
    EXPECT_FALSE(player->Open()) << path;
    EXPECT_FALSE(player->IsOpen());
    EXPECT_FALSE(player->Error().empty());
    player->Play();  // harmless while closed
    EXPECT_EQ(player->Mode(), MediaMode::NotReady);
  }
}

TEST_F(PlayerFixture, QueuedNotificationOfADestroyedPlayerIsDropped) {
  player->FileName = Wave("a.wav", 10);
  ASSERT_TRUE(player->Open());
  player->Play();
  hook.clock().Advance(10);
  player.reset();
  Deliver();  // must not touch the destroyed player
  EXPECT_TRUE(notified.empty());
  EXPECT_EQ(hook.players().front(), nullptr);
}

TEST(MediaPlayer, SilentPlayerOnTheRealClockReachesTheEnd) {
  // Without a sound device (as on the build machines) a created player keeps
  // time silently; with one it plays. Either way the end is notified.
  QTemporaryDir dir;
  const std::string path = dir.filePath("b.wav").toStdString();
  test::WriteBytes(path, MakeWave(200));
  auto player = CreateMediaPlayer();
  bool ended = false;
  player->OnNotify = [&](MediaPlayer& p, MediaNotifyValue) { ended = p.Mode() == MediaMode::Stopped; };
  player->FileName = path;
  ASSERT_TRUE(player->Open()) << player->Error();
  player->Play();
  EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }));
}

TEST(MediaPlayer, WaveLengthOfTheBuiltinSounds) {
  EXPECT_EQ(WaveLengthMs(MakeWave(75000)), 75000);
  EXPECT_EQ(WaveLengthMs("RIFF\0\0\0\0WAVE"), -1);
  EXPECT_EQ(WaveLengthMs("ID3 not a wave"), -1);
  for (const std::string name : {"TESTSEIKAI", "TESTMIS", "PIN2", "101", "102", "110", "111"}) {
    const std::int64_t ms = WaveLengthMs(BuiltinWave(name));
    EXPECT_GT(ms, 150) << name;
    EXPECT_LT(ms, 4000) << name;
  }
  EXPECT_TRUE(BuiltinWave("NOSUCHSOUND").empty());
}

// Every built-in sound is about as loud as the others and as the desktop's
// own sounds: its loudest 50 ms between -12 and -7 dB of full scale (root
// mean square), its peak above half of full scale and short of clipping.
// (The wrong answer's buzz peaked at -13 dB, ten below the right answer's
// chime.)
TEST(MediaPlayer, BuiltinSoundsShareOneLoudness) {
  for (const std::string& name : BuiltinWaveNames()) {
    const std::string& wave = BuiltinWave(name);
    ASSERT_GT(wave.size(), 44u) << name;
    std::vector<double> samples((wave.size() - 44) / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const auto lo = static_cast<unsigned char>(wave[44 + 2 * i]);
      const auto hi = static_cast<unsigned char>(wave[45 + 2 * i]);
      samples[i] = static_cast<std::int16_t>(lo | (hi << 8)) / 32768.0;
    }
    double peak = 0;
    for (double s : samples) peak = std::max(peak, std::abs(s));
    const std::size_t window = 22050 / 20;
    double sum = 0, loudest = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      sum += samples[i] * samples[i];
      if (i >= window) sum -= samples[i - window] * samples[i - window];
      loudest = std::max(loudest, sum);
    }
    const double rmsDb = 20 * std::log10(std::sqrt(loudest / window));
    EXPECT_GT(peak, 0.5) << name;
    EXPECT_LT(peak, 0.95) << name;
    EXPECT_GT(rmsDb, -12.5) << name;
    EXPECT_LT(rmsDb, -7.0) << name;
  }
}

}  // namespace
}  // namespace pm
