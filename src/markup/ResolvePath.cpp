#include "markup/ResolvePath.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QString>
#include <QStringList>

namespace pm {
namespace {

std::string Slashes(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

bool IsAbsolute(const std::string& p) {
  if (!p.empty() && p[0] == '/') return true;
  return p.size() >= 2 && p[1] == ':' && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
}

}  // namespace

std::string ResolvePath(std::string_view folder, std::string_view name) {
  const std::string relative = Slashes(name);
  if (IsAbsolute(relative)) return relative;
  std::string base = Slashes(folder);
  if (!base.empty() && base.back() != '/') base += '/';
  const std::string direct = base + relative;
  if (QFileInfo::exists(QString::fromStdString(direct)) || base.empty()) return direct;

  // Walk the components, taking an entry that differs only in case.
  QString current = QString::fromStdString(base);
  const QStringList parts = QString::fromStdString(relative).split('/', Qt::SkipEmptyParts);
  for (const QString& part : parts) {
    const QString exact = current + part;
    if (QFileInfo::exists(exact)) {
      current = exact + "/";
      continue;
    }
    const QStringList entries =
        QDir(current).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    bool found = false;
    for (const QString& entry : entries) {
      if (entry.compare(part, Qt::CaseInsensitive) == 0) {
        current += entry + "/";
        found = true;
        break;
      }
    }
    if (!found) return direct;
  }
  current.chop(1);
  return current.toStdString();
}

bool ResolvedFileExists(const std::string& path) { return QFileInfo(QString::fromStdString(path)).isFile(); }

bool ResolvedPictureReadable(const std::string& path) {
  const QFileInfo info(QString::fromStdString(path));
  if (!info.isFile()) return false;
  // An empty file says nothing of itself: it is left to the load, as before.
  if (info.size() == 0) return true;
  QImageReader reader(QString::fromStdString(path));
  if (!reader.canRead()) return false;
  const QSize size = reader.size();
  // A format that tells its size only by decoding is left to the load; one
  // that tells it from its header and cannot is no picture of that format.
  if (!size.isValid()) return !reader.supportsOption(QImageIOHandler::Size);
  if (size.isEmpty()) return false;
  const qint64 limitBytes = static_cast<qint64>(QImageReader::allocationLimit()) * 1024 * 1024;
  return limitBytes <= 0 || static_cast<qint64>(size.width()) * size.height() * 4 <= limitBytes;
}

}  // namespace pm
