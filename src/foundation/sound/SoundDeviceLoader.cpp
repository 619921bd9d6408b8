#include <QCoreApplication>

#include "foundation/platform/DeviceModule.h"
#include "foundation/sound/SoundDevice.h"

namespace pm {

void ChooseMediaBackend() {
  // Of the toolkit's two media backends, FFmpeg plays every sound of the
  // program with nothing more installed; the GStreamer one ends the process
  // when the GStreamer plugin packages are missing. A backend the user
  // chose stays.
  if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

namespace {

SoundDevice* Load() {
  ChooseMediaBackend();
#ifdef PELMORA_SOUND_DEVICE_DIR
  const char* built = PELMORA_SOUND_DEVICE_DIR;
#else
  const char* built = nullptr;
#endif
  using Entry = SoundDevice* (*)();
  auto entry = reinterpret_cast<Entry>(
      DeviceModuleEntry("libpelmora-sound-device.so", built, "PelmoraSoundDevice", "sound"));
  return entry ? entry() : nullptr;
}

}  // namespace

namespace {
SoundDevice* loadedDevice = nullptr;
}  // namespace

SoundDevice* LoadedSoundDevice() {
  if (!QCoreApplication::instance()) return nullptr;
  // Loaded once; the module stays for the life of the process.
  static SoundDevice* device = loadedDevice = Load();
  return device;
}

void ReleaseSoundObjects() {
  if (loadedDevice) loadedDevice->ReleaseMediaObjects();
}

}  // namespace pm
