#pragma once
// Effect sounds: the program's one channel for short WAVE sounds played
// without a media player (the right and wrong sounds, the walk and game
// sounds). As with the system's sound player, a new sound replaces the one
// that is playing unless NoStop is given.
//
// Without a sound device nothing is heard and nothing fails; a synchronous
// sound then returns at once. Tests install EffectSoundTestHook to record the
// sounds instead of playing them.
#include <string>
#include <vector>

namespace pm {

// Play flags, combined with |.
enum SoundFlag : unsigned {
  SndSync = 0,       // return when the sound has ended
  SndAsync = 0x1,    // return at once
  SndLoop = 0x8,     // repeat until another sound or StopEffectSound (with SndAsync)
  SndNoStop = 0x10,  // do nothing while another sound plays
};
using SoundFlags = unsigned;

// Plays a WAVE file. False when it cannot be played (missing, not a WAVE
// file, or NoStop while another sound plays).
bool PlayEffectFile(const std::string& path, SoundFlags flags);

// Plays a built-in WAVE sound (BuiltinWave) by its resource name. False when
// there is no such sound.
bool PlayEffectResource(const std::string& resourceName, SoundFlags flags);

// Stops the effect sound that plays, if any.
void StopEffectSound();

// True while an effect sound plays.
bool EffectSoundPlaying();

struct EffectSoundRecord {
  std::string source;  // the file path, or "res:" + the resource name
  SoundFlags flags;
};

// While an instance lives, effect sounds are recorded instead of played.
// `playing` stands for a sound still playing (for NoStop): set it to
// pretend one plays; StopEffectSound clears it.
class EffectSoundTestHook {
 public:
  EffectSoundTestHook();
  ~EffectSoundTestHook();
  EffectSoundTestHook(const EffectSoundTestHook&) = delete;
  EffectSoundTestHook& operator=(const EffectSoundTestHook&) = delete;

  const std::vector<EffectSoundRecord>& records() const { return records_; }
  void clear() { records_.clear(); }
  bool playing = false;
  int stops = 0;

  static EffectSoundTestHook* active();
  void record(EffectSoundRecord r) { records_.push_back(std::move(r)); }

 private:
  std::vector<EffectSoundRecord> records_;
  EffectSoundTestHook* previous_ = nullptr;
};

}  // namespace pm
