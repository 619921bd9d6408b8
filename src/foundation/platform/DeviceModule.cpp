/*
 * Looks for a module file in an ordered list of folders, loads the first copy that dlopen accepts
 * and returns one function's address from it.
 */
#include "foundation/platform/DeviceModule.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace pm {

void* DeviceModuleEntry(const char* fileName, const char* buildDir, const char* entry, const char* what) {
  const QString own = QCoreApplication::applicationDirPath();
  QStringList folders{own};
  if (buildDir) {
    const QString built = QString::fromUtf8(buildDir);
    const QString buildFolder = QFileInfo(built).absolutePath() + QLatin1Char('/');
    // Both sides end in a slash: for modules in /b/mod, programs in /b or /b/bin match, /b2 does
    // not.
    if ((own + QLatin1Char('/')).startsWith(buildFolder)) folders << built;
  }
  for (const QString& folder : folders) {
    const QString path = folder + QLatin1Char('/') + QString::fromUtf8(fileName);
    if (!QFileInfo(path).isFile()) continue;
    // RTLD_NOW makes unresolved functions fail here, while another folder can still be tried, not
    // at a later call.
    if (void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL))
      return dlsym(handle, entry);
    std::fprintf(stderr, "pelmora: the %s module could not be loaded: %s\n", what, dlerror());
  }
  return nullptr;
}

}  // namespace pm
