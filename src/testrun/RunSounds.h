#pragma once
// The effect sounds of a run (right, wrong, new record, personal best, the
// clock view's alarm) go through one function: the media layer's
// PlaySoundOrResource (a file of that name in the folder of picture and sound
// overrides wins over the built-in sound). The run calls it only through
// RunSoundPlayer(), so the program points it at the media layer once and
// tests record what was asked.
#include <functional>
#include <string>
#include <vector>

namespace pm {

// How a sound is played.
enum class RunSoundWay {
  Async,        // asynchronously, cutting a sound that plays
  AsyncNoStop,  // asynchronously, only when no sound plays (the alarm)
  BestPlayer,   // through the personal-best media player `mpBestBM`
};

// Plays `fileName` from the override folder, else the built-in sound
// `resourceName`; true when a sound started.
using PlaySoundFunction =
    std::function<bool(const std::string& fileName, const std::string& resourceName, RunSoundWay way)>;

// The function the run plays its sounds with; without one nothing plays and
// false is returned.
PlaySoundFunction& RunSoundPlayer();
bool PlayRunSound(const std::string& fileName, const std::string& resourceName, RunSoundWay way);
// Stops any effect sound that plays.
std::function<void()>& RunSoundStopper();
void StopRunSound();

// The sounds of a run by name.
inline constexpr const char* kRightSoundFile = "メイン正解.wav";
inline constexpr const char* kRightSoundResource = "TESTSEIKAI";
inline constexpr const char* kWrongSoundFile = "メイン不正解.wav";
inline constexpr const char* kWrongSoundResource = "TESTMIS";
inline constexpr const char* kNewRecordSoundFile = "テスト新記録.wav";
inline constexpr const char* kPersonalBestSoundFile = "テスト自己記録.wav";
inline constexpr const char* kBestSoundResource = "TempBest.wav";
inline constexpr const char* kAlarmSoundResource = "PIN2";

// A recorder for tests and the command-line driver: every request, in order.
struct RecordedSound {
  std::string fileName;
  std::string resourceName;
  RunSoundWay way;
};
class RunSoundRecorder {
 public:
  // Installs itself as the player; `started` is what every play returns.
  explicit RunSoundRecorder(bool started = true);
  ~RunSoundRecorder();
  std::vector<RecordedSound> sounds;
  int stops = 0;
  bool started;

 private:
  PlaySoundFunction previous_;
  std::function<void()> previousStop_;
};

}  // namespace pm
