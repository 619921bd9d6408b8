/*
 * Writes a description of one 96 dpi screen of the wanted size to a file and points Qt's offscreen
 * platform at it through QT_QPA_PLATFORM, unless another platform is already chosen.
 */
#include "OffscreenScreen.h"

#include <QFile>
#include <QString>

namespace pmdev {

bool OffscreenScreen::Use(int width, int height) {
  const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
  if (!platform.isEmpty() && !platform.startsWith(QLatin1String("offscreen"))) return false;
  const QString config = folder_.path() + QStringLiteral("/screen.json");
  QFile file(config);
  if (file.open(QIODevice::WriteOnly))
    file.write(QStringLiteral("{\"screens\":[{\"name\":\"screen\",\"x\":0,\"y\":0,\"width\":%1,\"height\":%2,"
                              "\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}]}")
                   .arg(width)
                   .arg(height)
                   .toUtf8());
  // Closing flushes the description to disk before Qt opens it by the path set below.
  file.close();
  qputenv("QT_QPA_PLATFORM", QStringLiteral("offscreen:configfile=%1").arg(config).toLocal8Bit());
  return true;
}

}  // namespace pmdev
