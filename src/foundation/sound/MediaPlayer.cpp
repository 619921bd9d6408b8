#include "foundation/sound/MediaPlayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <algorithm>

namespace pm {

// ---------------------------------------------------------------------------
// MediaPlayer: the mode and notification rules shared by every back end.

MediaPlayer::~MediaPlayer() = default;

bool MediaPlayer::Open() {
  if (open_) {
    if (playing_) HaltMedia();
    CloseMedia();
    open_ = playing_ = paused_ = false;
  }
  error_.clear();
  if (FileName.empty() || !QFileInfo(QString::fromStdString(FileName)).isFile()) {
    error_ = "ファイルが見つかりません。";
    Notify = false;
    return false;
  }
  std::string error;
  const std::int64_t length = OpenMedia(FileName, error);
  if (length < 0) {
    error_ = error.empty() ? std::string("この音声ファイルは再生できません。") : error;
    Notify = false;
    return false;
  }
  open_ = true;
  length_ = length;
  stoppedAt_ = 0;
  AfterCommand();
  return true;
}

void MediaPlayer::Close() {
  if (open_) {
    if (playing_) HaltMedia();
    CloseMedia();
  }
  open_ = playing_ = paused_ = false;
  length_ = stoppedAt_ = 0;
  AfterCommand();
}

void MediaPlayer::Play() {
  if (!open_) {
    Notify = false;
    return;
  }
  if (!playing_) {
    // A sound that has played to its end starts again from the beginning.
    std::int64_t from = stoppedAt_;
    if (from >= length_) from = 0;
    stoppedAt_ = from;
    playing_ = true;
    paused_ = false;
    StartMedia(from);
  }
  AfterCommand();
}

void MediaPlayer::Pause() {
  if (open_ && playing_) {
    stoppedAt_ = std::min(MediaPosition(), length_);
    HaltMedia();
    playing_ = false;
    paused_ = true;
  }
  AfterCommand();
}

void MediaPlayer::Stop() {
  if (open_ && playing_) {
    stoppedAt_ = std::min(MediaPosition(), length_);
    HaltMedia();
  }
  playing_ = paused_ = false;
  AfterCommand();
}

void MediaPlayer::Rewind() {
  if (open_) {
    if (playing_) HaltMedia();
    playing_ = paused_ = false;
    stoppedAt_ = 0;
    MoveMedia(0);
  }
  AfterCommand();
}

void MediaPlayer::Seek(std::int64_t milliseconds) {
  if (open_) {
    if (playing_) HaltMedia();
    playing_ = paused_ = false;
    stoppedAt_ = std::clamp<std::int64_t>(milliseconds, 0, length_);
    MoveMedia(stoppedAt_);
  }
  AfterCommand();
}

MediaMode MediaPlayer::Mode() const {
  if (!open_) return MediaMode::NotReady;
  if (playing_) return MediaMode::Playing;
  if (paused_) return MediaMode::Paused;
  return MediaMode::Stopped;
}

std::int64_t MediaPlayer::Position() const {
  if (!open_) return 0;
  if (playing_) return std::clamp<std::int64_t>(MediaPosition(), 0, length_);
  return stoppedAt_;
}

void MediaPlayer::SetPosition(std::int64_t milliseconds) {
  if (!open_) return;
  const std::int64_t at = std::clamp<std::int64_t>(milliseconds, 0, length_);
  if (playing_ && at >= length_) {
    HaltMedia();
    MediaReachedEnd();
    return;
  }
  if (!playing_) stoppedAt_ = at;
  MoveMedia(at);
}

void MediaPlayer::MediaReachedEnd() {
  if (!open_ || !playing_) return;
  playing_ = paused_ = false;
  stoppedAt_ = length_;
  Deliver(MediaNotifyValue::Successful);
}

void MediaPlayer::AfterCommand() {
  if (!Notify) return;
  Notify = false;
  Deliver(MediaNotifyValue::Successful);
}

void MediaPlayer::Deliver(MediaNotifyValue value) {
  std::weak_ptr<int> alive = alive_;
  // Through the event loop, as a window message: the handler may give the
  // player new commands without running inside the one that notified.
  QTimer::singleShot(0, QCoreApplication::instance(), [this, alive, value] {
    if (alive.expired() || !OnNotify) return;
    auto handler = OnNotify;  // the handler may replace itself
    handler(*this, value);
  });
}

// ---------------------------------------------------------------------------
// Simulated player.

SimulatedMediaPlayer::SimulatedMediaPlayer(std::shared_ptr<MediaClock> clock) : clock_(std::move(clock)) {}
SimulatedMediaPlayer::~SimulatedMediaPlayer() = default;

namespace {

// The length of a sound file that is not a WAVE file, read by the media
// library without any sound output; -1 when it cannot be read.
std::int64_t ProbeLengthMs(const std::string& path) {
  if (!QCoreApplication::instance()) return -1;
  QMediaPlayer probe;
  QEventLoop loop;
  std::int64_t result = -1;
  QObject::connect(&probe, &QMediaPlayer::mediaStatusChanged, &loop, [&](QMediaPlayer::MediaStatus status) {
    if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia) {
      if (probe.duration() > 0) result = probe.duration();
      loop.quit();
    } else if (status == QMediaPlayer::InvalidMedia) {
      loop.quit();
    }
  });
  QObject::connect(&probe, &QMediaPlayer::errorOccurred, &loop, [&] { loop.quit(); });
  QTimer::singleShot(3000, &loop, &QEventLoop::quit);
  probe.setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
  if (probe.mediaStatus() != QMediaPlayer::LoadedMedia)
    loop.exec();
  else if (probe.duration() > 0)
    result = probe.duration();
  return result;
}

}  // namespace

