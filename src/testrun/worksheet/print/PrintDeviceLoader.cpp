#include <QCoreApplication>

#include "foundation/platform/DeviceModule.h"
#include "testrun/worksheet/print/PrintDevice.h"

namespace pm {
namespace {

PrintDevice* Load() {
#ifdef PELMORA_PRINT_DEVICE_DIR
  const char* built = PELMORA_PRINT_DEVICE_DIR;
#else
  const char* built = nullptr;
#endif
  using Entry = PrintDevice* (*)();
  auto entry = reinterpret_cast<Entry>(
      DeviceModuleEntry("libpelmora-print-device.so", built, "PelmoraPrintDevice", "print"));
  return entry ? entry() : nullptr;
}

}  // namespace

PrintDevice* LoadedPrintDevice() {
  if (!QCoreApplication::instance()) return nullptr;
  // Loaded once; the module stays for the life of the process.
  static PrintDevice* device = Load();
  return device;
}

}  // namespace pm
