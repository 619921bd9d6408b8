#pragma once
// The program's media players: one sound file at a time, opened, played,
// paused, stopped, rewound and moved, with a notification when a command
// completes or the sound reaches its end. The main window's question sound,
// BGM and personal-best players and every window that lets a sound be heard
// hold one.
//
// Where the machine has a sound device the player plays on it (SoundDevice.h,
// asked for at the player's first open); where it has none the player keeps
// time without sound (SimulatedMediaPlayer on the real clock), so every
// window behaves the same, silently and without errors. Tests install MediaPlayerTestHook to get players on a
// clock they move themselves.
//
// Notifications are delivered through the event loop, never from inside the
// command that caused them, as a window message would be.
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pm {

// The player's modes with the values the program's records and handlers use
// (1 stopped, 2 playing, 5 paused).
enum class MediaMode : int { NotReady = 0, Stopped = 1, Playing = 2, Seeking = 4, Paused = 5, Open = 6 };

// What a notification reports: a command that completed, or a play that
// reached the end of the sound (Successful) or was cut short by another
// command (Aborted).
enum class MediaNotifyValue { Successful, Superseded, Aborted, Failure };

class MediaPlayer {
 public:
  virtual ~MediaPlayer();

  // The file that Open() opens. Setting it does not open anything.
  std::string FileName;
  // When set, the next command (Open, Play, Pause, Stop, Close, Rewind)
  // notifies when it has completed; the flag is cleared by that command.
  // The end of a play always notifies.
  bool Notify = false;
  // Commands here always finish before they return; the flag is kept for
  // the callers that switch it on before a command.
  bool Wait = false;
  // The handler of notifications; the player and the value are passed.
  std::function<void(MediaPlayer&, MediaNotifyValue)> OnNotify;

  // Opens FileName. False (and Error() set) when the file is missing or
  // cannot be played; the player is then closed.
  bool Open();
  void Close();
  void Play();
  void Pause();
  void Stop();
  // Moves to the start (a playing sound stops there).
  void Rewind();
  // Moves to a position in milliseconds, kept within 0 and Length().
  void Seek(std::int64_t milliseconds);

  bool IsOpen() const { return open_; }
  MediaMode Mode() const;
  std::int64_t Position() const;
  // Setting the position of a stopped or paused player moves it there; a
  // playing player goes on playing from there. Position = Length() ends a
  // playing sound at once (the end notification follows).
  void SetPosition(std::int64_t milliseconds);
  std::int64_t Length() const { return open_ ? length_ : 0; }
  // The reason of the last failed Open, in the program's words.
  const std::string& Error() const { return error_; }

 protected:
  // The back end's part. OpenMedia returns the length in milliseconds, or
  // -1 with `error` set.
  virtual std::int64_t OpenMedia(const std::string& path, std::string& error) = 0;
  virtual void CloseMedia() = 0;
  virtual void StartMedia(std::int64_t fromMs) = 0;
  virtual void HaltMedia() = 0;  // stays where it is
  virtual std::int64_t MediaPosition() const = 0;
  virtual void MoveMedia(std::int64_t ms) = 0;
  // The back end reports that the sound played to its end.
  void MediaReachedEnd();

 private:
  void AfterCommand();
  void Deliver(MediaNotifyValue value);
  void SetPlaying(bool playing);

  bool open_ = false;
  bool playing_ = false;
  bool paused_ = false;
  std::int64_t length_ = 0;
  std::int64_t stoppedAt_ = 0;
  std::string error_;
  // Makes queued notifications of a destroyed player harmless.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The clock of a simulated player, in milliseconds.
class MediaClock {
 public:
  virtual ~MediaClock() = default;
  virtual std::int64_t NowMs() const = 0;
  // Calls `atMs` once when the clock reaches that time.
  virtual void CallAt(std::int64_t atMs, std::function<void()> call) = 0;
};

// A player that keeps time without making a sound: the length comes from
// the file (the header of a WAVE file; other kinds through the media
// library's reading of the file, without sound output).
class SimulatedMediaPlayer : public MediaPlayer {
 public:
  explicit SimulatedMediaPlayer(std::shared_ptr<MediaClock> clock);
  ~SimulatedMediaPlayer() override;

 protected:
  std::int64_t OpenMedia(const std::string& path, std::string& error) override;
  void CloseMedia() override;
  void StartMedia(std::int64_t fromMs) override;
  void HaltMedia() override;
  std::int64_t MediaPosition() const override;
  void MoveMedia(std::int64_t ms) override;

 private:
  void Arm();
  std::shared_ptr<MediaClock> clock_;
  std::int64_t length_ = 0;
  std::int64_t base_ = 0;        // position when the clock read startedAt_
  std::int64_t startedAt_ = -1;  // -1 while not running
  std::uint64_t generation_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// True when the machine has a sound output device.
bool SoundDeviceAvailable();

// A new player: the test hook's when one is installed, else one that plays
// on the sound device when there is one at its first open, and keeps time
// silently on the real clock when there is none.
std::unique_ptr<MediaPlayer> CreateMediaPlayer();

// The real clock (QElapsedTimer and single-shot timers).
std::shared_ptr<MediaClock> RealMediaClock();

// A clock that moves only when told to, for tests.
class ManualMediaClock : public MediaClock {
 public:
  std::int64_t NowMs() const override { return now_; }
  void CallAt(std::int64_t atMs, std::function<void()> call) override;
  // Moves the clock on and runs every call that has come due, in time order.
  void Advance(std::int64_t ms);

 private:
  struct Due {
    std::int64_t at;
    std::function<void()> call;
  };
  std::int64_t now_ = 0;
  std::vector<Due> due_;
};

// While an instance lives, CreateMediaPlayer() hands out simulated players on
// the hook's manual clock, and the hook remembers every player it made.
class MediaPlayerTestHook {
 public:
  MediaPlayerTestHook();
  ~MediaPlayerTestHook();
  MediaPlayerTestHook(const MediaPlayerTestHook&) = delete;
  MediaPlayerTestHook& operator=(const MediaPlayerTestHook&) = delete;

  ManualMediaClock& clock() { return *clock_; }
  std::shared_ptr<ManualMediaClock> sharedClock() { return clock_; }
  std::unique_ptr<MediaPlayer> make();
  // Players made so far (entries of destroyed players are null).
  std::vector<MediaPlayer*> players() const;
  static MediaPlayerTestHook* active();

 private:
  friend class HookedPlayer;
  std::shared_ptr<ManualMediaClock> clock_ = std::make_shared<ManualMediaClock>();
  std::vector<MediaPlayer*> players_;
  MediaPlayerTestHook* previous_ = nullptr;
};

// The length in milliseconds of a PCM WAVE file's data, or -1 when the bytes
// are not a WAVE file the program understands.
std::int64_t WaveLengthMs(const std::string& bytes);

}  // namespace pm
