#include "workstate/WorkState.h"

namespace pm {

std::function<std::unique_ptr<MixerDevices>()>& MainWindowMixerDevices() {
  static std::function<std::unique_ptr<MixerDevices>()> maker;
  return maker;
}

void ApplyVolumeToMixer(AudioMixer& mixer, int position) {
  try {
    mixer.SetMasterVolume(position);
    mixer.SetMasterMute(position == 0);
  } catch (const EMixerError&) {
    // A mixer that refuses leaves the sound as it was; nothing to tell the pupil.
  }
}

}  // namespace pm
