/*
 * Plays sound files through one state machine with exchangeable back ends. The base class keeps
 * the open, playing and paused state and the stopped position, and calls the OpenMedia to
 * MoveMedia hooks to do the work. One back end only simulates playing against a clock; the
 * program's player forwards to the sound device and falls back to the simulation without one. Back
 * ends report a natural end through MediaReachedEnd, and notifications leave through Deliver, on a
 * later turn of the event loop. A test hook can swap in simulated players with its own clock.
 */
#include "foundation/sound/MediaPlayer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>

#include "foundation/sound/SoundDevice.h"

namespace pm {

// ---------------------------------------------------------------------------
// MediaPlayer: the mode and notification rules shared by every back end.

MediaPlayer::~MediaPlayer() = default;

// Opening again first halts and closes the earlier medium, so a back end never gets OpenMedia
// while still open. A negative length from OpenMedia means failure, with the reason left in
// error_.
bool MediaPlayer::Open() {
  if (open_) {
    if (playing_) HaltMedia();
    CloseMedia();
    open_ = playing_ = paused_ = false;
  }
  error_.clear();
  if (FileName.empty() || !QFileInfo(QString::fromStdString(FileName)).isFile()) {
    error_ = "ファイルが見つかりません。";
    // A failed open sends no notification, and clearing the request keeps it from firing on a
    // later command.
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
    // With a length of 5000, a stopped position of 5000 restarts at 0, while 3000 resumes at 3000.
    if (from >= length_) from = 0;
    stoppedAt_ = from;
    // Set before StartMedia, since MediaReachedEnd ignores an end reported while playing_ is
    // false.
    playing_ = true;
    paused_ = false;
    StartMedia(from);
  }
  AfterCommand();
}

void MediaPlayer::Pause() {
  if (open_ && playing_) {
    // The position is read before the halt, while the back end is still running, and capped at the
    // length.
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

// Unlike SetPosition, this ends playing: the player is left stopped at the new place, and Play
// must be called to go on.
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
  // Moving a playing sound to its end counts as playing it out. playing_ stays true through the
  // halt because MediaReachedEnd would otherwise return without notifying.
  if (playing_ && at >= length_) {
    HaltMedia();
    MediaReachedEnd();
    return;
  }
  if (!playing_) stoppedAt_ = at;
  MoveMedia(at);
}

// Late reports, arriving after a stop or close, are dropped here. The end is notified whether or
// not Notify is set.
void MediaPlayer::MediaReachedEnd() {
  if (!open_ || !playing_) return;
  playing_ = paused_ = false;
  stoppedAt_ = length_;
  Deliver(MediaNotifyValue::Successful);
}

// Notify is a one-shot request: it is cleared before delivery, so it covers a single command.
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
    // The player may be destroyed before the event loop gets here. The expired token shows that
    // without touching the object, so it must be tested before OnNotify.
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
  SoundDevice* device = LoadedSoundDevice();
  return device ? device->ProbeLengthMs(path) : -1;
}

}  // namespace

// Takes the length from the WAVE headers, and asks the media library only for files that do not
// begin with RIFF. A RIFF file whose length cannot be found is refused.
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
  // A new generation makes end callbacks still waiting in the clock do nothing.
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

// The reached position must be stored before startedAt_ becomes -1, because MediaPosition needs
// the start time to work it out.
void SimulatedMediaPlayer::HaltMedia() {
  base_ = MediaPosition();
  startedAt_ = -1;
  ++generation_;
}

// A negative startedAt_ means the sound is not running and base_ is the position. Otherwise, with
// base_ 2000, started at 500 and the clock at 1700, the result is 3200, or the length if that is
// smaller.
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

// Schedules the end of the sound. The clock has no way to cancel a call, so each arming takes a
// new generation and older callbacks find theirs outdated. Started at 1000 from position 2000 of a
// 5000 ms sound, the end falls due at 4000.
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
// The program's player: the sound device where there is one, the simulation
// otherwise. The device is asked for at the player's first open, not when the
// player is made, so that a start that plays nothing never loads the device
// module or connects to the sound server.

namespace {

// Each override forwards to the device player if there is one and otherwise to the simulation.
class DevicePlayer : public SimulatedMediaPlayer {
 public:
  DevicePlayer() : SimulatedMediaPlayer(RealMediaClock()) {}

