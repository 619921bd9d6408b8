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
#include <set>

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

// The media library's objects live only while the application object does:
// torn down after it (by the destructors of objects that last as long as the
// process, such as the effect channel), they reach into the sound server's
// connection and the library's sample cache, which are gone by then, and the
// program crashes or hangs at its end. Every player and effect channel made
// here is therefore listed, and the application's own end (a post routine,
// run first thing in its destructor) drops their media objects; a player or
// channel used again under a later application object makes new ones.
class MediaObjects {
 public:
  virtual void Release() = 0;
  static void ReleaseAll() {
    RegisteredFor() = nullptr;
    const std::set<MediaObjects*> live = Live();
    for (MediaObjects* objects : live) objects->Release();
  }

 protected:
  MediaObjects() { Live().insert(this); }
  ~MediaObjects() { Live().erase(this); }
  // Called before a media object is made: the application's end is to drop it.
  static void ReleasedAtApplicationEnd() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app == RegisteredFor()) return;
    RegisteredFor() = app;
    qAddPostRoutine(ReleaseAll);
  }

 private:
  // Never destroyed: the objects listed may outlive every static of the module.
  static std::set<MediaObjects*>& Live() {
    static auto* live = new std::set<MediaObjects*>;
    return *live;
  }
  static QCoreApplication*& RegisteredFor() {
    static QCoreApplication* app = nullptr;
    return app;
  }
};

class QtPlayer : public SoundDevicePlayer, MediaObjects {
 public:
  ~QtPlayer() override { Release(); }

  void Release() override {
    if (!player_) return;
    player_->disconnect();
    player_->stop();
    player_.reset();
    output_.reset();
    file_.reset();
  }

  std::int64_t Open(const std::string& path) override {
    Make();
    QMediaPlayer& player = *player_;
    bool failed = false;
    WaitFor(5000, [&](QEventLoop& loop) {
      QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &loop, [&](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::BufferedMedia) loop.quit();
        if (s == QMediaPlayer::InvalidMedia) {
          failed = true;
          loop.quit();
        }
      });
      QObject::connect(&player, &QMediaPlayer::errorOccurred, &loop, [&] {
        failed = true;
        loop.quit();
      });
      file_ = OpenedFile(path);
      if (!file_) {
        failed = true;
        return false;
      }
      player.setSourceDevice(file_.get(), FileUrl(path));
      return player.mediaStatus() != QMediaPlayer::LoadedMedia;
    });
    // A file that neither loaded nor failed within the wait cannot be played.
    if (!failed && player.mediaStatus() != QMediaPlayer::LoadedMedia &&
        player.mediaStatus() != QMediaPlayer::BufferedMedia)
      failed = true;
    if (failed) {
      player.setSource(QUrl());
      file_.reset();
      return -1;
    }
    return std::max<std::int64_t>(0, player.duration());
  }
  void Close() override {
    if (!player_) return;
    player_->stop();
    player_->setSource(QUrl());
    file_.reset();
  }
  void Start(std::int64_t fromMs) override {
    if (!player_) return;
    player_->setPosition(fromMs);
    player_->play();
  }
  void Halt() override {
    if (player_) player_->pause();
  }
  std::int64_t Position() const override { return player_ ? player_->position() : 0; }
  void Move(std::int64_t ms) override {
    if (player_) player_->setPosition(ms);
  }

 private:
  void Make() {
    if (player_) return;
    ReleasedAtApplicationEnd();
    output_ = std::make_unique<QAudioOutput>();
    player_ = std::make_unique<QMediaPlayer>();
    player_->setAudioOutput(output_.get());
    QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged, player_.get(),
                     [this](QMediaPlayer::MediaStatus s) {
                       if (s == QMediaPlayer::EndOfMedia && OnEnd) OnEnd();
                     });
  }

  // The stream outlives the player reading it.
  std::unique_ptr<QFile> file_;
  std::unique_ptr<QAudioOutput> output_;
  std::unique_ptr<QMediaPlayer> player_;
};

class QtEffect : public SoundDeviceEffect, MediaObjects {
 public:
  ~QtEffect() override { Release(); }

  void Release() override { effect_.reset(); }

  bool Playing() const override { return effect_ && effect_->isPlaying(); }
  void Stop() override {
    if (effect_) effect_->stop();
  }
  void Play(const std::string& path, bool loop, bool wait, std::int64_t lengthMs) override {
    if (!effect_) {
      ReleasedAtApplicationEnd();
      effect_ = std::make_unique<QSoundEffect>();
    }
    QSoundEffect& effect = *effect_;
    effect.stop();
    effect.setSource(FileUrl(path));
    effect.setLoopCount(loop ? QSoundEffect::Infinite : 1);
    effect.play();
    if (!wait) return;
    // A sound that never starts or never ends lets go after its length and
    // a second.
    WaitFor(static_cast<int>(std::max<std::int64_t>(0, lengthMs) + 1000), [&](QEventLoop& loop) {
      QObject::connect(&effect, &QSoundEffect::playingChanged, &loop, [&] {
        if (!effect.isPlaying()) loop.quit();
      });
      QObject::connect(&effect, &QSoundEffect::statusChanged, &loop, [&] {
        if (effect.status() == QSoundEffect::Error) loop.quit();
      });
      return true;
    });
  }

 private:
  std::unique_ptr<QSoundEffect> effect_;
};

class QtSoundDevice : public SoundDevice {
 public:
  bool Available() override { return !QMediaDevices::audioOutputs().isEmpty(); }
  std::unique_ptr<SoundDevicePlayer> MakePlayer() override { return std::make_unique<QtPlayer>(); }
  std::unique_ptr<SoundDeviceEffect> MakeEffect() override { return std::make_unique<QtEffect>(); }
  void ReleaseMediaObjects() override { MediaObjects::ReleaseAll(); }

  std::int64_t ProbeLengthMs(const std::string& path) override {
    const std::unique_ptr<QFile> file = OpenedFile(path);
    if (!file) return -1;
    QMediaPlayer probe;
    std::int64_t result = -1;
    WaitFor(3000, [&](QEventLoop& loop) {
      QObject::connect(&probe, &QMediaPlayer::mediaStatusChanged, &loop,
                       [&](QMediaPlayer::MediaStatus status) {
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
