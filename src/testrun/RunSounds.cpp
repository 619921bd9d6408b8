/*
 * Routes sound requests through two replaceable functions held in static variables; while one of
 * them is empty, its request does nothing.
 */
#include "testrun/RunSounds.h"

namespace pm {

PlaySoundFunction& RunSoundPlayer() {
  static PlaySoundFunction player;
  return player;
}

bool PlayRunSound(const std::string& fileName, const std::string& resourceName, RunSoundWay way) {
  const PlaySoundFunction& player = RunSoundPlayer();
  return player ? player(fileName, resourceName, way) : false;
}

std::function<void()>& RunSoundStopper() {
  static std::function<void()> stopper;
  return stopper;
}

void StopRunSound() {
  if (RunSoundStopper()) RunSoundStopper()();
}

// The current functions are saved before they are replaced, and the destructor puts them back. The
// lambdas hold this, so the recorder must stay at its address, and nested recorders must end in
// reverse order.
RunSoundRecorder::RunSoundRecorder(bool startedValue)
    : started(startedValue), previous_(RunSoundPlayer()), previousStop_(RunSoundStopper()) {
  RunSoundPlayer() = [this](const std::string& file, const std::string& resource, RunSoundWay way) {
    sounds.push_back({file, resource, way});
    return started;
  };
  RunSoundStopper() = [this] { ++stops; };
}

RunSoundRecorder::~RunSoundRecorder() {
  RunSoundPlayer() = previous_;
  RunSoundStopper() = previousStop_;
}

}  // namespace pm
