#pragma once
// The sound device: playing files through the machine's sound output.
//
// The media library that does this is large and connects to the sound server
// when it starts, so it lives in a module of its own
// (libpelmora-sound-device.so, beside the program) that is loaded at the
// first sound the program plays or measures, never at the start. Where the
// module cannot be loaded the program is silent: players keep time on the
// clock and effect sounds return at once, as on a machine without sound.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace pm {

// One sound file at a time on the device.
class SoundDevicePlayer {
 public:
  virtual ~SoundDevicePlayer() = default;
  // Opens a file and returns its length in milliseconds, or -1 when it
  // cannot be played.
  virtual std::int64_t Open(const std::string& path) = 0;
  virtual void Close() = 0;
  virtual void Start(std::int64_t fromMs) = 0;
  // Stops where it is.
  virtual void Halt() = 0;
  virtual std::int64_t Position() const = 0;
  virtual void Move(std::int64_t ms) = 0;
  // Called through the event loop when a started sound plays to its end.
  std::function<void()> OnEnd;
};

// The channel of short effect sounds.
class SoundDeviceEffect {
 public:
  virtual ~SoundDeviceEffect() = default;
  virtual bool Playing() const = 0;
  virtual void Stop() = 0;
  // Replaces the sound that plays. With `wait`, returns when the sound has
  // ended (letting window messages run), or at the latest a second after
  // `lengthMs`.
  virtual void Play(const std::string& path, bool loop, bool wait, std::int64_t lengthMs) = 0;
};

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  // True when the machine has a sound output.
  virtual bool Available() = 0;
  virtual std::unique_ptr<SoundDevicePlayer> MakePlayer() = 0;
  virtual std::unique_ptr<SoundDeviceEffect> MakeEffect() = 0;
  // Drops the media library's objects of every player and effect channel
  // made (they make new ones when used again). The device does it by itself
  // first thing when the application object is destroyed.
  virtual void ReleaseMediaObjects() = 0;
  // The length of a sound file read by the media library without any sound
  // output, or -1 when it cannot be read.
  virtual std::int64_t ProbeLengthMs(const std::string& path) = 0;
};

// The media library's backend the module will use: FFmpeg unless the
// environment names one (QT_MEDIA_BACKEND). Set before the module is loaded.
void ChooseMediaBackend();

// The device module, loaded at the first call; null when it cannot be loaded
// (the program then stays silent). Needs the application object.
SoundDevice* LoadedSoundDevice();

// The program's end, when its main loop has ended: every sound stops and the
// media library's objects go (ReleaseMediaObjects), while the application
// object and the sound server's connection are still there. Nothing when no
// sound was played.
void ReleaseSoundObjects();

}  // namespace pm

// The module's one entry point: its device, which lives as long as the
// process.
extern "C" pm::SoundDevice* PelmoraSoundDevice();
