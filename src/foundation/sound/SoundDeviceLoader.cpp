#include <dlfcn.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "foundation/sound/SoundDevice.h"

namespace pm {
namespace {

constexpr char kModuleName[] = "libpelmora-sound-device.so";

// The module beside the program (the program folder), else where the build
// puts it (the tests and tools of a build folder).
void* OpenModule() {
  QStringList folders{QCoreApplication::applicationDirPath()};
#ifdef PELMORA_SOUND_DEVICE_DIR
  folders << QStringLiteral(PELMORA_SOUND_DEVICE_DIR);
#endif
  for (const QString& folder : folders) {
    const QString path = folder + QLatin1Char('/') + QLatin1String(kModuleName);
    if (!QFileInfo(path).isFile()) continue;
    if (void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL)) return handle;
    std::fprintf(stderr, "pelmora: the sound module could not be loaded: %s\n", dlerror());
  }
  return nullptr;
}

SoundDevice* Load() {
  void* handle = OpenModule();
  if (!handle) return nullptr;
  using Entry = SoundDevice* (*)();
  auto entry = reinterpret_cast<Entry>(dlsym(handle, "PelmoraSoundDevice"));
  return entry ? entry() : nullptr;
}

}  // namespace

SoundDevice* LoadedSoundDevice() {
  if (!QCoreApplication::instance()) return nullptr;
  // Loaded once; the module stays for the life of the process.
  static SoundDevice* device = Load();
  return device;
}

}  // namespace pm