std::int64_t SimulatedMediaPlayer::OpenMedia(const std::string& path, std::string& error) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) {
    error = "ファイルを開けません。";
    return -1;
  }
  // The header and the chunk list are at the front; the data is not needed.
  const QByteArray head = file.read(1 << 16);
  std::int64_t length = WaveLengthMs(head.toStdString());
  if (length < 0 && !head.startsWith("RIFF")) length = ProbeLengthMs(path);
  if (length < 0) {
    error = "この音声ファイルは再生できません。";
    return -1;
  }
  length_ = length;
  base_ = 0;
  startedAt_ = -1;
  ++generation_;
  return length;
}

void SimulatedMediaPlayer::CloseMedia() {
  startedAt_ = -1;
  base_ = 0;
  ++generation_;
}

void SimulatedMediaPlayer::StartMedia(std::int64_t fromMs) {
  base_ = fromMs;
  startedAt_ = clock_->NowMs();
  Arm();
}

void SimulatedMediaPlayer::HaltMedia() {
  base_ = MediaPosition();
  startedAt_ = -1;
  ++generation_;
}

std::int64_t SimulatedMediaPlayer::MediaPosition() const {
  if (startedAt_ < 0) return base_;
  return std::min(length_, base_ + (clock_->NowMs() - startedAt_));
}

void SimulatedMediaPlayer::MoveMedia(std::int64_t ms) {
  base_ = ms;
  if (startedAt_ >= 0) {
    startedAt_ = clock_->NowMs();
    Arm();
  }
}

void SimulatedMediaPlayer::Arm() {
  const std::uint64_t generation = ++generation_;
  std::weak_ptr<int> alive = alive_;
  clock_->CallAt(startedAt_ + (length_ - base_), [this, alive, generation] {
    if (alive.expired() || generation != generation_) return;
    base_ = length_;
    startedAt_ = -1;
    MediaReachedEnd();
  });
}

// ---------------------------------------------------------------------------
// The program's player: QtMultimedia where there is a sound device, the
// simulation otherwise. The device is asked for at the player's first open,
// not when the player is made, so that a start that plays nothing never
// connects to the sound server or loads a media back end.

namespace {

class DevicePlayer : public SimulatedMediaPlayer {
 public:
  DevicePlayer() : SimulatedMediaPlayer(RealMediaClock()) {}
  ~DevicePlayer() override {
    if (!qt_) return;
    qt_->player.disconnect();
    qt_->player.stop();
  }

 protected:
  std::int64_t OpenMedia(const std::string& path, std::string& error) override {
    if (!deviceAsked_) {
      deviceAsked_ = true;
      if (SoundDeviceAvailable()) MakeQtPlayer();
    }
    if (!qt_) return SimulatedMediaPlayer::OpenMedia(path, error);
    QMediaPlayer& player = qt_->player;
    QEventLoop loop;
    bool failed = false;
    auto c1 = QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &loop,
                               [&](QMediaPlayer::MediaStatus s) {
                                 if (s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::BufferedMedia)
                                   loop.quit();
                                 if (s == QMediaPlayer::InvalidMedia) {
                                   failed = true;
                                   loop.quit();
                                 }
                               });
    auto c2 = QObject::connect(&player, &QMediaPlayer::errorOccurred, &loop, [&] {
      failed = true;
      loop.quit();
    });
    QTimer::singleShot(5000, &loop, [&] {
      failed = true;
      loop.quit();
    });
    player.setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
    if (player.mediaStatus() != QMediaPlayer::LoadedMedia) loop.exec();
    QObject::disconnect(c1);
    QObject::disconnect(c2);
    if (failed) {
      player.setSource(QUrl());
      error = "この音声ファイルは再生できません。";
      return -1;
    }
    return std::max<std::int64_t>(0, player.duration());
  }
  void CloseMedia() override {
    if (!qt_) return SimulatedMediaPlayer::CloseMedia();
    qt_->player.stop();
    qt_->player.setSource(QUrl());
  }
  void StartMedia(std::int64_t fromMs) override {
    if (!qt_) return SimulatedMediaPlayer::StartMedia(fromMs);
    qt_->player.setPosition(fromMs);
    qt_->player.play();
  }
  void HaltMedia() override {
    if (!qt_) return SimulatedMediaPlayer::HaltMedia();
    qt_->player.pause();
  }
  std::int64_t MediaPosition() const override {
    return qt_ ? qt_->player.position() : SimulatedMediaPlayer::MediaPosition();
  }
  void MoveMedia(std::int64_t ms) override {
    if (!qt_) return SimulatedMediaPlayer::MoveMedia(ms);
    qt_->player.setPosition(ms);
  }

