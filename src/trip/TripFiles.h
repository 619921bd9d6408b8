#pragma once
// Files of the world trip.
#include <QFileInfo>
#include <QString>
#include <string>

namespace pm {

// A file (not a folder) at the path; an empty path names none.
inline bool FileExists(const std::string& path) {
  return !path.empty() && QFileInfo(QString::fromStdString(path)).isFile();
}

}  // namespace pm
