#include <dlfcn.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "testrun/worksheet/print/PrintDevice.h"

namespace pm {
namespace {

constexpr char kModuleName[] = "libpelmora-print-device.so";

// The module beside the program (the program folder). The tests and tools
// of a build folder take it where the build puts it; a program outside the
// build folder never looks there, so that nothing else that may come to
// stand at that path is loaded.
void* OpenModule() {
  const QString own = QCoreApplication::applicationDirPath();
  QStringList folders{own};
#ifdef PELMORA_PRINT_DEVICE_DIR
  const QString built = QStringLiteral(PELMORA_PRINT_DEVICE_DIR);
  const QString buildFolder = QFileInfo(built).absolutePath() + QLatin1Char('/');
  if ((own + QLatin1Char('/')).startsWith(buildFolder)) folders << built;
#endif
  for (const QString& folder : folders) {
    const QString path = folder + QLatin1Char('/') + QLatin1String(kModuleName);
    if (!QFileInfo(path).isFile()) continue;
    if (void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL)) return handle;
    std::fprintf(stderr, "pelmora: the print module could not be loaded: %s\n", dlerror());
  }
  return nullptr;
}

PrintDevice* Load() {
  void* handle = OpenModule();
  if (!handle) return nullptr;
  using Entry = PrintDevice* (*)();
  auto entry = reinterpret_cast<Entry>(dlsym(handle, "PelmoraPrintDevice"));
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