 private:
  struct QtPlayer {
    QMediaPlayer player;
    QAudioOutput output;
  };

  void MakeQtPlayer() {
    qt_ = std::make_unique<QtPlayer>();
    qt_->player.setAudioOutput(&qt_->output);
    QObject::connect(&qt_->player, &QMediaPlayer::mediaStatusChanged, &qt_->player,
                     [this](QMediaPlayer::MediaStatus s) {
                       if (s == QMediaPlayer::EndOfMedia) MediaReachedEnd();
                     });
  }

  bool deviceAsked_ = false;
  std::unique_ptr<QtPlayer> qt_;
};

class RealClock : public MediaClock {
 public:
  RealClock() { timer_.start(); }
  std::int64_t NowMs() const override { return timer_.elapsed(); }
  void CallAt(std::int64_t atMs, std::function<void()> call) override {
    const auto delay = std::max<std::int64_t>(0, atMs - NowMs());
    QTimer::singleShot(static_cast<int>(std::min<std::int64_t>(delay, 1 << 30)), QCoreApplication::instance(),
                       std::move(call));
  }

 private:
  QElapsedTimer timer_;
};

MediaPlayerTestHook*& ActiveHook() {
  static MediaPlayerTestHook* hook = nullptr;
  return hook;
}

}  // namespace

// A simulated player that the test hook lists while it lives.
class HookedPlayer : public SimulatedMediaPlayer {
 public:
  HookedPlayer(MediaPlayerTestHook& hook) : SimulatedMediaPlayer(hook.clock_), hook_(&hook) {}
  ~HookedPlayer() override {
    if (MediaPlayerTestHook::active() != hook_) return;
    for (auto*& p : hook_->players_)
      if (p == this) p = nullptr;
  }

 private:
  MediaPlayerTestHook* hook_;
};

bool SoundDeviceAvailable() {
  if (!QCoreApplication::instance()) return false;
  return !QMediaDevices::audioOutputs().isEmpty();
}

std::shared_ptr<MediaClock> RealMediaClock() {
  static std::shared_ptr<MediaClock> clock = std::make_shared<RealClock>();
  return clock;
}

std::unique_ptr<MediaPlayer> CreateMediaPlayer() {
  if (auto* hook = MediaPlayerTestHook::active()) return hook->make();
  return std::make_unique<DevicePlayer>();
}

void ManualMediaClock::CallAt(std::int64_t atMs, std::function<void()> call) {
  due_.push_back({atMs, std::move(call)});
}

void ManualMediaClock::Advance(std::int64_t ms) {
  const std::int64_t target = now_ + std::max<std::int64_t>(0, ms);
  for (;;) {
    auto next =
        std::min_element(due_.begin(), due_.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
    if (next == due_.end() || next->at > target) break;
    now_ = std::max(now_, next->at);
    auto call = std::move(next->call);
    due_.erase(next);
    call();
  }
  now_ = target;
}

MediaPlayerTestHook::MediaPlayerTestHook() : previous_(ActiveHook()) { ActiveHook() = this; }
MediaPlayerTestHook::~MediaPlayerTestHook() { ActiveHook() = previous_; }
MediaPlayerTestHook* MediaPlayerTestHook::active() { return ActiveHook(); }

std::unique_ptr<MediaPlayer> MediaPlayerTestHook::make() {
  auto player = std::make_unique<HookedPlayer>(*this);
  players_.push_back(player.get());
  return player;
}

std::vector<MediaPlayer*> MediaPlayerTestHook::players() const { return players_; }

// ---------------------------------------------------------------------------

std::int64_t WaveLengthMs(const std::string& bytes) {
  auto u32 = [&](std::size_t at) -> std::uint32_t {
    if (at + 4 > bytes.size()) return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (std::uint32_t(b[3]) << 24);
  };
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return -1;
  std::uint32_t byteRate = 0;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string id = bytes.substr(at, 4);
    const std::uint32_t size = u32(at + 4);
    if (id == "fmt ") {
      byteRate = u32(at + 8 + 8);
    } else if (id == "data") {
      if (byteRate == 0) return -1;
      return static_cast<std::int64_t>(size) * 1000 / byteRate;
    }
    at += 8 + size + (size & 1);
  }
  return -1;
}

}  // namespace pm
