/*
 * Writes one of a file's three times as local-time text; when the wanted time is not available it
 * falls back to another, in the end to the last write.
 */
#include "testrun/FileTime.h"

#include <QDateTime>
#include <QFileInfo>

namespace pm {

void FormatFileTime(const std::string& path, FileTimeKind kind, std::string& out, bool longForm) {
  const QFileInfo info(QString::fromStdString(path));
  if (!info.exists()) return;
  QDateTime time;
  switch (kind) {
    case FileTimeKind::Creation:
      time = info.birthTime();
      // Not every file system records a creation time; the metadata change time then stands in.
      if (!time.isValid()) time = info.metadataChangeTime();
      break;
    case FileTimeKind::LastWrite:
      time = info.lastModified();
      break;
    case FileTimeKind::LastAccess:
      time = info.lastRead();
      break;
  }
  if (!time.isValid()) time = info.lastModified();
  // Fixed separators, not the locale's: every PC shows and compares the same.
  out = time.toLocalTime()
            .toString(longForm ? QStringLiteral("yy/MM/dd HH:mm:ss") : QStringLiteral("yyMMddHHmmss"))
            .toStdString();
}

}  // namespace pm