 protected:
  std::int64_t OpenMedia(const std::string& path, std::string& error) override {
    if (!deviceAsked_) {
      // Set whatever the outcome, so the choice between device and simulation is made once and
      // holds for this player's life.
      deviceAsked_ = true;
      SoundDevice* device = LoadedSoundDevice();
      if (device && device->Available()) {
        device_ = device->MakePlayer();
        device_->OnEnd = [this] { MediaReachedEnd(); };
      }
    }
    if (!device_) return SimulatedMediaPlayer::OpenMedia(path, error);
    const std::int64_t length = device_->Open(path);
    if (length < 0) error = "この音声ファイルは再生できません。";
    return length;
  }
  void CloseMedia() override {
    if (!device_) return SimulatedMediaPlayer::CloseMedia();
    device_->Close();
  }
  void StartMedia(std::int64_t fromMs) override {
    if (!device_) return SimulatedMediaPlayer::StartMedia(fromMs);
    device_->Start(fromMs);
  }
  void HaltMedia() override {
    if (!device_) return SimulatedMediaPlayer::HaltMedia();
    device_->Halt();
  }
  std::int64_t MediaPosition() const override {
    return device_ ? device_->Position() : SimulatedMediaPlayer::MediaPosition();
  }
  void MoveMedia(std::int64_t ms) override {
    if (!device_) return SimulatedMediaPlayer::MoveMedia(ms);
    device_->Move(ms);
  }

 private:
  bool deviceAsked_ = false;
  std::unique_ptr<SoundDevicePlayer> device_;
};

class RealClock : public MediaClock {
 public:
  RealClock() { timer_.start(); }
  std::int64_t NowMs() const override { return timer_.elapsed(); }
  void CallAt(std::int64_t atMs, std::function<void()> call) override {
    const auto delay = std::max<std::int64_t>(0, atMs - NowMs());
    // The delay is capped at 1 << 30 ms, about 12 days, so that it fits the int the timer takes.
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
    // Only the pointers are compared, so a hook that is no longer active is not accessed.
    if (MediaPlayerTestHook::active() != hook_) return;
    // The slot is set to null, not removed, so the other players keep their index in players().
    for (auto*& p : hook_->players_)
      if (p == this) p = nullptr;
  }

 private:
  MediaPlayerTestHook* hook_;
};

bool SoundDeviceAvailable() {
  SoundDevice* device = LoadedSoundDevice();
  return device && device->Available();
}

std::shared_ptr<MediaClock> RealMediaClock() {
  // One clock serves all players that use real time; its zero is the moment of the first call.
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

// Runs the calls that fall due up to the target, earliest first, and those with equal times in the
// order they were added. The search starts afresh each round, so a call added by a callback also
// runs if it is due in time.
void ManualMediaClock::Advance(std::int64_t ms) {
  const std::int64_t target = now_ + std::max<std::int64_t>(0, ms);
  for (;;) {
    auto next =
        std::min_element(due_.begin(), due_.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
    if (next == due_.end() || next->at > target) break;
    // The clock stands at each call's due time while it runs; the max keeps an overdue call from
    // turning time back.
    now_ = std::max(now_, next->at);
    auto call = std::move(next->call);
    // Removed before it is run, because the call may add entries to due_ and invalidate the
    // iterator.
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
  // The list only observes; the caller owns the player, whose destructor clears its entry while
  // this hook is active.
  players_.push_back(player.get());
  return player;
}

std::vector<MediaPlayer*> MediaPlayerTestHook::players() const { return players_; }

// ---------------------------------------------------------------------------

std::int64_t WaveLengthMs(const std::string& bytes) {
  // Reads a little-endian number, giving 0 where the bytes run out. The top byte is widened first
  // so that its shift cannot reach a sign bit.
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
      // Skips the 8-byte chunk header, then 8 bytes of the format data, to reach the average bytes
      // per second.
      byteRate = u32(at + 8 + 8);
    } else if (id == "data") {
      // The format chunk has to come before the data; without a rate no length can be given.
      if (byteRate == 0) return -1;
      // Uses the size stated in the header, so the samples need not be present. At 44100 bytes a
      // second, a size of 22050 gives 500 ms. Widening first keeps the product from overflowing.
      return static_cast<std::int64_t>(size) * 1000 / byteRate;
    }
    // Chunks are padded to an even length: one of 5 bytes takes 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return -1;
}

}  // namespace pm
