// The sound device module: the program's players and effect channel on
// QtMultimedia. Loaded by the program at its first sound (see SoundDevice.h).
#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <memory>

#include "foundation/sound/SoundDevice.h"

namespace pm {
namespace {

QUrl FileUrl(const std::string& path) { return QUrl::fromLocalFile(QString::fromStdString(path)); }

// The file opened here and handed to the player as a stream: the FFmpeg
// backend cannot open a file URL whose path has letters outside ASCII
// ("画像と音声/BGM/…"); null when the file cannot be read.
std::unique_ptr<QFile> OpenedFile(const std::string& path) {
  auto file = std::make_unique<QFile>(QString::fromStdString(path));
  if (!file->open(QIODevice::ReadOnly)) return nullptr;
  return file;
}

// Runs a local event loop until `done` is called or `timeoutMs` passes.
template <typename Setup>
void WaitFor(int timeoutMs, Setup setup) {
  QEventLoop loop;
  QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
  if (setup(loop)) loop.exec();
}

class QtPlayer : public SoundDevicePlayer {
 public:
  QtPlayer() {
    player_.setAudioOutput(&output_);
    QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &player_, [this](QMediaPlayer::MediaStatus s) {
      if (s == QMediaPlayer::EndOfMedia && OnEnd) OnEnd();
    });
  }
  ~QtPlayer() override {
    player_.disconnect();
    player_.stop();
  }

  std::int64_t Open(const std::string& path) override {
    bool failed = false;
    WaitFor(5000, [&](QEventLoop& loop) {
      QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &loop, [&](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::BufferedMedia) loop.quit();
        if (s == QMediaPlayer::InvalidMedia) {
          failed = true;
          loop.quit();
        }
      });
      QObject::connect(&player_, &QMediaPlayer::errorOccurred, &loop, [&] {
        failed = true;
        loop.quit();
      });
      file_ = OpenedFile(path);
      if (!file_) {
        failed = true;
        return false;
      }
      player_.setSourceDevice(file_.get(), FileUrl(path));
      return player_.mediaStatus() != QMediaPlayer::LoadedMedia;
    });
    // A file that neither loaded nor failed within the wait cannot be played.
    if (!failed && player_.mediaStatus() != QMediaPlayer::LoadedMedia &&
        player_.mediaStatus() != QMediaPlayer::BufferedMedia)
      failed = true;
    if (failed) {
      player_.setSource(QUrl());
      file_.reset();
      return -1;
    }
    return std::max<std::int64_t>(0, player_.duration());
  }
  void Close() override {
    player_.stop();
    player_.setSource(QUrl());
    file_.reset();
  }
  void Start(std::int64_t fromMs) override {
    player_.setPosition(fromMs);
    player_.play();
  }
  void Halt() override { player_.pause(); }
  std::int64_t Position() const override { return player_.position(); }
  void Move(std::int64_t ms) override { player_.setPosition(ms); }

 private:
  // The stream outlives the player reading it.
  std::unique_ptr<QFile> file_;
  QMediaPlayer player_;
  QAudioOutput output_;
};

class QtEffect : public SoundDeviceEffect {
 public:
  bool Playing() const override { return effect_.isPlaying(); }
  void Stop() override { effect_.stop(); }
  void Play(const std::string& path, bool loop, bool wait, std::int64_t lengthMs) override {
    effect_.stop();
    effect_.setSource(FileUrl(path));
    effect_.setLoopCount(loop ? QSoundEffect::Infinite : 1);
    effect_.play();
    if (!wait) return;
    // A sound that never starts or never ends lets go after its length and
    // a second.
    WaitFor(static_cast<int>(std::max<std::int64_t>(0, lengthMs) + 1000), [&](QEventLoop& loop) {
      QObject::connect(&effect_, &QSoundEffect::playingChanged, &loop, [&] {
        if (!effect_.isPlaying()) loop.quit();
      });
      QObject::connect(&effect_, &QSoundEffect::statusChanged, &loop, [&] {
        if (effect_.status() == QSoundEffect::Error) loop.quit();
      });
      return true;
    });
  }

 private:
  QSoundEffect effect_;
};

class QtSoundDevice : public SoundDevice {
 public:
  bool Available() override { return !QMediaDevices::audioOutputs().isEmpty(); }
  std::unique_ptr<SoundDevicePlayer> MakePlayer() override { return std::make_unique<QtPlayer>(); }
  std::unique_ptr<SoundDeviceEffect> MakeEffect() override { return std::make_unique<QtEffect>(); }

  std::int64_t ProbeLengthMs(const std::string& path) override {
    const std::unique_ptr<QFile> file = OpenedFile(path);
    if (!file) return -1;
    QMediaPlayer probe;
    std::int64_t result = -1;
    WaitFor(3000, [&](QEventLoop& loop) {
      QObject::connect(&probe, &QMediaPlayer::mediaStatusChanged, &loop, [&](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia) {
          if (probe.duration() > 0) result = probe.duration();
          loop.quit();
        } else if (status == QMediaPlayer::InvalidMedia) {
          loop.quit();
        }
      });
      QObject::connect(&probe, &QMediaPlayer::errorOccurred, &loop, [&] { loop.quit(); });
      probe.setSourceDevice(file.get(), FileUrl(path));
      if (probe.mediaStatus() != QMediaPlayer::LoadedMedia) return true;
      if (probe.duration() > 0) result = probe.duration();
      return false;
    });
    return result;
  }
};

}  // namespace
}  // namespace pm

extern "C" __attribute__((visibility("default"))) pm::SoundDevice* PelmoraSoundDevice() {
  static pm::QtSoundDevice device;
  return &device;
}
