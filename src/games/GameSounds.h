#pragma once
// The games' sounds. A game plays a WAVE in one of three ways: cutting the
// sound that plays, starting only when none plays (and learning whether it
// started), or to its end, which the game waits for by holding its own
// timer. Effect sounds play only while "効果音なし" is clear, cheers only
// while "歓声なし" is clear. Without a sound device nothing is heard, every
// sound counts as started and nothing is waited for.
#include <QByteArray>
#include <string>
#include <vector>

namespace pm::games {

enum class SoundWay {
  Cut,     // stop the sound that plays and start this one
  IfFree,  // start only when no sound plays
  ToEnd,   // play it; the caller waits for its end
};

struct SoundStart {
  bool started = true;
  // How long the caller holds its timer (ToEnd only), in milliseconds.
  int holdMs = 0;
};

// Where the game sounds go; the program's is the media layer, tests record.
class GameSoundOutput {
 public:
  virtual ~GameSoundOutput() = default;
  virtual SoundStart Play(const std::string& name, SoundWay way) = 0;
  // True while a sound still plays; without a device nothing does, so a
  // game that waits for the end of a sound never waits.
  virtual bool AnyPlaying() { return false; }
};

// No device: silent, started, no wait.
class SilentSoundOutput final : public GameSoundOutput {
 public:
  SoundStart Play(const std::string&, SoundWay) override { return {}; }
};

// Keeps every request (tests, drivers).
class RecordingSoundOutput final : public GameSoundOutput {
 public:
  struct Request {
    std::string name;
    SoundWay way;
  };
  SoundStart Play(const std::string& name, SoundWay way) override {
    requests.push_back({name, way});
    return {};
  }
  std::vector<Request> requests;
};

// A game's sounds with the hub's two check boxes as read when the game
// window was created.
class GameSounds {
 public:
  GameSounds(GameSoundOutput& output, bool noEffects, bool noCheers)
      : output_(&output), noEffects_(noEffects), noCheers_(noCheers) {}

  // An effect sound ("KICK", "TACKLE", ...); a switched-off sound counts as
  // started and holds nothing.
  SoundStart Effect(const std::string& name, SoundWay way = SoundWay::Cut);
  // A cheer ("KANSEI").
  SoundStart Cheer(const std::string& name, SoundWay way = SoundWay::Cut);

  // True while any game sound still plays (the soccer final whistle).
  bool AnyPlaying() { return output_->AnyPlaying(); }

  bool EffectsOn() const { return !noEffects_; }
  bool CheersOn() const { return !noCheers_; }

 private:
  GameSoundOutput* output_;
  bool noEffects_;
  bool noCheers_;
};

// The built-in WAVE of a game sound name ("OPENING", "CHANGE", "KICK",
// "TACKLE", "KANSEI", "PISTOL", "KOKERU", "HURDLE", "GOLFIN", "GOLFPAT");
// empty for another name.
QByteArray GameWave(const std::string& name);
std::vector<std::string> GameWaveNames();
// The playing time of WAVE bytes in milliseconds (0 when they are not PCM
// WAVE data).
int WaveMilliseconds(const QByteArray& wave);

}  // namespace pm::games
