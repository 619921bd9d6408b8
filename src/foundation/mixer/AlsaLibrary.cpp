#include "foundation/mixer/AlsaLibrary.h"

#include <dlfcn.h>

namespace pm {

namespace {
// Loaded for good: the library is never unloaded while the program runs.
AlsaLibrary* Load() {
  void* handle = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!handle) return nullptr;
  static AlsaLibrary calls;
  bool complete = true;
#define PM_ALSA_RESOLVE(name)                                                        \
  calls.name = reinterpret_cast<decltype(&snd_##name)>(dlsym(handle, "snd_" #name)); \
  complete = complete && calls.name != nullptr;
  PM_ALSA_MIXER_CALLS(PM_ALSA_RESOLVE)
#undef PM_ALSA_RESOLVE
  return complete ? &calls : nullptr;
}
}  // namespace

const AlsaLibrary* LoadedAlsaLibrary() {
  static const AlsaLibrary* const loaded = Load();
  return loaded;
}

}  // namespace pm
